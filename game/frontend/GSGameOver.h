// GSGameOver: the scene after the player's death. The words "GAME" and "OVER", built from the
// title's letter meshes, sweep across the screen in opposite directions, then fly in from the
// depth and stop one above the other, while a white veil fades away. Escape, Space or the fire
// binding go back to the title menu.
//
// The letters belong to the state whose Init built them; a copy (Clone) starts with none and
// builds its own, so no letter has two owners.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/graphics/Camera.h"
#include "game/shell/StateNames.h"
#include "game/world/objects/Scenery.h"

class GSGameOver : public GameState {
 public:
  enum Phase : int32_t { kSweep = 0, kFlyIn = 1 };
  enum Word : uint8_t { kWordGame = 0, kWordOver = 1 };
  static constexpr float kVeilSeconds = 2.0f;
  static constexpr float kSweepSeconds = 5.0f;
  static constexpr float kFlyInSeconds = 2.0f;
  static constexpr float kSpeed = 20.0f;

  GSGameOver();
  GSGameOver(const GSGameOver& other);
  GSGameOver& operator=(const GSGameOver&) = delete;
  ~GSGameOver() override;

  Prototype* Clone() const override { return CloneState(this, state_name::kGameOver); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;

  const std::vector<std::unique_ptr<Deco>>& Letters() const { return letters_; }
  static uint8_t WordOf(const Deco& letter) { return letter.freeObject; }
  float Fade() const { return fade_; }
  int32_t GetPhase() const { return phase_; }
  float PhaseTime() const { return phaseTime_; }
  bool MenuRequested() const { return leave_.Left(); }

 private:
  void MakeSweepLetters();
  void MakeFlyInLetters();
  void MakeLetter(char letter, uint8_t word, const Vec3& position, const Vec3& target);

  std::vector<std::unique_ptr<Deco>> letters_;
  float fade_ = kVeilSeconds;
  Camera camera_;
  int32_t phase_ = kSweep;
  float phaseTime_ = 0.0f;
  // Seconds of the fly-in the letters have moved: never more than kFlyInSeconds.
  float flownSeconds_ = 0.0f;
  LeaveOnce leave_;
};
