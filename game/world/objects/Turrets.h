// The gun emplacements: the ground `Turret` (12) aims at the ship, the indoor `CeilingTurret`
// (26) hangs from the ceiling and aims at the walking player. Both turn toward the target at a
// fixed rate, elevate their gun within limits and fire one shot a second once they point
// within 10 degrees of the target.
#pragma once

#include "game/world/GameObject.h"

class Turret : public GameObject {
 public:
  static constexpr float kRange = 30.0f;
  static constexpr float kShortRange = 15.0f;  // extradata param 1 = 1
  static constexpr float kTurnRate = 20.0f;    // degrees / s, bearing and gun pitch

  explicit Turret(EngineContext* engine);

  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  float reloadTimer = 0.0f;
  float gunPitch = 0.0f;  // degrees
  float range = kRange;
};

class CeilingTurret : public GameObject {
 public:
  static constexpr float kRange = 10.0f;
  static constexpr float kTurnRate = 80.0f;   // degrees / s
  static constexpr float kPitchRate = 20.0f;  // degrees / s

  explicit CeilingTurret(EngineContext* engine);

  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  float reloadTimer = 0.0f;
  float gunPitch = 0.0f;  // degrees, -30 to 0: never above the horizontal
};
