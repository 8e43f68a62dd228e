// The input plug-in's pointer reckoning when the window changes under a pointer that stands
// still: full screen moves the client to the display's corner and makes it larger, and the
// pointer either stays where it is on the screen (its window coordinates change by the move)
// or a window manager takes it along (its window coordinates stay), sometimes only later.
#include <gtest/gtest.h>

#include <string>

#include "modules/ctl/PointerMotion.h"

namespace {

using ctl::PointerMotion;
using ctl::WindowPoint;

// Held (walking) or free (the screens' cursor, the ship's steering), the position moves by that
// movement alone, and a pointer that does not stand at the position then is put there.
TEST(PointerMotionTest, AReportAfterTheWindowChangedMovesOnlyByWhatThePointerMoved) {
  const struct {
    const char* what;
    WindowPoint report;  // the first report after the change, in the new window's coordinates
    int movedX;
  } cases[] = {
      {"stayed on the screen", {512, 384}, 0},
      {"stayed, then moved by a person's step", {515, 380}, 3},
      {"taken along by the window manager", {400, 300}, 0},
      {"taken along, then moved", {396, 302}, -4},
      {"placed far from both (a tablet)", {800, 384}, 288},
      {"placed later nearer where it had stood in the window, beyond a step (a test driver)", {430, 320}, -82},
  };
  for (const bool held : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (held ? ", held" : ", free"));
      PointerMotion motion;
      motion.SetWindowSize(800, 600);
      motion.StartAt({400, 300});
      motion.Hold(held);
      // The client went from (112, 84) to (0, 0) and from 800 x 600 to 1024 x 768; the standing
      // pointer is at (512, 384) of it now, and the position keeps its place on the screen.
      motion.WindowChanged(1024, 768, {512, 384}, {512, 384});
      EXPECT_EQ(motion.Position(), (WindowPoint{512, 384}));
      EXPECT_EQ(motion.Report(c.report).x, c.movedX);
      const WindowPoint position{512 + c.movedX, motion.Position().y};
      EXPECT_EQ(motion.Position().x, position.x);
      WindowPoint to;
      const bool realign = motion.RealignTarget(&to);
      EXPECT_EQ(realign, position != c.report);
      if (realign) {
        EXPECT_EQ(to, position);
        motion.Warped(to);
        EXPECT_EQ(motion.Report(to).x, 0) << "the warp's own report";
      }
      EXPECT_FALSE(motion.RealignTarget(&to)) << "once";
      // From then on every report counts from the one before, a jump too (a tablet's, a test
      // driver's) that lands nearer where the pointer stood before it was put at the position:
      // nothing takes it for a placed pointer coming back there.
      const WindowPoint now = realign ? to : c.report;
      const WindowPoint jump{c.report.x + 20, c.report.y};
      EXPECT_EQ(motion.Report(jump).x, jump.x - now.x);
      EXPECT_EQ(motion.Report({jump.x + 10, jump.y}).x, 10);
    }
  }
}

// The client moved by (112, 84) and the pointer stayed on the screen: its window coordinates
// are not the position's until it is put there. Moved on far from them before that, a free
// pointer is where it was moved (a click on the screen lands there), a held one moves the
// position by the movement (the walker turns by it).
TEST(PointerMotionTest, AFreePointerMovedFarAfterTheWindowMovedIsWhereItWasMoved) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "free");
    PointerMotion motion;
    motion.SetWindowSize(800, 600);
    motion.StartAt({400, 300});
    motion.Hold(held);
    motion.WindowChanged(800, 600, {400, 300}, {288, 216});
    EXPECT_EQ(motion.Report({200, 497}), (WindowPoint{-88, 281}));
    EXPECT_EQ(motion.Position(), held ? (WindowPoint{312, 581}) : (WindowPoint{200, 497}));
  }
}

// Two changes before any report (a window manager sizing, then moving): the coordinates before
// the first still tell where a pointer taken along comes back.
TEST(PointerMotionTest, ChangesOneAfterAnotherKeepTheCoordinatesBeforeTheFirst) {
  PointerMotion motion;
  motion.SetWindowSize(1024, 768);
  motion.StartAt({512, 384});
  motion.Hold(true);
  motion.WindowChanged(800, 600, {400, 300}, {512, 384});
  motion.WindowChanged(800, 600, {400, 300}, {399, 299});
  EXPECT_EQ(motion.Report({512, 384}).x, 0);
  EXPECT_EQ(motion.Position(), (WindowPoint{400, 300}));
}

}  // namespace
