/*
 * Holds helpers the game objects share, for motion, facing, drawing, randomness and spawning.
 * FaceDirection and FireEnemyShot turn an object only when the direction is finite and non-zero.
 * The spawners create objects through the factory, set them up, and pass ownership to the world
 * with AddObject. Shots made here report to the world's hooks.
 */
#include "game/world/objects/ObjectSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/app/EngineContext.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/GameHooks.h"
#include "game/world/objects/Shots.h"

namespace objects {

// Example: with value 0.9, target 1 and step 0.2, the value reaches 1.1, is set to 1, and the
// answer is true. The step's sign alone picks the direction, so a step that points away from the
// target never arrives.
bool MoveTowards(float& value, float target, float step) {
  if (step > 0.0f) {
    value += step;
    if (value >= target) {
      value = target;
      return true;
    }
    return false;
  }
  if (step < 0.0f) {
    value += step;
    if (value <= target) {
      value = target;
      return true;
    }
    return false;
  }
  // A zero step never moves the value.
  return value == target;
}

matrix4 BillboardMatrix(const matrix4& view, const Vec3& position) {
  // The transpose of the view's rotation undoes it, so the quad turns with the camera. The view's
  // own translation does not carry over into the result.
  matrix4 m = view.Transposed();
  m.At(0, 3) = 0.0f;
  m.At(1, 3) = 0.0f;
  m.At(2, 3) = 0.0f;
  m.At(3, 0) = position.x;
  m.At(3, 1) = position.y;
  m.At(3, 2) = position.z;
  return m;
}

namespace {

// Rejects NaN, infinite and zero vectors before they can be normalised into a facing.
bool Usable(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.LengthSquared() > 0.0f;
}

}  // namespace

bool FaceDirection(PositionedObject& object, const Vec3& direction) {
  if (!Usable(direction)) return false;
  object.SetDirection(direction);
  return true;
}

bool FaceHorizontally(PositionedObject& object, const Vec3& direction) {
  // A direction that is purely vertical becomes zero here and leaves the facing unchanged.
  return FaceDirection(object, Vec3(direction.x, direction.y, 0.0f));
}

void FacePlusX(PositionedObject& object) {
  object.SetLookAt(object.GetPosition(), object.GetPosition() + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
}

namespace {

float ClampRatio(float ratio) {
  // A NaN would otherwise pass through std::clamp, so it is mapped to 0 first, which gives 0
  // degrees. A ratio of 1.0000001 is clamped to 1, which gives 90.
  if (std::isnan(ratio)) return 0.0f;
  return std::clamp(ratio, -1.0f, 1.0f);
}

constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

float AsinDegrees(float ratio) { return std::asin(ClampRatio(ratio)) * kRadiansToDegrees; }


// The shift drops the lowest bit of the world's random value.
uint32_t RandomNumber(World& world) { return static_cast<uint32_t>(world.Random()() >> 1); }

float BoxEdgeFromExtradata(float value) {
  // Negative and tiny values clamp to 0.05, and huge ones to 256.
  if (value == 0.0f || std::isnan(value)) return 1.0f;
  return std::clamp(value, kMinimumBoxEdge, kMaximumBoxEdge);
}

void DrawNamedMesh(EngineContext& engine, IRenderer& renderer, const std::string& textureName,
                   const std::string& meshName) {
  // An empty name clears stage 0, so the mesh is drawn untextured.
  renderer.SetTexture(0, textureName.empty() ? nullptr : engine.Texture(textureName));
  renderer.DrawVertexBuffer(engine.VertexBuffer(meshName));
}

void DrawNamedMeshAt(EngineContext& engine, IRenderer& renderer, const matrix4& world, const std::string& meshName) {
  renderer.SetTransform(kTransformWorld, world);
  renderer.DrawVertexBuffer(engine.VertexBuffer(meshName));
}

// The shot's own hooks come first; the world's are the fallback.
GameHooks* HooksOf(const Shot& shot, const World& world) { return shot.game ? shot.game : world.Hooks(); }

void PlaySoundAt(GameHooks* hooks, const std::string& soundName, const Vec3& position) {
  if (hooks) hooks->PlaySoundAt(soundName, position);
}

void SpawnExplosion(World& world, EngineContext& engine, const Vec3& position) {
  std::unique_ptr<GameObject> explosion = CreateObject(kObjectExplosion, &engine);
  if (!explosion) return;
  explosion->SetPosition(position);
  world.AddObject(std::move(explosion));
}

void FireEnemyShot(World& world, EngineContext& engine, const Vec3& start, const Vec3& aim, int32_t power,
                   float forward) {
  std::unique_ptr<GameObject> object = CreateObject(kObjectEnemyShot, &engine);
  auto* shot = dynamic_cast<Shot*>(object.get());
  if (!shot) return;
  shot->game = world.Hooks();
  const Vec3 line = aim - start;
  if (Usable(line)) {
    // A look-at whose up runs along the flight has no right vector (and no inverse).
    const bool alongUp = std::fabs(line.x) == 0.0f && std::fabs(line.z) == 0.0f;
    shot->SetLookAt(start, aim, alongUp ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f));
  } else {
    // With no usable line the shot keeps its default orientation and only gets the start position.
    shot->SetPosition(start);
  }
  shot->properties.SetInt("Power", power);
  shot->speedFactor = 40.0f;
  // The shot is pushed forward along its facing before it joins the world, so it starts `forward`
  // units ahead of `start`.
  shot->MoveForward(forward);
  world.AddObject(std::move(object));
}

}  // namespace objects
