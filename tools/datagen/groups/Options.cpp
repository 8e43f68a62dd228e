// The default settings file: the game's own defaults, except that it starts in a window.
#include <filesystem>
#include <utility>

#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateOptions(DataSet& data) {
  // The game writes its settings back on exit; a rebuild must not undo the player's choices.
  if (std::filesystem::exists(data.Path("options.dat"))) return;
  Node options{"Options", {}, {}, {}};
  auto value = [&options](const char* name, const char* text) { options.Child(Node{name, {}, text, {}}); };
  value("FXVolume", "100");
  value("MusicVolume", "50");
  value("MouseSensitivityWalkX", "100");
  value("MouseSensitivityWalkY", "100");
  value("MouseSensitivityFlightX", "100");
  value("MouseSensitivityFlightY", "100");
  value("InvertMouse", "0");
  value("InvertMouseWalk", "0");
  value("MouseAcceleration", "1");
  value("Fullscreen", "No");
  value("VSync", "Yes");
  Node& controls = options.Child(Node{"Controls", {}, {}, {}});
  const std::pair<const char*, int> bindings[] = {{"Left", 30},    {"Right", 32}, {"Up", 17},
                                                  {"Down", 31},    {"Advance", 217}, {"Land", 45},
                                                  {"Fire", 216},   {"QuickSave", 60}, {"QuickLoad", 62}};
  for (const auto& [action, code] : bindings)
    controls.Child(Node{"Binding", {{"Action", action}}, std::to_string(code), {}});
  if (!data.WriteXml("options.dat", options)) data.Fail("options.dat not written");
}

}  // namespace datagen
