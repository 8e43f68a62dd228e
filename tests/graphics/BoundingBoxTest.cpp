/*
 * Checks the axis-aligned box: growing it from points and from other boxes, the fixed order of its
 * eight corners, the separately transformed corners that a move invalidates, and the overlap and
 * ray tests. A box starts inverted, with min at FLT_MAX and max at -FLT_MAX, so the first added
 * point sets both corners and IsEmpty holds until then. Set takes a minimum corner and a size.
 * UnitBox uses it for the cube from (0,0,0) to (1,1,1) that most cases test against.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/graphics/BoundingBox.h"
#include "tests/graphics/MathExpect.h"

namespace {

BoundingBox UnitBox() {
  BoundingBox box;
  box.Set(0, 0, 0, 1, 1, 1);
  return box;
}

}  // namespace

TEST(BoundingBox, StartsEmptyAndTheFirstPointSetsBothCorners) {
  BoundingBox box;
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_EQ(box.GetMin(), Vec3(FLT_MAX, FLT_MAX, FLT_MAX));
  EXPECT_EQ(box.GetMax(), Vec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
  box.AddPoint(Vec3(1, 2, 3));
  EXPECT_EQ(box.GetMin(), Vec3(1, 2, 3));
  EXPECT_EQ(box.GetMax(), Vec3(1, 2, 3));
  box.AddPoint(Vec3(-1, 5, 3));
  EXPECT_EQ(box.GetMin(), Vec3(-1, 2, 3));
  EXPECT_EQ(box.GetMax(), Vec3(1, 5, 3));
  EXPECT_EQ(box.GetSize(), Vec3(2, 3, 0));
  box.Reset();
  EXPECT_TRUE(box.IsEmpty());
}

TEST(BoundingBox, SetInflateTranslate) {
  BoundingBox box;
  box.Set(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(box.GetMin(), Vec3(1, 2, 3));
  EXPECT_EQ(box.GetMax(), Vec3(5, 7, 9));
  // Inflate spreads each amount over both sides: inflating by (2,4,6) lowers min (1,2,3) by half
  // of each, to zero, and raises max (5,7,9) to (6,9,12).
  box.Inflate(2, 4, 6);
  EXPECT_EQ(box.GetMin(), Vec3(0, 0, 0));
  EXPECT_EQ(box.GetMax(), Vec3(6, 9, 12));
  box.Translate(Vec3(1, 1, 1));
  EXPECT_EQ(box.GetMin(), Vec3(1, 1, 1));
  EXPECT_EQ(box.GetMax(), Vec3(7, 10, 13));
}

TEST(BoundingBox, CornersFollowTheFixedOrder) {
  const BoundingBox box = [] {
    BoundingBox b;
    b.Set(1, 2, 3, 1, 1, 1);
    return b;
  }();
  // Corners 4 to 7 take the max x; y runs low, low, high, high and z runs low, high, high, low, so
  // corner 6 is the max corner.
  const Vec3 expected[8] = {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {1, 3, 3}, {2, 2, 3}, {2, 2, 4}, {2, 3, 4}, {2, 3, 3}};
  BoundingBox transformed = box;
  transformed.TransformCorners(matrix4::Translation(10, 0, 0));
  EXPECT_TRUE(transformed.CornersValid());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(box.GetBoxCorner(i), expected[i]) << i;
    EXPECT_EQ(transformed.GetCorner(i), expected[i] + Vec3(10, 0, 0)) << i;
  }
  // Min and max stay the untransformed ones.
  EXPECT_EQ(transformed.GetMin(), Vec3(1, 2, 3));
  // An index outside 0 to 7 yields the zero vector.
  for (int index : {-1, 8, 100}) EXPECT_EQ(transformed.GetCorner(index), Vec3(0, 0, 0)) << index;
}

TEST(BoundingBox, TranslateDropsCornersTransformedBefore) {
  BoundingBox box = UnitBox();
  box.TransformCorners(RotationZ(90));
  box.Translate(Vec3(5, 0, 0));
  // Translate moves min and max but marks the rotated corners invalid, so GetCorner falls back to
  // the box's own corners: the unit box moved by 5 in x has corner 6 at (6,1,1).
  EXPECT_FALSE(box.CornersValid());
  EXPECT_EQ(box.GetCorner(6), Vec3(6, 1, 1));  // the moved box's own corner, not the stale one

  BoundingBox grown;
  grown.AddBox(box);  // must see the moved box, not the corners from before the move
  EXPECT_EQ(grown.GetMin(), Vec3(5, 0, 0));
  EXPECT_EQ(grown.GetMax(), Vec3(6, 1, 1));
}

TEST(BoundingBox, AddBoxUsesValidCornersAndIgnoresEmptyBoxes) {
  BoundingBox turned = UnitBox();
  turned.TransformCorners(RotationZ(90));  // x in [-1, 0], y in [0, 1]
  BoundingBox grown;
  // With valid corners AddBox grows to the rotated corners, not to min and max, which would give x
  // in [0,1].
  grown.AddBox(turned);
  EXPECT_TRUE(Near(grown.GetMin(), Vec3(-1, 0, 0)));
  EXPECT_TRUE(Near(grown.GetMax(), Vec3(0, 1, 1)));

  BoundingBox target = UnitBox();
  // An empty box, with its inverted corners, must leave the target unchanged.
  target.AddBox(BoundingBox());
  EXPECT_EQ(target.GetMin(), Vec3(0, 0, 0));
  EXPECT_EQ(target.GetMax(), Vec3(1, 1, 1));
}

TEST(BoundingBox, IntersectsCountsTouching) {
  struct Case {
    Vec3 min, size;
    bool overlaps;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, {1, 1, 1}, true},  // overlap
      {{1, 0, 0}, {1, 1, 1}, true},           // shares a face
      {{1, 1, 1}, {1, 1, 1}, true},           // shares a corner
      {{1.01f, 0, 0}, {1, 1, 1}, false},      // apart in x only
      {{0, 0, -2}, {1, 1, 1}, false},         // apart in z only
      {{0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}, true},  // inside
  };
  const BoundingBox unit = UnitBox();
  for (const Case& c : cases) {
    BoundingBox other;
    other.Set(c.min.x, c.min.y, c.min.z, c.size.x, c.size.y, c.size.z);
    EXPECT_EQ(unit.Intersects(other), c.overlaps) << c.min;
    // Each case runs both ways round, and boxes that only touch count as overlapping.
    EXPECT_EQ(other.Intersects(unit), c.overlaps) << c.min;
  }
}

TEST(BoundingBox, SlabTest) {
  struct Case {
    const char* name;
    Vec3 origin, direction;
    bool hits;
    Vec3 entry;
    int entryFace;
    Vec3 exit;
    int exitFace;
  } cases[] = {
      {"through x", {-1, 0.5f, 0.5f}, {1, 0, 0}, true, {0, 0.5f, 0.5f}, 1, {1, 0.5f, 0.5f}, 2},
      {"backwards through x", {2, 0.5f, 0.5f}, {-1, 0, 0}, true, {1, 0.5f, 0.5f}, 2, {0, 0.5f, 0.5f}, 1},
      {"down through z", {0.5f, 0.5f, 3}, {0, 0, -2}, true, {0.5f, 0.5f, 1}, 6, {0.5f, 0.5f, 0}, 5},
      {"y outside, no y motion", {-1, 2, 0.5f}, {1, 0, 0}, false, {}, 0, {}, 0},
      {"box behind", {2, 0.5f, 0.5f}, {1, 0, 0}, false, {}, 0, {}, 0},
      {"from inside", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, true, {0, 0.5f, 0.5f}, 1, {1, 0.5f, 0.5f}, 2},
      {"diagonal miss", {-1, 1.5f, 0.5f}, {1, 1, 0}, false, {}, 0, {}, 0},
      {"diagonal in through y", {0.5f, -1, 0.5f}, {0.25f, 1, 0}, true, {0.75f, 0, 0.5f}, 3, {1, 1, 0.5f}, 2},
      {"corner tie keeps x", {-1, -1, 0.5f}, {1, 1, 0}, true, {0, 0, 0.5f}, 1, {1, 1, 0.5f}, 2},
  };
  // Faces are 1 and 2 for min and max x, 3 for min y, 5 and 6 for min and max z. In the diagonal
  // case the ray meets y=0 at t=1, where x=0.75, and reaches x=1 and y=1 together at t=2; as in
  // the corner case, a tie goes to the x face.
  const Vec3 lo(0, 0, 0), hi(1, 1, 1);
  for (const Case& c : cases) {
    Vec3 entry, exit;
    int entryFace = -1, exitFace = -1;
    ASSERT_EQ(BoundingBox::SlabTest(c.origin, c.direction, lo, hi, entry, entryFace, exit, exitFace), c.hits)
        << c.name;
    // A ray starting inside still reports its entry at x=0, behind its origin, while a box wholly
    // behind the origin is a miss.
    if (!c.hits) continue;
    EXPECT_TRUE(Near(entry, c.entry)) << c.name;
    EXPECT_EQ(entryFace, c.entryFace) << c.name;
    EXPECT_TRUE(Near(exit, c.exit)) << c.name;
    EXPECT_EQ(exitFace, c.exitFace) << c.name;
  }
}

TEST(BoundingBox, IntersectSegmentIsNotBoundedByItsEnd) {
  const BoundingBox unit = UnitBox();
  Vec3 entry, exit;
  // The two points only fix a ray: a segment ending at x=-2 still meets the box from 0 to 1, while
  // the reversed one misses.
  ASSERT_TRUE(unit.IntersectSegment(Vec3(-3, 0.5f, 0.5f), Vec3(-2, 0.5f, 0.5f), entry, exit));
  EXPECT_TRUE(Near(entry, Vec3(0, 0.5f, 0.5f)));
  EXPECT_TRUE(Near(exit, Vec3(1, 0.5f, 0.5f)));
  EXPECT_FALSE(unit.IntersectSegment(Vec3(-3, 0.5f, 0.5f), Vec3(-4, 0.5f, 0.5f), entry, exit));
}

TEST(BoundingBox, AnEmptyBoxIsNeverMet) {
  const BoundingBox empty;
  Vec3 entry, exit;
  EXPECT_FALSE(empty.IntersectSegment(Vec3(-1, 0, 0), Vec3(1, 0.1f, 0.1f), entry, exit));
  EXPECT_FALSE(empty.IntersectSegment(Vec3(0, 0, 0), Vec3(1, 1, 1), entry, exit));
}
