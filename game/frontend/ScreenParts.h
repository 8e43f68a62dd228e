// Small pieces the load and save screens share: the menu-button look, the save list's look,
// the select sound, the background and handing a state made by name to the application.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/GameState.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUITypes.h"

class DefaultListCtrl;
class IRenderer;
class MenuButton;

namespace screen_parts {
// A menu button of the front-end screens (font "Big", white text, light-blue glow) whose click
// runs `onClick`, a member function of the screen (GUIHandler(this, &GSLoadGame::Load)).
MenuButton* MakeMenuButton(const GameState& state, int32_t x, int32_t y, const std::string& caption,
                           const GUIHandler& onClick);
void PlaySelectSound(const GameState& state);
// The look of the options screen's binding list and the load screen's save list: a teal
// header over white rows on a deep blue face of their own. On the GUI's light-blue face, which
// the list would take from the manager, light rows do not read (about 2 to 1). Every cell is
// drawn with a dark drop shadow (the alignment to give their columns: left, vertically
// centred, shadowed).
inline constexpr uint32_t kPaleListColumnAlignment = gui_align::kLeft | gui_align::kVCentre | gui_align::kShadow;
void UsePaleListLook(DefaultListCtrl& list);
// "Screen.Back" over the whole frame.
void DrawBackground(const GameState& state, IRenderer& renderer);
// Posts "App.ChangeState" handing over the state registered under `name`, with `params` and
// the `objects` lent to it; false (one log line) when nothing is registered under it.
bool ChangeToStateNamed(const GameState& from, const std::string& name, const ParamMap& params,
                        const HandedObjects& objects = HandedObjects());
}  // namespace screen_parts
