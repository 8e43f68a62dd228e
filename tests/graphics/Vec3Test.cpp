#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graphics/Vec3.h"
#include "tests/graphics/MathExpect.h"

TEST(Vec3, NormalizeLeavesZeroAloneAndScalesTheRest) {
  Vec3 zero(0, 0, 0);
  zero.Normalize();
  EXPECT_EQ(zero, Vec3(0, 0, 0));

  Vec3 v(3, 0, 4);
  v.Normalize();
  EXPECT_TRUE(Near(v, Vec3(0.6f, 0, 0.8f)));

  Vec3 out(9, 9, 9);
  Vec3(0, 0, 0).Normalized(out);
  EXPECT_EQ(out, Vec3(0, 0, 0));
  Vec3(0, -2, 0).Normalized(out);
  EXPECT_EQ(out, Vec3(0, -1, 0));
}

TEST(Vec3, CrossFollowsTheRightHandRule) {
  EXPECT_EQ(Vec3(1, 0, 0).Cross(Vec3(0, 1, 0)), Vec3(0, 0, 1));
  EXPECT_EQ(Vec3(0, 1, 0).Cross(Vec3(1, 0, 0)), Vec3(0, 0, -1));
  EXPECT_EQ(Vec3(0, 0, 1).Cross(Vec3(0, 1, 0)), Vec3(-1, 0, 0));
}

TEST(Plane, FromPointsAndSides) {
  Plane plane;
  plane.FromPoints(Vec3(0, 0, 2), Vec3(1, 0, 2), Vec3(0, 1, 2));
  EXPECT_TRUE(Near(plane.Normal(), Vec3(0, 0, 1)));
  EXPECT_FLOAT_EQ(plane.d, -2.0f);
  EXPECT_TRUE(plane.IsFront(Vec3(5, 5, 2)));  // on the plane counts as front
  EXPECT_TRUE(plane.IsFront(Vec3(0, 0, 3)));
  EXPECT_FALSE(plane.IsFront(Vec3(0, 0, 1)));

  Vec3 normal(7, 7, 7);
  TriangleNormal(normal, Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(2, 2, 2));
  EXPECT_EQ(normal, Vec3(0, 0, 0));  // degenerate
}

TEST(Plane, IntersectLineIsUnboundedAndRefusesParallelLines) {
  Plane floor;
  floor.FromPoints(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
  Vec3 hit;
  ASSERT_TRUE(floor.IntersectLine(Vec3(1, 2, 5), Vec3(1, 2, 4), hit));  // hit beyond end
  EXPECT_TRUE(Near(hit, Vec3(1, 2, 0)));
  ASSERT_TRUE(floor.IntersectLine(Vec3(1, 2, -5), Vec3(1, 2, -6), hit));  // hit before start
  EXPECT_TRUE(Near(hit, Vec3(1, 2, 0)));
  hit = Vec3(9, 9, 9);
  EXPECT_FALSE(floor.IntersectLine(Vec3(0, 0, 1), Vec3(5, 3, 1), hit));
  EXPECT_EQ(hit, Vec3(9, 9, 9));
  EXPECT_FALSE(floor.IntersectLine(Vec3(0, 0, 1), Vec3(0, 0, 1), hit));  // no direction at all
}

TEST(ProjectPointOnLine, IsUnclamped) {
  const Vec3 a(0, 0, 0), b(2, 0, 0);
  EXPECT_FLOAT_EQ(ProjectPointOnLine(Vec3(1, 5, 0), a, b), 0.5f);
  EXPECT_FLOAT_EQ(ProjectPointOnLine(Vec3(-2, 0, 0), a, b), -1.0f);
  EXPECT_FLOAT_EQ(ProjectPointOnLine(Vec3(6, 1, 1), a, b), 3.0f);
  const float none = ProjectPointOnLine(Vec3(6, 1, 1), a, a);
  EXPECT_FALSE(none >= 0.0f);
  EXPECT_FALSE(none < 0.0f);
}

TEST(Angles, StepAngleTowards) {
  struct Case {
    float current, target, step, expected;
  } cases[] = {
      {350, 10, 5, -5},    // moved to -10 first, then stepped
      {10, 350, 5, 365},   // moved to 370 first
      {10, 12, 5, 12},     // does not pass the target
      {12, 10, 5, 10},     //
      {90, 90, 5, 90},     //
      {0, 90, 10, 10},     //
      {0, -90, 10, -10},   //
      {180, 0, 10, 170},   // exactly 180 apart: no wrap
      {725, 0, 5, 0},      // two turns apart: brought within half a turn first
      {1085, 10, 2, 7},    // 1085 is 5 beyond three turns: -5, stepped up
      {-1070, 0, 5, 5},    // -1070 is 10 short of three turns back: 10, stepped down
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(StepAngleTowards(c.current, c.target, c.step), c.expected) << c.current << " -> " << c.target;
  }
}

TEST(Angles, AngleDifference) {
  struct Case {
    float a, b, expected;
  } cases[] = {
      {350, 10, 20}, {-90, 90, 180}, {720, 0, 0},   {0, 0, 0},     {10, 350, 20},
      {-10, 10, 20}, {180, 0, 180},  {-720, 5, 5},  {1000, 0, 80}, {45.5f, 44.5f, 1},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AngleDifference(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(Angles, AngleDifferenceEndsForHugeAndNonFiniteAngles) {
  for (float huge : {1e30f, -1e30f, 3.4e38f, -3.4e38f}) {
    const float d = AngleDifference(huge, 0);
    EXPECT_GE(d, 0.0f) << huge;
    EXPECT_LE(d, 180.0f) << huge;
  }
  EXPECT_TRUE(std::isnan(AngleDifference(std::numeric_limits<float>::infinity(), 0)));
  EXPECT_TRUE(std::isnan(AngleDifference(0, std::numeric_limits<float>::quiet_NaN())));
}

namespace {

// The triangle of the unit corner in z = 0, facing +z.
const Vec3 kP0(0, 0, 0), kP1(1, 0, 0), kP2(0, 1, 0);

}  // namespace

TEST(HitTests, LineHitsTriangle) {
  struct Case {
    Vec3 start, end;
    bool hits;
    Vec3 hit;
  } cases[] = {
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, -1}, true, {0.25f, 0.25f, 0}},
      {{0.25f, 0.25f, -1}, {0.25f, 0.25f, 1}, false, {}},  // from behind: one-sided
      {{2, 2, 1}, {2, 2, -1}, false, {}},                  // outside the edges
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, 2}, true, {0.25f, 0.25f, 0}},  // the line, not the segment
      {{0, 0, 1}, {0, 0, -1}, true, {0, 0, 0}},            // a corner counts
      {{0.5f, 0.5f, 1}, {0.5f, 0.5f, -1}, true, {0.5f, 0.5f, 0}},  // the long edge counts
      {{0, 0, 1}, {1, 1, 1}, false, {}},                   // parallel
      {{0.25f, 0.25f, 0}, {0.25f, 0.25f, -1}, true, {0.25f, 0.25f, 0}},  // start on the plane is front
  };
  for (const Case& c : cases) {
    Vec3 hit;
    ASSERT_EQ(LineHitsTriangle(c.start, c.end, kP0, kP1, kP2, hit), c.hits) << c.start << " -> " << c.end;
    if (c.hits) {
      EXPECT_TRUE(Near(hit, c.hit));
    }
  }
}

TEST(HitTests, SegmentHitsTriangleIsBoundedAlongTheWholeSegment) {
  struct Case {
    Vec3 start, end;
    bool hits;
  } cases[] = {
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, -1}, true},
      {{0.1f, 0.1f, 1}, {0.11f, 0.1f, 0.9f}, false},  // the line meets (0.2, 0.1, 0) only at t = 10
      {{0.1f, 0.1f, 1}, {0.3f, 0.1f, -1}, true},      // slanted, hit at t = 0.5
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, 0}, false},  // the end point itself does not count
      {{0.25f, 0.25f, 0}, {0.25f, 0.25f, -1}, true},  // the start point does
      // No extent in x: still bounded, by y or z.
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, 0.5f}, false},
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, -0.5f}, true},
      {{0.1f, 0.1f, 1}, {0.1f, 0.11f, 0.9f}, false},  // meets (0.1, 0.2, 0) only at t = 10
  };
  for (const Case& c : cases) {
    Vec3 hit;
    EXPECT_EQ(SegmentHitsTriangle(c.start, c.end, kP0, kP1, kP2, hit), c.hits) << c.start << " -> " << c.end;
  }
}

TEST(HitTests, SegmentHitsTriangleRejectsFacesBehindAStartWithNoXMotion) {
  // A wall in the plane y = 0 facing +y; a shot at y = 0.05 moving straight along +y, away from
  // it. The wall lies behind the shot and must not count as met.
  const Vec3 w0(0, 0, 0), w1(0, 0, 1), w2(1, 0, 0);
  Vec3 normal;
  TriangleNormal(normal, w0, w1, w2);
  ASSERT_TRUE(Near(normal, Vec3(0, 1, 0)));
  Vec3 hit;
  EXPECT_FALSE(SegmentHitsTriangle(Vec3(0.2f, 0.05f, 0.2f), Vec3(0.2f, 0.15f, 0.2f), w0, w1, w2, hit));
  EXPECT_TRUE(LineHitsTriangle(Vec3(0.2f, 0.05f, 0.2f), Vec3(0.2f, 0.15f, 0.2f), w0, w1, w2, hit));
}

TEST(HitTests, SegmentHitsQuadTriesBothTrianglesAndReportsTheirNormal) {
  // A ramp rising along x: (0,0,0) (1,0,1) (0,1,0) (1,1,1).
  const Vec3 q0(0, 0, 0), q1(1, 0, 1), q2(0, 1, 0), q3(1, 1, 1);
  const float s = std::sqrt(0.5f);
  struct Case {
    Vec3 start;
    bool hits;
    Vec3 hit;
  } cases[] = {
      {{0.2f, 0.2f, 2}, true, {0.2f, 0.2f, 0.2f}},  // first triangle
      {{0.8f, 0.8f, 2}, true, {0.8f, 0.8f, 0.8f}},  // second triangle
      {{0.8f, 0.8f, -2}, false, {}},                // from below
      {{1.5f, 0.5f, 3}, false, {}},                 // outside
  };
  for (const Case& c : cases) {
    Vec3 hit, normal;
    const Vec3 end = c.start - Vec3(0, 0, 1);  // the quad is met beyond the end: not bounded
    ASSERT_EQ(SegmentHitsQuad(c.start, end, q0, q1, q2, q3, hit, &normal), c.hits) << c.start;
    if (!c.hits) continue;
    EXPECT_TRUE(Near(hit, c.hit));
    EXPECT_TRUE(Near(normal, Vec3(-s, 0, s)));
  }
  Vec3 hit;
  EXPECT_TRUE(SegmentHitsQuad(Vec3(0.5f, 0.5f, 2), Vec3(0.5f, 0.5f, 1), q0, q1, q2, q3, hit, nullptr));
}
