// The account of a depth-only clear kept back: which rectangles each draw clears first, and
// what is left for the end, on a small area counted pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "modules/gfx/GlPendingDepthClear.h"

namespace {

using gfx::GlPendingDepthClear;
using gfx::PixelRect;

// How often each pixel of a 64 x 48 drawable was cleared.
class ClearCounts {
 public:
  // The grid is wider than the 4..60 by 2..44 area the tests use, so reaches past the area still
  // land inside it.
  static constexpr int kW = 64, kH = 48;
  void Add(const std::vector<PixelRect>& pieces) {
    for (const PixelRect& p : pieces)
      for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
          // A failed ASSERT returns from Add at once, so the count below is never written outside
          // the grid.
          ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << "a piece leaves the drawable";
          ++count_[y][x];
        }
  }
  int At(int x, int y) const { return count_[y][x]; }

 private:
  // Pieces are half-open, x0 to x1 and y0 to y1 exclusive, as the loops above read them.
  int count_[kH][kW] = {};
};

struct AccountCase {
  const char* name;
  std::vector<PixelRect> reaches;  // of the draws after the clear, in order
};

TEST(PendingDepthClear, EveryPixelOfTheAreaIsClearedOnceAndBeforeADrawReachesIt) {
  const PixelRect area{4, 2, 60, 44};
  std::vector<PixelRect> many;
  // Thirty small overlapping rectangles, stepping right by one and down through seven rows: i = 0
  // gives {4, 2, 6, 5}, i = 7 gives {11, 2, 13, 5}.
  for (int i = 0; i < 30; ++i) many.push_back(PixelRect{4 + i, 2 + i % 7, 6 + i, 5 + i % 7});
  const AccountCase cases[] = {
      {"nothing drawn", {}},
      {"the whole area first", {area}},
      {"side by side", {{4, 2, 20, 20}, {20, 2, 40, 20}}},
      {"one inside another", {{10, 10, 40, 30}, {15, 12, 30, 20}}},
      {"overlapping", {{10, 10, 40, 30}, {30, 20, 50, 40}, {0, 0, 64, 15}}},
      {"reaching past the area", {{-10, -10, 8, 100}, {50, 40, 90, 90}}},
      {"empty reaches", {{}, {30, 30, 30, 40}}},
      {"more pieces than are kept", many},
  };
  for (const AccountCase& c : cases) {
    GlPendingDepthClear pending;
    // Each case starts a fresh clear, so the counts of one case never carry into the next.
    pending.Start(area, 0.5f);
    ClearCounts counts;
    for (const PixelRect& reach : c.reaches) {
      counts.Add(pending.TakeWithin(reach));
      // Only the part inside the area must be cleared. Reach {-10, -10, 8, 100} checks x 4..8 and
      // y 2..44, and each pixel there must count exactly 1: cleared before this draw and never
      // twice.
      const PixelRect inside = reach.Intersect(area);
      for (int y = inside.y0; y < inside.y1; ++y)
        for (int x = inside.x0; x < inside.x1; ++x)
          ASSERT_EQ(counts.At(x, y), 1) << c.name << ": (" << x << ", " << y << ") before the draw reaching it";
    }
    // After TakeRest, the whole-grid check proves that all pieces together cover exactly the area,
    // each pixel once, with nothing outside it.
    counts.Add(pending.TakeRest());
    EXPECT_FALSE(pending.Pending()) << c.name;
    // The depth given to Start can still be read after the clear is spent.
    EXPECT_EQ(pending.Depth(), 0.5f) << c.name;
    for (int y = 0; y < ClearCounts::kH; ++y)
      for (int x = 0; x < ClearCounts::kW; ++x) {
        const bool inArea = x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1;
        ASSERT_EQ(counts.At(x, y), inArea ? 1 : 0) << c.name << ": (" << x << ", " << y << ")";
      }
  }
}

// A later clear reaching only part of the area: the rest beside it is cleared, once, and no
// pixel it reaches.
TEST(PendingDepthClear, AClearOfPartOfTheAreaLeavesTheRestBesideItToClear) {
  const PixelRect area{4, 2, 60, 44};
  const struct {
    const char* name;
    PixelRect reached;  // by a draw before the later clear
    PixelRect covered;  // by the later clear
  } cases[] = {
      {"the same area", {10, 10, 20, 20}, area},
      {"a smaller one", {10, 10, 20, 20}, {12, 8, 50, 30}},
      {"one reaching past it", {}, {0, 20, 64, 48}},
      {"none", {30, 30, 40, 40}, {}},
  };
  for (const auto& c : cases) {
    GlPendingDepthClear pending;
    pending.Start(area, 1.0f);
    ClearCounts counts;
    counts.Add(pending.TakeWithin(c.reached));
    counts.Add(pending.TakeRestBeside(c.covered));
    EXPECT_FALSE(pending.Pending()) << c.name;
    const auto in = [](const PixelRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; };
    for (int y = 0; y < ClearCounts::kH; ++y)
      for (int x = 0; x < ClearCounts::kW; ++x) {
        // "A smaller one": (11, 10) was reached earlier, so 1; (30, 20) is covered but not
        // reached, so 0; (5, 40) is neither, so 1.
        const bool cleared = in(area, x, y) && (in(c.reached, x, y) || !in(c.covered, x, y));
        ASSERT_EQ(counts.At(x, y), cleared ? 1 : 0) << c.name << ": (" << x << ", " << y << ")";
      }
  }
}

TEST(PendingDepthClear, AReachOverTheWholeAreaIsOneClearOfIt) {
  const PixelRect area{0, 0, 800, 600};
  GlPendingDepthClear pending;
  pending.Start(area, 1.0f);
  // A reach one pixel past each side must come back as a single piece equal to the area, not
  // clipped fragments.
  const std::vector<PixelRect> pieces = pending.TakeWithin(PixelRect{-1, -1, 801, 601});
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], area);
  EXPECT_FALSE(pending.Pending());
  EXPECT_TRUE(pending.TakeRest().empty());
}

TEST(PendingDepthClear, ADroppedClearLeavesNothingToDo) {
  GlPendingDepthClear pending;
  pending.Start(PixelRect{0, 0, 10, 10}, 1.0f);
  // After Drop, neither take returns any piece.
  pending.Drop();
  EXPECT_TRUE(pending.TakeWithin(PixelRect{0, 0, 5, 5}).empty());
  EXPECT_TRUE(pending.TakeRest().empty());
}

}  // namespace
