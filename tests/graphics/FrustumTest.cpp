/*
 * Checks the view frustum that Build derives from a projection, a view matrix, a viewport and a
 * side margin. Build fills eight corner points and six planes, and ContainsPoint and IntersectsBox
 * read only those planes, so each test calls Build first. A default Frustum has every plane (0, 0,
 * 1, 0) and every corner at the origin. The tests also pin the corner order, which way the planes
 * face, how the margin widens the sides, and the log line for a projection with no inverse.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Frustum.h"
#include "support/LogCapture.h"
#include "tests/graphics/MathExpect.h"

TEST(Frustum, StartsWithUpPlanesAndZeroCorners) {
  const Frustum frustum;
  for (const Plane& plane : frustum.planes) {
    EXPECT_EQ(plane.a, 0.0f);
    EXPECT_EQ(plane.b, 0.0f);
    EXPECT_EQ(plane.c, 1.0f);
    EXPECT_EQ(plane.d, 0.0f);
  }
  for (const Vec3& corner : frustum.corners) EXPECT_EQ(corner, Vec3(0, 0, 0));
}

namespace {

// Only the view and the margin vary. The projection is fixed at 90 degrees, aspect 1, near 1 and
// far 100, so every test can reason with the same cone, whose half width equals the distance.
Frustum Build(const matrix4& view, float margin = 0.0f) {
  Frustum frustum;
  frustum.Build(matrix4::Perspective(90, 1, 1, 100), view, Viewport{0, 0, 640, 480, 0.0f, 1.0f}, margin);
  return frustum;
}

}  // namespace

TEST(Frustum, CornersLieOnTheNearAndFarPlanes) {
  const Frustum frustum = Build(matrix4());
  // 90 degrees, aspect 1: the near rectangle is +-1 at z 1, the far one +-100 at z 100.
  const Vec3 expected[8] = {{-1, 1, 1},   {-100, 100, 100}, {1, 1, 1},    {100, 100, 100},
                            {-1, -1, 1},  {-100, -100, 100}, {1, -1, 1},   {100, -100, 100}};
  // Even indices hold a near corner and the next odd index the far corner in the same direction,
  // each far corner being its near one times 100.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Near(frustum.corners[i], expected[i], 1e-3f)) << i;
  EXPECT_TRUE(Near(frustum.planes[Frustum::kNear].Normal(), Vec3(0, 0, 1)));
  // The near plane has normal +z and d -1, so a point at z 1 gives 0 and a point further in gives
  // a positive value. A positive value means inside.
  EXPECT_NEAR(frustum.planes[Frustum::kNear].d, -1.0f, 1e-4f);
  EXPECT_TRUE(Near(frustum.planes[Frustum::kFar].Normal(), Vec3(0, 0, -1)));
}

TEST(Frustum, PlanesFaceTheInside) {
  // Looking from (10, 0, 0) along +x with z up.
  const Frustum frustum = Build(matrix4::LookAt(Vec3(10, 0, 0), Vec3(11, 0, 0), Vec3(0, 0, 1)));
  struct Case {
    Vec3 point;
    bool inside;
  } cases[] = {
      {{60, 0, 0}, true},     {{11.5f, 0, 0}, true},  {{60, 45, 40}, true},
      {{10.5f, 0, 0}, false},  // before the near plane
      {{120, 0, 0}, false},    // beyond the far plane
      {{60, 60, 0}, false},    // left or right
      {{60, 0, -60}, false},   // below
      {{0, 0, 0}, false},      // behind
  };
  // The camera at x 10 puts the near plane at x 11 and the far plane at x 110, and the sides allow
  // |y| and |z| up to the distance. At x 60 that distance is 50, so (60, 45, 40) is inside and
  // (60, 60, 0) is outside.
  for (const Case& c : cases) EXPECT_EQ(frustum.ContainsPoint(c.point), c.inside) << c.point;

  BoundingBox straddling;
  straddling.Set(5, -1, -1, 10, 2, 2);  // reaches from behind the camera into view
  EXPECT_TRUE(frustum.IntersectsBox(straddling));
  BoundingBox behind;
  behind.Set(-5, -1, -1, 2, 2, 2);
  EXPECT_FALSE(frustum.IntersectsBox(behind));
  // A default-constructed box counts as intersecting nothing.
  EXPECT_FALSE(frustum.IntersectsBox(BoundingBox()));
}

TEST(Frustum, MarginWidensTheSides) {
  const Frustum tight = Build(matrix4());
  const Frustum wide = Build(matrix4(), 0.5f);
  // At z 1.1 the 90-degree cone reaches only x 1.1, so x 1.2 is outside. A margin of 0.5 moves the
  // near corners out to 1.5, which takes the point in.
  const Vec3 nearEdge(1.2f, 0, 1.1f);  // just outside the 90-degree cone
  EXPECT_FALSE(tight.ContainsPoint(nearEdge));
  EXPECT_TRUE(wide.ContainsPoint(nearEdge));
  EXPECT_TRUE(Near(wide.corners[2], Vec3(1.5f, 1.5f, 1), 1e-3f));
}

TEST(Frustum, SingularMatricesStandInForTheirInverse) {
  LogCapture log;
  matrix4 flat;
  // Zeroing one diagonal entry leaves the matrix singular. Build still has to produce corners
  // rather than fail.
  flat[10] = 0.0f;  // no inverse
  Frustum frustum;
  frustum.Build(flat, matrix4(), Viewport{}, 0.0f);
  // The failure shows only as this log line, so the test reads it through LogCapture.
  EXPECT_TRUE(log.Contains("matrix4::getInverse failed"));
  EXPECT_TRUE(Near(frustum.corners[0], Vec3(-1, 1, 0)));
}
