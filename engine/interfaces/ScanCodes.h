// Scan codes: the key numbers the engine and the game see, in one list.
//
// Every key is its set-1 scan code; an extended key (one that carries the E0 prefix and
// shares its code with a key of the main block) is that code + 128. The mouse has codes
// of its own above the keys. The input plug-in's table (modules/ctl/SdlKeyTable.cpp) maps
// the system's keys onto these and holds their display names; the GUI, the application,
// the default key bindings and the game states name keys only by these constants.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- keys
inline constexpr int32_t kKeyEscape = 1;              // Escape
inline constexpr int32_t kKeyDigit1 = 2;              // 1
inline constexpr int32_t kKeyDigit2 = 3;              // 2
inline constexpr int32_t kKeyDigit3 = 4;              // 3
inline constexpr int32_t kKeyDigit4 = 5;              // 4
inline constexpr int32_t kKeyDigit5 = 6;              // 5
inline constexpr int32_t kKeyDigit6 = 7;              // 6
inline constexpr int32_t kKeyDigit7 = 8;              // 7
inline constexpr int32_t kKeyDigit8 = 9;              // 8
inline constexpr int32_t kKeyDigit9 = 10;             // 9
inline constexpr int32_t kKeyDigit0 = 11;             // 0
inline constexpr int32_t kKeyMinus = 12;              // -
inline constexpr int32_t kKeyEquals = 13;             // =
inline constexpr int32_t kKeyBackspace = 14;          // Backspace
inline constexpr int32_t kKeyTab = 15;                // Tab
inline constexpr int32_t kKeyQ = 16;                  // Q
inline constexpr int32_t kKeyW = 17;                  // W
inline constexpr int32_t kKeyE = 18;                  // E
inline constexpr int32_t kKeyR = 19;                  // R
inline constexpr int32_t kKeyT = 20;                  // T
inline constexpr int32_t kKeyY = 21;                  // Y
inline constexpr int32_t kKeyU = 22;                  // U
inline constexpr int32_t kKeyI = 23;                  // I
inline constexpr int32_t kKeyO = 24;                  // O
inline constexpr int32_t kKeyP = 25;                  // P
inline constexpr int32_t kKeyLeftBracket = 26;        // [
inline constexpr int32_t kKeyRightBracket = 27;       // ]
inline constexpr int32_t kKeyEnter = 28;              // Enter
inline constexpr int32_t kKeyLeftCtrl = 29;           // Left Ctrl
inline constexpr int32_t kKeyA = 30;                  // A
inline constexpr int32_t kKeyS = 31;                  // S
inline constexpr int32_t kKeyD = 32;                  // D
inline constexpr int32_t kKeyF = 33;                  // F
inline constexpr int32_t kKeyG = 34;                  // G
inline constexpr int32_t kKeyH = 35;                  // H
inline constexpr int32_t kKeyJ = 36;                  // J
inline constexpr int32_t kKeyK = 37;                  // K
inline constexpr int32_t kKeyL = 38;                  // L
inline constexpr int32_t kKeySemicolon = 39;          // ;
inline constexpr int32_t kKeyApostrophe = 40;         // '
inline constexpr int32_t kKeyGrave = 41;              // `
inline constexpr int32_t kKeyLeftShift = 42;          // Left Shift
inline constexpr int32_t kKeyBackslash = 43;          // backslash
inline constexpr int32_t kKeyZ = 44;                  // Z
inline constexpr int32_t kKeyX = 45;                  // X
inline constexpr int32_t kKeyC = 46;                  // C
inline constexpr int32_t kKeyV = 47;                  // V
inline constexpr int32_t kKeyB = 48;                  // B
inline constexpr int32_t kKeyN = 49;                  // N
inline constexpr int32_t kKeyM = 50;                  // M
inline constexpr int32_t kKeyComma = 51;              // ,
inline constexpr int32_t kKeyPeriod = 52;             // .
inline constexpr int32_t kKeySlash = 53;              // /
inline constexpr int32_t kKeyRightShift = 54;         // Right Shift
inline constexpr int32_t kKeyPadMultiply = 55;        // Num *
inline constexpr int32_t kKeyLeftAlt = 56;            // Left Alt
inline constexpr int32_t kKeySpace = 57;              // Space
inline constexpr int32_t kKeyCapsLock = 58;           // Caps Lock
inline constexpr int32_t kKeyF1 = 59;                 // F1
inline constexpr int32_t kKeyF2 = 60;                 // F2
inline constexpr int32_t kKeyF3 = 61;                 // F3
inline constexpr int32_t kKeyF4 = 62;                 // F4
inline constexpr int32_t kKeyF5 = 63;                 // F5
inline constexpr int32_t kKeyF6 = 64;                 // F6
inline constexpr int32_t kKeyF7 = 65;                 // F7
inline constexpr int32_t kKeyF8 = 66;                 // F8
inline constexpr int32_t kKeyF9 = 67;                 // F9
inline constexpr int32_t kKeyF10 = 68;                // F10
inline constexpr int32_t kKeyNumLock = 69;            // Num Lock
inline constexpr int32_t kKeyScrollLock = 70;         // Scroll Lock
inline constexpr int32_t kKeyPadHome = 71;            // Num 7
inline constexpr int32_t kKeyPadUp = 72;              // Num 8
inline constexpr int32_t kKeyPadPageUp = 73;          // Num 9
inline constexpr int32_t kKeyPadMinus = 74;           // Num -
inline constexpr int32_t kKeyPadLeft = 75;            // Num 4
inline constexpr int32_t kKeyPad5 = 76;               // Num 5
inline constexpr int32_t kKeyPadRight = 77;           // Num 6
inline constexpr int32_t kKeyPadPlus = 78;            // Num +
inline constexpr int32_t kKeyPadEnd = 79;             // Num 1
inline constexpr int32_t kKeyPadDown = 80;            // Num 2
inline constexpr int32_t kKeyPadPageDown = 81;        // Num 3
inline constexpr int32_t kKeyPadInsert = 82;          // Num 0
inline constexpr int32_t kKeyPadDelete = 83;          // Num .
inline constexpr int32_t kKeyLessThan = 86;           // <
inline constexpr int32_t kKeyF11 = 87;                // F11
inline constexpr int32_t kKeyF12 = 88;                // F12
inline constexpr int32_t kKeyPadEnter = 156;          // Num Enter
inline constexpr int32_t kKeyRightCtrl = 157;         // Right Ctrl
inline constexpr int32_t kKeyPadDivide = 181;         // Num /
inline constexpr int32_t kKeyPrintScreen = 183;       // Print Screen
inline constexpr int32_t kKeyRightAlt = 184;          // Right Alt
inline constexpr int32_t kKeyPause = 197;             // Pause
inline constexpr int32_t kKeyHome = 199;              // Home
inline constexpr int32_t kKeyUpArrow = 200;           // Up Arrow
inline constexpr int32_t kKeyPageUp = 201;            // Page Up
inline constexpr int32_t kKeyLeftArrow = 203;         // Left Arrow
inline constexpr int32_t kKeyRightArrow = 205;        // Right Arrow
inline constexpr int32_t kKeyEnd = 207;               // End
inline constexpr int32_t kKeyDownArrow = 208;         // Down Arrow
inline constexpr int32_t kKeyPageDown = 209;          // Page Down
inline constexpr int32_t kKeyInsert = 210;            // Insert
inline constexpr int32_t kKeyDelete = 211;            // Delete
inline constexpr int32_t kKeyLeftWindows = 219;       // Left Windows
inline constexpr int32_t kKeyRightWindows = 220;      // Right Windows
inline constexpr int32_t kKeyMenu = 221;              // Menu

// ---------------------------------------------------------------- the mouse
inline constexpr int32_t kKeyMouseLeftMove = 212;
inline constexpr int32_t kKeyMouseRightMove = 213;
inline constexpr int32_t kKeyMouseButton1 = 216;
inline constexpr int32_t kKeyMouseButton2 = 217;

// Sleep (E0 5F): not in the input plug-in's table, but the splash screen takes it as a key.
inline constexpr int32_t kKeySleep = 223;
