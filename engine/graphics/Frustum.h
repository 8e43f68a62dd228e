// The view `Frustum`: six planes (left, right, top, bottom, near, far) whose front sides face
// the inside, and its eight corners in world space, built from a projection, a view and a
// viewport's depth range.
#pragma once

#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"
#include "engine/graphics/Viewport.h"

class Frustum {
 public:
  enum PlaneIndex { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kNear = 4, kFar = 5 };

  // Every plane (0, 0, 1, 0), every corner zero.
  Frustum();
  virtual ~Frustum() = default;

  // Corners of the clip box [-e, e] x [-e, e] x [minZ, maxZ] with e = 1 + margin, taken back to
  // world space through inverse(projection) x inverse(view) (each falling back to the matrix
  // itself when it has no inverse), then the planes through them.
  void Build(const matrix4& projection, const matrix4& view, const Viewport& viewport, float margin);

  const Vec3& GetCorner(int index) const { return corners[index]; }
  // In front of (or on) all six planes.
  bool ContainsPoint(const Vec3& point) const;
  // False only when the box lies wholly behind one of the planes.
  bool IntersectsBox(const BoundingBox& box) const;

  Plane planes[6];
  Vec3 corners[8];
};
