// The input plug-in's one key table: SDL scancodes to DirectInput set-1 scan codes.
//
// Every key number the engine and the game see is a set-1 scan code (extended keys + 128),
// plus the plug-in's own codes for the mouse (216, 217 buttons; 212, 213 movement). Only
// this table knows SDL's numbers; names are the texts the options screen shows.
//
// Depends on: SDL2 (SDL_scancode.h).
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace ctl {

inline constexpr int32_t kCodeCount = 256;  // codes are 1 to 255

// The scan code of an SDL scancode, 0 for keys the table does not hold.
int32_t ScanCodeFromSdl(SDL_Scancode scancode);
// The key's name, or null for codes that name nothing (the mouse codes included).
const char* KeyName(int32_t code);
// The name of any code this plug-in reports, mouse codes included; "Unknown" otherwise.
const char* CodeName(int32_t code);

}  // namespace ctl
