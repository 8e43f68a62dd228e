// Push button and check box: logic classes and their default looks.
//
// A button reports a click (0x3000) when the first mouse button is pressed and released over
// it, or on Enter / space while it has the focus; a check box toggles on a click and reports
// the new state. Depends on: Control.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/Control.h"

namespace button_style {
inline constexpr uint32_t kPressed = 1;
inline constexpr uint32_t kHoverNoButton = 2;
inline constexpr uint32_t kHeld = 4;
inline constexpr uint32_t kCustomLook = 0x80000000u;
}  // namespace button_style

namespace checkbox_style {
inline constexpr uint32_t kPressed = 1;
inline constexpr uint32_t kBoxOnRight = 2;
inline constexpr uint32_t kChecked = 0x80000000u;
}  // namespace checkbox_style

// Section-map ids of the default looks.
inline constexpr int32_t kButtonSectionNormal = 10;
inline constexpr int32_t kButtonSectionHover = 11;
inline constexpr int32_t kButtonSectionPressed = 12;
inline constexpr int32_t kButtonSectionIcon = 10000;
inline constexpr int32_t kCheckBoxSectionUnchecked = 6;
inline constexpr int32_t kCheckBoxSectionChecked = 7;
inline constexpr int32_t kCheckBoxSectionMark = 8;

class Button : public Control {
 public:
  Button(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style);
  Button(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
         int32_t id, uint32_t style);

  bool HandleMessage(const GUIMessage& message) override;
  virtual bool IsPressed() const { return (Style & button_style::kPressed) != 0; }

  // Pointer-sized: screens keep the address of what the button stands for in it (the
  // terminal's choice buttons hold their choice).
  intptr_t GetUserValue() const { return userValue_; }
  void SetUserValue(intptr_t value) { userValue_ = value; }

 protected:
  bool IsUsable() const { return IsEnabled() && IsVisible(); }
  void Raise(int32_t code) { Notify(code, userValue_); }
  // The focus outline is drawn in the GUI's button face.
  void TakeDefaultsOf(GUIManagerBase& gui) override;

  intptr_t userValue_ = 0;

 private:
  void InitButton();
};

class DefaultButton : public Button {
 public:
  DefaultButton(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
                int32_t id, uint32_t style);
  DefaultButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;

  Point pressedOffset{1, 1};

 protected:
  // The highlighted caption is the GUI's window text.
  void TakeDefaultsOf(GUIManagerBase& gui) override;

 private:
  void InitLook();
};

class CheckBox : public Control {
 public:
  CheckBox(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
           int32_t id, uint32_t style);

  bool HandleMessage(const GUIMessage& message) override;
  virtual bool IsChecked() const { return (Style & checkbox_style::kChecked) != 0; }
  virtual bool IsPressed() const { return (Style & checkbox_style::kPressed) != 0; }
  virtual void SetChecked(bool checked);
};

class DefaultCheckBox : public CheckBox {
 public:
  DefaultCheckBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* caption,
                  int32_t id, uint32_t style);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};
