// Axis-aligned boxes, their corner cache and the slab test.
#include "engine/graphics/BoundingBox.h"

#include <cfloat>

BoundingBox::BoundingBox() { Reset(); }

void BoundingBox::Reset() {
  min_ = Vec3(FLT_MAX, FLT_MAX, FLT_MAX);
  max_ = Vec3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  cornersValid_ = false;
}

// A negative size leaves min above max on that axis, so the box then counts as empty and
// `SlabTest` rejects it.
void BoundingBox::Set(float minX, float minY, float minZ, float sizeX, float sizeY, float sizeZ) {
  min_ = Vec3(minX, minY, minZ);
  max_ = min_ + Vec3(sizeX, sizeY, sizeZ);
}

// The six tests are separate rather than if/else so that the first point after `Reset` sets both
// min and max: for (2, 3, 4), 2 < FLT_MAX lowers min.x and 2 > -FLT_MAX raises max.x.
void BoundingBox::AddPoint(const Vec3& point) {
  if (point.x < min_.x) min_.x = point.x;
  if (point.x > max_.x) max_.x = point.x;
  if (point.y < min_.y) min_.y = point.y;
  if (point.y > max_.y) max_.y = point.y;
  if (point.z < min_.z) min_.z = point.z;
  if (point.z > max_.z) max_.z = point.z;
}

void BoundingBox::AddBox(const BoundingBox& other) {
  if (other.cornersValid_) {
    // The cached corners are the other box's corners after `TransformCorners`, so this box grows
    // to enclose the transformed box rather than the other box's own min and max.
    for (const Vec3& corner : other.corners_) AddPoint(corner);
    return;
  }
  // An empty box's min and max are +-FLT_MAX: adding them as points would make this box
  // span everything.
  if (other.IsEmpty()) return;
  AddPoint(other.min_);
  AddPoint(other.max_);
}

void BoundingBox::Inflate(float sizeX, float sizeY, float sizeZ) {
  // The size is the total growth per axis, split over both faces: a size of 2 moves each face
  // outward by 1.
  const Vec3 half(sizeX / 2.0f, sizeY / 2.0f, sizeZ / 2.0f);
  min_ -= half;
  max_ += half;
}

void BoundingBox::Translate(const Vec3& offset) {
  min_ += offset;
  max_ += offset;
  // Corners transformed before the move describe the old place; AddBox and GetCorner must not
  // keep using them.
  cornersValid_ = false;
}

// One inverted axis is enough to count as empty.
bool BoundingBox::IsEmpty() const { return min_.x > max_.x || min_.y > max_.y || min_.z > max_.z; }

// Indices 0 to 3 take min.x and 4 to 7 take max.x, in the order listed in the header.
Vec3 BoundingBox::GetBoxCorner(int index) const {
  switch (index) {
    case 0: return Vec3(min_.x, min_.y, min_.z);
    case 1: return Vec3(min_.x, min_.y, max_.z);
    case 2: return Vec3(min_.x, max_.y, max_.z);
    case 3: return Vec3(min_.x, max_.y, min_.z);
    case 4: return Vec3(max_.x, min_.y, min_.z);
    case 5: return Vec3(max_.x, min_.y, max_.z);
    case 6: return Vec3(max_.x, max_.y, max_.z);
    case 7: return Vec3(max_.x, max_.y, min_.z);
    default: return Vec3(0.0f, 0.0f, 0.0f);
  }
}

Vec3 BoundingBox::GetCorner(int index) const {
  if (index < 0 || index > 7) return Vec3(0.0f, 0.0f, 0.0f);
  return cornersValid_ ? corners_[index] : GetBoxCorner(index);
}

void BoundingBox::TransformCorners(const matrix4& matrix) {
  // Each call starts again from the untransformed min and max, so a second call with another
  // matrix replaces the cache rather than compounding.
  for (int i = 0; i < 8; ++i) matrix.TransformPoint(GetBoxCorner(i), corners_[i]);
  cornersValid_ = true;
}

bool BoundingBox::Intersects(const BoundingBox& other) const {
  // The comparisons include equality, so boxes that only share a face or an edge still intersect.
  return min_.x <= other.max_.x && max_.x >= other.min_.x && min_.y <= other.max_.y && max_.y >= other.min_.y &&
         min_.z <= other.max_.z && max_.z >= other.min_.z;
}

bool BoundingBox::Contains(const Vec3& p) const {
  return p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y && p.z >= min_.z && p.z <= max_.z;
}

bool BoundingBox::SlabTest(const Vec3& origin, const Vec3& direction, const Vec3& min, const Vec3& max,
                           Vec3& entryPoint, int& entryFace, Vec3& exitPoint, int& exitFace) {
  entryFace = kBoxFaceNone;
  exitFace = kBoxFaceNone;
  // [tEntry, tExit] is the range of t inside every slab seen so far; each axis can only narrow it.
  float tEntry = -FLT_MAX;
  float tExit = FLT_MAX;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {min.x, min.y, min.z};
  const float hi[3] = {max.x, max.y, max.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Axis 0 gives faces 1 and 2, axis 1 gives 3 and 4, axis 2 gives 5 and 6, matching `BoxFace`.
    const int minFace = 2 * axis + 1;
    const int maxFace = 2 * axis + 2;
    // An empty box (min above max) would otherwise swap its slabs into one that every ray meets.
    if (lo[axis] > hi[axis]) return false;
    // A ray parallel to this slab never crosses its planes, so it hits only when the origin
    // already lies between them.
    if (d[axis] == 0.0f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
    } else {
      // Worked example: origin x = 0, direction x = 2 and box x from 1 to 3 give inverse 0.5, t1 =
      // 0.5 and t2 = 1.5.
      const float inverse = 1.0f / d[axis];
      const float t1 = (lo[axis] - o[axis]) * inverse;
      const float t2 = (hi[axis] - o[axis]) * inverse;
      if (t1 <= t2) {
        if (t1 > tEntry) tEntry = t1, entryFace = minFace;
        if (t2 < tExit) tExit = t2, exitFace = maxFace;
      } else {
        if (t2 > tEntry) tEntry = t2, entryFace = maxFace;
        if (t1 < tExit) tExit = t1, exitFace = minFace;
      }
    }
    // Stopping at the first axis that empties the range, or that puts the whole range behind the
    // origin, skips the remaining axes.
    if (tExit < tEntry || tExit < 0.0f) return false;
  }
  entryPoint = origin + direction * tEntry;
  exitPoint = origin + direction * tExit;
  return true;
}

bool BoundingBox::IntersectSegment(const Vec3& start, const Vec3& end, Vec3& entryPoint, Vec3& exitPoint) const {
  // The faces found by `SlabTest` are not passed on to callers of this method.
  int entryFace = 0;
  int exitFace = 0;
  return SlabTest(start, end - start, min_, max_, entryPoint, entryFace, exitPoint, exitFace);
}
