// The mouse position the input plug-in reports and the movement it counts, both taken from
// the absolute positions at which the window system reports the pointer.
//
// Every pointing device reaches the program as pointer positions: a mouse moves the window
// system's pointer, a tablet, a remote desktop or a test driver places it. The movement is the
// change between two reports, so it exists for all of them alike.
//
// While held (the walking view turns by the sideways movement and looks by the height), the
// position moves by the movement, and the device puts the pointer back to the middle of the
// window when it comes to the left or right side, so that a mouse pushed on keeps moving it.
// The report of such a warp is no movement: it is the first report at the warp's target;
// reports before it were made before the warp and count from where the pointer was. A placed
// pointer comes back from a warp to where it was placed, a moved one goes on from the middle;
// the first report after the warp tells them apart: one that stands beside where the pointer
// was (kCameBackNearness times nearer to it than to the warp's target) came back, any other
// went on from the target, however far one report took it. A pointer seen to come back keeps
// its positions as they are and is not put back again while it stays at the side; back with
// room, it is judged again at the next side it comes to. A warp to the
// position (the position was set, or a hold ends) keeps it against reports made before the
// warp. A warp whose report does not come within a few frames is given up.
//
// Positions are in the window's own pixels; the device scales them to the 800 x 600 screen.
//
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>

namespace ctl {

struct WindowPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const WindowPoint& a, const WindowPoint& b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(const WindowPoint& a, const WindowPoint& b) { return !(a == b); }
};

class PointerMotion {
 public:
  // Frames a warp's report may take to arrive (it comes with the next pump or two).
  static constexpr int32_t kWarpReportFrames = 8;
  // How many times nearer to where the pointer stood than to a warp's target the first report
  // after the warp must be to show a pointer that came back.
  static constexpr int64_t kCameBackNearness = 8;

  // The window's client size; sizes below one pixel count as one.
  void SetWindowSize(int32_t width, int32_t height);
  // The window took another size or place (full screen and back): the position becomes
  // `position`, the caller's point of the new size that reads as the old position did, and
  // the pointer stands at `pointer` in the window's new coordinates, as the window system has
  // it now. The next report moves from there; the pointer is to be put where the position says
  // (RealignTarget). A warp under way is given up: its target was in the window as it was. Its
  // report (at its target) and a report where the pointer stands now move nothing.
  void WindowChanged(int32_t width, int32_t height, WindowPoint position, WindowPoint pointer);
  // Nothing known about the pointer, no hold, no warp under way; the position is `position`.
  void Forget(WindowPoint position);
  // The window system says the pointer is at `at` now (when the device starts).
  void StartAt(WindowPoint at);

  // A report of the pointer at `at`; gives the movement that counts.
  WindowPoint Report(WindowPoint at);
  // One frame is over.
  void EndFrame();

  void Hold(bool on);
  bool Held() const { return held_; }
  // The position becomes `to` (the caller puts the pointer there and says so with Warped).
  void MoveTo(WindowPoint to);
  // The device has put the pointer at `to`.
  void Warped(WindowPoint to);
  // Where to put the pointer while held so that its movement does not run out at a side;
  // false when it has room, when a warp is under way or when the pointer is placed.
  bool RecentreTarget(WindowPoint* to) const;
  // Where to put the pointer so that it stands at the position; false when it does.
  bool ReturnTarget(WindowPoint* to) const;
  // Once after the window changed, when the pointer does not stand at the position: where to
  // put it so that it does. Asked only when the pointer may be moved; a pointer moved to the
  // position meanwhile needs nothing.
  bool RealignTarget(WindowPoint* to);

  WindowPoint Position() const { return position_; }

 private:
  WindowPoint Clamped(WindowPoint p) const;
  // Within the band at the left or right side where a held pointer is put back to the middle.
  bool AtSide(WindowPoint p) const;

  int32_t width_ = 800;
  int32_t height_ = 600;
  WindowPoint position_;
  WindowPoint last_;  // the last report
  bool known_ = false;
  bool held_ = false;
  bool placed_ = false;  // came back from a warp at the side: the positions are the device's own
  bool warpPending_ = false;
  bool judgeNext_ = false;
  int32_t warpAge_ = 0;
  WindowPoint warpFrom_;  // where the pointer stood before the warp
  bool warpFromKnown_ = false;
  WindowPoint warpTo_;
  bool warpKeepsPosition_ = false;  // the warp goes to the position
  bool realign_ = false;  // the window changed: the pointer is to stand at the position
  bool staleWarp_ = false;  // a warp under way when the window changed: its report moves nothing
  WindowPoint staleWarpTo_;
  int32_t staleWarpAge_ = 0;
};

}  // namespace ctl
