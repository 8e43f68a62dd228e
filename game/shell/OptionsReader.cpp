// Reading the elements of options.dat into the settings.
#include "game/shell/OptionsReader.h"

#include <string>

#include "engine/core/StringUtil.h"

namespace {

// The number of the element's text as a setting holds it: the low 32 bits of what the text
// reads as, so that a negative value written unsigned ("4294967295") reads back as itself.
int32_t ReadInt(const XMLElement& element) {
  return static_cast<int32_t>(StringToIntChecked(element.Text(), 10));
}

// One element of <Options> into the settings, by the layout in GameSettings.h.
void ReadSetting(const SettingField& field, const XMLElement& element, GameSettings& settings) {
  switch (field.format) {
    case SettingFormat::kUnsigned:
    case SettingFormat::kSigned:
      settings.*field.number = ReadInt(element);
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

void ReadBinding(const XMLElement& element, GameSettings& settings) {
  const std::string action = element.Attribute(kBindingActionAttribute);
  for (int32_t i = 0; i < kBindingCount; ++i) {
    if (action != kDefaultBindings[i].action) continue;
    settings.bindings[i] = ReadInt(element);
    return;
  }
}

}  // namespace

void ReadOptions(const XMLElement& options, GameSettings& settings) {
  XMLIterator it(options.FirstChild());
  for (XMLElement* e = it.Current(); e != nullptr; e = it.Next()) {
    const std::string& name = e->Name();
    if (name == kBindingElement) {
      ReadBinding(*e, settings);
      continue;
    }
    for (const SettingField& field : kSettingFields) {
      if (name != field.name) continue;
      ReadSetting(field, *e, settings);
      break;
    }
  }
}
