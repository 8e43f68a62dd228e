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
        standing = c.report;
        // Held, the position moves by the movement; free, it is where the pointer is.
        expected = held ? WindowPoint{512 + c.movedX, 384 + c.report.y - 385} : c.report;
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

}  // namespace
