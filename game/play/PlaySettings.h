// PlaySettings: the player's settings that game play reads.
#pragma once

#include <cstdint>

#include "game/shell/GameSettings.h"

// Bindings as the scan codes they were made from; the defaults are those of the settings file.
struct PlaySettings {
  int32_t left = kDefaultBindings[kBindLeft].code;
  int32_t right = kDefaultBindings[kBindRight].code;
  int32_t up = kDefaultBindings[kBindUp].code;
  int32_t down = kDefaultBindings[kBindDown].code;
  int32_t land = kDefaultBindings[kBindLand].code;
  int32_t fire = kDefaultBindings[kBindFire].code;
  int32_t quickSave = kDefaultBindings[kBindQuickSave].code;
  int32_t quickLoad = kDefaultBindings[kBindQuickLoad].code;
  int32_t mouseSensitivityFlightX = GameSettings().MouseSensitivityFlightX;
  int32_t mouseSensitivityFlightY = GameSettings().MouseSensitivityFlightY;
  bool invertMouse = GameSettings().InvertMouse;
  bool invertMouseWalk = GameSettings().InvertMouseWalk;
  bool mouseAcceleration = GameSettings().MouseAcceleration;
  int32_t mouseDeadzone = GameSettings().MouseDeadzone;
};
