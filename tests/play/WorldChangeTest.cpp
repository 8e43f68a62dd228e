// The change of world on its own: a scene, a host that counts the leaving of worlds
// (playtest::SceneHost), and the fixture worlds on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/StringUtil.h"
#include "game/editor/EditorWorldFile.h"
#include "game/play/WorldChange.h"
#include "game/world/ObjectFactory.h"
#include "game/world/WorldName.h"
#include "tests/play/PlayFixture.h"

namespace {

class WorldChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playtest::WriteFixtureWorlds();
    ASSERT_TRUE(change.ChangeWorld("WORLD", true));
    scene.playerData.player = scene.world.AddObject(CreateObject(kObjectPlayer, nullptr));
    scene.world.SetPlayer(scene.playerData.player);
    scene.playerData.ship = scene.world.AddObject(CreateObject(kObjectPlayerShip, nullptr));
    scene.world.SetShip(scene.playerData.ship);
    scene.picked = scene.playerData.ship;
    scene.skipFrame = false;
    host.leavings = 0;
  }

  playtest::PlayEngine engine;
  playtest::SceneHost host{engine};
  PlayScene scene;
  WorldChange change{scene, host};
};

TEST_F(WorldChangeTest, TheWalkerGoesOnAndTheShipStaysParkedUntilItsWorldComesBack) {
  GameObject* walker = scene.playerData.player;
  GameObject* ship = scene.playerData.ship;
  ASSERT_TRUE(change.ChangeWorld("room", false));
  EXPECT_EQ(host.leavings, 1);
  EXPECT_EQ(scene.worldName, "ROOM");
  EXPECT_EQ(scene.world.Description(), "Small room");
  EXPECT_EQ(scene.playerData.location, "Small room");
  EXPECT_TRUE(scene.skipFrame);
  EXPECT_EQ(scene.picked, nullptr);
  EXPECT_EQ(scene.world.Player(), walker);
  EXPECT_EQ(scene.world.Ship(), nullptr);
  EXPECT_EQ(change.ParkedShip(), ship);
  EXPECT_EQ(scene.playerData.shipWorld, "WORLD");

  ASSERT_TRUE(change.ChangeWorld("WORLD", false));
  EXPECT_EQ(host.leavings, 2);
  EXPECT_EQ(scene.world.Ship(), ship);
  EXPECT_EQ(change.ParkedShip(), nullptr);
}

// The editor and the game name worlds by one rule: a world the editor saved as "x-1" is the
// world a door, lift or trigger naming it leads into.
TEST_F(WorldChangeTest, AWorldTheEditorSavedIsEntered) {
  World made;
  playtest::BuildRoomWorld(made);
  made.SetDescription("Made in the editor");
  const std::string path = editorfile::WorldFilePath(ProgramFolder(), WorldNameOf("x-1"));
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(editorfile::SaveWorldFile(made, path));
  ASSERT_TRUE(change.ChangeWorld("x-1", false));
  EXPECT_EQ(scene.worldName, "X-1");
  EXPECT_EQ(scene.world.Description(), "Made in the editor");
}

TEST_F(WorldChangeTest, RefusedWorldsLeaveTheSceneAsItWas) {
  for (const char* name : {"", "../WORLD", "data/WORLD", "NOWHERE"}) {
    EXPECT_FALSE(change.ChangeWorld(name, true)) << name;
    EXPECT_EQ(host.leavings, 0) << name;
    EXPECT_EQ(scene.worldName, "WORLD") << name;
    EXPECT_FALSE(scene.skipFrame) << name;
    EXPECT_NE(scene.picked, nullptr) << name;
  }
}

}  // namespace
