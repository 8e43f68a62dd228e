// ScreenLook: the colours, edges and text alignments the game's screens are drawn with, each
// named once. The front end (title menu, options, load and save screens) lies on the starry
// backdrop "Screen.Back"; the in-game screens (terminal, cash machine, shop) fill the green
// frame of ScreenFrame.
//
// Depends on: engine/gui (colour slots, edge and alignment bits).
#pragma once

#include <cstdint>

#include "engine/gui/Control.h"
#include "engine/gui/GUITypes.h"

namespace screen_kit {

// ---------------------------------------------------------------- the front end
// A menu button's caption and its caption under the pointer, as its colour table holds them
// (window text, highlight text); a MenuButton draws its caption in a blue and a glowing white
// of its own.
inline constexpr uint32_t kMenuCaption = 0xFFB8E7FF;
inline constexpr uint32_t kMenuCaptionHovered = 0xFFFFFFFF;
// Captions of the labels and switches written straight on the backdrop.
inline constexpr uint32_t kBackdropText = 0xFFFFFFFF;
// The lists: a teal header, white for the selected row and the row under the pointer. The
// pale lists (options' bindings, the load screen's savegames) write their rows in a pale blue
// on a deep blue face of their own, opaque, so the stars do not show through between the
// letters; on the GUI's light-blue face the pale rows would not read (about 2 to 1, against
// well above 4.5 to 1 on the deep blue).
inline constexpr uint32_t kListHeader = 0xFF00A0B7;
inline constexpr uint32_t kListText = 0xFFFFFFFF;
inline constexpr uint32_t kPaleListRowText = 0xFFB8E7FF;
inline constexpr uint32_t kPaleListFace = 0xFF0E2440;
// The save screen's list: the GUI's dark rows on a white face, the selected row white on the
// selection, the row under the pointer light grey.
inline constexpr uint32_t kSaveListFace = 0xFFFFFFFF;
inline constexpr uint32_t kSaveListHotText = 0xFFC0C0C0;

// ---------------------------------------------------------------- the in-game screens
inline constexpr uint32_t kTextColour = 0xFF485648;
inline constexpr uint32_t kShadowColour = 0xFF748A73;
// A button's caption, and its caption under the pointer; the dark edge round buttons.
inline constexpr uint32_t kCaption = 0xFF000000;
inline constexpr uint32_t kGreyCaption = 0xFF808080;
inline constexpr uint32_t kButtonEdge = 0xFF000000;
// A card's code, written white on the card over this shadow.
inline constexpr uint32_t kCardCodeShadow = 0xFF000000;
// "Wrong Code" and the cash machine's refusals.
inline constexpr uint32_t kMessageRed = 0xFFAF3636;
// The screens' clear colour while they are open, and the game's after.
inline constexpr uint32_t kScreenClearColour = 0xFF97B496;
inline constexpr uint32_t kGameClearColour = 0xFF000000;
// The cash machine's cards: dimmed where they rest, full colour raised under the pointer.
inline constexpr uint32_t kCardResting = 0xFF808080;
inline constexpr uint32_t kCardRaised = 0xFFFFFFFF;
// The log book's page: green writing over a dark shadow.
inline constexpr uint32_t kLogBookText = 0xFF00FF00;
inline constexpr uint32_t kLogBookShadow = 0xFF202020;

// ---------------------------------------------------------------- the sequences
// The intro: the warp's sky bands, its flash to white, the radio's lines and the purple flash
// of the arrival.
inline constexpr uint32_t kWarpBandColours[] = {0xFFFFFFFF, 0xFFFFFF62, 0xFF00CD62, 0xFFBD1E1E, 0xFF00009C};
inline constexpr uint32_t kWarpFlash = 0xFFFFFFFF;
inline constexpr uint32_t kRadioText = 0xFFFFFFFF;
inline constexpr uint32_t kArrivalFlash = 0xFFBC00D7;
// The end: the dark wall round the opening door, its light and the light faded out, the clear
// colour behind it, and the dark outline round the credits (which are in kMenuCaption).
inline constexpr uint32_t kExtroWall = 0xFF000000;
inline constexpr uint32_t kExtroLight = 0xFFFFFFFF;
inline constexpr uint32_t kExtroLightFaded = 0x00FFFFFF;
inline constexpr uint32_t kExtroClearColour = 0xFFFF00FF;
inline constexpr uint32_t kExtroTextOutline = 0xFF000000;
// The game over's fade to white and where it starts from.
inline constexpr uint32_t kGameOverFade = 0xFFFFFFFF;
inline constexpr uint32_t kGameOverFadeClear = 0x00FFFFFF;

// ---------------------------------------------------------------- edges
// A control that leaves its background undrawn, so that what lies behind it shows.
inline constexpr uint32_t kBareEdge = gui_edge::kNoBackground;
// The in-game screens' buttons: a flat line round an undrawn face.
inline constexpr uint32_t kFlatBareEdge = gui_edge::kFlat | gui_edge::kNoBackground;

// ---------------------------------------------------------------- text alignment
// The lists' cells: left and vertically centred.
inline constexpr uint32_t kListColumnAlignment = gui_align::kLeft | gui_align::kVCentre;

}  // namespace screen_kit
