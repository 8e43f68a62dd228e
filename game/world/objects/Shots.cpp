#include "game/world/objects/Shots.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/GameHooks.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

constexpr float kShotHalfSize = 0.025f;
constexpr float kLookAhead = 1.01f;   // of a step: a wall just ahead is met before the shot passes it
constexpr float kLookBehind = 0.1f;   // of a step: a wall just behind the start still counts
const char* const kImpactSound = "Explosion.Small";

}  // namespace

Shot::Shot(int32_t objectType, EngineContext* engine) : GameObject(objectType, engine) {
  speedFactor = 1.0f;
  localBox.Set(-kShotHalfSize, -kShotHalfSize, -kShotHalfSize, 2 * kShotHalfSize, 2 * kShotHalfSize,
               2 * kShotHalfSize);
  freeObject = 1;
  renderLayer = kLayerShots;
  meshName = "Player.Shot";
}

void Shot::Render(IRenderer& renderer) { objects::DrawNamedMesh(Engine(), renderer, "", meshName); }

void Shot::Explode(World& world, const Vec3& at) {
  objects::SpawnExplosion(world, Engine(), at);
  objects::PlaySoundAt(objects::HooksOf(*this, world), kImpactSound, GetPosition());
  MarkForRemoval();
}

bool Shot::Update(World& world, float seconds) {
  world_ = &world;
  const float distance = seconds * speedFactor;
  const Vec3 step = GetDirection() * distance;
  const bool moving = std::isfinite(distance) && step.LengthSquared() > 0.0f;

  if (moving) {
    const Vec3 end = GetPosition() + step * kLookAhead;
    const Vec3 start = GetPosition() - step * kLookBehind;
    Vec3 hit, normal;
    if (world.SegmentHitsBlocks(start, end, hit, normal)) {
      Explode(world, hit);
      return true;
    }
  }

  const TilePos tile = WorldToTilePos(GetPosition());
  if (world.IsOutsideBounds(tile.sectorX, tile.sectorY)) {
    MarkForRemoval();
    return true;
  }
  if (!moving) return true;

  Vec3 hit, normal;
  GameObject* target = world.RayHitsObject(GetPosition(), step.Normalized(), distance, this, hit, normal);
  if (target) {
    // Without a game nobody applies the damage; the shot then flies on as an unflagged one does.
    if (GameHooks* hooks = objects::HooksOf(*this, world)) hooks->OnShotHit(*this, *target, hit, normal);
    if (!removeFlag) Move(step);
  } else {
    Move(step);
  }
  return true;
}

void Shot::HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) {
  GameObject::HandleEvent(message, a, b, sender);
  if (message != kMessageBlocked) return;
  Log("Shot blocked");
  if (world_) {
    Explode(*world_, GetPosition());
  } else {
    // Never updated, so no world to put the explosion in; it still ends here.
    MarkForRemoval();
  }
}

PlayerShot::PlayerShot(EngineContext* engine) : Shot(kObjectPlayerShot, engine) {}

EnemyShot::EnemyShot(EngineContext* engine) : Shot(kObjectEnemyShot, engine) {}
