// The walking player's boxes and the ship's pitch limit and bump damage.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/PlayerData.h"
#include "game/world/objects/Player.h"
#include "support/LogCapture.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using dynamicstest::PutBlock;
using dynamicstest::TexturedBlock;
using objecttest::Near;

// The shape number handed to TexturedBlock for the Square blocks these tests put down.
constexpr int32_t kSquare = 0;

// Turned 45 degrees about z, the player still gets axis-aligned boxes of the unturned sizes, both
// starting at its own z and 0.2 short of its x and y: the bounds are 0.4 by 0.6 by 0.4, the
// collision box 0.4 by 0.4 by 0.6.
TEST(PlayerBoxes, DoNotTurnWithThePlayer) {
  Player player(nullptr);
  player.SetPosition(3.0f, 4.0f, 1.0f);
  player.RotateZ(45.0f);
  const BoundingBox bounds = player.GetBounds();
  EXPECT_TRUE(Near(bounds.GetMin(), Vec3(2.8f, 3.8f, 1.0f)));
  EXPECT_TRUE(Near(bounds.GetMax(), Vec3(3.2f, 4.4f, 1.4f)));
  const BoundingBox collision = player.GetCollisionBox();
  EXPECT_TRUE(Near(collision.GetMin(), Vec3(2.8f, 3.8f, 1.0f)));
  EXPECT_TRUE(Near(collision.GetMax(), Vec3(3.2f, 4.2f, 1.6f)));
}

// A ship flying along +x into a Square block one step ahead.
struct Bump {
  float speed;
  int32_t health;
  // A negative value marks a row whose ship is expected to be destroyed rather than left with some
  // health.
  int32_t healthAfter;  // -1: destroyed
};

class ShipBump : public ::testing::TestWithParam<Bump> {};

TEST_P(ShipBump, TakesHalfTheSpeedAfterTheBounceAsDamage) {
  const Bump bump = GetParam();
  World world;
  PutBlock(world, 6, 5, TexturedBlock(2.0f, 0.0f, kSquare));
  PlayerData record;
  // 99 is a value no row expects, so the check below sees whether the ship wrote its health back.
  record.shipHealth = 99;
  auto* ship = objecttest::Spawn<PlayerShip>(world, nullptr, kObjectPlayerShip, Vec3(5.58f, 5.5f, 0.5f));
  ASSERT_NE(ship, nullptr);
  // Links the ship to the record, the only place the test reads the saved health from.
  ship->progressRecord = &record;
  ship->SetHealth(bump.health);
  ship->velocity = Vec3(bump.speed, 0.0f, 0.0f);

  ship->Update(world, 0.02f);

  // A destroyed ship is flagged for removal and leaves 0 in its record.
  if (bump.healthAfter < 0) {
    EXPECT_TRUE(ship->removeFlag);
    EXPECT_EQ(record.shipHealth, 0);
  } else {
    EXPECT_FALSE(ship->removeFlag);
    EXPECT_EQ(ship->GetHealth(), bump.healthAfter);
    EXPECT_EQ(record.shipHealth, bump.healthAfter);  // rewritten even when unchanged
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ShipBump,
                         ::testing::Values(Bump{3.0f, 25, 24},   // 2.1 after the bounce: 1
                                           Bump{1.9f, 25, 25},   // 1.33: 0
                                           Bump{12.0f, 4, -1},   // 8.4: 4, and 4 <= 4
                                           Bump{12.0f, 5, 1}));

// The block reaches from -1 up to 0, a ground whose top is at 0. The ship at 0.45 sinks 3 x 0.05 =
// 0.15 in the step and keeps 25, the health it starts with.
TEST(ShipBumpEdges, SinkingOntoTheGroundCostsNothing) {
  World world;
  PutBlock(world, 5, 5, TexturedBlock(0.0f, -1.0f, kSquare));
  auto* ship = objecttest::Spawn<PlayerShip>(world, nullptr, kObjectPlayerShip, Vec3(5.5f, 5.5f, 0.45f));
  ship->velocity = Vec3(0.0f, 0.0f, -3.0f);
  ship->Update(world, 0.05f);
  EXPECT_EQ(ship->GetHealth(), 25);
}

// Same bump as the 12-speed rows, a damage of 4, against a health of 2, with progressRecord never
// set.
TEST(ShipBumpEdges, WithoutAProgressRecordTheShipStillTakesDamage) {
  World world;
  PutBlock(world, 6, 5, TexturedBlock(2.0f, 0.0f, kSquare));
  auto* ship = objecttest::Spawn<PlayerShip>(world, nullptr, kObjectPlayerShip, Vec3(5.58f, 5.5f, 0.5f));
  ship->SetHealth(2);
  ship->velocity = Vec3(12.0f, 0.0f, 0.0f);
  ship->Update(world, 0.02f);
  EXPECT_TRUE(ship->removeFlag);
}

// The heading is fixed at 30 degrees in the xy plane and only the pitch changes. 90 degrees points
// straight up, where the heading part is zero.
TEST(ShipPitch, IsTurnedBackToFortyFiveDegreesWithoutRoll) {
  World world;
  for (float degrees : {60.0f, -70.0f, 90.0f}) {
    PlayerShip ship(nullptr);
    const float r = degrees * kDegreesToRadians;
    const Vec3 heading(std::cos(30.0f * kDegreesToRadians), std::sin(30.0f * kDegreesToRadians), 0.0f);
    // The heading is a horizontal unit vector scaled by cos, with sin on z, so the result is a
    // unit vector and asin of its z gives the pitch back.
    const Vec3 dir = heading * std::cos(r) + Vec3(0, 0, std::sin(r));
    ship.SetLookAt(Vec3(1, 1, 1), Vec3(1, 1, 1) + dir, Vec3(0, 0, 1));
    ship.Update(world, 0.02f);
    const Vec3 d = ship.GetDirection();
    const float pitch = std::asin(d.z) / kDegreesToRadians;
    EXPECT_NEAR(pitch, degrees > 0 ? 45.0f : -45.0f, 1e-3f) << degrees;
    EXPECT_NEAR(d.Dot(ship.GetUp()), 0.0f, 1e-5f);
    // No sideways tilt: the up vector has nothing along the horizontal right.
    const Vec3 flatRight = Vec3(-d.y, d.x, 0.0f).Normalized();
    EXPECT_NEAR(ship.GetUp().Dot(flatRight), 0.0f, 1e-5f) << degrees;
    EXPECT_GT(ship.GetUp().z, 0.0f);
  }
}

// 0.3 radians, about 17 degrees, is under the 45-degree limit, so the direction must come through
// the update unchanged.
TEST(ShipPitch, AShallowClimbIsKept) {
  World world;
  PlayerShip ship(nullptr);
  const Vec3 dir(std::cos(0.3f), 0.0f, std::sin(0.3f));
  ship.SetLookAt(Vec3(1, 1, 1), Vec3(1, 1, 1) + dir, Vec3(0, 0, 1));
  ship.Update(world, 0.02f);
  EXPECT_TRUE(Near(ship.GetDirection(), dir));
}

// At z 3.0 the player has no block beneath it. Five moves of 0.3 along x start at 5.9 and carry it
// from tile 5 into tile 6, and the warning must show up in the log just once.
TEST(PlayerWalk, AMissingFloorIsReportedOnceNotAtEveryStep) {
  World world;
  auto* player = objecttest::Spawn<Player>(world, nullptr, kObjectPlayer, Vec3(5.9f, 5.5f, 3.0f));  // in the air
  // Made after the spawn, so only lines logged by the moves are counted.
  LogCapture capture;
  // These are only handed to MoveWalker; the test never reads them.
  uint8_t door = 0;
  TilePos doorTile;
  for (int i = 0; i < 5; ++i) world.MoveWalker(player, Vec3(0.3f, 0.0f, 0.0f), door, doorTile);
  size_t reports = 0;
  for (const std::string& line : capture.Lines())
    if (line.find("Called FindBlockNextTo without a valid block!") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u);
}

// A new ship draws nothing at all, so its cockpit view starts on. With cockpitView at 0 it sets
// its texture and draws the "Ship" mesh. Over both renders, "PlayerShip" is the only texture asked
// for.
TEST(ShipRender, DrawsOnlyOutsideTheCockpitView) {
  objecttest::ObjectEngine engine;
  PlayerShip ship(&engine);
  ship.Render(engine.recordingRenderer);
  EXPECT_TRUE(engine.recordingRenderer.calls.empty());
  ship.cockpitView = 0;
  ship.Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,tex)", engine.DrawOf("Ship")}));
  EXPECT_EQ(engine.textureRequests, std::vector<std::string>{"PlayerShip"});
}

}  // namespace
