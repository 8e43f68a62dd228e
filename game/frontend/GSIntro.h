// GSIntro: the scene between the title menu and play. Coloured bands race out from the
// screen's centre line, the screen flashes white, four radio messages are typed out, a purple
// flash follows and the game starts ("App.ChangeState" with "GSGame"), at the end or at once
// on Escape, Space or the fire binding. The change is asked for once: the scene goes on
// updating until the application replaces it, and must not queue a second game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "game/shell/StateNames.h"

struct SkyBand {
  uint32_t colour = 0;     // 0xAARRGGBB
  float angle = 0.0f;      // radians
  float countdown = 0.0f;  // seconds until the band shows
};

struct RadioLine {
  std::string text;
};

class GSIntro : public GameState {
 public:
  enum Phase : int32_t { kWarp = 0, kRadio = 1, kArrival = 2 };
  static constexpr float kWarpSeconds = 13.0f;
  static constexpr float kRadioPauseSeconds = 1.0f;
  static constexpr float kArrivalSeconds = 3.0f;
  static constexpr int32_t kTextLeft = 100;
  static constexpr int32_t kTextTop = 100;
  static constexpr int32_t kTextWidth = 600;
  static constexpr int32_t kLineStep = 30;

  GSIntro();

  Prototype* Clone() const override { return CloneState(this, state_name::kIntro); }
  void Init() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  void Tick() override { speed_ += 0.01f; }

  // How long a radio line stays: three seconds and its typing at 100 characters a second.
  static float LineSeconds(const RadioLine& line);

  const std::vector<SkyBand>& Bands() const { return bands_; }
  const std::vector<RadioLine>& Lines() const { return lines_; }
  int32_t GetPhase() const { return phase_; }
  float PhaseTime() const { return phaseTime_; }
  float Speed() const { return speed_; }

 private:
  void RequestGame();
  void RenderWarp(IRenderer& renderer) const;
  void RenderRadio(IRenderer& renderer) const;
  void RenderArrival(IRenderer& renderer) const;

  std::vector<SkyBand> bands_;
  std::vector<RadioLine> lines_;
  int32_t phase_ = kWarp;
  float phaseTime_ = 0.0f;
  float speed_ = 1.0f;
  LeaveOnce leave_;
};
