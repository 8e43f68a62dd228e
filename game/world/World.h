// `World`: one loaded level - a sparse, unbounded plane of 16 by 16-tile sectors, the game
// objects in them and in the set of free objects (shots, explosions), the per-object Extradata
// records, two colours, a flag word, a description, the game-play state's hooks and the bounds
// of the sectors read from the file.
//
// This file declares the model and its bookkeeping (World.cpp) and the world file
// (WorldFile.cpp); geometry, rendering, update, movement, rays and walking add their own
// sections below, each defined in its own file.
//
// Ownership: the world owns every object in its sector lists, its free set and its pending
// list, and deletes them on removal and on Clear. Sectors own their tiles and batches. The
// game hooks and the engine are not owned.
//
// Walks: code that walks the sector map or object lists while objects may act (updates,
// contacts, hooks) opens a WalkScope (the ForEach helpers do). While one is open the
// containers keep their shape: objects added go to a pending list, objects taken out leave a
// null entry behind (sector lists and the free set), objects removed are deleted only when the
// last walk closes. Closing the last walk drops the null entries, deletes removed objects and
// adds the pending ones in the order they were added. Code inside a walk that reads the
// containers directly must skip null entries.
//
// Order of free objects: by the order they entered the world (a sequence number), so that a
// run is repeatable; the set is not ordered by address.
//
// Layering: engine/* only. The game is reached through the GameHooks interface (contacts,
// removals, shot hits, sounds); assets and sounds through the EngineContext the world holds (may be null).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Vec3.h"
#include "game/world/Extradata.h"
#include "game/world/GameObject.h"
#include "game/world/Sector.h"
#include "game/world/TilePos.h"

class Camera;
class EngineContext;
class GameHooks;
class IRenderer;
class Stream;
class WorldFileCheck;

// World flags.
inline constexpr uint32_t kWorldIndoor = 0x01;

// The default ambient and diffuse colour.
inline constexpr uint32_t kWorldDefaultColour = 0xFFC0C0C0;

// Useful heights lie strictly between these planes (the world's floor and ceiling).
inline constexpr float kWorldFloorZ = -20.0f;
inline constexpr float kWorldCeilingZ = 20.0f;

// World file chunk ids.
enum WorldFileChunk : uint16_t {
  kChunkWorld = 256,
  kChunkWorldSettings = 257,
  kChunkSectorHeader = 512,
  kChunkTile = 513,
  kChunkBlock = 514,
  kChunkObject = 768,
  kChunkExtradata = 1024,
};

using SectorKey = std::pair<int32_t, int32_t>;  // (sector x, sector y): ordered by x, then y
using SectorMap = std::map<SectorKey, Sector>;
using FreeObjectMap = std::map<uint64_t, GameObject*>;  // sequence -> object (null inside a walk)
using ExtradataMap = std::map<int32_t, Extradata>;

class World {
 public:
  World();
  // Copies every setting, the sectors' tiles and the extradata, but no objects and no hooks: a
  // world's objects have one owner, and the hooks are the owner's. (Copies serve the game-play state's prototypes, which hold none.)
  World(const World& other);
  World& operator=(const World& other);
  ~World();

  // Deletes every object (no hook, no message), drops sectors and extradata, bounds 0 and
  // the ship and player pointers null. Keeps the step accumulator, the animation clock, the
  // colours, flags, description, game hooks and engine.
  void Clear();

  // ---------------- sectors
  // The sector under the TilePos's sector x and y, made (16 x 16 empty tiles) when absent.
  Sector& GetOrCreateSector(const TilePos& tile);
  Sector& GetOrCreateSector(int32_t sectorX, int32_t sectorY);
  Sector* FindSector(int32_t sectorX, int32_t sectorY);
  const Sector* FindSector(int32_t sectorX, int32_t sectorY) const;
  const SectorMap& Sectors() const { return sectors_; }
  // Outside the bounds of the sectors read from the file.
  bool IsOutsideBounds(int32_t sectorX, int32_t sectorY) const;
  int32_t MinSectorX() const { return minSectorX_; }
  int32_t MinSectorY() const { return minSectorY_; }
  int32_t MaxSectorX() const { return maxSectorX_; }
  int32_t MaxSectorY() const { return maxSectorY_; }

  // ---------------- objects
  // Takes the object: a free one (free-object byte set) into the free set, any other to the
  // end of the list of the sector under its position. Returns it (null for null).
  GameObject* AddObject(std::unique_ptr<GameObject> object);
  // Sets the object's free-object byte and adds it to the free set (spawned enemies, shots).
  GameObject* AddFreeObject(std::unique_ptr<GameObject> object);
  // The hooks' OnObjectRemoved, message 1, then the object leaves the world and is deleted (once the open
  // walk, if any, has closed). An object this world does not hold is left alone (logged).
  void RemoveObject(GameObject* object);
  // The object leaves the world without hook, message or deletion; the caller owns it
  // again. Null, an object this world does not hold or one already being removed: null.
  std::unique_ptr<GameObject> DetachObject(GameObject* object);
  // Moves the object; when the sector changes it also moves to the end of the new sector's list.
  void SetObjectPosition(GameObject* object, const Vec3& position);
  // Moves every sector object whose position lies in another sector to the end of that
  // sector's list (map order, list order). Does nothing while a walk is open.
  void RehomeObjects();
  const FreeObjectMap& FreeObjects() const { return freeObjects_; }
  // Objects in sector lists (null entries not counted).
  size_t SectorObjectCount() const;

  GameObject* Ship() const { return ship_; }
  void SetShip(GameObject* ship) { ship_ = ship; }
  GameObject* Player() const { return player_; }
  void SetPlayer(GameObject* player) { player_ = player; }

  // ---------------- walks
  class WalkScope {
   public:
    explicit WalkScope(World& world) : world_(world) { world_.BeginWalk(); }
    ~WalkScope() { world_.EndWalk(); }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

   private:
    World& world_;
  };
  bool IsWalking() const { return walkDepth_ > 0; }
  // f(GameObject&) for each free object in set order.
  template <class F>
  void ForEachFreeObject(F&& f) {
    WalkScope walk(*this);
    for (auto& entry : freeObjects_)
      if (GameObject* object = entry.second) f(*object);
  }
  // f(GameObject&) for each object of one sector's list in order.
  template <class F>
  void ForEachObjectOf(Sector& sector, F&& f) {
    WalkScope walk(*this);
    for (size_t i = 0; i < sector.objects.size(); ++i)
      if (GameObject* object = sector.objects[i]) f(*object);
  }
  // f(Sector&, GameObject&) for every sector object, map order then list order.
  template <class F>
  void ForEachSectorObject(F&& f) {
    WalkScope walk(*this);
    for (auto& entry : sectors_)
      for (size_t i = 0; i < entry.second.objects.size(); ++i)
        if (GameObject* object = entry.second.objects[i]) f(entry.second, *object);
  }

  // ---------------- contacts and settings
  // Tells the hooks, when there are any, that `a` touches `b`.
  void RaiseContact(GameObject* a, GameObject* b) const;

  uint32_t AmbientColour() const { return ambientColour_; }
  void SetAmbientColour(uint32_t argb) { ambientColour_ = argb; }
  uint32_t DiffuseColour() const { return diffuseColour_; }
  void SetDiffuseColour(uint32_t argb) { diffuseColour_ = argb; }
  uint32_t Flags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  const std::string& Description() const { return description_; }
  void SetDescription(const std::string& text) { description_ = text; }
  EngineContext* Engine() const { return engine_; }
  void SetEngine(EngineContext* engine) { engine_ = engine; }
  float StepAccumulator() const { return stepAccumulator_; }
  float AnimationClock() const { return animationClock_; }

  // The one source of randomness of the objects; seed it for repeatable runs.
  std::mt19937& Random() { return random_; }
  void SeedRandom(uint32_t seed) { random_.seed(seed); }

  // ---------------- extradata
  // The stored record, or an empty one (all zero, empty text) for an unknown id.
  const Extradata& GetExtradata(int32_t id) const;
  void SetExtradata(int32_t id, const Extradata& record);
  // The smallest id >= 1 without a record; an empty record is stored under it.
  int32_t NewExtradataId();
  void EraseExtradata(int32_t id);
  const ExtradataMap& AllExtradata() const { return extradata_; }

  // ---------------- world file (WorldFile.cpp)
  // Replaces the content with the file's. False when the first chunk is missing or is not 256
  // (the world is then empty). A damaged or refused sector ends the sectors; what was read
  // before it stays and the load still succeeds. `readWhole`, when given, tells whether the
  // file was read whole: false when what was read differs from what the file declares (a
  // damaged sector and all behind it, children of the world chunk behind a damaged one or of an
  // unknown id, a record or description that does not fill its chunk exactly, blocks behind a
  // tile's count, a sector that comes twice, an object in a sector the file does not hold, an
  // object with an unusable pose, bytes behind the last sector), so that the world holds only
  // part of it; the first such mismatch is logged (WorldFileCheck). Records the format itself
  // skips (unknown object types, unset decorations) do not count.
  // Call BuildGeometry afterwards.
  bool Load(Stream& stream, bool* readWhole = nullptr);
  // Writes the whole file; false when a sector could not be written.
  bool Save(Stream& stream);

  // ---------------- geometry (WorldGeometry.cpp)
  // Sector::BuildGeometry of the sector under the tile (made when absent); the editor's rebuild.
  void BuildSectorGeometry(const TilePos& tile, IRenderer* renderer);
  // Sector::BuildGeometry of every sector in map order; called after Load, and with the next
  // renderer after ReleaseDrawnGeometry.
  void BuildGeometry(IRenderer* renderer);
  // Gives every sector's vertex buffers back to `renderer`, which goes: their handles mean
  // nothing to the next one (Sector::ReleaseBatches).
  void ReleaseDrawnGeometry(IRenderer* renderer);

  // ---------------- rendering (WorldRender.cpp)
  // Draws the block batches of the 5 x 5 sectors around a point 32 units ahead of the camera,
  // the floor and ceiling planes over those sector squares, then their objects and the free
  // objects in the layer order 0, 4, 1, 2, 3.
  void Render(const Camera& camera, IRenderer& renderer);
  // The objects of one render layer: the free ones, then those of the existing sectors of the
  // range (x outer, y inner), each under its own world matrix.
  void RenderLayer(IRenderer& renderer, int32_t layer, int32_t firstSectorX, int32_t firstSectorY,
                   int32_t lastSectorX, int32_t lastSectorY);
  // The editor and tests place the clock that picks the animated batches' frame; seconds in
  // [0, 1) (the update advances it).
  void SetAnimationClock(float seconds) { animationClock_ = seconds; }

  // ---------------- update, movement and collision (WorldUpdate.cpp, WorldMovement.cpp)
  // One frame: the animation clock, the objects of the 5 x 5 sectors around `centre` and the
  // free objects in fixed steps of kPhysicsStep (Update for every piece of time, Integrate once
  // per completed step), the contact pass over the whole world, then re-homing. At most
  // kMaxStepsPerUpdate full steps run per call; a longer backlog is dropped. A time that is not
  // a number, or not above 0, updates no object.
  void Update(const TilePos& centre, float seconds);
  static constexpr int32_t kMaxStepsPerUpdate = 250;
  // Moves the object's box in steps of 0.1 per axis, bouncing off blocks and blocking objects.
  // True when the whole move went without a block; a blocked step also sends message 3. A
  // displacement (or position) that is not finite moves nothing and answers false; a move of
  // more than movesteps::kMaxStepsPerMove steps stops there and answers false.
  bool MoveObject(GameObject* object, const Vec3& displacement);
  // The box, placed for the mover, is blocked by an object, leaves the height range or the
  // world's reach (game/world/WorldReach.h) or overlaps a solid block (shapes 0..13, 21).
  bool BoxCollides(GameObject* mover, const BoundingBox& box);
  // The object part of BoxCollides; raises the contact hook (mover, blocker) for the blocker.
  bool ObjectsBlock(GameObject* mover, const BoundingBox& box);
  // The surface height under an object: of the walkable blocks of its tile, the surface nearest
  // its z and at most 0.5 above it; 0 when none (or no sector).
  float FloorHeightUnder(const GameObject& object) const;
  // The same for a point, without the 0.5 limit.
  float FloorHeightAt(const Vec3& point) const;
  // Which object types raise contacts with each other (either order) and which stop a mover.
  // The rules keep the kinds as bits of 32-bit words, which every ObjectType must fit.
  static constexpr int32_t kRuleWordBits = 32;
  static bool ContactRule(const GameObject& a, const GameObject& b);
  static bool BlockingRule(const GameObject& mover, const GameObject& other);
  static bool ContactTypes(int32_t a, int32_t b);
  static bool BlockingTypes(int32_t mover, int32_t other);
  // Shapes that stop a moving box.
  static bool IsBoxSolidShape(int32_t shape);

  // ---------------- rays, line of sight and picking (WorldRays.cpp)
  // Where the segment first meets block geometry, or the floor or ceiling plane, with the face's
  // normal; false when it meets neither between start and end.
  bool SegmentHitsBlocks(const Vec3& start, const Vec3& end, Vec3& hit, Vec3& normal) const;
  // The sector object whose mesh the ray meets first within |direction| of the start, unless a
  // block is met before it; the hit point and normal in world space. Only the sectors whose
  // objects' bounds the ray meets are looked into; those bounds are measured when a ray needs
  // them after the world changed objects or an update pass began (ForgetObjectBounds).
  GameObject* RayHitsObject(const Vec3& start, const Vec3& direction, float maxDistance, const GameObject* ignore,
                            Vec3& hit, Vec3& normal) const;
  // Objects moved, turned or reshaped: the next shot ray measures their sectors' bounds again.
  // The world calls it itself for every change it makes and at the start of every update pass.
  void ForgetObjectBounds() const { objectBoundsKnown_ = false; }
  // The nearest interactive sector object whose interaction range holds the start and whose mesh
  // the line meets in front of it, unless a block hides it.
  GameObject* PickObject(const Vec3& start, const Vec3& direction, float maxDistance,
                         const GameObject* ignore) const;
  // Whether the observer sees the target (the target's interaction range bounds the sight).
  bool HasLineOfSight(const GameObject& observer, const GameObject* target) const;
  // The editor's pick: the first tile the segment meets a block in, and the first block of it
  // (list order) the segment meets; else the tile where it meets z = 0 after reaching the floor
  // or ceiling plane, index 0. False when it meets nothing.
  bool PickBlock(const Vec3& start, const Vec3& end, TilePos& tile, int32_t& blockIndex) const;

  // ---------------- walking over blocks and door crossing (WorldWalk.cpp)
  // Walks the walker by the displacement: tile edges are crossed only onto blocks that meet the
  // one stood on edge to edge, fences and solid blocks reaching 0.3 into its height stop it.
  // False when the walk ended at a door: doorFlag is then 1 and doorTile the door block's tile;
  // true otherwise (doorFlag 0), and the walker is set onto the floor under it.
  bool MoveWalker(GameObject* walker, const Vec3& displacement, uint8_t& doorFlag, TilePos& doorTile);
  // One 0.1-unit step of a walk; true = blocked. Only a block with a door side facing the step
  // sets doorFlag, always together with doorTile; where the door leads is the caller's.
  bool WalkBlocked(GameObject* walker, const BoundingBox& box, uint8_t& doorFlag, int32_t dx, int32_t dy,
                   TilePos& doorTile);
  // May a walker standing on `stood` in `from` step (dx, dy) into `to`? The sector of `to` is
  // made when absent.
  bool StepAllowed(const GameObject& walker, const TilePos& from, const Block* stood, const TilePos& to, int32_t dx,
                   int32_t dy);
  // A fence with a barrier at height `height` on the edge between the two tiles (both sectors
  // are made when absent).
  bool FenceBetween(const TilePos& from, const TilePos& to, int32_t dx, int32_t dy, float height);
  // The first block of the tile with a door side whose bottom lies within 0.5 of the height
  // (any height for -200); an empty block (0, 0, -1) when none.
  Block FindDoorBlock(const TilePos& tile, float height) const;
  // Walk-solid shapes (0..5, 10..13, 21).
  static bool IsWalkSolidShape(int32_t shape);
  // Solid blocks reach into a walker's height only by more than this.
  static constexpr float kWalkOverlap = 0.3f;
  // How far above a walker's feet the surface it stands on may be (and 0.2 more below them).
  static constexpr float kStandTolerance = 0.51f;
  // The tile at a position of the map, or an empty tile when its sector does not exist.
  const Tile& TileAt(const TilePos& tile) const;

  // ---------------- objects (game/world/objects)
  // What the world tells the game-play state (contacts, removals) and the objects ask of it
  // (shot hits, positional sounds); null in the editor and in tests without a game.
  GameHooks* Hooks() const { return gameHooks_; }
  void SetGameHooks(GameHooks* hooks) { gameHooks_ = hooks; }

 private:
  GameHooks* gameHooks_ = nullptr;  // not owned

 private:
  void BeginWalk() { ++walkDepth_; }
  void EndWalk();
  // Applies what a closed walk deferred.
  void FinishWalk();
  // Puts an object into its container now (no walk open) and records where it is.
  void Insert(GameObject* object);
  // Takes an object out of its container (a null entry while walking); true when it was held.
  bool TakeOut(GameObject* object);
  // Deletes an object the world has let go of; clears pointers that name it.
  void Destroy(GameObject* object);
  void DeleteAllObjects();
  void CopySettingsFrom(const World& other);
  // The file's chunks from a stream; Load hands it the file's bytes in memory when it can.
  // `check` hears of every mismatch between what the file declares and what it holds.
  bool LoadContent(Stream& stream, WorldFileCheck& check);

  // ---------------- update, movement and collision: private part (WorldUpdate.cpp)
  // Contacts of every sector object (map order, list order), then of every free object.
  void ContactPass();
  // What a contact pass looks up once instead of once per object (WorldUpdate.cpp).
  struct ContactPassState;
  struct ContactNeighbours;
  // The contacts of one object with the free objects and the objects of the 3 x 3 sectors
  // around its sector, until the object is flagged for removal.
  void ContactsOf(const ContactPassState& pass, const ContactNeighbours& around, GameObject& object);
  // The object's collision box, taken once per contact pass.
  const BoundingBox& ContactBoxOf(GameObject& object) const;
  uint64_t contactPass_ = 0;  // number of the running (or last) contact pass

  // The box around the bounds of each sector's listed objects, in map order (WorldRays.cpp);
  // `unbounded` when one of them is not finite, so that the sector is always looked into.
  struct SectorObjectBounds {
    const Sector* sector;
    BoundingBox box;
    bool unbounded;
  };
  void MeasureObjectBounds() const;
  mutable std::vector<SectorObjectBounds> objectBounds_;
  mutable bool objectBoundsKnown_ = false;

  SectorMap sectors_;
  FreeObjectMap freeObjects_;
  float stepAccumulator_ = 0.0f;
  float animationClock_ = 0.0f;
  ExtradataMap extradata_;
  int32_t minSectorX_ = 0;
  int32_t minSectorY_ = 0;
  int32_t maxSectorX_ = 0;
  int32_t maxSectorY_ = 0;
  GameObject* ship_ = nullptr;
  GameObject* player_ = nullptr;
  uint32_t ambientColour_ = kWorldDefaultColour;
  uint32_t diffuseColour_ = kWorldDefaultColour;
  uint32_t flags_ = 0;
  std::string description_;
  EngineContext* engine_ = nullptr;
  std::mt19937 random_;

  // Bookkeeping of walks.
  int32_t walkDepth_ = 0;
  uint64_t nextFreeSequence_ = 1;
  std::vector<GameObject*> pending_;   // added during a walk, in order (owned)
  std::vector<GameObject*> doomed_;    // removed during a walk, deleted when it closes (owned)
  bool hasNullEntries_ = false;        // some container holds null entries to drop
};
