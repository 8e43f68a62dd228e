// Frame arrays of the input plug-in.
#include "modules/ctl/KeyState.h"

namespace ctl {

void KeyState::Clear() { *this = KeyState(); }

void KeyState::Down(int32_t code) {
  if (!Valid(code)) return;
  current_[code] = true;
  wentDown_[code] = true;
  upAfterFrame_[code] = false;
}

void KeyState::Up(int32_t code) {
  if (!Valid(code)) return;
  // Down since the last frame: it stays down for the frame that shows the press.
  if (wentDown_[code]) {
    upAfterFrame_[code] = true;
    return;
  }
  current_[code] = false;
  wentUp_[code] = true;
}

void KeyState::SetHeld(int32_t code, bool held) {
  if (Valid(code)) current_[code] = held;
}

void KeyState::EndFrame() {
  for (int32_t i = 0; i < kSize; ++i) {
    shownHeld_[i] = current_[i];
    pressed_[i] = (current_[i] && !previous_[i]) || wentDown_[i];
    released_[i] = (!current_[i] && previous_[i]) || wentUp_[i];
  }
  previous_ = current_;
  wentDown_.fill(false);
  wentUp_.fill(false);
  // The strokes shown as held this frame come up now, to show as released in the next.
  for (int32_t i = 0; i < kSize; ++i) {
    if (!upAfterFrame_[i]) continue;
    upAfterFrame_[i] = false;
    current_[i] = false;
    wentUp_[i] = true;
  }
}

}  // namespace ctl
