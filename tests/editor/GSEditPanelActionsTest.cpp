// The editor's panel operations through its controls: saving, loading and entering doors by
// world names only, failed loads that keep the world, the colours a load shows, and handlers
// that write nothing without a selection.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/StateStack.h"
#include "engine/core/Chunk.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "game/editor/EditorWorldFile.h"
#include "game/editor/GSEdit.h"
#include "game/editor/WorldEditCommands.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "tests/support/FakeGameContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

class StillClock : public IGUISystem {
 public:
  uint32_t TickCount() override { return 1000; }
  uint32_t DoubleClickTime() override { return 500; }
  std::string GetClipboardText() override { return ""; }
  bool SetClipboardText(const std::string&) override { return true; }
};

class GSEditPanelActionsTest : public ::testing::Test {
 protected:
  // SetUp wires the pieces in dependency order: the GUI system and font first, because the
  // editor's Init builds controls through the one GUI manager, then the engine into the stack
  // before the editor is given the stack as owner.
  void SetUp() override {
    SetGUISystem(&clock);
    gui.SetDefaultFont(&font);
    stack.SetEngine(&engine);
    editor.SetOwner(&stack);
    editor.Init();
    // World files are written under data/ in the world folder (the save test below finds
    // data/WORLD.dat there), so that folder must exist before any save or load in these tests.
    std::filesystem::create_directory(folder.File("data"));
    editor.worldFolder = folder.Path() + "/";
  }
  // GUIManager is a process-wide instance, so TearDown first lets the editor remove its controls,
  // then clears focus and capture and flushes deferred deletions. No pointer to a freed control is
  // then carried into the next test, and the font and system are unset last.
  void TearDown() override {
    editor.Exit();
    gui.SetFocus(nullptr);
    gui.ReleaseCapture();
    gui.FlushDeletions();
    gui.SetDefaultFont(nullptr);
    SetGUISystem(nullptr);
  }
  // A world file of its own under `name`: one square block at absolute tile (10, 20), the
  // indoor flag and colours of its own.
  void WriteWorld(const std::string& name) {
    // With 16 tiles to a sector side (the paste test's tile 15 is followed by tile 0 of the next
    // sector), TilePos{0, 1, 10, 4} is absolute tile (10, 1 * 16 + 4) = (10, 20).
    World world;
    // AddBlock leaves block 0 at that tile, which is then overwritten with a square block topped
    // at 2, so the written world differs from the start world in its block as well as in flags and
    // colours.
    editcmd::AddBlock(world, TilePos{0, 1, 10, 4});
    *editcmd::SelectedBlock(world, TilePos{0, 1, 10, 4}, 0) = Block(2.0f, 0.0f, kShapeSquare);
    world.SetFlags(kWorldIndoor);
    world.SetAmbientColour(0xFF112233);
    world.SetDiffuseColour(0xFF445566);
    world.SetDescription("Elsewhere");
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed save still lets the
    // calling test run on and fail its own checks.
    ASSERT_TRUE(editorfile::SaveWorldFile(world, editorfile::WorldFilePath(editor.worldFolder, name)));
  }
  // The fresh editor's start tile holds exactly one empty block, while a world written by
  // WriteWorld has no block at tile (0, 0). One block there therefore means the start world is
  // still the one being edited.
  bool StartWorldIsShown() const { return editor.world.TileAt(TilePos{}).BlockCount() == 1; }

  GUIManager& gui = GUIManager::Instance();
  fakes::FixedFont font{8, 16, "Fixed"};
  StillClock clock;
  FakeGameContext engine;
  StateStack stack;
  GSEdit editor;
  TempFolder folder;
};

TEST_F(GSEditPanelActionsTest, EnterDoorLoadsTheTargetWorldAndCentresTheOverviewAboveTheTile) {
  WriteWorld("WORLD");
  // Only the part before the comma names the world, as the name field later reads "WORLD"; the Y
  // field below makes the target tile absolute (10, 20).
  editor.Panels().doorTargetEdit->SetCaption("WORLD,2");
  editor.Panels().doorTargetXEdit->SetCaption("10");
  editor.Panels().doorTargetYEdit->SetCaption("20");
  // The height is taken before entering, because entering keeps the overview camera's z and only
  // moves it over the target.
  const float z = editor.camera.GetPosition().z;
  editor.Panels().EnterDoor();

  EXPECT_EQ(editor.Panels().worldNameEdit->GetCaption(), "WORLD");
  EXPECT_EQ(editor.world.TileAt(TilePos{0, 1, 10, 4}).BlockCount(), 1);
  EXPECT_FALSE(StartWorldIsShown());
  // The camera sits over the middle of tile (10, 20), at 10 + 0.5 and 20 + 0.5, keeping the old
  // height and looking straight down at z 0.
  EXPECT_EQ(editor.camera.GetPosition(), Vec3(10.5f, 20.5f, z));
  EXPECT_EQ(editor.camera.GetTarget(), Vec3(10.5f, 20.5f, 0.0f));
  EXPECT_EQ(editor.flyCamera, 0);
  // The cursor lands on the door's target tile, which is absolute (10, 20) in sector (0, 1).
  EXPECT_EQ(editor.cursor, (TilePos{0, 1, 10, 4}));
  // Block and object selections refer to the old world, so entering a door clears both.
  EXPECT_EQ(editor.selectedBlock, -1);
  EXPECT_EQ(editor.selectedObject, nullptr);
  EXPECT_TRUE(editor.Panels().indoorCheck->IsChecked());
  // The fields show the entered world's colours, so a later colour edit keeps the other one.
  EXPECT_EQ(editor.Panels().ambientColourEdit->GetCaption(), "FF112233");
  EXPECT_EQ(editor.Panels().diffuseColourEdit->GetCaption(), "FF445566");
}

TEST_F(GSEditPanelActionsTest, DoorTargetsThatAreNoWorldNamesLoadNothing) {
  WriteWorld("WORLD");
  // The subfolder exists, so "sub/WORLD" is turned down by the name check and not by a missing
  // directory; no file of that name exists there either.
  std::filesystem::create_directory(folder.File("data/sub"));
  // Covered here are a parent path, a forward and a back slash, a bare parent name and a control
  // character. Each is checked through the log line, because a missing file would also keep the
  // start world.
  for (const char* target : {"../data/WORLD,2", "sub/WORLD", "sub\\WORLD", "..", "WOR\nLD"}) {
    LogCapture log;
    editor.Panels().doorTargetEdit->SetCaption(target);
    editor.Panels().EnterDoor();
    EXPECT_TRUE(StartWorldIsShown()) << target;
    EXPECT_TRUE(log.Contains("GSEdit::EnterDoor refused the world name")) << target;
    // "CENTRAL" is the fresh editor's world name, so a refused name also leaves the name field
    // untouched.
    EXPECT_EQ(editor.Panels().worldNameEdit->GetCaption(), "CENTRAL") << target;
  }
}

TEST_F(GSEditPanelActionsTest, EnteringADoorToAMissingWorldKeepsTheEditedOne) {
  editor.Panels().doorTargetEdit->SetCaption("NOWHERE,1");
  editor.Panels().doorTargetXEdit->SetCaption("10");
  // The position is taken before the attempt, so a failed open can be shown to leave the camera
  // where it was.
  const Vec3 camera = editor.camera.GetPosition();
  LogCapture log;
  editor.Panels().EnterDoor();
  EXPECT_TRUE(StartWorldIsShown());
  EXPECT_EQ(editor.camera.GetPosition(), camera);
  EXPECT_TRUE(log.Contains("GSEdit::LoadWorld cannot open"));
}

TEST_F(GSEditPanelActionsTest, SaveWithAnEmptyNameWritesTheWorldFileAndLoadShowsItsColours) {
  // An empty name still saves, and the file written is data/WORLD.dat.
  editor.Panels().worldNameEdit->SetCaption("");
  editor.Panels().SaveWorld();
  EXPECT_TRUE(std::filesystem::exists(folder.File("data/WORLD.dat")));

  WriteWorld("DECK");
  // The lower-case name still reaches the file written under "DECK": the loaded colours and
  // description are the ones WriteWorld gave it.
  editor.Panels().worldNameEdit->SetCaption("deck");
  editor.Panels().ambientColourEdit->SetCaption("FF000001");  // stale texts of the old world
  editor.Panels().LoadWorld();
  // The world's colours come from the file and not from the stale field text set just before the
  // load.
  EXPECT_EQ(editor.world.AmbientColour(), 0xFF112233u);
  EXPECT_EQ(editor.world.DiffuseColour(), 0xFF445566u);
  EXPECT_EQ(editor.Panels().ambientColourEdit->GetCaption(), "FF112233");
  EXPECT_EQ(editor.Panels().descriptionEdit->GetCaption(), "Elsewhere");
  EXPECT_TRUE(editor.Panels().indoorCheck->IsChecked());
}

// A world file that loads only in part (here a sector the reader refuses behind a sound one)
// is said so on the status line, and the next Save keeps it as <file>.bad before writing over
// it; after that the file is a sound one again, and saves go straight over it.
TEST_F(GSEditPanelActionsTest, ADamagedWorldIsSaidSoAndItsFileIsKeptByTheSaveOverIt) {
  WriteWorld("WORLD");
  const std::string file = folder.File("data/WORLD.dat");
  // The length 9 keeps the embedded zero bytes that a plain literal would cut at its first one.
  // The appended bytes follow a complete, sound file, so the sound part still loads.
  const std::string damaged = TempFolder::Read(file) + std::string("\x00\x02\x03\x00\x00\x00" "abc", 9);
  folder.Write("data/WORLD.dat", damaged);
  editor.Panels().worldNameEdit->SetCaption("WORLD");
  LogCapture log;
  editor.Panels().LoadWorld();
  // The block from the sound part is there, so the load kept what it could read.
  EXPECT_EQ(editor.world.TileAt(TilePos{0, 1, 10, 4}).BlockCount(), 1);
  EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Damaged file: only part loaded");

  // The first save after a partial load copies the file on disk, byte for byte, to WORLD.dat.bad
  // before writing over it.
  editor.Panels().SaveWorld();
  EXPECT_EQ(TempFolder::Read(file + ".bad"), damaged);
  EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Saved; old file kept as .bad");
  World saved;
  bool whole = false;
  // The rewritten file loads whole, so the save wrote only what the editor holds, without the
  // damaged tail.
  ASSERT_TRUE(editorfile::LoadWorldFile(saved, file, &whole));
  EXPECT_TRUE(whole);
  EXPECT_EQ(saved.TileAt(TilePos{0, 1, 10, 4}).BlockCount(), 1);

  // With the copy removed, a second save must not make a new one: after the first save the file
  // counts as sound again.
  std::filesystem::remove(file + ".bad");
  editor.Panels().SaveWorld();
  EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
  // A sound file loaded is not kept either.
  editor.Panels().LoadWorld();
  EXPECT_NE(editor.Panels().statusLabel->GetCaption(), "Damaged file: only part loaded");
  editor.Panels().SaveWorld();
  EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
}

// Where the top-level chunks of a world file begin, in file order.
std::vector<size_t> ChunkStarts(const std::string& bytes) {
  std::vector<size_t> starts;
  for (size_t at = 0; at + kChunkHeaderSize <= bytes.size();) {
    starts.push_back(at);
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 2, 4);
    at += kChunkHeaderSize + size;
  }
  return starts;
}

// Damage that loads with no sector lost to a reader error, each laid into a file the editor
// wrote: a card in each of two sectors. Every one is said so, and the save over it keeps the file.
TEST_F(GSEditPanelActionsTest, DamageThatBreaksNoChunkIsSaidSoAndTheFileIsKept) {
  World world;
  editcmd::AddBlock(world, TilePos{0, 0, 1, 1});
  editcmd::AddBlock(world, TilePos{1, 0, 1, 1});
  // One card is placed in each of the two sectors, so the world chunk is followed by the objects
  // and two full sectors.
  ASSERT_NE(editcmd::CreateEditorObject(world, kObjectCard, TilePos{0, 0, 2, 2}, nullptr), nullptr);
  ASSERT_NE(editcmd::CreateEditorObject(world, kObjectCard, TilePos{1, 0, 2, 2}, nullptr), nullptr);
  world.SetDescription("Two rooms");
  const std::string file = folder.File("data/WORLD.dat");
  ASSERT_TRUE(editorfile::SaveWorldFile(world, file));
  const std::string sound = TempFolder::Read(file);
  const std::vector<size_t> starts = ChunkStarts(sound);
  ASSERT_EQ(starts.size(), 1u + 2u * 257u);  // the world chunk, then each sector's header and 256 tiles
  // The world chunk's header is followed by a 4-byte count and the 9 bytes of "Two rooms", so the
  // first object chunk begins kChunkHeaderSize + 13 bytes in.
  const size_t firstObject = kChunkHeaderSize + 4 + std::string("Two rooms").size();

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"a bit of the description's count flipped", sound});
  cases.back().bytes[9] ^= 0x01;
  // starts[1] to starts[257] are the first sector's header and its 256 tiles, so starts[258] is
  // where the second sector begins, and the cut leaves exactly one sector.
  cases.push_back({"cut between the two sectors", sound.substr(0, starts[258])});
  // Cutting at starts[1] keeps only the world chunk and drops both sectors.
  cases.push_back({"cut behind the world chunk", sound.substr(0, starts[1])});
  cases.push_back({"an object chunk's id changed", sound});
  cases.back().bytes[firstObject] ^= 0x01;

  editor.Panels().worldNameEdit->SetCaption("WORLD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy from the previous case is removed first, so each check reads the .bad file this
    // case's save made.
    std::filesystem::remove(file + ".bad");
    folder.Write("data/WORLD.dat", c.bytes);
    LogCapture log;
    editor.Panels().LoadWorld();
    EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Damaged file: only part loaded");
    EXPECT_TRUE(log.Contains("read in part"));
    editor.Panels().SaveWorld();
    // The kept copy must be exactly the damaged bytes as written, not the world the editor loaded
    // from them.
    EXPECT_EQ(TempFolder::Read(file + ".bad"), c.bytes);
    EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Saved; old file kept as .bad");
  }

  // The editor's own file, unharmed, is kept by nothing.
  std::filesystem::remove(file + ".bad");
  // The untouched file from the editor's own save loads whole, so its save keeps no copy.
  folder.Write("data/WORLD.dat", sound);
  editor.Panels().LoadWorld();
  EXPECT_NE(editor.Panels().statusLabel->GetCaption(), "Damaged file: only part loaded");
  editor.Panels().SaveWorld();
  EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
}

TEST_F(GSEditPanelActionsTest, SaveRefusesNamesThatAreNoWorldNames) {
  LogCapture log;
  editor.Panels().worldNameEdit->SetCaption("../../escape");
  editor.Panels().SaveWorld();
  EXPECT_TRUE(log.Contains("GSEdit::SaveWorld refused the world name"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("escape.dat")));
  // Nothing is written inside the data folder either, so a refused name writes nowhere at all.
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("data")));
}

TEST_F(GSEditPanelActionsTest, BlockFieldsWithoutASelectedBlockWriteNothing) {
  // At -1 nothing is selected, so neither the height nor the door target may reach a block.
  editor.selectedBlock = -1;
  editor.Panels().topHeightEdit->SetCaption("7");
  editor.Panels().OnTopHeightChanged();
  editor.Panels().doorTargetEdit->SetCaption("WORLD");
  editor.Panels().OnDoorTargetChanged();
  // Index 5 lies beyond the start tile's one block, so the handlers must check the index against
  // the tile and not only against -1.
  editor.selectedBlock = 5;  // beyond the tile's one block
  editor.Panels().OnTopHeightChanged();
  editor.Panels().OnBlockFlagsChanged();
  EXPECT_EQ(editor.world.TileAt(TilePos{}).GetBlock(0), Block(0.0f, 0.0f, kBlockNoShape));
  // GetBlock(5) on the one-block tile reads as an empty block here, so both checks show no block
  // was written or added.
  EXPECT_EQ(editor.world.TileAt(TilePos{}).GetBlock(5), Block(0.0f, 0.0f, kBlockNoShape));

  // The same caption "7" now reaches block 0, which shows the earlier calls were stopped by the
  // selection and not by the field text.
  editor.selectedBlock = 0;
  editor.Panels().OnTopHeightChanged();
  EXPECT_FLOAT_EQ(editor.world.TileAt(TilePos{}).GetBlock(0).top, 7.0f);
}

TEST_F(GSEditPanelActionsTest, RemovingABlockBeforeTheSelectedOneKeepsItSelected) {
  // Two adds after the start tile's one block give three blocks, indices 0 to 2.
  editor.Panels().OnAddBlock();
  editor.Panels().OnAddBlock();
  Block* third = editcmd::SelectedBlock(editor.world, editor.cursor, 2);
  ASSERT_NE(third, nullptr);
  third->top = 3.0f;
  // The list's row and the block the fields show can differ (the list is refilled without
  // a selection event); the row names what goes.
  editor.selectedBlock = 2;
  // Raising updating around Select keeps the list's selection handler from rewriting
  // selectedBlock, so row 0 and the shown block 2 differ.
  editor.updating = 1;
  editor.Panels().blockList->Select(0);
  editor.updating = 0;
  editor.Panels().OnRemoveBlock();
  // Removing row 0 shifts the old block 2 down to index 1, and the selection follows it to the
  // same block, top 3.
  EXPECT_EQ(editor.selectedBlock, 1);
  EXPECT_FLOAT_EQ(editcmd::SelectedBlock(editor.world, editor.cursor, editor.selectedBlock)->top, 3.0f);
  EXPECT_EQ(editor.Panels().blockList->GetCount(), 2);
}

TEST_F(GSEditPanelActionsTest, DeleteWithNothingSelectedKeepsEveryObject) {
  editor.Panels().objectTypeCombo->Select(0);
  editor.Panels().OnCreateObject();
  // Row 0 of the type list makes one object in the start sector.
  ASSERT_EQ(editor.world.SectorObjectCount(), 1u);
  editor.selectedObject = nullptr;
  editor.Panels().OnDeleteObject();
  EXPECT_EQ(editor.world.SectorObjectCount(), 1u);
}

TEST_F(GSEditPanelActionsTest, PoseEditsMoveTheSelectedObjectBetweenSectors) {
  editor.Panels().objectTypeCombo->Select(0);
  editor.Panels().OnCreateObject();
  GameObject* object = editor.world.FindSector(0, 0)->objects.at(0);
  editor.selectedObject = object;
  editor.Panels().ShowObject(object);
  // With 16-tile sectors, x 40.5 falls in sector 2 (tiles 32 to 47), so applying the pose must
  // move the object out of sector (0, 0).
  editor.Panels().objectPositionEdits[0]->SetCaption("40.5");
  editor.Panels().zAngleEdit->SetCaption("90");
  editor.Panels().OnObjectPoseChanged();
  EXPECT_TRUE(editor.world.FindSector(0, 0)->objects.empty());
  ASSERT_NE(editor.world.FindSector(2, 0), nullptr);
  // The same object pointer is found in the new sector, so the move keeps the object rather than
  // replacing it.
  EXPECT_EQ(editor.world.FindSector(2, 0)->objects.at(0), object);
  EXPECT_FLOAT_EQ(object->zAngle, 90.0f);
}

TEST_F(GSEditPanelActionsTest, ExtradataEditsOfAnObjectWithoutARecordWriteNothing) {
  editor.Panels().objectTypeCombo->Select(0);
  editor.Panels().OnCreateObject();
  GameObject* object = editor.world.FindSector(0, 0)->objects.at(0);
  // Id 9 has no record in the world, and the edit must not create one for it.
  object->extradataId = 9;  // names no record
  editor.selectedObject = object;
  editor.Panels().extradataTextEdit->SetCaption("text");
  editor.Panels().OnExtradataChanged();
  EXPECT_EQ(editor.world.AllExtradata().count(9), 0u);
  // GetExtradata of an unknown id returns a default record, as the count of zero confirms.
  EXPECT_EQ(editor.world.GetExtradata(9), Extradata());
}

TEST_F(GSEditPanelActionsTest, RotateLeftThenRightRestoresTheWalls) {
  Block* block = editcmd::SelectedBlock(editor.world, editor.cursor, 0);
  // The four wall sections get distinct names, so any slot that moves shows up.
  block->wallSections = {"N", "E", "S", "W"};
  editor.Panels().OnRotateLeft();
  // Turning left moves each section one slot down, so the east one lands in slot 0; turning right
  // undoes it exactly.
  EXPECT_EQ(editor.world.TileAt(TilePos{}).GetBlock(0).wallSections[0], "E");
  editor.Panels().OnRotateRight();
  EXPECT_EQ(editor.world.TileAt(TilePos{}).GetBlock(0).wallSections, (std::array<std::string, 4>{"N", "E", "S", "W"}));
}

}  // namespace
