// Row-major, row-vector 4x4 matrices.
#include "engine/graphics/Matrix4.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

// The identity default lets builders such as RotationX and Scaling set only the elements they
// change.
matrix4::matrix4() { SetIdentity(); }

// The 16 floats are taken in row-major order, exactly as given.
matrix4::matrix4(const float (&elements)[16]) { std::memcpy(m, elements, sizeof(m)); }

bool matrix4::operator==(const matrix4& other) const {
  for (int i = 0; i < 16; ++i) {
    // The comparison is exact: -0 equals 0, and a matrix holding NaN is unequal to itself.
    if (m[i] != other.m[i]) return false;
  }
  return true;
}

void matrix4::SetIdentity() {
  // For i from 0 to 15, i % 5 == 0 picks 0, 5, 10 and 15, the diagonal.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void matrix4::SetTranslation(float x, float y, float z) {
  SetIdentity();
  // With row vectors, translation sits in the last row, elements 12 to 14.
  m[12] = x;
  m[13] = y;
  m[14] = z;
}

void matrix4::Multiply(matrix4& out, const matrix4& rhs) const {
  // Results gather in a temporary, so `out` may be this matrix or `rhs`; operator*= passes *this.
  float product[16];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      // Each element is row r of this matrix times column c of rhs. With row vectors, A * B
      // applies A first, then B.
      for (int k = 0; k < 4; ++k) sum += m[4 * r + k] * rhs.m[4 * k + c];
      product[4 * r + c] = sum;
    }
  }
  std::memcpy(out.m, product, sizeof(product));
}

matrix4 matrix4::operator*(const matrix4& rhs) const {
  matrix4 out;
  Multiply(out, rhs);
  return out;
}

matrix4& matrix4::operator*=(const matrix4& rhs) {
  Multiply(*this, rhs);
  return *this;
}

void matrix4::TransformPoint(const Vec3& point, Vec3& out) const {
  // The point is the row (x, y, z, 1), and each output column j uses m[j], m[4 + j], m[8 + j] and
  // m[12 + j].
  const float x = point.x * m[0] + point.y * m[4] + point.z * m[8] + m[12];
  const float y = point.x * m[1] + point.y * m[5] + point.z * m[9] + m[13];
  const float z = point.x * m[2] + point.y * m[6] + point.z * m[10] + m[14];
  const float w = point.x * m[3] + point.y * m[7] + point.z * m[11] + m[15];
  // This is the perspective divide; an affine matrix whose last column is (0, 0, 0, 1) gives w =
  // 1.
  out = Vec3(x / w, y / w, z / w);
}

Vec3 matrix4::TransformPoint(const Vec3& point) const {
  Vec3 out;
  TransformPoint(point, out);
  return out;
}

void matrix4::TransformPointInPlace(Vec3& out, Vec3& point) const {
  // All four sums are computed before the write, so transforming in place is sound. Both `point`
  // and `out` end up holding the result.
  TransformPoint(point, point);
  out = point;
}

void matrix4::TransformPointInPlace(Vec3& point) const { TransformPoint(point, point); }

void matrix4::RotateVector(Vec3& out, Vec3& vector) const {
  // The input vector is changed as well as `out`.
  RotateVector(vector);
  out = vector;
}

void matrix4::RotateVector(Vec3& vector) const {
  // The copy lets `vector` be overwritten. The translation row is left out, as if w were 0.
  const Vec3 v = vector;
  vector = Vec3(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                v.x * m[2] + v.y * m[6] + v.z * m[10]);
}

// ---------------------------------------------------------------------------------------------
// Inverse by cofactors: the 2x2 sub-determinants of the upper two rows (s) and the lower two (c).

namespace {

struct SubDeterminants {
  float s[6];
  float c[6];
};

// s holds the 2x2 determinants of rows 0-1 for the column pairs (0,1), (0,2), (0,3), (1,2), (1,3),
// (2,3). c holds the same for rows 2-3, stored in reverse order, so s[i] and c[5 - i] cover
// complementary columns.
SubDeterminants SubDeterminantsOf(const float* a) {
  SubDeterminants sd;
  sd.s[0] = a[0] * a[5] - a[4] * a[1];
  sd.s[1] = a[0] * a[6] - a[4] * a[2];
  sd.s[2] = a[0] * a[7] - a[4] * a[3];
  sd.s[3] = a[1] * a[6] - a[5] * a[2];
  sd.s[4] = a[1] * a[7] - a[5] * a[3];
  sd.s[5] = a[2] * a[7] - a[6] * a[3];
  sd.c[5] = a[10] * a[15] - a[14] * a[11];
  sd.c[4] = a[9] * a[15] - a[13] * a[11];
  sd.c[3] = a[9] * a[14] - a[13] * a[10];
  sd.c[2] = a[8] * a[15] - a[12] * a[11];
  sd.c[1] = a[8] * a[14] - a[12] * a[10];
  sd.c[0] = a[8] * a[13] - a[12] * a[9];
  return sd;
}

float DeterminantOf(const SubDeterminants& sd) {
  // This is a Laplace expansion along the upper two rows. For the identity, only s[0] = 1 and c[5]
  // = 1 are nonzero, giving det 1.
  return sd.s[0] * sd.c[5] - sd.s[1] * sd.c[4] + sd.s[2] * sd.c[3] + sd.s[3] * sd.c[2] - sd.s[4] * sd.c[1] +
         sd.s[5] * sd.c[0];
}

}  // namespace

bool matrix4::getInverse(matrix4& out) const {
  const float* a = m;
  const SubDeterminants sd = SubDeterminantsOf(a);
  const float det = DeterminantOf(sd);
  // Exactly zero only: callers fall back to the matrix itself, and near-singular view matrices
  // still invert usefully.
  if (det == 0.0f) {
    Log("matrix4::getInverse failed");
    return false;
  }
  // One reciprocal turns the sixteen divisions into multiplications.
  const float k = 1.0f / det;
  const float* s = sd.s;
  const float* c = sd.c;
  float r[16];
  // Each r is an entry of the adjugate (the transposed cofactors) scaled by 1/det. For the
  // identity, r[0] = (1 * 1 - 0 + 0) * 1 = 1.
  r[0] = (a[5] * c[5] - a[6] * c[4] + a[7] * c[3]) * k;
  r[1] = (-a[1] * c[5] + a[2] * c[4] - a[3] * c[3]) * k;
  r[2] = (a[13] * s[5] - a[14] * s[4] + a[15] * s[3]) * k;
  r[3] = (-a[9] * s[5] + a[10] * s[4] - a[11] * s[3]) * k;
  r[4] = (-a[4] * c[5] + a[6] * c[2] - a[7] * c[1]) * k;
  r[5] = (a[0] * c[5] - a[2] * c[2] + a[3] * c[1]) * k;
  r[6] = (-a[12] * s[5] + a[14] * s[2] - a[15] * s[1]) * k;
  r[7] = (a[8] * s[5] - a[10] * s[2] + a[11] * s[1]) * k;
  r[8] = (a[4] * c[4] - a[5] * c[2] + a[7] * c[0]) * k;
  r[9] = (-a[0] * c[4] + a[1] * c[2] - a[3] * c[0]) * k;
  r[10] = (a[12] * s[4] - a[13] * s[2] + a[15] * s[0]) * k;
  r[11] = (-a[8] * s[4] + a[9] * s[2] - a[11] * s[0]) * k;
  r[12] = (-a[4] * c[3] + a[5] * c[1] - a[6] * c[0]) * k;
  r[13] = (a[0] * c[3] - a[1] * c[1] + a[2] * c[0]) * k;
  r[14] = (-a[12] * s[3] + a[13] * s[1] - a[14] * s[0]) * k;
  r[15] = (a[8] * s[3] - a[9] * s[1] + a[10] * s[0]) * k;
  // The source is read in full before this copy, so `out` may be this same matrix.
  std::memcpy(out.m, r, sizeof(r));
  return true;
}

matrix4 matrix4::Transposed() const {
  matrix4 out;
  for (int r = 0; r < 4; ++r) {
    // Every element is overwritten, so the identity that `out` starts from does not matter.
    for (int c = 0; c < 4; ++c) out.m[4 * c + r] = m[4 * r + c];
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Builders

matrix4 matrix4::LookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  // This is left-handed: z points from the eye toward the target. The axes fill the columns, and
  // the last row, minus the axes' dot products with the eye, moves the eye to the origin.
  const Vec3 z = (target - eye).Normalized();
  const Vec3 x = up.Cross(z).Normalized();
  // y comes out unit length because z and x are perpendicular unit vectors.
  const Vec3 y = z.Cross(x);
  const float e[16] = {x.x, y.x, z.x, 0.0f,  //
                       x.y, y.y, z.y, 0.0f,  //
                       x.z, y.z, z.z, 0.0f,  //
                       -x.Dot(eye), -y.Dot(eye), -z.Dot(eye), 1.0f};
  return matrix4(e);
}

matrix4 matrix4::LookAtTransposedRH(const Vec3& eye, const Vec3& target, const Vec3& up) {
  // This is right-handed: z points from the target back to the eye. The axes fill the rows, the
  // transpose of LookAt's layout, with the translation in the last column.
  const Vec3 z = (eye - target).Normalized();
  const Vec3 x = up.Cross(z).Normalized();
  const Vec3 y = z.Cross(x);
  const float e[16] = {x.x,  x.y,  x.z,  -x.Dot(eye),  //
                       y.x,  y.y,  y.z,  -y.Dot(eye),  //
                       z.x,  z.y,  z.z,  -z.Dot(eye),  //
                       0.0f, 0.0f, 0.0f, 1.0f};
  return matrix4(e);
}

matrix4 matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearZ, float farZ) {
  // 0.008726646 is half the degree factor: half the field of view in radians.
  const float s = 1.0f / std::tan(fieldOfViewDegrees * 0.008726646f);
  matrix4 p;
  for (float& element : p.m) element = 0.0f;
  // Horizontal scale is divided by the aspect ratio, so with aspect 2 x is squeezed by half.
  p.m[0] = s / aspect;
  p.m[5] = s;
  // Together with m[14], this maps z = near to depth 0 and z = far to 1 after the divide. At far,
  // the sum f*f/(f-n) - n*f/(f-n) equals f, and f divided by w = f gives 1.
  p.m[10] = farZ / (farZ - nearZ);
  // Copying z into w sets up the perspective divide in TransformPoint.
  p.m[11] = 1.0f;
  p.m[14] = nearZ * farZ / (nearZ - farZ);
  return p;
}

matrix4 OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar) {
  matrix4 o;
  for (float& element : o.m) element = 0.0f;
  // Maps left..right to -1..1. With left 0 and right 800, m[0] = 1/400 and m[12] = -1, so x = 800
  // lands on 1.
  o.m[0] = 2.0f / (right - left);
  o.m[5] = 2.0f / (top - bottom);
  // With m[14], z from zNear to zFar maps to 0 to 1.
  o.m[10] = 1.0f / (zFar - zNear);
  o.m[12] = (left + right) / (left - right);
  o.m[13] = (top + bottom) / (bottom - top);
  o.m[14] = zNear / (zNear - zFar);
  o.m[15] = 1.0f;
  return o;
}

matrix4 matrix4::RotationAxis(const Vec3& axis, float radians) {
  // The axis components are used as they stand, so the axis must be unit length for a pure
  // rotation.
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float k = 1.0f - c;
  const float x = axis.x, y = axis.y, z = axis.z;
  // With axis (0, 0, 1) and pi/2, e[1] = s * z = 1 and e[0] = 0, so the point (1, 0, 0) goes to
  // (0, 1, 0).
  const float e[16] = {c + k * x * x,     k * x * y + s * z, k * x * z - s * y, 0.0f,  //
                       k * x * y - s * z, c + k * y * y,     k * y * z + s * x, 0.0f,  //
                       k * x * z + s * y, k * y * z - s * x, c + k * z * z,     0.0f,  //
                       0.0f,              0.0f,              0.0f,              1.0f};
  return matrix4(e);
}

matrix4 matrix4::RotationX(float degrees) {
  // This takes degrees, while RotationAxis takes radians.
  const float a = degrees * kDegreesToRadians;
  matrix4 r;
  // Only the y-z block changes; with row vectors, (0, 1, 0) goes to (0, cos, sin).
  r.m[5] = std::cos(a);
  r.m[6] = std::sin(a);
  r.m[9] = -std::sin(a);
  r.m[10] = std::cos(a);
  return r;
}

matrix4 RotationZ(float degrees) {
  const float a = degrees * kDegreesToRadians;
  matrix4 r;
  // Only the x-y block changes; with row vectors, (1, 0, 0) goes to (cos, sin, 0).
  r.m[0] = std::cos(a);
  r.m[1] = std::sin(a);
  r.m[4] = -std::sin(a);
  r.m[5] = std::cos(a);
  return r;
}

matrix4 matrix4::Scaling(float x, float y, float z) {
  matrix4 s;
  // Only the diagonal scales; the rest stays identity.
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  return s;
}

matrix4 matrix4::Translation(float x, float y, float z) {
  matrix4 t;
  // SetTranslation resets to identity itself before setting the last row.
  t.SetTranslation(x, y, z);
  return t;
}
