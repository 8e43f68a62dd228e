// Frame arrays of the input plug-in.
#include "modules/ctl/KeyState.h"

namespace ctl {

void KeyState::Clear() { *this = KeyState(); }

void KeyState::Down(int32_t code) {
  if (!Valid(code)) return;
  current_[code] = true;
  wentDown_[code] = true;
}

void KeyState::Up(int32_t code) {
  if (!Valid(code)) return;
  current_[code] = false;
  wentUp_[code] = true;
}

void KeyState::SetHeld(int32_t code, bool held) {
  if (Valid(code)) current_[code] = held;
}

void KeyState::EndFrame() {
  for (int32_t i = 0; i < kSize; ++i) {
    pressed_[i] = (current_[i] && !previous_[i]) || wentDown_[i];
    released_[i] = (!current_[i] && previous_[i]) || wentUp_[i];
  }
  previous_ = current_;
  wentDown_.fill(false);
  wentUp_.fill(false);
}

}  // namespace ctl
