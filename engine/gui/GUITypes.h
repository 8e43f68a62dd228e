// GUI records: points, rectangles and the messages a component's handler receives, with the
// numbers of message types, event codes, colour slots and flag bits: the toolkit's shared
// numbers, in one place. The events components report are the GUIEvent record of the
// application layer (engine/app/GUIEvent.h), which the game states receive too.
//
// Depends on the scan codes (engine/interfaces/ScanCodes.h) and GUIEvent.h. The message value
// may carry an address and is pointer-sized so that it holds one on 64-bit.
#pragma once

#include <cstdint>

#include "engine/app/GUIEvent.h"
#include "engine/interfaces/ScanCodes.h"

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// Right and bottom are exclusive.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// What a component's HandleMessage receives; passed by reference, never owned by the receiver.
struct GUIMessage {
  int32_t type = 0;
  uint32_t buttons = 0;  // 1 first button, 2 second button
  int32_t x = 0;
  int32_t y = 0;
  intptr_t value = 0;  // wheel step, modifier bits, enable flag or the address of a caption text
  uint16_t key = 0;    // scan code (32, 33) or character code (34)
};

// ---------------------------------------------------------------- message types
namespace gui_msg {
inline constexpr int32_t kMouseEntered = 1;
inline constexpr int32_t kMouseLeft = 2;
inline constexpr int32_t kMouseMove = 3;
inline constexpr int32_t kWheel = 4;
inline constexpr int32_t kButton1Down = 5;
inline constexpr int32_t kButton1Up = 6;
inline constexpr int32_t kBorderMove = 7;
inline constexpr int32_t kButton2Down = 8;
inline constexpr int32_t kButton2Up = 9;
inline constexpr int32_t kBorderButton1Down = 10;
inline constexpr int32_t kBorderButton1Up = 11;
inline constexpr int32_t kBorderButton2Down = 12;
inline constexpr int32_t kBorderButton2Up = 13;
inline constexpr int32_t kKeyDown = 32;
inline constexpr int32_t kKeyUp = 33;
inline constexpr int32_t kChar = 34;
inline constexpr int32_t kFocusGained = 48;
inline constexpr int32_t kFocusLost = 49;
inline constexpr int32_t kSetSize = 256;
inline constexpr int32_t kSetPosition = 257;
inline constexpr int32_t kDestroying = 258;
inline constexpr int32_t kAdded = 259;
inline constexpr int32_t kRemoved = 260;
inline constexpr int32_t kEnable = 261;
inline constexpr int32_t kSetOuterSize = 262;
inline constexpr int32_t kSetCaption = 263;
inline constexpr int32_t kDisplaySize = 512;

// The mouse messages run from "entered" to the last border button; the key messages from
// key down to character. Together they are the input a disabled or hidden control refuses.
inline constexpr int32_t kFirstMouse = kMouseEntered;
inline constexpr int32_t kLastMouse = kBorderButton2Up;
inline constexpr int32_t kFirstKey = kKeyDown;
inline constexpr int32_t kLastKey = kChar;

inline constexpr bool IsInputMessage(int32_t type) {
  return (type >= kFirstMouse && type <= kLastMouse) || (type >= kFirstKey && type <= kLastKey);
}
}  // namespace gui_msg

// ---------------------------------------------------------------- event codes
namespace gui_evt {
inline constexpr int32_t kMouseEntered = 0x1000;
inline constexpr int32_t kMouseLeft = 0x1001;
inline constexpr int32_t kButton1Up = 0x1002;
inline constexpr int32_t kButton1Down = 0x1003;
inline constexpr int32_t kMouseMoved = 0x1004;
inline constexpr int32_t kButton2Up = 0x1005;
inline constexpr int32_t kButton2Down = 0x1006;
inline constexpr int32_t kKeyDown = 0x1100;
inline constexpr int32_t kKeyUp = 0x1101;
inline constexpr int32_t kChar = 0x1102;
inline constexpr int32_t kFocusLost = 0x2000;
inline constexpr int32_t kFocusGained = 0x2001;
inline constexpr int32_t kCaptureGained = 0x2010;
inline constexpr int32_t kCaptureLost = 0x2011;
inline constexpr int32_t kClicked = 0x3000;
inline constexpr int32_t kPressed = 0x3001;
inline constexpr int32_t kReleasedOutside = 0x3002;
inline constexpr int32_t kSliderDragEnded = 0x4001;
inline constexpr int32_t kSliderValue = 0x4002;
inline constexpr int32_t kTextChanged = 0x5000;
inline constexpr int32_t kEnterPressed = 0x5001;
inline constexpr int32_t kScrollPosition = 0x6000;
inline constexpr int32_t kListSelection = 0x7000;
inline constexpr int32_t kListDoubleClick = 0x7001;
inline constexpr int32_t kListEnter = 0x7002;
inline constexpr int32_t kListRowClick = 0x7003;
inline constexpr int32_t kMoved = 0x9000;
inline constexpr int32_t kDestroying = 0x9100;
inline constexpr int32_t kComboSelection = 0xA000;
}  // namespace gui_evt

// ---------------------------------------------------------------- component flags
namespace gui_flag {
inline constexpr uint32_t kHidden = 0x01;
inline constexpr uint32_t kDisabled = 0x02;
inline constexpr uint32_t kFocused = 0x04;
inline constexpr uint32_t kHovered = 0x08;
inline constexpr uint32_t kDraggable = 0x10;
inline constexpr uint32_t kDragged = 0x20;
inline constexpr uint32_t kDead = 0x40;
inline constexpr uint32_t kFocusTarget = 0x80;
inline constexpr uint32_t kNoFocusOutline = 0x100;
inline constexpr uint32_t kClickKeepsFocus = 0x400;
inline constexpr uint32_t kMouseTransparent = 0x800;
// Run-time state: a dropped combo list lies over its container's other children and is
// hit-tested before them (children are otherwise tested in child order).
inline constexpr uint32_t kDroppedOver = 0x1000;
// The bits a layout may set; the others are run-time state owned by the toolkit.
inline constexpr uint32_t kPublicMask = kHidden | kDisabled | kDraggable | kFocusTarget |
                                        kNoFocusOutline | kClickKeepsFocus | kMouseTransparent;
}  // namespace gui_flag

// ---------------------------------------------------------------- colour slots
// The slots of a component's colour table (kComponentColorCount of them). The manager fills
// 0 to 29 from the system colours of the same meaning (25 to 29 from the system's 26 to
// 30), then white, black, the window text colour again and 0; controls copy the table when
// they are made.
namespace gui_color {
inline constexpr int kScrollBar = 0;
inline constexpr int kBackground = 1;
inline constexpr int kActiveCaption = 2;
inline constexpr int kInactiveCaption = 3;
inline constexpr int kMenu = 4;
inline constexpr int kWindow = 5;
inline constexpr int kWindowFrame = 6;
inline constexpr int kMenuText = 7;
inline constexpr int kWindowText = 8;
inline constexpr int kCaptionText = 9;
inline constexpr int kActiveBorder = 10;
inline constexpr int kInactiveBorder = 11;
inline constexpr int kAppWorkspace = 12;
inline constexpr int kHighlight = 13;
inline constexpr int kHighlightText = 14;
inline constexpr int kButtonFace = 15;
inline constexpr int kButtonShadow = 16;
inline constexpr int kGrayText = 17;
inline constexpr int kButtonText = 18;
inline constexpr int kInactiveCaptionText = 19;
inline constexpr int kButtonHighlight = 20;
inline constexpr int kDarkShadow3D = 21;
inline constexpr int kLight3D = 22;
inline constexpr int kInfoText = 23;
inline constexpr int kInfoBackground = 24;
inline constexpr int kHotLight = 25;
inline constexpr int kGradientActiveCaption = 26;
inline constexpr int kGradientInactiveCaption = 27;
inline constexpr int kMenuHighlight = 28;
inline constexpr int kMenuBar = 29;
inline constexpr int kWhite = 30;
inline constexpr int kBlack = 31;
inline constexpr int kPlainWindowText = 32;
inline constexpr int kHotText = 33;
inline constexpr int kCount = 34;
}  // namespace gui_color

// ---------------------------------------------------------------- text alignment bits
namespace gui_align {
inline constexpr uint32_t kLeft = 1;
inline constexpr uint32_t kRight = 2;
inline constexpr uint32_t kHCentre = 3;
inline constexpr uint32_t kHMask = 3;
inline constexpr uint32_t kTop = 4;
inline constexpr uint32_t kBottom = 8;
inline constexpr uint32_t kVCentre = 12;
inline constexpr uint32_t kVMask = 12;
inline constexpr uint32_t kMultiLine = 0x10;
inline constexpr uint32_t kWordWrap = 0x20;
inline constexpr uint32_t kShadow = 0x40;
}  // namespace gui_align

// ---------------------------------------------------------------- keys the toolkit reads
namespace gui_key {
// The arrow keys also arrive as characters of their extended codes; the manager moves the
// focus with those that the focus leaves unhandled. Vertical lists and scroll bars use Up
// and Down themselves, so they take these characters.
inline constexpr bool IsUpOrDownCharacter(uint16_t code) { return code == kKeyUpArrow || code == kKeyDownArrow; }
}  // namespace gui_key

// Modifier bits carried in the value of key messages.
inline constexpr intptr_t kGuiModCtrl = 1;
inline constexpr intptr_t kGuiModShift = 2;
