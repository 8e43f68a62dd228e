// The world editor's state, panels, view, picking, dragging, clipboard and cameras, against
// the fake engine and the one GUI manager.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/app/StateStack.h"
#include "engine/core/EventNames.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "game/editor/GSEdit.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "tests/support/FakeGameContext.h"

namespace {

// The GUI's system calls get fixed answers: time stands still at tick 1000, the clipboard reads
// empty and every write reports success.
class FixedClock : public IGUISystem {
 public:
  uint32_t TickCount() override { return 1000; }
  uint32_t DoubleClickTime() override { return 500; }
  std::string GetClipboardText() override { return ""; }
  bool SetClipboardText(const std::string&) override { return true; }
};

// Unprojects screen point (x, y, depth) to (x / 10, y / 10, 10 - 20 depth): every pick ray is
// a vertical segment from z 10 down to z -10 above world point (x / 10, y / 10).
class PickRenderer : public fakes::RecordingRenderer {
 public:
  Vec3& Unproject(Vec3& point, const Viewport&, const matrix4&, const matrix4&, const matrix4&) override {
    // For example, AimAt(3.5, 2.5) sets the mouse to (35, 25), which unprojects to x 3.5, y 2.5.
    // Depth 0 gives z 10 and depth 1 gives z -10, so the ray runs straight down through the world.
    point = Vec3(point.x / 10.0f, point.y / 10.0f, 10.0f - 20.0f * point.z);
    return point;
  }
};

// Records the music the state asks the game for.
class MusicContext : public FakeGameContext {
 public:
  // Each request is recorded as the name plus ",now" when immediate or ",fade" otherwise, so a
  // test can compare the whole sequence.
  void PlayMusic(const std::string& name, bool immediately) override {
    music.push_back(name + (immediately ? ",now" : ",fade"));
  }
  std::vector<std::string> music;
};

class EditorTest : public ::testing::Test {
 protected:
  // The picking renderer is put into the engine before the stack gets it, and Init then builds the
  // editor against it. Hover(300, 300) places the GUI mouse over the view, which picking needs (a
  // mouse at x 700 over the panel blocks it).
  void SetUp() override {
    SetGUISystem(&clock);
    gui.SetDefaultFont(&font);
    engine.renderer = &renderer;
    stack.SetEngine(&engine);
    editor.SetOwner(&stack);
    editor.Init();
    Hover(300, 300);
  }
  // The GUI manager outlives the test, so the mouse is moved far off every control before its font
  // and system are unset, leaving no hover state behind.
  void TearDown() override {
    editor.Exit();
    gui.SetFocus(nullptr);
    gui.ReleaseCapture();
    gui.FlushDeletions();
    Hover(-1000, -1000);
    gui.SetDefaultFont(nullptr);
    SetGUISystem(nullptr);
  }
  // The GUI's mouse (hover); the input device's mouse is set apart (AimAt).
  void Hover(int x, int y) {
    // The event carries y in a and x in b, in that order.
    InputEvent e;
    e.type = kInputEventMouse;
    e.a = static_cast<int16_t>(y);
    e.b = static_cast<int16_t>(x);
    e.c = 0;
    gui.TranslateInput(e);
  }
  // Puts the device's mouse where the pick ray meets world point (x, y).
  void AimAt(float x, float y) {
    // This inverts PickRenderer's division by 10, so world 35.5 becomes mouse 355 and unprojects
    // back to 35.5.
    input().mouseX = static_cast<int32_t>(x * 10.0f);
    input().mouseY = static_cast<int32_t>(y * 10.0f);
  }
  // One frame with `codes` pressed this frame.
  void Frame(std::set<int32_t> codes, float dt = 0.1f) {
    // The pressed and released sets count for one Update only and are cleared after it, while held
    // keys stay until the test clears them.
    input().pressed = codes;
    editor.Update(dt);
    input().pressed.clear();
    input().released.clear();
  }
  void ClickAt(float x, float y) {
    AimAt(x, y);
    Frame({kKeyMouseButton1});
  }
  fakes::ScriptedInput& input() { return engine.scriptedInput; }
  // The box spans 0.25 about the object's origin, the object faces +x with z up, and the returned
  // pointer is owned by the world.
  GameObject* AddBoxObject(int32_t type, const Vec3& at) {
    std::unique_ptr<GameObject> object = CreateObject(type, &engine);
    object->localBox.Set(-0.25f, -0.25f, -0.25f, 0.5f, 0.5f, 0.5f);
    object->SetLookAt(at, at + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    return editor.world.AddObject(std::move(object));
  }

  GUIManager& gui = GUIManager::Instance();
  fakes::FixedFont font{8, 16, "Fixed"};
  FixedClock clock;
  PickRenderer renderer;
  MusicContext engine;
  StateStack stack;
  GSEdit editor;
};

// ---------------------------------------------------------------- a fresh editor

TEST_F(EditorTest, FreshEditorShowsTheStartTileAndOneEmptyBlock) {
  EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Sector 0,0 - Tile 0,0");
  ASSERT_EQ(editor.Panels().blockList->GetCount(), 1);
  EXPECT_EQ(editor.Panels().blockList->GetItemText(0), "0");
  EXPECT_EQ(editor.selectedBlock, -1);
  ASSERT_EQ(editor.world.Sectors().size(), 1u);
  const Tile& start = editor.world.TileAt(TilePos{});
  ASSERT_EQ(start.BlockCount(), 1);
  EXPECT_EQ(start.GetBlock(0), Block(0.0f, 0.0f, kBlockNoShape));
  EXPECT_EQ(editor.world.Hooks(), nullptr);
  // Starting the editor asks once for music with an empty name and no immediate switch.
  EXPECT_EQ(engine.music, (std::vector<std::string>{",fade"}));

  EXPECT_EQ(editor.Panels().diffuseColourEdit->GetCaption(), "FFC0C0C0");
  EXPECT_EQ(editor.Panels().ambientColourEdit->GetCaption(), "FFC0C0C0");
  EXPECT_EQ(editor.Panels().worldNameEdit->GetCaption(), "CENTRAL");
  EXPECT_EQ(editor.Panels().extradataTypeCombo->GetSelectedText(), "-unbekannt-");

  EXPECT_TRUE(editor.view->HasFocus());
  EXPECT_TRUE(editor.Panels().blockPanel->IsVisible());
  EXPECT_FALSE(editor.Panels().objectPanel->IsVisible());
  EXPECT_EQ(editor.Panels().blockPanel->Edge & 8u, 0u);
  EXPECT_EQ(editor.Panels().objectPanel->Edge & 8u, 0u);
  EXPECT_EQ(editor.flyCamera, 0);
  EXPECT_EQ(editor.objectMode, 0);
  EXPECT_EQ(editor.selectedObject, nullptr);
  EXPECT_EQ(editor.camera.GetPosition(), Vec3(0.0f, 0.0f, 5.0f));
  EXPECT_EQ(editor.camera.GetTarget(), Vec3(0.0f, 0.0f, 0.0f));
  // The up vector is (0, -1, 0), a unit vector, so the overview's screen top points to -y.
  EXPECT_EQ(editor.camera.GetUp(), Vec3(0.0f, -1.0f, 0.0f));  // kept as a unit vector
  EXPECT_EQ(editor.clipboard.Width(), 0);

  // The three screens are the GUI's, at their places.
  EXPECT_TRUE(gui.HasChild(editor.view));
  EXPECT_EQ(editor.Panels().blockPanel->X, 600);
  EXPECT_EQ(editor.Panels().saveButton->GetCaption(), "Save");
  EXPECT_EQ(editor.Panels().doorTargetEdit->Style & edit_style::kFollowCaret, edit_style::kFollowCaret);
  EXPECT_EQ(editor.Panels().extradataTextEdit->Height, 200);
}

TEST_F(EditorTest, MadeByNameAndExitDropsTheWholeGui) {
  std::unique_ptr<Prototype> made = ClassFactory::Create("GSEdit");
  ASSERT_NE(dynamic_cast<GSEdit*>(made.get()), nullptr);
  EXPECT_EQ(made->GetName(), "GSEdit");
  // The clone from the started editor has a start world of one sector of its own.
  std::unique_ptr<Prototype> copy(editor.Clone());
  EXPECT_EQ(copy->GetName(), "GSEdit");
  EXPECT_EQ(static_cast<GSEdit*>(copy.get())->world.Sectors().size(), 1u);

  // Exit and a flush leave the GUI with no children at all, so every editor control was removed.
  editor.Exit();
  gui.FlushDeletions();
  EXPECT_TRUE(gui.Children().empty());
  // Init runs again because TearDown calls Exit and expects a started editor.
  editor.Init();  // TearDown exits once more
}

TEST_F(EditorTest, ACopyKeepsTheWorldFolderAndBuildsItsOwnControls) {
  editor.worldFolder = "/elsewhere/worlds/";
  editor.cursor = TilePos{1, 2, 3, 4};
  std::unique_ptr<Prototype> made(editor.Clone());
  const GSEdit& copy = *static_cast<GSEdit*>(made.get());
  EXPECT_EQ(copy.worldFolder, "/elsewhere/worlds/");
  EXPECT_EQ(copy.cursor.AbsoluteX(), editor.cursor.AbsoluteX());
  // The copy has no controls until its own Init runs, so it never shares the original's widgets.
  EXPECT_EQ(copy.Panels().saveButton, nullptr);  // its own Init builds them
  EXPECT_EQ(copy.view, nullptr);
}

TEST_F(EditorTest, SectionListsStartWithAnEmptyEntry) {
  EXPECT_EQ(editor.Panels().ceilingSectionCombo->GetItemText(0), "");
  for (DefaultComboBox* wall : editor.Panels().wallSectionCombos) {
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetItemText(0), "");
  }
}

// ---------------------------------------------------------------- lists

TEST_F(EditorTest, EveryBlockShapeIsOfferedOnceAndSelectable) {
  std::set<int32_t> shapes;
  // Each shape is inserted into a set, so a shape offered twice fails the insert, and selecting by
  // data must show that entry's caption.
  for (const EditorListEntry& entry : EditorPanels::BlockShapeEntries()) {
    EXPECT_TRUE(shapes.insert(entry.data).second) << entry.text;
    editor.Panels().SelectComboEntryByData(editor.Panels().shapeCombo, entry.data);
    EXPECT_EQ(editor.Panels().shapeCombo->GetSelectedText(), entry.text);
  }
  std::set<int32_t> expected{-1};
  // The expected set is -1 for no shape plus shapes 0 to 21, 23 numbers in all.
  for (int32_t shape = 0; shape <= 21; ++shape) expected.insert(shape);
  EXPECT_EQ(shapes, expected);
}

// The shape and extradata-type lists as the panel offers them, row after row with the number
// each row stores, written out by hand: a row that stores another number than its caption
// says builds the wrong block or saves the wrong record.
TEST_F(EditorTest, TheShapeAndExtradataListsOfferTheirRowsInOrderWithTheStoredNumbers) {
  struct Row {
    const char* text;
    int32_t data;
  };
  const std::vector<Row> shapes = {
      {"", -1},
      {"Square", 0},
      {"Walls", 18},
      {"Fence", 20},
      {"Ramp NS", 6},
      {"Ramp EW", 7},
      {"Ramp SN", 8},
      {"Ramp WE", 9},
      {"Ramp NS Upside", 14},
      {"Ramp EW Upside", 15},
      {"Ramp SN Upside", 16},
      {"Ramp WE Upside", 17},
      {"Diagonal LO", 1},
      {"Diagonal RO", 2},
      {"Diagonal LU", 3},
      {"Diagonal RU", 4},
      {"Pyramid", 5},
      {"Pyramid LO", 10},
      {"Pyramid RO", 11},
      {"Pyramid LU", 12},
      {"Pyramid RU", 13},
      {"Pyramid Tiny", 19},
      {"Sector Wall", 21},
  };
  const std::vector<Row> extradataTypes = {
      {"-unbekannt-", 0}, {"Card", 1},  {"Door", 2},     {"Gate", 10},  {"Lift-Button", 3}, {"Log Book", 4},
      {"Disc", 5},        {"News", 6},  {"Terminal", 7}, {"Shop", 8},   {"Trigger", 9},     {"Blinking Light", 11},
      {"Sound", 12},      {"Light", 13}, {"Turret", 14}, {"Shield", 15}, {"Deco", 16},      {"Switch", 17},
  };
  struct List {
    const char* what;
    DefaultComboBox* combo;
    const std::vector<Row>& rows;
  };
  const List lists[] = {{"shapes", editor.Panels().shapeCombo, shapes},
                        {"extradata types", editor.Panels().extradataTypeCombo, extradataTypes}};
  for (const List& list : lists) {
    SCOPED_TRACE(list.what);
    ASSERT_NE(list.combo, nullptr);
    DefaultListBox* rows = list.combo->GetList();
    // The row count is checked first, so the loop below can index both lists with the same row
    // number.
    ASSERT_EQ(rows->GetCount(), static_cast<int32_t>(list.rows.size()));
    for (int32_t i = 0; i < rows->GetCount(); ++i) {
      EXPECT_EQ(rows->GetItemText(i), list.rows[i].text) << i;
      EXPECT_EQ(rows->GetItemData(i), list.rows[i].data) << list.rows[i].text;
    }
  }
  // Choosing a shape row gives the selected block that row's number.
  editor.selectedBlock = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(shapes.size()); ++i) {
    SCOPED_TRACE(shapes[i].text);
    editor.Panels().shapeCombo->Select(i);
    // OnShapeChanged is called by hand, since Select alone is not relied on to run the handler
    // here.
    editor.Panels().OnShapeChanged();
    EXPECT_EQ(editor.world.TileAt(TilePos{}).GetBlock(0).shape, shapes[i].data);
  }
}

// The captions in the panel's order with the numbers the world files store for them, written
// out by hand: a caption that names another kind would make and save the wrong object.
TEST(EditorLists, TheObjectListKeepsItsOrderAndTheStoredKindNumbers) {
  const EditorListEntry expected[] = {
      {"Card", 3},       {"Door", 4},            {"Gate", 20},     {"Guardian", 5},      {"EnemyBase", 15},
      {"Jake", 19},      {"ATM", 9},             {"LiftButton", 10}, {"Terminal", 11},   {"Turret", 12},
      {"Ceiling Turret", 26}, {"Disc", 14},      {"Diary", 13},    {"Deco", 16},         {"Shop", 17},
      {"Trigger", 18},   {"Blinking Light", 21}, {"Sound", 22},    {"Light", 23},        {"LaserBot", 25},
      {"Shield", 27},    {"Switch", 28},         {"Health Station", 30}, {"Player", 1},
  };
  const std::vector<EditorListEntry>& entries = EditorPanels::ObjectTypeEntries();
  // The count is checked first, so the loop can index both arrays up to the shorter one's length.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_STREQ(entries[i].text, expected[i].text) << i;
    EXPECT_EQ(entries[i].data, expected[i].data) << expected[i].text;
  }
}

TEST_F(EditorTest, EveryObjectTypeIsSelectableAndMadeByTheFactory) {
  // The panel offers 24 object types, and each must come back from the factory with the same type
  // number.
  ASSERT_EQ(EditorPanels::ObjectTypeEntries().size(), 24u);
  for (const EditorListEntry& entry : EditorPanels::ObjectTypeEntries()) {
    editor.Panels().SelectComboEntryByData(editor.Panels().objectTypeCombo, entry.data);
    EXPECT_EQ(editor.Panels().objectTypeCombo->GetSelectedText(), entry.text);
    std::unique_ptr<GameObject> made = CreateObject(entry.data, &engine);
    ASSERT_NE(made, nullptr) << entry.text;
    EXPECT_EQ(made->type, entry.data);
  }
}

// Each case gives an extradata type and the four tip captions expected for it: three parameters
// and the text.
struct CaptionCase {
  int32_t type;
  const char* param1;
  const char* param2;
  const char* param3;
  const char* text;
};

TEST_F(EditorTest, ExtradataHotTipsFollowTheSelectedType) {
  const CaptionCase cases[] = {
      {1, "Card Type:\n0 = Key-Card\n1 = Cash-Card\n2 = Code Card\n3 = System Code Card", "Cash-Card: Balance", "",
       "Card Number/Code"},
      {2, "", "", "", "Door Number (Card Number)"},
      {3, "Target X", "Target Y", "", ""},
      {4, "", "", "", ""},
      {5, "", "", "", ""},
      {6, "", "", "", ""},
      {7,
       "Terminal Type:\n0 = Out of order\n1 = Script in Param\n2 = Lese-Terminal (grosser scrollender Text)\n"
       "3 = Energon-Tank-\xDC" "bersicht",
       "Terminal Mesh:\n0 = Standalone Terminal\n1 = Table Terminal", "", "Terminal Script"},
      {8, "Shop Type:\n0 = Script in Param\n1 = Out of order", "", "", "Shop Script"},
      {9, "Trigger Width X", "Trigger Height Y", "Trigger Depth Z", "Trigger Script"},
      {10, "", "", "", "Gate Global Var"},
      {11, "Light Type\n0 = always on\n1 = variate on/off", "Light Var Offset", "Light Size", "Light Color (Hex)"},
      {12, "", "", "", "Sound oder Sound,GlobalVar"},
      {13, "Light Type\n0 = always on\n1 = flickering", "", "", "Light Color (Hex)"},
      {14, "=0 Standard\n=1 Low Range", "", "", ""},
      {15, "Width", "Height", "Depth", "VarName"},
      {16, "", "", "", "Mesh"},
      {17, "Initial State\n0 = an\n1 = aus", "", "", "Global Var"},
      {0, "", "", "", ""},
  };
  // The check is set first, because with it cleared every tip is empty, as the end of the test
  // shows.
  editor.Panels().extradataCheck->SetChecked(true);
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.type);
    editor.Panels().SelectComboEntryByData(editor.Panels().extradataTypeCombo, c.type);
    editor.Panels().ShowExtraDataLabels();
    EXPECT_EQ(editor.Panels().extradataTips[0]->GetCaption(), c.param1);
    EXPECT_EQ(editor.Panels().extradataTips[1]->GetCaption(), c.param2);
    EXPECT_EQ(editor.Panels().extradataTips[2]->GetCaption(), c.param3);
    EXPECT_EQ(editor.Panels().extradataTips[3]->GetCaption(), c.text);
  }
  // The capital U with diaeresis is the one byte 0xDC.
  EXPECT_NE(std::string(EditorPanels::CaptionsForExtradataType(7).param1).find('\xDC'), std::string::npos);

  // With the check cleared, even a type with all four tips (9) shows none.
  editor.Panels().extradataCheck->SetChecked(false);
  editor.Panels().SelectComboEntryByData(editor.Panels().extradataTypeCombo, 9);
  editor.Panels().ShowExtraDataLabels();
  for (DefaultHottip* tip : editor.Panels().extradataTips) EXPECT_EQ(tip->GetCaption(), "");
}

// ---------------------------------------------------------------- block picking

TEST_F(EditorTest, ClickingAnEmptyTileMovesTheCursorAndShowsItsStatus) {
  // X 35 lies in sector 2 (tiles 32 to 47) at tile 35 - 32 = 3, and y 4 lies in sector 0 at tile
  // 4. The status shows both the sector form and the absolute (35,4).
  ClickAt(35.5f, 4.5f);  // sector 2, tile 3, 4
  EXPECT_EQ(editor.cursor, (TilePos{2, 0, 3, 4}));
  EXPECT_EQ(editor.secondCorner, editor.cursor);
  EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Sector 2,0 - Tile 3,4 (35,4)");
  // The clicked tile has no block yet, so the block list is empty.
  EXPECT_EQ(editor.Panels().blockList->GetCount(), 0);

  // The first modifier changes only the second corner; the status stays.
  input().shift = true;
  // A shift-click at 37.5, 6.5 reaches tile (5, 6) of sector 2 and sets only the second corner.
  ClickAt(37.5f, 6.5f);
  input().shift = false;
  EXPECT_EQ(editor.cursor, (TilePos{2, 0, 3, 4}));
  EXPECT_EQ(editor.secondCorner, (TilePos{2, 0, 5, 6}));
  EXPECT_EQ(editor.Panels().statusLabel->GetCaption(), "Sector 2,0 - Tile 3,4 (35,4)");
}

TEST_F(EditorTest, ClickingABlockSelectsItInTheList) {
  Tile* tile = editor.world.GetOrCreateSector(0, 0).tiles.EditCell(2, 1);
  // Block 0 is an empty block that the ray passes, so the square behind it at index 1 is the one
  // hit.
  tile->AddBlock(Block(0.0f, 0.0f, kBlockNoShape));  // no faces: the ray passes it
  Block square(1.0f, 0.0f, 0);
  square.ceilingSection = "Plate";
  tile->AddBlock(square);
  fakes::FakeTexture texture(64, 64, 6);
  ImageSection plate;
  plate.texture = &texture;
  plate.width = plate.height = 64;
  // The section is registered before the geometry is built, so the square's ceiling gets faces
  // that the pick ray can meet.
  engine.sections["Plate"] = plate;
  editor.world.BuildGeometry(&renderer);
  ClickAt(2.5f, 1.5f);
  EXPECT_EQ(editor.cursor, (TilePos{0, 0, 2, 1}));
  ASSERT_EQ(editor.Panels().blockList->GetCount(), 2);
  // Row 1 is selected because the hit block is the tile's second one.
  EXPECT_EQ(editor.Panels().blockList->GetSelected(), 1);
}

TEST_F(EditorTest, PicksStayInsideTheBoundedRange) {
  // Far out: the tile is pulled back to the largest coordinate, not wrapped or overflowed.
  ClickAt(5.0e7f, -5.0e7f);
  // The pick is clamped to GSEdit::kMaxPickCoordinate, not wrapped or overflowed.
  EXPECT_EQ(editor.cursor.AbsoluteX(), static_cast<int64_t>(GSEdit::kMaxPickCoordinate));
  // -1e6 lies on the western edge of its tile: the tile west of it.
  EXPECT_EQ(editor.cursor.AbsoluteY(), static_cast<int64_t>(-GSEdit::kMaxPickCoordinate) - 1);
  // The second corner stays within 256 tiles of the cursor.
  ClickAt(10.5f, 10.5f);
  input().shift = true;
  ClickAt(5000.5f, 300.5f);
  input().shift = false;
  // From cursor (10, 10), the shift-click at 5000 and 300 is pulled back to 10 + 255 on both axes,
  // since 300 is also beyond 265.
  EXPECT_EQ(editor.secondCorner.AbsoluteX(), 10 + 255);
  EXPECT_EQ(editor.secondCorner.AbsoluteY(), 10 + 255);
}

TEST_F(EditorTest, PickingNeedsTheViewsFocusAndTheMouseOverIt) {
  // With a text field focused, the click changes nothing.
  editor.Panels().worldNameEdit->TakeFocus();
  ClickAt(3.5f, 3.5f);
  EXPECT_EQ(editor.cursor, TilePos{});
  editor.view->TakeFocus();
  // The view is focused but the GUI mouse sits at x 700, right of the panel's x 600, so the click
  // still changes nothing.
  Hover(700, 300);  // over the panel
  ClickAt(3.5f, 3.5f);
  EXPECT_EQ(editor.cursor, TilePos{});
}

// ---------------------------------------------------------------- objects

TEST_F(EditorTest, ObjectsAreSelectedDraggedAndDuplicated) {
  // The mode button switches to object mode, where clicks pick objects instead of blocks.
  editor.Panels().OnModeClicked();
  ASSERT_EQ(editor.objectMode, 1);
  EXPECT_TRUE(editor.Panels().objectPanel->IsVisible());
  GameObject* deco = AddBoxObject(kObjectDeco, Vec3(2.5f, 2.5f, 0.0f));
  AddBoxObject(kObjectCard, Vec3(6.5f, 2.5f, 0.0f));

  ClickAt(2.5f, 2.5f);  // selects
  EXPECT_EQ(editor.selectedObject, deco);
  EXPECT_EQ(editor.dragging, 0);
  // The second click lands on the already selected object, so it starts a drag and does not select
  // again.
  ClickAt(2.5f, 2.5f);  // again: drags
  EXPECT_EQ(editor.dragging, 1);
  AimAt(4.0f, 9.0f);
  Frame({});
  // While dragging, each frame moves the object to the point under the mouse, keeping z 0.
  EXPECT_EQ(deco->GetPosition(), Vec3(4.0f, 9.0f, 0.0f));
  input().released = {kKeyMouseButton1};
  editor.Update(0.1f);
  input().released.clear();
  EXPECT_EQ(editor.dragging, 0);

  // The selected object clicked with the second modifier: a copy is made and dragged.
  input().control = true;
  // A control-click on the selected object makes a copy, selects it and drags it, leaving three
  // objects in the world.
  ClickAt(4.0f, 9.0f);
  input().control = false;
  ASSERT_EQ(editor.world.SectorObjectCount(), 3u);
  ASSERT_NE(editor.selectedObject, deco);
  EXPECT_EQ(editor.selectedObject->type, kObjectDeco);
  EXPECT_EQ(editor.dragging, 1);
  AimAt(1.0f, 1.0f);
  Frame({});
  EXPECT_EQ(editor.selectedObject->GetPosition(), Vec3(1.0f, 1.0f, 0.0f));
  // Only the copy follows the mouse, and the original stays where the first drag left it.
  EXPECT_EQ(deco->GetPosition(), Vec3(4.0f, 9.0f, 0.0f));
  input().released = {kKeyMouseButton1};
  editor.Update(0.1f);
  input().released.clear();

  // Empty space clears the selection.
  ClickAt(20.5f, 20.5f);
  EXPECT_EQ(editor.selectedObject, nullptr);
}

TEST_F(EditorTest, TheNearestObjectAlongTheRayWins) {
  editor.Panels().OnModeClicked();
  AddBoxObject(kObjectDeco, Vec3(3.0f, 3.0f, 0.0f));
  GameObject* upper = AddBoxObject(kObjectCard, Vec3(3.0f, 3.0f, 2.0f));
  // The ray comes down from z 10, so the box at z 2 is met before the one at z 0 and wins.
  ClickAt(3.0f, 3.0f);
  EXPECT_EQ(editor.selectedObject, upper);
}

// ---------------------------------------------------------------- clipboard

TEST_F(EditorTest, CopyAndPasteCarryTilesAcrossASectorBorder) {
  Sector& first = editor.world.GetOrCreateSector(0, 0);
  first.tiles.EditCell(3, 3)->AddBlock(Block(1.0f, 0.0f, 0));
  first.tiles.EditCell(4, 3)->AddBlock(Block(2.0f, 0.0f, 0));
  first.tiles.EditCell(4, 4)->AddBlock(Block(3.0f, 0.0f, 5));
  editor.cursor = TilePos{0, 0, 3, 3};
  editor.secondCorner = TilePos{0, 0, 4, 4};
  // Control stays held through the copy, both pastes and the refused copy, until it is released at
  // the end.
  input().control = true;
  Frame({kKeyC});
  // Corners (3, 3) and (4, 4) give a clipboard 2 cells wide and 2 high.
  ASSERT_EQ(editor.clipboard.Width(), 2);
  ASSERT_EQ(editor.clipboard.Height(), 2);

  // Pasted with its top-left cell on tile 15, 15: three cells land in other sectors.
  editor.cursor = TilePos{0, 0, 15, 15};
  Frame({kKeyV});
  EXPECT_EQ(editor.world.TileAt(TilePos{0, 0, 15, 15}).GetBlock(0).top, 1.0f);
  // Cell (1, 0) lands at absolute (16, 15), which is tile (0, 15) of sector (1, 0).
  EXPECT_EQ(editor.world.TileAt(TilePos{1, 0, 0, 15}).GetBlock(0).top, 2.0f);
  EXPECT_EQ(editor.world.TileAt(TilePos{1, 1, 0, 0}).GetBlock(0).shape, 5);
  // Cell (0, 1) came from tile (3, 4), which had no block, so its target tile stays empty.
  EXPECT_EQ(editor.world.TileAt(TilePos{0, 1, 15, 0}).BlockCount(), 0);
  // A paste clears the block selection.
  EXPECT_EQ(editor.selectedBlock, -1);

  // B appends instead of replacing.
  Frame({kKeyB});
  // After B, the tile holds the pasted block twice.
  EXPECT_EQ(editor.world.TileAt(TilePos{1, 0, 0, 15}).BlockCount(), 2);

  // A second corner above the cursor copies nothing; the old clipboard stays.
  editor.cursor = TilePos{0, 0, 8, 8};
  // The second corner's y of 2 lies above the cursor's 8, so the copy is refused.
  editor.secondCorner = TilePos{0, 0, 9, 2};
  Frame({kKeyC});
  EXPECT_EQ(editor.clipboard.Width(), 2);
  EXPECT_EQ(editor.clipboard.GetCell(0, 0).GetBlock(0).top, 1.0f);
  input().control = false;
}

TEST_F(EditorTest, ClipboardKeysNeedTheSecondModifierAndTheBlockPanel) {
  editor.world.GetOrCreateSector(0, 0).tiles.EditCell(1, 1)->AddBlock(Block(1.0f, 0.0f, 0));
  editor.cursor = editor.secondCorner = TilePos{0, 0, 1, 1};
  Frame({kKeyC});
  // Without control, C copies nothing.
  EXPECT_EQ(editor.clipboard.Width(), 0);
  // In object mode, even with control held, C still copies nothing.
  editor.Panels().OnModeClicked();
  input().control = true;
  Frame({kKeyC});
  input().control = false;
  EXPECT_EQ(editor.clipboard.Width(), 0);
}

// ---------------------------------------------------------------- cameras

TEST_F(EditorTest, OverviewCameraMovesWithTheArrowAndPageKeys) {
  input().held = {kKeyRightArrow, kKeyPageUp};
  // Half a second moves the overview 10 units along +x and 10 up in z, so both move at 20 units a
  // second.
  Frame({}, 0.5f);
  input().held.clear();
  EXPECT_EQ(editor.camera.GetPosition(), Vec3(10.0f, 0.0f, 15.0f));
  input().held = {kKeyUpArrow};
  // A quarter second of the up arrow moves 5 units toward -y, at the same speed.
  Frame({}, 0.25f);
  input().held.clear();
  EXPECT_EQ(editor.camera.GetPosition(), Vec3(10.0f, -5.0f, 15.0f));
}

TEST_F(EditorTest, FlyCameraStartsAboveTheOverviewAndFliesForward) {
  // The up vector is given unnormalised, (0, -5, 0); the end of this test shows the overview keeps
  // it as a unit vector.
  editor.camera.SetLookAt(Vec3(4.0f, 6.0f, 5.0f), Vec3(4.0f, 6.0f, 0.0f), Vec3(0.0f, -5.0f, 0.0f));
  editor.OnCamClicked();
  ASSERT_EQ(editor.flyCamera, 1);
  // The fly viewpoint starts at the overview's x and y at height 2, and the view camera follows
  // it.
  EXPECT_EQ(editor.flyViewpoint.GetPosition(), Vec3(4.0f, 6.0f, 2.0f));
  EXPECT_EQ(editor.camera.GetPosition(), Vec3(4.0f, 6.0f, 2.0f));

  input().held = {kKeyUpArrow};
  // At 20 units a second, half a second moves y from 6 to 6 - 10 = -4.
  Frame({}, 0.5f);  // 10 units along -y
  input().held.clear();
  EXPECT_NEAR(editor.flyViewpoint.GetPosition().x, 4.0f, 1e-4f);
  EXPECT_NEAR(editor.flyViewpoint.GetPosition().y, -4.0f, 1e-4f);
  EXPECT_NEAR(editor.camera.GetPosition().y, -4.0f, 1e-4f);

  // Back in the overview, the y the flight reached is kept while the height returns to 5.
  editor.OnCamClicked();
  EXPECT_EQ(editor.flyCamera, 0);
  EXPECT_NEAR(editor.camera.GetPosition().y, -4.0f, 1e-4f);
  EXPECT_EQ(editor.camera.GetPosition().z, 5.0f);
  EXPECT_EQ(editor.camera.GetUp(), Vec3(0.0f, -1.0f, 0.0f));  // kept as a unit vector
}

TEST_F(EditorTest, TheRightButtonTurnsTheFlyCamera) {
  editor.OnCamClicked();
  const Vec3 before = editor.flyViewpoint.GetTarget() - editor.flyViewpoint.GetPosition();
  input().held = {kKeyMouseButton2};
  input().mouseX = 400;  // 100 pixels right of the centre
  input().mouseY = 300;
  Frame({}, 1.0f);
  input().held.clear();
  const Vec3 after = editor.flyViewpoint.GetTarget() - editor.flyViewpoint.GetPosition();
  EXPECT_NE(after, before);
  // Only the direction's horizontal part changes, so the turn is about the vertical axis.
  EXPECT_NEAR(after.z, before.z, 1e-4f);  // about the vertical only
}

// ---------------------------------------------------------------- leaving

TEST_F(EditorTest, EscapeLeavesOnlyWhenNoTextFieldHasTheFocus) {
  editor.Panels().worldNameEdit->TakeFocus();
  // With a text field focused, Escape goes to the field and no state change is posted.
  Frame({kKeyEscape});
  EXPECT_TRUE(engine.PostsOf(event_name::kChangeState).empty());
  editor.view->TakeFocus();
  Frame({kKeyEscape});
  // With the view focused, one Escape posts exactly one change to GSMenu.
  EXPECT_EQ(engine.PostsOf(event_name::kChangeState), (std::vector<std::string>{"GSMenu"}));
}

// A renderer switched at run time: the world's vertex buffers go back to the renderer that goes
// while it runs, and the one that comes makes them again and gets the view's render states and
// the light the panels set last (not the start light), so the view looks as before the switch.
TEST_F(EditorTest, ARendererSwitchMakesTheWorldsBuffersAndTheViewLightAgain) {
  fakes::FakeTexture ground(64, 64, 7);
  engine.sections["Ground"] = ImageSection(&ground, 0, 0, 64, 64);
  Block textured(1.0f, 0.0f, kShapeSquare);
  textured.ceilingSection = "Ground";
  // Four textured squares in one row give the world vertex buffers to release and make again.
  for (int32_t x = 0; x < 4; ++x)
    if (Tile* tile = editor.world.GetOrCreateSector(0, 0).tiles.EditCell(x, 2)) tile->AddBlock(textured);
  editor.world.BuildGeometry(&renderer);
  // The colours are set through the panel fields, so the light after the switch must carry these
  // and not the start's FFC0C0C0.
  editor.Panels().ambientColourEdit->SetCaption("FF112233");
  editor.Panels().diffuseColourEdit->SetCaption("FF445566");
  editor.Panels().OnColorChanged();

  renderer.ClearCalls();
  // A second build gives the buffer count, measured on its own after the calls are cleared.
  editor.world.BuildGeometry(&renderer);
  const size_t made = renderer.Count("CreateVertexBuffer(");
  ASSERT_GT(made, 0u);
  renderer.ClearCalls();
  editor.OnRendererGoing(renderer);
  EXPECT_EQ(renderer.Count("ReleaseVertexBuffer("), made);
  // Releasing the world's buffers is the only thing done to the departing renderer.
  EXPECT_EQ(renderer.calls.size(), made) << "nothing else";

  fakes::RecordingRenderer next;
  // Starting the new renderer's handles at 1000 keeps them apart from the old renderer's, so a
  // release of an old handle would show.
  next.lastBuffer = 1000;  // its handles are not the last one's
  engine.renderer = &next;
  editor.OnRendererCame(next);
  EXPECT_EQ(next.Count("CreateVertexBuffer("), made);
  EXPECT_EQ(next.Count("ReleaseVertexBuffer("), 0u) << "the last renderer's handles mean nothing to this one";
  for (const std::string& call : {"SetRenderState(" + std::to_string(kRenderStateNoLighting) + ",1)",
                                  "SetRenderState(" + std::to_string(kRenderStateSpecular) + ",0)"}) {
    bool called = false;
    for (const std::string& seen : next.calls) called = called || seen == call;
    EXPECT_TRUE(called) << call;
  }
  ASSERT_EQ(next.Count("SetLight(0,"), 1u);
  // Exactly one light 0 is set: directional, with the diffuse and ambient values from the panel.
  EXPECT_EQ(next.Count("SetLight(0," + std::to_string(kLightDirectional) + ",0xFF445566,0xFF112233)"), 1u);
  // engine.renderer is pointed back at the fixture's renderer because `next` is destroyed at the
  // end of this scope, before TearDown runs.
  engine.renderer = &renderer;
}

TEST_F(EditorTest, DrawingShowsTheCursorBoxesAndGrowsTheWorldWhereTheCursorGoes) {
  editor.cursor = TilePos{3, 3, 0, 0};
  renderer.calls.clear();
  // Drawing with the cursor in sector (3, 3) creates that sector.
  editor.Render(renderer);
  EXPECT_NE(editor.world.FindSector(3, 3), nullptr);
  size_t boxes = 0;
  for (const std::string& call : renderer.calls)
    if (call.rfind("DrawBoundingBox", 0) == 0) ++boxes;
  EXPECT_EQ(boxes, 2u);
}

}  // namespace
