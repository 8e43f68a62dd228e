// Slider and scroll bar logic and default looks.
#include "engine/gui/Slider.h"

#include <algorithm>

#include "engine/interfaces/IRenderer.h"
#include "engine/graphics/ImageFormat.h"

namespace {

// a * b / c in 64 bits; 0 when c is 0.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  // With a zero divisor the result is 0 rather than a division fault.
  if (c == 0) return 0;
  // The product is formed in 64 bits, so pixel counts times a large maximum do not overflow before
  // dividing; ClampToInt32 bounds the quotient.
  return ClampToInt32(a * b / c);
}

}  // namespace

// ================================================================ Slider

Slider::Slider(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
    : Control(x, y, width, height, id) {
  SetName("Slider");
  Style = style;
  Flags |= gui_flag::kFocusTarget;
  // A zero height falls back to a 20-pixel thumb.
  thumbLength_ = height != 0 ? height : 20;
  // For a vertical slider the thumb starts as long as the track, so the free length is 0 and the
  // thumb sits at 0 until SetRange is called.
  maximum_ = height;
  // A track click moves a tenth of the track. SetPage raises 0 to 1: a width of 5 gives 5/10 = 0
  // and then a page of 1.
  SetPage((IsHorizontal() ? width : height) / 10);
}

// dragOffset_ is not copied; it only matters while a drag is under way.
void Slider::CopySliderStateTo(Slider& target) const {
  CopyControlStateTo(target);
  target.thumbLength_ = thumbLength_;
  target.maximum_ = maximum_;
  target.thumbPos_ = thumbPos_;
  target.value_ = value_;
  target.step_ = step_;
  target.page_ = page_;
}

Rect Slider::GetThumbRect() {
  // With no range the whole control counts as the thumb, so a press anywhere starts a drag instead
  // of paging.
  if (maximum_ == 0) return Rect{0, 0, Width, Height};
  // Coordinates are relative to the slider; thumbPos_ is the offset along the track.
  if (IsHorizontal()) return Rect{thumbPos_, 0, thumbPos_ + thumbLength_, Height};
  return Rect{0, thumbPos_, Width, thumbPos_ + thumbLength_};
}

void Slider::SetValue(int32_t value) {
  // The range runs between 0 and maximum_ in either order, so a negative maximum allows values
  // from maximum_ up to 0.
  const int32_t lo = std::min(0, maximum_);
  const int32_t hi = std::max(0, maximum_);
  value = std::clamp(value, lo, hi);
  // Scales the value onto the free length. With track 100, thumb 20, maximum 50 and value 25, the
  // position is 80*25/50 = 40. The thumb is placed even when the value is unchanged.
  thumbPos_ = maximum_ != 0 ? MulDiv(FreeLength(), value, maximum_) : 0;
  // Listeners hear only of real changes; setting the same value again only repositions the thumb.
  if (value != value_) {
    value_ = value;
    Notify(gui_evt::kSliderValue, value_);
  }
}

void Slider::SetThumbPos(int32_t pixels) {
  // A thumb longer than the track gives a negative free length, which is treated as 0, so the
  // thumb stays at 0.
  const int32_t free = std::max(0, FreeLength());
  pixels = std::clamp(pixels, 0, free);
  // Works the other way from SetValue: with free 80 and maximum 50, pixel 40 gives 40*50/80 = 25.
  // Integer division truncates, so several pixels can map to one value.
  const int32_t value = free != 0 ? MulDiv(pixels, maximum_, free) : 0;
  thumbPos_ = pixels;
  if (value != value_) {
    value_ = value;
    Notify(gui_evt::kSliderValue, value_);
  }
}

void Slider::SetRange(int32_t maximum, int32_t thumbLength) {
  maximum_ = maximum;
  // Only a zero maximum together with a zero length removes the thumb; otherwise a zero length
  // means the 20-pixel default.
  if (maximum != 0 || thumbLength != 0) {
    thumbLength_ = thumbLength != 0 ? thumbLength : 20;
    // The old value becomes pixels under the new length and maximum. SetThumbPos then derives the
    // value back from those pixels, so the value lands inside the new range, may be rounded, and
    // notifies if it changed.
    SetThumbPos(maximum_ != 0 ? MulDiv(FreeLength(), value_, maximum_) : 0);
  } else {
    thumbLength_ = 0;
    SetThumbPos(0);
  }
}

bool Slider::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  // Size, position, enable and destroy notices still apply to a hidden or disabled slider.
  if (gui_msg::IsInputMessage(type) && (!IsVisible() || !IsEnabled())) return true;
  // Position along the track's axis, compared with thumbPos_ for dragging and paging.
  const int32_t along = IsHorizontal() ? message.x : message.y;
  switch (type) {
    case gui_msg::kButton1Down:
      // Presses count only while the pointer is over the slider and no drag is already running.
      if (IsHovered() && (Style & slider_style::kDragging) == 0) {
        const Rect thumb = GetThumbRect();
        const bool inside = message.x >= thumb.left && message.x < thumb.right &&
                            message.y >= thumb.top && message.y < thumb.bottom;
        if (inside) {
          CaptureMouse();
          Style |= slider_style::kDragging;
          // Remembers where inside the thumb it was grabbed, so that point stays under the
          // pointer. A thumb at 40 grabbed at 47 gives an offset of 7, and a move to 60 places the
          // thumb at 53.
          dragOffset_ = maximum_ != 0 ? along - thumbPos_ : 0;
        } else if (along < thumbPos_) {
          // A press before the thumb moves back by page_ pixels, not values; SetThumbPos clamps at
          // the track ends.
          SetThumbPos(thumbPos_ - page_);
        } else {
          SetThumbPos(thumbPos_ + page_);
        }
      }
      break;
    case gui_msg::kMouseMove:
      // The drag follows only while bit 1 of message.buttons is still set.
      if ((message.buttons & 1) != 0 && (Style & slider_style::kDragging) != 0)
        SetThumbPos(along - dragOffset_);
      break;
    case gui_msg::kButton1Up:
      if ((Style & slider_style::kDragging) != 0) {
        // Listeners learn that the drag ended before the style bit is cleared and the capture
        // released.
        NotifyListeners(gui_evt::kSliderDragEnded);
        Style &= ~slider_style::kDragging;
        ReleaseCapture();
      }
      break;
    case gui_msg::kWheel:
      // The wheel amount times step_ is in value units and is clamped by SetValue.
      if (IsHovered()) MoveBy(step_ * static_cast<int32_t>(message.value));
      break;
    case gui_msg::kEnable:
      // Disabling drops the drag bit, so re-enabling does not resume an old drag.
      if (message.value == 0) Style &= ~slider_style::kDragging;
      break;
    default:
      break;
  }
  // Every message, handled or not, also reaches Control::HandleMessage.
  return Control::HandleMessage(message);
}

// ================================================================ DefaultSlider

void DefaultSlider::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  const Rect thumb = GetThumbRect();
  if (HasSection(kSliderSectionThumb)) {
    const ImageSection& s = sections_[kSliderSectionThumb];
    if (s.texture != nullptr) {
      const int32_t format = s.texture->GetFormat();
      // Alpha blending is switched on only for these two formats, which carry alpha; for any other
      // format the renderer keeps its current blend mode.
      if (format == kFormatA8R8G8B8 || format == kFormatA4R4G4B4) renderer.SetBlendMode(kBlendAlpha);
    }
    // The image is drawn at its own size from the thumb's top-left corner; the thumb's right and
    // bottom edges are not used.
    renderer.DrawSection(x + thumb.left, y + thumb.top, s, 0xFFFFFFFFu, -1, -1);
    return;
  }
  // Without a thumb image, the thumb is a rectangle filled with the highlight colour.
  renderer.SetBlendMode(kBlendCustom);
  renderer.FillRect(x + thumb.left, y + thumb.top, thumb.right - thumb.left,
                     thumb.bottom - thumb.top, GetColor(gui_color::kHighlight));
}

Prototype* DefaultSlider::Clone() const {
  auto* copy = new DefaultSlider(X, Y, Width, Height, Style, ID);
  // Copies value, range, step and page onto the fresh slider.
  CopySliderStateTo(*copy);
  return copy;
}

// ================================================================ Scrollbar

Scrollbar::Scrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
    : Control(x, y, width, height, id) {
  Style = style;
  // Arrows are at most 20 pixels and never larger than the bar's narrower side, and the thumb's
  // track fills the space between them. A vertical bar 16 by 200 gives e = 16 and a track at y 16
  // that is 168 high.
  const int32_t e = std::min({20, width, height});
  Slider* thumb = IsHorizontal()
                      ? new DefaultSlider(e, 0, width - 2 * e, height, slider_style::kHorizontal,
                                          kScrollbarThumbId)
                      : new DefaultSlider(0, e, width, height - 2 * e, 0, kScrollbarThumbId);
  BuildParts(thumb);
}

Scrollbar::Scrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id,
                     Slider* thumb)
    : Control(x, y, width, height, id) {
  Style = style;
  BuildParts(thumb);
}

void Scrollbar::BuildParts(Slider* thumb) {
  SetName("Scrollbar");
  Flags |= gui_flag::kFocusTarget;
  const int32_t e = std::min({20, Width, Height});
  if (IsHorizontal()) {
    firstArrow_ = new DefaultButton(0, 0, e, Height, kScrollbarFirstArrowId, 0);
    secondArrow_ = new DefaultButton(Width - e, 0, e, Height, kScrollbarSecondArrowId, 0);
  } else {
    firstArrow_ = new DefaultButton(0, 0, Width, e, kScrollbarFirstArrowId, 0);
    secondArrow_ = new DefaultButton(0, Height - e, Width, e, kScrollbarSecondArrowId, 0);
  }
  thumb_ = thumb;
  for (Component* part : {static_cast<Component*>(firstArrow_), static_cast<Component*>(secondArrow_),
                          static_cast<Component*>(thumb_)}) {
    part->Flags &= ~gui_flag::kFocusTarget;
  }
  thumb_->SetEdge(gui_edge::kNoBackground, gui_edge::kNoBackground);
  AddChild(firstArrow_);
  AddChild(secondArrow_);
  AddChild(thumb_);
  // Arrow clicks and thumb value changes reach OnEvent through these listeners.
  firstArrow_->AddListener(this);
  secondArrow_->AddListener(this);
  thumb_->AddListener(this);
  // With the default range 0..100 the thumb gets a maximum of 100 and, since a length of 0 is
  // passed, the 20-pixel default; page_ is still 0 at this point.
  thumb_->SetRange(maximum_ - minimum_, 0);
}

Scrollbar::~Scrollbar() {
  // The parts outlive this part of the object by a little; they must not call back into it.
  if (HasChild(firstArrow_)) firstArrow_->RemoveListener(this);
  if (HasChild(secondArrow_)) secondArrow_->RemoveListener(this);
  if (HasChild(thumb_)) thumb_->RemoveListener(this);
}

// The thumb's length follows the share of the range that one page shows, along the track.
void Scrollbar::ApplyThumbRange() {
  // An empty range leaves the thumb with no range, so GetThumbRect covers its whole track.
  if (minimum_ == maximum_) {
    thumb_->SetRange(0, 0);
    return;
  }
  const int32_t track = IsHorizontal() ? thumb_->Width : thumb_->Height;
  const int64_t span = static_cast<int64_t>(maximum_) - minimum_;
  // The page is added on the span's side so the ratio keeps the span's sign. For 0..100, page 20
  // and track 168: 20*168/120 = 28 pixels.
  const int64_t denominator = span + (span < 0 ? -page_ : page_);
  int32_t length = denominator != 0 ? ClampToInt32(static_cast<int64_t>(page_) * track / denominator) : 0;
  // A reversed range gives a negative length, for example -28 for 100..0; only its size is used.
  if (length < 0) length = -length;
  // Capped at the track length, and at 0 for a negative track. A result of 0 makes
  // Slider::SetRange substitute its 20-pixel default.
  length = std::min(length, std::max(track, 0));
  thumb_->SetRange(ClampToInt32(span), length);
}

void Scrollbar::SetRange(int32_t minimum, int32_t maximum, int32_t page) {
  minimum_ = minimum;
  maximum_ = maximum;
  // A page of 0 means 20.
  page_ = page != 0 ? page : 20;
  // Runs after the fields are stored, because ApplyThumbRange reads minimum_, maximum_ and page_.
  ApplyThumbRange();
}

void Scrollbar::SetPosition(int32_t position) {
  position = std::clamp(position, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
  // The thumb works from 0 up to the span. Range 10..110 with position 60 gives a thumb value of
  // 50; GetPosition adds minimum_ back.
  thumb_->SetValue(position - minimum_);
}

int32_t Scrollbar::GetPosition() const { return thumb_->GetValue() + minimum_; }

void Scrollbar::SetSize(int32_t width, int32_t height) {
  Resize(width, height);
  const int32_t e = std::min({20, width, height});
  if (IsHorizontal()) {
    firstArrow_->Resize(e, height);
    secondArrow_->Resize(e, height);
    secondArrow_->Move(width - e, 0);
    thumb_->Move(e, 0);
    thumb_->Resize(width - 2 * e, height);
  } else {
    firstArrow_->Resize(width, e);
    secondArrow_->Resize(width, e);
    secondArrow_->Move(0, height - e);
    thumb_->Move(0, e);
    thumb_->Resize(width, height - 2 * e);
  }
  // An empty range keeps the thumb's zero range, so nothing is recomputed.
  if (minimum_ != maximum_) ApplyThumbRange();
}

bool Scrollbar::OnEvent(const GUIEvent& event) {
  if (event.code == gui_evt::kClicked) {
    // Arrows move one value unit in the range's direction, so the first arrow always heads toward
    // minimum_.
    if (event.sender == firstArrow_) thumb_->MoveBy(-Direction());
    if (event.sender == secondArrow_) thumb_->MoveBy(Direction());
  } else if (event.code == gui_evt::kSliderValue && event.sender == thumb_) {
    // Thumb values are turned back into range positions before listeners hear them.
    Notify(gui_evt::kScrollPosition, event.p1 + minimum_);
  }
  // Returns false whether or not the event was used.
  return false;
}

bool Scrollbar::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  if (gui_msg::IsInputMessage(type) && !IsVisible() && !IsEnabled()) return true;
  if (type == gui_msg::kWheel && IsEnabled()) {
    // The wheel is consumed whenever the bar is enabled, even without hover or focus, and is
    // scaled by step_ and the range's direction.
    thumb_->MoveBy(step_ * static_cast<int32_t>(message.value) * Direction());
    return true;
  }
  // Up and Down move the thumb (key down); as characters they must not move the focus.
  if (type == gui_msg::kChar && HasFocus() && IsEnabled() && gui_key::IsUpOrDownCharacter(message.key)) return true;
  if (type == gui_msg::kKeyDown && HasFocus() && IsEnabled()) {
    const int32_t dir = Direction();
    switch (message.key) {
      case kKeyPadHome:
      // Home goes to the smaller number and End to the larger, even in a reversed range.
      case kKeyHome: SetPosition(std::min(minimum_, maximum_)); return true;
      case kKeyPadEnd:
      case kKeyEnd: SetPosition(std::max(minimum_, maximum_)); return true;
      case kKeyPadUp:
      case kKeyUpArrow: thumb_->MoveBy(-dir); return true;
      case kKeyPadDown:
      case kKeyDownArrow: thumb_->MoveBy(dir); return true;
      case kKeyPadPageUp:
      // Page keys move ten value units, not page_.
      case kKeyPageUp: thumb_->MoveBy(-10 * dir); return true;
      case kKeyPadPageDown:
      case kKeyPageDown: thumb_->MoveBy(10 * dir); return true;
      default: break;
    }
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultScrollbar

DefaultScrollbar::DefaultScrollbar(int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t style, int32_t id)
    : Scrollbar(x, y, width, height, style, id) {
  GiveArrowIcons();
}

DefaultScrollbar::DefaultScrollbar(int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t style, int32_t id, Slider* thumb)
    : Scrollbar(x, y, width, height, style, id, thumb) {
  GiveArrowIcons();
}

void DefaultScrollbar::GiveArrowIcons() {
  // Vertical bars take sections 0 and 1 for their arrows, horizontal bars 2 and 3; a missing
  // section leaves that arrow's icon as it was.
  const int32_t first = IsHorizontal() ? 2 : 0;
  if (HasSection(first)) firstArrow_->SetSection(kButtonSectionIcon, sections_[first]);
  if (HasSection(first + 1)) secondArrow_->SetSection(kButtonSectionIcon, sections_[first + 1]);
}

void DefaultScrollbar::TakeDefaultsOf(GUIManagerBase& gui) {
  Scrollbar::TakeDefaultsOf(gui);
  // Runs again after the base class takes the GUI's defaults, since those can replace the
  // sections.
  GiveArrowIcons();
}

void DefaultScrollbar::SetSection(int32_t id, const ImageSection& section) {
  Scrollbar::SetSection(id, section);
  // A section set later reaches the arrows as well.
  GiveArrowIcons();
}

Prototype* DefaultScrollbar::Clone() const {
  // The public constructor builds a new DefaultSlider thumb, whatever thumb class this bar was
  // given.
  auto* copy = new DefaultScrollbar(X, Y, Width, Height, Style, ID);
  CopyControlStateTo(*copy);
  copy->step_ = step_;
  // The range is set before the position because SetPosition clamps to the range.
  copy->SetRange(minimum_, maximum_, page_);
  copy->SetPosition(GetPosition());
  return copy;
}
