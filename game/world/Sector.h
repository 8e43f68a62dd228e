// `Sector`: one 16 by 16-tile square of the world with its tiles, its drawable batches and the
// objects whose position lies in it.
//
// The world keeps sectors by value in a map keyed by their coordinates. A sector owns its
// tiles and batches; the objects in its list belong to the world (see World.h for how that
// list may be walked and changed).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/ImageSection.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/TileGrid.h"

class EngineContext;
class GameObject;
class Stream;
class WorldFileCheck;
struct SectorGeometryScratch;

// Texture -> the vertex buffer of all the sector's triangles drawn with it, in the order the
// textures were made, which is the order they are drawn in. Where two batches meet at one
// depth (a wall where it goes into the ground) the one drawn first shows; in the order of the
// textures' addresses that would change with the allocator's history.
using SectorBatchMap = std::map<Texture*, VertexBufferHandle, TextureCreationOrder>;

class Sector {
 public:
  // Sector (0, 0) with 16 x 16 empty tiles.
  Sector();
  Sector(int32_t x, int32_t y);

  int32_t sectorX = 0;
  int32_t sectorY = 0;
  int32_t thirdValue = 0;  // kept from the world file unchanged; nothing interprets it
  TileGrid tiles;          // 16 x 16, no wrap
  SectorBatchMap opaqueBatches;
  SectorBatchMap alphaBatches;
  SectorBatchMap animatedBatches;
  // The objects whose position lies in this sector. While a walk of the world is open an entry
  // may be null (an object taken out during the walk); see World::WalkScope.
  std::vector<GameObject*> objects;
  // Union of the batches' boxes, sector-local; empty until geometry is built.
  BoundingBox bounds;

  // ---------------- world file (WorldFile.cpp)
  // Chunk 512 and its width x height tile chunks 513 (x outer, y inner).
  bool Save(Stream& stream) const;
  // False without a message at the end of the file (no chunk 512); false with one log line for
  // a damaged or refused sector (not 16 by 16, sector numbers beyond the tile range); the
  // caller then drops this sector. `check`, when given, hears of records of a sector that loads
  // that do not fill their chunks exactly (blocks behind the tile's count, a field cut short).
  bool Load(Stream& stream, WorldFileCheck* check = nullptr);

  // ---------------- geometry (WorldGeometry.cpp; ClearGeometry in Sector.cpp)
  // Releases every batch's vertex buffer (when a renderer is given), empties the three maps,
  // releases the faces of every tile's geometry and empties the bounds.
  void ClearGeometry(IRenderer* renderer);
  // Releases every batch's vertex buffer to `renderer` (none when null) and empties the three
  // maps; the tiles' geometry (what walking and rays meet) stays.
  void ReleaseBatches(IRenderer* renderer);
  // Rebuilds the tiles' geometry and the three batch maps.
  void BuildGeometry(IRenderer* renderer, EngineContext* engine);
  // The same with the working storage and section lookups of a build of many sectors, made
  // with the same engine (WorldGeometry.cpp).
  void BuildGeometry(IRenderer* renderer, EngineContext* engine, SectorGeometryScratch& scratch);
};
