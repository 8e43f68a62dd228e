// Slider (a thumb on a track holding a value from 0 to its maximum) and scroll bar (two
// arrow buttons and a slider thumb mapping the value onto a range with a page size), with
// their default looks. Depends on: Control.h, Button.h.
#pragma once

#include <cstdint>

#include "engine/gui/Button.h"
#include "engine/gui/Control.h"

namespace slider_style {
// Set for the length of a thumb drag; Slider::HandleMessage sets and clears it.
inline constexpr uint32_t kDragging = 1;
// Makes the track run along Width instead of Height.
inline constexpr uint32_t kHorizontal = 0x80000000u;
}  // namespace slider_style

// Scrollbar's horizontal style bit; it has the same value as slider_style::kHorizontal.
inline constexpr uint32_t kScrollbarHorizontal = 0x80000000u;
inline constexpr int32_t kSliderSectionThumb = 9;
// Ids given to a scroll bar's own arrows and thumb, so OnEvent can also tell its parts apart from
// other senders.
inline constexpr int32_t kScrollbarFirstArrowId = -16;
inline constexpr int32_t kScrollbarThumbId = -15;
inline constexpr int32_t kScrollbarSecondArrowId = -14;

class Slider : public Control {
 public:
  Slider(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

  bool HandleMessage(const GUIMessage& message) override;

  virtual Rect GetThumbRect();
  virtual void SetValue(int32_t value);
  virtual void SetThumbPos(int32_t pixels);
  // Goes through SetValue, so the result is clamped and listeners hear only real changes.
  virtual void MoveBy(int32_t delta) { SetValue(value_ + delta); }
  virtual int32_t GetValue() const { return value_; }
  virtual int32_t GetThumbLength() const { return thumbLength_; }
  virtual void SetStep(int32_t n) { step_ = n; }
  virtual int32_t GetStep() const { return step_; }
  virtual void SetRange(int32_t maximum, int32_t thumbLength);
  virtual void SetSize(int32_t width, int32_t height) { Resize(width, height); }

  int32_t GetThumbPos() const { return thumbPos_; }
  // Pages below 1 become 1, so a track click moves the thumb at least one pixel unless it is
  // already at the end.
  void SetPage(int32_t page) { page_ = page < 1 ? 1 : page; }
  bool IsHorizontal() const { return (Style & slider_style::kHorizontal) != 0; }

 protected:
  int32_t TrackLength() const { return IsHorizontal() ? Width : Height; }
  // The travel left to the thumb. It is negative when the thumb is longer than the track, which
  // SetThumbPos treats as 0.
  int32_t FreeLength() const { return TrackLength() - thumbLength_; }
  void CopySliderStateTo(Slider& target) const;

  int32_t thumbLength_ = 0;
  int32_t maximum_ = 0;
  // Pixels from the start of the track to the thumb.
  int32_t thumbPos_ = 0;
  // Kept between 0 and maximum_, in whichever order those two lie.
  int32_t value_ = 0;
  // Distance from the thumb's start to the grab point, kept during a drag.
  int32_t dragOffset_ = 0;
  // Value units per wheel notch.
  int32_t step_ = 3;
  // Pixels moved by a click on the track beside the thumb.
  int32_t page_ = 1;
};

class DefaultSlider : public Slider {
 public:
  DefaultSlider(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
      : Slider(x, y, width, height, style, id) {}

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};

class Scrollbar : public Control {
 public:
  Scrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);
  ~Scrollbar() override;

  bool HandleMessage(const GUIMessage& message) override;
  bool OnEvent(const GUIEvent& event) override;
  using Control::OnEvent;

  virtual void SetRange(int32_t minimum, int32_t maximum, int32_t page);
  virtual void SetPosition(int32_t position);
  virtual int32_t GetPosition() const;
  virtual void SetStep(int32_t n) { step_ = n; }
  virtual int32_t GetStep() const { return step_; }
  virtual void SetSize(int32_t width, int32_t height);
  // Clamped through SetPosition.
  virtual void ScrollBy(int32_t delta) { SetPosition(GetPosition() + delta); }

  int32_t GetMaximum() const { return maximum_; }
  int32_t GetPage() const { return page_; }
  bool IsHorizontal() const { return (Style & kScrollbarHorizontal) != 0; }
  DefaultButton* FirstArrow() const { return firstArrow_; }
  DefaultButton* SecondArrow() const { return secondArrow_; }
  Slider* Thumb() const { return thumb_; }

 protected:
  // Builds the parts; the thumb is made by the caller so that looks can choose its class.
  Scrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id,
            Slider* thumb);
  void BuildParts(Slider* thumb);
  void ApplyThumbRange();
  // -1 for a reversed range, so arrows, wheel and keys still step toward minimum_ for "up".
  int32_t Direction() const { return maximum_ < minimum_ ? -1 : 1; }

  DefaultButton* firstArrow_ = nullptr;
  DefaultButton* secondArrow_ = nullptr;
  Slider* thumb_ = nullptr;
  int32_t minimum_ = 0;
  // The default range is 0..100. page_ stays 0 until SetRange, which turns 0 into 20.
  int32_t maximum_ = 100;
  int32_t step_ = 3;
  int32_t page_ = 0;
};

class DefaultScrollbar : public Scrollbar {
 public:
  DefaultScrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

  // Draws nothing itself; only its arrow and thumb children show.
  void DrawAt(IRenderer&, int32_t, int32_t) override {}
  Prototype* Clone() const override;
  void SetSection(int32_t id, const ImageSection& section) override;

 protected:
  DefaultScrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id,
                   Slider* thumb);
  void GiveArrowIcons();
  // The GUI's arrow sections go on the arrows.
  void TakeDefaultsOf(GUIManagerBase& gui) override;
};
