// The two objects the game-play state steers: the walking `Player` (1) and the flying
// `PlayerShip` (2). The state writes their pose and velocity from the controls; the world moves
// and collides them. Their boxes do not turn with them; the ship holds its pitch within 45
// degrees, keeps its up vector free of roll and takes damage when it bumps into things.
#pragma once

#include "game/world/GameObject.h"

class PlayerData;

class Player : public GameObject {
 public:
  explicit Player(EngineContext* engine);

  // The local box moved by the position, not rotated.
  BoundingBox GetBounds() const override;
  // 0.4 x 0.4 around the position, from its z up 0.6.
  BoundingBox GetCollisionBox() const override;

  float viewPitch = 0.0f;  // degrees of looking up or down, written by the game-play state
};

class PlayerShip : public GameObject {
 public:
  static constexpr float kMaximumPitch = 45.0f;

  explicit PlayerShip(EngineContext* engine);

  // Texture "PlayerShip"; the mesh only outside the cockpit view.
  void Render(IRenderer& renderer) override;
  // Base update, then the pitch limit.
  bool Update(World& world, float seconds) override;
  BoundingBox GetBounds() const override;
  BoundingBox GetCollisionBox() const override;
  // Base behaviour, then bump damage for a blocked movement.
  void HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) override;

  uint8_t cockpitView = 1;               // set: the pilot sees the cockpit, the ship is not drawn
  PlayerData* progressRecord = nullptr;  // not owned; receives the ship's health (may be null)

 private:
  void LimitPitch();
  void TakeBumpDamage();
};
