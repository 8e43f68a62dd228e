// The sideways travel behind the turn codes 212 (left) and 213 (right).
//
// The walking state turns by frames, not by pixels: it turns the walker by a fixed angle for
// each frame in which it finds a turn code held, however long the frame was; frames held in a
// row add up. The input contract gives each such frame its share of the travel,
// kPixelsPerTurnFrame (IInput.h), and the game holds its angle to that share.
//
// So the turn follows the mouse only when the number of frames held follows the travel. The
// travel goes into a budget, and each frame holds one code while the budget reaches past half
// a frame's share, spending one share: a mouse that reports one share's step per frame, the
// slowest steps a person makes, turns as far as the same travel in one jump or in steps that
// come several to a frame. What is left under half a share waits for more travel, so the turn
// never runs more than half a frame's angle from the travel.
//
// Pixels are the window's own: the mouse's travel, whatever the window's size.
//
// Depends on: engine/interfaces/IInput.h (the share).
#pragma once

#include <cstdint>

#include "engine/interfaces/IInput.h"

namespace ctl {

class TurnBudget {
 public:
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
