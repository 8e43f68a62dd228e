/*
 * Runs the enemy behaviours. An EnemyBase spawns a Guardian above itself whenever it has no living
 * child. It keeps a weak token of each child's life, so it can tell when a guardian is gone and
 * spawn another. A Guardian cycles through a square flight pattern, spins, and fires at the player
 * or ship on a random timer. A Fighter turns and climbs towards the ship and crashes whenever the
 * world refuses one of its moves.
 */
#include "game/world/objects/Enemies.h"

#include <algorithm>
#include <cmath>

#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

// 180 / pi, turning atan2's radians into the degrees that RotateZ and StepAngleTowards are given
// here.
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kGuardianHeight = 2.0f;  // above its base

}  // namespace

// ---------------------------------------------------------------- EnemyBase

EnemyBase::EnemyBase(EngineContext* engine) : EnemyBase(kObjectEnemyBase, engine, "Enemy.Base", 10) {}

EnemyBase::EnemyBase(int32_t objectType, EngineContext* engine, const char* mesh, int32_t health)
    : GameObject(objectType, engine) {
  SetMesh(mesh);
  SetHealth(health);
}

void EnemyBase::Render(IRenderer& renderer) { DrawMesh(renderer, "Turret"); }

void EnemyBase::ForgetDeadChildren() {
  // An expired token means the guardian was deleted; dropping it empties the list, so Update
  // spawns a replacement.
  std::erase_if(children_, [](const Child& child) { return child.life.expired(); });
}

std::vector<GameObject*> EnemyBase::Children() const {
  std::vector<GameObject*> living;
  for (const Child& child : children_)
    if (!child.life.expired()) living.push_back(child.object);
  return living;
}

bool EnemyBase::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  ForgetDeadChildren();
  if (!children_.empty()) return moved;

  std::unique_ptr<GameObject> spawned = CreateObject(kObjectGuardian, &Engine());
  auto* guardian = dynamic_cast<EnemyBase*>(spawned.get());
  // When the factory yields no EnemyBase, nothing is kept and the spawn is tried again next
  // update.
  if (!guardian) return moved;
  guardian->SetPosition(GetPosition() + Vec3(0.0f, 0.0f, kGuardianHeight));
  guardian->SetOwner(this);
  // The weak copy of the guardian's life token is what Children and ForgetDeadChildren check
  // before using the raw pointer.
  children_.push_back({guardian, guardian->life_});
  // Spawned guardians fly free of the sector lists, like shots.
  world.AddFreeObject(std::move(spawned));
  return moved;
}

void EnemyBase::HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) {
  GameObject::HandleEvent(message, a, b, sender);
  if (message == kMessageRemoved) {
    for (const Child& child : children_)
      if (!child.life.expired() && child.object->owner == this) child.object->SetOwner(nullptr);
    children_.clear();
  } else if (message == kMessageSpawnRemoved) {
    std::erase_if(children_, [sender](const Child& child) { return child.object == sender; });
  }
}

// ---------------------------------------------------------------- Guardian

Guardian::Guardian(EngineContext* engine) : EnemyBase(kObjectGuardian, engine, "Enemy.Guardian", 1) {}

void Guardian::Render(IRenderer& renderer) { DrawMesh(renderer, ""); }

Vec3 Guardian::PatternVelocity() const {
  switch (patternState) {
    case 0: return Vec3(0.0f, kSpeed, 0.0f);
    case 1: return Vec3(kSpeed, 0.0f, 0.0f);
    case 2: return Vec3(0.0f, -kSpeed, 0.0f);
    case 3: return Vec3(-kSpeed, 0.0f, 0.0f);
    default: return Vec3(-kSpeed / 2, kSpeed / 2, 0.0f);
  }
}

bool Guardian::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);

  patternTimer += seconds;
  if (patternTimer >= kPatternSeconds) {
    patternTimer -= kPatternSeconds;
    // Trace: the first state 4 (diagonal drift) goes to 1, then 2, 3, 0, 1 and so on, one change
    // every kPatternSeconds.
    patternState = patternState == 3 ? 0 : (patternState == 4 ? 1 : patternState + 1);
  }

  if (fireTimer > 0.0f) {
    fireTimer -= seconds;
    if (fireTimer <= 0.0f) {
      // The next shot comes 3, 4 or 5 seconds later; a target at the origin or beyond kFireRange
      // is not fired at.
      fireTimer = 3.0f + static_cast<float>(objects::RandomNumber(world) % 3);
      GameObject* target = world.Player() ? world.Player() : world.Ship();
      if (target && target->GetPosition() != Vec3(0.0f, 0.0f, 0.0f) &&
          (target->GetPosition() - GetPosition()).Length() < kFireRange)
        objects::FireEnemyShot(world, Engine(), GetPosition(), target->GetPosition(), 5);
    }
  }

  world.MoveObject(this, PatternVelocity() * seconds);
  RotateAboutX(kSpinRate * seconds);
  return moved;
}

// ---------------------------------------------------------------- Fighter

Fighter::Fighter(EngineContext* engine) : EnemyBase(kObjectFighter, engine, "Enemy.Fighter", 5) {}

void Fighter::Render(IRenderer& renderer) { DrawMesh(renderer, ""); }

void Fighter::Crash(World& world) {
  std::unique_ptr<GameObject> explosion = CreateObject(kObjectExplosion, &Engine());
  if (explosion) {
    explosion->SetLookAt(GetPosition(), GetTarget(), GetUp());
    world.AddObject(std::move(explosion));
  }
  MarkForRemoval();
}

bool Fighter::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);

  GameObject* ship = world.Ship();
  if (ship) {
    const Vec3 d = ship->GetPosition() - GetPosition();
    if (d.Length() < kSightRange) {
      // Own heading is measured the same way below, with y negated, so the two angles can be
      // compared directly.
      const float bearing = std::atan2(-d.y, d.x) * kRadiansToDegrees;
      const Vec3 dir = GetDirection();
      const float own = std::atan2(-dir.y, dir.x) * kRadiansToDegrees;
      // The turn is limited to kTurnRate * seconds; at 0.05 s a frame, the fighter turns at most 1
      // degree towards the ship.
      RotateZ(own - StepAngleTowards(own, bearing, kTurnRate * seconds));
      // Example: the ship 10 units higher at 0.05 s gives 0.5, clamped to 0.02.
      const float climb = std::clamp(d.z * seconds, -kClimbStep, kClimbStep);
      // A refused move crashes the fighter: an explosion takes its pose and the fighter is flagged
      // for removal.
      if (!world.MoveObject(this, Vec3(0.0f, 0.0f, climb))) Crash(world);
    }
  }
  if (!world.MoveObject(this, GetDirection() * (kSpeed * seconds))) Crash(world);
  return moved;
}
