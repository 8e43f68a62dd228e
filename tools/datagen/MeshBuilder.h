// The data set's meshes: built face by face in code, and written as mesh assets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/Vec3.h"
#include "engine/graphics/XMesh.h"
#include "tools/datagen/DataSet.h"

namespace datagen {

// A rectangle of a texture in 0..1 texture coordinates.
struct UvRect {
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// Builds one mesh face by face. Every face is turned so that its normal (B - A) x (C - A)
// points away from the solid, which is what the one-sided ray tests and the renderer's
// clockwise front faces both expect.
class MeshBuilder {
 public:
  // A quad given as upper-left, upper-right, lower-left, lower-right, facing `outward`.
  void Quad(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr, const Vec3& outward,
            const UvRect& uv = {});
  void Triangle(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c, const Vec3& outward);
  // An axis-aligned box from `lo` to `hi`, every face mapped onto `uv`.
  void Box(const Vec3& lo, const Vec3& hi, const UvRect& uv = {});
  // An upright cylinder (axis along y) with its centre at (cx, cz).
  void Cylinder(float cx, float cz, float radius, float y0, float y1, int segments, const UvRect& uv = {});
  // A wedge pointing along +z: a triangle in the x-z plane (tip at z1) extruded from y0 to y1.
  void Wedge(float halfWidth, float z0, float z1, float y0, float y1, const UvRect& uv = {});
  // A box from `lo` to `hi` whose top is a plate inset by `inset` on every side at hi.y, with a
  // chamfer on each side falling `drop` to the box's edge, so that under one light the top
  // shows more than one tone. With `lean` the plate is padded: flat, but shaded as if it
  // bulged, its normals leaning outwards by up to `lean` (a slope) at its edges, so that the
  // light runs across it in a gradient.
  void ChamferedBox(const Vec3& lo, const Vec3& hi, float inset, float drop, float lean = 0.0f,
                    const UvRect& uv = {});
  // The sloped ring between the circle of `outerRadius` at height `outerY` and the one of
  // `innerRadius` at `innerY` (axis along y, centre at (cx, cz)), facing up: a shallow cone.
  // Shaded smoothly round the ring, its normals leaning outwards by `outerLean` (a slope) at
  // the outer circle and `innerLean` at the inner one, so that the light runs round it.
  void ConeRing(float cx, float cz, float outerRadius, float outerY, float innerRadius, float innerY, int segments,
                float outerLean, float innerLean, const UvRect& uv = {});
  // The triangle a, b, c (seen from above, +y) and its copy `thickness` below it, with the
  // three side walls between them.
  void Plate(const Vec3& a, const Vec3& b, const Vec3& c, float thickness, const UvRect& uv = {});
  // A double pyramid (octahedron) of the given radius around the origin.
  void Octahedron(float radius, const UvRect& uv = {});
  // The mesh with its normals and bounds.
  XMesh Finish();

 private:
  // Faces whose corners are shaded by normals of their own rather than their faces': the
  // normal at each corner position.
  struct SmoothShading {
    size_t firstFace, endFace;
    std::function<Vec3(const Vec3&)> normalAt;
  };
  XMesh mesh_;
  std::vector<SmoothShading> smooth_;
};

// Writes the mesh as "meshes/<name>.mesh" of the program folder and adds it as the mesh asset
// `name`; a file that cannot be written fails the data set.
void AddMeshAsset(DataSet& data, const std::string& name, const XMesh& mesh);

}  // namespace datagen
