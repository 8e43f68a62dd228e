// The view frustum from a projection, a view and a viewport's depth range.
#include "engine/graphics/Frustum.h"

Frustum::Frustum() {
  for (Plane& plane : planes) plane = Plane(0.0f, 0.0f, 1.0f, 0.0f);
  for (Vec3& corner : corners) corner = Vec3(0.0f, 0.0f, 0.0f);
}

void Frustum::Build(const matrix4& projection, const matrix4& view, const Viewport& viewport, float margin) {
  const float e = 1.0f + margin;
  const float zMin = viewport.minZ;
  const float zMax = viewport.maxZ;
  corners[0] = Vec3(-e, +e, zMin);
  corners[1] = Vec3(-e, +e, zMax);
  corners[2] = Vec3(+e, +e, zMin);
  corners[3] = Vec3(+e, +e, zMax);
  corners[4] = Vec3(-e, -e, zMin);
  corners[5] = Vec3(-e, -e, zMax);
  corners[6] = Vec3(+e, -e, zMin);
  corners[7] = Vec3(+e, -e, zMax);

  // A singular matrix stands in for its own inverse (getInverse logs the failure).
  matrix4 projectionInverse = projection;
  projection.getInverse(projectionInverse);
  matrix4 viewInverse = view;
  view.getInverse(viewInverse);
  const matrix4 clipToWorld = projectionInverse * viewInverse;
  for (Vec3& corner : corners) clipToWorld.TransformPointInPlace(corner);

  planes[kLeft].FromPoints(corners[0], corners[1], corners[4]);
  planes[kRight].FromPoints(corners[2], corners[6], corners[3]);
  planes[kTop].FromPoints(corners[1], corners[0], corners[2]);
  planes[kBottom].FromPoints(corners[6], corners[4], corners[5]);
  planes[kNear].FromPoints(corners[2], corners[0], corners[4]);
  planes[kFar].FromPoints(corners[1], corners[3], corners[5]);
}

bool Frustum::ContainsPoint(const Vec3& point) const {
  for (const Plane& plane : planes) {
    if (!plane.IsFront(point)) return false;
  }
  return true;
}

bool Frustum::IntersectsBox(const BoundingBox& box) const {
  if (box.IsEmpty()) return false;
  const Vec3& lo = box.GetMin();
  const Vec3& hi = box.GetMax();
  for (const Plane& plane : planes) {
    // The corner farthest along the plane's normal: when even that one is behind, all are.
    const Vec3 farthest(plane.a >= 0.0f ? hi.x : lo.x, plane.b >= 0.0f ? hi.y : lo.y, plane.c >= 0.0f ? hi.z : lo.z);
    if (!plane.IsFront(farthest)) return false;
  }
  return true;
}
