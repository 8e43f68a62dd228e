// Held, pressed and released arrays of the input plug-in, one entry per code.
//
// Between two frames the device records every transition it sees; EndFrame then derives
// "pressed this frame" and "released this frame", in this one place, from the previous and
// the current held arrays and from those transitions, so that a key that went down and up
// again between two frames still counts as one press (and one release).
//
// Depends on nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>

namespace ctl {

class KeyState {
 public:
  static constexpr int32_t kSize = 256;

  void Clear();
  void Down(int32_t code);
  void Up(int32_t code);
  // A level that has no transitions of its own (the mouse movement codes).
  void SetHeld(int32_t code, bool held);
  void EndFrame();

  bool Held(int32_t code) const { return Valid(code) && current_[code]; }
  bool Pressed(int32_t code) const { return Valid(code) && pressed_[code]; }
  bool Released(int32_t code) const { return Valid(code) && released_[code]; }

 private:
  static bool Valid(int32_t code) { return code > 0 && code < kSize; }

  using Row = std::array<bool, kSize>;
  Row current_{};
  Row previous_{};
  Row wentDown_{};
  Row wentUp_{};
  Row pressed_{};
  Row released_{};
};

}  // namespace ctl
