// World files as the editor names, writes and reads them: the name filter, the round trip
// through the world's own writer and reader, and loads that fail without touching the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Stream.h"
#include "game/editor/EditorWorldFile.h"
#include "game/editor/WorldEditCommands.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

struct NameCase {
  const char* typed;
  const char* plain;  // "" = refused
};

TEST(EditorWorldName, OnlyPlainNamesBecomeFileNames) {
  const std::string longest(64, 'a');
  const NameCase cases[] = {
      {"CENTRAL", "CENTRAL"}, {"central", "CENTRAL"}, {"Sub-Level_2", "SUB-LEVEL_2"},
      {"", ""},               {"..", ""},              {"../WORLD", ""},
      {"a/b", ""},            {"a\\b", ""},            {"WORLD.dat", ""},
      {"two words", ""},      {"%s%n", ""},            {"\xDC" "BER", ""},
      {"WORLD\n", ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(editorfile::PlainWorldName(c.typed), c.plain) << c.typed;
  EXPECT_EQ(editorfile::PlainWorldName(longest), std::string(64, 'A'));
  EXPECT_EQ(editorfile::PlainWorldName(longest + "a"), "");
  EXPECT_EQ(editorfile::PlainWorldName(std::string("AB\0CD", 5)), "");
}

TEST(EditorWorldName, DoorTargetNamesTheWorldBeforeItsComma) {
  EXPECT_EQ(editorfile::DoorTargetWorldName("WORLD,2"), "WORLD");
  EXPECT_EQ(editorfile::DoorTargetWorldName("STATION"), "STATION");
  EXPECT_EQ(editorfile::DoorTargetWorldName(""), "world");
  EXPECT_EQ(editorfile::DoorTargetWorldName(",3"), "world");
  EXPECT_EQ(editorfile::DoorTargetWorldName("../../etc/passwd,1"), "../../etc/passwd");  // refused later
}

TEST(EditorWorldName, PathsArePutTogetherFromPlainNamesOnly) {
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "WORLD"), "/game/data\\WORLD.dat");
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "%s"), "");
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "../WORLD"), "");
}

class EditorWorldFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(folder.File("data")); }
  std::string PathOf(const std::string& name) const { return editorfile::WorldFilePath(folder.Path() + "/", name); }

  // A world with blocks in two sectors, a decoration and a card with their records and angles,
  // colours, flags and a description.
  static void Fill(World& world) {
    Block block(1.5f, -0.5f, 0);
    block.ceilingSection = "Floor.Metal";
    block.wallSections = {"N", "E", "S", "W"};
    block.doorTarget = "STATION,2";
    block.doorX = 10;
    block.doorY = -4;
    block.flags = kBlockDoorN | kBlockNotWalkable;
    editcmd::AddBlock(world, TilePos{0, 0, 3, 4});
    *editcmd::SelectedBlock(world, TilePos{0, 0, 3, 4}, 0) = block;
    world.GetOrCreateSector(-1, 2).tiles.EditCell(15, 0)->AddBlock(Block(2.0f, 1.0f, 6));
    GameObject* deco = editcmd::CreateEditorObject(world, kObjectDeco, TilePos{0, 0, 1, 1}, nullptr);
    ASSERT_NE(deco, nullptr);
    editcmd::SetObjectPose(world, *deco, {1.5f, 1.5f, 0.25f, 30.0f, 90.0f});
    GameObject* card = editcmd::CreateEditorObject(world, kObjectCard, TilePos{0, 0, 5, 5}, nullptr);
    ASSERT_NE(card, nullptr);
    editcmd::ToggleExtradata(world, *card);
    editcmd::StoreExtradata(world, *card, Extradata{1, 1, 250, 0.5f, "4711"});
    world.SetAmbientColour(0xFF102030);
    world.SetDiffuseColour(0xFF405060);
    world.SetFlags(kWorldIndoor);
    world.SetDescription("Lower deck");
  }

  TempFolder folder;
};

TEST_F(EditorWorldFileTest, SavedWorldLoadsBackWithBlocksObjectsRecordsAndSettings) {
  World saved;
  Fill(saved);
  ASSERT_TRUE(editorfile::SaveWorldFile(saved, PathOf("DECK")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("data/DECK.dat")));

  World loaded;
  ASSERT_TRUE(editorfile::LoadWorldFile(loaded, PathOf("DECK")));
  EXPECT_EQ(loaded.TileAt(TilePos{0, 0, 3, 4}).blocks, saved.TileAt(TilePos{0, 0, 3, 4}).blocks);
  EXPECT_EQ(loaded.TileAt(TilePos{-1, 2, 15, 0}).blocks, saved.TileAt(TilePos{-1, 2, 15, 0}).blocks);
  EXPECT_EQ(loaded.AllExtradata(), saved.AllExtradata());
  EXPECT_EQ(loaded.AmbientColour(), 0xFF102030u);
  EXPECT_EQ(loaded.DiffuseColour(), 0xFF405060u);
  EXPECT_EQ(loaded.Flags(), kWorldIndoor);
  EXPECT_EQ(loaded.Description(), "Lower deck");

  // The decoration the editor made keeps its record, so the loader does not drop it.
  ASSERT_EQ(loaded.SectorObjectCount(), 2u);
  const GameObject* deco = loaded.FindSector(0, 0)->objects.at(0);
  EXPECT_EQ(deco->type, kObjectDeco);
  EXPECT_FLOAT_EQ(deco->GetZ(), 0.25f);
  EXPECT_FLOAT_EQ(deco->yAngle, 30.0f);
  EXPECT_FLOAT_EQ(deco->zAngle, 90.0f);
  EXPECT_EQ(loaded.GetExtradata(deco->extradataId).text, "Table");
}

TEST_F(EditorWorldFileTest, SaveIntoAMissingFolderFailsAndSaysSo) {
  World world;
  Fill(world);
  LogCapture log;
  EXPECT_FALSE(editorfile::SaveWorldFile(world, folder.File("nowhere/data\\DECK.dat")));
  EXPECT_TRUE(log.Contains("GSEdit::SaveWorld"));
}

TEST_F(EditorWorldFileTest, SaveOverAnOlderFileReplacesItWhole) {
  World first;
  Fill(first);
  ASSERT_TRUE(editorfile::SaveWorldFile(first, PathOf("DECK")));
  World second;
  second.SetDescription("Second");
  ASSERT_TRUE(editorfile::SaveWorldFile(second, PathOf("DECK")));
  World loaded;
  ASSERT_TRUE(editorfile::LoadWorldFile(loaded, PathOf("DECK")));
  EXPECT_EQ(loaded.Description(), "Second");
  EXPECT_EQ(loaded.SectorObjectCount(), 0u);
  // Only the target is left in the folder: the temporary file was renamed over it.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("data"))) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(EditorWorldFileTest, LoadsThatFailLeaveTheEditedWorldAsItWas) {
  folder.Write("data/BROKEN.dat", "this is not a world file");
  folder.Write("data/EMPTY.dat", "");
  for (const char* name : {"MISSING", "BROKEN", "EMPTY"}) {
    World world;
    Fill(world);
    LogCapture log;
    EXPECT_FALSE(editorfile::LoadWorldFile(world, PathOf(name))) << name;
    EXPECT_TRUE(log.Contains("GSEdit::LoadWorld")) << name;
    EXPECT_EQ(world.TileAt(TilePos{0, 0, 3, 4}).BlockCount(), 1) << name;
    EXPECT_EQ(world.SectorObjectCount(), 2u) << name;
    EXPECT_EQ(world.Description(), "Lower deck") << name;
  }
}

}  // namespace
