// Sector geometry: which faces a block's sections let through, the tile's triangles in
// tile-local coordinates, the batches per texture and which of the three maps each goes to,
// the sector bounds, and rebuilding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/NullEngineContext.h"
#include "game/world/BlockShapes.h"
#include "world/GeometryTestSupport.h"

namespace {

using geometrytest::Put;
using geometrytest::SectionEngine;
using worldtest::TexturedBlock;

// Tests of sector geometry building: blocks are Put into a World wired to a fake section engine,
// geometry is built through a recording or counting renderer, and the checks read tile meshes, the
// three batch maps and the sector bounds. SetUp must run before any Put or Build, so that the
// world resolves sections through the fake engine. Build and TileOf read the fixture's world.
// Tests that compare several cases make a fresh World per case, so that tiles from an earlier case
// never add faces to a later one.
class SectorGeometry : public ::testing::Test {
 protected:
  void SetUp() override { world.SetEngine(&engine); }

  // Builds only the sector named by sx and sy, then returns it; the FindSector result is
  // dereferenced as it stands, so a block must already be Put in that sector.
  Sector& Build(int32_t sx = 0, int32_t sy = 0) {
    world.BuildSectorGeometry(TilePos{sx, sy, 0, 0}, renderer);
    return *world.FindSector(sx, sy);
  }
  // Reads the tile at sector-local cell x, y; its geometry is whatever the last build produced.
  const Tile& TileOf(int32_t x, int32_t y, int32_t sx = 0, int32_t sy = 0) {
    return world.FindSector(sx, sy)->tiles.GetCell(x, y);
  }

  // The engine and renderer are declared before the world, so the world, which holds the engine's
  // address, is destroyed first.
  SectionEngine engine;
  fakes::RecordingRenderer renderer;
  World world;
};

// The block's faces sit in tile-local x and y (0..1), while the sector bounds use sector
// coordinates. Tile (3, 4) therefore gives bounds x 3..4 and y 4..5, and z runs 0.5..2 from the
// block's two heights.
TEST_F(SectorGeometry, SquareWithAllSectionsAddsTwelveTrianglesInTileCoordinates) {
  Put(world, 0, 0, 3, 4, TexturedBlock(2.0f, 0.5f, kShapeSquare, "Opaque"));
  Sector& sector = Build();
  const XMesh& geometry = TileOf(3, 4).geometry;
  // ASSERT stops the test before the face indexing below can run on a short mesh. Twelve triangles
  // is six quads: top, bottom and four walls.
  ASSERT_EQ(geometry.GetFaceCount(), 12u);
  // The top quad's first triangle, tile-local: (0,0) (1,0) (0,1) at the top, facing up.
  const XMeshFace& top = geometry.GetFaces()[0];
  EXPECT_EQ(geometry.GetVertex(top.indices[0]), Vec3(0, 0, 2.0f));
  EXPECT_EQ(geometry.GetVertex(top.indices[1]), Vec3(1, 0, 2.0f));
  EXPECT_EQ(geometry.GetVertex(top.indices[2]), Vec3(0, 1, 2.0f));
  EXPECT_EQ(top.Normal(0), Vec3(0, 0, 1));
  // The N wall's first triangle faces north (-y).
  EXPECT_EQ(geometry.GetFaces()[2].Normal(0), Vec3(0, -1, 0));
  // One opaque batch; the sector bounds are the box over x 3..4, y 4..5 in sector coordinates.
  EXPECT_EQ(sector.opaqueBatches.size(), 1u);
  // Batches are keyed by texture pointer, so count checks that the key is the fake engine's opaque
  // texture.
  EXPECT_EQ(sector.opaqueBatches.count(&engine.opaque), 1u);
  EXPECT_TRUE(sector.alphaBatches.empty());
  EXPECT_TRUE(sector.animatedBatches.empty());
  EXPECT_EQ(sector.bounds.GetMin(), Vec3(3, 4, 0.5f));
  EXPECT_EQ(sector.bounds.GetMax(), Vec3(4, 5, 2.0f));
  // One batch gives exactly one buffer; the recorded argument is the format exactly as the world
  // passed it.
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"CreateVertexBuffer(338)"}));
}

// Each case clears some sections and expects their faces gone. A square without walls keeps top
// and bottom (4), and a fence section gives two quads (4). A shape number with no geometry gives
// 0.
TEST_F(SectorGeometry, EmptySectionsLeaveTheirFacesOut) {
  struct Case {
    const char* what;
    Block block;
    size_t triangles;
  };
  Block squareNoWalls = TexturedBlock(1, 0, kShapeSquare, "Opaque");
  for (std::string& wall : squareNoWalls.wallSections) wall.clear();
  Block wallsEastOnly(1, 0, kShapeWalls);
  wallsEastOnly.wallSections[kWallEast] = "Opaque";
  Block fenceSouthOnly(1, 0, kShapeFence);
  fenceSouthOnly.wallSections[kWallSouth] = "Alpha";
  Block diagonalNoCeiling = TexturedBlock(1, 0, kShapeDiagonalLO, "Opaque");
  diagonalNoCeiling.ceilingSection.clear();
  Block cornerPyramidNoCeiling = TexturedBlock(1, 0, kShapePyramidLO, "Opaque");
  cornerPyramidNoCeiling.ceilingSection.clear();
  const Case cases[] = {
      {"square without walls: top and bottom", squareNoWalls, 4},
      {"walls with only the east section: one quad", wallsEastOnly, 2},
      {"fence with only the south section: two quads", fenceSouthOnly, 4},
      {"diagonal without ceiling: no top triangle", diagonalNoCeiling, 7},
      {"corner pyramid without ceiling: slopes kept", cornerPyramidNoCeiling, 6},
      {"no shape", Block(1, 0, kBlockNoShape), 0},
      {"shape 22", TexturedBlock(1, 0, 22, "Opaque"), 0},
  };
  // SCOPED_TRACE tags any failure with the case text; BuildGeometry builds every sector of the
  // fresh world.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.SetEngine(&engine);
    Put(w, 0, 0, 0, 0, c.block);
    w.BuildGeometry(renderer);
    EXPECT_EQ(w.FindSector(0, 0)->tiles.GetCell(0, 0).geometry.GetFaceCount(), c.triangles);
  }
}

// The triangles of every buffer the renderer is asked to make, in order.
class CountingRenderer : public fakes::RecordingRenderer {
 public:
  // Records the face count of each requested buffer, then delegates so the call is still logged
  // and a handle is returned.
  VertexBufferHandle CreateVertexBuffer(const XMesh& mesh, uint32_t format) override {
    triangles.push_back(mesh.GetFaceCount());
    return fakes::RecordingRenderer::CreateVertexBuffer(mesh, format);
  }
  std::vector<size_t> triangles;
};

TEST_F(SectorGeometry, WallsAgainstAnOpaqueSolidNeighbourAreLeftOutOfTheBatchesOnly) {
  // Block A on tile (15, 3) of sector (0, 0) and block B east of it; every block has 12
  // triangles, a wall is 2. A wall is left out only where the next tile of the same sector
  // holds an opaque, fully textured square covering the wall's height.
  Block seeThrough = TexturedBlock(1, 0, kShapeSquare, "Opaque");
  // With no ceiling this square no longer covers a neighbour's wall, and it has 10 triangles
  // instead of 12.
  seeThrough.ceilingSection.clear();
  const Block ramp = TexturedBlock(1, 0, kShapeRampNS, "Opaque");
  // The ramp's triangle count is measured from a ramp built alone, so the last case needs no fixed
  // number for it.
  size_t rampTriangles = 0;
  {
    World alone;
    alone.SetEngine(&engine);
    Put(alone, 0, 0, 15, 3, ramp);
    CountingRenderer single;
    alone.BuildGeometry(single);
    ASSERT_EQ(single.triangles.size(), 1u);
    rampTriangles = single.triangles[0];
  }
  struct Case {
    const char* what;
    Block a, b;
    std::vector<size_t> batches;  // triangles per buffer, opaque texture first
  };
  // Worked counts: two equal squares give 24 - 2 - 2 = 20. With the higher square A, B's west wall
  // is hidden but A's east wall is not: 24 - 2 = 22. With an alpha B, A keeps 12 in its own buffer
  // and B drops its west wall: 10. The topless B drops its west wall: 10 - 2 = 8.
  const Case cases[] = {
      {"two equal opaque squares: both walls go", TexturedBlock(1, 0, kShapeSquare, "Opaque"),
       TexturedBlock(1, 0, kShapeSquare, "Opaque"), {20}},
      {"a lower neighbour hides nothing of the higher", TexturedBlock(2, 0, kShapeSquare, "Opaque"),
       TexturedBlock(1, 0, kShapeSquare, "Opaque"), {22}},
      {"an alpha neighbour shows the wall behind it", TexturedBlock(1, 0, kShapeSquare, "Opaque"),
       TexturedBlock(1, 0, kShapeSquare, "Alpha"), {12, 10}},
      {"a neighbour without a top shows the wall behind it", TexturedBlock(1, 0, kShapeSquare, "Opaque"), seeThrough,
       {12 + 8}},
      {"a ramp hides nothing and keeps its own walls", TexturedBlock(1, 0, kShapeSquare, "Opaque"), ramp,
       {12 + rampTriangles}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingRenderer counting;
    World w;
    w.SetEngine(&engine);
    Put(w, 0, 0, 14, 3, c.a);
    Put(w, 0, 0, 15, 3, c.b);
    w.BuildGeometry(counting);
    std::vector<size_t> expected = c.batches;
    // Buffers come out in texture-pointer order, which depends on where the engine's members lie.
    // The expectation is reversed when alpha sorts first, which only changes the two-buffer alpha
    // case.
    const bool opaqueFirst = static_cast<::Texture*>(&engine.opaque) < static_cast<::Texture*>(&engine.alpha);
    if (!opaqueFirst) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(counting.triangles, expected);
    // The tiles keep every face for rays.
    EXPECT_EQ(w.FindSector(0, 0)->tiles.GetCell(14, 3).geometry.GetFaceCount(), 12u);
  }

  // Tiles of the next sector are not looked at.
  CountingRenderer counting;
  // Neighbours across a sector border keep both walls: two buffers of 12.
  World w;
  w.SetEngine(&engine);
  Put(w, 0, 0, 15, 3, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  Put(w, 1, 0, 0, 3, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  w.BuildGeometry(counting);
  EXPECT_EQ(counting.triangles, (std::vector<size_t>{12, 12}));
}

// An east-only walls block has every vertex at x = 1. A south-only fence has every vertex at y =
// 1, with its two quads facing +y and then -y.
TEST_F(SectorGeometry, WallsAndFencesLieOnTheirEdges) {
  Block walls(1, 0, kShapeWalls);
  walls.wallSections[kWallEast] = "Opaque";
  Put(world, 0, 0, 0, 0, walls);
  Block fence(1, 0, kShapeFence);
  fence.wallSections[kWallSouth] = "Opaque";
  Put(world, 0, 0, 1, 0, fence);
  Build();
  const XMesh& east = TileOf(0, 0).geometry;
  for (const XMeshVertex& v : east.GetVertices()) EXPECT_EQ(v.x, 1.0f);
  const XMesh& south = TileOf(1, 0).geometry;
  ASSERT_EQ(south.GetFaceCount(), 4u);
  for (const XMeshVertex& v : south.GetVertices()) EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(south.GetFaces()[0].Normal(0), Vec3(0, 1, 0));
  EXPECT_EQ(south.GetFaces()[2].Normal(0), Vec3(0, -1, 0));
}

// Five tiles yield four batches. Opaque and Opaque.Half share a key, a missing texture is keyed by
// nullptr among the opaque batches, and the animated texture gets its own map even though its
// image is alpha.
TEST_F(SectorGeometry, EachTextureGoesToItsBatch) {
  Put(world, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  Put(world, 0, 0, 1, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque.Half"));  // same texture: same batch
  Put(world, 0, 0, 2, 0, TexturedBlock(1, 0, kShapeSquare, "Alpha"));
  Put(world, 0, 0, 3, 0, TexturedBlock(1, 0, kShapeSquare, "Anim"));  // alpha image, but animated
  Put(world, 0, 0, 4, 0, TexturedBlock(1, 0, kShapeSquare, "Missing"));  // no texture: opaque
  Sector& sector = Build();
  EXPECT_EQ(sector.opaqueBatches.size(), 2u);
  EXPECT_EQ(sector.opaqueBatches.count(&engine.opaque), 1u);
  EXPECT_EQ(sector.opaqueBatches.count(nullptr), 1u);
  EXPECT_EQ(sector.alphaBatches.size(), 1u);
  EXPECT_EQ(sector.alphaBatches.count(&engine.alpha), 1u);
  EXPECT_EQ(sector.animatedBatches.size(), 1u);
  EXPECT_EQ(sector.animatedBatches.count(&engine.animated), 1u);
  // One buffer per batch, four in all, whatever map the batch is in.
  EXPECT_EQ(renderer.Count("CreateVertexBuffer(338)"), 4u);
  // Each name is looked up once per build, and "Animated.1" once.
  EXPECT_EQ(engine.sectionLookups.size(), 5u);
  EXPECT_EQ(engine.textureLookups, (std::vector<std::string>{"Animated.1"}));
  // The bounds cover the five tiles.
  EXPECT_EQ(sector.bounds.GetMin(), Vec3(0, 0, 0));
  EXPECT_EQ(sector.bounds.GetMax(), Vec3(5, 1, 1));
}

// Each walls block adds 8 triangles, 16 in all, and the first 8 belong to the lower texture
// pointer.
TEST_F(SectorGeometry, TilesGetTheirTrianglesGroupedByTextureInTextureOrder) {
  // Two blocks of one tile with different textures: the tile's triangles come texture by
  // texture, in the order of the texture handles.
  Put(world, 0, 0, 5, 6, TexturedBlock(1, 0, kShapeWalls, "Alpha"));
  Put(world, 0, 0, 5, 6, TexturedBlock(3, 2, kShapeWalls, "Opaque"));
  Build();
  const XMesh& geometry = TileOf(5, 6).geometry;
  ASSERT_EQ(geometry.GetFaceCount(), 16u);
  const bool opaqueFirst = static_cast<::Texture*>(&engine.opaque) < static_cast<::Texture*>(&engine.alpha);
  // The opaque block's walls start at z 2 and the alpha block's at z 0, so the lowest z among the
  // first 8 faces tells which texture came first.
  const float firstBottom = opaqueFirst ? 2.0f : 0.0f;
  float lowest = 100.0f;
  for (size_t f = 0; f < 8; ++f)
    for (int k = 0; k < 3; ++k)
      lowest = std::min(lowest, geometry.GetVertex(geometry.GetFaces()[f].indices[k]).z);
  EXPECT_EQ(lowest, firstBottom);
}

// Rebuilding must release each old handle once and create two new buffers, one per batch.
TEST_F(SectorGeometry, RebuildingReleasesTheOldBuffersAndDoesNotPileUpVertices) {
  Put(world, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  Put(world, 0, 0, 1, 0, TexturedBlock(1, 0, kShapeSquare, "Alpha"));
  Build();
  const size_t vertices = TileOf(0, 0).geometry.GetVertexCount();
  const VertexBufferHandle opaque = world.FindSector(0, 0)->opaqueBatches.begin()->second;
  const VertexBufferHandle alpha = world.FindSector(0, 0)->alphaBatches.begin()->second;
  // Clearing the log means the counts below see only the second build.
  renderer.ClearCalls();
  Build();
  EXPECT_EQ(renderer.Count("ReleaseVertexBuffer(" + std::to_string(opaque) + ")"), 1u);
  EXPECT_EQ(renderer.Count("ReleaseVertexBuffer(" + std::to_string(alpha) + ")"), 1u);
  EXPECT_EQ(renderer.Count("CreateVertexBuffer"), 2u);
  // An unchanged vertex count shows the tile mesh is replaced, not appended to, on rebuild.
  EXPECT_EQ(TileOf(0, 0).geometry.GetVertexCount(), vertices);
  EXPECT_EQ(TileOf(0, 0).geometry.GetFaceCount(), 12u);
}

TEST_F(SectorGeometry, WithoutEngineOrRendererTheTileGeometryIsStillBuilt) {
  // With no engine set, Engine() returns the NullEngineContext instance. No section resolves to a
  // texture, so the ramp's batch is keyed by nullptr.
  World bare;  // no engine: the stand-in's, every section of it empty
  EXPECT_EQ(&bare.Engine(), &NullEngineContext::Instance());
  Put(bare, 2, -1, 7, 7, TexturedBlock(1, 0, kShapeRampNS, "Opaque"));
  bare.BuildGeometry(renderer);
  const Sector& sector = *bare.FindSector(2, -1);
  EXPECT_EQ(sector.tiles.GetCell(7, 7).geometry.GetFaceCount(), 8u);
  EXPECT_EQ(sector.opaqueBatches.size(), 1u);
  EXPECT_EQ(sector.opaqueBatches.count(nullptr), 1u);

  World noRenderer;
  noRenderer.SetEngine(&engine);
  Put(noRenderer, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  // The NullRenderer leaves the batches empty, while the tile faces and sector bounds are still
  // filled in.
  noRenderer.BuildGeometry(NullRenderer::Instance());
  const Sector& unrendered = *noRenderer.FindSector(0, 0);
  EXPECT_EQ(unrendered.tiles.GetCell(0, 0).geometry.GetFaceCount(), 12u);
  EXPECT_TRUE(unrendered.opaqueBatches.empty());
  EXPECT_FALSE(unrendered.bounds.IsEmpty());
}

TEST_F(SectorGeometry, ABufferTheRendererCannotMakeIsNotKept) {
  class FailingRenderer : public fakes::RecordingRenderer {
   public:
    // A zero handle is taken as failure, so no batch entry is stored, but the tile keeps its 12
    // faces.
    VertexBufferHandle CreateVertexBuffer(const XMesh&, uint32_t) override { return 0; }
  } failing;
  Put(world, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  world.BuildGeometry(failing);
  EXPECT_TRUE(world.FindSector(0, 0)->opaqueBatches.empty());
  EXPECT_EQ(TileOf(0, 0).geometry.GetFaceCount(), 12u);
}

// The bounds are not shifted by the sector's position: tile (15, 15) of sector (1, 2) spans
// 15..16. The tile's own mesh stays within 0..1.
TEST_F(SectorGeometry, SectorsAreBuiltInSectorCoordinates) {
  // A block in sector (1, 2) keeps sector-local coordinates in its batch and bounds.
  Put(world, 1, 2, 15, 15, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  world.BuildGeometry(renderer);
  const Sector& sector = *world.FindSector(1, 2);
  EXPECT_EQ(sector.bounds.GetMin(), Vec3(15, 15, 0));
  EXPECT_EQ(sector.bounds.GetMax(), Vec3(16, 16, 1));
  EXPECT_EQ(sector.tiles.GetCell(15, 15).geometry.GetBounds().GetMax(), Vec3(1, 1, 1));
}

}  // namespace
