#include "game/world/objects/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

BoundingBox UnrotatedBounds(const GameObject& object) {
  BoundingBox box;
  box.AddPoint(object.GetPosition() + object.localBox.GetMin());
  box.AddPoint(object.GetPosition() + object.localBox.GetMax());
  return box;
}

}  // namespace

// ---------------------------------------------------------------- Player

Player::Player(EngineContext* engine) : GameObject(kObjectPlayer, engine) {
  localBox.Set(-0.2f, -0.2f, 0.0f, 0.4f, 0.6f, 0.4f);
  interactionRange = 50.0f;  // also how far enemies see the player
  meshName = "Player.Box";
  SetHealth(100);
  interactive = 1;
}

BoundingBox Player::GetBounds() const { return UnrotatedBounds(*this); }

BoundingBox Player::GetCollisionBox() const {
  const Vec3& p = GetPosition();
  BoundingBox box;
  box.Set(p.x - 0.2f, p.y - 0.2f, p.z, 0.4f, 0.4f, 0.6f);
  return box;
}

// ---------------------------------------------------------------- PlayerShip

PlayerShip::PlayerShip(EngineContext* engine) : GameObject(kObjectPlayerShip, engine) {
  localBox.Set(-0.4f, -0.4f, -0.4f, 0.8f, 0.8f, 0.8f);
  SetHealth(25);
  meshName = "Ship";
}

void PlayerShip::Render(IRenderer& renderer) {
  if (cockpitView) return;
  DrawMesh(renderer, "PlayerShip");
}

bool PlayerShip::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  LimitPitch();
  return moved;
}

void PlayerShip::LimitPitch() {
  Vec3 d = GetDirection();
  const float length = d.Length();
  if (!(length > 0.0f) || !std::isfinite(length)) return;  // no facing to correct
  float pitch = objects::AsinDegrees(d.z / length);
  const float heading = std::atan2(d.y, d.x);
  if (pitch > kMaximumPitch || pitch < -kMaximumPitch) {
    pitch = pitch > 0.0f ? kMaximumPitch : -kMaximumPitch;
    // The ground part shrinks as the climb is raised or lowered, so that the direction keeps its
    // length and really points at the limit (raising z alone would leave it steeper).
    const float p = pitch * kDegreesToRadians;
    d = Vec3(length * std::cos(p) * std::cos(heading), length * std::cos(p) * std::sin(heading),
             length * std::sin(p));
  }
  const float p = pitch * kDegreesToRadians;
  const Vec3 up(-std::sin(p) * std::cos(heading), -std::sin(p) * std::sin(heading), std::cos(p));
  const Vec3 position = GetPosition();
  SetLookAt(position, position + d, up);
}

BoundingBox PlayerShip::GetBounds() const { return UnrotatedBounds(*this); }

BoundingBox PlayerShip::GetCollisionBox() const { return GetBounds(); }

void PlayerShip::HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) {
  GameObject::HandleEvent(message, a, b, sender);
  if (message == kMessageBlocked) TakeBumpDamage();
}

void PlayerShip::TakeBumpDamage() {
  // The world has already turned the blocked part of the velocity around (or stopped it).
  // Held below the i32 range so that a runaway speed cannot overflow the conversion.
  const float halfSpeed = velocity.Length() * 0.5f;
  const int32_t damage = std::isnan(halfSpeed) ? 0 : static_cast<int32_t>(std::min(halfSpeed, 1.0e9f));
  const int32_t health = GetHealth();
  if (health <= damage) {
    if (progressRecord) progressRecord->shipHealth = 0;
    MarkForRemoval();
    return;
  }
  SetHealth(health - damage);
  if (progressRecord) progressRecord->shipHealth = health - damage;
}
