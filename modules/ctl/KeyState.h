// Held, pressed and released arrays of the input plug-in, one entry per code.
//
// Between two frames the device records every transition it sees; EndFrame then derives what
// the frame shows, in this one place: "held", "pressed this frame" and "released this frame",
// from the previous and the current arrays and from those transitions. A key or button that
// went down and came up again between two frames (a quick stroke, a click sent at once, a
// slow frame) shows as pressed and held in the frame, and as released in the one after it:
// whoever reads the press sees it, and so does whoever reads the held state (a step while the
// key is down, Shift for a backwards Tab typed in one go).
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

  bool Held(int32_t code) const { return Valid(code) && shownHeld_[code]; }
  bool Pressed(int32_t code) const { return Valid(code) && pressed_[code]; }
  bool Released(int32_t code) const { return Valid(code) && released_[code]; }

 private:
  static bool Valid(int32_t code) { return code > 0 && code < kSize; }

  using Row = std::array<bool, kSize>;
  Row current_{};
  Row previous_{};
  Row wentDown_{};
  Row wentUp_{};
  Row upAfterFrame_{};  // went down and up since the last frame: comes up after the next
  Row shownHeld_{};
  Row pressed_{};
  Row released_{};
};

}  // namespace ctl
