/*
 * Drives GameApp one frame at a time on a fake clock. Start installs a clock that reads a
 * file-level microsecond counter, reads STORY_DRAW_EVERY and repeats the program's start-up steps.
 * Each Frame drains the window's messages, moves the counter one fixed step and runs one frame
 * with drawing on or off. Stop shuts down once and drops the window. ShouldDraw remembers the last
 * drawn scene and frame.
 */
#include "tests/story/FramePump.h"

#include <cstdlib>

#include "engine/app/GameState.h"
#include "engine/platform/Platform.h"
#include "game/play/GSGame.h"
#include "game/shell/GameApp.h"

namespace story {

namespace {

// Shared by every pump and never reset, so game time keeps rising across runs in one process.
uint64_t g_nowUs = 1000000;
uint64_t FixedClock() { return g_nowUs; }

}  // namespace

bool FramePump::Start() {
  app_.SetClock(&FixedClock);
  if (const char* every = std::getenv("STORY_DRAW_EVERY")) {
    // strtol gives 0 for text without digits, so such values, like negative ones, keep kDrawEvery.
    const long n = std::strtol(every, nullptr, 10);
    if (n > 0) drawEvery_ = static_cast<uint64_t>(n);
  }
  // As game/program/main.cpp makes the window; Run's steps before its loop follow.
  if (!app_.CreateAppWindow(0x10480000, 800, 600, "Orbitane", 0, 106, 0)) return false;
  app_.ParseCommandLine();
  app_.PaintLoadingScreen();
  app_.AppEvents().AddListener(&app_);
  if (!app_.Init()) return false;
  app_.ResetClocks();
  started_ = true;
  return true;
}

void FramePump::Frame() {
  if (!Running()) return;
  platform::Message message;
  while (platform::PeekMessage(&message, true)) {
    // The quit message is not dispatched; whatever follows it stays queued for the next Frame.
    if (message.message == platform::WM_QUIT) break;
    platform::DispatchMessage(message);
  }
  g_nowUs += kFrameMicroseconds;
  ++frames_;
  const bool draw = ShouldDraw();
  app_.SetDrawing(draw);
  if (draw) ++drawn_;
  if (app_.GetWindow() != nullptr) app_.RunFrame();
  if (app_.QuitRequested()) app_.RunShutdownSequence();
}

void FramePump::Stop() {
  if (!started_) return;
  started_ = false;
  app_.RunShutdownSequence();
  app_.DiscardWindow();
}

bool FramePump::ShouldDraw() {
  std::string scene = TopName();
  if (auto* game = dynamic_cast<GSGame*>(Top())) scene += " " + game->Scene().worldName;
  // With drawEvery_ 20 and a scene first drawn at frame 1, frames 2 to 20 are skipped and frame 21
  // is drawn, since 21 - 1 is not below 20.
  if (scene == drawnScene_ && frames_ - lastDrawn_ < drawEvery_) return false;
  drawnScene_ = scene;
  lastDrawn_ = frames_;
  return true;
}

bool FramePump::Running() const { return started_ && app_.GetWindow() != nullptr; }

GameState* FramePump::Top() const { return app_.TopState(); }

std::string FramePump::TopName() const {
  GameState* top = Top();
  return top != nullptr ? top->GetName() : std::string();
}

}  // namespace story
