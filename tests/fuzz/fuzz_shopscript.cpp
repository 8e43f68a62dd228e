// The shop script reader and the price reading on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/screens/ShopScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetLogSettings().flags = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ShopItemEntry> items;
  ReadShopScript(text, items);
  for (const ShopItemEntry& item : items) (void)ShopPrice(item.price);
  (void)ShopPrice(text);
  return 0;
}
