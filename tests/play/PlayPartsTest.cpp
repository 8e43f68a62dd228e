// Walking and ShipFlight on their own: a bare scene holding the outdoor fixture world, built in
// place, and a host that does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "game/play/ShipFlight.h"
#include "game/play/Walking.h"
#include "game/world/ObjectFactory.h"
#include "tests/play/PlayFixture.h"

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
