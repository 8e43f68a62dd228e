// Walking and ShipFlight on their own: a bare scene holding the outdoor fixture world, built in
// place, and a host that does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "game/play/ShipFlight.h"
#include "game/play/Walking.h"
#include "engine/graphics/Matrix4.h"
#include "game/world/ObjectFactory.h"
#include "game/world/WorldReach.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class PlayPartsTest : public ::testing::Test {
 protected:
  void SetUp() override { playtest::BuildOutdoorWorld(scene.world); }

  GameObject* Place(int32_t type, const Vec3& position) {
    std::unique_ptr<GameObject> made = CreateObject(type, &engine);
    made->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Walking::kStandUp);
    return scene.world.AddObject(std::move(made));
  }

  playtest::PlayEngine engine;
  playtest::SceneHost host{engine};
  PlayScene scene;
  Walking walking{scene, host};
  ShipFlight flight{scene, host, walking};
  fakes::ScriptedInput input;
  GameSettings settings;
};

TEST_F(PlayPartsTest, WalkingStepsAheadWithTheCameraAtTheEyesAndReportsTheFirePress) {
  scene.controlled = scene.playerData.player = Place(kObjectPlayer, Vec3(-6.0f, 21.5f, 0.0f));
  scene.world.SetPlayer(scene.controlled);
  input.held.insert(settings.bindings[kBindUp]);
  input.pressed.insert(settings.bindings[kBindFire]);
  EXPECT_TRUE(walking.Update(0.25f, input, settings));
  EXPECT_NEAR(scene.controlled->GetX(), -5.5f, 1e-4f);  // two units a second
  EXPECT_NEAR(scene.camera.GetPosition().z, scene.controlled->GetZ() + Walking::kEyeHeight, 1e-5f);
  input.pressed.clear();
  EXPECT_FALSE(walking.Update(0.25f, input, settings));
}

// Doors and lifts take the walker's place and facing from the world's file. A place beyond the
// world's reach is refused, and a facing straight up or down (along the walker's up) gives way
// to the walker's own: either would leave the view without a look-at to invert.
TEST_F(PlayPartsTest, APlaceOrAFacingNoViewCanBeHadFromIsNotTaken) {
  scene.controlled = scene.playerData.player = Place(kObjectPlayer, Vec3(-6.0f, 21.5f, 0.0f));
  scene.world.SetPlayer(scene.controlled);
  GameObject& walker = *scene.controlled;
  for (const Vec3& far : {Vec3(1e30f, 21.5f, 0.0f), Vec3(2.0f * kWorldReach, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1e30f)}) {
    LogCapture log;
    EXPECT_FALSE(walking.PlaceControlled(far, Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(walker.GetPosition(), Vec3(-6.0f, 21.5f, 0.0f));
    EXPECT_TRUE(log.Contains("Walking::PlaceControlled refused a place beyond the world's reach"));
  }
  for (const Vec3& upright : {Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, 3.0f), Vec3()}) {
    ASSERT_TRUE(walking.PlaceControlled(Vec3(-5.0f, 22.5f, 0.0f), upright));
    EXPECT_EQ(walker.GetPosition(), Vec3(-5.0f, 22.5f, 0.0f));
    EXPECT_NEAR(walker.GetDirection().x, 1.0f, 1e-6f);
    matrix4 inverse;
    EXPECT_TRUE(walker.GetLookAtMatrix().getInverse(inverse));
  }
  ASSERT_TRUE(walking.PlaceControlled(Vec3(-5.0f, 22.5f, 0.0f), Vec3(0.0f, -2.0f, 0.0f)));
  EXPECT_NEAR(walker.GetDirection().y, -1.0f, 1e-6f);
}

TEST_F(PlayPartsTest, ASlowShipLowOverTheGroundSetsDownAndTheWalkerStepsOut) {
  struct Case {
    float throttle;
    bool lands;
  };
  for (const Case& c : {Case{25.0f, false}, Case{15.0f, true}}) {
    SCOPED_TRACE(c.throttle);
    scene.world.SetPlayer(nullptr);
    scene.playerData.player = nullptr;
    GameObject* ship = Place(kObjectPlayerShip, Vec3(-3.5f, 25.5f, 0.45f));
    scene.world.SetShip(ship);
    scene.controlled = scene.playerData.ship = ship;
    scene.shipMode = true;
    flight.SetThrottle(c.throttle);
    flight.SetMayBoard(true);
    flight.Update(0.02f, input, settings);
    EXPECT_EQ(scene.shipMode, !c.lands);
    if (!c.lands) {
      EXPECT_EQ(scene.controlled, ship);
      continue;
    }
    ASSERT_NE(scene.playerData.player, nullptr);
    EXPECT_EQ(scene.controlled, scene.playerData.player);
    EXPECT_EQ(scene.world.Player(), scene.playerData.player);
    EXPECT_FALSE(flight.MayBoard());
    EXPECT_NEAR(scene.camera.GetPosition().z, scene.controlled->GetZ() + Walking::kEyeHeight, 1e-5f);
  }
}

}  // namespace
