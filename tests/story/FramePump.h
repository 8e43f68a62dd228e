// FramePump: the real application, started as the program starts it and run one frame at a time
// on a fixed clock, so a run sees the same game time on a fast machine and under the sanitizers.
//
// The route steers by the game's state, never by its pixels, so not every frame is drawn: the
// first frame of every screen and world, and one frame in kDrawEvery after it, go through the
// renderer (STORY_DRAW_EVERY=<n> draws one in n instead, 1 every frame). Drawing is what a run
// costs under the software rasteriser and the sanitizers; game time and input are untouched.
#pragma once

#include <cstdint>
#include <string>

class GameApp;
class GameState;

namespace story {

class FramePump {
 public:
  // Game time per frame: one fixed step of the application (its steps are 0.05 s).
  static constexpr uint64_t kFrameMicroseconds = 50000;
  static constexpr double kFrameSeconds = static_cast<double>(kFrameMicroseconds) / 1e6;
  // One drawn frame a game second, besides the first of each screen and world.
  static constexpr uint64_t kDrawEvery = 20;

  explicit FramePump(GameApp& app) : app_(app) {}

  // The window, the start-up and the clocks as GameApp::Run does them before its loop; false
  // when the program would end at once.
  bool Start();
  // One turn of the loop: the window's messages, the clock one frame on, the frame; a quit the
  // program asked for runs the shutdown as the loop would.
  void Frame();
  // Shuts the program down (when it has not already) and discards the window.
  void Stop();

  bool Running() const;
  GameState* Top() const;
  // The top state's name ("GSGame", "GSMENU", ...), or "" when none.
  std::string TopName() const;
  uint64_t Frames() const { return frames_; }
  uint64_t DrawnFrames() const { return drawn_; }
  double GameSeconds() const { return static_cast<double>(frames_) * kFrameSeconds; }
  GameApp& App() { return app_; }

 private:
  GameApp& app_;
  // Whether this frame is drawn: a new screen or world, or the interval has come round.
  bool ShouldDraw();

  uint64_t frames_ = 0;
  uint64_t drawn_ = 0;
  uint64_t drawEvery_ = kDrawEvery;
  uint64_t lastDrawn_ = 0;
  std::string drawnScene_;
  bool started_ = false;
};

}  // namespace story
