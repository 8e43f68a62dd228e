// Rays through the world: where a shot's segment meets the blocks or the floor and ceiling
// planes, which object a shot's ray meets first, which usable object the player looks at, the
// enemies' line of sight, and the editor's block pick.
//
// All of them walk the tile grid from the start along the line (TileWalk) and test the geometry
// of each tile they visit; the object queries test the candidates' meshes first and then let the
// first block in front of the start veto the answer. Queries never change the world.
#include <cmath>

#include "engine/app/EngineContext.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/XMesh.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/MoveSteps.h"
#include "game/world/SectorRange.h"
#include "game/world/TileWalk.h"
#include "game/world/World.h"

namespace {

// Far enough along the direction to leave any tile.
constexpr float kTileRayReach = 200000.0f;
// Objects farther than this are never hit or picked.
constexpr float kNoObjectYet = 50000.0f;

const Plane kFloorPlane(0.0f, 0.0f, 1.0f, -kWorldFloorZ);
const Plane kCeilingPlane(0.0f, 0.0f, 1.0f, -kWorldCeilingZ);
const Plane kGroundPlane(0.0f, 0.0f, 1.0f, 0.0f);

// The tile of an absolute tile coordinate; false when its sector number is out of range.
bool TileOfAbsolute(int64_t x, int64_t y, TilePos& tile) {
  auto floorDiv = [](int64_t t) { return t >= 0 ? t / kSectorTiles : -((-t + kSectorTiles - 1) / kSectorTiles); };
  const int64_t sx = floorDiv(x);
  const int64_t sy = floorDiv(y);
  if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) return false;
  tile.sectorX = static_cast<int32_t>(sx);
  tile.sectorY = static_cast<int32_t>(sy);
  tile.tileX = static_cast<int32_t>(x - sx * kSectorTiles);
  tile.tileY = static_cast<int32_t>(y - sy * kSectorTiles);
  return true;
}

// Calls visit(tile, sector or null) for each tile along the line from `start` in the ground
// direction of `direction`, until visit answers true, the walk leaves the world's sector bounds,
// or it has gone past `limit`.
template <class Visit>
void WalkTiles(const World& world, const Vec3& start, const Vec3& direction, float limit, Visit&& visit) {
  const TilePos first = WorldToTilePos(start);
  TileWalk walk(first.AbsoluteX(), first.AbsoluteY(), start, direction, limit);
  for (;;) {
    TilePos tile;
    if (!TileOfAbsolute(walk.TileX(), walk.TileY(), tile)) return;
    if (world.IsOutsideBounds(tile.sectorX, tile.sectorY)) return;
    if (visit(tile, world.FindSector(tile.sectorX, tile.sectorY))) return;
    if (!walk.Advance()) return;
  }
}

// The tile's own triangles against the ray from `start` along `direction`; the hit in world space.
bool HitTileGeometry(const Sector& sector, const TilePos& tile, const Vec3& start, const Vec3& direction, Vec3& hit,
                     Vec3& normal) {
  const XMesh& geometry = sector.tiles.GetCell(tile.tileX, tile.tileY).geometry;
  if (geometry.GetFaceCount() == 0) return false;
  const Vec3 origin = sectorrange::TileOrigin(tile);
  const Vec3 local = start - origin;
  Vec3 localHit;
  if (!geometry.IntersectSegment(local, local + direction * kTileRayReach, localHit, &normal)) return false;
  hit = localHit + origin;
  return true;
}

// Whether a point of the floor or ceiling plane belongs to the tile being visited: inside its
// square, or in it by the world's own position-to-tile rule (which puts exact negative whole
// numbers one tile lower).
bool PointInTile(const Vec3& point, const TilePos& tile) {
  const double ax = static_cast<double>(tile.AbsoluteX());
  const double ay = static_cast<double>(tile.AbsoluteY());
  if (ax <= point.x && point.x < ax + 1.0 && ay <= point.y && point.y < ay + 1.0) return true;
  return WorldToTilePos(point) == tile;
}

// Where the line start-end meets the plane, when that point lies on the segment.
bool PlanePointOnSegment(const Plane& plane, const Vec3& start, const Vec3& end, Vec3& point) {
  if (!plane.IntersectLine(start, end, point)) return false;
  const float t = ProjectPointOnLine(point, start, end);
  return t >= 0.0f && t <= 1.0f;
}

// Where the line start-end meets the plane, when that point does not lie behind the start.
bool PlanePointAhead(const Plane& plane, const Vec3& start, const Vec3& end, Vec3& point) {
  return plane.IntersectLine(start, end, point) && ProjectPointOnLine(point, start, end) >= 0.0f;
}

// The distance from `start` to the block met first along the walk, when one is met.
bool FirstBlockDistance(const World& world, const Vec3& start, const Vec3& direction, float limit, float& distance) {
  bool found = false;
  WalkTiles(world, start, direction, limit, [&](const TilePos& tile, const Sector* sector) {
    if (!sector) return false;
    Vec3 hit;
    Vec3 normal;
    if (!HitTileGeometry(*sector, tile, start, direction, hit, normal)) return false;
    distance = (hit - start).Length();
    found = true;
    return true;
  });
  return found;
}

// The object's world matrix and the one that takes world points into its own space (the world
// matrix itself when it has no inverse).
struct ObjectSpace {
  matrix4 toWorld;
  matrix4 toObject;
};

ObjectSpace SpaceOf(const GameObject& object) {
  ObjectSpace space;
  space.toWorld = object.GetTransform();
  if (!space.toWorld.getInverse(space.toObject)) space.toObject = space.toWorld;
  return space;
}

const XMesh* MeshOf(const World& world, const GameObject& object) {
  if (object.meshName.empty()) return nullptr;
  return world.Engine().Mesh(object.meshName);
}

}  // namespace

// ---------------------------------------------------------------- shots against blocks

bool World::SegmentHitsBlocks(const Vec3& start, const Vec3& end, Vec3& hit, Vec3& normal) const {
  if (!movesteps::IsFinite(start) || !movesteps::IsFinite(end)) return false;
  const Vec3 direction = end - start;
  const float lengthSquared = direction.LengthSquared();
  Vec3 floorPoint;
  Vec3 ceilingPoint;
  const bool hasFloor = PlanePointOnSegment(kFloorPlane, start, end, floorPoint);
  const bool hasCeiling = PlanePointOnSegment(kCeilingPlane, start, end, ceilingPoint);

  bool result = false;
  WalkTiles(*this, start, direction, std::sqrt(lengthSquared), [&](const TilePos& tile, const Sector* sector) {
    Vec3 blockHit;
    Vec3 blockNormal;
    if (sector && HitTileGeometry(*sector, tile, start, direction, blockHit, blockNormal)) {
      // The first block along the line decides: hit within the segment or nothing at all.
      if ((blockHit - start).LengthSquared() <= lengthSquared) {
        hit = blockHit;
        normal = blockNormal;
        result = true;
      }
      return true;
    }
    if (hasFloor && PointInTile(floorPoint, tile)) {
      hit = floorPoint;
      normal = Vec3(0.0f, 0.0f, 1.0f);
      result = true;
      return true;
    }
    if (hasCeiling && PointInTile(ceilingPoint, tile)) {
      hit = ceilingPoint;
      normal = Vec3(0.0f, 0.0f, -1.0f);
      result = true;
      return true;
    }
    return false;
  });
  return result;
}

// ---------------------------------------------------------------- shots against objects

GameObject* World::RayHitsObject(const Vec3& start, const Vec3& direction, float maxDistance,
                                 const GameObject* ignore, Vec3& hit, Vec3& normal) const {
  if (!movesteps::IsFinite(start) || !movesteps::IsFinite(direction)) return nullptr;
  const float reach = direction.Length();
  const Vec3 end = start + direction;
  float best = kNoObjectYet;
  GameObject* result = nullptr;
  Vec3 bestHit;
  Vec3 bestNormal;
  MeasureObjectBounds();
  for (const SectorObjectBounds& candidate : objectBounds_) {
    Vec3 entryPoint;
    Vec3 exitPoint;
    // The slab test of a box around boxes passes whenever one of theirs does.
    if (!candidate.unbounded && !candidate.box.IntersectSegment(start, end, entryPoint, exitPoint)) continue;
    for (GameObject* object : candidate.sector->objects) {
      if (!object || object == ignore) continue;
      if (!object->GetBounds().IntersectSegment(start, end, entryPoint, exitPoint)) continue;
      const XMesh* mesh = MeshOf(*this, *object);
      if (!mesh) continue;
      const ObjectSpace space = SpaceOf(*object);
      const Vec3 a = space.toObject.TransformPoint(start);
      const Vec3 b = space.toObject.TransformPoint(end);
      Vec3 meshHit;
      Vec3 meshNormal;
      if (!mesh->IntersectLine(a, b, meshHit, &meshNormal)) continue;
      const float distance = (meshHit - a).Length();
      if (!(ProjectPointOnLine(meshHit, a, b) >= 0.0f) || !(distance < best) || !(distance <= reach)) continue;
      best = distance;
      bestHit = space.toWorld.TransformPoint(meshHit);
      space.toWorld.RotateVector(bestNormal, meshNormal);
      result = object;
    }
  }
  if (!result) return nullptr;
  float blockDistance = 0.0f;
  if (FirstBlockDistance(*this, start, direction, maxDistance, blockDistance) && blockDistance < best) return nullptr;
  hit = bestHit;
  normal = bestNormal;
  return result;
}

void World::MeasureObjectBounds() const {
  if (objectBoundsKnown_) return;
  objectBounds_.clear();
  for (const auto& entry : sectors_) {
    SectorObjectBounds bounds{&entry.second, BoundingBox(), false};
    bool any = false;
    for (const GameObject* object : entry.second.objects) {
      if (!object) continue;
      any = true;
      const BoundingBox box = object->GetBounds();
      if (!movesteps::IsFinite(box.GetMin()) || !movesteps::IsFinite(box.GetMax())) {
        bounds.unbounded = true;
      } else if (!box.IsEmpty()) {  // an empty box is never met
        bounds.box.AddPoint(box.GetMin());
        bounds.box.AddPoint(box.GetMax());
      }
    }
    if (any) objectBounds_.push_back(bounds);
  }
  objectBoundsKnown_ = true;
}

// ---------------------------------------------------------------- picking and sight

GameObject* World::PickObject(const Vec3& start, const Vec3& direction, float maxDistance,
                              const GameObject* ignore) const {
  if (!movesteps::IsFinite(start) || !movesteps::IsFinite(direction)) return nullptr;
  const Vec3 far = start + direction * 2.0f;
  float best = kNoObjectYet;
  GameObject* result = nullptr;
  for (const auto& entry : sectors_) {
    for (GameObject* object : entry.second.objects) {
      if (!object || object == ignore || !object->interactive) continue;
      const float range = object->interactionRange;
      if (!(range * range > (object->GetPosition() - start).LengthSquared())) continue;
      const XMesh* mesh = MeshOf(*this, *object);
      if (!mesh) continue;
      const ObjectSpace space = SpaceOf(*object);
      const Vec3 a = space.toObject.TransformPoint(start);
      const Vec3 b = space.toObject.TransformPoint(far);
      Vec3 meshHit;
      if (!mesh->IntersectLine(a, b, meshHit, nullptr)) continue;
      const float distance = (meshHit - a).Length();
      if (!(ProjectPointOnLine(meshHit, a, b) >= 0.0f) || !(distance < best)) continue;
      best = distance;
      result = object;
    }
  }
  if (!result) return nullptr;
  float blockDistance = 0.0f;
  if (FirstBlockDistance(*this, start, direction, maxDistance, blockDistance) && blockDistance < best) return nullptr;
  return result;
}

bool World::HasLineOfSight(const GameObject& observer, const GameObject* target) const {
  if (!target) return false;
  constexpr float kSightLimit = 50.0f;
  const Vec3 toTarget = target->GetPosition() - observer.GetPosition();
  return PickObject(observer.GetPosition(), toTarget, kSightLimit, nullptr) == target;
}

// ---------------------------------------------------------------- editor pick

bool World::PickBlock(const Vec3& start, const Vec3& end, TilePos& tile, int32_t& blockIndex) const {
  if (!movesteps::IsFinite(start) || !movesteps::IsFinite(end)) return false;
  const Vec3 direction = end - start;
  Vec3 groundPoint;
  const bool hasGround = kGroundPlane.IntersectLine(start, end, groundPoint);
  Vec3 floorPoint;
  Vec3 ceilingPoint;
  // The editor's line may stop short of the floor: only a plane behind the start is dropped.
  const bool hasFloor = start.z > kWorldFloorZ && PlanePointAhead(kFloorPlane, start, end, floorPoint);
  const bool hasCeiling = start.z < kWorldCeilingZ && PlanePointAhead(kCeilingPlane, start, end, ceilingPoint);

  bool result = false;
  TilePos found = WorldToTilePos(start);
  int32_t foundIndex = 0;
  SectionCache sections(Engine());
  WalkTiles(*this, start, direction, direction.Length(), [&](const TilePos& current, const Sector* sector) {
    found = current;
    if (sector) {
      const Tile& cell = sector->tiles.GetCell(current.tileX, current.tileY);
      const Vec3 sectorOrigin(static_cast<float>(static_cast<int64_t>(current.sectorX) * kSectorTiles),
                              static_cast<float>(static_cast<int64_t>(current.sectorY) * kSectorTiles), 0.0f);
      const Vec3 local = start - sectorOrigin;
      const Vec3 far = local + direction * kTileRayReach;
      for (size_t k = 0; k < cell.blocks.size(); ++k) {
        TextureBatchMap meshes;
        BuildBlockGeometry(cell.blocks[k], meshes, current.tileX, current.tileY, sections);
        for (const auto& [texture, mesh] : meshes) {
          Vec3 hit;
          if (mesh.IntersectSegment(local, far, hit, nullptr)) {
            foundIndex = static_cast<int32_t>(k);
            result = true;
            return true;
          }
        }
      }
    }
    if ((hasFloor && PointInTile(floorPoint, current)) || (hasCeiling && PointInTile(ceilingPoint, current))) {
      // The editor then points at the tile under the line's crossing of height 0.
      if (hasGround) found = WorldToTilePos(groundPoint);
      foundIndex = 0;
      result = true;
      return true;
    }
    return false;
  });
  tile = found;
  if (result) blockIndex = foundIndex;
  return result;
}
