/*
 * Drives a character who idles and, on roughly one update in a hundred, starts a walk of random
 * length in one of the four axis directions. StartWalking tests each drawn direction against the
 * world box he would fill if he faced it. Update then counts the walk down and stops him when it
 * runs out.
 */
#include "game/world/objects/Jake.h"

#include "engine/graphics/PositionedObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

const Vec3 kDirections[4] = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

}  // namespace

Jake::Jake(EngineContext* engine) : GameObject(kObjectJake, engine) { SetMesh("Jake"); }

// Param 1 of his extradata record decides whether he starts out walking.
void Jake::OnLoaded(World& world) { walking = world.GetExtradata(extradataId).param1; }

void Jake::Render(IRenderer& renderer) {
  if (meshName.empty()) return;
  DrawMesh(renderer, "");
}

bool Jake::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  if (walking) {
    walkTimer -= seconds;
    // This is set after the base update has run, so the new velocity takes effect on the next
    // update.
    velocity = walkDirection * (kWalkSpeedFactor * seconds);
    if (walkTimer <= 0.0f) {
      velocity = Vec3();
      walking = 0;
      walkTimer = 0.0f;
    }
  } else if (objects::RandomNumber(world) % 100 == 99) {
    StartWalking(world);
  }
  return moved;
}

BoundingBox Jake::BoundsFacing(const Vec3& direction) const {
  // He is turned on a copy of his pose, so he himself turns only once a direction has proved free.
  PositionedObject pose = *this;
  pose.SetDirection(direction);
  BoundingBox turned = localBox;
  turned.TransformCorners(pose.GetTransform());
  BoundingBox bounds;
  // All eight corners of the turned box go into fresh bounds, which stay axis-aligned for the
  // world's test.
  for (int corner = 0; corner < 8; ++corner) bounds.AddPoint(turned.GetCorner(corner));
  return bounds;
}

void Jake::StartWalking(World& world) {
  walking = 1;
  // Walks last 2.0 to 6.9 s: a roll of 37 gives 3.7 + 2.0 = 5.7 s.
  walkTimer = static_cast<float>(objects::RandomNumber(world) % 50) * 0.1f + 2.0f;
  for (int32_t attempt = 0; attempt < kDirectionTries; ++attempt) {
    const Vec3& direction = kDirections[objects::RandomNumber(world) % 4];
    if (world.BoxCollides(this, BoundsFacing(direction))) continue;
    walkDirection = direction;
    SetDirection(direction);
    return;
  }
  // Wedged in: he stays where he is and tries again another time.
  walking = 0;
  walkTimer = 0.0f;
}
