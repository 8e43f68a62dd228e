// ScreenDrawing: what the game's screens draw alike: the front end's starry backdrop, the
// perspective their 3D parts are drawn with, the centred greeting lines of the in-game
// screens and the clear colour those screens lie on.
//
// Depends on: engine/interfaces (IRenderer.h, ScreenSize.h), engine/app (EngineContext, for
// sections and fonts).
#pragma once

#include <cstdint>
#include <string>

#include "engine/interfaces/ScreenSize.h"

class EngineContext;
class IFont;
class IRenderer;

namespace screen_kit {

// The screens' field of view and depth range, and the window's shape.
inline constexpr float kFieldOfView = 45.0f;
inline constexpr float kNearPlane = 0.1f;
inline constexpr float kFarPlane = 100.0f;
using ::kScreenHeight;
using ::kScreenWidth;

// The renderer's width over its height; the window's 4:3 while it reports no height (a
// minimised window), rather than a division by zero.
float AspectOf(IRenderer& renderer);
// Sets the projection: kFieldOfView at the renderer's aspect, kNearPlane to kFarPlane.
void UsePerspective(IRenderer& renderer);

// "Screen.Back" opaque over the whole frame; nothing without an engine.
void DrawBackdrop(IRenderer& renderer, EngineContext* engine);

// `text` centred on x at y in `colour`; nothing without a font.
void DrawCentredText(IRenderer& renderer, IFont* font, int32_t x, int32_t y, const std::string& text, uint32_t colour);
// One line centred on the screen at y in kTextColour: first the shadow (kShadowColour) one pixel
// right and down, then the text.
void DrawCentredLine(IRenderer& renderer, IFont* font, int32_t y, const std::string& text, bool shadow = true);

// A card's code on a card drawn with its top left corner at (left, top): white with a black
// shadow, in `font` (the cash machine's and the terminal's card slots).
void DrawCardCode(IRenderer& renderer, IFont* font, int32_t left, int32_t top, const std::string& code);

// The colour the renderer clears each frame with (kScreenClearColour while an in-game screen
// is open, kGameClearColour when it closes); nothing without an engine or a renderer.
void UseClearColour(EngineContext* engine, uint32_t colour);

}  // namespace screen_kit
