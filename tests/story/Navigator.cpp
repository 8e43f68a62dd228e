/*
 * Finds walking routes over the tile grid and steers the walker along them with the mouse and the
 * Up key. Search runs breadth-first from the walker's tile and tries eight neighbours from each
 * tile through Step. Step pairs blocks across the edge, refuses pyramids and fences, and asks Fits
 * whether the walker's box clears solid blocks and blocking objects. FootSteering turns a heading
 * error into a mouse offset from the screen centre, and learns from the first turn it sees which
 * way that offset turns.
 */
#include "tests/story/Navigator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/interfaces/ScanCodes.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TilePos.h"
#include "game/world/World.h"
#include "tests/story/InputFeeder.h"

namespace story {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

bool Passable(const GameObject& object) {
  // Fits skips these kinds, so a route may lead straight through them.
  return object.type == kObjectDoor || object.type == kObjectGate || object.type == kObjectShield;
}

// Gives one of the two corners on the edge being crossed. For example, leaving with dx = 1 gives
// corner 1 or 3, and entering with dx = 1 gives corner 0 or 2.
int EdgeCorner(int32_t dx, int32_t dy, bool entering, int which) {
  // Corners 0..3 as the walk's edge table names them.
  if (dx == 1) return entering ? (which == 0 ? 0 : 2) : (which == 0 ? 1 : 3);
  if (dx == -1) return entering ? (which == 0 ? 1 : 3) : (which == 0 ? 0 : 2);
  if (dy == 1) return entering ? (which == 0 ? 0 : 1) : (which == 0 ? 2 : 3);
  return entering ? (which == 0 ? 2 : 3) : (which == 0 ? 0 : 1);
}

}  // namespace

GridTile TileUnder(const Vec3& position) {
  // floor rather than truncation, so x = -0.2 falls in tile -1, not tile 0.
  return GridTile{static_cast<int32_t>(std::floor(position.x)), static_cast<int32_t>(std::floor(position.y))};
}

float HeadingOf(const Vec3& direction) { return std::atan2(direction.y, direction.x) * kRadiansToDegrees; }

float AngleDifference(float a, float b) {
  // fmod keeps the sign of a - b, so d lies in (-360, 360) and the two folds bring it into range.
  // For example, a = 10 and b = 350 give fmod = -340, which becomes 20.
  float d = std::fmod(a - b, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// ---------------------------------------------------------------- the grid

const Block* Navigator::StandBlock(GridTile tile, float height) const {
  // Where the walk rule would stand feet at that height over the tile's middle.
  return world_.TileAt(GridToTilePos(tile.x, tile.y)).BlockUnder(Vec3(0.5f, 0.5f, 0.0f), height, World::kStandTolerance);
}

bool Navigator::Fits(GridTile tile, const Block& floor) const {
  const float z = floor.SurfaceHeightAt(Vec3(0.5f, 0.5f, 0.0f));
  BoundingBox box = walker_.GetBounds();
  // Moves the walker's present box by its offset to the tile centre at the floor's height, as if
  // it stood there.
  box.Translate(tile.Centre(z) - walker_.GetPosition());
  const float low = box.GetMin().z;
  const float high = box.GetMax().z;
  for (const Block& block : world_.TileAt(GridToTilePos(tile.x, tile.y)).blocks) {
    if (!World::IsWalkSolidShape(block.shape)) continue;
    // A solid block that reaches kWalkOverlap or less into the box's height span does not block.
    if (block.top - World::kWalkOverlap > low && block.bottom + World::kWalkOverlap < high) return false;
  }
  const TilePos home = GridToTilePos(tile.x, tile.y);
  // Checks the 3 x 3 sectors around the tile's sector, so objects near a sector border still
  // count.
  for (int32_t i = -1; i <= 1; ++i)
    for (int32_t j = -1; j <= 1; ++j) {
      const Sector* sector = world_.FindSector(home.sectorX + i, home.sectorY + j);
      if (sector == nullptr) continue;
      for (const GameObject* other : sector->objects) {
        // The walker is skipped because its own box would always meet the probe.
        if (other == nullptr || other == &walker_ || Passable(*other)) continue;
        if (!World::BlockingRule(walker_, *other)) continue;
        if (box.Intersects(other->GetCollisionBox())) return false;
      }
    }
  return true;
}

bool Navigator::FenceBetween(GridTile from, GridTile to, int32_t dx, int32_t dy, float height) const {
  int side = kWallNorth;
  if (dx == 1) side = kWallEast;
  else if (dx == -1) side = kWallWest;
  else if (dy == 1) side = kWallSouth;
  // (side + 2) % 4 is the side of the entered tile that faces back across the same edge.
  const int opposite = (side + 2) % 4;
  for (const Block& block : world_.TileAt(GridToTilePos(from.x, from.y)).blocks)
    if (block.shape == kShapeFence && block.bottom == height && !block.wallSections[side].empty()) return true;
  for (const Block& block : world_.TileAt(GridToTilePos(to.x, to.y)).blocks)
    if (block.shape == kShapeFence && block.bottom == height && !block.wallSections[opposite].empty()) return true;
  return false;
}

const Block* Navigator::Step(GridTile from, const Block& stood, int32_t dx, int32_t dy) const {
  if (dx != 0 && dy != 0) {
    // Corner to corner only when both tiles beside the corner can be walked through.
    const Block* sideX = Step(from, stood, dx, 0);
    const Block* sideY = Step(from, stood, 0, dy);
    if (sideX == nullptr || sideY == nullptr) return nullptr;
    const Block* viaX = Step(GridTile{from.x + dx, from.y}, *sideX, 0, dy);
    const Block* viaY = Step(GridTile{from.x, from.y + dy}, *sideY, dx, 0);
    // Both orthogonal routes must arrive on the very same block. If they reach different blocks of
    // the target tile, the diagonal is refused.
    return viaX != nullptr && viaX == viaY ? viaX : nullptr;
  }
  const GridTile to{from.x + dx, from.y + dy};
  const Tile& entered = world_.TileAt(GridToTilePos(to.x, to.y));
  // Null when no block in the entered tile meets the stood block across this edge.
  const Block* next = entered.FindBlockNextTo(stood, dx, dy);
  if (next == nullptr) return nullptr;
  // This relies on the pyramid shapes lying between kShapePyramidLO and kShapePyramidRU in the
  // enum.
  if ((next->shape >= kShapePyramidLO && next->shape <= kShapePyramidRU) || next->shape == kShapePyramidTiny)
    return nullptr;
  // The fence test uses the height of the stood block at the first corner of the edge being left,
  // for example corner 1 for dx = 1.
  const float height = stood.CornerHeight(EdgeCorner(dx, dy, false, 0));
  if (FenceBetween(from, to, dx, dy, height)) return nullptr;
  return Fits(to, *next) ? next : nullptr;
}

std::vector<GridTile> Navigator::Search(const std::vector<Node>& starts, bool (*accept)(const void*, GridTile),
                                        const void* goal, int32_t maxTiles, bool& found) const {
  found = false;
  // cameFrom is also the visited set. Start tiles map to themselves, which is where the walk back
  // along the path stops.
  std::map<std::pair<int32_t, int32_t>, GridTile> cameFrom;
  std::deque<Node> open;
  for (const Node& start : starts) {
    cameFrom[{start.tile.x, start.tile.y}] = start.tile;
    open.push_back(start);
  }
  static constexpr int32_t kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  int32_t visited = 0;
  // maxTiles limits the number of dequeued tiles, not the number of queued ones.
  while (!open.empty() && visited++ < maxTiles) {
    const Node node = open.front();
    open.pop_front();
    // The goal is tested when a tile is dequeued. A start tile that is accepted therefore gives an
    // empty path with found set to true.
    if (accept(goal, node.tile)) {
      std::vector<GridTile> path;
      // Walks the parents back and inserts each tile at the front, so the start tile is left out.
      for (GridTile t = node.tile; !(cameFrom[{t.x, t.y}] == t); t = cameFrom[{t.x, t.y}]) path.insert(path.begin(), t);
      found = true;
      return path;
    }
    for (const auto& step : kSteps) {
      const GridTile next{node.tile.x + step[0], node.tile.y + step[1]};
      // A tile is marked when it is first queued. It enters the queue once, with the first floor
      // reached; other floors at other heights in that tile are never searched.
      if (cameFrom.count({next.x, next.y}) != 0) continue;
      const Block* floor = Step(node.tile, *node.floor, step[0], step[1]);
      if (floor == nullptr) continue;
      cameFrom[{next.x, next.y}] = node.tile;
      open.push_back(Node{next, floor});
    }
  }
  return {};
}

// ---------------------------------------------------------------- steering

void FootSteering::Turn(const GameObject& walker, float errorDegrees) {
  const float heading = HeadingOf(walker.GetDirection());
  // The first turn that moves the heading tells which way the mouse turns.
  if (turnSign_ == 0.0f && lastCommand_ != 0.0f) {
    const float moved = AngleDifference(heading, lastHeading_);
    // The sign is +1 when the heading moved the same way as the last command, else -1. Moves under
    // 0.05 degrees are ignored.
    if (std::fabs(moved) > 0.05f) turnSign_ = (moved > 0.0f) == (lastCommand_ > 0.0f) ? 1.0f : -1.0f;
  }
  lastHeading_ = heading;
  // The game turns 0.4 degrees a second per pixel past the dead zone of 10: a frame of 0.05 s
  // takes away about a third of the error, at most 150 degrees a second.
  const float rate = std::fmin(150.0f, std::fabs(errorDegrees) * 6.0f);
  // Worked example: an error of 10 gives rate 60, so pixels = 10 + 150 = 160 and x = 560. An error
  // of 30 is capped at rate 150, giving 385 pixels.
  const float pixels = rate < 0.5f ? 0.0f : 10.0f + rate / 0.4f;
  // Until the sign is learnt, a positive error is assumed to turn with the mouse to the right.
  const float sign = turnSign_ == 0.0f ? 1.0f : turnSign_;
  const float command = errorDegrees > 0.0f ? pixels : -pixels;
  lastCommand_ = command;
  const int32_t x = static_cast<int32_t>(std::lround(400.0f + sign * command));
  // Clamped to the 800-pixel screen width; y keeps the pitch set by LookDown.
  input_.MoveMouse(std::clamp(x, 0, 799), lookY_);
}

bool FootSteering::Face(const GameObject& walker, const Vec3& point, float toleranceDegrees) {
  const Vec3 to = point - walker.GetPosition();
  const float error = AngleDifference(HeadingOf(to), HeadingOf(walker.GetDirection()));
  // The walk key is released first, so the walker turns on the spot.
  input_.Hold(up_, false);
  if (std::fabs(error) <= toleranceDegrees) {
    // Centring the mouse ends the turn.
    input_.MoveMouse(400, lookY_);
    return true;
  }
  Turn(walker, error);
  return false;
}

bool FootSteering::Towards(const GameObject& walker, const Vec3& point, float radius) {
  Vec3 to = point - walker.GetPosition();
  // Only the distance over the ground counts towards the radius.
  to.z = 0.0f;
  if (to.Length() <= radius) {
    Stop();
    return true;
  }
  const float error = AngleDifference(HeadingOf(to), HeadingOf(walker.GetDirection()));
  Turn(walker, error);
  // Walks only while it faces the point closely enough not to cut a corner.
  input_.Hold(up_, std::fabs(error) < 20.0f);
  return false;
}

void FootSteering::Stop() {
  input_.Hold(up_, false);
  input_.MoveMouse(400, lookY_);
}

}  // namespace story
