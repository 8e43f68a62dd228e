// Timer commands on an injected clock, and the version text reader.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Timer.h"

namespace {

// The fake clock counts microseconds: SetUp's 10'000'000 is the 10 s base, so 1.5 s after the
// start the absolute time reads 11.5.
uint64_t fakeNow = 0;
uint64_t FakeClock() { return fakeNow; }

// The timer is process-wide: every test starts running, on the fake clock, reset at 10 s.
struct TimerTest : ::testing::Test {
  // The clock is installed before Resume and Reset so that both take their marks from fake time; a
  // pause left over from another test would otherwise hold the elapsed time frozen.
  void SetUp() override {
    SetTimerClock(&FakeClock);
    fakeNow = 10'000'000;
    Timer(kTimerResume);  // no pause left over from another test
    Timer(kTimerReset);
  }
  // Clearing the clock sends later tests, such as the TimerClock one, back to the real clock.
  void TearDown() override { SetTimerClock(nullptr); }
  // The result is truncated to whole microseconds; 0.25 s adds exactly 250000.
  static void Advance(double seconds) { fakeNow += static_cast<uint64_t>(seconds * 1e6); }
};

// Interval returns the time since its previous read, starting from the reset, so a second read at
// the same instant gives 0. Reinitialise and an unknown command such as 42 both return -1.
TEST_F(TimerTest, ElapsedAndIntervalTimes) {
  EXPECT_EQ(Timer(kTimerSinceReset), 0.0);
  Advance(1.5);
  EXPECT_DOUBLE_EQ(Timer(kTimerAbsoluteTime), 11.5);
  EXPECT_DOUBLE_EQ(Timer(kTimerSinceReset), 1.5);
  EXPECT_DOUBLE_EQ(Timer(kTimerInterval), 1.5);
  Advance(0.25);
  EXPECT_DOUBLE_EQ(Timer(kTimerInterval), 0.25);
  EXPECT_EQ(Timer(kTimerInterval), 0.0);
  EXPECT_EQ(Timer(kTimerReinitialise), -1.0);
  EXPECT_EQ(Timer(42), -1.0);
  EXPECT_DOUBLE_EQ(Timer(kTimerSinceReset), 1.75);  // re-initialising keeps the marks
}

// While paused, 10 s of clock movement leave the elapsed time at 2.0, and two steps raise it to
// 2.2. EXPECT_NEAR allows for 0.1 steps not being exact in binary.
TEST_F(TimerTest, PauseFreezesElapsedTimeUntilResume) {
  Advance(2.0);
  EXPECT_EQ(Timer(kTimerPause), 0.0);
  Advance(5.0);
  EXPECT_DOUBLE_EQ(Timer(kTimerSinceReset), 2.0);
  Advance(5.0);
  EXPECT_DOUBLE_EQ(Timer(kTimerSinceReset), 2.0);
  EXPECT_DOUBLE_EQ(Timer(kTimerAbsoluteTime), 22.0);  // absolute time always reads the clock
  Timer(kTimerStep);
  Timer(kTimerStep);
  EXPECT_NEAR(Timer(kTimerSinceReset), 2.2, 1e-12);
  Timer(kTimerResume);
  EXPECT_NEAR(Timer(kTimerSinceReset), 2.2, 1e-12);
  EXPECT_EQ(Timer(kTimerInterval), 0.0);  // resume restarts the interval
  Advance(1.0);
  EXPECT_NEAR(Timer(kTimerSinceReset), 3.2, 1e-12);
}

// Resume and Step only act on a paused timer, so here the elapsed time keeps following the clock.
TEST_F(TimerTest, ResumeAndStepOnARunningClockChangeNothing) {
  Advance(3.0);
  Timer(kTimerResume);
  Timer(kTimerStep);
  EXPECT_DOUBLE_EQ(Timer(kTimerSinceReset), 3.0);
  Advance(1.0);
  EXPECT_DOUBLE_EQ(Timer(kTimerSinceReset), 4.0);
}

// There is no fixture here, so the real clock is read, and its first reading is above zero.
TEST(TimerClock, TheMonotonicClockNeverGoesBack) {
  SetTimerClock(nullptr);
  const double first = Timer(kTimerAbsoluteTime);
  EXPECT_GE(Timer(kTimerAbsoluteTime), first);
  EXPECT_GT(first, 0.0);
}

// The table shows the rules: '.' or ',' separate the fields and spaces are skipped, an empty field
// reads 0, fields past the fourth are ignored, and outputs past the last given field stay
// untouched. Empty text returns false and writes nothing.
TEST(FileVersion, ReadsTheVersionText) {
  struct Case {
    const char* text;
    bool result;
    int32_t major, minor, release, build;
  };
  constexpr int32_t u = -99;  // untouched
  const Case cases[] = {
      {"1.0.2.15", true, 1, 0, 2, 15},
      {"1, 0, 2, 15", true, 1, 0, 2, 15},
      {" 1 ,0,  2,15 ", true, 1, 0, 2, 15},
      {"1.0", true, 1, 0, u, u},
      {"7", true, 7, u, u, u},
      {"1,2.3", true, 1, 3, u, u},  // any '.' makes '.' the separator: "1,2" reads as 1
      {"1.2.3.4.5", true, 1, 2, 3, 4},
      {"1..3", true, 1, 0, 3, u},
      {"", false, u, u, u, u},
  };
  for (const Case& c : cases) {
    // Each case starts from the sentinel, so a field the parser skips shows up as u.
    int32_t major = u, minor = u, release = u, build = u;
    EXPECT_EQ(GetFileVersionFromText(c.text, major, minor, release, build), c.result) << c.text;
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
    EXPECT_EQ(release, c.release) << c.text;
    EXPECT_EQ(build, c.build) << c.text;
  }
  int32_t major = 0, minor = 0, release = 0, build = 0;
  ASSERT_TRUE(GetFileVersion(major, minor, release, build));
  // The numbers of the build's own project version.
  EXPECT_EQ(major, TEST_VERSION_MAJOR);
  EXPECT_EQ(minor, TEST_VERSION_MINOR);
  EXPECT_EQ(release, TEST_VERSION_PATCH);
  EXPECT_EQ(build, TEST_VERSION_TWEAK);
}

}  // namespace
