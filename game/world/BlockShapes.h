// The 22 block shapes: how high each corner of a shape stands, where its surface lies inside
// the tile, and the textured faces that draw it and that rays hit.
//
// The shape table is pure: it knows heights and tile corners, not blocks, sections or the
// renderer. `BuildBlockGeometry` (WorldGeometry.cpp) joins it with a block's section names
// and the asset lookup. Coordinates of a face are sector-local: x and y offset by the tile's
// place in the sector, z absolute.
//
// Depends on: engine/graphics (Vec3, XMesh, ImageSection); the engine context only for the
// section lookups of a build. Does not draw.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Vec3.h"
#include "engine/graphics/XMesh.h"

// The shape field of a block (kBlockNoShape, -1, for none); the comments are the editor's names.
enum BlockShape : int32_t {
  kShapeSquare = 0,            // "Square"
  kShapeDiagonalLO = 1,        // "Diagonal LO"
  kShapeDiagonalRO = 2,        // "Diagonal RO"
  kShapeDiagonalLU = 3,        // "Diagonal LU"
  kShapeDiagonalRU = 4,        // "Diagonal RU"
  kShapePyramid = 5,           // "Pyramid"
  kShapeRampNS = 6,            // "Ramp NS"
  kShapeRampEW = 7,            // "Ramp EW"
  kShapeRampSN = 8,            // "Ramp SN"
  kShapeRampWE = 9,            // "Ramp WE"
  kShapePyramidLO = 10,        // "Pyramid LO"
  kShapePyramidRO = 11,        // "Pyramid RO"
  kShapePyramidLU = 12,        // "Pyramid LU"
  kShapePyramidRU = 13,        // "Pyramid RU"
  kShapeRampNSUpside = 14,     // "Ramp NS Upside"
  kShapeRampEWUpside = 15,     // "Ramp EW Upside"
  kShapeRampSNUpside = 16,     // "Ramp SN Upside"
  kShapeRampWEUpside = 17,     // "Ramp WE Upside"
  kShapeWalls = 18,            // "Walls"
  kShapePyramidTiny = 19,      // "Pyramid Tiny"
  kShapeFence = 20,            // "Fence"
  kShapeSectorWall = 21,       // "Sector Wall"
};
inline constexpr int32_t kBlockShapeCount = 22;

// The corner height of shapes that have none at that corner, and the surface height where a
// shape offers no surface.
inline constexpr float NoHeight = -500.0f;

// The editor's name of a shape; null outside 0..21.
const char* BlockShapeName(int32_t shape);

// Tile corners: 0 = (x0, y0) north-west, 1 = (x1, y0), 2 = (x0, y1), 3 = (x1, y1).
// Heights of the four corners of `shape`; `NoHeight` for shapes without corner heights, for a
// shape outside 0..21 and for a corner outside 0..3.
float ShapeCornerHeight(int32_t shape, float top, float bottom, int corner);
// The surface height at the tile-local point (x, y in 0..1, z absolute): top for boxes, bottom
// for walls and fences, the slope under (or a little above) the point for ramps, else
// `NoHeight`.
float ShapeSurfaceHeightAt(int32_t shape, float top, float bottom, const Vec3& local);

// Which of a block's seven sections textures a face.
enum class BlockSurface : int32_t { kCeiling, kFloor, kWallN, kWallE, kWallS, kWallW };

// A face corner: its position and which of the section's four UV corners it takes.
struct ShapeVertex {
  Vec3 position;
  int uvCorner = 0;
};

struct ShapeFace {
  BlockSurface surface = BlockSurface::kCeiling;
  int vertexCount = 4;  // 4: a quad (p0 p1 p2) and (p2 p1 p3); 3: one triangle
  ShapeVertex vertices[4];
  // Sector walls: v is the vertex's height, so the texture repeats once per unit.
  bool heightAsV = false;
  // The slopes of the corner pyramids are built even when their section name is empty.
  bool evenWithoutSection = false;
};

// The faces of `shape` over the tile whose north-west corner is (a, b), in drawing order.
// Appends nothing for a shape outside 0..21.
void AppendShapeFaces(int32_t shape, float top, float bottom, float a, float b, std::vector<ShapeFace>& out);

// The texture coordinates of a section's four UV corners, mirrored and turned by its flags.
struct SectionUV {
  float u[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
inline constexpr uint32_t kSectionMirrorU = 0x4;
inline constexpr uint32_t kSectionMirrorV = 0x8;
inline constexpr uint32_t kSectionTurnMask = 0x3;
SectionUV OrientSectionUV(const ImageSection& section);

// Appends the face to `mesh` (AddQuad or AddTriangle) with the corners' coordinates from `uv`.
void AppendFace(const ShapeFace& face, const SectionUV& uv, XMesh& mesh);

// All triangles drawn with one texture, per texture handle (null: no texture), in the order the
// textures were made (null first).
using TextureBatchMap = std::map<Texture*, XMesh, TextureCreationOrder>;

struct Block;
class EngineContext;

// The sections of one geometry build, each name looked up once, a name the project lacks as
// well. A world may name a section of its own on every face: hashed, a million names cost
// each face no more than a few. Without an engine every name gives the empty section (no
// texture), so the geometry is still built for ray tests.
class SectionCache {
 public:
  explicit SectionCache(EngineContext* engine) : engine_(engine) {}
  const ImageSection& Get(const std::string& name);

 private:
  EngineContext* engine_;
  std::unordered_map<std::string, ImageSection> sections_;
};

// Appends the faces of `block` over tile (a, b) of a sector to the meshes of their sections'
// textures, in sector-local coordinates. Faces whose section name is empty are left out, except
// the slopes of the corner pyramids, which go to the null texture then.
void BuildBlockGeometry(const Block& block, TextureBatchMap& map, int32_t a, int32_t b, SectionCache& sections);
// The same with the caller's room for the shape's faces (emptied first), for builds of many blocks.
void BuildBlockGeometry(const Block& block, TextureBatchMap& map, int32_t a, int32_t b, SectionCache& sections,
                        std::vector<ShapeFace>& faces);
