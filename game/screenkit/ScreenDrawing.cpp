// What the screens draw alike.
#include "game/screenkit/ScreenDrawing.h"

#include "engine/app/EngineContext.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/interfaces/IRenderer.h"
#include "game/screenkit/ScreenLook.h"

namespace screen_kit {

// A height of 600 with a width of 800 gives 1.333. A zero or negative height falls back to the
// window constants, which give the same 4:3.
float AspectOf(IRenderer& renderer) {
  const int32_t height = renderer.GetHeight();
  if (height <= 0) return static_cast<float>(kScreenWidth) / static_cast<float>(kScreenHeight);
  return static_cast<float>(renderer.GetWidth()) / static_cast<float>(height);
}

// The aspect is read again on each call, so a resized window gets its new shape the next time this
// runs.
void UsePerspective(IRenderer& renderer) {
  renderer.SetTransform(kTransformProjection,
                        matrix4::Perspective(kFieldOfView, AspectOf(renderer), kNearPlane, kFarPlane));
}

// The opaque blend makes the backdrop overwrite the frame. It is stretched to the window
// constants, not to the renderer's reported size.
void DrawBackdrop(IRenderer& renderer, EngineContext& engine) {
  renderer.SetBlendMode(kBlendOpaque);
  renderer.DrawSection(0, 0, engine.Section("Screen.Back"), kColourWhite, kScreenWidth, kScreenHeight);
}

// Half the text width is subtracted in integer pixels. A 120-pixel text centred on x = 400 starts
// at 340.
void DrawCentredText(IRenderer& renderer, IFont* font, int32_t x, int32_t y, const std::string& text, uint32_t colour) {
  if (font != nullptr) renderer.DrawText(font, x - font->GetTextWidth(text) / 2, y, text, colour);
}

// The shadow is drawn first, so the text lies on top of it.
void DrawCentredLine(IRenderer& renderer, IFont* font, int32_t y, const std::string& text, bool shadow) {
  if (shadow) DrawCentredText(renderer, font, kScreenWidth / 2 + 1, y + 1, text, kShadowColour);
  DrawCentredText(renderer, font, kScreenWidth / 2, y, text, kTextColour);
}

void DrawCardCode(IRenderer& renderer, IFont* font, int32_t left, int32_t top, const std::string& code) {
  if (font == nullptr) return;
  // The shadow is offset one pixel right and down from the white code drawn next, which sits 20
  // and 25 pixels into the card.
  renderer.DrawText(font, left + 21, top + 26, code, kCardCodeShadow);
  renderer.DrawText(font, left + 20, top + 25, code, kColourWhite);
}

void UseClearColour(EngineContext& engine, uint32_t colour) {
  engine.Renderer().SetRenderState(kRenderStateClearColour, colour);
}

}  // namespace screen_kit
