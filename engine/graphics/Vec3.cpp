// Vectors, planes, angle stepping and the one-sided triangle tests.
#include "engine/graphics/Vec3.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Vec3

Vec3& Vec3::operator+=(const Vec3& other) {
  x += other.x;
  y += other.y;
  z += other.z;
  return *this;
}

Vec3& Vec3::operator-=(const Vec3& other) {
  x -= other.x;
  y -= other.y;
  z -= other.z;
  return *this;
}

Vec3& Vec3::operator*=(float factor) {
  x *= factor;
  y *= factor;
  z *= factor;
  return *this;
}

Vec3 Vec3::Cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }

float Vec3::Length() const { return std::sqrt(LengthSquared()); }

void Vec3::Normalize() {
  const float length = Length();
  // `!(length > 0)` also leaves a NaN vector alone instead of spreading a division.
  if (!(length > 0.0f)) return;
  x /= length;
  y /= length;
  z /= length;
}

void Vec3::Normalized(Vec3& out) const {
  out = *this;
  out.Normalize();
}

Vec3 Vec3::Normalized() const {
  Vec3 out = *this;
  out.Normalize();
  return out;
}

// ---------------------------------------------------------------------------------------------
// Plane

void TriangleNormal(Vec3& out, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  Vec3 normal = (p1 - p0).Cross(p2 - p0);
  normal.Normalize();
  out = normal;
}

void Plane::FromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  Vec3 normal;
  TriangleNormal(normal, p0, p1, p2);
  a = normal.x;
  b = normal.y;
  c = normal.z;
  d = -normal.Dot(p0);
}

bool Plane::IntersectLine(const Vec3& start, const Vec3& end, Vec3& hit) const {
  const Vec3 dir = end - start;
  const Vec3 normal = Normal();
  const float denom = normal.Dot(dir);
  if (denom == 0.0f) return false;
  const float t = -(normal.Dot(start) + d) / denom;
  hit = start + dir * t;
  return true;
}

float ProjectPointOnLine(const Vec3& point, const Vec3& a, const Vec3& b) {
  // A zero-length line gives NaN, so that every comparison callers make with it fails.
  const Vec3 line = b - a;
  return (point - a).Dot(line) / line.LengthSquared();
}

// ---------------------------------------------------------------------------------------------
// Angles

float StepAngleTowards(float current, float target, float step) {
  const float gap = current - target;
  if (std::fabs(gap) > 180.0f) {
    if (std::fabs(gap) <= 540.0f) {
      current += (current < target) ? 360.0f : -360.0f;
    } else {
      // Far apart (many turns): take current to within half a turn of the target directly.
      float rest = std::fmod(gap, 360.0f);
      if (rest > 180.0f) {
        rest -= 360.0f;
      } else if (rest < -180.0f) {
        rest += 360.0f;
      }
      current = target + rest;
    }
  }
  if (target > current) {
    current += step;
    if (current > target) current = target;
  } else if (target < current) {
    current -= step;
    if (current < target) current = target;
  }
  return current;
}

namespace {

// Into [0, 360); fmod keeps this bounded for any finite angle.
float WrapDegrees(float angle) {
  float wrapped = std::fmod(angle, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

}  // namespace

float AngleDifference(float a, float b) {
  const float d = WrapDegrees(a) - WrapDegrees(b);
  return std::fmin(std::fabs(d - 360.0f), std::fmin(std::fabs(d), std::fabs(d + 360.0f)));
}

// ---------------------------------------------------------------------------------------------
// Hit tests

namespace {

// Steps 1 to 4 and 6 of the one-sided triangle test; `bounded` adds the segment bound.
bool TriangleHit(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2, bool bounded,
                 Vec3& hit) {
  Plane plane;
  plane.FromPoints(p0, p1, p2);
  // The reversed, unnormalised normal: each edge plane then faces the triangle's inside.
  const Vec3 m = (p0 - p1).Cross(p2 - p0);
  Plane edge0, edge1, edge2;
  edge0.FromPoints(p0, p1, p0 + m);
  edge1.FromPoints(p1, p2, p1 + m);
  edge2.FromPoints(p2, p0, p2 + m);

  if (!plane.IntersectLine(start, end, hit)) return false;
  if (!(plane.Distance(start) >= 0.0f)) return false;
  if (bounded) {
    // Measured along the whole segment, so a segment with no extent on some axis is bounded too.
    // The end point itself does not count.
    const float t = ProjectPointOnLine(hit, start, end);
    if (!(t >= 0.0f && t < 1.0f)) return false;
  }
  return edge0.Distance(hit) >= 0.0f && edge1.Distance(hit) >= 0.0f && edge2.Distance(hit) >= 0.0f;
}

}  // namespace

bool LineHitsTriangle(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                      Vec3& hit) {
  return TriangleHit(start, end, p0, p1, p2, false, hit);
}

bool SegmentHitsTriangle(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                         Vec3& hit) {
  return TriangleHit(start, end, p0, p1, p2, true, hit);
}

bool SegmentHitsQuad(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                     const Vec3& p3, Vec3& hit, Vec3* normal) {
  if (TriangleHit(start, end, p0, p1, p2, false, hit)) {
    if (normal) TriangleNormal(*normal, p0, p1, p2);
    return true;
  }
  if (TriangleHit(start, end, p2, p1, p3, false, hit)) {
    if (normal) TriangleNormal(*normal, p2, p1, p3);
    return true;
  }
  return false;
}
