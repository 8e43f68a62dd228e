// Menu button, image slider and framed scroll bar looks.
#include "engine/gui/GameLooks.h"

#include <algorithm>

#include "engine/interfaces/IRenderer.h"
#include "engine/app/NullEngineContext.h"
#include "engine/gui/GUIManager.h"

// ================================================================ MenuButton

MenuButton::MenuButton(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
                       int32_t id, uint32_t style)
    : DefaultButton(x, y, width, height, caption, id, style | button_style::kCustomLook) {
  // Both edge arguments are kNoBackground. With kCustomLook added to the style in the initializer,
  // what the button shows is what DrawAt paints.
  SetEdge(gui_edge::kNoBackground, gui_edge::kNoBackground);
}

// Without a font, only the blend mode is set and nothing is drawn. A hovered button first draws
// five translucent copies of its caption around the centre, then switches the caption colour.
void MenuButton::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  renderer.SetBlendMode(kBlendAlpha);
  if (font_ == nullptr) return;
  uint32_t colour = 0xFF4AA6D5u;
  if (IsHovered()) {
    // Centring example: for Width 200 and a caption 80 wide, the copies start 60 pixels in. With
    // dx in [-10, 10], they land between 50 and 70.
    const int32_t tw = font_->GetTextWidth(Caption);
    const int32_t th = font_->GetTextHeight(Caption);
    std::uniform_int_distribution<int32_t> jitterX(-10, 10);
    std::uniform_int_distribution<int32_t> jitterY(-5, 5);
    // random_ advances on every draw, so each hovered frame scatters the copies differently. The
    // sequence stays the same from run to run.
    for (int i = 0; i < 5; ++i) {
      const int32_t dx = jitterX(random_);
      const int32_t dy = jitterY(random_);
      renderer.DrawText(font_, x + (Width - tw) / 2 + dx, y + (Height - th) / 2 + dy, Caption, 0x80808080u);
    }
    colour = 0xFFFFFFFFu;
  }
  const bool enabled = IsEnabled();
  // The shadow goes one pixel down and right, and is drawn before the caption so the caption
  // covers it. A disabled button gets no shadow.
  if (enabled) DrawText(renderer, x + 1, y + 1, Caption, TextAlignment, 0xFF000000u);
  // A disabled button draws in the same value the hover branch sets, whether or not it is hovered.
  DrawText(renderer, x, y, Caption, TextAlignment, enabled ? colour : 0xFFFFFFFFu);
}

// The copy gets a fresh random_ from its default state, so its glow sequence starts over. The
// style already holds kCustomLook, and OR-ing it in again changes nothing.
Prototype* MenuButton::Clone() const {
  auto* copy = new MenuButton(X, Y, Width, Height, Caption, ID, Style);
  CopyControlStateTo(*copy);
  copy->SetUserValue(GetUserValue());
  return copy;
}

// ================================================================ ImageSlider

void ImageSlider::DrawBackgroundAt(IRenderer& renderer, int32_t x, int32_t y) {
  // The pieces are the asset project's, through the engine the GUI was handed.
  EngineContext& engine = gui_ != nullptr ? gui_->Engine() : NullEngineContext::Instance();
  // The sections are looked up by name on every draw. A slider that is not in a GUI falls back to
  // NullEngineContext.
  auto section = [&](const char* name) { return engine.Section(name); };
  const ImageSection left = section("Slider.Left");
  const ImageSection right = section("Slider.Right");
  const ImageSection middle = section("Slider.Middle");
  // The background strip is drawn 16 pixels below the slider's top, at every horizontal piece.
  const int32_t top = y + 16;
  renderer.DrawSection(x, top, left, 0xFFFFFFFFu, -1, -1);
  // The end pieces are placed as 32 wide. The right one starts 32 pixels before the slider's right
  // edge.
  renderer.DrawSection(x + Width - 32, top, right, 0xFFFFFFFFu, -1, -1);
  // Only whole 64-pixel middle tiles are counted. For Width 300, (300 - 64) / 64 = 3 tiles, at
  // x+32, x+96 and x+160. A Width under 128 gives no tiles.
  const int32_t pieces = (Width - 64) / 64;
  for (int32_t i = 0; i < pieces; ++i)
    renderer.DrawSection(x + 32 + 64 * i, top, middle, 0xFFFFFFFFu, -1, -1);
}

// CopySliderStateTo carries the slider's own state, which the constructor's arguments do not.
Prototype* ImageSlider::Clone() const {
  auto* copy = new ImageSlider(X, Y, Width, Height, Style, ID);
  CopySliderStateTo(*copy);
  return copy;
}

// ================================================================ framed scroll bar

void FramedScrollThumb::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  renderer.SetBlendMode(kBlendCustom);
  const Rect thumb = GetThumbRect();
  // The thumb rectangle is local to the control, so x and y shift it to where it is drawn.
  DrawFrame(renderer, gui_edge::kFlat,
            Rect{x + thumb.left, y + thumb.top, x + thumb.right, y + thumb.bottom});
}

Prototype* FramedScrollThumb::Clone() const {
  // CopySliderStateTo carries the thumb's slider state, which the constructor's arguments do not.
  auto* copy = new FramedScrollThumb(X, Y, Width, Height, Style, ID);
  CopySliderStateTo(*copy);
  return copy;
}

namespace {

// e is the space kept free at each end of the track, at most 20 and never more than the bar's
// smaller side. For a horizontal bar 200 by 16, e = 16, so the thumb starts at x 16 and is 168
// wide.
FramedScrollThumb* MakeFramedThumb(int32_t width, int32_t height, uint32_t style) {
  const int32_t e = std::min({20, width, height});
  if ((style & kScrollbarHorizontal) != 0)
    return new FramedScrollThumb(e, 0, width - 2 * e, height, slider_style::kHorizontal, kScrollbarThumbId);
  return new FramedScrollThumb(0, e, width, height - 2 * e, 0, kScrollbarThumbId);
}

}  // namespace

// The thumb is built by MakeFramedThumb before Scrollbar's constructor runs, because the base
// takes it as an argument.
FramedScrollbar::FramedScrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style,
                                 int32_t id)
    : Scrollbar(x, y, width, height, style, id, MakeFramedThumb(width, height, style)) {
  // Both arrow buttons of the base get the custom look and the same flat edges, so the bar's own
  // DrawAt can stay empty.
  for (DefaultButton* arrow : {firstArrow_, secondArrow_}) {
    arrow->Style |= button_style::kCustomLook;
    arrow->SetEdge(gui_edge::kFlat | gui_edge::kNoBackground, gui_edge::kSunken | gui_edge::kRaised);
  }
  SetStep(30);
  SetEdge(gui_edge::kNoBackground, gui_edge::kNoBackground);
}

// Going through the constructor gives the copy a thumb and arrows of its own. Range is copied
// before position.
Prototype* FramedScrollbar::Clone() const {
  auto* copy = new FramedScrollbar(X, Y, Width, Height, Style, ID);
  CopyControlStateTo(*copy);
  copy->SetRange(minimum_, maximum_, page_);
  copy->SetPosition(GetPosition());
  return copy;
}
