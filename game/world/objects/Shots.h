// Shots: fast free objects that fly straight along their direction, test each step against the
// blocks and the objects ahead, and hand a hit on an object to the game (GameHooks::OnShotHit).
// `PlayerShot` (6) and `EnemyShot` (7) differ only in their type number, which the world's
// contact and blocking rules and the hit handling tell apart.
#pragma once

#include "game/world/GameObject.h"

class GameHooks;

class Shot : public GameObject {
 public:
  // Speed factor 1.0, a box of 0.05 around the centre, free, drawn in the shots' layer.
  Shot(int32_t objectType, EngineContext* engine);

  void Render(IRenderer& renderer) override;
  // Flies one step: explodes at a block, vanishes outside the loaded sectors, reports an
  // object hit, else moves on.
  bool Update(World& world, float seconds) override;
  // Blocked by the world's movement: explodes where it is.
  void HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) override;

  GameHooks* game = nullptr;  // resolves hits and plays sounds; null: the world's hooks, if any

 private:
  void Explode(World& world, const Vec3& at);

  World* world_ = nullptr;  // the world of the last update, where a blocked shot explodes
};

class PlayerShot : public Shot {
 public:
  explicit PlayerShot(EngineContext* engine);
};

class EnemyShot : public Shot {
 public:
  explicit EnemyShot(EngineContext* engine);
};
