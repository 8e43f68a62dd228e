// InputFeeder: the player's hands - keys, typed text, the mouse position and its buttons, fed
// to the program as SDL events in SDL's queue, where the input plug-in's event watch and the
// window's message pump take them as they take a real player's.
//
// Codes are the game's key codes (engine/interfaces/ScanCodes.h), the mouse buttons included
// (kKeyMouseButton1/2), so a binding from the settings can be pressed as it is. Positions are
// on the 800 x 600 screen, which is the window's size in the run.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace story {

class InputFeeder {
 public:
  // Presses or releases the key or mouse button of the code (nothing when it is already so).
  void Hold(int32_t code, bool down);
  void ReleaseAll();
  bool Held(int32_t code) const { return held_.count(code) != 0; }
  // Moves the mouse to the screen point (a motion event every call, so a position the program
  // moved the cursor away from is set again).
  void MoveMouse(int32_t x, int32_t y);
  int32_t MouseX() const { return mouseX_; }
  int32_t MouseY() const { return mouseY_; }
  // Text input events, one per character, as a keyboard layout produces them.
  void Type(const std::string& text);

 private:
  uint32_t WindowId() const;

  std::set<int32_t> held_;
  int32_t mouseX_ = 400;
  int32_t mouseY_ = 300;
};

}  // namespace story
