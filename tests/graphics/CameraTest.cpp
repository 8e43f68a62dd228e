/*
 * Checks the camera's defaults and how SetLookAt, Move, Pitch and Roll keep position, direction,
 * up and target consistent. It then checks that the view and projection matrices put known points
 * where a perspective with the given near and far planes should. After Move and Pitch the target
 * is the position plus the unit direction.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "tests/graphics/MathExpect.h"

TEST(Camera, Defaults) {
  const Camera camera;
  EXPECT_EQ(camera.GetViewport().width, 640u);
  EXPECT_EQ(camera.GetViewport().height, 480u);
  EXPECT_EQ(camera.GetViewport().maxZ, 1.0f);
  EXPECT_EQ(camera.GetPosition(), Vec3(0, 0, 0));
  // The default up equals the default direction, which leaves the GetRight case below degenerate.
  EXPECT_EQ(camera.GetTarget(), Vec3(0, 1, 0));
  EXPECT_EQ(camera.GetDirection(), Vec3(0, 1, 0));
  EXPECT_EQ(camera.GetUp(), Vec3(0, 1, 0));
  EXPECT_EQ(camera.GetProjection(), matrix4::Perspective(45, 4.0f / 3.0f, 1, 100));
  EXPECT_EQ(camera.GetViewMatrix(), camera.GetLookAtMatrix());
}

TEST(Camera, SetLookAtKeepsTheTargetAndMoveRebasesIt) {
  Camera camera;
  camera.SetLookAt(Vec3(0, 0, 2), Vec3(0, 10, 2), Vec3(0, 0, 5));
  EXPECT_EQ(camera.GetDirection(), Vec3(0, 1, 0));
  // Up (0,0,5) comes back normalized.
  EXPECT_EQ(camera.GetUp(), Vec3(0, 0, 1));
  EXPECT_EQ(camera.GetTarget(), Vec3(0, 10, 2));
  // Move shifts the position and then sets the target one unit along the direction, so the old
  // target (0,10,2) becomes (1,1,2), not (1,10,2).
  camera.Move(Vec3(1, 0, 0));
  EXPECT_EQ(camera.GetPosition(), Vec3(1, 0, 2));
  EXPECT_EQ(camera.GetTarget(), Vec3(1, 1, 2));
}

TEST(Camera, PitchTurnsAboutTheRightAxis) {
  Camera camera;
  camera.SetLookAt(Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1));
  camera.Pitch(90);  // axis up x direction = (-1, 0, 0)
  EXPECT_TRUE(Near(camera.GetDirection(), Vec3(0, 0, -1)));
  EXPECT_TRUE(Near(camera.GetUp(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(camera.GetTarget(), Vec3(0, 0, -1)));
  camera.Pitch(-90);
  EXPECT_TRUE(Near(camera.GetDirection(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(camera.GetUp(), Vec3(0, 0, 1)));
}

TEST(Camera, RollTurnsUpAboutTheViewDirection) {
  Camera camera;
  camera.SetLookAt(Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1));
  camera.Roll(90);
  EXPECT_TRUE(Near(camera.GetDirection(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(camera.GetUp(), Vec3(1, 0, 0)));
}

TEST(Camera, RightVector) {
  Camera camera;
  camera.SetLookAt(Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1));
  // Right is up crossed with direction, scaled: (0,0,1) x (0,1,0) = (-1,0,0), times 2.
  EXPECT_EQ(camera.GetRight(2), Vec3(-2, 0, 0));
  Camera degenerate;  // up along the direction: the zero cross product stays zero
  EXPECT_EQ(degenerate.GetRight(3), Vec3(0, 0, 0));
}

TEST(Camera, UnitScaleLeavesTheViewEqualToTheLookAt) {
  Camera camera;
  camera.SetLookAt(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(0, 0, 1));
  camera.SetScale(1, 1, 1);
  EXPECT_EQ(camera.GetViewMatrix(), camera.GetLookAtMatrix());
  camera.SetScale(1, 1, 2);
  EXPECT_EQ(camera.GetViewMatrix(), matrix4::Scaling(1, 1, 2) * camera.GetLookAtMatrix());
}

TEST(Camera, ViewAndProjectionOfKnownPoints) {
  Camera camera;
  camera.SetLookAt(Vec3(0, -1, 6), Vec3(0, -1, 0), Vec3(0, -1, 0));  // the end sequence's view
  const matrix4 viewProjection = camera.GetViewMatrix() * matrix4::Perspective(45, 1, 0.1f, 100);
  // The depths fit far/(far-near)*(1-near/d): 100/99.9*(1-0.1/6) = 0.984318 at distance 6, while
  // distances 0.1 and 100 give 0 and 1.
  struct Case {
    Vec3 world, clip;
  } cases[] = {
      {{0, -1, 0}, {0, 0, 0.984318f}},     // the target: centre of the view, depth for distance 6
      {{0, -1, 5.9f}, {0, 0, 0}},          // on the near plane
      {{0, -1, -94}, {0, 0, 1}},           // on the far plane
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(viewProjection.TransformPoint(c.world), c.clip, 1e-4f)) << c.world;
  // Up is -y, so a point further along -y shows above the centre.
  EXPECT_GT(viewProjection.TransformPoint(Vec3(0, -2, 0)).y, 0.0f);
}
