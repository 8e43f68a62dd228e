// Reading the elements of options.dat into the settings.
#include "game/shell/OptionsReader.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/IInput.h"

namespace {

int32_t ReadInt(const XMLElement& element) {
  return static_cast<int32_t>(StringToIntChecked(element.Text(), 10));
}

// A number of the file within [minimum, maximum], clamped before it is narrowed, so that no
// digits wrap into the range.
int32_t ReadClampedInt(const XMLElement& element, int32_t minimum, int32_t maximum) {
  return static_cast<int32_t>(std::clamp<int64_t>(StringToIntChecked(element.Text(), 10), minimum, maximum));
}

// One element of <Options> into the settings, by the layout in GameSettings.h.
void ReadSetting(const SettingField& field, const XMLElement& element, GameSettings& settings) {
  switch (field.format) {
    case SettingFormat::kUnsigned:
    case SettingFormat::kSigned:
      // Volumes outside 0..100 would reach the plug-ins as nonsense, sensitivities outside
      // their sliders' range overflow the options screen; a hand-edited file is clamped.
      settings.*field.number = ReadClampedInt(element, field.minimum, field.maximum);
      break;
    case SettingFormat::kFlag:
      settings.*field.flag = ReadInt(element) != 0;
      break;
    case SettingFormat::kYesNo:
      if (element.Text() == "Yes")
        settings.*field.flag = true;
      else if (element.Text() == "No")
        settings.*field.flag = false;
      else
        settings.*field.flag = field.otherText;
      break;
  }
}

void ReadBinding(const XMLElement& element, GameSettings& settings, IInput* input) {
  const std::string action = element.Attribute(kBindingActionAttribute);
  for (int32_t i = 0; i < kBindingCount; ++i) {
    if (action != kDefaultBindings[i].action) continue;
    const int32_t code = ReadInt(element);
    // A code the input device cannot bind would leave the action dead: keep the default.
    if (input != nullptr && !input->IsBindable(code)) {
      LogWarning("GameApp::LoadOptions Binding %s: %d cannot be bound, the default stays", action.c_str(), code);
      return;
    }
    settings.bindings[i] = code;
    return;
  }
}

}  // namespace

void ReadOptions(const XMLElement& options, GameSettings& settings, IInput* input) {
  XMLIterator it(options.FirstChild());
  for (XMLElement* e = it.Current(); e != nullptr; e = it.Next()) {
    const std::string& name = e->Name();
    if (name == kBindingElement) {
      ReadBinding(*e, settings, input);
      continue;
    }
    for (const SettingField& field : kSettingFields) {
      if (name != field.name) continue;
      ReadSetting(field, *e, settings);
      break;
    }
  }
}
