// The terminal script reader and the caption substitution on arbitrary text: the script is
// read, then every choice's caption is resolved against story variables the script itself
// could have set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/screens/TerminalScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetLogSettings().flags = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TerminalScript script;
  LoadTerminalScript(text, script);
  ParamMap variables;
  for (const auto& [name, screen] : script.screens) {
    for (const ParamMap& choice : screen.choices) variables[choice.GetString("Key")] = choice.GetString("Value");
  }
  for (const auto& [name, screen] : script.screens) {
    (void)ParseText(screen.title, variables);
    for (const ParamMap& choice : screen.choices) (void)ParseText(choice.GetString("Button"), variables);
  }
  (void)ParseText(text, variables);
  return 0;
}
