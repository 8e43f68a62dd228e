// Navigator: finds a walking route over the tile grid of the current world and steers the
// walking player along it, the way a player would: turn by the mouse, then walk forward.
//
// The grid is only read. A tile is walkable when the walker's box fits there on a walkable
// block (no solid block reaching into its height as the walk rule counts it, no blocking
// object), and a step from a neighbour is one the walk rule allows (edges that meet, no fence
// between). The world's own BoxCollides is not used to probe: it raises contacts, which open
// doors and start fights. Doors, gates and shields count as passable: the route opens them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/graphics/Vec3.h"
#include "game/world/GameObject.h"

class World;
struct Block;

namespace story {

class InputFeeder;

struct GridTile {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const GridTile&) const = default;
  Vec3 Centre(float z) const { return Vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, z); }
};
GridTile TileUnder(const Vec3& position);

class Navigator {
 public:
  // `walker`: the walking player, whose box and blocking rules count.
  Navigator(const World& world, const GameObject& walker) : world_(world), walker_(walker) {}

  // Tile centres from the walker's tile to a tile that `goal` accepts, the start left out; none
  // when no such tile can be reached within `maxTiles` visited tiles.
  template <class Goal>
  std::optional<std::vector<GridTile>> PathTo(Goal goal, int32_t maxTiles = 40000) const;
  std::optional<std::vector<GridTile>> PathToTile(GridTile target) const {
    return PathTo([&](GridTile t) { return t == target; });
  }

  // The block the walker would stand on in the tile at about `height`, or null.
  const Block* StandBlock(GridTile tile, float height) const;
  // The walker's box fits on the block in the tile (no solid block, no blocking object).
  bool Fits(GridTile tile, const Block& floor) const;
  // The walk rule for one step (dx, dy in -1..1, not both 0) from `stood` in `from`; the block
  // stood on after it, or null when the step is not allowed.
  const Block* Step(GridTile from, const Block& stood, int32_t dx, int32_t dy) const;

 private:
  struct Node {
    GridTile tile;
    const Block* floor;
  };
  std::vector<GridTile> Search(const std::vector<Node>& starts, bool (*accept)(const void*, GridTile),
                               const void* goal, int32_t maxTiles, bool& found) const;
  bool FenceBetween(GridTile from, GridTile to, int32_t dx, int32_t dy, float height) const;

  const World& world_;
  const GameObject& walker_;
};

template <class Goal>
std::optional<std::vector<GridTile>> Navigator::PathTo(Goal goal, int32_t maxTiles) const {
  bool found = false;
  const Vec3 p = walker_.GetPosition();
  const GridTile start = TileUnder(p);
  const Block* floor = StandBlock(start, p.z);
  if (floor == nullptr) return std::nullopt;
  std::vector<GridTile> path = Search(
      {Node{start, floor}}, [](const void* g, GridTile t) { return (*static_cast<const Goal*>(g))(t); }, &goal,
      maxTiles, found);
  if (!found) return std::nullopt;
  return path;
}

// Steers the walking player one frame at a time: the mouse's distance from the screen's centre
// turns it (mouse acceleration is off in the run's options), the Up binding walks it forward
// once it faces the point.
class FootSteering {
 public:
  FootSteering(InputFeeder& input, int32_t upBinding) : input_(input), up_(upBinding) {}
  // One frame towards the point on the ground; true once the walker stands within `radius` of it
  // (then it stops walking and turning).
  bool Towards(const GameObject& walker, const Vec3& point, float radius);
  // Turns in place to face the point within `tolerance` degrees; true once it does.
  bool Face(const GameObject& walker, const Vec3& point, float toleranceDegrees);
  // Lets go of the walk key and the turn.
  void Stop();
  // Pitches the view by the mouse's height (300 is level, more looks down).
  void LookDown(int32_t mouseY) { lookY_ = mouseY; }

 private:
  // Sets the mouse to turn by `errorDegrees` (left positive) at a rate that does not overshoot.
  void Turn(const GameObject& walker, float errorDegrees);

  InputFeeder& input_;
  int32_t up_;
  int32_t lookY_ = 300;
  // Which way a mouse right of the centre turns, learnt from the first turn that moved.
  float turnSign_ = 0.0f;
  float lastHeading_ = 0.0f;
  float lastCommand_ = 0.0f;
};

// Degrees of the heading of a direction on the ground plane (x axis 0, counter-clockwise).
float HeadingOf(const Vec3& direction);
// The signed difference a - b folded into (-180, 180].
float AngleDifference(float a, float b);

}  // namespace story
