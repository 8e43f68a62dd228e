// The block shape table: faces and triangles per shape, which way they face, corner and
// surface heights, and the texture coordinates a section gives its corners.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"

namespace {

constexpr float kTop = 1.0f;
constexpr float kBottom = 0.0f;
// Short names keep the rows of kShapes aligned; N is NoHeight, which CornerHeight and
// SurfaceHeightAt answer where a block has no height.
constexpr float T = kTop, B = kBottom, N = NoHeight;

// Builds one shape's faces for the tile whose low corner is (a, b), between bottom and top; the
// defaults give the unit tile at the origin with top 1 and bottom 0. AppendShapeFaces takes the
// heights before the tile position.
std::vector<ShapeFace> FacesOf(int32_t shape, float a = 0.0f, float b = 0.0f, float top = kTop, float bottom = kBottom) {
  std::vector<ShapeFace> faces;
  AppendShapeFaces(shape, top, bottom, a, b, faces);
  return faces;
}

// Counts the triangles the faces make: a quad is two and a triangle one, so the square's six quads
// give 12.
int TrianglesOf(const std::vector<ShapeFace>& faces) {
  int n = 0;
  for (const ShapeFace& f : faces) n += f.vertexCount == 4 ? 2 : 1;
  return n;
}

// Returns TriangleNormal's result by value; the tests below compare it exactly with unit vectors
// such as (0, 0, 1).
Vec3 Normal(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 n;
  TriangleNormal(n, a, b, c);
  return n;
}

// The triangles of a face as AddQuad / AddTriangle make them.
std::vector<std::array<Vec3, 3>> TrianglesOfFace(const ShapeFace& f) {
  const Vec3 p0 = f.vertices[0].position, p1 = f.vertices[1].position, p2 = f.vertices[2].position;
  if (f.vertexCount == 3) return {{p0, p1, p2}};
  // A quad's corners run 0, 1 along one edge and 2, 3 along the opposite one, not round the rim,
  // so the second triangle is p2, p1, p3: p1 and p2 trade places to keep both triangles wound the
  // same way.
  return {{p0, p1, p2}, {p2, p1, f.vertices[3].position}};
}

// One shape's expected face and triangle counts and heights, for a block with top 1 and bottom 0.
struct ShapeCase {
  int32_t shape;
  int faces;
  int triangles;
  float corners[4];    // with top 1, bottom 0
  float surfaceAtMid;  // at (0.5, 0.5), z = 5
};

// Corners are ordered (x0,y0), (x1,y0), (x0,y1), (x1,y1): the north-south ramp is high at y0 and
// the east-west one at x0. The last rows, kBlockNoShape and 22, build nothing and have no heights.
const ShapeCase kShapes[] = {
    {kShapeSquare, 6, 12, {T, T, T, T}, T},
    {kShapeDiagonalLO, 5, 8, {N, N, N, N}, N},
    {kShapeDiagonalRO, 5, 8, {N, N, N, N}, N},
    {kShapeDiagonalLU, 5, 8, {N, N, N, N}, N},
    {kShapeDiagonalRU, 5, 8, {N, N, N, N}, N},
    {kShapePyramid, 4, 4, {N, N, N, N}, N},
    {kShapeRampNS, 5, 8, {T, T, B, B}, 0.5f},
    {kShapeRampEW, 5, 8, {T, B, T, B}, 0.5f},
    {kShapeRampSN, 5, 8, {B, B, T, T}, 0.5f},
    {kShapeRampWE, 5, 8, {B, T, B, T}, 0.5f},
    {kShapePyramidLO, 5, 6, {N, N, N, N}, N},
    {kShapePyramidRO, 5, 6, {N, N, N, N}, N},
    {kShapePyramidLU, 5, 6, {N, N, N, N}, N},
    {kShapePyramidRU, 5, 6, {N, N, N, N}, N},
    {kShapeRampNSUpside, 5, 8, {N, N, N, N}, N},
    {kShapeRampEWUpside, 5, 8, {N, N, N, N}, N},
    {kShapeRampSNUpside, 5, 8, {N, N, N, N}, N},
    {kShapeRampWEUpside, 5, 8, {N, N, N, N}, N},
    {kShapeWalls, 4, 8, {B, B, B, B}, B},
    {kShapePyramidTiny, 16, 16, {N, N, N, N}, N},
    {kShapeFence, 8, 16, {B, B, B, B}, B},
    {kShapeSectorWall, 6, 12, {T, T, T, T}, T},
    {kBlockNoShape, 0, 0, {N, N, N, N}, N},
    {22, 0, 0, {N, N, N, N}, N},
};

TEST(BlockShapes, FacesTrianglesCornerAndSurfaceHeightsPerShape) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE("shape " + std::to_string(c.shape));
    const std::vector<ShapeFace> faces = FacesOf(c.shape);
    EXPECT_EQ(int(faces.size()), c.faces);
    EXPECT_EQ(TrianglesOf(faces), c.triangles);
    // Block takes top, bottom and shape, so each row's heights follow from its shape with top 1
    // and bottom 0.
    Block block(kTop, kBottom, c.shape);
    for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(block.CornerHeight(corner), c.corners[corner]) << corner;
    EXPECT_EQ(block.CornerHeight(4), NoHeight);
    EXPECT_EQ(block.CornerHeight(-1), NoHeight);
    // The middle point lies above the top; there a ramp's surface is halfway between its edges,
    // 0.5, the square answers its top, and walls and fences their bottom.
    EXPECT_EQ(block.SurfaceHeightAt(Vec3(0.5f, 0.5f, 5.0f)), c.surfaceAtMid);
  }
}

// ---------------------------------------------------------------- the face table

// The faces of each shape as the shape table writes them: "section: Q[...]" a quad, "Tr[...]" a
// triangle, each vertex "(x,y,z)k" with k its UV corner, "A" the pyramid's apex; a bare "top",
// "N", "E", "S", "W" or "bottom" is that standard face.
const char* const kStandardFaces[][2] = {
    {"top", "ceiling: Q[(x0,y0,T)0 (x1,y0,T)1 (x0,y1,T)2 (x1,y1,T)3]"},
    {"N", "N: Q[(x1,y0,T)0 (x0,y0,T)1 (x1,y0,B)2 (x0,y0,B)3]"},
    {"E", "E: Q[(x1,y1,T)0 (x1,y0,T)1 (x1,y1,B)2 (x1,y0,B)3]"},
    {"S", "S: Q[(x0,y1,T)0 (x1,y1,T)1 (x0,y1,B)2 (x1,y1,B)3]"},
    {"W", "W: Q[(x0,y0,T)0 (x0,y1,T)1 (x0,y0,B)2 (x0,y1,B)3]"},
    {"bottom", "floor: Q[(x0,y1,B)0 (x1,y1,B)1 (x0,y0,B)2 (x1,y0,B)3]"},
};
// The flat top at T that shapes 14 to 17 begin with: the standard top's four corners listed down
// the columns, with UV corners 0, 2, 1, 3.
#define UPSIDE_CEILING "ceiling: Q[(x0,y1,T)0 (x0,y0,T)2 (x1,y1,T)1 (x1,y0,T)3]"
// Four triangles from the apex A down to each bottom edge, with no floor; shape 5 uses it for the
// whole tile and TableFaces for each quarter of shape 19.
#define PYRAMID                                                                                       \
  "N: Tr[A0 (x0,y0,B)1 (x1,y0,B)2]; E: Tr[A0 (x1,y0,B)1 (x1,y1,B)2]; S: Tr[A0 (x1,y1,B)1 (x0,y1,B)2]; " \
  "W: Tr[A0 (x0,y1,B)1 (x0,y0,B)2]"
// Indexed by shape number. Entries 19 and 20 stay empty because TableFaces builds those shapes
// from PYRAMID and from the standard walls.
const char* const kShapeFaces[kBlockShapeCount] = {
    /* 0 */ "top; N; E; S; W; bottom",
    /* 1 */ "N: Q[(x1,y0,T)0 (x0,y1,T)1 (x1,y0,B)2 (x0,y1,B)3]; E; S; ceiling: Tr[(x1,y0,T)1 (x1,y1,T)3 (x0,y1,T)2]; "
            "floor: Tr[(x1,y1,B)3 (x1,y0,B)1 (x0,y1,B)2]",
    /* 2 */ "N: Q[(x1,y1,T)0 (x0,y0,T)1 (x1,y1,B)2 (x0,y0,B)3]; S; W; ceiling: Tr[(x0,y0,T)0 (x1,y1,T)3 (x0,y1,T)2]; "
            "floor: Tr[(x1,y1,B)3 (x0,y0,B)0 (x0,y1,B)2]",
    /* 3 */ "S: Q[(x0,y0,T)0 (x1,y1,T)1 (x0,y0,B)2 (x1,y1,B)3]; N; E; ceiling: Tr[(x0,y0,T)0 (x1,y0,T)1 (x1,y1,T)3]; "
            "floor: Tr[(x1,y0,B)1 (x0,y0,B)0 (x1,y1,B)3]",
    /* 4 */ "S: Q[(x0,y1,T)0 (x1,y0,T)1 (x0,y1,B)2 (x1,y0,B)3]; N; W; ceiling: Tr[(x0,y0,T)0 (x1,y0,T)1 (x0,y1,T)2]; "
            "floor: Tr[(x1,y0,B)1 (x0,y0,B)0 (x0,y1,B)2]",
    /* 5 */ PYRAMID,
    /* 6 */ "ceiling: Q[(x0,y0,T)0 (x1,y0,T)1 (x0,y1,B)2 (x1,y1,B)3]; N; E: Tr[(x1,y1,B)2 (x1,y0,T)1 (x1,y0,B)3]; "
            "W: Tr[(x0,y0,B)2 (x0,y0,T)0 (x0,y1,B)3]; bottom",
    /* 7 */ "ceiling: Q[(x0,y0,T)0 (x1,y0,B)1 (x0,y1,T)2 (x1,y1,B)3]; N: Tr[(x1,y0,B)2 (x0,y0,T)1 (x0,y0,B)3]; "
            "S: Tr[(x0,y1,B)2 (x0,y1,T)0 (x1,y1,B)3]; W; bottom",
    /* 8 */ "ceiling: Q[(x0,y0,B)0 (x1,y0,B)1 (x0,y1,T)2 (x1,y1,T)3]; E: Tr[(x1,y1,B)2 (x1,y1,T)0 (x1,y0,B)3]; S; "
            "W: Tr[(x0,y0,B)2 (x0,y1,T)1 (x0,y1,B)3]; bottom",
    /* 9 */ "ceiling: Q[(x0,y0,B)0 (x1,y0,T)1 (x0,y1,B)2 (x1,y1,T)3]; N: Tr[(x1,y0,B)2 (x1,y0,T)0 (x0,y0,B)3]; E; "
            "S: Tr[(x0,y1,B)2 (x1,y1,T)1 (x1,y1,B)3]; bottom",
    /* 10 */ "ceiling: Tr[(x0,y0,B)0 (x1,y0,B)1 (x1,y1,T)2]; ceiling: Tr[(x1,y1,T)0 (x0,y1,B)1 (x0,y0,B)2]; "
             "E: Tr[(x1,y1,B)2 (x1,y1,T)0 (x1,y0,B)3]; S: Tr[(x0,y1,B)2 (x1,y1,T)1 (x1,y1,B)3]; bottom",
    /* 11 */ "ceiling: Tr[(x0,y0,B)0 (x1,y0,B)1 (x0,y1,T)2]; ceiling: Tr[(x0,y1,T)0 (x1,y0,B)1 (x1,y1,B)2]; "
             "S: Tr[(x0,y1,B)2 (x0,y1,T)0 (x1,y1,B)3]; W: Tr[(x0,y0,B)2 (x0,y1,T)1 (x0,y1,B)3]; bottom",
    /* 12 */ "ceiling: Tr[(x0,y1,B)0 (x0,y0,B)1 (x1,y0,T)2]; ceiling: Tr[(x1,y0,T)0 (x1,y1,B)1 (x0,y1,B)2]; "
             "N: Tr[(x1,y0,B)2 (x1,y0,T)0 (x0,y0,B)3]; E: Tr[(x1,y1,B)2 (x1,y0,T)1 (x1,y0,B)3]; bottom",
    /* 13 */ "ceiling: Tr[(x1,y0,B)0 (x1,y1,B)1 (x0,y0,T)2]; ceiling: Tr[(x0,y0,T)0 (x1,y1,B)1 (x0,y1,B)2]; "
             "N: Tr[(x1,y0,B)2 (x0,y0,T)1 (x0,y0,B)3]; W: Tr[(x0,y0,B)2 (x0,y0,T)0 (x0,y1,B)3]; bottom",
    /* 14 */ UPSIDE_CEILING "; N: Q[(x1,y0,B)0 (x1,y0,T)2 (x0,y0,B)1 (x0,y0,T)3]; E: Tr[(x1,y0,B)1 (x1,y1,T)2 (x1,y0,T)3]; "
             "W: Tr[(x0,y0,B)2 (x0,y0,T)0 (x0,y1,T)1]; floor: Q[(x0,y0,B)2 (x0,y1,T)0 (x1,y0,B)3 (x1,y1,T)1]",
    /* 15 */ UPSIDE_CEILING "; N: Tr[(x0,y0,B)1 (x1,y0,T)2 (x0,y0,T)3]; S: Tr[(x0,y1,B)0 (x0,y1,T)2 (x1,y1,T)3]; "
             "W: Q[(x0,y0,B)0 (x0,y0,T)2 (x0,y1,B)1 (x0,y1,T)3]; floor: Q[(x0,y0,B)2 (x0,y1,B)3 (x1,y0,T)0 (x1,y1,T)1]",
    /* 16 */ UPSIDE_CEILING "; E: Tr[(x1,y1,B)0 (x1,y1,T)2 (x1,y0,T)3]; S: Q[(x0,y1,B)0 (x0,y1,T)2 (x1,y1,B)1 (x1,y1,T)3]; "
             "W: Tr[(x0,y1,B)1 (x0,y0,T)2 (x0,y1,T)3]; floor: Q[(x0,y0,T)0 (x0,y1,B)2 (x1,y0,T)1 (x1,y1,B)3]",
    /* 17 */ UPSIDE_CEILING "; N: Tr[(x1,y0,B)0 (x1,y0,T)2 (x0,y0,T)3]; E: Q[(x1,y1,B)0 (x1,y1,T)2 (x1,y0,B)1 (x1,y0,T)3]; "
             "S: Tr[(x1,y1,B)1 (x0,y1,T)2 (x1,y1,T)3]; floor: Q[(x0,y0,T)1 (x0,y1,T)0 (x1,y0,B)3 (x1,y1,B)2]",
    /* 18 */ "N; E; S; W",
    /* 19: four pyramids over the quarters, below */ "",
    /* 20: each standard wall, then seen from the other side, below */ "",
    /* 21 */ "top; N; E; S; W; bottom",
};
#undef UPSIDE_CEILING
#undef PYRAMID

// The corners a face description names: the tile's (or a quarter's) edges, top and bottom.
struct Frame {
  // Every frame built here has x0 below x1 and y0 below y1: one unit apart for a tile, half a unit
  // for a quarter.
  float x0, x1, y0, y1, top, bottom;
};

// Splits at every `at`, trims spaces from both ends of each part and drops empty parts, so "a; ;
// b" split at ';' gives "a" and "b", and a trailing separator adds nothing.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == at) {
      std::string part = text.substr(start, i - start);
      while (!part.empty() && part.front() == ' ') part.erase(part.begin());
      while (!part.empty() && part.back() == ' ') part.pop_back();
      if (!part.empty()) parts.push_back(part);
      start = i + 1;
    }
  return parts;
}

ShapeVertex ParseVertex(const std::string& token, const Frame& f) {
  ShapeVertex v;
  // The UV corner is the token's last character, a single digit, as in "(x1,y0,T)2" or "A0".
  v.uvCorner = token.back() - '0';
  if (token[0] == 'A') {
    // The apex stands over the frame's middle at its top: for the quarter from (3, 4) to (3.5,
    // 4.5) it is (3.25, 4.25, top).
    v.position = Vec3((f.x0 + f.x1) / 2, (f.y0 + f.y1) / 2, f.top);
    return v;
  }
  // The text between the opening parenthesis and ')' splits into three names, so "(x1,y0,T)2"
  // gives x1, y0 and T.
  const std::vector<std::string> xyz = Split(token.substr(1, token.find(')') - 1), ',');
  // Only x0, y0 and T are matched by name; any other name takes x1, y1 or the bottom.
  v.position = Vec3(xyz[0] == "x0" ? f.x0 : f.x1, xyz[1] == "y0" ? f.y0 : f.y1, xyz[2] == "T" ? f.top : f.bottom);
  return v;
}

void ParseFaces(const std::string& faces, const Frame& f, std::vector<ShapeFace>& out) {
  const std::map<std::string, BlockSurface> surfaces = {
      {"ceiling", BlockSurface::kCeiling}, {"floor", BlockSurface::kFloor}, {"N", BlockSurface::kWallN},
      {"E", BlockSurface::kWallE},         {"S", BlockSurface::kWallS},     {"W", BlockSurface::kWallW}};
  for (std::string face : Split(faces, ';')) {
    // A bare standard name is replaced by its full description first, so "E" becomes the E quad
    // over this frame.
    for (const auto& standard : kStandardFaces)
      if (face == standard[0]) face = standard[1];
    ShapeFace parsed;
    // The name before ':' picks the surface; map::at throws std::out_of_range for a name not in
    // the map.
    parsed.surface = surfaces.at(face.substr(0, face.find(':')));
    const size_t open = face.find('[');
    // The letter just before '[' sets the count: 'Q' gives four vertices, the 'r' of "Tr" three.
    parsed.vertexCount = face[open - 1] == 'Q' ? 4 : 3;
    const std::vector<std::string> vertices = Split(face.substr(open + 1, face.find(']') - open - 1), ' ');
    EXPECT_EQ(int(vertices.size()), parsed.vertexCount) << face;
    for (int i = 0; i < parsed.vertexCount; ++i) parsed.vertices[i] = ParseVertex(vertices[size_t(i)], f);
    out.push_back(parsed);
  }
}

// Builds the faces a shape should have over the given tile from the description tables, in the
// order the builder is expected to append them.
std::vector<ShapeFace> TableFaces(int32_t shape, const Frame& tile) {
  std::vector<ShapeFace> faces;
  if (shape == kShapePyramidTiny) {
    // The tiny pyramid is four whole pyramids over the quarters, x offset outer and y inner: for
    // the tile at (3, 4) they start at (3, 4), (3, 4.5), (3.5, 4) and (3.5, 4.5), each apex
    // reaching the full top.
    for (float i : {0.0f, 0.5f})
      for (float j : {0.0f, 0.5f})
        ParseFaces(kShapeFaces[kShapePyramid],
                   Frame{tile.x0 + i, tile.x0 + i + 0.5f, tile.y0 + j, tile.y0 + j + 0.5f, tile.top, tile.bottom}, faces);
  } else if (shape == kShapeFence) {
    for (const char* wall : {"N", "E", "S", "W"}) {
      ParseFaces(wall, tile, faces);
      // Each fence wall is followed by its back: a copy with vertices 1 and 2 swapped, whose
      // triangles p0 p2 p1 and p1 p2 p3 run the other way round, so it faces the opposite side; UV
      // corners travel with their vertices.
      ShapeFace back = faces.back();
      std::swap(back.vertices[1], back.vertices[2]);  // p0 p2 p1 p3
      faces.push_back(back);
    }
  } else {
    ParseFaces(kShapeFaces[shape], tile, faces);
  }
  return faces;
}

TEST(BlockShapes, EveryShapeBuildsTheFacesOfItsTable) {
  const Frame tile{3.0f, 4.0f, 4.0f, 5.0f, 2.0f, -1.0f};  // tile (3, 4), top 2, bottom -1
  for (int32_t shape = 0; shape < kBlockShapeCount; ++shape) {
    SCOPED_TRACE("shape " + std::to_string(shape) + " " + BlockShapeName(shape));
    const std::vector<ShapeFace> expected = TableFaces(shape, tile);
    // The tile is off the origin and its bottom below zero, so a builder that ignored the position
    // or assumed bottom 0 would not match.
    const std::vector<ShapeFace> built = FacesOf(shape, 3.0f, 4.0f, 2.0f, -1.0f);
    // ASSERT ends this shape before the loop could index past the shorter list; the vertex count
    // check guards the vertex loop the same way.
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i) {
      EXPECT_EQ(built[i].surface, expected[i].surface) << "face " << i;
      ASSERT_EQ(built[i].vertexCount, expected[i].vertexCount) << "face " << i;
      for (int k = 0; k < built[i].vertexCount; ++k) {
        EXPECT_EQ(built[i].vertices[k].position, expected[i].vertices[k].position) << "face " << i << " vertex " << k;
        EXPECT_EQ(built[i].vertices[k].uvCorner, expected[i].vertices[k].uvCorner) << "face " << i << " vertex " << k;
      }
      // Only a sector wall's sides take their heights for v.
      const bool wall = built[i].surface != BlockSurface::kCeiling && built[i].surface != BlockSurface::kFloor;
      EXPECT_EQ(built[i].heightAsV, shape == kShapeSectorWall && wall) << "face " << i;
    }
  }
}

TEST(BlockShapes, EveryClosedShapeFacesOutwardAndStaysInItsTile) {
  // Each of these shapes is a convex volume: every triangle must face away from its middle.
  for (int32_t shape = 0; shape < kBlockShapeCount; ++shape) {
    // Walls and fences enclose no volume, and the tiny pyramid is four separate pyramids, so none
    // has one middle every face turns away from.
    if (shape == kShapeWalls || shape == kShapeFence || shape == kShapePyramidTiny) continue;
    SCOPED_TRACE("shape " + std::to_string(shape) + " " + BlockShapeName(shape));
    const std::vector<ShapeFace> faces = FacesOf(shape, 3.0f, 4.0f, 2.0f, -1.0f);
    Vec3 middle;
    int count = 0;
    for (const ShapeFace& f : faces)
      for (int i = 0; i < f.vertexCount; ++i) {
        const Vec3& p = f.vertices[i].position;
        // Every vertex must stay inside the tile from (3, 4) to (4, 5) and between heights -1 and
        // 2.
        EXPECT_TRUE(p.x >= 3.0f && p.x <= 4.0f && p.y >= 4.0f && p.y <= 5.0f && p.z >= -1.0f && p.z <= 2.0f);
        middle += p;
        ++count;
      }
    // The average of the vertices, repeated corners included, mixes points of a convex volume and
    // so lies inside it; a triangle faces outward when its normal points from there towards its
    // centre.
    middle = middle / float(count);
    for (size_t i = 0; i < faces.size(); ++i)
      for (const auto& tri : TrianglesOfFace(faces[i])) {
        const Vec3 centre = (tri[0] + tri[1] + tri[2]) / 3.0f;
        EXPECT_GT(Normal(tri[0], tri[1], tri[2]).Dot(centre - middle), 0.0f) << "face " << i;
      }
  }
}

TEST(BlockShapes, WallFacesPointOutOfTheirSideAndFencesShowBothSides) {
  // North is -y and east +x, so each side's outward normal points away from the tile along one
  // axis.
  const Vec3 outward[4] = {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(-1, 0, 0)};
  const BlockSurface walls[4] = {BlockSurface::kWallN, BlockSurface::kWallE, BlockSurface::kWallS,
                                 BlockSurface::kWallW};
  const std::vector<ShapeFace> sides = FacesOf(kShapeWalls);
  ASSERT_EQ(sides.size(), 4u);
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(sides[w].surface, walls[w]);
    for (const auto& tri : TrianglesOfFace(sides[w])) EXPECT_EQ(Normal(tri[0], tri[1], tri[2]), outward[w]);
  }
  const std::vector<ShapeFace> fence = FacesOf(kShapeFence);
  // Fence faces come in pairs, front then back for each side, and each back's normal is its
  // front's negated.
  ASSERT_EQ(fence.size(), 8u);
  for (int w = 0; w < 4; ++w) {
    const ShapeFace& front = fence[2 * w];
    const ShapeFace& back = fence[2 * w + 1];
    EXPECT_EQ(front.surface, walls[w]);
    EXPECT_EQ(back.surface, walls[w]);
    for (const auto& tri : TrianglesOfFace(front)) EXPECT_EQ(Normal(tri[0], tri[1], tri[2]), outward[w]);
    for (const auto& tri : TrianglesOfFace(back)) EXPECT_EQ(Normal(tri[0], tri[1], tri[2]), -outward[w]);
  }
}

TEST(BlockShapes, SquareAtTileThreeFourHasItsTopOverThatTile) {
  // Tile (3, 4) with top 2.5 and bottom 0.5: the top's corners lie on those x and y edges at
  // height 2.5, in grid order with matching UV corners.
  const std::vector<ShapeFace> faces = FacesOf(kShapeSquare, 3.0f, 4.0f, 2.5f, 0.5f);
  ASSERT_EQ(faces.size(), 6u);
  const BlockSurface order[6] = {BlockSurface::kCeiling, BlockSurface::kWallN, BlockSurface::kWallE,
                                 BlockSurface::kWallS,   BlockSurface::kWallW, BlockSurface::kFloor};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(faces[i].surface, order[i]) << i;
  const ShapeFace& top = faces[0];
  const Vec3 expected[4] = {Vec3(3, 4, 2.5f), Vec3(4, 4, 2.5f), Vec3(3, 5, 2.5f), Vec3(4, 5, 2.5f)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(top.vertices[i].position, expected[i]) << i;
    EXPECT_EQ(top.vertices[i].uvCorner, i);
  }
  const auto topTriangles = TrianglesOfFace(top);
  EXPECT_EQ(Normal(topTriangles[0][0], topTriangles[0][1], topTriangles[0][2]), Vec3(0, 0, 1));
  const auto north = TrianglesOfFace(faces[1]);
  EXPECT_EQ(Normal(north[0][0], north[0][1], north[0][2]), Vec3(0, -1, 0));
  const auto bottom = TrianglesOfFace(faces[5]);
  EXPECT_EQ(Normal(bottom[0][0], bottom[0][1], bottom[0][2]), Vec3(0, 0, -1));
}

TEST(BlockShapes, OnlyTheCornerPyramidSlopesAreBuiltWithoutASection) {
  for (int32_t shape = 0; shape < kBlockShapeCount; ++shape) {
    // evenWithoutSection may be set only on ceiling triangles, and only shapes 10 to 13 have any:
    // exactly two each, the triangles of their slope.
    const bool cornerPyramid = shape >= kShapePyramidLO && shape <= kShapePyramidRU;
    int unconditional = 0;
    for (const ShapeFace& f : FacesOf(shape)) {
      if (!f.evenWithoutSection) continue;
      ++unconditional;
      EXPECT_EQ(f.surface, BlockSurface::kCeiling);
      EXPECT_EQ(f.vertexCount, 3);
    }
    EXPECT_EQ(unconditional, cornerPyramid ? 2 : 0) << shape;
  }
}

TEST(BlockShapes, RampSurfaceFollowsTheSlopeAndEndsTwoUnitsBelowIt) {
  struct Case {
    int32_t shape;
    float x, y, z;
    float expected;
  } cases[] = {
      {kShapeRampNS, 0.5f, 0.0f, 1.5f, 1.0f},     {kShapeRampNS, 0.5f, 0.5f, 1.5f, 0.5f},
      {kShapeRampNS, 0.5f, 1.0f, 1.5f, 0.0f},     {kShapeRampNS, 0.5f, 0.5f, -2.5f, NoHeight},
      {kShapeRampNS, 0.5f, 0.5f, -1.0f, 0.5f},    {kShapeRampSN, 0.5f, 0.25f, 3.0f, 0.25f},
      {kShapeRampEW, 0.25f, 0.5f, 3.0f, 0.75f},   {kShapeRampWE, 0.25f, 0.5f, 3.0f, 0.25f},
      {kShapeRampWE, 1.5f, 0.5f, 3.0f, NoHeight}, {kShapeRampNS, 0.0f, 1.0f, -2.0f, 0.0f},
      {kShapeRampNS, 0.5f, 0.5f, -1.5f, 0.5f},    {kShapeRampNS, 0.5f, 0.5f, -1.51f, NoHeight},
      {kShapeRampNS, 0.5f, -0.01f, 3.0f, NoHeight}, {kShapeSquare, 0.2f, 0.2f, -30.0f, 1.0f},
      {kShapeFence, 0.2f, 0.2f, 30.0f, 0.0f},     {kShapePyramidLO, 0.9f, 0.9f, 3.0f, NoHeight},
  };
  for (const Case& c : cases) {
    const Block block(1.0f, 0.0f, c.shape);
    const float h = block.SurfaceHeightAt(Vec3(c.x, c.y, c.z));
    // NoHeight is compared exactly, as a marker; real heights are interpolated and checked within
    // 1e-5.
    if (c.expected == NoHeight)
      EXPECT_EQ(h, NoHeight) << c.shape << " at " << c.x << "," << c.y << "," << c.z;
    else
      EXPECT_NEAR(h, c.expected, 1e-5f) << c.shape << " at " << c.x << "," << c.y << "," << c.z;
  }
}

// Flag 0x4 mirrors u and 0x8 flips v; the low two bits turn the corners by quarters. A half turn
// (0x2) lands on the same corners as both mirrors (0xC), and 0x5 mirrors before it turns.
TEST(BlockShapes, SectionFlagsMirrorAndTurnTheTextureCorners) {
  ImageSection section;
  section.u0 = 0.25f;
  section.u1 = 0.5f;
  section.v0 = 0.0f;
  section.v1 = 0.75f;
  const float a = 0.25f, b = 0.5f, c = 0.0f, d = 0.75f;  // u0, u1, v0, v1
  struct Case {
    uint32_t flags;
    float u[4], v[4];
  } cases[] = {
      {0x0, {a, b, a, b}, {c, c, d, d}},
      {0x4, {b, a, b, a}, {c, c, d, d}},
      {0x8, {a, b, a, b}, {d, d, c, c}},
      {0xC, {b, a, b, a}, {d, d, c, c}},
      // a quarter turn: new 0..3 = old 1, 3, 0, 2
      {0x1, {b, b, a, a}, {c, d, c, d}},
      // half turn: old 3, 2, 1, 0
      {0x2, {b, a, b, a}, {d, d, c, c}},
      // three quarters: old 2, 0, 3, 1
      {0x3, {a, a, b, b}, {d, c, d, c}},
      // mirrored first, then turned
      {0x5, {a, a, b, b}, {c, d, c, d}},
  };
  for (const Case& k : cases) {
    // The same section is reused with each row's flags; for 0x1, new corner 0 takes old corner 1,
    // (u1, v0) = (b, c), and new corner 1 takes old corner 3, (b, d).
    section.flags = k.flags;
    const SectionUV uv = OrientSectionUV(section);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(uv.u[i], k.u[i]) << "flags " << k.flags << " corner " << i;
      EXPECT_EQ(uv.v[i], k.v[i]) << "flags " << k.flags << " corner " << i;
    }
  }
}

TEST(BlockShapes, FacesTakeTheirCornersCoordinatesAndSectorWallsRepeatPerUnit) {
  ImageSection section;
  section.u0 = 0.0f;
  section.u1 = 0.5f;
  section.v0 = 0.25f;
  section.v1 = 1.0f;
  const SectionUV uv = OrientSectionUV(section);

  XMesh mesh;
  // A sector wall from -2 to 3 appends six quads of two mesh faces each, 12 in all: 0 and 1 the
  // top, 2 to 9 the four sides, 10 and 11 the floor.
  const std::vector<ShapeFace> wall = FacesOf(kShapeSectorWall, 0, 0, 3.0f, -2.0f);
  for (const ShapeFace& f : wall) AppendFace(f, uv, mesh);
  ASSERT_EQ(mesh.GetFaceCount(), 12u);
  // The top keeps the section's coordinates; faces 2..9 are the sides, v = height.
  const XMeshFace& top = mesh.GetFaces()[0];
  // Unflagged, the top's corner 0 takes (u0, v0) = (0, 0.25), corner 1 takes u1 and corner 2 takes
  // v1.
  EXPECT_EQ(top.u[0], 0.0f);
  EXPECT_EQ(top.v[0], 0.25f);
  EXPECT_EQ(top.u[1], 0.5f);
  EXPECT_EQ(top.v[2], 1.0f);
  for (size_t i = 2; i < 10; ++i) {
    const XMeshFace& side = mesh.GetFaces()[i];
    for (int k = 0; k < 3; ++k) {
      const float z = mesh.GetVertex(side.indices[k]).z;
      // A side's v is the vertex height itself, so the texture repeats once per unit up the wall,
      // five times from -2 to 3, whatever v0 and v1 are; u stays the section's u0 or u1.
      EXPECT_EQ(side.v[k], z) << i;
      EXPECT_TRUE(side.u[k] == 0.0f || side.u[k] == 0.5f);
    }
  }
  // The N wall of a sector wall: (x1,y0,T)0 (x0,y0,T)1 (x1,y0,B)2: u 0, 0.5, 0; v 3, 3, -2.
  const XMeshFace& north = mesh.GetFaces()[2];
  EXPECT_EQ(north.u[0], 0.0f);
  EXPECT_EQ(north.u[1], 0.5f);
  EXPECT_EQ(north.v[0], 3.0f);
  EXPECT_EQ(north.v[2], -2.0f);
}

TEST(BlockShapes, NamesAreTheEditorsNames) {
  EXPECT_STREQ(BlockShapeName(0), "Square");
  EXPECT_STREQ(BlockShapeName(7), "Ramp EW");
  EXPECT_STREQ(BlockShapeName(15), "Ramp EW Upside");
  EXPECT_STREQ(BlockShapeName(21), "Sector Wall");
  // Numbers outside the table, below 0 or past Sector Wall at 21, have no name.
  EXPECT_EQ(BlockShapeName(-1), nullptr);
  EXPECT_EQ(BlockShapeName(22), nullptr);
}

}  // namespace
