// `GameObject`: the base of every thing that lives in a world besides blocks - the player, the
// ship, shots, explosions, enemies, doors, pick-ups, stations and scenery.
//
// It adds to the positioned 3D object a property map ("Health", "Power"), simple rotational and
// linear physics, a local bounding box, the type number and identity, a mesh name, an
// interaction range, an owner and a few flags. Objects are made by CreateObject
// (ObjectFactory.h) and owned by the world that holds them, which calls the virtual operations
// below and deletes the object when it is removed.
//
// Objects reach assets through the EngineContext they were made with (may be null: then they
// draw nothing and measure their mesh as a zero-size box). They reach the world only through
// the World passed to their operations.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ParamMap.h"
#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/PositionedObject.h"
#include "engine/graphics/Vec3.h"

class EngineContext;
class IRenderer;
class World;

// Messages of GameObject::HandleEvent.
enum ObjectMessage : int32_t {
  kMessageRemoved = 1,       // the object is being removed (after the hooks' OnObjectRemoved, before deletion)
  kMessageSpawnRemoved = 2,  // an object this one owns is being removed; sender = that object
  kMessageBlocked = 3,       // World::MoveObject was blocked
};

// Render layers (the world draws them in the order 0, 4, 1, 2, 3).
enum RenderLayer : int32_t {
  kLayerOrdinary = 0,
  kLayerExplosions = 2,  // explosions and shields
  kLayerBlinking = 3,    // blinking lights
  kLayerShots = 4,
};

// Length of one physics step of the world.
inline constexpr float kPhysicsStep = 0.02f;

class GameObject : public PositionedObject {
 public:
  // Sets the type; the pose is the positioned object's first one (at the origin, facing +z, up +y).
  GameObject(int32_t objectType, EngineContext* engine);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // ---------------- virtual operations (slots 5 to 12 after PositionedObject's)
  ~GameObject() override;
  // Once after the world loader added it; classes read their Extradata here.
  virtual void OnLoaded(World& world);
  // Draws in object space (the world has set the object's world matrix).
  virtual void Render(IRenderer& renderer);
  // Life timer (it runs out at 0, give or take float rounding), rotation and movement by
  // velocity x seconds; returns World::MoveObject's answer.
  virtual bool Update(World& world, float seconds);
  // One 0.02-second physics step; the world argument is not used by the base.
  virtual void Integrate(World& world);
  // The local box with its eight cached corners transformed by the world matrix (min and max
  // stay the local ones). An empty local box counts as a zero-size box at the origin.
  virtual BoundingBox GetWorldBox() const;
  // The axis-aligned world box around the eight corners of GetWorldBox.
  virtual BoundingBox GetBounds() const;
  // The box used for blocking and contacts: GetBounds.
  virtual BoundingBox GetCollisionBox() const;
  // Message 1 is forwarded to the owner as message 2 with this object as sender.
  virtual void HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender);

  // ---------------- plain operations
  std::string GetMeshName() const { return meshName; }
  void MarkForRemoval() { removeFlag = 1; }
  void SetOwner(GameObject* newOwner) { owner = newOwner; }
  // The engine the object was made with; the stand-in NullEngineContext for one made without.
  EngineContext& Engine() const;
  int32_t GetHealth() const { return ParamMap::GetInt(properties, "Health"); }
  void SetHealth(int32_t health) { ParamMap::SetInt(properties, "Health", health); }
  bool IsFree() const { return freeObject != 0; }
  // Whether a world holds this object (in a sector list, its free set, or about to add it).
  bool IsInWorld() const { return home_ != Home::None; }

  // ---------------- fields, in record order
  ParamMap properties;                // "Health", "Power" as decimal text
  float yawAcceleration = 0.0f;       // degrees / s^2 about the world vertical
  float yawRate = 0.0f;               // degrees / s
  float pitchAcceleration = 0.0f;     // degrees / s^2 about the object's right axis
  float pitchRate = 0.0f;             // degrees / s
  Vec3 acceleration;                  // units / s^2
  Vec3 velocity;                      // units / s
  float speedFactor = 0.0f;           // flight speed of shots
  BoundingBox localBox;               // object space: x right, y up, z forward
  int32_t type = 0;                   // ObjectType 1..30
  int32_t renderLayer = kLayerOrdinary;
  float zAngle = 0.0f;                // degrees, from and to the world file
  float yAngle = 0.0f;                // degrees, from and to the world file
  int32_t extradataId = 0;            // 0 = none
  uint8_t removeFlag = 0;             // the world removes the object at its next step
  int32_t spawnTileX = 0;             // absolute tile of the load position
  int32_t spawnTileY = 0;
  float lifeTimer = 0.0f;             // seconds left; 0 = unlimited
  std::string meshName;
  float interactionRange = 1.0f;
  GameObject* owner = nullptr;        // not owned; hears of this object's removal
  int32_t id = 0;                     // 1, 2, 3 ... in world-file load order; 0 for objects made in play
  uint8_t freeObject = 0;             // kept in the world's free set (shots, explosions)
  uint8_t interactive = 0;            // usable by the player or seen by enemies

  // ---------------- objects (game/world/objects): additions of the object classes
  // A walker standing on no block has had that reported; cleared once it stands on one again, so
  // the report comes once per stretch without a floor instead of at every step.
  mutable uint8_t missingFloorReported = 0;

 protected:
  // meshName = name; localBox = the mesh's bounds. A mesh that is missing (or no engine) gives
  // a zero-size box at the object's origin: an empty box would turn into one spanning the
  // whole world once its corners are transformed.
  void SetMesh(const std::string& name);
  // The common textured-mesh drawing: texture `textureName` on stage 0 (none for an empty name),
  // then the vertex buffer of the mesh. Draws nothing without an engine.
  void DrawMesh(IRenderer& renderer, const std::string& textureName) const;

 private:
  friend class World;
  // Where the world keeps the object; managed by World only, so that taking an object out
  // never searches a container its position no longer matches.
  enum class Home : uint8_t { None, Sector, Free, Pending };

  EngineContext* engine_ = nullptr;
  Home home_ = Home::None;
  int32_t homeSectorX_ = 0;    // the sector whose list holds it (Home::Sector)
  int32_t homeSectorY_ = 0;
  uint64_t freeSequence_ = 0;  // its key in the free set (Home::Free): creation order
  bool removing_ = false;      // World::RemoveObject ran; deletion waits for the open walk

  // ---------------- update, movement and collision (WorldUpdate.cpp)
  // The collision box as the running contact pass first took it: every object meets many
  // partners per pass, and its box costs a matrix inverse and eight corner transforms.
  uint64_t contactPass_ = 0;
  BoundingBox contactBox_;
};
