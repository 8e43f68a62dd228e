// The sideways travel behind the turn codes 212 (left) and 213 (right).
//
// The walking state turns by frames, not by pixels: in every frame in which it finds a turn code
// held it adds 240 degrees per second squared to the walker's yaw acceleration. The object's
// physics runs on game time in steps of 0.02 s: each step turns by the yaw rate, then adds the
// acceleration times 0.02 to the rate and takes both down to 0.8. One frame's 240 therefore
// turns the walker by 0.02 x (0.02 x 240 x 0.8 / 0.2) / 0.2 = 1.92 degrees in all, however long
// the frame was and however many steps it held; frames held in a row add up.
//
// So the turn follows the mouse only when the number of frames held follows the travel. The
// travel goes into a budget, and each frame holds one code while the budget reaches past half
// a frame's share, spending one share. A share is 10 pixels: a mouse that reports one 10-pixel
// step per frame, the slowest steps a person makes, held a code one frame per step before,
// 1.92 degrees per 10 pixels (0.192 a pixel); the same travel in one jump or in steps that
// come several to a frame now turns as much. What is left under half a share waits for more
// travel, so the turn never runs more than a share's half (0.96 degrees) from the travel.
//
// Pixels are the window's own: the mouse's travel, whatever the window's size.
//
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>

namespace ctl {

class TurnBudget {
 public:
  // The sideways pixels one frame of a held turn code stands for.
  static constexpr int32_t kPixelsPerTurnFrame = 10;

  // Sideways travel: negative to the left.
  void Add(int32_t pixels) { pixels_ += pixels; }
  // The code this frame holds, -1 left, 1 right or 0 neither; a held frame spends its share.
  int32_t Spend();
  // The travel so far turns nothing more (play takes or gives up the mouse).
  void Drop() { pixels_ = 0; }

 private:
  int64_t pixels_ = 0;
};

}  // namespace ctl
