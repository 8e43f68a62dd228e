// SDL scancode to set-1 scan code table, with the key names.
#include "modules/ctl/ScanCodes.h"

#include "engine/interfaces/IInput.h"

namespace ctl {
namespace {

// One row of kKeys: an SDL scancode, the set-1 code the program uses for that key, and the name
// shown for the code. ScanCodeFromSdl reads the table by sdl and KeyName by code; every code here
// appears in one row only, so for example SDL_SCANCODE_RCTRL gives 157, and KeyName(157) gives
// back "Right Ctrl".
struct KeyEntry {
  SDL_Scancode sdl;
  int32_t code;
  const char* name;
};

// Extended keys (those that share a set-1 code with a key of the main block and carry the
// E0 prefix) are the code + 128.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1, "Escape"},
    {SDL_SCANCODE_1, 2, "1"},
    {SDL_SCANCODE_2, 3, "2"},
    {SDL_SCANCODE_3, 4, "3"},
    {SDL_SCANCODE_4, 5, "4"},
    {SDL_SCANCODE_5, 6, "5"},
    {SDL_SCANCODE_6, 7, "6"},
    {SDL_SCANCODE_7, 8, "7"},
    {SDL_SCANCODE_8, 9, "8"},
    {SDL_SCANCODE_9, 10, "9"},
    {SDL_SCANCODE_0, 11, "0"},
    {SDL_SCANCODE_MINUS, 12, "-"},
    {SDL_SCANCODE_EQUALS, 13, "="},
    {SDL_SCANCODE_BACKSPACE, 14, "Backspace"},
    {SDL_SCANCODE_TAB, 15, "Tab"},
    {SDL_SCANCODE_Q, 16, "Q"},
    {SDL_SCANCODE_W, 17, "W"},
    {SDL_SCANCODE_E, 18, "E"},
    {SDL_SCANCODE_R, 19, "R"},
    {SDL_SCANCODE_T, 20, "T"},
    {SDL_SCANCODE_Y, 21, "Y"},
    {SDL_SCANCODE_U, 22, "U"},
    {SDL_SCANCODE_I, 23, "I"},
    {SDL_SCANCODE_O, 24, "O"},
    {SDL_SCANCODE_P, 25, "P"},
    {SDL_SCANCODE_LEFTBRACKET, 26, "["},
    {SDL_SCANCODE_RIGHTBRACKET, 27, "]"},
    {SDL_SCANCODE_RETURN, 28, "Enter"},
    {SDL_SCANCODE_LCTRL, 29, "Left Ctrl"},
    {SDL_SCANCODE_A, 30, "A"},
    {SDL_SCANCODE_S, 31, "S"},
    {SDL_SCANCODE_D, 32, "D"},
    {SDL_SCANCODE_F, 33, "F"},
    {SDL_SCANCODE_G, 34, "G"},
    {SDL_SCANCODE_H, 35, "H"},
    {SDL_SCANCODE_J, 36, "J"},
    {SDL_SCANCODE_K, 37, "K"},
    {SDL_SCANCODE_L, 38, "L"},
    {SDL_SCANCODE_SEMICOLON, 39, ";"},
    {SDL_SCANCODE_APOSTROPHE, 40, "'"},
    {SDL_SCANCODE_GRAVE, 41, "`"},
    {SDL_SCANCODE_LSHIFT, 42, "Left Shift"},
    {SDL_SCANCODE_BACKSLASH, 43, "\\"},
    {SDL_SCANCODE_Z, 44, "Z"},
    {SDL_SCANCODE_X, 45, "X"},
    {SDL_SCANCODE_C, 46, "C"},
    {SDL_SCANCODE_V, 47, "V"},
    {SDL_SCANCODE_B, 48, "B"},
    {SDL_SCANCODE_N, 49, "N"},
    {SDL_SCANCODE_M, 50, "M"},
    {SDL_SCANCODE_COMMA, 51, ","},
    {SDL_SCANCODE_PERIOD, 52, "."},
    {SDL_SCANCODE_SLASH, 53, "/"},
    {SDL_SCANCODE_RSHIFT, 54, "Right Shift"},
    {SDL_SCANCODE_KP_MULTIPLY, 55, "Num *"},
    {SDL_SCANCODE_LALT, 56, "Left Alt"},
    {SDL_SCANCODE_SPACE, 57, "Space"},
    {SDL_SCANCODE_CAPSLOCK, 58, "Caps Lock"},
    {SDL_SCANCODE_F1, 59, "F1"},
    {SDL_SCANCODE_F2, 60, "F2"},
    {SDL_SCANCODE_F3, 61, "F3"},
    {SDL_SCANCODE_F4, 62, "F4"},
    {SDL_SCANCODE_F5, 63, "F5"},
    {SDL_SCANCODE_F6, 64, "F6"},
    {SDL_SCANCODE_F7, 65, "F7"},
    {SDL_SCANCODE_F8, 66, "F8"},
    {SDL_SCANCODE_F9, 67, "F9"},
    {SDL_SCANCODE_F10, 68, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69, "Num Lock"},
    {SDL_SCANCODE_SCROLLLOCK, 70, "Scroll Lock"},
    {SDL_SCANCODE_KP_7, 71, "Num 7"},
    {SDL_SCANCODE_KP_8, 72, "Num 8"},
    {SDL_SCANCODE_KP_9, 73, "Num 9"},
    {SDL_SCANCODE_KP_MINUS, 74, "Num -"},
    {SDL_SCANCODE_KP_4, 75, "Num 4"},
    {SDL_SCANCODE_KP_5, 76, "Num 5"},
    {SDL_SCANCODE_KP_6, 77, "Num 6"},
    {SDL_SCANCODE_KP_PLUS, 78, "Num +"},
    {SDL_SCANCODE_KP_1, 79, "Num 1"},
    {SDL_SCANCODE_KP_2, 80, "Num 2"},
    {SDL_SCANCODE_KP_3, 81, "Num 3"},
    {SDL_SCANCODE_KP_0, 82, "Num 0"},
    {SDL_SCANCODE_KP_PERIOD, 83, "Num ."},
    {SDL_SCANCODE_NONUSBACKSLASH, 86, "<"},
    {SDL_SCANCODE_F11, 87, "F11"},
    {SDL_SCANCODE_F12, 88, "F12"},
    {SDL_SCANCODE_KP_ENTER, 156, "Num Enter"},
    {SDL_SCANCODE_RCTRL, 157, "Right Ctrl"},
    {SDL_SCANCODE_KP_DIVIDE, 181, "Num /"},
    {SDL_SCANCODE_PRINTSCREEN, 183, "Print Screen"},
    {SDL_SCANCODE_RALT, 184, "Right Alt"},
    {SDL_SCANCODE_PAUSE, 197, "Pause"},
    {SDL_SCANCODE_HOME, 199, "Home"},
    {SDL_SCANCODE_UP, 200, "Up Arrow"},
    {SDL_SCANCODE_PAGEUP, 201, "Page Up"},
    {SDL_SCANCODE_LEFT, 203, "Left Arrow"},
    {SDL_SCANCODE_RIGHT, 205, "Right Arrow"},
    {SDL_SCANCODE_END, 207, "End"},
    {SDL_SCANCODE_DOWN, 208, "Down Arrow"},
    {SDL_SCANCODE_PAGEDOWN, 209, "Page Down"},
    {SDL_SCANCODE_INSERT, 210, "Insert"},
    {SDL_SCANCODE_DELETE, 211, "Delete"},
    {SDL_SCANCODE_LGUI, 219, "Left Windows"},
    {SDL_SCANCODE_RGUI, 220, "Right Windows"},
    {SDL_SCANCODE_APPLICATION, 221, "Menu"},
};

}  // namespace

// Walks kKeys in order and returns the code of the first row whose scancode matches. For example
// SDL_SCANCODE_UP gives 200, the main-block code 72 plus 128, because it is an extended key.
int32_t ScanCodeFromSdl(SDL_Scancode scancode) {
  for (const KeyEntry& key : kKeys)
    if (key.sdl == scancode) return key.code;
  // Scancodes with no row, such as F13 or any media key, come back as 0. KeyState's Valid accepts
  // only codes above 0, so a 0 passed to Down or Up changes nothing.
  return 0;
}

// Reverse lookup, first row with that code. Codes that no row carries, such as 84, 85 and
// everything from 89 to 155, give nullptr, so callers that print the result go through CodeName.
const char* KeyName(int32_t code) {
  for (const KeyEntry& key : kKeys)
    if (key.code == code) return key.name;
  return nullptr;
}

// Gives a name for any code and never returns nullptr. All names are string literals or table
// entries, so the pointer stays valid after the call.
const char* CodeName(int32_t code) {
  switch (code) {
    // The mouse codes have no row in kKeys, so they are named here before the table is searched.
    // If a mouse constant ever equalled a table code, this switch would win.
    case kKeyMouseButton1: return "Mouse Button 1";
    case kKeyMouseButton2: return "Mouse Button 2";
    case kKeyMouseLeftMove: return "Mouse Left";
    case kKeyMouseRightMove: return "Mouse Right";
    default: break;
  }
  // Any other code goes to the table. A code that matches neither a mouse case nor a row reads
  // "Unknown".
  const char* name = KeyName(code);
  return name != nullptr ? name : "Unknown";
}

}  // namespace ctl
