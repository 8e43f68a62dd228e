// Pointer position and movement of the input plug-in.
#include "modules/ctl/PointerMotion.h"

#include <algorithm>

namespace ctl {

namespace {

int64_t DistanceSquared(WindowPoint a, WindowPoint b) {
  const int64_t dx = static_cast<int64_t>(a.x) - b.x;
  const int64_t dy = static_cast<int64_t>(a.y) - b.y;
  return dx * dx + dy * dy;
}

int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void PointerMotion::SetWindowSize(int32_t width, int32_t height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void PointerMotion::WindowChanged(int32_t width, int32_t height, WindowPoint position, WindowPoint pointer) {
  SetWindowSize(width, height);
  position_ = Clamped(position);
  last_ = pointer;
  known_ = true;
  // The server puts a warped pointer at the target in the window as it is when it gets to the
  // warp, and its report stands there in that window's coordinates: at the target, either side
  // of the change. Where it left the pointer is in `pointer` already (the warp was sent first).
  staleWarp_ = warpPending_;
  staleWarpTo_ = warpTo_;
  staleWarpAge_ = 0;
  warpPending_ = false;
  judgeNext_ = false;
  realign_ = true;
}

void PointerMotion::Forget(WindowPoint position) {
  const int32_t width = width_, height = height_;
  *this = PointerMotion();
  SetWindowSize(width, height);
  position_ = Clamped(position);
}

void PointerMotion::StartAt(WindowPoint at) {
  last_ = at;
  known_ = true;
  position_ = Clamped(at);
}

WindowPoint PointerMotion::Report(WindowPoint at) {
  if (staleWarp_ && at == staleWarpTo_ && !(warpPending_ && at == warpTo_)) {
    staleWarp_ = false;
    return {};
  }
  if (warpPending_ && at == warpTo_) {
    warpPending_ = false;
    judgeNext_ = warpFromKnown_;
    last_ = at;
    known_ = true;
    return {};
  }
  WindowPoint from = last_;
  bool cameBack = false;
  if (warpPending_) {
    warpFrom_ = at;  // made before the warp: the pointer stood here when it was moved
    warpFromKnown_ = true;
  } else if (judgeNext_) {
    judgeNext_ = false;
    // Beside where the pointer stood: a placed pointer's next report lies a stroke's few
    // pixels from it. Merely nearer to it than to the target is also where one report of a
    // mouse that went on from the target can take it, back the way the warp came (a flick to
    // the left after play took the pointer from a button on the left): taken for a return,
    // that travel counted from the wrong place and the pointer was never put back again.
    const int64_t besideSquared = kCameBackNearness * kCameBackNearness;
    if (DistanceSquared(at, warpFrom_) * besideSquared < DistanceSquared(at, warpTo_)) {
      from = warpFrom_;
      cameBack = true;
      if (held_) placed_ = true;
    }
  }
  const WindowPoint moved = known_ ? WindowPoint{Saturated(static_cast<int64_t>(at.x) - from.x),
                                                 Saturated(static_cast<int64_t>(at.y) - from.y)}
                                   : WindowPoint{};
  const bool stood = known_ && at == from;
  last_ = at;
  known_ = true;
  // A pointer judged placed at a side is left alone there, but only there: back with room it
  // may be a mouse (placed out of the window and back, then pushed on), which, never put back
  // again, would stay at the side and turn nothing more that way. Its next side is judged afresh.
  if (placed_ && !cameBack && !AtSide(at)) placed_ = false;
  if (cameBack || (!held_ && !warpPending_ && !stood)) {
    // A report where the pointer already stood is no movement, and moves the position no more
    // than it turns: after a window change the position keeps its place on the screen, and
    // such a report may be the device's own warp, made for the window as it was before it
    // changed and landed in the window as it is now.
    position_ = Clamped(at);
  } else if (warpPending_ && warpKeepsPosition_) {
    // Made before the position was set: the position stays as it was set.
  } else {
    position_ = Clamped({Saturated(static_cast<int64_t>(position_.x) + moved.x),
                         Saturated(static_cast<int64_t>(position_.y) + moved.y)});
  }
  return moved;
}

void PointerMotion::EndFrame() {
  if (staleWarp_ && ++staleWarpAge_ > kWarpReportFrames) staleWarp_ = false;
  if (warpPending_ && ++warpAge_ > kWarpReportFrames) {
    warpPending_ = false;
    judgeNext_ = false;
  }
}

void PointerMotion::Hold(bool on) {
  if (on && !held_) placed_ = false;
  held_ = on;
}

void PointerMotion::MoveTo(WindowPoint to) { position_ = Clamped(to); }

void PointerMotion::Warped(WindowPoint to) {
  warpFrom_ = last_;
  warpFromKnown_ = known_;
  warpTo_ = to;
  warpKeepsPosition_ = Clamped(to) == position_;
  warpPending_ = true;
  judgeNext_ = false;
  warpAge_ = 0;
}

bool PointerMotion::RecentreTarget(WindowPoint* to) const {
  if (!held_ || placed_ || warpPending_ || !known_ || !AtSide(last_)) return false;
  *to = WindowPoint{width_ / 2, last_.y};
  return true;
}

bool PointerMotion::RealignTarget(WindowPoint* to) {
  if (!realign_) return false;
  realign_ = false;
  if (position_ == last_) return false;
  *to = position_;
  return true;
}

bool PointerMotion::ReturnTarget(WindowPoint* to) const {
  if (!known_ || warpPending_ || position_ == last_) return false;
  *to = position_;
  return true;
}

bool PointerMotion::AtSide(WindowPoint p) const {
  const int32_t margin = std::max(1, width_ / 16);
  return p.x < margin || p.x >= width_ - margin;
}

WindowPoint PointerMotion::Clamped(WindowPoint p) const {
  return WindowPoint{std::clamp(p.x, 0, width_ - 1), std::clamp(p.y, 0, height_ - 1)};
}

}  // namespace ctl
