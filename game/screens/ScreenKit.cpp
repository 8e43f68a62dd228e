// The in-game screens' shared pieces.
#include "game/screens/ScreenKit.h"

#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/gui/GUITypes.h"
#include "engine/interfaces/IRenderer.h"

namespace screen_kit {

// With who "GSTerminal" and key "PlayerData", this logs "GSTerminal::Init no PlayerData, closing".
void LogMissing(const char* who, const char* key) { LogError("%s::Init no %s, closing", who, key); }

DefaultButton* MakeButton(EngineContext* engine, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& caption, const GUIHandler& onClick) {
  // The button is returned to the caller, which adds it to a page. Without an engine it keeps the
  // font it was made with.
  auto* button = new DefaultButton(x, y, width, height, caption, 0, button_style::kCustomLook);
  if (engine != nullptr) button->SetFont(engine->Font("Big"));
  button->SetEdge(10, 0);
  button->SetColor(gui_color::kDarkShadow3D, 0xFF000000);
  button->SetColor(gui_color::kWindowText, kCaption);
  button->SetColor(gui_color::kHighlightText, kGreyCaption);
  button->AddHandler(gui_evt::kClicked, onClick);
  return button;
}

DefaultLabel* MakeLabel(EngineContext* engine, int32_t x, int32_t y, int32_t width, int32_t height,
                        const char* caption, uint32_t colour, bool big, uint32_t removedEdge) {
  auto* label = new DefaultLabel(x, y, width, height, caption, 0);
  // Font "Big" is set only when both big is true and an engine is given.
  if (big && engine != nullptr) label->SetFont(engine->Font("Big"));
  label->SetEdge(8, removedEdge);
  label->SetColor(gui_color::kWindowText, colour);
  return label;
}

void DrawCentredLine(IRenderer& renderer, IFont* font, int32_t y, const std::string& text, bool shadow) {
  if (font == nullptr) return;
  // A null font draws nothing. The left edge is half the text width left of 400, so a 200-wide
  // text starts at x 300.
  const int32_t x = 400 - font->GetTextWidth(text) / 2;
  if (shadow) renderer.DrawText(font, x + 1, y + 1, text, kShadowColour);
  renderer.DrawText(font, x, y, text, kTextColour);
}

}  // namespace screen_kit
