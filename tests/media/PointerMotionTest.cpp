// The input plug-in's pointer reckoning when the window changes under the pointer: full screen
// moves the client to the display's corner and makes it larger, and the window system says
// where the pointer stands in the window's new coordinates.
#include <gtest/gtest.h>

#include <string>

#include "modules/ctl/PointerMotion.h"

namespace {

using ctl::PointerMotion;
using ctl::WindowPoint;

// The client went from (113, 85) to (0, 0) and from 800 x 600 to 1024 x 768 under a pointer
// standing in its middle: (400, 300) before, (513, 385) now. The position keeps its place on
// the 800 x 600 screen, (512, 384) of the larger window. Held (walking) or free (the screens'
// cursor, the ship's steering), a report moves from where the pointer stands now, and a pointer
// that does not stand at the position afterwards is put there, once.
TEST(PointerMotionTest, AfterTheWindowChangedTheNextReportMovesFromWhereThePointerStandsNow) {
  const struct {
    const char* what;
    bool reported;
    WindowPoint report;  // in the new window's coordinates
    int movedX;
  } cases[] = {
      {"no report", false, {}, 0},
      {"reported where it stands", true, {513, 385}, 0},
      {"moved by a person's step", true, {516, 381}, 3},
      {"placed far off (a tablet)", true, {800, 384}, 287},
  };
  for (const bool held : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (held ? ", held" : ", free"));
      PointerMotion motion;
      motion.SetWindowSize(800, 600);
      motion.StartAt({400, 300});
      motion.Hold(held);
      motion.WindowChanged(1024, 768, {512, 384}, {513, 385});
      EXPECT_EQ(motion.Position(), (WindowPoint{512, 384}));
      WindowPoint expected{512, 384};
      WindowPoint standing{513, 385};
      if (c.reported) {
        EXPECT_EQ(motion.Report(c.report).x, c.movedX);
        // Held, the position moves by the movement; free, it is where the pointer is, unless
        // the report is where the pointer stood, which is no movement.
        expected = held || c.report == standing ? WindowPoint{512 + c.movedX, 384 + c.report.y - 385} : c.report;
        standing = c.report;
      }
      EXPECT_EQ(motion.Position(), expected);
      motion.EndFrame();
      WindowPoint to;
      const bool realign = motion.RealignTarget(&to);
      EXPECT_EQ(realign, expected != standing);
      if (realign) {
        EXPECT_EQ(to, expected);
        motion.Warped(to);
        EXPECT_EQ(motion.Report(to).x, 0) << "the warp's own report";
      }
      EXPECT_FALSE(motion.RealignTarget(&to)) << "once";
      EXPECT_EQ(motion.Position(), expected);
    }
  }
}

// The device put the pointer where the position says in the full-screen window, (512, 384),
// just as the window manager gave the window back its 800 x 600: the server moved the pointer
// in the smaller window, where (512, 384) is off its middle, and the warp's report comes after
// the change. Free, the position went to the report, and what the ship steers by with it; the
// report is where the pointer stands, no movement, and the position keeps its place on the
// screen, (400, 300) of the smaller window, where the pointer is then put.
TEST(PointerMotionTest, AWarpThatLandsInTheChangedWindowMovesNothing) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "free");
    PointerMotion motion;
    motion.SetWindowSize(1024, 768);
    motion.StartAt({400, 300});
    motion.Hold(held);
    motion.WindowChanged(1024, 768, {512, 384}, {400, 300});
    WindowPoint to;
    ASSERT_TRUE(motion.RealignTarget(&to));
    ASSERT_EQ(to, (WindowPoint{512, 384}));
    motion.Warped(to);
    motion.EndFrame();
    motion.WindowChanged(800, 600, {400, 300}, {512, 384});
    EXPECT_EQ(motion.Report({512, 384}).x, 0);
    EXPECT_EQ(motion.Position(), (WindowPoint{400, 300}));
    motion.EndFrame();
    ASSERT_TRUE(motion.RealignTarget(&to));
    EXPECT_EQ(to, (WindowPoint{400, 300}));
  }
}

// Back from full screen, the device put the pointer where the position says in the window as
// it was, (400, 300) of 800 x 600; the window became 1024 x 768 before that warp's report came.
// The pointer stands where the window system says, (512, 384) of the larger window, which is
// the position: nothing to put right. The warp's report, at (400, 300), is no movement. Taken
// for one, it moved a free pointer's position there, (312, 234) of the 800 x 600 screen, and
// the ship steered after it.
TEST(PointerMotionTest, AWarpUnderWayWhenTheWindowChangedMovesNothing) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "free");
    PointerMotion motion;
    motion.SetWindowSize(800, 600);
    motion.StartAt({513, 385});
    motion.Hold(held);
    motion.MoveTo({400, 300});
    motion.Warped({400, 300});
    motion.EndFrame();
    motion.WindowChanged(1024, 768, {512, 384}, {512, 384});
    WindowPoint to;
    EXPECT_FALSE(motion.RealignTarget(&to));
    EXPECT_EQ(motion.Report({400, 300}).x, 0);
    EXPECT_EQ(motion.Position(), (WindowPoint{512, 384}));
    // The person's next step counts from where the pointer stands.
    EXPECT_EQ(motion.Report({520, 384}).x, 8);
    EXPECT_EQ(motion.Position(), (WindowPoint{520, 384}));
  }
}

// Held, a pointer placed on past the side as the device put it back (one placed out of the
// window) came back beside where it stood: it is left alone at the side. Placed back into the
// window and then pushed to the left side as a mouse, it is put back to the middle again, and
// again at every side it comes to: else it stays at the side and turns nothing more that way.
TEST(PointerMotionTest, APointerPlacedAtTheSideIsPutBackAgainOnceItHadRoom) {
  PointerMotion motion;
  motion.SetWindowSize(800, 600);
  motion.StartAt({400, 300});
  motion.Hold(true);
  motion.Report({40, 300});
  WindowPoint to;
  ASSERT_TRUE(motion.RecentreTarget(&to));
  motion.Warped(to);
  EXPECT_EQ(motion.Report(to).x, 0) << "the warp's own report";
  EXPECT_EQ(motion.Report({20, 300}).x, -20) << "counted from where it stood";
  motion.EndFrame();
  EXPECT_FALSE(motion.RecentreTarget(&to)) << "placed at the side, it is left there";
  motion.Report({10, 300});
  EXPECT_FALSE(motion.RecentreTarget(&to)) << "still at the side";
  motion.Report({380, 300});
  for (int push = 1; push <= 3; ++push) {
    SCOPED_TRACE(push);
    WindowPoint at{380, 300};
    int moved = 0;
    bool recentred = false;
    for (int step = 0; step < 20 && !recentred; ++step) {
      at.x -= 30;
      moved += motion.Report(at).x;
      motion.EndFrame();
      recentred = motion.RecentreTarget(&to);
    }
    ASSERT_TRUE(recentred) << "the mouse pushed to the side is put back to the middle";
    EXPECT_EQ(to, (WindowPoint{400, 300}));
    EXPECT_EQ(moved, at.x - 380);
    motion.Warped(to);
    EXPECT_EQ(motion.Report(to).x, 0);
    EXPECT_EQ(motion.Report({380, 300}).x, -20) << "the mouse goes on from the middle";
  }
}

}  // namespace
