// Feeds arbitrary bytes to the reader of data\items.xml, as GameApp reads the file: parsed,
// then its items taken. Each item lies under its own type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/XML.h"
#include "game/shell/ItemListReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogSink([](const std::string&, const std::string&) { return true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XML document;
  ItemList items{{"stale", ItemInfo{}}};
  if (!document.Parse(reinterpret_cast<const char*>(data), size)) return 0;
  ReadItemList(document, items);
  for (const auto& [type, info] : items)
    if (type != info.type) std::abort();
  return 0;
}
