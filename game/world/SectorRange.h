// Visiting the tiles that a box's ground rectangle overlaps, across sector borders, as the box
// movement, the walk and the floor queries do. Only tiles of existing sectors are visited; the
// map is never changed. A rectangle wider than the map (a far or absurd box) walks the map's
// sectors instead of every sector number in range, so its cost stays bounded by the world.
//
// Order: sector x from the low corner's to the high corner's, inside it sector y, then tile x,
// then tile y. Used by WorldMovement.cpp and WorldWalk.cpp only.
#pragma once

#include <cstdint>

#include "game/world/Sector.h"
#include "game/world/TilePos.h"
#include "game/world/World.h"

namespace sectorrange {

// f(const Sector&, const TilePos&, const Tile&) -> bool; true stops the visit. Answers whether
// some call stopped it.
template <class F>
bool VisitTiles(const SectorMap& sectors, const TilePos& low, const TilePos& high, F&& f) {
  if (low.sectorX > high.sectorX || low.sectorY > high.sectorY) return false;
  auto visitSector = [&](const Sector& sector, int32_t sx, int32_t sy) {
    const int32_t tx0 = sx == low.sectorX ? low.tileX : 0;
    const int32_t tx1 = sx == high.sectorX ? high.tileX : kSectorTiles - 1;
    const int32_t ty0 = sy == low.sectorY ? low.tileY : 0;
    const int32_t ty1 = sy == high.sectorY ? high.tileY : kSectorTiles - 1;
    for (int32_t tx = tx0; tx <= tx1; ++tx)
      for (int32_t ty = ty0; ty <= ty1; ++ty) {
        const TilePos tile{sx, sy, tx, ty};
        if (f(sector, tile, sector.tiles.GetCell(tx, ty))) return true;
      }
    return false;
  };
  const double width = static_cast<double>(high.sectorX) - low.sectorX + 1.0;
  const double height = static_cast<double>(high.sectorY) - low.sectorY + 1.0;
  if (width * height > static_cast<double>(sectors.size())) {
    // Map order is x, then y: the same order as the loops below.
    for (auto it = sectors.lower_bound(SectorKey(low.sectorX, INT32_MIN)); it != sectors.end(); ++it) {
      const auto [sx, sy] = it->first;
      if (sx > high.sectorX) break;
      if (sy < low.sectorY || sy > high.sectorY) continue;
      if (visitSector(it->second, sx, sy)) return true;
    }
    return false;
  }
  for (int64_t sx = low.sectorX; sx <= high.sectorX; ++sx)
    for (int64_t sy = low.sectorY; sy <= high.sectorY; ++sy) {
      auto it = sectors.find(SectorKey(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
      if (it != sectors.end() && visitSector(it->second, static_cast<int32_t>(sx), static_cast<int32_t>(sy)))
        return true;
    }
  return false;
}

// The tile origin (its north-west corner at height 0) of a tile position.
inline Vec3 TileOrigin(const TilePos& tile) {
  return Vec3(static_cast<float>(tile.AbsoluteX()), static_cast<float>(tile.AbsoluteY()), 0.0f);
}

}  // namespace sectorrange
