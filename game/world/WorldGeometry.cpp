// Tile and sector geometry: the blocks' faces with their sections' textures, kept per tile in
// tile-local coordinates for rays and per sector and texture as the renderer's vertex buffers.
// The buffers leave out the walls that no one outside the blocks can see (those against an
// opaque solid block of the next tile): in a field of floor blocks they are most of the
// triangles, and every one of them costs the driver vertex work each frame.
//
// Built once after a world is loaded and again for one sector after every editor change;
// nothing here runs while drawing.
#include <map>
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/graphics/ImageFormat.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/Sector.h"
#include "game/world/World.h"

// ---------------------------------------------------------------- blocks

const ImageSection& SectionCache::Get(const std::string& name) {
  auto [it, added] = sections_.try_emplace(name);
  if (added && engine_ != nullptr) it->second = engine_->Section(name);
  return it->second;
}

namespace {

const std::string& SectionNameOf(const Block& block, BlockSurface surface) {
  switch (surface) {
    case BlockSurface::kCeiling: return block.ceilingSection;
    case BlockSurface::kFloor: return block.floorSection;
    case BlockSurface::kWallN: return block.wallSections[kWallNorth];
    case BlockSurface::kWallE: return block.wallSections[kWallEast];
    case BlockSurface::kWallS: return block.wallSections[kWallSouth];
    case BlockSurface::kWallW: return block.wallSections[kWallWest];
  }
  return block.ceilingSection;
}

bool WallHidden(const TileGrid& tiles, int32_t x, int32_t y, const Block& block, BlockSurface surface,
                SectionCache& sections);

// The block's faces over tile (x, y) appended to `map`, and, when `drawn` is given, the same
// less the walls hidden in `tiles` to `drawn`. Each face's shape and section are found once for
// both: a world that names a section of its own on every face pays each look-up once.
void AppendBlockFaces(const Block& block, TextureBatchMap& map, TextureBatchMap* drawn, const TileGrid* tiles,
                      int32_t x, int32_t y, SectionCache& sections, std::vector<ShapeFace>& faces) {
  faces.clear();
  AppendShapeFaces(block.shape, block.top, block.bottom, static_cast<float>(x), static_cast<float>(y), faces);
  for (const ShapeFace& face : faces) {
    const std::string& name = SectionNameOf(block, face.surface);
    if (name.empty() && !face.evenWithoutSection) continue;
    const ImageSection& section = sections.Get(name);
    const SectionUV uv = OrientSectionUV(section);
    AppendFace(face, uv, map[section.texture]);
    if (drawn != nullptr && !WallHidden(*tiles, x, y, block, face.surface, sections))
      AppendFace(face, uv, (*drawn)[section.texture]);
  }
}

}  // namespace

void BuildBlockGeometry(const Block& block, TextureBatchMap& map, int32_t a, int32_t b, SectionCache& sections) {
  std::vector<ShapeFace> faces;
  BuildBlockGeometry(block, map, a, b, sections, faces);
}

void BuildBlockGeometry(const Block& block, TextureBatchMap& map, int32_t a, int32_t b, SectionCache& sections,
                        std::vector<ShapeFace>& faces) {
  AppendBlockFaces(block, map, nullptr, nullptr, a, b, sections, faces);
}

// ---------------------------------------------------------------- sectors

namespace {

// Which batch a texture's triangles are drawn in.
SectorBatchMap& BatchFor(Sector& sector, Texture* texture, Texture* animated) {
  if (texture != nullptr && texture == animated) return sector.animatedBatches;
  if (texture != nullptr && ImageFormatHasAlpha(texture->GetFormat())) return sector.alphaBatches;
  return sector.opaqueBatches;
}

// A square block that fills its tile from bottom to top with faces that cannot be seen through:
// every face drawn, each with a texture without alpha.
bool IsOpaqueSolid(const Block& block, SectionCache& sections) {
  if (block.shape != kShapeSquare || !(block.top >= block.bottom)) return false;
  for (BlockSurface surface : {BlockSurface::kCeiling, BlockSurface::kFloor, BlockSurface::kWallN, BlockSurface::kWallE,
                               BlockSurface::kWallS, BlockSurface::kWallW}) {
    const std::string& name = SectionNameOf(block, surface);
    if (name.empty()) return false;
    const Texture* texture = sections.Get(name).texture;
    if (texture == nullptr || ImageFormatHasAlpha(texture->GetFormat())) return false;
  }
  return true;
}

// Whether a wall of a square block lies against an opaque solid block of the next tile of the
// sector that covers the wall's whole height. Such a wall can only be seen from inside that
// block: any sight line to it from outside passes a drawn face first, so it is left out of the
// drawn batches (the tile's own triangles, which rays use, keep it). Tiles of other sectors are
// not looked at, so that rebuilding one sector never depends on its neighbours.
bool WallHidden(const TileGrid& tiles, int32_t x, int32_t y, const Block& block, BlockSurface surface,
                SectionCache& sections) {
  if (block.shape != kShapeSquare || !(block.top >= block.bottom)) return false;
  int32_t dx = 0, dy = 0;
  switch (surface) {
    case BlockSurface::kWallN: dy = -1; break;
    case BlockSurface::kWallE: dx = 1; break;
    case BlockSurface::kWallS: dy = 1; break;
    case BlockSurface::kWallW: dx = -1; break;
    default: return false;
  }
  const int32_t nx = x + dx, ny = y + dy;
  if (nx < 0 || ny < 0 || nx >= tiles.Width() || ny >= tiles.Height()) return false;
  for (const Block& next : tiles.GetCell(nx, ny).blocks)
    if (next.bottom <= block.bottom && next.top >= block.top && IsOpaqueSolid(next, sections)) return true;
  return false;
}

XMeshCorner CornerOf(const XMesh& mesh, const XMeshFace& face, int corner, const Vec3& offset) {
  XMeshCorner c;
  c.position = mesh.GetVertex(face.indices[corner]) + offset;
  c.u = face.u[corner];
  c.v = face.v[corner];
  return c;
}

}  // namespace

// The meshes of a build, kept from tile to tile and sector to sector with their storage, so
// that a build allocates per texture rather than per tile and block, and grows each array only
// up to the largest tile or sector. A texture that the tile or sector at hand does not use is
// left empty and skipped.
struct SectorGeometryScratch {
  explicit SectorGeometryScratch(EngineContext* engine) : sections(engine) {}
  SectionCache sections;
  TextureBatchMap sectorMeshes;
  TextureBatchMap tileMeshes;
  TextureBatchMap drawnTileMeshes;  // the tile's meshes less its hidden walls
  std::vector<ShapeFace> faces;
  // The box of each texture's faces, hidden walls included, point by point in the order the
  // vertices are added.
  std::map<Texture*, BoundingBox> batchBoxes;
};

void Sector::BuildGeometry(IRenderer* renderer, EngineContext* engine) {
  SectorGeometryScratch scratch(engine);
  BuildGeometry(renderer, engine, scratch);
}

void Sector::BuildGeometry(IRenderer* renderer, EngineContext* engine, SectorGeometryScratch& scratch) {
  ClearGeometry(renderer);
  SectionCache& sections = scratch.sections;
  TextureBatchMap& sectorMeshes = scratch.sectorMeshes;
  TextureBatchMap& tileMeshes = scratch.tileMeshes;
  TextureBatchMap& drawnTileMeshes = scratch.drawnTileMeshes;
  std::vector<ShapeFace>& faces = scratch.faces;
  for (auto& entry : sectorMeshes) entry.second.ClearKeepingStorage();
  std::map<Texture*, BoundingBox>& batchBoxes = scratch.batchBoxes;
  batchBoxes.clear();
  bool anyFaces = false;
  tiles.ForEachStoredCell([&](int32_t x, int32_t y, Tile& tile) {
    // Released faces leave their vertices behind; a rebuild starts the tile from nothing so
    // that the editor's many rebuilds do not pile them up.
    tile.geometry.Clear();
    if (tile.blocks.empty()) return;
    for (auto& entry : tileMeshes) entry.second.ClearKeepingStorage();
    for (auto& entry : drawnTileMeshes) entry.second.ClearKeepingStorage();
    TextureBatchMap* drawn = renderer != nullptr ? &drawnTileMeshes : nullptr;
    for (const Block& block : tile.blocks) AppendBlockFaces(block, tileMeshes, drawn, &tiles, x, y, sections, faces);
    size_t faceCount = 0;
    for (const auto& entry : tileMeshes) faceCount += entry.second.GetFaceCount();
    tile.geometry.Reserve(3 * faceCount, faceCount);
    const Vec3 toTile(-static_cast<float>(x), -static_cast<float>(y), 0.0f);
    for (auto& [texture, mesh] : tileMeshes) {
      if (mesh.GetFaceCount() == 0) continue;
      anyFaces = true;
      for (const XMeshFace& face : mesh.GetFaces()) {
        tile.geometry.AddTriangle(CornerOf(mesh, face, 0, toTile), CornerOf(mesh, face, 1, toTile),
                                  CornerOf(mesh, face, 2, toTile));
      }
      // The bounds are those of every face, hidden or not.
      BoundingBox& box = batchBoxes[texture];
      for (const XMeshFace& face : mesh.GetFaces())
        for (int corner = 0; corner < 3; ++corner) box.AddPoint(mesh.GetVertex(face.indices[corner]));
    }
    tile.geometry.ComputeNormals();
    tile.geometry.ComputeBounds();
    if (renderer == nullptr) return;
    const Vec3 none;
    for (auto& [texture, mesh] : drawnTileMeshes) {
      if (mesh.GetFaceCount() == 0) continue;
      XMesh& batch = sectorMeshes[texture];
      for (const XMeshFace& face : mesh.GetFaces())
        batch.AddTriangle(CornerOf(mesh, face, 0, none), CornerOf(mesh, face, 1, none), CornerOf(mesh, face, 2, none));
    }
  });
  if (!anyFaces) return;

  Texture* animated = engine != nullptr ? engine->Texture("Animated.1") : nullptr;
  for (const auto& entry : batchBoxes) bounds.AddBox(entry.second);
  if (renderer == nullptr) return;
  for (auto& [texture, mesh] : sectorMeshes) {
    if (mesh.GetFaceCount() == 0) continue;
    mesh.ComputeNormals();
    const VertexBufferHandle buffer = renderer->CreateVertexBuffer(mesh, kVertexFormatMesh);
    // A buffer the renderer could not make is left out: there is nothing to draw.
    if (buffer != 0) BatchFor(*this, texture, animated)[texture] = buffer;
  }
}

// ---------------------------------------------------------------- the world

void World::BuildSectorGeometry(const TilePos& tile, IRenderer* renderer) {
  GetOrCreateSector(tile).BuildGeometry(renderer, Engine());
}

void World::BuildGeometry(IRenderer* renderer) {
  SectorGeometryScratch scratch(Engine());
  for (auto& entry : sectors_) entry.second.BuildGeometry(renderer, Engine(), scratch);
}

void World::ReleaseDrawnGeometry(IRenderer* renderer) {
  for (auto& entry : sectors_) entry.second.ReleaseBatches(renderer);
}
