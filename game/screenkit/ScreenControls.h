// ScreenControls: the controls of the game's screens built in their looks: the front end's
// menu buttons, captions and lists, the in-game screens' framed buttons and labels. Each
// button's click runs a member function of the screen (GUIHandler(this, &GSATM::Leave)); the
// caller adds the control to a page.
//
// Depends on: engine/app (EngineContext, for the font "Big"), engine/gui controls.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/GUIHandler.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"

class DefaultListCtrl;
class EngineContext;

namespace screen_kit {

// ---------------------------------------------------------------- the front end
// The size of the load and save screens' buttons and of the options screen's commands.
inline constexpr int32_t kMenuButtonWidth = 220;
inline constexpr int32_t kMenuButtonHeight = 40;
// A menu button in the font "Big".
MenuButton* MakeMenuButton(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                           const std::string& caption, const GUIHandler& onClick);
// The menu's caption colours in the button's table (kMenuCaption, kMenuCaptionHovered): the
// title menu's and the load screen's buttons carry them.
void UseMenuCaptionColours(MenuButton& button);
// A caption written on the backdrop: font "Big", white, no background, aligned by `alignment`.
DefaultLabel* MakeBackdropLabel(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                                const std::string& caption, uint32_t alignment);
// The options screen's binding list and the load screen's savegames (ScreenLook.h); their
// columns take kListColumnAlignment.
void UsePaleListLook(DefaultListCtrl& list);
// The save screen's savegames.
void UseSaveListLook(DefaultListCtrl& list);
// Leaves the component's background undrawn, so that the backdrop shows through it.
void ShowBackdropThrough(Component& component);

// ---------------------------------------------------------------- the in-game screens
// A DefaultButton in the screens' look: font "Big", a flat dark line round an undrawn face,
// black text, grey under the pointer.
DefaultButton* MakeButton(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& caption, const GUIHandler& onClick);
// A DefaultLabel with no background and text colour `colour`, `removedEdge` taken away; font
// "Big" when `big`.
DefaultLabel* MakeLabel(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                        const char* caption, uint32_t colour, bool big, uint32_t removedEdge = 0);

}  // namespace screen_kit
