// Poses an object can be placed in and seen from, and the ones that leave it without a way to
// look (its look-at matrix without an inverse) or out where floats no longer hold a unit step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/PositionedObject.h"
#include "game/world/WorldReach.h"
#include "tests/support/LogCapture.h"

namespace {

struct PoseCase {
  const char* what;
  Vec3 position, direction, up;
  bool usable;
};

TEST(WorldReach, UsablePosesAreThoseAnObjectCanBeSeenFrom) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 east(1, 0, 0), up(0, 0, 1);
  const PoseCase cases[] = {
      {"the walker of a new game", Vec3(-7.388038f, 21.50144f, 0), Vec3(0.9964917f, -0.08369234f, 0), Vec3(0, 0, 5),
       true},
      {"a direction of any length", Vec3(3, 4, 0.5f), Vec3(0, 20, 0), up, true},
      {"up not upright to the direction", Vec3(), east, Vec3(1, 0, 1), true},
      {"at the reach", Vec3(kWorldReach, -kWorldReach, 0), east, up, true},
      {"at the reach, turned", Vec3(kWorldReach, kWorldReach, 0), Vec3(0.6f, 0.8f, 0), up, true},
      {"beyond the reach", Vec3(kWorldReach * 2, 0, 0), east, up, false},
      {"far below", Vec3(0, 0, -kWorldReach * 2), east, up, false},
      {"a position of 1e30", Vec3(1e30f, 1e30f, 0), east, up, false},
      {"the ship at 3e38", Vec3(3e38f, 3e38f, -3e38f), east, up, false},
      {"a position not a number", Vec3(nan, 0, 0), east, up, false},
      {"an infinite position", Vec3(0, inf, 0), east, up, false},
      {"a zero direction", Vec3(), Vec3(), up, false},
      {"a direction too short to normalise", Vec3(), Vec3(1e-45f, 0, 0), up, false},
      {"a direction too long to normalise", Vec3(), Vec3(3e38f, 3e38f, 3e38f), up, false},
      {"direction and up too long", Vec3(), Vec3(3e38f, 3e38f, 3e38f), Vec3(3e38f, -3e38f, 3e38f), false},
      {"an infinite direction", Vec3(), Vec3(inf, 0, 0), up, false},
      {"a zero up", Vec3(), east, Vec3(), false},
      {"an up not a number", Vec3(), east, Vec3(0, nan, 1), false},
      {"up along the direction", Vec3(), east, Vec3(2, 0, 0), false},
      {"up against the direction", Vec3(), east, Vec3(-1, 0, 0), false},
      {"up a degree off the direction", Vec3(), Vec3(0, 0, 1), Vec3(0.0175f, 0, 1), false},
      // Far out a unit direction added to the position rounds away: looking nearly straight up
      // from there would leave no right-hand axis at all.
      {"nearly straight up, far out", Vec3(kWorldReach, kWorldReach, 0), Vec3(0.05f, 0.05f, 1), up, false},
  };
  for (const PoseCase& c : cases) EXPECT_EQ(IsUsablePose(c.position, c.direction, c.up), c.usable) << c.what;
}

// What the rule stands for: an object placed in a usable pose has a look-at matrix that
// inverts, one placed in an unusable pose of the cases above has none (or one not a number).
TEST(WorldReach, AUsablePoseGivesALookAtThatInverts) {
  const PoseCase cases[] = {
      {"usable far out", Vec3(kWorldReach, kWorldReach, 1), Vec3(0.3f, 0.95f, 0.1f), Vec3(0, 0, 1), true},
      {"up along the direction", Vec3(), Vec3(1, 0, 0), Vec3(3, 0, 0), false},
      {"a position of 1e30", Vec3(1e30f, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), false},
      {"a direction too short", Vec3(), Vec3(1e-45f, 0, 0), Vec3(0, 0, 1), false},
  };
  LogCapture log;
  for (const PoseCase& c : cases) {
    PositionedObject object;
    object.SetLookAt(c.position, c.position + c.direction, c.up);
    matrix4 inverse;
    const bool inverts = object.GetLookAtMatrix().getInverse(inverse) && std::isfinite(inverse.m[0]) &&
                         std::isfinite(inverse.m[5]) && std::isfinite(inverse.m[10]) && std::isfinite(inverse.m[12]);
    EXPECT_EQ(IsUsablePose(c.position, c.direction, c.up), c.usable) << c.what;
    EXPECT_EQ(inverts, c.usable) << c.what;
  }
}

}  // namespace
