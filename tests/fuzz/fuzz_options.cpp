// Feeds arbitrary bytes to the options.dat reader, as GameApp reads the file: parsed with the
// file's limits, then read into default settings. What was read must survive a save: the
// settings written in the file's layout read back equal, whatever their values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/XML.h"
#include "game/shell/GameSettings.h"
#include "game/shell/OptionsReader.h"

namespace {

bool SameSettings(const GameSettings& a, const GameSettings& b) {
  for (const SettingField& field : kSettingFields) {
    if (field.number != nullptr && a.*field.number != b.*field.number) return false;
    if (field.flag != nullptr && a.*field.flag != b.*field.flag) return false;
  }
  for (int32_t i = 0; i < kBindingCount; ++i)
    if (a.bindings[i] != b.bindings[i]) return false;
  return true;
}

// The settings in the layout SaveOptions writes, read back as a load reads them.
GameSettings Reread(const GameSettings& settings) {
  std::string text = std::string("<") + kOptionsElement + ">";
  for (const SettingField& field : kSettingFields)
    text += std::string("<") + field.name + ">" + SettingText(settings, field) + "</" + field.name + ">";
  text += std::string("<") + kControlsElement + ">";
  for (int32_t i = 0; i < kBindingCount; ++i)
    text += std::string("<") + kBindingElement + " " + kBindingActionAttribute + "=\"" +
            kDefaultBindings[i].action + "\">" + BindingText(settings.bindings[i]) + "</" + kBindingElement + ">";
  text += std::string("</") + kControlsElement + "></" + kOptionsElement + ">";
  XML document;
  if (!document.Parse(text.data(), text.size(), kOptionsFileLimits)) std::abort();
  GameSettings back;
  ReadOptions(*document.FindElement(kOptionsElement), back);
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogSink([](const std::string&, const std::string&) { return true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XML document;
  if (!document.Parse(reinterpret_cast<const char*>(data), size, kOptionsFileLimits)) return 0;
  const XMLElement* options = document.FindElement(kOptionsElement);
  if (options == nullptr) return 0;
  GameSettings settings;
  ReadOptions(*options, settings);
  if (!SameSettings(Reread(settings), settings)) std::abort();
  return 0;
}
