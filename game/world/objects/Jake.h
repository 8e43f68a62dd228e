// `Jake` (19): a character who idles and now and then walks for a few seconds in one of the four
// directions that is free of obstacles. Only the player blocks him (the world's blocking rule).
#pragma once

#include <cstdint>

#include "game/world/GameObject.h"

class Jake : public GameObject {
 public:
  static constexpr float kWalkSpeedFactor = 100.0f;  // velocity = direction x 100 x seconds
  // How many directions are drawn before he gives up and stays idle (all four may be blocked).
  static constexpr int32_t kDirectionTries = 8;

  explicit Jake(EngineContext* engine);

  // Walking = param 1.
  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  int32_t walking = 0;  // 0 idle, 1 walking
  float walkTimer = 0.0f;
  Vec3 walkDirection;

 private:
  void StartWalking(World& world);
  // The axis-aligned world box he would have turned to `direction` where he stands.
  BoundingBox BoundsFacing(const Vec3& direction) const;
};
