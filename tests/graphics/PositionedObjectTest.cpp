/*
 * Checks the pose kept by PositionedObject: position, unit direction, up and scale are set through
 * SetLookAt, SetDirection, moves and turns, then read back as vectors and as world and view
 * matrices. The target is read as the position plus the unit direction, except right after
 * SetLookAt. Near from MathExpect allows float tolerance. EXPECT_EQ is kept for results whose
 * arithmetic comes out exact.
 */
#include <gtest/gtest.h>

#include "engine/graphics/PositionedObject.h"
#include "support/LogCapture.h"
#include "tests/graphics/MathExpect.h"

// A fresh object has identity world and view matrices and looks along +z with +y up and +x right.
// GetDirection(2) scales the unit direction by its argument.
TEST(PositionedObject, NewObjectHasTheIdentityTransform) {
  const PositionedObject object;
  EXPECT_TRUE(Near(object.GetTransform(), matrix4()));
  EXPECT_TRUE(Near(object.GetViewTransform(), matrix4()));
  EXPECT_EQ(object.GetDirection(2), Vec3(0, 0, 2));
  EXPECT_EQ(object.GetTarget(), Vec3(0, 0, 1));
  EXPECT_EQ(object.GetUp(), Vec3(0, 1, 0));
  EXPECT_EQ(object.GetRight(), Vec3(1, 0, 0));
}

// Turns are given in degrees and are made about world axes through the object's own position,
// chosen by member-function pointer. For example, a quarter turn about y takes the direction from
// +z to +x, and one about x takes it from +z to -y.
TEST(PositionedObject, TurnsInDegreesAboutWorldAxes) {
  struct Case {
    const char* name;
    void (PositionedObject::*turn)(float);
    float degrees;
    Vec3 direction, up;
  } cases[] = {
      {"z 90", &PositionedObject::RotateAboutZ, 90, {0, 0, 1}, {-1, 0, 0}},  // direction on the axis
      {"z -90", &PositionedObject::RotateAboutZ, -90, {0, 0, 1}, {1, 0, 0}},
      {"x 90", &PositionedObject::RotateAboutX, 90, {0, -1, 0}, {0, 0, 1}},
      {"y 90", &PositionedObject::RotateAboutY, 90, {1, 0, 0}, {0, 1, 0}},
      {"y 180", &PositionedObject::RotateAboutY, 180, {0, 0, -1}, {0, 1, 0}},
      {"y 360", &PositionedObject::RotateAboutY, 360, {0, 0, 1}, {0, 1, 0}},
      {"RotateY 45", &PositionedObject::RotateY, 45, {0.70710677f, 0, 0.70710677f}, {0, 1, 0}},
  };
  // Each case starts from a fresh object at (3, 4, 5), so turns never build on one another.
  for (const Case& c : cases) {
    PositionedObject object;
    object.SetPosition(3, 4, 5);
    (object.*c.turn)(c.degrees);
    EXPECT_TRUE(Near(object.GetDirection(), c.direction)) << c.name;
    EXPECT_TRUE(Near(object.GetUp(), c.up)) << c.name;
    EXPECT_TRUE(Near(object.GetTarget(), Vec3(3, 4, 5) + c.direction)) << c.name;
    EXPECT_TRUE(Near(object.GetPosition(), Vec3(3, 4, 5))) << c.name;  // turns about its own place
  }
}

// Four quarter turns about z must bring direction and up back to where they started, within float
// tolerance.
TEST(PositionedObject, FourQuarterTurnsComeBack) {
  PositionedObject object;
  object.SetLookAt(Vec3(1, 1, 0), Vec3(2, 1, 0), Vec3(0, 0, 1));
  for (int i = 0; i < 4; ++i) object.RotateAboutAxis(Vec3(0, 0, 1), 90);
  EXPECT_TRUE(Near(object.GetDirection(), Vec3(1, 0, 0)));
  EXPECT_TRUE(Near(object.GetUp(), Vec3(0, 0, 1)));
  object.RotateAboutAxis(Vec3(0, 0, 2), 45);  // the axis is not normalised: its length scales the turn's shape
  // Only the length is checked, since the shape of the turn depends on the axis length.
  EXPECT_NEAR(object.GetDirection().Length(), 1.0f, 1e-5f);
}

// SetDirection normalises (0, 3, 0) to (0, 1, 0) and moves the target to the position plus that:
// (1, 3, 3). A zero direction stays zero, and the look-at matrix then has zeros in the entries 2,
// 6 and 10 of its z axis.
TEST(PositionedObject, SetDirectionNormalisesAndMovesTheTarget) {
  PositionedObject object;
  object.SetPosition(1, 2, 3);
  object.SetDirection(Vec3(0, 3, 0));
  EXPECT_EQ(object.GetDirection(), Vec3(0, 1, 0));
  EXPECT_EQ(object.GetTarget(), Vec3(1, 3, 3));

  object.SetDirection(Vec3(0, 0, 0));
  EXPECT_EQ(object.GetDirection(), Vec3(0, 0, 0));
  // The look-at then has a zero z axis.
  const matrix4& lookAt = object.GetLookAtMatrix();
  EXPECT_EQ(lookAt[2], 0.0f);
  EXPECT_EQ(lookAt[6], 0.0f);
  EXPECT_EQ(lookAt[10], 0.0f);
}

// SetLookAt keeps the given target (10, 0, 0) but stores a normalised direction and up. Any later
// move recomputes the target one unit ahead, so (1, 0, 0) plus (1, 0, 0) gives (2, 0, 0).
TEST(PositionedObject, SetLookAtKeepsTheTargetUntilTheNextMove) {
  PositionedObject object;
  object.SetLookAt(Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(0, 0, 2));
  EXPECT_EQ(object.GetTarget(), Vec3(10, 0, 0));
  EXPECT_EQ(object.GetDirection(), Vec3(1, 0, 0));
  EXPECT_EQ(object.GetUp(), Vec3(0, 0, 1));
  object.Move(1, 0, 0);
  EXPECT_EQ(object.GetTarget(), Vec3(2, 0, 0));
}

// Right is up x direction, here (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), so strafing 3 moves to x = -3.
// SetZ moves the target together with the position.
TEST(PositionedObject, MovesForwardStrafesAndSetsHeight) {
  PositionedObject object;
  object.SetLookAt(Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1));
  object.MoveForward(2);
  EXPECT_EQ(object.GetPosition(), Vec3(0, 2, 0));
  object.Strafe(3);  // right = up x direction = (-1, 0, 0)
  EXPECT_EQ(object.GetPosition(), Vec3(-3, 2, 0));
  EXPECT_EQ(object.GetTarget(), Vec3(-3, 3, 0));
  object.SetZ(1.5f);
  EXPECT_EQ(object.GetPosition(), Vec3(-3, 2, 1.5f));
  EXPECT_EQ(object.GetTarget(), Vec3(-3, 3, 1.5f));
}

// With scale 2 the object axes x = (0, 1, 0), y = up and z = direction are stretched before the
// move to (5, 0, 0). Object x then lands at (5, 2, 0) and object z at (7, 0, 0). The world point
// (7, 0, 0) is 2 ahead in the object frame, and scaling gives (0, 0, 4).
TEST(PositionedObject, WorldMatrixAppliesTheScaleFirst) {
  PositionedObject object;
  object.SetLookAt(Vec3(5, 0, 0), Vec3(6, 0, 0), Vec3(0, 0, 1));
  object.SetScale(2, 2, 2);
  const matrix4 world = object.GetTransform();
  // Object x = normalise(up x direction) = (0, 1, 0); object z = the direction.
  EXPECT_TRUE(Near(world.TransformPoint(Vec3(1, 0, 0)), Vec3(5, 2, 0)));
  EXPECT_TRUE(Near(world.TransformPoint(Vec3(0, 0, 1)), Vec3(7, 0, 0)));
  EXPECT_TRUE(Near(world.TransformPoint(Vec3(0, 1, 0)), Vec3(5, 0, 2)));
  // The view transform takes world points back into the (unscaled) object frame, then scales.
  EXPECT_TRUE(Near(object.GetViewTransform().TransformPoint(Vec3(7, 0, 0)), Vec3(0, 0, 4)));
}

// The right-handed world matrix must be the inverse of the right-handed view. That view equals
// LookAtTransposedRH built from the same position, target and up.
TEST(PositionedObject, RightHandedTransformsMirrorTheForwardAxis) {
  PositionedObject object;
  object.SetLookAt(Vec3(1, 2, 3), Vec3(1, 2, 4), Vec3(0, 1, 0));
  const matrix4 world = object.GetTransformRH();
  matrix4 view = object.GetViewTransformRH();
  EXPECT_TRUE(Near(view, matrix4::LookAtTransposedRH(Vec3(1, 2, 3), Vec3(1, 2, 4), Vec3(0, 1, 0))));
  matrix4 inverse;
  ASSERT_TRUE(view.getInverse(inverse));
  EXPECT_TRUE(Near(world, inverse));
}

// With the target equal to the position there is no direction, so the inverse fails and is logged.
// The world matrix then falls back to the scale times the plain look-at matrix, not inverted.
TEST(PositionedObject, DegenerateLookAtFallsBackToTheMatrixItself) {
  LogCapture log;
  PositionedObject object;
  object.SetLookAt(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0));  // no direction at all
  object.SetScale(2, 1, 1);
  const matrix4 world = object.GetTransform();
  EXPECT_TRUE(log.Contains("matrix4::getInverse failed"));
  EXPECT_EQ(world, matrix4::Scaling(2, 1, 1) * matrix4::LookAt(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0)));
}

// The copy constructor carries position, direction and scale. Turning the copy must leave the
// original's direction at (0, 1, 0).
TEST(PositionedObject, CopiesCarryThePose) {
  PositionedObject object;
  object.SetLookAt(Vec3(1, 2, 3), Vec3(1, 5, 3), Vec3(0, 0, 1));
  object.SetScale(1, 2, 3);
  PositionedObject copy(object);
  copy.RotateAboutZ(90);
  EXPECT_EQ(object.GetDirection(), Vec3(0, 1, 0));  // the original is untouched
  EXPECT_TRUE(Near(copy.GetDirection(), Vec3(-1, 0, 0)));
  EXPECT_EQ(copy.GetScale(), Vec3(1, 2, 3));
}
