// Tile addresses of the world: which sector and which of its 16 by 16 tiles a point or an
// absolute tile coordinate falls in.
//
// World coordinates are z-up, one unit per tile; x grows to the east, y to the south. Every
// tile lookup of the world (movement, walking, rays, rendering, the loader's spawn tile) goes
// through WorldToTilePos, so they all agree on where a point lies.
//
// Depends on engine/graphics/Vec3.h only.
#pragma once

#include <cstdint>

#include "engine/graphics/Vec3.h"

// Tiles along each side of a sector.
inline constexpr int32_t kSectorTiles = 16;

struct TilePos {
  int32_t sectorX = 0;
  int32_t sectorY = 0;
  int32_t tileX = 0;  // 0..15
  int32_t tileY = 0;  // 0..15

  // sector x 16 + tile, in 64 bits so that no sector number can overflow it.
  int64_t AbsoluteX() const { return static_cast<int64_t>(sectorX) * kSectorTiles + tileX; }
  int64_t AbsoluteY() const { return static_cast<int64_t>(sectorY) * kSectorTiles + tileY; }
  bool SameSector(const TilePos& other) const { return sectorX == other.sectorX && sectorY == other.sectorY; }
  bool operator==(const TilePos& other) const = default;
};

// The integer tile coordinate of one world coordinate: truncated toward zero, minus 1 for any
// negative value (so -1.0 gives -2, as the world files were made with). Values beyond the i32
// range saturate at its ends and NaN gives 0, instead of an undefined conversion.
int32_t WorldToTileCoordinate(float value);

// Sector and tile under a point; z is ignored.
TilePos WorldToTilePos(const Vec3& position);

// Sector = floor(t / 16), tile = t mod 16 in 0..15, per axis.
TilePos GridToTilePos(int32_t tileX, int32_t tileY);
