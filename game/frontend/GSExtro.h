// GSExtro: the closing scene after the game is won. A narrow door in a black wall opens
// upward and light pours out, a man fades in standing in the doorway, then the end story and
// the credits scroll up. Escape, Space or the fire binding go back to the title menu at any
// moment; without one the scene stays after the last line has gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "game/shell/StateNames.h"

class GSExtro : public GameState {
 public:
  enum Phase : int32_t { kDoorOpening = 0, kManAppearing = 1, kScrolling = 2 };
  static constexpr float kDoorStart = 8.0f;
  static constexpr float kDoorEnd = -2.0f;
  static constexpr float kManSeconds = 3.0f;
  static constexpr float kScrollPerSecond = 30.0f;
  static constexpr int32_t kVisibleRows = 23;
  static constexpr int32_t kRowHeight = 30;

  GSExtro();

  Prototype* Clone() const override { return CloneState(this, state_name::kExtro); }
  void Init() override;
  // Puts the renderer's clear colour back, which Init changed: the states after this one
  // clear with it.
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;

  // The first line drawn and where line k stands, at a scroll.
  static int32_t FirstLine(float scroll);
  static int32_t LineY(int32_t k, float scroll);

  int32_t GetPhase() const { return phase_; }
  float DoorEdge() const { return doorEdge_; }
  float PhaseTime() const { return phaseTime_; }
  float Scroll() const { return scroll_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool MenuRequested() const { return leave_.Left(); }

 private:
  void RenderWall(IRenderer& renderer) const;
  void RenderMan(IRenderer& renderer) const;
  void RenderLight(IRenderer& renderer) const;
  void RenderText(IRenderer& renderer) const;

  int32_t phase_ = kDoorOpening;
  float doorEdge_ = kDoorStart;
  float phaseTime_ = 0.0f;
  float scroll_ = 0.0f;
  std::vector<std::string> lines_;
  LeaveOnce leave_;
};
