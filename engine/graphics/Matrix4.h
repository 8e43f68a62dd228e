// The 4x4 matrix `matrix4`: row-major storage, element (row r, column c) at index 4r + c,
// points as row vectors multiplied on the left, translation in elements 12, 13, 14. A product
// A x B applies A first. This is the layout the renderer hands to the graphics driver unchanged.
//
// Look-at and perspective are left-handed, with depth 0..1. Public rotations take degrees,
// except `matrix4::RotationAxis`, which takes radians.
#pragma once

#include "engine/graphics/Vec3.h"
#include "engine/graphics/Viewport.h"

// The degree factor the engine uses everywhere (a float, not a more precise pi / 180).
inline constexpr float kDegreesToRadians = 0.017453292f;

struct matrix4 {
  float m[16];

  // The identity.
  matrix4();
  // Row by row: m[0..3] is row 0.
  explicit matrix4(const float (&elements)[16]);

  float& operator[](int index) { return m[index]; }
  float operator[](int index) const { return m[index]; }
  float& At(int row, int column) { return m[4 * row + column]; }
  float At(int row, int column) const { return m[4 * row + column]; }
  const float* Data() const { return m; }

  bool operator==(const matrix4& other) const;
  bool operator!=(const matrix4& other) const { return !(*this == other); }

  void SetIdentity();
  // The identity with elements 12, 13, 14 = x, y, z.
  void SetTranslation(float x, float y, float z);

  // out = this x rhs; `out` may be this or rhs.
  void Multiply(matrix4& out, const matrix4& rhs) const;
  matrix4 operator*(const matrix4& rhs) const;
  matrix4& operator*=(const matrix4& rhs);

  // out = [p 1] x M divided by w = x m3 + y m7 + z m11 + m15. `out` may be `point`.
  void TransformPoint(const Vec3& point, Vec3& out) const;
  Vec3 TransformPoint(const Vec3& point) const;
  // The same; `point` is overwritten with the result, which is also copied to `out`.
  void TransformPointInPlace(Vec3& out, Vec3& point) const;
  void TransformPointInPlace(Vec3& point) const;
  // vector x the upper-left 3x3 (no translation, no w); `vector` is overwritten and copied out.
  void RotateVector(Vec3& out, Vec3& vector) const;
  void RotateVector(Vec3& vector) const;

  // out = the inverse (adjugate / determinant). A determinant of exactly 0 logs
  // "matrix4::getInverse failed", leaves out untouched and returns false.
  bool getInverse(matrix4& out) const;
  matrix4 Transposed() const;

  // Left-handed view matrix: z = normalise(target - eye), x = normalise(up x z), y = z x x,
  // the axes in the columns, the translation (-x.eye, -y.eye, -z.eye) in the last row.
  static matrix4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
  // z = normalise(eye - target), x = normalise(up x z), y = z x x; the axes in the rows and the
  // translation in the last column.
  static matrix4 LookAtTransposedRH(const Vec3& eye, const Vec3& target, const Vec3& up);
  // Left-handed perspective with depth 0..1; the field of view is vertical, in degrees.
  static matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearZ, float farZ);
  // Rotation about `axis` as given (not normalised) by `radians`.
  static matrix4 RotationAxis(const Vec3& axis, float radians);
  static matrix4 RotationX(float degrees);
  // The diagonal (x, y, z, 1).
  static matrix4 Scaling(float x, float y, float z);
  static matrix4 Translation(float x, float y, float z);
};

// Left-handed off-centre orthographic projection with depth 0..1.
matrix4 OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);
// Rotation about z by degrees.
matrix4 RotationZ(float degrees);
