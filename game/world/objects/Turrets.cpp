/*
 * Drives both gun emplacements each frame. The reload counts down and the base update runs. When
 * the target the world returns lies within range, the bearing turns toward it by at most the turn
 * rate times the frame time and the gun pitch moves toward the target's elevation. An enemy shot
 * fires once the bearing left is under the aim tolerance and the reload is zero, which restarts a
 * one-second reload. Render draws the body, then the gun mesh placed by its pitch in the body's
 * frame.
 */
#include "game/world/objects/Turrets.h"

#include <algorithm>
#include <cmath>

#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kReloadSeconds = 1.0f;
constexpr float kAimTolerance = 10.0f;  // degrees of bearing left when a turret may fire
constexpr float kGunHeight = 0.4f;

// Stops at 0 rather than going negative, so the fire test can compare the reload with exactly 0.
void CountDown(float& timer, float seconds) {
  if (timer > 0.0f) {
    timer -= seconds;
    if (timer < 0.0f) timer = 0.0f;
  }
}

// Turns the object about the world vertical toward the target's bearing by at most `step`
// degrees; answers the bearing still to go (AngleDifference of target and new bearing).
float TurnToward(GameObject& object, const Vec3& toTarget, float step) {
  const float bearing = std::atan2(-toTarget.y, toTarget.x) * kRadiansToDegrees;
  const Vec3 dir = object.GetDirection();
  const float own = std::atan2(-dir.y, dir.x) * kRadiansToDegrees;
  const float stepped = StepAngleTowards(own, bearing, step);
  object.RotateZ(own - stepped);
  return AngleDifference(bearing, stepped);
}

}  // namespace

// ---------------------------------------------------------------- Turret

Turret::Turret(EngineContext* engine) : GameObject(kObjectTurret, engine) {
  SetMesh("Turret");
  SetHealth(500);
  objects::FacePlusX(*this);
}

void Turret::OnLoaded(World& world) {
  // Any other param 1 keeps the 30-unit range.
  if (world.GetExtradata(extradataId).param1 == 1) range = kShortRange;
}

void Turret::Render(IRenderer& renderer) {
  DrawMesh(renderer, "Turret");
  // The gun mesh turns by its pitch about its own x axis, then sits 0.3 along y and 0.25 up in the
  // turret's frame.
  const matrix4 gun = matrix4::RotationX(-gunPitch) * matrix4::Translation(0.0f, 0.3f, 0.25f) * GetTransform();
  objects::DrawNamedMeshAt(Engine(), renderer, gun, "Turret.Gun");
}

bool Turret::Update(World& world, float seconds) {
  CountDown(reloadTimer, seconds);
  const bool moved = GameObject::Update(world, seconds);

  GameObject* ship = world.Ship();
  if (!ship) return moved;
  const Vec3 d = ship->GetPosition() - GetPosition();
  // Written as a negation so a NaN distance also counts as out of range; exactly 30 is out.
  if (!(d.Length() < range)) return moved;

  // At 20 degrees a second and 0.05 s a frame, the bearing moves at most 1 degree.
  const float remaining = TurnToward(*this, d, kTurnRate * seconds);

  const float h = std::sqrt(d.x * d.x + d.y * d.y);
  const float dz = d.z - kGunHeight;
  // Measured from the gun, 0.4 above the origin: a ship 10 away and 10.4 up gives 45 degrees,
  // outside the limits, so the gun keeps its pitch.
  const float elevation = std::atan2(dz, h) * kRadiansToDegrees;
  if (elevation >= -30.0f && elevation <= 30.0f)
    objects::MoveTowards(gunPitch, elevation, elevation > gunPitch ? kTurnRate * seconds : -kTurnRate * seconds);

  if (remaining < kAimTolerance && reloadTimer == 0.0f) {
    reloadTimer = kReloadSeconds;
    const Vec3 start = GetPosition() + Vec3(0.0f, 0.0f, kGunHeight);
    const float reach = std::sqrt(dz * dz + h * h);
    // The shot aims where the gun points, not at the ship: the target's horizontal offset, at the
    // height the current pitch gives over the straight-line reach.
    const Vec3 aim = GetPosition() + Vec3(d.x, d.y, kGunHeight + reach * std::sin(gunPitch * kDegreesToRadians));
    objects::FireEnemyShot(world, Engine(), start, aim, 20);
  }
  return moved;
}

// ---------------------------------------------------------------- CeilingTurret

CeilingTurret::CeilingTurret(EngineContext* engine) : GameObject(kObjectCeilingTurret, engine) {
  SetMesh("CeilTurret");
  SetHealth(10);
  objects::FacePlusX(*this);
}

void CeilingTurret::Render(IRenderer& renderer) {
  DrawMesh(renderer, "Turret");
  const matrix4 gun = matrix4::RotationX(gunPitch) * matrix4::Translation(0.0f, 0.1f, 0.05f) * GetTransform();
  objects::DrawNamedMeshAt(Engine(), renderer, gun, "CeilTurret.Gun");
}

bool CeilingTurret::Update(World& world, float seconds) {
  CountDown(reloadTimer, seconds);
  const bool moved = GameObject::Update(world, seconds);

  GameObject* player = world.Player();
  if (!player) return moved;
  const Vec3 d = player->GetPosition() - GetPosition();
  if (!(d.Length() < kRange)) return moved;

  const float remaining = TurnToward(*this, d, kTurnRate * seconds);

  const float h = std::sqrt(d.x * d.x + d.y * d.y);
  const float dz = d.z - kGunHeight;
  const float elevation = std::atan2(dz, h) * kRadiansToDegrees;
  // Unlike the ground turret, an elevation out of range is clamped and still tracked, so the gun
  // rests at -30 or 0.
  const float pitchTarget = std::clamp(elevation, -30.0f, 0.0f);
  objects::MoveTowards(gunPitch, pitchTarget,
                       pitchTarget > gunPitch ? kPitchRate * seconds : -kPitchRate * seconds);

  if (remaining < kAimTolerance && reloadTimer == 0.0f) {
    reloadTimer = kReloadSeconds;
    const Vec3 start = GetPosition() - Vec3(0.0f, 0.0f, 0.15f);
    const Vec3 flat = Vec3(d.x, d.y, dz).Normalized();
    const Vec3 aim = start + Vec3(flat.x, flat.y, 0.5f * std::sin(std::atan2(dz - 1.4f, h)));
    objects::FireEnemyShot(world, Engine(), start, aim, 4);
  }
  return moved;
}
