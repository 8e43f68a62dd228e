/*
 * Builds empty 16 by 16 sectors and frees their drawable geometry: batches first, then the stored
 * tiles' faces and the bounds.
 */
#include "game/world/Sector.h"

#include "game/world/TilePos.h"

Sector::Sector() : Sector(0, 0) {}

Sector::Sector(int32_t x, int32_t y) : sectorX(x), sectorY(y) { tiles.Create(kSectorTiles, kSectorTiles); }

void Sector::ReleaseBatches(IRenderer* renderer) {
  for (SectorBatchMap* batches : {&opaqueBatches, &alphaBatches, &animatedBatches}) {
    // Without a renderer the handles are only forgotten, not released; zero handles are skipped.
    if (renderer)
      for (const auto& entry : *batches)
        if (entry.second != 0) renderer->ReleaseVertexBuffer(entry.second);
    batches->clear();
  }
}

void Sector::ClearGeometry(IRenderer* renderer) {
  ReleaseBatches(renderer);
  tiles.ForEachStoredCell([](int32_t, int32_t, Tile& tile) { tile.geometry.ReleaseFaces(); });
  bounds.Reset();
}
