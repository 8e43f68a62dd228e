// Button and check box logic and default looks.
#include "engine/gui/Button.h"

#include <algorithm>

#include "engine/interfaces/IRenderer.h"
#include "engine/gui/GUIManager.h"

// ================================================================ Button

Button::Button(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style)
    : Control(x, y, width, height, id) {
  // Style is set after the Control constructor has run, and InitButton then adds the button's
  // name, focus flag and alignment on top of whatever Control set.
  Style = style;
  InitButton();
}

Button::Button(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
               int32_t id, uint32_t style)
    : Control(x, y, width, height, caption, id) {
  Style = style;
  InitButton();
}

void Button::InitButton() {
  SetName("Button");
  // The flag is ORed in, so flags set by Control are kept. A button that cannot take the focus
  // would never receive the Enter and space key handling below.
  Flags |= gui_flag::kFocusTarget;
  TextAlignment = 15;
}

void Button::TakeDefaultsOf(GUIManagerBase& gui) {
  Control::TakeDefaultsOf(gui);
  // A colour set on the button itself takes precedence; only otherwise does the GUI's button face
  // fill kBackground.
  if (!HasOwnColor(gui_color::kBackground))
    colors_[gui_color::kBackground] = gui.GetColor(gui_color::kButtonFace);
}

bool Button::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  // A disabled button hears no input at all and raises nothing.
  if (gui_msg::IsInputMessage(type) && !IsEnabled()) return Control::HandleMessage(message);
  constexpr uint32_t kPressed = button_style::kPressed;
  constexpr uint32_t kHeld = button_style::kHeld;
  constexpr uint32_t kHover = button_style::kHoverNoButton;
  switch (type) {
    case gui_msg::kMouseEntered:
      // kHoverNoButton is set only when the pointer enters with no mouse button down. Entering
      // while any button is held clears it.
      if (message.buttons == 0)
        Style |= kHover;
      else
        Style &= ~kHover;
      // kHeld survives leaving the button, so a press can come back. For example: press, drag out
      // (ReleasedOutside clears only kPressed), then drag back in, which raises Pressed again and
      // restores kPressed.
      if ((Style & kHeld) != 0 && IsUsable() && !IsPressed()) {
        Raise(gui_evt::kPressed);
        Style |= kPressed | kHover | kHeld;
      }
      break;
    case gui_msg::kMouseLeft:
      // Leaving the button drops kPressed but not kHeld or the mouse capture, so the release still
      // arrives here.
      if (IsPressed()) {
        Raise(gui_evt::kReleasedOutside);
        Style &= ~kPressed;
      }
      break;
    case gui_msg::kButton1Down:
    case gui_msg::kBorderButton1Down:
      // Only a mouse press sets kHeld and captures the mouse. A space press sets kPressed alone,
      // so only a mouse press leads to ReleaseCapture.
      if (IsUsable() && !IsPressed()) {
        Raise(gui_evt::kPressed);
        Style |= kPressed | kHeld;
        CaptureMouse();
      }
      break;
    case gui_msg::kButton1Up:
    case gui_msg::kBorderButton1Up:
      if (IsUsable()) {
        const bool wasPressed = IsPressed();
        if ((Style & kHeld) != 0) ReleaseCapture();
        Style &= ~(kPressed | kHeld);
        // The press is counted as a click only when the release happens over the button. A press
        // that was dragged out and released elsewhere raises ReleasedOutside instead.
        if (wasPressed) Raise(IsHovered() ? gui_evt::kClicked : gui_evt::kReleasedOutside);
      }
      // The bits are cleared here too when the button is not usable, so a button hidden during a
      // press does not stay pressed.
      Style &= ~(kPressed | kHeld);
      break;
    case gui_msg::kKeyDown:
      if (IsUsable()) {
        // Space gives a press on key down and a click on key up. Enter raises Clicked at once,
        // without any pressed state.
        if (message.key == kKeySpace && !IsPressed()) {
          Raise(gui_evt::kPressed);
          Style |= kPressed;
        } else if (message.key == kKeyEnter) {
          Raise(gui_evt::kClicked);
        }
      }
      break;
    case gui_msg::kKeyUp:
      // Both bits are cleared before Clicked is raised, so a handler that reads the button sees it
      // released.
      if (message.key == kKeySpace && IsUsable() && IsPressed()) {
        Style &= ~(kPressed | kHeld);
        Raise(gui_evt::kClicked);
      }
      break;
    case gui_msg::kEnable:
      // A press cannot survive being disabled: nothing would ever end it.
      if (message.value == 0) Style &= ~(kPressed | kHeld);
      break;
    default:
      break;
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultButton

DefaultButton::DefaultButton(int32_t x, int32_t y, int32_t width, int32_t height,
                             const std::string& caption, int32_t id, uint32_t style)
    : Button(x, y, width, height, caption, id, style) {
  InitLook();
}

DefaultButton::DefaultButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                             uint32_t style)
    : Button(x, y, width, height, id, style) {
  InitLook();
}

void DefaultButton::InitLook() {
  // With kCustomLook the edge is left to whoever set up the button, both here and in DrawAt.
  if ((Style & button_style::kCustomLook) == 0) SetEdge(gui_edge::kRaised, gui_edge::kRaised);
}

void DefaultButton::TakeDefaultsOf(GUIManagerBase& gui) {
  Button::TakeDefaultsOf(gui);
  if (!HasOwnColor(gui_color::kHighlightText))
    colors_[gui_color::kHighlightText] = gui.GetColor(gui_color::kWindowText);
}

void DefaultButton::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  const bool pressed = IsPressed();
  // The edge is set again on every draw so that it follows the pressed state: sunken while
  // pressed, raised otherwise.
  if ((Style & button_style::kCustomLook) == 0)
    SetEdge(pressed ? gui_edge::kSunken : gui_edge::kRaised, gui_edge::kSunken | gui_edge::kRaised);
  // All three state images are needed. If any one is missing, no background image is drawn and
  // only the edge, caption and icon remain.
  if (HasSection(kButtonSectionNormal) && HasSection(kButtonSectionHover) &&
      HasSection(kButtonSectionPressed)) {
    const int32_t id = pressed ? kButtonSectionPressed
                               : (IsHovered() ? kButtonSectionHover : kButtonSectionNormal);
    renderer.DrawSection(x, y, sections_[id], 0xFFFFFFFFu, -1, -1);
  }
  if (font_ != nullptr) {
    // While pressed, the caption moves by pressedOffset, which is (1, 1) unless changed.
    const int32_t dx = pressed ? pressedOffset.x : 0;
    const int32_t dy = pressed ? pressedOffset.y : 0;
    // The caption uses the highlight colour while the pointer is over the button or while it has
    // the focus.
    const uint32_t colour = (IsHovered() || HasFocus()) ? GetColor(gui_color::kHighlightText) : GetColor(gui_color::kWindowText);
    DrawText(renderer, x + dx, y + dy, Caption, 15, colour);
  }
  if (HasSection(kButtonSectionIcon)) {
    // The icon moves a fixed one pixel when pressed, whatever pressedOffset is.
    const int32_t d = pressed ? 1 : 0;
    renderer.DrawSection(x + d, y + d, sections_[kButtonSectionIcon], 0xFFFFFFFFu, -1, -1);
  }
  if (HasFocus()) {
    const Rect client = GetClientRect();
    // The focus outline sits one pixel inside the client rectangle on every side.
    DrawFocusOutline(renderer, x, y, Rect{1, 1, client.right - 1, client.bottom - 1});
  }
}

Prototype* DefaultButton::Clone() const {
  // The constructor rebuilds the geometry, caption, id and style, and CopyControlStateTo copies
  // Control state. The user value and pressedOffset are copied here explicitly.
  auto* copy = new DefaultButton(X, Y, Width, Height, Caption, ID, Style);
  CopyControlStateTo(*copy);
  copy->userValue_ = userValue_;
  copy->pressedOffset = pressedOffset;
  return copy;
}

// ================================================================ CheckBox

CheckBox::CheckBox(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
                   int32_t id, uint32_t style)
    : Control(x, y, width, height, caption, id) {
  SetName("CheckBox");
  Style = style;
  Flags |= gui_flag::kFocusTarget;
  TextAlignment = 13;
}

void CheckBox::SetChecked(bool checked) {
  // Only kChecked is named as the second argument. Unlike a click, this call raises no
  // notification.
  SetStyle(checked ? checkbox_style::kChecked : 0, checkbox_style::kChecked);
}

bool CheckBox::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  // A press on a hidden or disabled check box ends here, as one on an enabled check box does:
  // it must not reach the container beneath.
  if (type == gui_msg::kButton1Down && (!IsVisible() || !IsEnabled())) return true;
  if (gui_msg::IsInputMessage(type) && !IsEnabled()) return Control::HandleMessage(message);
  switch (type) {
    case gui_msg::kMouseLeft:
      if (IsPressed()) {
        // Leaving during a press ends the press, so a later button-up does not toggle the box.
        Notify(gui_evt::kReleasedOutside, 0);
        Style &= ~checkbox_style::kPressed;
      }
      break;
    case gui_msg::kButton1Down:
      // The box is known to be visible and enabled here, because the check before the switch
      // already returned for a hidden or disabled box.
      if (!IsPressed()) {
        Notify(gui_evt::kPressed);
        Style |= checkbox_style::kPressed;
      }
      break;
    case gui_msg::kButton1Up:
      if (IsPressed()) {
        // The toggle happens before the notification, so the handler gets the new state: a box
        // that was unchecked reports 1.
        Style ^= checkbox_style::kChecked;
        Notify(gui_evt::kClicked, IsChecked() ? 1 : 0);
        Style &= ~checkbox_style::kPressed;
      }
      break;
    default:
      break;
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultCheckBox

DefaultCheckBox::DefaultCheckBox(int32_t x, int32_t y, int32_t width, int32_t height,
                                 const char* caption, int32_t id, uint32_t style)
    : CheckBox(x, y, width, height, caption != nullptr ? caption : "", id, style) {}

void DefaultCheckBox::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  renderer.SetBlendMode(kBlendAlphaTest);
  const bool images = HasSection(kCheckBoxSectionUnchecked) && HasSection(kCheckBoxSectionChecked);
  const bool onRight = (Style & checkbox_style::kBoxOnRight) != 0;
  // The box side is Height - 4, capped at 20, or the checked image's height when images are used.
  // At Height 24 this gives d = 20 and g = 2; at Height 16 it gives d = 12 and g = 2.
  int32_t d = std::min(Height - 4, 20);
  if (images) d = sections_[kCheckBoxSectionChecked].height;
  const int32_t g = (Height - d) / 2;
  int32_t left = 0;
  // With the box on the right, left moves it to the far side of the width. For example, Width 100
  // with no images and d = 20 gives left = 80.
  if (onRight) left = images ? Width - sections_[kCheckBoxSectionChecked].width : Width - d;
  const Rect client = GetClientRect();
  if (font_ != nullptr) {
    Rect r;
    r.top = y;
    r.bottom = y + client.bottom;
    // With the box on the left, the caption starts after the box, the margin g and 4 more pixels:
    // x + 26 when d = 20 and g = 2.
    r.left = onRight ? x : x + d + g + 4;
    r.right = r.left + client.right - g - d - 2;
    DrawText(renderer, 0, 0, Caption, TextAlignment, GetColor(gui_color::kWindowText), &r);
  }
  const int32_t bx = x + left + g;
  const int32_t by = y + g;
  // When both state images exist, the image for the current state is drawn and nothing else
  // follows.
  if (images) {
    const int32_t id = IsChecked() ? kCheckBoxSectionChecked : kCheckBoxSectionUnchecked;
    renderer.DrawSection(bx, by, sections_[id], 0xFFFFFFFFu, -1, -1);
    return;
  }
  // The texture is unbound and the blend mode changed before the plain fill, so the fill is not
  // drawn through the image state set above.
  renderer.SetTexture(0, nullptr);
  renderer.SetBlendMode(kBlendCustom);
  renderer.FillRect(bx, by, d, d, IsPressed() ? GetColor(gui_color::kButtonFace) : GetColor(gui_color::kWindow));
  DrawFrame(renderer, gui_edge::kSunken, Rect{bx, by, bx + d, by + d});
  if (!IsChecked()) return;
  // The mark image is centred on Height in both directions. Horizontally it starts from x + left
  // rather than from bx.
  if (HasSection(kCheckBoxSectionMark)) {
    const ImageSection& mark = sections_[kCheckBoxSectionMark];
    renderer.DrawSection(x + left + (Height - mark.height) / 2, y + (Height - mark.height) / 2,
                          mark, 0xFFFFFFFFu, -1, -1);
  } else {
    // Without a mark image, the check is a cross of the box's two diagonals, drawn from corner to
    // corner.
    renderer.DrawLine(bx, by, bx + d - 1, by + d - 1, GetColor(gui_color::kWindowText));
    renderer.DrawLine(bx, by + d - 1, bx + d - 1, by, GetColor(gui_color::kWindowText));
  }
}

Prototype* DefaultCheckBox::Clone() const {
  // Caption is passed as c_str because this constructor takes a const char*, which the CheckBox
  // constructor turns back into a string.
  auto* copy = new DefaultCheckBox(X, Y, Width, Height, Caption.c_str(), ID, Style);
  CopyControlStateTo(*copy);
  return copy;
}
