#include "game/world/TilePos.h"

#include <cmath>
#include <limits>

int32_t WorldToTileCoordinate(float value) {
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  // 2^31 is exact as a float; anything at or beyond it does not fit an i32.
  if (value >= 2147483648.0f) return kHighest;
  if (value < -2147483648.0f) return kLowest;
  int32_t n = static_cast<int32_t>(value);  // truncates toward zero
  if (value < 0.0f && n > kLowest) n -= 1;
  return n;
}

TilePos GridToTilePos(int32_t tileX, int32_t tileY) {
  TilePos pos;
  // Arithmetic shift and mask give floor division and a remainder in 0..15 for negatives too.
  pos.sectorX = tileX >> 4;
  pos.sectorY = tileY >> 4;
  pos.tileX = tileX & (kSectorTiles - 1);
  pos.tileY = tileY & (kSectorTiles - 1);
  return pos;
}

TilePos WorldToTilePos(const Vec3& position) {
  return GridToTilePos(WorldToTileCoordinate(position.x), WorldToTileCoordinate(position.y));
}
