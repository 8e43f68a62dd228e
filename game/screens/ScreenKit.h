// ScreenKit: what the in-game screens (shop, cash machine, log book) share beyond the frame:
// reading the objects they are handed, their buttons and labels, and the
// centred shadowed text lines they greet the player with.
//
// Depends on: engine/app (GameState, EngineContext), engine/gui controls.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/GameState.h"
#include "engine/gui/Button.h"
#include "engine/gui/Component.h"
#include "engine/gui/Label.h"

class IFont;
class IRenderer;

namespace screen_kit {

inline constexpr uint32_t kTextColour = 0xFF485648;
inline constexpr uint32_t kShadowColour = 0xFF748A73;
// A button's caption, and its caption under the pointer.
inline constexpr uint32_t kCaption = 0xFF000000;
inline constexpr uint32_t kGreyCaption = 0xFF808080;
// The screens' clear colour while they are open, and the game's after.
inline constexpr uint32_t kScreenClearColour = 0xFF97B496;
inline constexpr uint32_t kGameClearColour = 0xFF000000;

// The object the game handed in under `key`; null and one log line ("<who> no <key>") when it
// is missing, so the screen can close itself instead of reading through null.
template <class T>
T* HandedObject(const GameState& state, const char* key, const char* who);
void LogMissing(const char* who, const char* key);

// A DefaultButton in the screens' look (font "Big", raised edge, black text) with a click
// handler, a member function of the screen (GUIHandler(this, &GSATM::Leave)); the caller adds
// it to a page.
DefaultButton* MakeButton(EngineContext* engine, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& caption, const GUIHandler& onClick);
// A DefaultLabel with text colour `colour`, edge bit 8 added and `removedEdge` taken away; font "Big" when `big`.
DefaultLabel* MakeLabel(EngineContext* engine, int32_t x, int32_t y, int32_t width, int32_t height,
                        const char* caption, uint32_t colour, bool big, uint32_t removedEdge = 0);

// One line centred on x 400 at y: first the shadow one pixel right and down, then the text.
void DrawCentredLine(IRenderer& renderer, IFont* font, int32_t y, const std::string& text,
                     bool shadow = true);

template <class T>
T* HandedObject(const GameState& state, const char* key, const char* who) {
  T* object = state.Objects().Get<T>(key);
  if (object == nullptr) LogMissing(who, key);
  return object;
}

}  // namespace screen_kit
