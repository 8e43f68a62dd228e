/*
 * Checks matrix4 against hand-worked numbers: points are row vectors multiplied on the left, with
 * translation in elements 12 to 14. Products apply the left matrix first, and TransformPoint
 * divides by w. The look-at and projection builders are checked element by element and by where
 * they send chosen points, and rotations given in degrees are compared with RotationAxis in
 * radians. getInverse is checked on a singular matrix, which must fail, log once and leave its
 * output alone, and on random well-conditioned and projective matrices, whose products with their
 * inverses must come out near the identity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/graphics/Matrix4.h"
#include "support/LogCapture.h"
#include "tests/graphics/MathExpect.h"

TEST(Matrix4, IdentityAndTranslationMapPoints) {
  const matrix4 identity;
  EXPECT_EQ(identity.TransformPoint(Vec3(1, 2, 3)), Vec3(1, 2, 3));
  matrix4 t;
  t.SetTranslation(1, 2, 3);
  EXPECT_EQ(t.TransformPoint(Vec3(0, 0, 0)), Vec3(1, 2, 3));
  // Row-vector layout keeps the translation in elements 12, 13 and 14.
  EXPECT_EQ(t[12], 1.0f);
  EXPECT_EQ(t[13], 2.0f);
  EXPECT_EQ(t[14], 3.0f);
  // Translation does not move directions.
  Vec3 v(1, 1, 1), out;
  // RotateVector ignores translation, and the test also expects v itself to end equal to out.
  t.RotateVector(out, v);
  EXPECT_EQ(out, Vec3(1, 1, 1));
  EXPECT_EQ(v, out);
}

TEST(Matrix4, ProductsApplyTheLeftMatrixFirst) {
  const matrix4 scale = matrix4::Scaling(2, 2, 2);
  const matrix4 move = matrix4::Translation(1, 0, 0);
  // (1, 0, 0) is scaled to 2, then moved to 3; the other order moves it to 2, then scales it to 4.
  EXPECT_EQ((scale * move).TransformPoint(Vec3(1, 0, 0)), Vec3(3, 0, 0));  // scaled, then moved
  EXPECT_EQ((move * scale).TransformPoint(Vec3(1, 0, 0)), Vec3(4, 0, 0));  // moved, then scaled
  matrix4 m = scale;
  m *= move;
  EXPECT_EQ(m, scale * move);
  matrix4 alias = move;
  // Multiply must still give move * scale when out is also the left operand.
  alias.Multiply(alias, scale);  // out may be this
  EXPECT_EQ(alias, move * scale);
}

TEST(Matrix4, TransformPointDividesByW) {
  matrix4 m;
  m[15] = 2.0f;
  // With w = 2, (2, 4, 6) divides to (1, 2, 3).
  EXPECT_EQ(m.TransformPoint(Vec3(2, 4, 6)), Vec3(1, 2, 3));
  Vec3 point(2, 4, 6), out;
  // The in-place form also rewrites its input point.
  m.TransformPointInPlace(out, point);
  EXPECT_EQ(point, Vec3(1, 2, 3));
  EXPECT_EQ(out, Vec3(1, 2, 3));
}

TEST(Matrix4, LookAtDownZIsTheIdentity) {
  EXPECT_TRUE(Near(matrix4::LookAt(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)), matrix4()));
}

TEST(Matrix4, LookAtPutsTheTargetOnThePositiveZAxis) {
  const Vec3 eye(3, 4, 5);
  const matrix4 view = matrix4::LookAt(eye, Vec3(3, 10, 5), Vec3(0, 0, 1));
  // The eye looks along +y, and the target lies 6 units ahead, so it lands at (0, 0, 6).
  EXPECT_TRUE(Near(view.TransformPoint(Vec3(3, 10, 5)), Vec3(0, 0, 6)));
  EXPECT_TRUE(Near(view.TransformPoint(eye), Vec3(0, 0, 0)));
  EXPECT_TRUE(Near(view.TransformPoint(Vec3(3, 4, 6)), Vec3(0, 1, 0)));  // up stays up
  // Left-handed: x = up x forward = (0,0,1) x (0,1,0) = (-1,0,0) is the view's right.
  EXPECT_TRUE(Near(view.TransformPoint(Vec3(2, 4, 5)), Vec3(1, 0, 0)));
}

TEST(Matrix4, LookAtTransposedRHLooksDownNegativeZ) {
  const matrix4 view = matrix4::LookAtTransposedRH(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  // z axis = eye - target = (0, 0, -1); x = up x z = (-1, 0, 0); in rows, translation in the
  // last column (zero here).
  EXPECT_TRUE(Near(view, matrix4({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1})));
  const matrix4 moved = matrix4::LookAtTransposedRH(Vec3(1, 2, 3), Vec3(1, 2, 4), Vec3(0, 1, 0));
  // Here eye (1, 2, 3), z axis (0, 0, -1), x axis (-1, 0, 0) and y axis (0, 1, 0), so the last
  // column holds 1, -2 and 3.
  EXPECT_FLOAT_EQ(moved[3], 1.0f);    // -x.eye = -(-1)
  EXPECT_FLOAT_EQ(moved[7], -2.0f);   // -y.eye
  EXPECT_FLOAT_EQ(moved[11], 3.0f);   // -z.eye = -(-3)
  EXPECT_FLOAT_EQ(moved[12], 0.0f);
}

TEST(Matrix4, PerspectiveElements) {
  const matrix4 p = matrix4::Perspective(90, 1, 1, 100);
  EXPECT_NEAR(p[0], 1.0f, 1e-6f);
  EXPECT_NEAR(p[5], 1.0f, 1e-6f);
  // A 90-degree field of view gives a scale of 1; p[10] is far / (far - near) = 100 / 99 and p[14]
  // is -near * far / (far - near).
  EXPECT_FLOAT_EQ(p[10], 100.0f / 99.0f);
  EXPECT_FLOAT_EQ(p[11], 1.0f);
  EXPECT_FLOAT_EQ(p[14], -100.0f / 99.0f);
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(p[i], 0.0f) << i;
  // Depth 0 at the near plane, 1 at the far plane (left-handed, z forward).
  EXPECT_NEAR(p.TransformPoint(Vec3(0, 0, 1)).z, 0.0f, 1e-6f);
  EXPECT_NEAR(p.TransformPoint(Vec3(0, 0, 100)).z, 1.0f, 1e-6f);
  // Aspect 2 halves the x scale.
  EXPECT_NEAR(matrix4::Perspective(90, 2, 1, 100)[0], 0.5f, 1e-6f);
}

TEST(Matrix4, OrthoOffCenterMapsTheBoxOntoClipSpace) {
  // Left 0, right 800, bottom 600, top 0: pixel (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
  const matrix4 o = OrthoOffCenterLH(0, 800, 600, 0, 0, 1);  // screen pixels, y down
  EXPECT_TRUE(Near(o.TransformPoint(Vec3(0, 0, 0)), Vec3(-1, 1, 0)));
  EXPECT_TRUE(Near(o.TransformPoint(Vec3(800, 600, 1)), Vec3(1, -1, 1)));
  EXPECT_TRUE(Near(o.TransformPoint(Vec3(400, 300, 0.5f)), Vec3(0, 0, 0.5f)));
}

TEST(Matrix4, RotationsAgreeWithRotationAxis) {
  for (float degrees : {0.0f, 30.0f, 90.0f, -45.0f, 180.0f, 270.0f}) {
    const float radians = degrees * kDegreesToRadians;
    // RotationX takes degrees while RotationAxis takes radians, so the angle is converted first.
    EXPECT_TRUE(Near(matrix4::RotationX(degrees), matrix4::RotationAxis(Vec3(1, 0, 0), radians))) << degrees;
    EXPECT_TRUE(Near(RotationZ(degrees), matrix4::RotationAxis(Vec3(0, 0, 1), radians))) << degrees;
  }
  // Row vectors: about z by 90 degrees takes x to y; about x takes y to z.
  EXPECT_TRUE(Near(RotationZ(90).TransformPoint(Vec3(1, 0, 0)), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(matrix4::RotationX(90).TransformPoint(Vec3(0, 1, 0)), Vec3(0, 0, 1)));
  // 1.5707964 is pi / 2 as a float; a quarter turn about y takes z to x.
  EXPECT_TRUE(Near(matrix4::RotationAxis(Vec3(0, 1, 0), 1.5707964f).TransformPoint(Vec3(0, 0, 1)), Vec3(1, 0, 0)));
}

TEST(Matrix4, InverseOfASingularMatrixFailsAndLogsOnce) {
  LogCapture log;
  matrix4 zeroRow;
  // Zeroing the second row makes the determinant 0.
  zeroRow[4] = zeroRow[5] = zeroRow[6] = zeroRow[7] = 0.0f;
  matrix4 out = matrix4::Translation(7, 7, 7);
  const matrix4 before = out;
  EXPECT_FALSE(zeroRow.getInverse(out));
  // A failed inverse leaves out untouched and writes exactly one log line.
  EXPECT_EQ(out, before);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "matrix4::getInverse failed\n");
}

TEST(Matrix4, InverseOfScaleAndTranslation) {
  matrix4 out;
  ASSERT_TRUE(matrix4::Scaling(2, 4, 8).getInverse(out));
  EXPECT_TRUE(Near(out, matrix4::Scaling(0.5f, 0.25f, 0.125f)));
  ASSERT_TRUE(matrix4::Translation(1, -2, 3).getInverse(out));
  EXPECT_TRUE(Near(out, matrix4::Translation(-1, 2, -3)));
}

TEST(Matrix4, InverseTimesMatrixIsNearIdentityForWellConditionedMatrices) {
  // Fixed seed, so every run sees the same 200 matrices.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_real_distribution<float> scale(0.5f, 2.0f);
  std::uniform_real_distribution<float> offset(-50.0f, 50.0f);
  std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
  for (int round = 0; round < 200; ++round) {
    // Rotation x scale x translation, plus a small shear: well conditioned by construction.
    Vec3 axis(jitter(random) + 1.0f, jitter(random), jitter(random) - 0.5f);
    axis.Normalize();
    matrix4 m = matrix4::RotationAxis(axis, angle(random) * kDegreesToRadians) *
                matrix4::Scaling(scale(random), scale(random), scale(random)) *
                matrix4::Translation(offset(random), offset(random), offset(random));
    // Adds small shear to elements 1 and 8.
    m[1] += jitter(random);
    m[8] += jitter(random);
    matrix4 inverse;
    ASSERT_TRUE(m.getInverse(inverse)) << round;
    // The tolerance is widened to 1e-4 for the error that builds up over the products and the
    // inversion.
    EXPECT_TRUE(Near(inverse * m, matrix4(), 1e-4f)) << "round " << round;
    EXPECT_TRUE(Near(m * inverse, matrix4(), 1e-4f)) << "round " << round;
  }
  // A full projective matrix too.
  const matrix4 view = matrix4::LookAt(Vec3(1, 2, 3), Vec3(4, -5, 6), Vec3(0, 0, 1));
  const matrix4 projection = matrix4::Perspective(60, 1.5f, 0.5f, 50);
  // The view composed with the perspective gives a matrix with a non-trivial w column.
  const matrix4 both = view * projection;
  matrix4 inverse;
  ASSERT_TRUE(both.getInverse(inverse));
  EXPECT_TRUE(Near(inverse * both, matrix4(), 1e-4f));
}
