#include "game/world/GameObject.h"

#include "engine/app/NullEngineContext.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/World.h"

// The pose stays the positioned object's own: only the classes that face +x with up +z at birth
// turn themselves (objects::FacePlusX); a guardian spawned in play tumbles about x from there.
GameObject::GameObject(int32_t objectType, EngineContext* engine) : type(objectType), engine_(engine) {}

EngineContext& GameObject::Engine() const { return engine_ != nullptr ? *engine_ : NullEngineContext::Instance(); }

GameObject::~GameObject() = default;

void GameObject::OnLoaded(World&) {}

void GameObject::Render(IRenderer&) {}

namespace {

// Single-precision steps do not add up exactly (0.25 less five times 0.05 leaves 7e-9); a timer
// this close to zero has run out.
constexpr float kTimerRoundingSlack = 1.0e-6f;

}  // namespace

bool GameObject::Update(World& world, float seconds) {
  if (lifeTimer > 0.0f) {
    lifeTimer -= seconds;
    if (lifeTimer <= kTimerRoundingSlack) removeFlag = 1;
  }
  RotateAboutAxis(Vec3(0.0f, 0.0f, 1.0f), seconds * yawRate);
  RotateAboutAxis(GetRight(1.0f), seconds * pitchRate);
  return world.MoveObject(this, velocity * seconds);
}

void GameObject::Integrate(World&) {
  yawRate += yawAcceleration * kPhysicsStep;
  pitchRate += pitchAcceleration * kPhysicsStep;
  velocity += acceleration * kPhysicsStep;
  constexpr float kDamping = 0.8f;
  acceleration *= kDamping;
  velocity *= kDamping;
  yawAcceleration *= kDamping;
  yawRate *= kDamping;
  pitchAcceleration *= kDamping;
  pitchRate *= kDamping;
}

BoundingBox GameObject::GetWorldBox() const {
  BoundingBox box = localBox;
  // An empty box has its corners at the float limits, and a world box made from them would
  // span the whole world and collide with everything; it stands for a point at the origin.
  if (box.IsEmpty()) box.Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  box.TransformCorners(GetTransform());
  return box;
}

BoundingBox GameObject::GetBounds() const {
  const BoundingBox world = GetWorldBox();
  BoundingBox bounds;
  for (int corner = 0; corner < 8; ++corner) bounds.AddPoint(world.GetCorner(corner));
  return bounds;
}

BoundingBox GameObject::GetCollisionBox() const { return GetBounds(); }

void GameObject::HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject*) {
  if (message == kMessageRemoved && owner) owner->HandleEvent(kMessageSpawnRemoved, a, b, this);
}

void GameObject::SetMesh(const std::string& name) {
  meshName = name;
  localBox = Engine().MeshBounds(name);
  if (localBox.IsEmpty()) localBox.Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void GameObject::DrawMesh(IRenderer& renderer, const std::string& textureName) const {
  renderer.SetTexture(0, textureName.empty() ? nullptr : Engine().Texture(textureName));
  renderer.DrawVertexBuffer(Engine().VertexBuffer(meshName));
}
