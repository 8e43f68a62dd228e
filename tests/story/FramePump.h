// FramePump: the real application, started as the program starts it and run one frame at a time
// on a fixed clock, so a run sees the same game time on a fast machine and under the sanitizers.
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
  double GameSeconds() const { return static_cast<double>(frames_) * kFrameSeconds; }
  GameApp& App() { return app_; }

 private:
  GameApp& app_;
  uint64_t frames_ = 0;
  bool started_ = false;
};

}  // namespace story
