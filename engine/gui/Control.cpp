// Control base: skins, border geometry and the shared drawing operations.
#include "engine/gui/Control.h"

#include <algorithm>
#include <vector>

#include "engine/interfaces/IRenderer.h"
#include "engine/gui/GUIManager.h"

namespace {

constexpr uint32_t kShadowColour = 0xFF000000u;
// Line spacing used to centre or bottom-align a block of lines, whatever the font.
constexpr int32_t kBlockLineHeight = 20;

}  // namespace

// Each constructor recomputes the client rectangle once the component geometry is set. Before the
// control joins a GUI it has no skin, so the rectangle comes from the edge bits alone.
Control::Control(int32_t id) : Component(id) { RecomputeClientRect(); }

Control::Control(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : Component(x, y, width, height, id) {
  RecomputeClientRect();
}

Control::Control(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
                 int32_t id)
    : Component(x, y, width, height, caption, id) {
  RecomputeClientRect();
}

// Only what the control has not marked as its own is replaced. SetFont, SetColor,
// SetStandardSection and SetSection set those marks, so values given before joining survive this
// call.
void Control::TakeDefaultsOf(GUIManagerBase& gui) {
  if (!ownFont_) font_ = gui.GetDefaultFont();
  for (int i = 0; i < kComponentColorCount; ++i)
    if (!HasOwnColor(i)) colors_[i] = gui.GetColor(i);
  // A section the control was given stays; the rest are the GUI's.
  std::erase_if(sections_, [this](const auto& entry) { return ownSections_.count(entry.first) == 0; });
  // Each GUI default id is added unless the control owns that id. A section the control set under
  // the same id keeps the control's version.
  for (const auto& [id, section] : gui.DefaultSectionMap())
    if (ownSections_.count(id) == 0) sections_[id] = section;
  const std::vector<ImageSection>& defaults = gui.DefaultSections();
  // A slot past the end of the GUI's default list gets an empty section instead of keeping an
  // older one, so a short list leaves those slots without a skin.
  for (int i = 0; i < kStandardSectionCount; ++i) {
    // Bit i of ownStandardSections_ marks slot i as set on the control, and such slots are
    // skipped.
    if ((ownStandardSections_ >> i & 1) != 0) continue;
    standardSections_[i] = static_cast<size_t>(i) < defaults.size() ? defaults[i] : ImageSection();
  }
  // The skin sets the borders, and the font the caption's lines.
  RecomputeClientRect();
}

// The own-marks are copied as well, so a later TakeDefaultsOf on the copy keeps the same values.
// The client rectangle is recomputed last because the copied sections change the borders.
void Control::CopyControlStateTo(Control& target) const {
  CopyStateTo(target);
  for (int i = 0; i < kStandardSectionCount; ++i) target.standardSections_[i] = standardSections_[i];
  target.sections_ = sections_;
  target.ownFont_ = ownFont_;
  target.ownStandardSections_ = ownStandardSections_;
  target.ownSections_ = ownSections_;
  target.RecomputeClientRect();
}

uint32_t Control::GetManagerColor(int index) const {
  // An index out of range, or a control in no GUI, gives opaque black. Otherwise the OR forces
  // alpha, so a table entry of 0x00808080 comes back as 0xFF808080.
  if (gui_ == nullptr || index < 0 || index >= kComponentColorCount) return 0xFF000000u;
  return gui_->GetColor(index) | 0xFF000000u;
}

ImageSection Control::GetSection(int32_t id) const {
  // find is used rather than operator[], so a lookup never inserts an empty entry into the map.
  auto it = sections_.find(id);
  return it != sections_.end() ? it->second : ImageSection();
}

const ImageSection& Control::GetStandardSection(int index) const {
  // The function-local static gives out-of-range indices a reference that stays valid after the
  // call returns.
  static const ImageSection empty;
  return (index >= 0 && index < kStandardSectionCount) ? standardSections_[index] : empty;
}

// ---------------------------------------------------------------- border geometry

int32_t Control::SideBorder(int side) const {
  // Sides 3 and 4 are measured by their section's width, and every other side by its height.
  const bool horizontalSide = side == 3 || side == 4;
  // With no border bits, or with a skin, the thickness comes from the standard section at the
  // side's index. Otherwise a flat edge is 1 pixel and a sunken or raised bevel is 2, for example
  // Edge = kSunken with no skin gives 2.
  if ((Edge & gui_edge::kBorderMask) == 0 || HasSkin()) {
    if (side < 0 || side >= kStandardSectionCount) return 0;
    return horizontalSide ? standardSections_[side].width : standardSections_[side].height;
  }
  return (Edge & gui_edge::kFlat) != 0 ? 1 : 2;
}

// Both overrides return the same per-side thickness from SideBorder.
int32_t Control::GetBorderWidth(int side) { return SideBorder(side); }
int32_t Control::GetBorderHeight(int side) { return SideBorder(side); }

// The size changes by the border on both sides together: 2 for flat and 4 for a bevel without a
// skin. With a skin it is section 0 plus section 7. For example, 100x50 with a sunken edge and
// grow false becomes 96x46.
void Control::AdjustRectByBorder(Point& size, bool grow) {
  // With no border bits the size is left as it is, even on a skinned control.
  if ((Edge & gui_edge::kBorderMask) == 0) return;
  int32_t dx = 0;
  int32_t dy = 0;
  if (!HasSkin()) {
    dx = dy = (Edge & gui_edge::kFlat) != 0 ? 2 : 4;
  } else {
    dx = standardSections_[0].width + standardSections_[7].width;
    dy = standardSections_[0].height + standardSections_[7].height;
  }
  size.x += grow ? dx : -dx;
  size.y += grow ? dy : -dy;
}

void Control::RecomputeClientRect() {
  // right and bottom are coordinates, not sizes, all in frame space. For example, a 100x40
  // flat-edged control gives {1,1,99,39}.
  clientRect_ = Rect{0, 0, Width, Height};
  if ((Edge & gui_edge::kBorderMask) != 0) {
    if (!HasSkin()) {
      const int32_t d = (Edge & gui_edge::kFlat) != 0 ? 1 : 2;
      clientRect_ = Rect{d, d, Width - d, Height - d};
    } else {
      // A skin insets the top-left by section 0 and the bottom-right by section 7.
      clientRect_ = Rect{standardSections_[0].width, standardSections_[0].height,
                         Width - standardSections_[7].width, Height - standardSections_[7].height};
    }
  }
  // The caption is split again for the new rectangle. Any change of size, edge or skin must end
  // here to keep captionLines_ in step.
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

void Control::SetFont(IFont* font) {
  font_ = font;
  // Marking the font as own stops TakeDefaultsOf from replacing it with the GUI's default.
  ownFont_ = true;
}

void Control::WalkRendererObjects(RendererObjectWalk& walk) {
  Component::WalkRendererObjects(walk);
  // The standard sections are reported at places 0 to 16, by slot index.
  for (int64_t i = 0; i < kStandardSectionCount; ++i) walk.Texture(i, standardSections_[i].texture);
  // Past every standard index, whatever the id's sign.
  constexpr int64_t kSectionPlaces = int64_t{1} << 32;
  // Adding 2^32 moves every map id above 16 without two ids sharing a place. For example, id -1
  // goes to 2^32-1 and id 0 to 2^32.
  for (auto& [id, section] : sections_) walk.Texture(kSectionPlaces + id, section.texture);
}

// ---------------------------------------------------------------- drawing

void Control::Draw(GUIManagerBase& manager) {
  // The manager-based entry points read the manager's draw offset and forward to the At variants.
  const Point offset = manager.GetDrawOffset();
  DrawAt(manager.GetRenderer(), offset.x, offset.y);
}

void Control::DrawBackground(GUIManagerBase& manager) {
  const Point offset = manager.GetDrawOffset();
  DrawBackgroundAt(manager.GetRenderer(), offset.x, offset.y);
}

void Control::DrawBackgroundAt(IRenderer* renderer, int32_t x, int32_t y) {
  if (renderer == nullptr) return;
  renderer->SetBlendMode(kBlendAlpha);
  // With kNoBackground the fill is skipped, but the frame is still drawn.
  if ((Edge & gui_edge::kNoBackground) == 0) {
    const Point c = GetClientOrigin();
    const Rect client = GetClientRect();
    // Slot 16 is the fill section. It is drawn at the client origin, with client.right and
    // client.bottom passed as the extent.
    const ImageSection& fill = standardSections_[16];
    if (fill.texture != nullptr) {
      renderer->DrawSection(x + c.x, y + c.y, fill, colors_[gui_color::kButtonFace], client.right, client.bottom);
    } else {
      const uint32_t colour = colors_[gui_color::kButtonFace];
      // A fully opaque face colour uses the custom blend mode. Any other alpha uses translucent
      // blending with no texture bound, so the fill mixes with what lies behind it.
      if ((colour >> 24) == 0xFF) {
        renderer->SetBlendMode(kBlendCustom);
      } else {
        renderer->SetBlendMode(kBlendTranslucent);
        renderer->SetTexture(0, nullptr);
      }
      renderer->FillRect(x + c.x, y + c.y, client.right, client.bottom, colour);
    }
  }
  // The frame covers the whole component, in the same screen space as x and y.
  DrawFrame(renderer, Edge, Rect{x, y, x + Width, y + Height});
}

void Control::DrawFrame(IRenderer* renderer, uint32_t bits, const Rect& rect) {
  if (renderer == nullptr) return;
  const int32_t a = rect.left, b = rect.top, c = rect.right, d = rect.bottom;
  const int32_t W = c - a, H = d - b;
  renderer->SetBlendMode(kBlendAlpha);
  const bool raised = (bits & gui_edge::kRaised) != 0;
  // When both bits are set, raised wins. A flat outline is drawn only when neither raised nor
  // sunken is set.
  const bool sunken = !raised && (bits & gui_edge::kSunken) != 0;
  if (raised || sunken) {
    if (HasSkin()) {
      // Raised frames use slots 0 to 7 and sunken frames slots 8 to 15, drawn as top-left, top,
      // top-right, left, right, bottom-left, bottom and bottom-right. The edge pieces get the span
      // between the corners.
      const ImageSection* s = &standardSections_[raised ? 0 : 8];
      const uint32_t tint = colors_[gui_color::kWhite];
      renderer->DrawSection(a, b, s[0], tint, -1, -1);
      renderer->DrawSection(a + s[0].width, b, s[1], tint, W - s[0].width - s[2].width, -1);
      renderer->DrawSection(c - s[2].width, b, s[2], tint, -1, -1);
      renderer->DrawSection(a, b + s[0].height, s[3], tint, -1, H - 2 * s[1].height);
      renderer->DrawSection(c - s[4].width, b + s[0].height, s[4], tint, -1, H - 2 * s[1].height);
      renderer->DrawSection(a, d - s[5].height, s[5], tint, -1, -1);
      renderer->DrawSection(a + s[0].width, d - s[6].height, s[6], tint, W - s[5].width - s[7].width, -1);
      renderer->DrawSection(c - s[7].width, d - s[7].height, s[7], tint, -1, -1);
      return;
    }
    // Lit side and shaded side; a sunken frame swaps them.
    const uint32_t outerLit = GetManagerColor(raised ? 22 : 21);
    const uint32_t innerLit = GetManagerColor(raised ? 20 : 16);
    const uint32_t innerShade = GetManagerColor(raised ? 16 : 22);
    const uint32_t outerShade = GetManagerColor(raised ? 21 : 20);
    renderer->SetTexture(0, nullptr);
    // The lit lines stop one pixel short, so the shaded right and bottom lines own the far
    // corners.
    renderer->FillRect(a, b, W - 1, 1, outerLit);
    renderer->FillRect(a, b, 1, H - 1, outerLit);
    renderer->FillRect(a + 1, b + 1, W - 2, 1, innerLit);
    renderer->FillRect(a + 1, b + 1, 1, H - 2, innerLit);
    renderer->FillRect(c - 2, b + 2, 1, H - 2, innerShade);
    renderer->FillRect(a + 2, d - 2, W - 2, 1, innerShade);
    renderer->FillRect(c - 1, b + 1, 1, H - 1, outerShade);
    renderer->FillRect(a + 1, d - 1, W - 1, 1, outerShade);
    return;
  }
  if ((bits & gui_edge::kFlat) != 0) {
    const uint32_t colour = colors_[gui_color::kDarkShadow3D];
    renderer->SetTexture(0, nullptr);
    // The vertical lines skip the first and last rows, which the horizontal lines already fill.
    renderer->FillRect(a, b, W, 1, colour);
    renderer->FillRect(a, b + 1, 1, H - 2, colour);
    renderer->FillRect(c - 1, b + 1, 1, H - 2, colour);
    renderer->FillRect(a, d - 1, W, 1, colour);
  }
}

void Control::DrawFocusOutline(IRenderer* renderer, int32_t x, int32_t y, const Rect& r) {
  // r is relative to x and y. The outline is one pixel thick, drawn just inside r, and skipped
  // when the control has kNoFocusOutline.
  if (renderer == nullptr || (Flags & gui_flag::kNoFocusOutline) != 0) return;
  const uint32_t colour = colors_[gui_color::kBackground];
  const int32_t w = r.right - r.left;
  const int32_t h = r.bottom - r.top;
  renderer->FillRect(x + r.left, y + r.top, 1, h, colour);
  renderer->FillRect(x + r.left, y + r.top, w, 1, colour);
  renderer->FillRect(x + r.right - 1, y + r.top, 1, h, colour);
  renderer->FillRect(x + r.left, y + r.bottom - 1, w, 1, colour);
}

void Control::ApplyBlendMode(IRenderer* renderer, uint32_t colour) {
  if (renderer == nullptr) return;
  // An opaque colour turns blending off. Any other alpha sets source-alpha over
  // inverse-source-alpha blending.
  if ((colour >> 24) == 0xFF) {
    renderer->SetRenderState(kRenderStateOpaque, 1);
  } else {
    renderer->SetRenderState(kRenderStateOpaque, 0);
    renderer->SetRenderState(kRenderStateSourceBlend, kBlendFactorSrcAlpha);
    renderer->SetRenderState(kRenderStateDestBlend, kBlendFactorInvSrcAlpha);
  }
}

namespace {

// Where each line of a block starts, relative to the rectangle, unscaled.
struct PlacedLine {
  std::string text;
  int32_t dx = 0;
  int32_t dy = 0;
};

}  // namespace

void Control::DrawText(IRenderer* renderer, int32_t x, int32_t y, const std::string& text,
                       uint32_t bits, uint32_t colour, const Rect* rect) {
  // A scale of 0 selects the unscaled path in DrawTextEx.
  DrawTextEx(renderer, x, y, text, bits, colour, rect, 0.0f);
}

// With scale 0 the text is drawn unscaled through the plain text call (DrawText); any
// other scale multiplies the offsets from the rectangle and draws scaled text.
void Control::DrawTextEx(IRenderer* renderer, int32_t x, int32_t y, const std::string& text,
                         uint32_t bits, uint32_t colour, const Rect* rect, float scale) {
  // Without a renderer or a font nothing is drawn.
  if (renderer == nullptr || font_ == nullptr) return;
  const bool scaled = scale != 0.0f;
  const float factor = scaled ? scale : 1.0f;
  const Rect client = GetClientRect();
  // With no rectangle given, text is placed in the client rectangle.
  const Rect r = rect != nullptr ? *rect : client;
  renderer->SetBlendMode(kBlendAlpha);

  // dx and dy are offsets from r's top-left, multiplied by the scale. The shadow is drawn one
  // pixel down and right first, so the text covers it.
  auto draw = [&](const std::string& line, int32_t dx, int32_t dy) {
    const int32_t px = x + r.left + static_cast<int32_t>(static_cast<float>(dx) * factor);
    const int32_t py = y + r.top + static_cast<int32_t>(static_cast<float>(dy) * factor);
    if ((bits & gui_align::kShadow) != 0) {
      if (scaled)
        renderer->DrawTextScaled(font_, px + 1, py + 1, line, scale, scale, kShadowColour);
      else
        renderer->DrawText(font_, px + 1, py + 1, line, kShadowColour);
    }
    if (scaled)
      renderer->DrawTextScaled(font_, px, py, line, scale, scale, colour);
    else
      renderer->DrawText(font_, px, py, line, colour);
  };

  if ((bits & gui_align::kMultiLine) == 0) {
    const Point p = TextPosition(text, bits, &r);
    // TextPosition gives an absolute point. Turning it into offsets from r lets the lambda apply
    // the scale to a single line too.
    draw(text, p.x - r.left, p.y - r.top);
    return;
  }
  std::vector<std::string> lines;
  // The scaled form lays out the control's own caption, always wrapped into the rectangle.
  const std::string& source = scaled ? Caption : text;
  // Word wrap splits lines to fit r. Otherwise lines break only where the text has line breaks.
  if (scaled || (bits & gui_align::kWordWrap) != 0)
    SplitCaption(source, r, lines, false);
  else
    SplitLines(source, lines);
  const int32_t count = static_cast<int32_t>(lines.size());
  int32_t dy = 0;
  // Vertical placement uses the fixed 20-pixel spacing, while the actual step between lines is the
  // font height. For example, 3 lines centred in a 100-pixel-high rectangle start at dy =
  // (100-60)/2 = 20.
  if ((bits & gui_align::kVMask) == gui_align::kVCentre)
    dy = (r.bottom - count * kBlockLineHeight - r.top) / 2;
  else if ((bits & gui_align::kVMask) == gui_align::kBottom)
    dy = r.bottom - count * kBlockLineHeight - r.top;
  const int32_t advance = font_->GetTextHeight("");
  for (const std::string& line : lines) {
    const int32_t lineWidth = font_->GetTextWidth(line);
    int32_t dx = 0;
    // Each line is aligned on its own. For example, a 50-pixel line right-aligned in a
    // 200-pixel-wide rectangle gets dx = 150.
    if ((bits & gui_align::kHMask) == gui_align::kHCentre)
      dx = (r.right - lineWidth - r.left) / 2;
    else if ((bits & gui_align::kHMask) == gui_align::kRight)
      dx = r.right - lineWidth - r.left;
    draw(line, dx, dy);
    dy += advance;
  }
}

// ---------------------------------------------------------------- sections

void Control::SetStandardSection(int index, const ImageSection& section) {
  // An index outside 0..16 is ignored.
  if (index < 0 || index >= kStandardSectionCount) return;
  standardSections_[index] = section;
  ownStandardSections_ |= uint32_t{1} << index;
  // The child list is copied before the walk so that a child changing the list does not disturb
  // iteration. Each child control receives the section and marks it as its own.
  const std::vector<Component*> children = children_;
  for (Component* c : children)
    if (auto* control = dynamic_cast<Control*>(c)) control->SetStandardSection(index, section);
  // A new slot 0 or 7 changes the borders, so the client rectangle is recomputed.
  RecomputeClientRect();
}

void Control::SetSection(int32_t id, const ImageSection& section) {
  // Unlike SetStandardSection, this is neither passed to children nor followed by a new client
  // rectangle.
  sections_[id] = section;
  ownSections_.insert(id);
}
