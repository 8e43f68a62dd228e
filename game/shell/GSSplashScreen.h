// GSSplashScreen: the first game state. An 800 x 600 picture with the line "Press any key to
// continue"; after five seconds, or earlier on a key or mouse button, the title menu.
// It reaches the renderer, the input device, the font "Big" and the event queue through
// GameState::Engine().
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/assets/TiledImage.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/shell/StateNames.h"

class GSSplashScreen : public GameState, public EventListener<GUIEvent> {
 public:
  static constexpr float kShowSeconds = 5.0f;

  GSSplashScreen();
  GSSplashScreen(const GSSplashScreen& other);
  ~GSSplashScreen() override;

  Prototype* Clone() const override { return CloneState(this, state_name::kSplashScreen); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnEvent(const GUIEvent&) override { return false; }
  // The tiles' textures go back to the renderer that goes; the one that comes cuts its own.
  void OnRendererGoing(IRenderer& renderer) override;
  void OnRendererCame(IRenderer& renderer) override;

  float Timer() const { return timer_; }
  const TiledImage& Picture() const { return *picture_; }

 private:
  // The engine's renderer now (the stand-in while none runs or without an engine).
  IRenderer& CurrentRenderer() const;
  // Re-cuts the picture for the application's renderer when it was switched meanwhile.
  void FollowRenderer();
  // Cuts the splash picture into tiles of the attached renderer.
  void CutPicture();
  // A picture of its own for `renderer`, cut when the renderer has a screen.
  void AttachPicture(IRenderer& renderer);

  float timer_ = 0.0f;
  uint32_t framesDrawn_ = 0;
  bool counting_ = false;  // the update that started the count has run
  LeaveOnce leave_;
  std::unique_ptr<TiledImage> picture_;
  IRenderer* attachedRenderer_ = nullptr;
};
