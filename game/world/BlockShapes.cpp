// The shape table: corner heights, surface heights and faces of the 22 block shapes.
#include "game/world/BlockShapes.h"

#include "game/world/Block.h"

#include <utility>

namespace {

// ---------------------------------------------------------------- faces

// Writes the faces of one shape over one tile. T and B are the block's top and bottom.
class FaceWriter {
 public:
  // Spans the writer's tile as one unit square from (a, b) to (a + 1, b + 1), with every face
  // between B and T. For example, a = 3 and b = 5 give x 3..4 and y 5..6. The writer holds a
  // reference to out, so that vector must outlive it.
  FaceWriter(float top, float bottom, float a, float b, std::vector<ShapeFace>& out)
      : T(top), B(bottom), x0(a), x1(a + 1.0f), y0(b), y1(b + 1.0f), out_(out) {}

  // uvCorner picks which of the section's four oriented texture corners (0..3, in
  // OrientSectionUV's order) this vertex takes; AppendFace masks it with 3.
  static ShapeVertex V(float x, float y, float z, int uvCorner) { return ShapeVertex{Vec3(x, y, z), uvCorner}; }

  // Returns a reference to the face just pushed so callers can set its flags. That reference holds
  // only until the next face is written, since a later push_back may reallocate the vector.
  ShapeFace& Quad(BlockSurface surface, ShapeVertex p0, ShapeVertex p1, ShapeVertex p2, ShapeVertex p3) {
    ShapeFace face;
    face.surface = surface;
    face.vertexCount = 4;
    face.vertices[0] = p0;
    face.vertices[1] = p1;
    face.vertices[2] = p2;
    face.vertices[3] = p3;
    out_.push_back(face);
    return out_.back();
  }
  // The triangle form of Quad, with the same limit on the returned reference.
  ShapeFace& Tri(BlockSurface surface, ShapeVertex p0, ShapeVertex p1, ShapeVertex p2) {
    ShapeFace face;
    face.surface = surface;
    face.vertexCount = 3;
    face.vertices[0] = p0;
    face.vertices[1] = p1;
    face.vertices[2] = p2;
    out_.push_back(face);
    return out_.back();
  }

  // The standard faces of a box.
  ShapeFace& Top() { return Quad(BlockSurface::kCeiling, V(x0, y0, T, 0), V(x1, y0, T, 1), V(x0, y1, T, 2), V(x1, y1, T, 3)); }
  // Each wall lists its top edge first (uv corners 0 and 1) and its bottom edge second (2 and 3),
  // so the texture stands upright on every side.
  ShapeFace& North() { return Quad(BlockSurface::kWallN, V(x1, y0, T, 0), V(x0, y0, T, 1), V(x1, y0, B, 2), V(x0, y0, B, 3)); }
  ShapeFace& East() { return Quad(BlockSurface::kWallE, V(x1, y1, T, 0), V(x1, y0, T, 1), V(x1, y1, B, 2), V(x1, y0, B, 3)); }
  ShapeFace& South() { return Quad(BlockSurface::kWallS, V(x0, y1, T, 0), V(x1, y1, T, 1), V(x0, y1, B, 2), V(x1, y1, B, 3)); }
  ShapeFace& West() { return Quad(BlockSurface::kWallW, V(x0, y0, T, 0), V(x0, y1, T, 1), V(x0, y0, B, 2), V(x0, y1, B, 3)); }
  ShapeFace& Bottom() { return Quad(BlockSurface::kFloor, V(x0, y1, B, 0), V(x1, y1, B, 1), V(x0, y0, B, 2), V(x1, y0, B, 3)); }

  // Four triangles from the apex at the top centre of the square (left, upper) .. (right, lower)
  // down to its bottom edges: N, E, S, W.
  void Pyramid(float left, float upper, float right, float lower) {
    // The apex takes uv corner 0 and each base edge takes corners 1 and 2. No bottom face is
    // written, so a pyramid is open underneath.
    const ShapeVertex apex = V((left + right) * 0.5f, (upper + lower) * 0.5f, T, 0);
    Tri(BlockSurface::kWallN, apex, V(left, upper, B, 1), V(right, upper, B, 2));
    Tri(BlockSurface::kWallE, apex, V(right, upper, B, 1), V(right, lower, B, 2));
    Tri(BlockSurface::kWallS, apex, V(right, lower, B, 1), V(left, lower, B, 2));
    Tri(BlockSurface::kWallW, apex, V(left, lower, B, 1), V(left, upper, B, 2));
  }

  // A face followed by the same face seen from the other side (p0 p2 p1 p3).
  void BothSides(const ShapeFace& face) {
    // The face is copied first because callers pass out_.back(), and the Quad below may reallocate
    // the vector under that reference. Swapping the middle two vertices flips the winding of both
    // triangles of the quad.
    const ShapeFace front = face;
    Quad(front.surface, front.vertices[0], front.vertices[2], front.vertices[1], front.vertices[3]);
  }

  // The flat ceiling of the upside-down ramps.
  void UpsideCeiling() {
    // Positions and uv corners are paired differently from Top: uv corners 0 and 1 lie on the y1
    // edge and 2 and 3 on the y0 edge, so the texture runs mirrored along y compared with a box's
    // ceiling.
    Quad(BlockSurface::kCeiling, V(x0, y1, T, 0), V(x0, y0, T, 2), V(x1, y1, T, 1), V(x1, y0, T, 3));
  }

  // Public so the shape helpers below can place vertices directly; fixed for the writer's life.
  const float T, B, x0, x1, y0, y1;

 private:
  // Not owned; faces are only appended here, never cleared.
  std::vector<ShapeFace>& out_;
};

// Each diagonal keeps the half of the tile on one side of a diagonal cut. The cut becomes a
// full-height wall quad, two box walls close the kept corner, and triangles cover the top and
// floor. LO keeps the half around corner 3 (x1, y1), RO around corner 2, LU around corner 1 and RU
// around corner 0. The cut wall takes the north section for LO and RO and the south section for LU
// and RU.
void WriteDiagonal(FaceWriter& w, int32_t shape) {
  using S = BlockSurface;
  const float T = w.T, B = w.B, x0 = w.x0, x1 = w.x1, y0 = w.y0, y1 = w.y1;
  auto V = FaceWriter::V;
  switch (shape) {
    case kShapeDiagonalLO:
      w.Quad(S::kWallN, V(x1, y0, T, 0), V(x0, y1, T, 1), V(x1, y0, B, 2), V(x0, y1, B, 3));
      w.East();
      w.South();
      w.Tri(S::kCeiling, V(x1, y0, T, 1), V(x1, y1, T, 3), V(x0, y1, T, 2));
      w.Tri(S::kFloor, V(x1, y1, B, 3), V(x1, y0, B, 1), V(x0, y1, B, 2));
      break;
    case kShapeDiagonalRO:
      w.Quad(S::kWallN, V(x1, y1, T, 0), V(x0, y0, T, 1), V(x1, y1, B, 2), V(x0, y0, B, 3));
      w.South();
      w.West();
      w.Tri(S::kCeiling, V(x0, y0, T, 0), V(x1, y1, T, 3), V(x0, y1, T, 2));
      w.Tri(S::kFloor, V(x1, y1, B, 3), V(x0, y0, B, 0), V(x0, y1, B, 2));
      break;
    case kShapeDiagonalLU:
      w.Quad(S::kWallS, V(x0, y0, T, 0), V(x1, y1, T, 1), V(x0, y0, B, 2), V(x1, y1, B, 3));
      w.North();
      w.East();
      w.Tri(S::kCeiling, V(x0, y0, T, 0), V(x1, y0, T, 1), V(x1, y1, T, 3));
      w.Tri(S::kFloor, V(x1, y0, B, 1), V(x0, y0, B, 0), V(x1, y1, B, 3));
      break;
    case kShapeDiagonalRU:
      w.Quad(S::kWallS, V(x0, y1, T, 0), V(x1, y0, T, 1), V(x0, y1, B, 2), V(x1, y0, B, 3));
      w.North();
      w.West();
      w.Tri(S::kCeiling, V(x0, y0, T, 0), V(x1, y0, T, 1), V(x0, y1, T, 2));
      w.Tri(S::kFloor, V(x1, y0, B, 1), V(x0, y0, B, 0), V(x0, y1, B, 2));
      break;
    default:
      break;
  }
}

// Each ramp's slope runs from T along one edge down to B along the opposite edge. A full box wall
// stands under the high edge, with two triangular side walls and a floor. No wall is written at
// the low edge, where the slope meets B. The high edge is y0 for NS, x0 for EW, y1 for SN and x1
// for WE, matching the top corners ShapeCornerHeight reports.
void WriteRamp(FaceWriter& w, int32_t shape) {
  using S = BlockSurface;
  const float T = w.T, B = w.B, x0 = w.x0, x1 = w.x1, y0 = w.y0, y1 = w.y1;
  auto V = FaceWriter::V;
  switch (shape) {
    case kShapeRampNS:
      w.Quad(S::kCeiling, V(x0, y0, T, 0), V(x1, y0, T, 1), V(x0, y1, B, 2), V(x1, y1, B, 3));
      w.North();
      w.Tri(S::kWallE, V(x1, y1, B, 2), V(x1, y0, T, 1), V(x1, y0, B, 3));
      w.Tri(S::kWallW, V(x0, y0, B, 2), V(x0, y0, T, 0), V(x0, y1, B, 3));
      w.Bottom();
      break;
    case kShapeRampEW:
      w.Quad(S::kCeiling, V(x0, y0, T, 0), V(x1, y0, B, 1), V(x0, y1, T, 2), V(x1, y1, B, 3));
      w.Tri(S::kWallN, V(x1, y0, B, 2), V(x0, y0, T, 1), V(x0, y0, B, 3));
      w.Tri(S::kWallS, V(x0, y1, B, 2), V(x0, y1, T, 0), V(x1, y1, B, 3));
      w.West();
      w.Bottom();
      break;
    case kShapeRampSN:
      w.Quad(S::kCeiling, V(x0, y0, B, 0), V(x1, y0, B, 1), V(x0, y1, T, 2), V(x1, y1, T, 3));
      w.Tri(S::kWallE, V(x1, y1, B, 2), V(x1, y1, T, 0), V(x1, y0, B, 3));
      w.South();
      w.Tri(S::kWallW, V(x0, y0, B, 2), V(x0, y1, T, 1), V(x0, y1, B, 3));
      w.Bottom();
      break;
    case kShapeRampWE:
      w.Quad(S::kCeiling, V(x0, y0, B, 0), V(x1, y0, T, 1), V(x0, y1, B, 2), V(x1, y1, T, 3));
      w.Tri(S::kWallN, V(x1, y0, B, 2), V(x1, y0, T, 0), V(x0, y0, B, 3));
      w.East();
      w.Tri(S::kWallS, V(x0, y1, B, 2), V(x1, y1, T, 1), V(x1, y1, B, 3));
      w.Bottom();
      break;
    default:
      break;
  }
}

// Each corner pyramid rises to T at one tile corner only and lies at B at the other three. Two
// sloped triangles form the roof, two triangular walls stand on the edges meeting the high corner,
// and a floor closes it. The high corner is 3 for LO, 2 for RO, 1 for LU and 0 for RU.
void WriteCornerPyramid(FaceWriter& w, int32_t shape) {
  using S = BlockSurface;
  const float T = w.T, B = w.B, x0 = w.x0, x1 = w.x1, y0 = w.y0, y1 = w.y1;
  auto V = FaceWriter::V;
  auto slope = [&](ShapeVertex p0, ShapeVertex p1, ShapeVertex p2) {
    // The flag is set through the reference Tri returns, before any other face is written, so it
    // lands on the slope just made.
    w.Tri(S::kCeiling, p0, p1, p2).evenWithoutSection = true;
  };
  switch (shape) {
    case kShapePyramidLO:
      slope(V(x0, y0, B, 0), V(x1, y0, B, 1), V(x1, y1, T, 2));
      slope(V(x1, y1, T, 0), V(x0, y1, B, 1), V(x0, y0, B, 2));
      w.Tri(S::kWallE, V(x1, y1, B, 2), V(x1, y1, T, 0), V(x1, y0, B, 3));
      w.Tri(S::kWallS, V(x0, y1, B, 2), V(x1, y1, T, 1), V(x1, y1, B, 3));
      break;
    case kShapePyramidRO:
      slope(V(x0, y0, B, 0), V(x1, y0, B, 1), V(x0, y1, T, 2));
      slope(V(x0, y1, T, 0), V(x1, y0, B, 1), V(x1, y1, B, 2));
      w.Tri(S::kWallS, V(x0, y1, B, 2), V(x0, y1, T, 0), V(x1, y1, B, 3));
      w.Tri(S::kWallW, V(x0, y0, B, 2), V(x0, y1, T, 1), V(x0, y1, B, 3));
      break;
    case kShapePyramidLU:
      slope(V(x0, y1, B, 0), V(x0, y0, B, 1), V(x1, y0, T, 2));
      slope(V(x1, y0, T, 0), V(x1, y1, B, 1), V(x0, y1, B, 2));
      w.Tri(S::kWallN, V(x1, y0, B, 2), V(x1, y0, T, 0), V(x0, y0, B, 3));
      w.Tri(S::kWallE, V(x1, y1, B, 2), V(x1, y0, T, 1), V(x1, y0, B, 3));
      break;
    case kShapePyramidRU:
      slope(V(x1, y0, B, 0), V(x1, y1, B, 1), V(x0, y0, T, 2));
      slope(V(x0, y0, T, 0), V(x1, y1, B, 1), V(x0, y1, B, 2));
      w.Tri(S::kWallN, V(x1, y0, B, 2), V(x0, y0, T, 1), V(x0, y0, B, 3));
      w.Tri(S::kWallW, V(x0, y0, B, 2), V(x0, y0, T, 0), V(x0, y1, B, 3));
      break;
    default:
      // Returning instead of breaking keeps an unknown shape from getting a lone Bottom face.
      return;
  }
  w.Bottom();
}

// The flat ceiling comes first. Then each upside ramp adds a full wall on one side, two triangular
// walls, and a sloped underside using the floor section. That underside lies at B along the full
// wall's edge and reaches T at the opposite edge. The full wall is north for NS, west for EW,
// south for SN and east for WE.
void WriteUpsideRamp(FaceWriter& w, int32_t shape) {
  using S = BlockSurface;
  const float T = w.T, B = w.B, x0 = w.x0, x1 = w.x1, y0 = w.y0, y1 = w.y1;
  auto V = FaceWriter::V;
  w.UpsideCeiling();
  switch (shape) {
    case kShapeRampNSUpside:
      w.Quad(S::kWallN, V(x1, y0, B, 0), V(x1, y0, T, 2), V(x0, y0, B, 1), V(x0, y0, T, 3));
      w.Tri(S::kWallE, V(x1, y0, B, 1), V(x1, y1, T, 2), V(x1, y0, T, 3));
      w.Tri(S::kWallW, V(x0, y0, B, 2), V(x0, y0, T, 0), V(x0, y1, T, 1));
      w.Quad(S::kFloor, V(x0, y0, B, 2), V(x0, y1, T, 0), V(x1, y0, B, 3), V(x1, y1, T, 1));
      break;
    case kShapeRampEWUpside:
      w.Tri(S::kWallN, V(x0, y0, B, 1), V(x1, y0, T, 2), V(x0, y0, T, 3));
      w.Tri(S::kWallS, V(x0, y1, B, 0), V(x0, y1, T, 2), V(x1, y1, T, 3));
      w.Quad(S::kWallW, V(x0, y0, B, 0), V(x0, y0, T, 2), V(x0, y1, B, 1), V(x0, y1, T, 3));
      w.Quad(S::kFloor, V(x0, y0, B, 2), V(x0, y1, B, 3), V(x1, y0, T, 0), V(x1, y1, T, 1));
      break;
    case kShapeRampSNUpside:
      w.Tri(S::kWallE, V(x1, y1, B, 0), V(x1, y1, T, 2), V(x1, y0, T, 3));
      w.Quad(S::kWallS, V(x0, y1, B, 0), V(x0, y1, T, 2), V(x1, y1, B, 1), V(x1, y1, T, 3));
      w.Tri(S::kWallW, V(x0, y1, B, 1), V(x0, y0, T, 2), V(x0, y1, T, 3));
      w.Quad(S::kFloor, V(x0, y0, T, 0), V(x0, y1, B, 2), V(x1, y0, T, 1), V(x1, y1, B, 3));
      break;
    case kShapeRampWEUpside:
      w.Tri(S::kWallN, V(x1, y0, B, 0), V(x1, y0, T, 2), V(x0, y0, T, 3));
      w.Quad(S::kWallE, V(x1, y1, B, 0), V(x1, y1, T, 2), V(x1, y0, B, 1), V(x1, y0, T, 3));
      w.Tri(S::kWallS, V(x1, y1, B, 1), V(x0, y1, T, 2), V(x1, y1, T, 3));
      w.Quad(S::kFloor, V(x0, y0, T, 1), V(x0, y1, T, 0), V(x1, y0, B, 3), V(x1, y1, B, 2));
      break;
    default:
      break;
  }
}

// The faces of Square, but the four walls are flagged so AppendFace uses each vertex's z as v. A
// wall from z 2 to z 5 then spans v 2..5, three texture repeats.
void WriteSectorWall(FaceWriter& w) {
  w.Top();
  w.North().heightAsV = true;
  w.East().heightAsV = true;
  w.South().heightAsV = true;
  w.West().heightAsV = true;
  w.Bottom();
}

}  // namespace

// ---------------------------------------------------------------- names and heights

const char* BlockShapeName(int32_t shape) {
  // Indexed by shape number, so the order must follow the BlockShape values.
  static const char* const kNames[kBlockShapeCount] = {
      "Square",         "Diagonal LO",    "Diagonal RO",    "Diagonal LU",    "Diagonal RU", "Pyramid",
      "Ramp NS",        "Ramp EW",        "Ramp SN",        "Ramp WE",        "Pyramid LO",  "Pyramid RO",
      "Pyramid LU",     "Pyramid RU",     "Ramp NS Upside", "Ramp EW Upside", "Ramp SN Upside",
      "Ramp WE Upside", "Walls",          "Pyramid Tiny",   "Fence",          "Sector Wall"};
  // Negative numbers and numbers from 22 up give nullptr before any indexing.
  if (shape < 0 || shape >= kBlockShapeCount) return nullptr;
  return kNames[shape];
}

float ShapeCornerHeight(int32_t shape, float top, float bottom, int corner) {
  if (corner < 0 || corner > 3) return NoHeight;
  // Which corners stand at the top, as bits 0..3 of corner numbers.
  int topCorners = 0;
  // Only the square, sector wall, four upright ramps, walls and fence have corner heights.
  // Diagonals, pyramids and upside ramps fall to NoHeight.
  switch (shape) {
    case kShapeSquare:
    case kShapeSectorWall: topCorners = 0b1111; break;
    case kShapeRampNS: topCorners = 0b0011; break;
    case kShapeRampEW: topCorners = 0b0101; break;
    case kShapeRampSN: topCorners = 0b1100; break;
    case kShapeRampWE: topCorners = 0b1010; break;
    case kShapeWalls:
    case kShapeFence: topCorners = 0; break;
    default: return NoHeight;
  }
  // Bit k set means corner k stands at top. For example, RampEW has 0b0101: corner 2 gives (5 >>
  // 2) & 1 = 1, top, and corner 1 gives 0, bottom. Walls and fence put all four corners at bottom.
  return (topCorners >> corner) & 1 ? top : bottom;
}

// Boxes, walls and fences return a fixed height without looking at local; only the ramps depend on
// the point.
float ShapeSurfaceHeightAt(int32_t shape, float top, float bottom, const Vec3& local) {
  switch (shape) {
    case kShapeSquare:
    case kShapeSectorWall: return top;
    case kShapeWalls:
    case kShapeFence: return bottom;
    case kShapeRampNS:
    case kShapeRampEW:
    case kShapeRampSN:
    case kShapeRampWE: {
      // Where the line down from 2 above the point meets the slope. The slope is one plane that
      // faces up, so that is its height at (x, y), found when the start lies on or above it and
      // the point inside the tile; a point more than 2 below sees the slope's back. Worked out
      // directly rather than by a triangle hit, whose rounding lost the tile's edges and middle.
      const float h0 = ShapeCornerHeight(shape, top, bottom, 0);
      // Three corners fix the plane. For each of these four ramps the fourth equals h1 + h2 - h0,
      // so it is not read.
      const float h1 = ShapeCornerHeight(shape, top, bottom, 1);
      const float h2 = ShapeCornerHeight(shape, top, bottom, 2);
      // Written as a negated test so a NaN coordinate also yields NoHeight.
      if (!(local.x >= 0.0f && local.x <= 1.0f && local.y >= 0.0f && local.y <= 1.0f)) return NoHeight;
      // Example: RampNS with top 3 and bottom 1 has h0 = h1 = 3 and h2 = 1, so at y = 0.25 height
      // = 3 - 2 * 0.25 = 2.5.
      const float height = h0 + (h1 - h0) * local.x + (h2 - h0) * local.y;
      // Continuing the example, z 0.5 gives 2.5 >= 2.5 and returns 2.5, while z 0.4 gives 2.4 and
      // returns NoHeight.
      return local.z + 2.0f >= height ? height : NoHeight;
    }
    default: return NoHeight;
  }
}

// Both Block members delegate to the shape table with the block's own shape, top and bottom.
float Block::CornerHeight(int corner) const { return ShapeCornerHeight(shape, top, bottom, corner); }

float Block::SurfaceHeightAt(const Vec3& local) const { return ShapeSurfaceHeightAt(shape, top, bottom, local); }

// ---------------------------------------------------------------- faces and texture coordinates

void AppendShapeFaces(int32_t shape, float top, float bottom, float a, float b, std::vector<ShapeFace>& out) {
  // The writer appends to out without clearing it, so one vector can gather the faces of several
  // calls.
  FaceWriter w(top, bottom, a, b, out);
  switch (shape) {
    case kShapeSquare:
      w.Top();
      w.North();
      w.East();
      w.South();
      w.West();
      w.Bottom();
      break;
    case kShapeDiagonalLO:
    case kShapeDiagonalRO:
    case kShapeDiagonalLU:
    case kShapeDiagonalRU: WriteDiagonal(w, shape); break;
    // One pyramid over the whole tile, its apex at the tile centre.
    case kShapePyramid: w.Pyramid(w.x0, w.y0, w.x1, w.y1); break;
    case kShapeRampNS:
    case kShapeRampEW:
    case kShapeRampSN:
    case kShapeRampWE: WriteRamp(w, shape); break;
    case kShapePyramidLO:
    case kShapePyramidRO:
    case kShapePyramidLU:
    case kShapePyramidRU: WriteCornerPyramid(w, shape); break;
    case kShapeRampNSUpside:
    case kShapeRampEWUpside:
    case kShapeRampSNUpside:
    case kShapeRampWEUpside: WriteUpsideRamp(w, shape); break;
    case kShapeWalls:
      // Walls get only the four sides, with no top or floor.
      w.North();
      w.East();
      w.South();
      w.West();
      break;
    case kShapePyramidTiny:
      // Four pyramids, each over a half-unit quarter of the tile. i and j from {0, 0.5} give
      // squares starting at (a, b), (a, b + 0.5), (a + 0.5, b) and (a + 0.5, b + 0.5), each apex
      // still at T.
      for (float i : {0.0f, 0.5f})
        for (float j : {0.0f, 0.5f}) w.Pyramid(a + i, b + j, a + i + 0.5f, b + j + 0.5f);
      break;
    case kShapeFence:
      // Each wall is followed by its reversed copy, so a fence shows from both sides. BothSides
      // copies first because the reference from North points into out.
      w.BothSides(w.North());
      w.BothSides(w.East());
      w.BothSides(w.South());
      w.BothSides(w.West());
      break;
    case kShapeSectorWall: WriteSectorWall(w); break;
    default: break;
  }
}

// Starts from the section's rectangle in corner order 0 = (u0, v0), 1 = (u1, v0), 2 = (u0, v1), 3
// = (u1, v1). Mirroring is applied before turning.
SectionUV OrientSectionUV(const ImageSection& section) {
  SectionUV uv;
  const float u[4] = {section.u0, section.u1, section.u0, section.u1};
  const float v[4] = {section.v0, section.v0, section.v1, section.v1};
  for (int c = 0; c < 4; ++c) {
    uv.u[c] = u[c];
    uv.v[c] = v[c];
  }
  // Mirror U swaps u within each row of corners; mirror V below swaps v within each column.
  if (section.flags & kSectionMirrorU) {
    std::swap(uv.u[0], uv.u[1]);
    std::swap(uv.u[2], uv.u[3]);
  }
  if (section.flags & kSectionMirrorV) {
    std::swap(uv.v[0], uv.v[2]);
    std::swap(uv.v[1], uv.v[3]);
  }
  // Quarter and half turns: new corner k takes the old corner from[k].
  static const int kTurns[4][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {3, 2, 1, 0}, {2, 0, 3, 1}};
  // The low two flag bits pick the turn. With turn 1, from = {1, 3, 0, 2}: corner 0 gets (u1, v0),
  // corner 1 gets (u1, v1), corner 2 gets (u0, v0) and corner 3 gets (u0, v1). Turn 2 reverses all
  // four, a half turn.
  const int* from = kTurns[section.flags & kSectionTurnMask];
  // The copy is needed because assigning in place would read corners already overwritten.
  const SectionUV old = uv;
  for (int c = 0; c < 4; ++c) {
    uv.u[c] = old.u[from[c]];
    uv.v[c] = old.v[from[c]];
  }
  return uv;
}

// Each vertex takes its position and the u and v of its uv corner, masked to 0..3. Faces flagged
// heightAsV take v from the vertex height instead.
void AppendFace(const ShapeFace& face, const SectionUV& uv, XMesh& mesh) {
  XMeshCorner corners[4];
  for (int i = 0; i < face.vertexCount && i < 4; ++i) {
    const ShapeVertex& vertex = face.vertices[i];
    const int c = vertex.uvCorner & 3;
    corners[i].position = vertex.position;
    corners[i].u = uv.u[c];
    corners[i].v = face.heightAsV ? vertex.position.z : uv.v[c];
  }
  // Any count other than 4 is drawn as one triangle from the first three corners.
  if (face.vertexCount == 4)
    mesh.AddQuad(corners[0], corners[1], corners[2], corners[3]);
  else
    mesh.AddTriangle(corners[0], corners[1], corners[2]);
}
