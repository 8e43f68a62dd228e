// The world editor's two panels as a table: where every control stands inside its panel, how
// large it is, and the hot-tip that explains it (none where the panel offers none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/StateStack.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "game/editor/GSEdit.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/FakeGameContext.h"

namespace {

// Fixture that runs the world editor on a state stack with a fake engine; the stack gets the
// engine before the editor is given the stack as owner and initialised, and Exit runs before the
// base teardown.
class EditorPanelLayout : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    stack.SetEngine(&engine);
    editor.SetOwner(&stack);
    // The tests read the editor's panels as soon as SetUp returns, so Init must already have built
    // them by then.
    editor.Init();
  }
  void TearDown() override {
    editor.Exit();
    GuiTest::TearDown();
  }

  // The texts of the hot-tips that the panel attaches to `control`.
  static std::vector<std::string> TipsOf(const Screen* panel, const Component* control) {
    // Only the panel's direct children are searched; a control with two hot-tips yields two
    // entries, so the expected list of one entry fails for it.
    std::vector<std::string> tips;
    for (Component* child : panel->Children())
      if (auto* tip = dynamic_cast<Hottip*>(child); tip != nullptr && tip->GetTarget() == control)
        tips.push_back(tip->CaptionText());
    return tips;
  }

  // One expected control: its rectangle is relative to the panel, and `what` names the trace; it
  // is compared with the caption only when `captioned` is set.
  struct Place {
    const char* what;  // the caption the control shows, when it shows one of its own
    const Component* control;
    int32_t x, y, width, height;
    const char* tip;  // null: no hot-tip at all
    bool captioned = false;
  };
  // An ASSERT failure on a null control returns from this function, so the places listed after it
  // go unchecked.
  void ExpectPlaces(const Screen* panel, const std::vector<Place>& places) {
    for (const Place& p : places) {
      SCOPED_TRACE(p.what);
      ASSERT_NE(p.control, nullptr);
      EXPECT_EQ(p.control->GetParent(), panel);
      EXPECT_EQ(p.control->X, p.x);
      EXPECT_EQ(p.control->Y, p.y);
      EXPECT_EQ(p.control->Width, p.width);
      EXPECT_EQ(p.control->Height, p.height);
      // A null tip expects no hot-tip at all, while "" expects exactly one with empty text, as the
      // object panel's parameter edits have.
      const std::vector<std::string> expected =
          p.tip == nullptr ? std::vector<std::string>{} : std::vector<std::string>{p.tip};
      EXPECT_EQ(TipsOf(panel, p.control), expected);
      if (p.captioned) {
        EXPECT_EQ(p.control->CaptionText(), p.what);
      }
    }
  }

  FakeGameContext engine;
  StateStack stack;
  GSEdit editor;
};

// The block panel is 200 wide and its rows are 20 high; for example, Save at x 0 and Load at x
// 100, each 100 wide, fill the row at y 20 between them.
TEST_F(EditorPanelLayout, BlockPanelControlsStandAtTheirPlacesWithTheirHotTips) {
  EditorPanels& e = editor.Panels();
  ExpectPlaces(e.blockPanel, {
      {"status", e.statusLabel, 0, 0, 200, 20, nullptr},
      {"Save", e.saveButton, 0, 20, 100, 20, nullptr, true},
      {"Load", e.loadButton, 100, 20, 100, 20, nullptr, true},
      {"world name", e.worldNameEdit, 0, 40, 200, 20, "World Name"},
      {"diffuse", e.diffuseColourEdit, 0, 60, 100, 20, "Diffuse Color"},
      {"ambient", e.ambientColourEdit, 100, 60, 100, 20, "Ambient Color"},
      {"Auto-Fix", e.autoFixButton, 0, 80, 80, 20, nullptr, true},
      {"ROL", e.rotateLeftButton, 120, 80, 40, 20, nullptr, true},
      {"ROR", e.rotateRightButton, 160, 80, 40, 20, nullptr, true},
      {"block list", e.blockList, 0, 100, 60, 100, nullptr},
      {"top", e.topHeightEdit, 60, 100, 60, 20, "Block Top Height"},
      {"+", e.addBlockButton, 120, 100, 40, 20, nullptr, true},
      {"-", e.removeBlockButton, 160, 100, 40, 20, nullptr, true},
      {"bottom", e.bottomHeightEdit, 60, 120, 60, 20, "Block Bottom Height"},
      {"Low", e.lowerAreaButton, 120, 120, 40, 20, nullptr, true},
      {"Rai", e.raiseAreaButton, 160, 120, 40, 20, nullptr, true},
      {"shape", e.shapeCombo, 60, 140, 140, 20, nullptr},
      {"ceiling", e.ceilingSectionCombo, 60, 160, 140, 20, "Ceiling Section"},
      {"floor", e.floorSectionCombo, 60, 180, 140, 20, "Floor Section"},
      {"N wall", e.wallSectionCombos[0], 60, 200, 140, 20, "N Wall Section"},
      {"E wall", e.wallSectionCombos[1], 60, 220, 140, 20, "E Wall Section"},
      {"S wall", e.wallSectionCombos[2], 60, 240, 140, 20, "S Wall Section"},
      {"W wall", e.wallSectionCombos[3], 60, 260, 140, 20, "W Wall Section"},
      {"description", e.descriptionEdit, 0, 280, 200, 20, "World Description"},
      {"Cam", e.camButton, 0, 320, 50, 20, nullptr, true},
      {"Mode", e.blockModeButton, 50, 320, 50, 20, nullptr, true},
      {"Val.", e.validateButton, 100, 320, 50, 20, nullptr, true},
      {"door target", e.doorTargetEdit, 100, 340, 100, 20, "Door Target"},
      {"Enter Door", e.enterDoorButton, 0, 360, 100, 20, "Enter current door", true},
      {"door x", e.doorTargetXEdit, 100, 360, 50, 20, "Door Target X"},
      {"door y", e.doorTargetYEdit, 150, 360, 100, 20, "Door Target Y"},
      {"N", e.doorSideChecks[0], 0, 380, 50, 20, nullptr, true},
      {"E", e.doorSideChecks[1], 50, 380, 50, 20, nullptr, true},
      {"S", e.doorSideChecks[2], 100, 380, 50, 20, nullptr, true},
      {"W", e.doorSideChecks[3], 150, 380, 50, 20, nullptr, true},
      {"!Wlk", e.notWalkableCheck, 0, 400, 50, 20, "Non Walkable", true},
      {"Indoor", e.indoorCheck, 0, 440, 100, 20, nullptr, true},
  });
}

// The object panel has the same 200 width; its pose edits start at x 50 and leave room on the left
// for the row captions checked below.
TEST_F(EditorPanelLayout, ObjectPanelControlsStandAtTheirPlacesWithTheirHotTips) {
  EditorPanels& e = editor.Panels();
  ExpectPlaces(e.objectPanel, {
      {"label", e.objectPanelLabel, 0, 0, 200, 20, nullptr},
      {"Mode", e.objectModeButton, 50, 20, 50, 20, nullptr, true},
      {"object type", e.objectTypeCombo, 0, 40, 180, 20, "Object Type"},
      {"+", e.createObjectButton, 180, 40, 20, 20, "Create Object", true},
      {"x", e.objectPositionEdits[0], 50, 60, 50, 20, nullptr},
      {"y", e.objectPositionEdits[1], 100, 60, 50, 20, nullptr},
      {"z", e.objectPositionEdits[2], 150, 60, 50, 20, nullptr},
      {"Y angle", e.yAngleEdit, 50, 80, 50, 20, "Y Angle"},
      {"Z angle", e.zAngleEdit, 100, 80, 50, 20, "Z Angle"},
      // The delete button's tip says "Create Object" as the panel always has.
      {"-", e.deleteObjectButton, 180, 100, 20, 20, "Create Object", true},
      {"Extradata", e.extradataCheck, 0, 120, 100, 20, nullptr, true},
      {"Index: 0", e.extradataIndexLabel, 100, 120, 100, 20, nullptr, true},
      {"extradata type", e.extradataTypeCombo, 0, 140, 200, 20, nullptr},
      {"param 1", e.param1Edit, 0, 160, 200, 20, ""},
      {"param 2", e.param2Edit, 0, 180, 200, 20, ""},
      {"param 3", e.param3Edit, 0, 200, 200, 20, ""},
      {"text", e.extradataTextEdit, 0, 220, 200, 200, ""},
  });
  // The two caption labels of the pose rows.
  std::vector<std::string> rowLabels;
  // Labels at x 0 with width 50 are the captions to the left of the pose rows; pairing each
  // caption with its y ties it to the row at 60 or 80.
  for (Component* child : e.objectPanel->Children())
    if (dynamic_cast<Label*>(child) != nullptr && child->X == 0 && child->Width == 50)
      rowLabels.push_back(child->CaptionText() + "@" + std::to_string(child->Y));
  // Exactly two such labels must exist, in child order, with the position row above the direction
  // row.
  EXPECT_EQ(rowLabels, (std::vector<std::string>{"Obj.Pos@60", "Obj.Dir@80"}));
  // The four per-type tips start empty, aligned with 16.
  for (DefaultHottip* tip : e.extradataTips) EXPECT_EQ(tip->TextAlignment, 16u);
}

// The view takes x 0 to 600 and both panels share x 600 to 800 at full height, so only one panel
// may be visible at a time; the block panel starts shown.
TEST_F(EditorPanelLayout, TheScreensSplitTheWindowIntoViewAndPanel) {
  struct Case {
    const char* what;
    const Screen* screen;
    int32_t x, width;
    bool shown;
  };
  const Case cases[] = {{"view", editor.view, 0, 600, true},
                        {"block panel", editor.Panels().blockPanel, 600, 200, true},
                        {"object panel", editor.Panels().objectPanel, 600, 200, false}};
  // Every screen starts at y 0 with height 600, so the three cases differ only in x, width and
  // whether they are shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.screen->X, c.x);
    EXPECT_EQ(c.screen->Y, 0);
    EXPECT_EQ(c.screen->Width, c.width);
    EXPECT_EQ(c.screen->Height, 600);
    EXPECT_EQ(c.screen->IsVisible(), c.shown);
  }
}

}  // namespace
