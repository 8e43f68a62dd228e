// SDL scancode to set-1 scan code table, with the key names.
#include "modules/ctl/SdlKeyTable.h"

#include "engine/interfaces/ScanCodes.h"

namespace ctl {
namespace {

// One row: an SDL scancode, the program's code for that key taken from a named kKey constant, and
// the display name. Because the code column uses the constants, the numbers follow however those
// constants are defined. ScanCodeFromSdl searches the sdl column and KeyName the code column.
struct KeyEntry {
  SDL_Scancode sdl;
  int32_t code;
  const char* name;
};

// Extended keys (those that share a set-1 code with a key of the main block and carry the
// E0 prefix) are the code + 128.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, kKeyEscape, "Escape"},
    {SDL_SCANCODE_1, kKeyDigit1, "1"},
    {SDL_SCANCODE_2, kKeyDigit2, "2"},
    {SDL_SCANCODE_3, kKeyDigit3, "3"},
    {SDL_SCANCODE_4, kKeyDigit4, "4"},
    {SDL_SCANCODE_5, kKeyDigit5, "5"},
    {SDL_SCANCODE_6, kKeyDigit6, "6"},
    {SDL_SCANCODE_7, kKeyDigit7, "7"},
    {SDL_SCANCODE_8, kKeyDigit8, "8"},
    {SDL_SCANCODE_9, kKeyDigit9, "9"},
    {SDL_SCANCODE_0, kKeyDigit0, "0"},
    {SDL_SCANCODE_MINUS, kKeyMinus, "-"},
    {SDL_SCANCODE_EQUALS, kKeyEquals, "="},
    {SDL_SCANCODE_BACKSPACE, kKeyBackspace, "Backspace"},
    {SDL_SCANCODE_TAB, kKeyTab, "Tab"},
    {SDL_SCANCODE_Q, kKeyQ, "Q"},
    {SDL_SCANCODE_W, kKeyW, "W"},
    {SDL_SCANCODE_E, kKeyE, "E"},
    {SDL_SCANCODE_R, kKeyR, "R"},
    {SDL_SCANCODE_T, kKeyT, "T"},
    {SDL_SCANCODE_Y, kKeyY, "Y"},
    {SDL_SCANCODE_U, kKeyU, "U"},
    {SDL_SCANCODE_I, kKeyI, "I"},
    {SDL_SCANCODE_O, kKeyO, "O"},
    {SDL_SCANCODE_P, kKeyP, "P"},
    {SDL_SCANCODE_LEFTBRACKET, kKeyLeftBracket, "["},
    {SDL_SCANCODE_RIGHTBRACKET, kKeyRightBracket, "]"},
    {SDL_SCANCODE_RETURN, kKeyEnter, "Enter"},
    {SDL_SCANCODE_LCTRL, kKeyLeftCtrl, "Left Ctrl"},
    {SDL_SCANCODE_A, kKeyA, "A"},
    {SDL_SCANCODE_S, kKeyS, "S"},
    {SDL_SCANCODE_D, kKeyD, "D"},
    {SDL_SCANCODE_F, kKeyF, "F"},
    {SDL_SCANCODE_G, kKeyG, "G"},
    {SDL_SCANCODE_H, kKeyH, "H"},
    {SDL_SCANCODE_J, kKeyJ, "J"},
    {SDL_SCANCODE_K, kKeyK, "K"},
    {SDL_SCANCODE_L, kKeyL, "L"},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon, ";"},
    {SDL_SCANCODE_APOSTROPHE, kKeyApostrophe, "'"},
    {SDL_SCANCODE_GRAVE, kKeyGrave, "`"},
    {SDL_SCANCODE_LSHIFT, kKeyLeftShift, "Left Shift"},
    {SDL_SCANCODE_BACKSLASH, kKeyBackslash, "\\"},
    {SDL_SCANCODE_Z, kKeyZ, "Z"},
    {SDL_SCANCODE_X, kKeyX, "X"},
    {SDL_SCANCODE_C, kKeyC, "C"},
    {SDL_SCANCODE_V, kKeyV, "V"},
    {SDL_SCANCODE_B, kKeyB, "B"},
    {SDL_SCANCODE_N, kKeyN, "N"},
    {SDL_SCANCODE_M, kKeyM, "M"},
    {SDL_SCANCODE_COMMA, kKeyComma, ","},
    {SDL_SCANCODE_PERIOD, kKeyPeriod, "."},
    {SDL_SCANCODE_SLASH, kKeySlash, "/"},
    {SDL_SCANCODE_RSHIFT, kKeyRightShift, "Right Shift"},
    {SDL_SCANCODE_KP_MULTIPLY, kKeyPadMultiply, "Num *"},
    {SDL_SCANCODE_LALT, kKeyLeftAlt, "Left Alt"},
    {SDL_SCANCODE_SPACE, kKeySpace, "Space"},
    {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock, "Caps Lock"},
    {SDL_SCANCODE_F1, kKeyF1, "F1"},
    {SDL_SCANCODE_F2, kKeyF2, "F2"},
    {SDL_SCANCODE_F3, kKeyF3, "F3"},
    {SDL_SCANCODE_F4, kKeyF4, "F4"},
    {SDL_SCANCODE_F5, kKeyF5, "F5"},
    {SDL_SCANCODE_F6, kKeyF6, "F6"},
    {SDL_SCANCODE_F7, kKeyF7, "F7"},
    {SDL_SCANCODE_F8, kKeyF8, "F8"},
    {SDL_SCANCODE_F9, kKeyF9, "F9"},
    {SDL_SCANCODE_F10, kKeyF10, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock, "Num Lock"},
    {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock, "Scroll Lock"},
    {SDL_SCANCODE_KP_7, kKeyPadHome, "Num 7"},
    {SDL_SCANCODE_KP_8, kKeyPadUp, "Num 8"},
    {SDL_SCANCODE_KP_9, kKeyPadPageUp, "Num 9"},
    {SDL_SCANCODE_KP_MINUS, kKeyPadMinus, "Num -"},
    {SDL_SCANCODE_KP_4, kKeyPadLeft, "Num 4"},
    {SDL_SCANCODE_KP_5, kKeyPad5, "Num 5"},
    {SDL_SCANCODE_KP_6, kKeyPadRight, "Num 6"},
    {SDL_SCANCODE_KP_PLUS, kKeyPadPlus, "Num +"},
    {SDL_SCANCODE_KP_1, kKeyPadEnd, "Num 1"},
    {SDL_SCANCODE_KP_2, kKeyPadDown, "Num 2"},
    {SDL_SCANCODE_KP_3, kKeyPadPageDown, "Num 3"},
    {SDL_SCANCODE_KP_0, kKeyPadInsert, "Num 0"},
    {SDL_SCANCODE_KP_PERIOD, kKeyPadDelete, "Num ."},
    {SDL_SCANCODE_NONUSBACKSLASH, kKeyLessThan, "<"},
    {SDL_SCANCODE_F11, kKeyF11, "F11"},
    {SDL_SCANCODE_F12, kKeyF12, "F12"},
    {SDL_SCANCODE_KP_ENTER, kKeyPadEnter, "Num Enter"},
    {SDL_SCANCODE_RCTRL, kKeyRightCtrl, "Right Ctrl"},
    {SDL_SCANCODE_KP_DIVIDE, kKeyPadDivide, "Num /"},
    {SDL_SCANCODE_PRINTSCREEN, kKeyPrintScreen, "Print Screen"},
    {SDL_SCANCODE_RALT, kKeyRightAlt, "Right Alt"},
    {SDL_SCANCODE_PAUSE, kKeyPause, "Pause"},
    {SDL_SCANCODE_HOME, kKeyHome, "Home"},
    {SDL_SCANCODE_UP, kKeyUpArrow, "Up Arrow"},
    {SDL_SCANCODE_PAGEUP, kKeyPageUp, "Page Up"},
    {SDL_SCANCODE_LEFT, kKeyLeftArrow, "Left Arrow"},
    {SDL_SCANCODE_RIGHT, kKeyRightArrow, "Right Arrow"},
    {SDL_SCANCODE_END, kKeyEnd, "End"},
    {SDL_SCANCODE_DOWN, kKeyDownArrow, "Down Arrow"},
    {SDL_SCANCODE_PAGEDOWN, kKeyPageDown, "Page Down"},
    {SDL_SCANCODE_INSERT, kKeyInsert, "Insert"},
    {SDL_SCANCODE_DELETE, kKeyDelete, "Delete"},
    {SDL_SCANCODE_LGUI, kKeyLeftWindows, "Left Windows"},
    {SDL_SCANCODE_RGUI, kKeyRightWindows, "Right Windows"},
    {SDL_SCANCODE_APPLICATION, kKeyMenu, "Menu"},
};

}  // namespace

// Linear search, and the first matching scancode wins. For example SDL_SCANCODE_KP_8 yields
// kKeyPadUp, while the name in its row stays "Num 8", so a keypad key's name follows its cap, not
// its constant.
int32_t ScanCodeFromSdl(SDL_Scancode scancode) {
  for (const KeyEntry& key : kKeys)
    if (key.sdl == scancode) return key.code;
  // Scancodes with no row, F13 and above or media keys, give 0. KeyState::Valid rejects 0, so
  // Down, Up and SetHeld ignore such a key instead of writing to index 0.
  return 0;
}

// Returns the name of the first row that carries the code, or nullptr when none does. If two kKey
// constants were given the same value, both would read as the earlier row's name.
const char* KeyName(int32_t code) {
  for (const KeyEntry& key : kKeys)
    if (key.code == code) return key.name;
  return nullptr;
}

// Always returns a printable string: a mouse name, a table name, or "Unknown". It never returns
// nullptr, so a caller can print the result without checking it.
const char* CodeName(int32_t code) {
  switch (code) {
    // The mouse codes are not keyboard keys and have no row, so they are matched first. A mouse
    // constant sharing a value with a key constant would take the mouse name here.
    case kKeyMouseButton1: return "Mouse Button 1";
    case kKeyMouseButton2: return "Mouse Button 2";
    case kKeyMouseLeftMove: return "Mouse Left";
    case kKeyMouseRightMove: return "Mouse Right";
    default: break;
  }
  // The table is searched only for codes the switch did not name. A code outside it, for instance
  // 0 from an unlisted scancode, ends as "Unknown".
  const char* name = KeyName(code);
  return name != nullptr ? name : "Unknown";
}

}  // namespace ctl
