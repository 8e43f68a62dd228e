// 3D math basics: the vector `Vec3`, the `Plane`, angle stepping for turning objects, and the
// one-sided line and segment tests against triangles and quads that mesh picking, ray casts and
// collisions rest on.
//
// Single-precision floats throughout; world coordinates are z-up; angles are in degrees.
// Depends on nothing but the C++ library. Matrices live in Matrix4.h, boxes in BoundingBox.h.
#pragma once

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vec3() = default;
  Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

  Vec3 operator+(const Vec3& other) const { return Vec3(x + other.x, y + other.y, z + other.z); }
  Vec3 operator-(const Vec3& other) const { return Vec3(x - other.x, y - other.y, z - other.z); }
  Vec3 operator-() const { return Vec3(-x, -y, -z); }
  Vec3 operator*(float factor) const { return Vec3(x * factor, y * factor, z * factor); }
  Vec3 operator/(float divisor) const { return Vec3(x / divisor, y / divisor, z / divisor); }
  Vec3& operator+=(const Vec3& other);
  Vec3& operator-=(const Vec3& other);
  Vec3& operator*=(float factor);
  // Exact comparison of all three components (NaN compares unequal).
  bool operator==(const Vec3& other) const { return x == other.x && y == other.y && z == other.z; }
  bool operator!=(const Vec3& other) const { return !(*this == other); }

  float Dot(const Vec3& other) const { return x * other.x + y * other.y + z * other.z; }
  // u x v = (u.y v.z - u.z v.y, u.z v.x - u.x v.z, u.x v.y - u.y v.x)
  Vec3 Cross(const Vec3& other) const;
  float Length() const;
  float LengthSquared() const { return Dot(*this); }

  // Normalises in place; a vector of length 0 (or less) stays as it is.
  void Normalize();
  // A normalised copy into `out`; a vector of length 0 is copied unchanged.
  void Normalized(Vec3& out) const;
  // The same as a value.
  Vec3 Normalized() const;
};

inline Vec3 operator*(float factor, const Vec3& v) { return v * factor; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.Dot(b); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return a.Cross(b); }

// A plane a x + b y + c z + d = 0 with (a, b, c) the unit normal. A point lies on the front side
// when the left-hand side is >= 0, so a point on the plane counts as front.
struct Plane {
  float a = 0.0f;
  float b = 0.0f;
  float c = 1.0f;
  float d = 0.0f;

  Plane() = default;
  Plane(float aValue, float bValue, float cValue, float dValue) : a(aValue), b(bValue), c(cValue), d(dValue) {}

  // normal = TriangleNormal(p0, p1, p2), d = -normal . p0
  void FromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2);
  Vec3 Normal() const { return Vec3(a, b, c); }
  // a x + b y + c z + d: positive in front, zero on the plane.
  float Distance(const Vec3& p) const { return a * p.x + b * p.y + c * p.z + d; }
  bool IsFront(const Vec3& p) const { return Distance(p) >= 0.0f; }
  // Where the whole line through start and end meets the plane; false only when the line is
  // parallel to it (denominator exactly 0). The hit may lie before start or beyond end.
  bool IntersectLine(const Vec3& start, const Vec3& end, Vec3& hit) const;
};

// out = normalise((p1 - p0) x (p2 - p0)); a degenerate triangle gives the zero vector.
void TriangleNormal(Vec3& out, const Vec3& p0, const Vec3& p1, const Vec3& p2);

// t = ((P - A) . (B - A)) / |B - A|^2, not clamped: 0 at A, 1 at B, negative behind A.
// A zero-length line gives NaN (no comparison with it holds).
float ProjectPointOnLine(const Vec3& point, const Vec3& a, const Vec3& b);

// Steps `current` toward `target` by `step` degrees the short way round, never past the target.
// The result is not wrapped back into 0..360.
float StepAngleTowards(float current, float target, float step);

// The smallest difference between two angles, 0 to 180 degrees. Non-finite input gives NaN.
float AngleDifference(float a, float b);

// One-sided tests against the triangle p0, p1, p2, which faces the side its normal
// (p1 - p0) x (p2 - p0) points to: start must lie in front of it. `hit` is meaningful only when
// the result is true.
//
// LineHitsTriangle tests the whole line through start and end (hits behind start count).
bool LineHitsTriangle(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                      Vec3& hit);
// SegmentHitsTriangle accepts only hits from start (included) up to end (excluded), measured
// along the whole segment.
bool SegmentHitsTriangle(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                         Vec3& hit);
// The quad as the triangles (p0, p1, p2) and (p2, p1, p3), the first tested first, each like
// LineHitsTriangle (the line is not bounded). On a hit `normal`, when given, gets that triangle's
// unit normal.
bool SegmentHitsQuad(const Vec3& start, const Vec3& end, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                     const Vec3& p3, Vec3& hit, Vec3* normal);
