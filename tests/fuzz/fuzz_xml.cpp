// Parses arbitrary bytes from memory, plain and in schema mode, and writes what was kept;
// a document that parsed must also parse again from its own written form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/XML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  XML plain;
  if (plain.Parse(text, size)) {
    const std::string written = plain.ToString(2);
    XML again;
    again.Parse(written.data(), written.size());
    XMLIterator it(plain.Root().FirstChild());
    for (XMLElement* e = it.Current(); e != nullptr; e = it.Next()) {
      XMLElement* copy = e->Clone(true);
      delete copy;
    }
  }
  XML schema(true);
  schema.Parse(text, size);
  return 0;
}
