// The axis-aligned `BoundingBox` with its ray (slab) test and a cache of eight transformed
// corners, as block and mesh bounds, collision boxes of game objects, ray casts and picking use it.
//
// Corner order, used by the cache and by every caller that reads corners:
//   0 (min.x, min.y, min.z)  1 (min.x, min.y, max.z)  2 (min.x, max.y, max.z)  3 (min.x, max.y, min.z)
//   4 (max.x, min.y, min.z)  5 (max.x, min.y, max.z)  6 (max.x, max.y, max.z)  7 (max.x, max.y, min.z)
#pragma once

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"

// Faces reported by the slab test.
enum BoxFace : int {
  kBoxFaceNone = 0,
  kBoxFaceMinX = 1,
  kBoxFaceMaxX = 2,
  kBoxFaceMinY = 3,
  kBoxFaceMaxY = 4,
  kBoxFaceMinZ = 5,
  kBoxFaceMaxZ = 6,
};

class BoundingBox {
 public:
  // An empty box: min = +FLT_MAX, max = -FLT_MAX on every axis, so the first point sets both.
  BoundingBox();

  // Back to the empty box; the corner cache is dropped.
  void Reset();
  // min = the given corner, max = min + size.
  void Set(float minX, float minY, float minZ, float sizeX, float sizeY, float sizeZ);
  // Per axis: a coordinate below min lowers min, above max raises max.
  void AddPoint(const Vec3& point);
  // Grows by the other box's eight cached corners when they are valid, else by its min and max.
  // An empty box adds nothing.
  void AddBox(const BoundingBox& other);
  // min -= size / 2, max += size / 2 per axis.
  void Inflate(float sizeX, float sizeY, float sizeZ);
  // Moves min and max; the corner cache no longer matches the box and is dropped.
  void Translate(const Vec3& offset);

  const Vec3& GetMin() const { return min_; }
  const Vec3& GetMax() const { return max_; }
  Vec3 GetSize() const { return max_ - min_; }
  // True while nothing has been added (min above max on some axis).
  bool IsEmpty() const;
  bool CornersValid() const { return cornersValid_; }
  // The cached corner 0 to 7; without a valid cache the box's own corner; any other index
  // gives (0, 0, 0).
  Vec3 GetCorner(int index) const;
  // The box's own (untransformed) corner 0 to 7; any other index gives (0, 0, 0).
  Vec3 GetBoxCorner(int index) const;
  // Each of the eight box corners through `matrix4::TransformPoint` into the cache.
  void TransformCorners(const matrix4& matrix);

  // True when the boxes overlap on all three axes, touching included.
  bool Intersects(const BoundingBox& other) const;
  // Does the point lie inside or on the box?
  bool Contains(const Vec3& point) const;

  // Slab test of the ray origin + t direction against the box [min, max]; faces are numbered as
  // `BoxFace`. An origin inside the box gives an entry point behind it (t < 0). False when the
  // ray misses, the box lies wholly behind the origin, or the box is empty.
  static bool SlabTest(const Vec3& origin, const Vec3& direction, const Vec3& min, const Vec3& max,
                       Vec3& entryPoint, int& entryFace, Vec3& exitPoint, int& exitFace);
  // `SlabTest` on this box with direction = end - start; the end point does not bound the test.
  bool IntersectSegment(const Vec3& start, const Vec3& end, Vec3& entryPoint, Vec3& exitPoint) const;

 private:
  Vec3 min_;
  Vec3 max_;
  Vec3 corners_[8];
  bool cornersValid_ = false;
};
