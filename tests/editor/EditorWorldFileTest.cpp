// World files as the editor names, writes and reads them: door targets and paths, the round trip
// through the world's own writer and reader, and loads that fail without touching the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Chunk.h"
#include "engine/core/Stream.h"
#include "game/editor/EditorWorldFile.h"
#include "game/editor/WorldEditCommands.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(EditorWorldName, DoorTargetNamesTheWorldBeforeItsComma) {
  EXPECT_EQ(editorfile::DoorTargetWorldName("WORLD,2"), "WORLD");
  EXPECT_EQ(editorfile::DoorTargetWorldName("STATION"), "STATION");
  EXPECT_EQ(editorfile::DoorTargetWorldName(""), "world");
  EXPECT_EQ(editorfile::DoorTargetWorldName(",3"), "world");
  EXPECT_EQ(editorfile::DoorTargetWorldName("../../etc/passwd,1"), "../../etc/passwd");  // refused later
}

// Names go into paths as they stand, never through a format: a '%' is a name's own byte.
TEST(EditorWorldName, PathsArePutTogetherFromWorldNamesOnly) {
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "WORLD"), "/game/data\\WORLD.dat");
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "X-1"), "/game/data\\X-1.dat");
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "%s"), "/game/data\\%s.dat");
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "../WORLD"), "");
  EXPECT_EQ(editorfile::WorldFilePath("/game/", "sub/WORLD"), "");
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

// The byte offsets of the file's top-level chunks.
std::vector<size_t> ChunkOffsets(const std::string& bytes) {
  std::vector<size_t> offsets;
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  Chunk chunk;
  for (size_t at = 0; chunk.Read(in); at = in.Tell()) offsets.push_back(at);
  return offsets;
}

// A flipped bit in a tile chunk's id drops that sector (and any behind it) from the load: the
// editor is told that the file was read only in part, and a save over it first keeps it, byte
// for byte, as <file>.bad. A file read whole is written over without a copy.
TEST_F(EditorWorldFileTest, ADamagedFileReadsInPartAndTheSaveOverItKeepsIt) {
  World saved;
  Fill(saved);
  ASSERT_TRUE(editorfile::SaveWorldFile(saved, PathOf("DECK")));
  std::string bytes = TempFolder::Read(folder.File("data/DECK.dat"));
  const std::vector<size_t> chunks = ChunkOffsets(bytes);
  ASSERT_EQ(chunks.size(), 1u + 2 * (1 + 256));  // the world, two sectors of 256 tiles
  bytes[chunks[1 + 257 + 1]] ^= 0x04;             // the second sector's first tile chunk: 513 becomes 517
  folder.Write("data/DECK.dat", bytes);

  World world;
  LogCapture log;
  bool whole = true;
  ASSERT_TRUE(editorfile::LoadWorldFile(world, PathOf("DECK"), &whole));
  EXPECT_FALSE(whole);
  EXPECT_EQ(world.TileAt(TilePos{-1, 2, 15, 0}).BlockCount(), 1);
  EXPECT_EQ(world.TileAt(TilePos{0, 0, 3, 4}).BlockCount(), 0);  // its sector is lost
  EXPECT_TRUE(log.Contains("GSEdit::LoadWorld " + PathOf("DECK") + " is damaged and was read only in part"));

  ASSERT_TRUE(editorfile::SaveWorldFile(world, PathOf("DECK"), true));
  EXPECT_EQ(TempFolder::Read(folder.File("data/DECK.dat.bad")), bytes);
  World again;
  ASSERT_TRUE(editorfile::LoadWorldFile(again, PathOf("DECK"), &whole));
  EXPECT_TRUE(whole);
  EXPECT_EQ(again.TileAt(TilePos{0, 0, 3, 4}).BlockCount(), 0);

  // Written over without keeping: the copy stays as it was.
  ASSERT_TRUE(editorfile::SaveWorldFile(saved, PathOf("DECK")));
  EXPECT_EQ(TempFolder::Read(folder.File("data/DECK.dat.bad")), bytes);
  std::filesystem::remove(folder.File("data/DECK.dat.bad"));
  ASSERT_TRUE(editorfile::SaveWorldFile(saved, PathOf("DECK")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("data/DECK.dat.bad")));
}

// When the damaged file cannot be kept, it is not written over either.
TEST_F(EditorWorldFileTest, ADamagedFileThatCannotBeKeptIsNotWrittenOver) {
  World saved;
  Fill(saved);
  ASSERT_TRUE(editorfile::SaveWorldFile(saved, PathOf("DECK")));
  const std::string before = TempFolder::Read(folder.File("data/DECK.dat"));
  std::filesystem::create_directory(folder.File("data/DECK.dat.bad"));  // a folder stands in its place
  std::filesystem::create_directory(folder.File("data/DECK.dat.bad/x"));
  World other;
  LogCapture log;
  EXPECT_FALSE(editorfile::SaveWorldFile(other, PathOf("DECK"), true));
  EXPECT_TRUE(log.Contains("GSEdit::SaveWorld cannot keep the damaged"));
  EXPECT_EQ(TempFolder::Read(folder.File("data/DECK.dat")), before);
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
