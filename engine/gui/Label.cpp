// Label, hot tip and screen.
#include "engine/gui/Label.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/gui/GUIManager.h"

namespace {

// The hot tip is the GUI class that layouts name by class.
[[maybe_unused]] const bool g_hottipRegistered = ClassFactory::Register(
    "Hottip", []() -> Prototype* { return new DefaultHottip("", 0); }, true);

}  // namespace

// ================================================================ Label

Label::Label(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
             uint32_t alignment, int32_t id)
    : Control(x, y, width, height, caption, id) {
  // A click on a label keeps focus where it was, and the label is taken out of focus traversal.
  SetName("Label");
  TextAlignment = alignment;
  SetEdge(0, gui_edge::kSunken | gui_edge::kRaised);
  Flags |= gui_flag::kClickKeepsFocus;
  Flags &= ~gui_flag::kFocusTarget;
}

// A null caption becomes an empty string.
DefaultLabel::DefaultLabel(int32_t x, int32_t y, int32_t width, int32_t height, const char* caption,
                           int32_t id)
    : Label(x, y, width, height, caption != nullptr ? caption : "", 15, id) {}

void DefaultLabel::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  renderer.SetBlendMode(kBlendAlphaTest);
  if (font_ == nullptr) return;
  // The text area is the client rectangle inset by the margins. For client 0,0,100,20 with margins
  // of 4, the text goes in 4,4,96,16.
  const Rect client = GetClientRect();
  const Rect r{client.left + marginLeft, client.top + marginTop, client.right - marginRight,
               client.bottom - marginBottom};
  // Only kLabelStyleScaled labels pass scale, through DrawTextEx. Without that style, scale has no
  // effect.
  if ((Style & kLabelStyleScaled) != 0)
    DrawTextEx(renderer, x, y, Caption, TextAlignment, GetColor(gui_color::kWindowText), &r, scale);
  else
    DrawText(renderer, x, y, Caption, TextAlignment, GetColor(gui_color::kWindowText), &r);
}

Prototype* DefaultLabel::Clone() const {
  auto* copy = new DefaultLabel(X, Y, Width, Height, Caption.c_str(), ID);
  CopyControlStateTo(*copy);
  copy->SetMargins(marginLeft, marginTop, marginRight, marginBottom);
  // Margins and scale are not constructor arguments, so they are copied after the control state.
  copy->scale = scale;
  return copy;
}

// ================================================================ Hottip

Hottip::Hottip(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
               int32_t id)
    : Control(x, y, width, height, caption, id) {
  SetName("Hottip");
  TextAlignment = 16;
  Style = 0;
  // A new tip starts hidden. Update shows it once the mouse has rested on the target for delay_
  // milliseconds.
  Flags |= gui_flag::kHidden;
}

// The target must never report to a deleted tip.
Hottip::~Hottip() { SetTarget(nullptr); }

// Only attachTo_ and delay_ are copied. The copy has no target until SetTarget runs or it receives
// kAdded.
void Hottip::CopyHottipStateTo(Hottip& target) const {
  CopyControlStateTo(target);
  target.attachTo_ = attachTo_;
  target.delay_ = delay_;
}

// The tip unhooks from the old target before hooking to the new one, so it never listens on two
// targets. Passing null only unhooks, which the destructor relies on.
void Hottip::SetTarget(Component* target) {
  if (target_ != nullptr) target_->RemoveListener(this);
  target_ = target;
  counting_ = false;
  if (target_ != nullptr) {
    target_->AddListener(this);
    SizeToText();
    Reposition();
  }
}

// The GUI's defaults can change the font, so size and position are worked out again afterwards.
void Hottip::TakeDefaultsOf(GUIManagerBase& gui) {
  Control::TakeDefaultsOf(gui);
  SizeToText();
  Reposition();
}

// Only events from the current target count. The method always returns false, so other listeners
// still see each event.
bool Hottip::OnEvent(const GUIEvent& event) {
  if (target_ == nullptr || event.sender != target_) return false;
  switch (event.code) {
    case gui_evt::kMouseEntered:
      counting_ = true;
      elapsed_ = 0;
      break;
    case gui_evt::kMouseLeft:
      Show(false);
      counting_ = false;
      break;
    case gui_evt::kMoved:
      Reposition();
      break;
    // The tip drops the target here so that target_ never points at a component that is being
    // destroyed.
    case gui_evt::kDestroying:
      Show(false);
      counting_ = false;
      target_->RemoveListener(this);
      target_ = nullptr;
      break;
    default:
      break;
  }
  return false;
}

void Hottip::Update(float seconds) {
  // Without a target there is nothing to explain.
  if (target_ == nullptr) return;
  // A disabled tip never shows and hides itself if it was visible.
  if (!IsEnabled()) {
    if (IsVisible()) Show(false);
    return;
  }
  // If the target is hidden or disabled while the tip is counting, the wait is cancelled rather
  // than shown over nothing.
  if (counting_ && (!target_->IsShown() || !target_->IsEnabled())) {
    Show(false);
    counting_ = false;
    return;
  }
  if (counting_ && !IsVisible()) {
    // Time is counted in whole milliseconds per update, truncated. At 60 frames a second that is
    // 16 ms each frame, so the default delay of 500 is reached on the 32nd frame (512).
    elapsed_ += static_cast<int32_t>(seconds * 1000.0f);
    if (elapsed_ >= delay_) {
      Show(true);
      Reposition();
    }
  } else if (IsVisible()) {
    Reposition();
  }
}

void Hottip::Reposition() {
  if (target_ == nullptr) return;
  Point p{0, 0};
  // The target's origin is first taken to root coordinates, then into the parent's client
  // coordinates, because the tip's X and Y are relative to its parent.
  PointToRoot(p, target_);
  if (parent_ != nullptr) PointToClient(p, parent_);
  // The tip is centred above the target with a 2-pixel gap. For a target 100 wide and a tip 60 by
  // 18, it sits 20 pixels in and 20 pixels above.
  Move(p.x + (target_->Width - Width) / 2, p.y - Height - 2);
  // Kept on the root's client area, measured where the tip lies on it: a tip inside a panel
  // has its position in the panel's client coordinates (the editor's panel starts at 600).
  Point origin{0, 0};
  // origin is where the parent's client area lies on the root. Adding it turns X and Y into root
  // positions for clamping, and subtracting it at the end turns them back.
  if (parent_ != nullptr) {
    PointToRoot(origin, parent_);
    const Point client = parent_->GetClientOrigin();
    origin.x += client.x;
    origin.y += client.y;
  }
  const Rect area = GetRoot()->GetClientRect();
  // The tip stays at least 10 pixels from the root's left and top edges.
  int32_t x = std::max(X + origin.x, 10);
  int32_t y = std::max(Y + origin.y, 10);
  // The right and bottom clamps run only when the root has an extent. They run after the minimum
  // of 10, so a tip wider than the area ends up left of 10.
  if (area.right > 0 && x + Width > area.right - 10) x = area.right - Width - 10;
  // Bottom example: area.bottom 600, Height 20, y 570. Since 590 > 570, y becomes 560.
  if (area.bottom > 0 && y + Height > area.bottom - 30) y = area.bottom - Height - 20;
  X = x - origin.x;
  Y = y - origin.y;
}

void Hottip::SizeToText() {
  if (font_ == nullptr) return;
  // With alignment 15, one measure of the whole caption plus 4 pixels sizes the tip.
  if (TextAlignment == 15) {
    Resize(font_->GetTextWidth(Caption) + 4, font_->GetTextHeight(Caption) + 4);
    return;
  }
  // Any other alignment without the multi-line bit leaves the size as it is.
  if ((TextAlignment & gui_align::kMultiLine) == 0) return;
  std::vector<std::string> lines;
  SplitLines(Caption, lines);
  int32_t widest = 0;
  int32_t height = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, font_->GetTextWidth(line));
    height += font_->GetTextHeight(line);
  }
  Resize(widest + 4, 2 + height + 2);
}

void Hottip::SetTextAlignment(uint32_t bits) {
  Control::SetTextAlignment(bits);
  SizeToText();
  Reposition();
}

void Hottip::SetFont(IFont* font) {
  Control::SetFont(font);
  SizeToText();
  Reposition();
}

bool Hottip::HandleMessage(const GUIMessage& message) {
  switch (message.type) {
    case gui_msg::kAdded:
      // attachTo_ 0 means the tip is not attached by ID. Otherwise the target is found by ID from
      // the root once the tip is in the tree.
      if (attachTo_ != 0) SetTarget(GetRoot()->FindChildByID(attachTo_));
      break;
    case gui_msg::kRemoved:
      // Only a tip attached by ID drops its target on removal. A target given directly through
      // SetTarget stays.
      if (attachTo_ != 0 && target_ != nullptr) SetTarget(nullptr);
      break;
    case gui_msg::kSetCaption: {
      // The base handles the message first so the new caption is in place before it is measured.
      const bool result = Control::HandleMessage(message);
      SizeToText();
      Reposition();
      return result;
    }
    default:
      break;
  }
  return Control::HandleMessage(message);
}

void Hottip::LoadFromXML(const XMLElement& element) {
  Control::LoadFromXML(element);
  // The attribute is parsed, then clamped into int32 range.
  attachTo_ = ClampToInt32(StringToInt(element.Attribute("AttachTo")));
}

void Hottip::SaveToXML(XMLElement& element) {
  Control::SaveToXML(element);
  char buffer[16];
  // 16 bytes hold any int32 in decimal: "-2147483648" is 11 characters plus the terminator.
  std::snprintf(buffer, sizeof buffer, "%d", attachTo_);
  element.SetAttribute("AttachTo", buffer);
}

// ================================================================ DefaultHottip

DefaultHottip::DefaultHottip(const std::string& text, int32_t id) : Hottip(0, 0, 0, 0, text, id) {
  SetEdge(gui_edge::kNoBackground, gui_edge::kNoBackground);
}

void DefaultHottip::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  // The client rectangle is used from (0,0), so right and bottom are its width and height.
  const Rect client = GetClientRect();
  const int32_t w = client.right;
  const int32_t h = client.bottom;
  renderer.SetBlendMode(kBlendTranslucent);
  renderer.SetTexture(0, nullptr);
  // The texture is cleared so the fill is a flat colour. The 1-pixel border is drawn over it, one
  // strip per side.
  renderer.FillRect(x, y, w, h, 0xC0FFFFFFu);
  renderer.SetBlendMode(kBlendCustom);
  renderer.FillRect(x, y, w, 1, 0xFF000000u);
  renderer.FillRect(x, y + h - 1, w, 1, 0xFF000000u);
  renderer.FillRect(x, y, 1, h, 0xFF000000u);
  renderer.FillRect(x + w - 1, y, 1, h, 0xFF000000u);
  if (font_ == nullptr) return;
  std::vector<std::string> lines;
  SplitCaption(Caption, clientRect_, lines, false);
  // One line height, measured on an empty string, is used for every line.
  const int32_t lh = font_->GetTextHeight("");
  int32_t top = 2;
  for (const std::string& line : lines) {
    // Each line's box is lh + 2 tall but the next line starts only lh lower, with the first at 2
    // pixels down.
    const Rect r{0, top, w, top + lh + 2};
    DrawText(renderer, x, y, line, gui_align::kHCentre, GetColor(gui_color::kWindowText), &r);
    top += lh;
  }
}

Prototype* DefaultHottip::Clone() const {
  auto* copy = new DefaultHottip(Caption, ID);
  // CopyHottipStateTo carries the control state, attachTo_ and delay_ from the original.
  CopyHottipStateTo(*copy);
  return copy;
}

// ================================================================ Screen

Screen::Screen(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : Control(x, y, width, height, id) {
  SetName("Screen");
  // A screen draws nothing (its DrawAt is empty), and its edges are set without background.
  SetEdge(gui_edge::kNoBackground, gui_edge::kNoBackground);
}

Prototype* Screen::Clone() const {
  auto* copy = new Screen(X, Y, Width, Height, ID);
  // Only the control state is copied; the constructor takes position, size and ID.
  CopyControlStateTo(*copy);
  return copy;
}
