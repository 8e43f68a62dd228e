// `TileWalk`: visits, in order, the tiles that a line crosses on the ground plane, as the
// world's ray casts, sight tests and picks walk the tile grid from their start point.
//
// Only the x and y parts of the direction drive the walk (z is ignored); distances are measured
// on the ground plane. The walk never stops short of `limit` and may run up to 1.4 units past it:
// the queries reject hits beyond their end themselves. A direction without horizontal extent
// visits the start tile only. Depends on Vec3 only; the caller maps the absolute tile
// coordinates to sectors and decides when a tile ends the walk (world bounds).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/graphics/Vec3.h"

class TileWalk {
 public:
  // `tileX`, `tileY`: the absolute tile of `start` (as the world's position-to-tile rule gives it).
  TileWalk(int64_t tileX, int64_t tileY, const Vec3& start, const Vec3& direction, float limit)
      : tileX_(tileX), tileY_(tileY) {
    const float infinity = std::numeric_limits<float>::infinity();
    stepX_ = direction.x < 0.0f ? -1 : 1;
    stepY_ = direction.y < 0.0f ? -1 : 1;
    // Per unit of x (or y) crossed, the ground distance covered: |d_xy| / |d.x|. An axis the
    // direction does not move along is never crossed (and never divides 0 by 0).
    const float ground = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    moves_ = ground > 0.0f && std::isfinite(ground);
    if (!moves_) return;
    deltaX_ = direction.x != 0.0f ? ground / std::fabs(direction.x) : infinity;
    deltaY_ = direction.y != 0.0f ? ground / std::fabs(direction.y) : infinity;
    tMaxX_ = direction.x == 0.0f ? infinity
             : direction.x < 0.0f ? (start.x - static_cast<float>(tileX)) * deltaX_
                                  : (static_cast<float>(tileX) + 1.0f - start.x) * deltaX_;
    tMaxY_ = direction.y == 0.0f ? infinity
             : direction.y < 0.0f ? (start.y - static_cast<float>(tileY)) * deltaY_
                                  : (static_cast<float>(tileY) + 1.0f - start.y) * deltaY_;
    // A limit that is not a number walks no farther than the start tile; an endless one is
    // still bounded by the step cap below.
    const float reach = std::isnan(limit) ? 0.0f : std::fmax(limit, 0.0f) + kOvershoot;
    reach_ = reach;
    // Float sums can stall on a corner or at large distances, so the steps are counted as well:
    // a line of ground length r crosses at most 2 (r + 2) tiles.
    const double cap = 2.0 * (static_cast<double>(std::fmin(reach, kMaxReach)) + 2.0);
    stepsLeft_ = static_cast<long>(cap);
  }

  int64_t TileX() const { return tileX_; }
  int64_t TileY() const { return tileY_; }

  // To the next tile along the line; false when the walk is over (nothing changes then).
  bool Advance() {
    if (!moves_ || stepsLeft_ <= 0) return false;
    const float entry = std::fmin(tMaxX_, tMaxY_);
    if (!(entry <= reach_)) return false;
    --stepsLeft_;
    const bool alongX = tMaxX_ < tMaxY_;
    // Tile numbers at the end of the integer range would wrap around to the other side.
    if (alongX ? WouldOverflow(tileX_, stepX_) : WouldOverflow(tileY_, stepY_)) return false;
    if (alongX) {
      tileX_ += stepX_;
      tMaxX_ += deltaX_;
    } else {
      tileY_ += stepY_;
      tMaxY_ += deltaY_;
    }
    return true;
  }

  // How far past its limit a walk may go.
  static constexpr float kOvershoot = 1.4f;
  // No walk covers more ground than this, whatever its limit (the world is far smaller).
  static constexpr float kMaxReach = 1.0e6f;

 private:
  static bool WouldOverflow(int64_t tile, int step) {
    return step > 0 ? tile == std::numeric_limits<int64_t>::max() : tile == std::numeric_limits<int64_t>::min();
  }

  int64_t tileX_;
  int64_t tileY_;
  int stepX_ = 1;
  int stepY_ = 1;
  bool moves_ = false;
  float deltaX_ = 0.0f;
  float deltaY_ = 0.0f;
  float tMaxX_ = 0.0f;
  float tMaxY_ = 0.0f;
  float reach_ = 0.0f;
  long stepsLeft_ = 0;
};
