// Walking over blocks: the walking player moves 0.1 units at a time like a moving box, but
// crosses into the next tile only onto a walkable block that meets the one it stands on edge to
// edge, is stopped by solid blocks only when they reach more than 0.3 into its height and by
// fences along their walled sides, and reports a door crossing when it walks into a door side
// of a block. After each walk it is set onto the floor under it.
#include <cmath>

#include "engine/core/Log.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/MoveSteps.h"
#include "game/world/SectorRange.h"
#include "game/world/World.h"
#include "game/world/WorldReach.h"

namespace {

// How far below a walker's feet, beyond the tolerance, the surface it stands on may be.
constexpr float kStandBelowExtra = 0.2f;
// The door search height that accepts any door block of the tile.
constexpr float kAnyDoorHeight = -200.0f;
constexpr float kDoorHeightTolerance = 0.5f;

// The two corners of a block's edge crossed by a step, and the matching corners of the block
// entered (edge table of the walk). False for a step without direction.
struct EdgeCorners {
  int leaving[2];
  int entering[2];
};

bool EdgeFor(int32_t dx, int32_t dy, EdgeCorners& edge) {
  if (dx == 1) edge = {{1, 3}, {0, 2}};
  else if (dx == -1) edge = {{0, 2}, {1, 3}};
  else if (dy == 1) edge = {{2, 3}, {0, 1}};
  else if (dy == -1) edge = {{0, 1}, {2, 3}};
  else return false;
  return true;
}

// The door side a step enters a block through.
uint32_t DoorSideEntered(int32_t dx, int32_t dy) {
  if (dx == 1) return kBlockDoorW;
  if (dx == -1) return kBlockDoorE;
  if (dy == 1) return kBlockDoorN;
  if (dy == -1) return kBlockDoorS;
  return 0;
}

bool IsFence(const Block& block) { return block.shape == kShapeFence; }

// Shapes a walker can never step onto from a neighbouring tile.
bool IsCornerOrTinyPyramid(int32_t shape) {
  return (shape >= kShapePyramidLO && shape <= kShapePyramidRU) || shape == kShapePyramidTiny;
}

}  // namespace

// ---------------------------------------------------------------- tiles

const Block* Tile::BlockUnder(const GameObject& walker, float tolerance) const {
  const Vec3& p = walker.GetPosition();
  return BlockUnder(p - sectorrange::TileOrigin(WorldToTilePos(p)), p.z, tolerance);
}

const Block* Tile::BlockUnder(const Vec3& local, float z, float tolerance) const {
  for (const Block& block : blocks) {
    if (block.flags & kBlockNotWalkable) continue;
    const float gap = z - block.SurfaceHeightAt(local);
    if (-tolerance <= gap && gap < tolerance + kStandBelowExtra) return &block;
  }
  return nullptr;
}

const Block* Tile::FindBlockNextTo(const Block& block, int32_t dx, int32_t dy) const {
  EdgeCorners edge{};
  const bool directed = EdgeFor(dx, dy, edge);
  const float e1 = directed ? block.CornerHeight(edge.leaving[0]) : 0.0f;
  const float e2 = directed ? block.CornerHeight(edge.leaving[1]) : 0.0f;
  for (const Block& candidate : blocks) {
    const float f1 = directed ? candidate.CornerHeight(edge.entering[0]) : 0.0f;
    const float f2 = directed ? candidate.CornerHeight(edge.entering[1]) : 0.0f;
    if (f1 == e1 && f2 == e2 && !(candidate.flags & kBlockNotWalkable)) return &candidate;
  }
  return nullptr;
}

const Tile& World::TileAt(const TilePos& tile) const {
  static const Tile kNoTile;
  const Sector* sector = FindSector(tile.sectorX, tile.sectorY);
  return sector ? sector->tiles.GetCell(tile.tileX, tile.tileY) : kNoTile;
}

bool World::IsWalkSolidShape(int32_t shape) {
  return (shape >= kShapeSquare && shape <= kShapePyramid) || (shape >= kShapePyramidLO && shape <= kShapePyramidRU) ||
         shape == kShapeSectorWall;
}

// ---------------------------------------------------------------- steps

bool World::FenceBetween(const TilePos& from, const TilePos& to, int32_t dx, int32_t dy, float height) {
  int side = kWallNorth;
  if (dx == 1) side = kWallEast;
  else if (dx == -1) side = kWallWest;
  else if (dy == 1) side = kWallSouth;
  const int opposite = (side + 2) % 4;
  const Tile& left = GetOrCreateSector(from).tiles.GetCell(from.tileX, from.tileY);
  for (const Block& block : left.blocks)
    if (IsFence(block) && block.bottom == height && !block.wallSections[side].empty()) return true;
  const Tile& entered = GetOrCreateSector(to).tiles.GetCell(to.tileX, to.tileY);
  for (const Block& block : entered.blocks)
    if (IsFence(block) && block.bottom == height && !block.wallSections[opposite].empty()) return true;
  return false;
}

bool World::StepAllowed(const GameObject& walker, const TilePos& from, const Block* stood, const TilePos& to,
                        int32_t dx, int32_t dy) {
  const int64_t gapX = to.AbsoluteX() - from.AbsoluteX();
  const int64_t gapY = to.AbsoluteY() - from.AbsoluteY();
  // A tile the step does not move into (behind the walker, or its own) never stops it.
  if ((dx > 0 && gapX <= 0) || (dx < 0 && gapX >= 0) || (dy > 0 && gapY <= 0) || (dy < 0 && gapY >= 0) || from == to) {
    return true;
  }
  const Tile& entered = GetOrCreateSector(to).tiles.GetCell(to.tileX, to.tileY);
  if (!stood) {
    if (!walker.missingFloorReported) LogError("Called FindBlockNextTo without a valid block!");
    walker.missingFloorReported = 1;
    return false;
  }
  walker.missingFloorReported = 0;
  const Block* next = entered.FindBlockNextTo(*stood, dx, dy);
  if (!next) return false;
  // A diagonal neighbour, touched by the box's corner only.
  if (gapX != 0 && gapY != 0) return true;
  if ((next->flags & kBlockNotWalkable) || IsCornerOrTinyPyramid(next->shape)) return false;
  float height = 0.0f;
  EdgeCorners edge{};
  if (EdgeFor(dx, dy, edge)) {
    // Exactly equal heights: a walker goes up ramps, not up small steps.
    if (stood->CornerHeight(edge.leaving[0]) != next->CornerHeight(edge.entering[0]) ||
        stood->CornerHeight(edge.leaving[1]) != next->CornerHeight(edge.entering[1])) {
      return false;
    }
    height = stood->CornerHeight(edge.leaving[0]);
  }
  return !FenceBetween(from, to, dx, dy, height);
}

bool World::WalkBlocked(GameObject* walker, const BoundingBox& box, uint8_t& doorFlag, int32_t dx, int32_t dy,
                        TilePos& doorTile) {
  doorFlag = 0;
  if (!walker) return true;
  if (ObjectsBlock(walker, box)) return true;
  const Vec3& lo = box.GetMin();
  const Vec3& hi = box.GetMax();
  if (std::isnan(lo.x) || std::isnan(lo.y) || std::isnan(lo.z) || std::isnan(hi.x) || std::isnan(hi.y) ||
      std::isnan(hi.z)) {
    return true;
  }
  if (hi.z >= kWorldCeilingZ || lo.z <= kWorldFloorZ) return true;
  if (!IsWithinWorldReach(lo) || !IsWithinWorldReach(hi)) return true;

  const TilePos here = WorldToTilePos(walker->GetPosition());
  const Block* stood = GetOrCreateSector(here).tiles.GetCell(here.tileX, here.tileY).BlockUnder(*walker, kStandTolerance);
  const uint32_t doorSide = DoorSideEntered(dx, dy);

  return sectorrange::VisitTiles(sectors_, WorldToTilePos(lo), WorldToTilePos(hi),
                                 [&](const Sector&, const TilePos& tile, const Tile& cell) {
                                   for (const Block& block : cell.blocks) {
                                     if (!IsWalkSolidShape(block.shape)) continue;
                                     if (!(block.top - kWalkOverlap > lo.z && block.bottom + kWalkOverlap < hi.z))
                                       continue;
                                     // The first solid block in the way decides: entered through
                                     // its door side it is a crossing, else a wall.
                                     if (block.flags & doorSide) {
                                       doorFlag = 1;
                                       doorTile = tile;
                                     }
                                     return true;
                                   }
                                   return !StepAllowed(*walker, here, stood, tile, dx, dy);
                                 });
}

// ---------------------------------------------------------------- the walk

bool World::MoveWalker(GameObject* walker, const Vec3& displacement, uint8_t& doorFlag, TilePos& doorTile) {
  using namespace movesteps;
  doorFlag = 0;
  if (!walker) return true;
  if (!IsFinite(displacement) || !IsFinite(walker->GetPosition())) return true;

  const Vec3 start = walker->GetPosition();
  int32_t cx = StepIndex(start.x);
  int32_t cy = StepIndex(start.y);
  int32_t cz = StepIndex(start.z);
  int32_t tx = StepIndex(start.x + displacement.x);
  int32_t ty = StepIndex(start.y + displacement.y);
  int32_t tz = StepIndex(start.z + displacement.z);
  BoundingBox box = walker->GetBounds();
  Vec3 rest = displacement;

  // One step along x or y; true when it ended the walk at a door.
  auto stepFlat = [&](int32_t& current, int32_t& target, float Vec3::*component, int32_t dx, int32_t dy) {
    if (current == target) {
      Vec3 move;
      move.*component = rest.*component;
      walker->Move(move);
      rest.*component = 0.0f;
      return false;
    }
    const bool forward = current < target;
    Vec3 offset;
    offset.*component = forward ? kStep : -kStep;
    BoundingBox trial = box;
    trial.Translate(offset);
    uint8_t door = 0;
    TilePos doorAt;
    if (WalkBlocked(walker, trial, door, forward ? dx : -dx, forward ? dy : -dy, doorAt)) {
      rest.*component = 0.0f;
      if (door) {
        doorFlag = 1;
        doorTile = doorAt;
        return true;
      }
      current = target = StepIndex(walker->GetPosition().*component);
      return false;
    }
    walker->Move(offset);
    rest.*component -= offset.*component;
    current += forward ? 1 : -1;
    box = trial;
    return false;
  };

  for (int steps = 0;; ++steps) {
    if (steps == kMaxStepsPerMove) {
      // The rest of an overlong walk is dropped rather than jumped over unchecked.
      rest = Vec3();
      break;
    }
    if (cx == tx && cy == ty && cz == tz) break;
    if (stepFlat(cx, tx, &Vec3::x, 1, 0)) return false;
    if (stepFlat(cy, ty, &Vec3::y, 0, 1)) return false;
    if (cz == tz) {
      walker->Move(Vec3(0.0f, 0.0f, rest.z));
      rest.z = 0.0f;
      continue;
    }
    const bool up = cz < tz;
    BoundingBox trial = box;
    trial.Translate(Vec3(0.0f, 0.0f, up ? kStep : -kStep));
    uint8_t ignoredDoor = 0;
    TilePos ignoredTile;
    if (WalkBlocked(walker, trial, ignoredDoor, 0, 0, ignoredTile)) {
      rest.z = 0.0f;
      tz = cz;
    } else {
      walker->Move(Vec3(0.0f, 0.0f, up ? kStep : -kStep));
      rest.z -= up ? kStep : -kStep;
      cz += up ? 1 : -1;
      box = trial;
    }
  }
  walker->Move(rest);
  walker->SetZ(FloorHeightUnder(*walker));
  return true;
}

// ---------------------------------------------------------------- doors

Block World::FindDoorBlock(const TilePos& tile, float height) const {
  for (const Block& block : TileAt(tile).blocks) {
    if (!(block.flags & kBlockDoorSides)) continue;
    if (height == kAnyDoorHeight || std::fabs(block.bottom - height) <= kDoorHeightTolerance) return block;
  }
  return Block(0.0f, 0.0f, kBlockNoShape);
}
