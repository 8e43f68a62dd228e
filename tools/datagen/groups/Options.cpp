// The default settings file: the game's own defaults, except that it starts in a window.
// The layout (names, order, texts) is the game's own table, game/shell/GameSettings.h.
#include <filesystem>
#include <utility>

#include "game/shell/GameSettings.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateOptions(DataSet& data) {
  // The game writes its settings back on exit; a rebuild must not undo the player's choices.
  if (std::filesystem::exists(data.Path("options.dat"))) return;
  GameSettings settings;
  settings.Fullscreen = false;
  Node options{kOptionsElement, {}, {}, {}};
  for (const SettingField& field : kSettingFields) options.Child(Node{field.name, {}, SettingText(settings, field), {}});
  Node& controls = options.Child(Node{kControlsElement, {}, {}, {}});
  for (int32_t i = 0; i < kBindingCount; ++i)
    controls.Child(Node{kBindingElement, {{kBindingActionAttribute, kDefaultBindings[i].action}},
                        BindingText(settings.bindings[i]), {}});
  if (!data.WriteXml("options.dat", options)) data.Fail("options.dat not written");
}

}  // namespace datagen
