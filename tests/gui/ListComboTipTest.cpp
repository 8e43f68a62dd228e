// List box, list control, combo box and hot tip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/core/XML.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/Slider.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

class ListTest : public GuiTest {
 protected:
  // A list box at (0,0) 200 x 100 with a sunken 2-pixel border and 16-pixel rows.
  DefaultListBox* MakeList(int items, uint32_t style = listbox_style::kMouseSelects) {
    auto* list = new DefaultListBox(0, 0, 200, 100, 4, style);
    for (int i = 0; i < items; ++i) list->AddItem("item" + std::to_string(i), 100 + i);
    manager.AddChild(list);
    return list;
  }
  // Presses and releases over the list's row (client coordinates 2 + ...).
  void ClickRow(int row) { Click(20, 2 + row * 16 + 4); }
  // The list events (0x7000 to 0x7003) of one sender, in order.
  std::vector<int32_t> ListCodes(const Component* c) const {
    std::vector<int32_t> out;
    for (int32_t code : recorder.Codes(c))
      if (code >= gui_evt::kListSelection && code <= gui_evt::kListRowClick) out.push_back(code);
    return out;
  }
};

TEST_F(ListTest, DefaultListBoxTakesTheIdBeforeTheStyle) {
  DefaultListBox list(10, 10, 200, 100, 5, 0);
  EXPECT_EQ(list.ID, 5);
  EXPECT_EQ(list.Style, 0u);
  EXPECT_EQ(list.GetRowHeight(), 16);
}

TEST_F(ListTest, ClickSelectsAndASecondClickInTimeIsADoubleClick) {
  DefaultListBox* list = MakeList(3);
  ClickRow(1);
  ASSERT_EQ(list->GetSelected(), 1);
  EXPECT_EQ(recorder.With(gui_evt::kListSelection).back().p2, 101);
  system.now += 300;
  recorder.Clear();
  ClickRow(1);
  EXPECT_EQ(ListCodes(list), (std::vector<int32_t>{gui_evt::kListSelection, gui_evt::kListDoubleClick}));
  system.now += 2000;  // too late: only a selection
  recorder.Clear();
  ClickRow(1);
  EXPECT_EQ(recorder.Count(gui_evt::kListDoubleClick), 0u);
  EXPECT_EQ(recorder.Count(gui_evt::kListSelection), 1u);
  // The double-click time is the longest gap that still counts.
  for (auto [gap, doubleClick] : {std::pair{500u, true}, std::pair{501u, false}}) {
    system.now += gap;
    recorder.Clear();
    ClickRow(1);
    EXPECT_EQ(recorder.Count(gui_evt::kListDoubleClick), doubleClick ? 1u : 0u) << gap;
  }
  // The pointer passing below the last item forgets the first click.
  system.now += 2000;
  ClickRow(1);
  Mouse(20, 2 + 4 * 16 + 4, 0);  // past the third item
  system.now += 100;
  recorder.Clear();
  ClickRow(1);
  EXPECT_EQ(ListCodes(list), (std::vector<int32_t>{gui_evt::kListSelection}));
}

// A click picks the row shown under it, in a scrolled list and below a list control's header.
TEST_F(ListTest, AClickPicksTheRowShownUnderItInAScrolledListAndBelowAHeader) {
  DefaultListBox* box = MakeList(20);  // six 16-pixel rows shown
  box->Select(15);
  ASSERT_EQ(box->GetFirstItem(), 10);
  ClickRow(2);
  EXPECT_EQ(box->GetSelected(), 12);
  manager.Destroy(box);
  manager.Update(0.0f);

  // 12-pixel rows under a 12-pixel header: 15 rows shown.
  auto* ctrl = new DefaultListCtrl(0, 0, 304, 200, listctrl_style::kMouseSelects | listctrl_style::kHeader, 0);
  ctrl->AddColumn("Name", 100, 13);
  ctrl->AddColumn("Rest", -1, 13);
  for (int i = 0; i < 30; ++i) ctrl->AddRow("row" + std::to_string(i), i);
  manager.AddChild(ctrl);
  Click(150, 2 + 12 + 12 + 4);  // the second row shown
  EXPECT_EQ(ctrl->GetSelected(), 1);
  ctrl->Select(29);
  Click(150, 2 + 12 + 4);  // the first row shown is now 29 - 15 + 1
  EXPECT_EQ(ctrl->GetSelected(), 15);
}

TEST_F(ListTest, DraggingDoesNotSelectUntilTheButtonWasReleased) {
  DefaultListBox* list = MakeList(5);
  Mouse(20, 6, 0);
  Mouse(20, 6, 1);
  EXPECT_EQ(list->GetSelected(), 0);
  Mouse(20, 6 + 32, 1);  // still held
  EXPECT_EQ(list->GetSelected(), 0);
  EXPECT_EQ(list->GetHot(), 2);
  Mouse(20, 6 + 32, 0);
  Mouse(20, 6 + 32, 1);
  EXPECT_EQ(list->GetSelected(), 2);
}

TEST_F(ListTest, KeysMoveTheSelectionAndPassOnAtTheEnds) {
  DefaultListBox* list = MakeList(10);
  list->TakeFocus();
  struct Step {
    uint16_t key;
    int32_t selected;
    bool passedOn;
  };
  const Step steps[] = {
      {kKeyDownArrow, 0, false},  // from none to the first
      {kKeyUpArrow, 0, true},     // at the first: passed on
      {kKeyPageDown, 6, false},  // six rows fit
      {kKeyEnd, 9, false},
      {kKeyDownArrow, 9, true},
      {kKeyPadEnd, 9, true},  // already at the end: passed on
      {kKeyPageUp, 3, false},
      {kKeyPadHome, 0, false},
      {kKeyHome, 0, true},
      {kKeyPadEnd, 9, false},
      {kKeyPadPageUp, 3, false},
      {kKeyPageUp, 0, false},  // held at the first
      {kKeyPadPageDown, 6, false},
      {kKeyPageDown, 9, false},  // held at the last
      {kKeyPageDown, 9, false},
      {kKeyUpArrow, 8, false},
      {kKeyPadDown, 9, false},  // into the last
  };
  for (const Step& s : steps) {
    recorder.Clear();
    Key(s.key);
    EXPECT_EQ(list->GetSelected(), s.selected) << s.key;
    EXPECT_EQ(recorder.Count(gui_evt::kKeyDown), s.passedOn ? 1u : 0u) << s.key;
  }
  EXPECT_GT(list->GetFirstItem(), -1);
}

TEST_F(ListTest, AListThatFitsHidesItsScrollBar) {
  // Six rows fit in 96 pixels; six items need six rows, not seven.
  DefaultListBox* list = MakeList(6, listbox_style::kMouseSelects | listbox_style::kHideBar);
  EXPECT_EQ(list->GetScrollbar()->Width, 0);
  list->AddItem("seventh", 0);
  EXPECT_EQ(list->GetScrollbar()->Width, 20);
}

TEST_F(ListTest, SelectionScrollsIntoView) {
  DefaultListBox* list = MakeList(20);
  list->Select(15);
  EXPECT_EQ(list->GetFirstItem(), 10);
  list->Select(2);
  EXPECT_EQ(list->GetFirstItem(), 2);
  list->Select(25);  // beyond the items: nothing
  EXPECT_EQ(list->GetSelected(), 2);
  list->Select(-1);
  EXPECT_EQ(list->GetSelected(), -1);
  EXPECT_EQ(recorder.With(gui_evt::kListSelection).back().p1, -1);
}

TEST_F(ListTest, SeveralColumnsSelectByCellAndMoveByWholeRows) {
  DefaultListBox* list = MakeList(10, listbox_style::kMouseSelects | listbox_style::kColumns);
  list->SetItemSize(16, 50);  // 196 - 20 for the bar: three columns of 50
  EXPECT_EQ(list->GetColumns(), 3);
  Click(2 + 60, 2 + 20);  // column 1, row 1
  EXPECT_EQ(list->GetSelected(), 4);
  Rect r;
  ASSERT_TRUE(list->GetItemRect(4, r));
  EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{50, 16, 100, 32}));
  list->TakeFocus();
  Key(kKeyPadDown);
  EXPECT_EQ(list->GetSelected(), 7);
  recorder.Clear();
  Key(kKeyPadDown);  // no row below column 1 any more: passed on
  EXPECT_EQ(list->GetSelected(), 7);
  EXPECT_EQ(recorder.Count(gui_evt::kKeyDown), 1u);
  Key(kKeyPadUp);
  EXPECT_EQ(list->GetSelected(), 4);
  Click(2 + 160, 2 + 52);  // column 3 of row 3 lies past the last item
  EXPECT_EQ(list->GetSelected(), -1);
}

// The input device sends an arrow key both as a key and as a character; the manager moves
// the focus with the character unless the focus takes it.
TEST_F(ListTest, UpAndDownMoveInListsAndScrollBarsAndKeepTheFocusThere) {
  struct Case {
    const char* what;
    Component* (*make)();
  } cases[] = {
      {"list box",
       []() -> Component* {
         auto* list = new DefaultListBox(0, 200, 200, 100, 4, listbox_style::kMouseSelects);
         for (int i = 0; i < 3; ++i) list->AddItem("item" + std::to_string(i), i);
         return list;
       }},
      {"list control",
       []() -> Component* {
         auto* ctrl = new DefaultListCtrl(0, 200, 204, 100, listctrl_style::kMouseSelects, 4);
         ctrl->AddColumn("Name", -1, 13);
         for (int i = 0; i < 3; ++i) ctrl->AddRow("row" + std::to_string(i), i);
         return ctrl;
       }},
      {"scroll bar",
       []() -> Component* {
         auto* bar = new DefaultScrollbar(0, 200, 20, 100, 0, 4);
         bar->SetRange(0, 10, 1);
         return bar;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* above = new DefaultButton(0, 0, 80, 30, "above", 1, 0);
    auto* below = new DefaultButton(0, 450, 80, 30, "below", 2, 0);
    Component* control = c.make();
    manager.AddChild(above);
    manager.AddChild(control);
    manager.AddChild(below);
    control->TakeFocus();
    ASSERT_EQ(manager.GetFocus(), control);
    for (uint16_t arrow : {uint16_t(kKeyDownArrow), uint16_t(kKeyDownArrow), uint16_t(kKeyUpArrow)}) {
      Key(arrow);
      Char(arrow);
      EXPECT_EQ(manager.GetFocus(), control) << arrow;
    }
    if (auto* list = dynamic_cast<ListBox*>(control)) {
      EXPECT_EQ(list->GetSelected(), 0);
    }
    if (auto* ctrl = dynamic_cast<ListCtrl*>(control)) {
      EXPECT_EQ(ctrl->GetSelected(), 0);
    }
    if (auto* bar = dynamic_cast<Scrollbar*>(control)) {
      EXPECT_EQ(bar->GetPosition(), 1);
    }
    manager.SetFocus(nullptr);
    manager.DestroyChildren(false);
    manager.FlushDeletions();
  }
}

TEST_F(ListTest, ListControlColumnsAndRows) {
  DefaultListCtrl ctrl(0, 0, 304, 200, listctrl_style::kMouseSelects, 0);  // client 300 wide
  EXPECT_EQ(ctrl.AddRow("x", 0), -1);
  EXPECT_EQ(ctrl.GetRowCount(), 0);
  ctrl.AddColumn("Name", 100, 13);
  ctrl.AddColumn("Rest", -1, 13);
  EXPECT_EQ(ctrl.Columns()[1].width, 180);
  EXPECT_EQ(ctrl.Columns()[1].x, 100);
  ctrl.AddColumn("More", -1, 13);  // only the first column asking for the rest takes it
  EXPECT_EQ(ctrl.Columns()[1].width, 180);
  EXPECT_EQ(ctrl.Columns()[2].width, 0);
  EXPECT_EQ(ctrl.Columns()[2].x, 280);
  EXPECT_EQ(ctrl.AddRow("a", 7), 0);
  ctrl.SetCellText(0, 1, "b");
  EXPECT_EQ(ctrl.GetCellText(0, 1), "b");
  EXPECT_EQ(ctrl.GetCellData(0, 0), 7);
  EXPECT_EQ(ctrl.GetCellText(5, 0), "");
  EXPECT_EQ(ctrl.FindRow(1, "b"), 0);
}

// Drawing is clipped to the rows: of a text longer than a row shows from its cell on, only
// the part that can be seen goes to the renderer, up to the character the row's edge cuts.
TEST_F(ListTest, ListsDrawOfALongTextWhatTheRowShows) {
  auto texts = [](const fakes::RecordingRenderer& r) {
    std::vector<std::string> drawn;
    for (const std::string& call : r.calls)
      if (call.rfind("DrawText(", 0) == 0) drawn.push_back(call.substr(9, call.find(',', 9) - 9) + ":" +
                                                             call.substr(call.find(',', call.find(',', call.find(',') + 1) + 1) + 1));
    return drawn;
  };
  DefaultListCtrl ctrl(0, 0, 304, 200, listctrl_style::kMouseSelects, 0);  // rows 280 wide beside the bar
  manager.AddChild(&ctrl);  // the GUI's fixed-width font measures the rows
  ctrl.AddColumn("Name", 100, 13);
  ctrl.AddColumn("Rest", -1, 13);
  ctrl.AddRow("short", 0);
  ctrl.SetCellText(0, 1, std::string(100000, 'x'));
  ctrl.AddRow(std::string(5000, 'y'), 1);  // stops at its column's edge
  fakes::RecordingRenderer renderer;
  ctrl.DrawAt(renderer, 0, 0);
  EXPECT_EQ(texts(renderer), (std::vector<std::string>{"Fixed:short,0xFF000000)",
                                                        "Fixed:" + std::string(23, 'x') + ",0xFF000000)",
                                                        "Fixed:" + std::string(13, 'y') + ",0xFF000000)",
                                                        "Fixed:,0xFF000000)"}));
  EXPECT_EQ(ctrl.GetCellText(0, 1).size(), 100000u);  // the row keeps its text whole

  DefaultListBox box(0, 0, 204, 100, 0, 0);  // items 180 wide beside the bar
  manager.AddChild(&box);
  box.AddItem("item", 0);
  box.AddItem(std::string(3000, 'z'), 1);
  renderer.ClearCalls();
  box.DrawAt(renderer, 0, 0);
  std::vector<std::string> drawn = texts(renderer);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].substr(0, 11), "Fixed:item,");
  EXPECT_EQ(drawn[1].substr(0, 6 + 24), "Fixed:" + std::string(23, 'z') + ",");
}

// A row shows one line of each cell, clipped to the row and to its column: what follows a line
// break is not drawn (it would stand over the rows around), and a text wider than its column is
// drawn with the renderer's clip cut to the cell, then the clip is given back.
TEST_F(ListTest, ACellShowsOneLineClippedToItsRowAndItsColumn) {
  DefaultListCtrl ctrl(0, 0, 304, 200, listctrl_style::kMouseSelects | listctrl_style::kHeader, 0);
  manager.AddChild(&ctrl);
  ctrl.AddColumn("Date", 100, 13);
  ctrl.AddColumn("Name", -1, 13);
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "NAME\n";
  ctrl.AddRow("new\nline.sav", 0);
  ctrl.SetCellText(0, 1, lines);
  ctrl.AddRow("carriage\r\nreturn", 1);
  ctrl.SetCellText(1, 1, "plain");
  ctrl.AddRow(std::string(40, 'y'), 2);  // wider than its column
  fakes::RecordingRenderer renderer;
  renderer.viewport = Viewport{30, 40, 600, 400, 0.0f, 1.0f};  // the list's own clip
  ctrl.DrawAt(renderer, 50, 60);

  Rect wide;
  ASSERT_TRUE(ctrl.GetCellRect(2, 0, wide));
  const std::string clip = "SetViewport(" + std::to_string(50 + wide.left) + "," + std::to_string(60 + wide.top) + "," +
                           std::to_string(wide.right - wide.left) + "," + std::to_string(wide.bottom - wide.top) + ")";
  std::vector<std::string> drawn;
  for (const std::string& call : renderer.calls) {
    if (call.rfind("SetViewport(", 0) == 0) drawn.push_back(call);
    if (call.rfind("DrawText(", 0) == 0) {
      const size_t text = call.find(',', call.find(',', call.find(',') + 1) + 1) + 1;
      drawn.push_back(call.substr(text, call.rfind(',') - text));
    }
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"Date", "Name", "new", "NAME", "carriage", "plain", clip,
                                             std::string(13, 'y'), "SetViewport(30,40,600,400)", ""}));
  EXPECT_EQ(ctrl.GetCellText(0, 1), lines);  // the row keeps its text whole
}

TEST_F(ListTest, ListControlSecondClickGivesRowClickAndDoubleClickButNoSecondSelection) {
  auto* ctrl = new DefaultListCtrl(0, 0, 304, 200, listctrl_style::kMouseSelects, 0);
  ctrl->AddColumn("Name", 100, 13);
  ctrl->AddColumn("Rest", -1, 13);
  for (int i = 0; i < 3; ++i) ctrl->AddRow("row" + std::to_string(i), i);
  manager.AddChild(ctrl);
  Click(150, 2 + 12 + 4);  // row 1, column 1
  EXPECT_EQ(ListCodes(ctrl), (std::vector<int32_t>{gui_evt::kListSelection, gui_evt::kListRowClick}));
  EXPECT_EQ(recorder.With(gui_evt::kListRowClick)[0].p2, 1);
  recorder.Clear();
  system.now += 100;
  Click(150, 2 + 12 + 4);
  EXPECT_EQ(ListCodes(ctrl), (std::vector<int32_t>{gui_evt::kListRowClick, gui_evt::kListDoubleClick}));
  ctrl->TakeFocus();
  Key(kKeyEnter);
  EXPECT_EQ(recorder.With(gui_evt::kListEnter).back().p1, 1);
}

// Without mouse selection a list control only tells which row was clicked.
TEST_F(ListTest, AListControlThatDoesNotSelectWithTheMouseReportsTheRowClick) {
  auto* ctrl = new DefaultListCtrl(0, 0, 304, 200, 0, 0);
  ctrl->AddColumn("Name", 100, 13);
  ctrl->AddColumn("Rest", -1, 13);
  for (int i = 0; i < 3; ++i) ctrl->AddRow("row" + std::to_string(i), i);
  manager.AddChild(ctrl);
  Click(50, 2 + 12 + 4);  // row 1, column 0
  EXPECT_EQ(ListCodes(ctrl), (std::vector<int32_t>{gui_evt::kListRowClick}));
  EXPECT_EQ(ctrl->GetSelected(), -1);
  const auto clicks = recorder.With(gui_evt::kListRowClick);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].p1, 1);
  EXPECT_EQ(clicks[0].p2, 0);
}

// A font sets the rows to its height and the header two pixels higher.
TEST_F(ListTest, AListControlsFontSetsItsRowAndHeaderHeights) {
  DefaultListCtrl ctrl(0, 0, 304, 200, listctrl_style::kHeader, 0);
  fakes::FixedFont tall{8, 21, "Tall"};
  ctrl.SetFont(&tall);
  EXPECT_EQ(ctrl.GetRowHeight(), 21);
  EXPECT_EQ(ctrl.GetHeaderHeight(), 23);
  fakes::FixedFont tiny{8, 2, "Tiny"};
  ctrl.SetFont(&tiny);
  EXPECT_EQ(ctrl.GetRowHeight(), 4);
  EXPECT_EQ(ctrl.GetHeaderHeight(), 6);
}

TEST_F(ListTest, ListControlKeysMoveOneRowAtATimeAndPassOnAtTheEnds) {
  auto* ctrl = new DefaultListCtrl(0, 0, 304, 200, listctrl_style::kMouseSelects, 0);  // 16 rows of 12 fit
  ctrl->AddColumn("Name", 100, 13);
  ctrl->AddColumn("Rest", -1, 13);
  for (int i = 0; i < 30; ++i) ctrl->AddRow("row" + std::to_string(i), i);
  manager.AddChild(ctrl);
  ctrl->TakeFocus();
  struct Step {
    uint16_t key;
    int32_t selected;
    bool passedOn;
  };
  const Step steps[] = {
      {kKeyEnter, -1, true},  // nothing selected: passed on
      {kKeyDownArrow, 0, false},
      {kKeyUpArrow, 0, true},
      {kKeyPageDown, 16, false},
      {kKeyPadDown, 17, false},
      {kKeyEnd, 29, false},
      {kKeyDownArrow, 29, true},
      {kKeyPageUp, 13, false},
      {kKeyPadUp, 12, false},
      {kKeyHome, 0, false},
      {kKeyHome, 0, true},
      {kKeyPadPageDown, 16, false},
      {kKeyPageDown, 29, false},  // no row 32: the last
      {kKeyPadPageDown, 29, false},
      {kKeyPageUp, 13, false},
      {kKeyPadPageUp, 0, false},  // held at the first
      {kKeyPadEnd, 29, false},
      {kKeyPadUp, 28, false},
      {kKeyDownArrow, 29, false},  // into the last
      {kKeyPadHome, 0, false},
  };
  for (const Step& s : steps) {
    recorder.Clear();
    Key(s.key);
    EXPECT_EQ(ctrl->GetSelected(), s.selected) << s.key;
    EXPECT_EQ(recorder.Count(gui_evt::kKeyDown), s.passedOn ? 1u : 0u) << s.key;
  }
  EXPECT_EQ(recorder.Count(gui_evt::kListEnter), 0u);
}

// ---------------------------------------------------------------- combo box

class ComboTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    manager.OnDisplayResize(800, 600);
  }
  DefaultComboBox* MakeCombo(int y, int items) {
    auto* combo = new DefaultComboBox(100, y, 150, 20, nullptr, 8);
    for (int i = 0; i < items; ++i) combo->AddItem("choice" + std::to_string(i), 10 + i);
    manager.AddChild(combo);
    return combo;
  }
};

TEST_F(ComboTest, DropDownPlacesTheListBelowAndShortensItNearTheBottom) {
  DefaultComboBox* combo = MakeCombo(100, 5);
  combo->DropDown();
  ASSERT_TRUE(combo->IsDropped());
  DefaultListBox* list = combo->GetList();
  EXPECT_TRUE(manager.HasChild(list));
  EXPECT_EQ(list->X, 100);
  EXPECT_EQ(list->Y, 120);
  EXPECT_EQ(list->Height, 5 * 20 + 2);  // whole rows plus the flat edge
  EXPECT_EQ(manager.GetFocus(), list);
  combo->CloseUp();
  EXPECT_FALSE(manager.HasChild(list));
  EXPECT_EQ(manager.GetFocus(), combo);

  DefaultComboBox* low = MakeCombo(530, 5);  // 50 pixels left under it: two rows
  low->DropDown();
  EXPECT_EQ(low->GetList()->Height, 2 * 20 + 2);
}

TEST_F(ComboTest, ClickingTheButtonDropsAndChoosingAnItemClosesAndReports) {
  DefaultComboBox* combo = MakeCombo(100, 3);
  Mouse(240, 110, 0);
  Click(240, 110);  // the drop button
  ASSERT_TRUE(combo->IsDropped());
  Mouse(150, 120 + 1 + 20 + 5, 0);
  Mouse(150, 120 + 1 + 20 + 5, 1);  // row 1 of the list
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(combo->GetEdit()->GetCaption(), "choice1");
  const auto picked = recorder.With(gui_evt::kComboSelection);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].p1, 1);
  EXPECT_EQ(picked[0].p2, 11);
  Mouse(150, 126, 0);
  // The same item again still reports and closes.
  Mouse(240, 110, 0);
  Click(240, 110);
  ASSERT_TRUE(combo->IsDropped());
  Mouse(150, 146, 0);
  Mouse(150, 146, 1);
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(recorder.Count(gui_evt::kComboSelection), 2u);
}

// Every editor combo box sits on a panel; the dropped list reaches below the combo box over
// the panel, which came earlier in the root's children.
TEST_F(ComboTest, InsideAPanelItsDroppedListIsPickedFrom) {
  auto* panel = new Screen(50, 50, 400, 400, 0);
  manager.AddChild(panel);
  auto* combo = new DefaultComboBox(50, 50, 150, 20, nullptr, 8);  // at 100, 100 on screen
  for (int i = 0; i < 3; ++i) combo->AddItem("choice" + std::to_string(i), 10 + i);
  panel->AddChild(combo);
  Mouse(240, 110, 0);
  Click(240, 110);
  ASSERT_TRUE(combo->IsDropped());
  ASSERT_EQ(combo->GetList()->Y, 120);
  Mouse(150, 120 + 1 + 40 + 5, 0);
  Mouse(150, 120 + 1 + 40 + 5, 1);  // row 2 of the list, over the panel
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(combo->GetEdit()->GetCaption(), "choice2");
  Mouse(150, 166, 0);
  // Closed, the list takes nothing: the panel under the point is hit again.
  EXPECT_EQ(manager.FindChildAt(Point{150, 166}, false, true), panel);
}

TEST_F(ComboTest, TheFocusGoingElsewhereClosesTheList) {
  DefaultComboBox* combo = MakeCombo(100, 3);
  auto* other = new DefaultButton(400, 400, 50, 20, "x", 0, 0);
  manager.AddChild(other);
  combo->DropDown();
  other->TakeFocus();
  EXPECT_FALSE(combo->IsDropped());
  // The focus going to a part of the combo box itself leaves the list open.
  Mouse(120, 110, 0);  // the pointer over it, no button held: armed again
  combo->DropDown();
  ASSERT_TRUE(combo->IsDropped());
  Component* dropButton = nullptr;
  for (Component* part : combo->Children())
    if (dynamic_cast<DefaultButton*>(part) != nullptr) dropButton = part;
  ASSERT_NE(dropButton, nullptr);
  dropButton->TakeFocus();
  EXPECT_TRUE(combo->IsDropped());
}

// Choosing nothing empties the field and reports index -1 with data 0; disabling the combo box
// disables its parts and its list.
TEST_F(ComboTest, SelectingNothingEmptiesTheFieldAndDisablingReachesEveryPart) {
  DefaultComboBox* combo = MakeCombo(100, 3);
  combo->Select(1);
  EXPECT_EQ(combo->GetEdit()->GetCaption(), "choice1");
  recorder.Clear();
  combo->Select(-1);
  EXPECT_EQ(combo->GetEdit()->GetCaption(), "");
  const auto picked = recorder.With(gui_evt::kComboSelection);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].p1, -1);
  EXPECT_EQ(picked[0].p2, 0);
  combo->Enable(false);
  std::vector<Component*> parts = combo->Children();  // its field and its drop button
  parts.push_back(combo->GetList());
  ASSERT_EQ(parts.size(), 3u);
  for (Component* part : parts) EXPECT_NE(part->Flags & gui_flag::kDisabled, 0u) << part->GetName();
  combo->Enable(true);
  for (Component* part : parts) EXPECT_EQ(part->Flags & gui_flag::kDisabled, 0u) << part->GetName();
}

TEST_F(ComboTest, DestroyedWhileDroppedItTakesItsListAlong) {
  DefaultComboBox* combo = MakeCombo(100, 3);
  combo->DropDown();
  DefaultListBox* list = combo->GetList();
  ASSERT_TRUE(manager.HasChild(list));
  manager.Destroy(combo);
  manager.Update(0.0f);
  EXPECT_TRUE(manager.Children().empty());
  EXPECT_EQ(manager.GetFocus(), nullptr);
  Mouse(150, 130, 0);  // nothing left to route to
  Mouse(150, 130, 1);
}

TEST_F(ComboTest, DeletedDirectlyWhileDroppedLeavesTheRootClean) {
  DefaultComboBox* combo = MakeCombo(100, 3);
  combo->DropDown();
  manager.RemoveChild(combo);
  delete combo;
  EXPECT_TRUE(manager.Children().empty());
}

// ---------------------------------------------------------------- hot tip

class TipTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    manager.OnDisplayResize(800, 600);
  }
};

TEST_F(TipTest, ShowsCentredAboveItsTargetAfterTheDelay) {
  auto* button = new DefaultButton(300, 300, 100, 30, "Go", 21, 0);
  manager.AddChild(button);
  auto* tip = new DefaultHottip("Start", 0);  // 5 x 8 + 4 wide, 16 + 4 high
  tip->SetAttachTo(21);
  manager.AddChild(tip);
  ASSERT_EQ(tip->GetTarget(), button);
  EXPECT_EQ(tip->Width, 44);
  EXPECT_EQ(tip->Height, 20);
  Mouse(320, 310, 0);  // enters the button
  manager.Update(0.25f);
  EXPECT_FALSE(tip->IsVisible());
  manager.Update(0.25f);
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_EQ(tip->X, 300 + (100 - 44) / 2);
  EXPECT_EQ(tip->Y, 300 - 20 - 2);
  Mouse(600, 500, 0);  // leaves
  EXPECT_FALSE(tip->IsVisible());
  // Coming back counts the delay from the start again.
  Mouse(320, 310, 0);
  manager.Update(0.25f);
  Mouse(600, 500, 0);
  Mouse(320, 310, 0);
  manager.Update(0.25f);
  EXPECT_FALSE(tip->IsVisible());
  manager.Update(0.25f);
  EXPECT_TRUE(tip->IsVisible());
}

TEST_F(TipTest, StaysInsideTheScreenAndHidesWithItsTarget) {
  auto* corner = new DefaultButton(0, 0, 20, 20, "c", 22, 0);
  manager.AddChild(corner);
  auto* tip = new DefaultHottip("A long explanation", 0);
  manager.AddChild(tip);
  tip->SetTarget(corner);
  Mouse(5, 5, 0);
  manager.Update(1.0f);
  ASSERT_TRUE(tip->IsVisible());
  EXPECT_EQ(tip->X, 10);
  EXPECT_EQ(tip->Y, 10);
  corner->Enable(false);
  manager.Update(0.01f);
  EXPECT_FALSE(tip->IsVisible());
  // Near the bottom: once the tip's foot passes 30 pixels above it, the tip sits 20 above it.
  struct Case {
    int32_t targetTop;
    int32_t tipTop;
  };
  for (const Case c : {Case{570, 548}, Case{572, 550}, Case{573, 560}, Case{590, 560}}) {
    auto* low = new DefaultButton(300, c.targetTop, 20, 10, "l", 0, 0);
    manager.AddChild(low);
    tip->SetTarget(low);  // 20 high: above the target it would start at targetTop - 22
    EXPECT_EQ(tip->Y, c.tipTop) << c.targetTop;
    tip->SetTarget(nullptr);
    manager.Destroy(low);
    manager.Update(0.0f);
  }
}

// The delay counts whole milliseconds: each update adds its time cut to the millisecond.
TEST_F(TipTest, ShowsAtTheUpdateWhoseWholeMillisecondsReachTheDelay) {
  struct Case {
    int updatesPerSecond;
    int showsAt;  // 500 ms in steps of 1000 / rate, cut
  };
  for (const Case c : {Case{60, 32}, Case{100, 50}, Case{30, 16}, Case{7, 4}}) {
    SCOPED_TRACE(c.updatesPerSecond);
    auto* button = new DefaultButton(300, 300, 100, 30, "Go", 0, 0);
    manager.AddChild(button);
    auto* tip = new DefaultHottip("Start", 0);
    manager.AddChild(tip);
    tip->SetTarget(button);
    Mouse(320, 310, 0);
    const float step = 1.0f / float(c.updatesPerSecond);
    for (int i = 1; i < c.showsAt; ++i) tip->Update(step);
    EXPECT_FALSE(tip->IsVisible());
    tip->Update(step);
    EXPECT_TRUE(tip->IsVisible());
    Mouse(700, 100, 0);
    manager.Destroy(tip);
    manager.Destroy(button);
    manager.Update(0.0f);
  }
}

// A tip inside a panel on the right of the screen stays on the screen, not only on its panel's
// first 800 pixels.
TEST_F(TipTest, InsideAPanelStaysOnTheScreen) {
  auto* panel = new Screen(600, 0, 200, 600, 0);
  manager.AddChild(panel);
  auto* button = new DefaultButton(150, 100, 50, 20, "b", 0, 0);
  panel->AddChild(button);
  auto* tip = new DefaultHottip("A long explanation", 0);  // 18 x 8 + 4 wide
  panel->AddChild(tip);
  tip->SetTarget(button);
  Mouse(770, 110, 0);
  manager.Update(1.0f);
  ASSERT_TRUE(tip->IsVisible());
  const Rect onScreen = tip->GetRootRect();
  EXPECT_EQ(onScreen.right, 800 - 10);
  EXPECT_EQ(onScreen.top, 100 - 20 - 2);
  // Against the screen's left edge too, wherever the panel puts its origin.
  panel->Move(-100, 0);
  ASSERT_TRUE(tip->IsVisible());
  tip->Reposition();
  EXPECT_EQ(tip->GetRootRect().left, 10);
}

// A tip of one centred line is its text and 2 pixels all round; a disabled tip does not stay.
TEST_F(TipTest, ACentredTipIsItsTextWithAMarginAndADisabledOneHides) {
  auto* button = new DefaultButton(300, 300, 100, 30, "Go", 0, 0);
  manager.AddChild(button);
  auto* tip = new DefaultHottip("Start", 0);
  manager.AddChild(tip);
  tip->SetTarget(button);
  tip->SetTextAlignment(15);
  EXPECT_EQ(tip->Width, 5 * 8 + 4);
  EXPECT_EQ(tip->Height, 16 + 4);
  Mouse(320, 310, 0);
  manager.Update(1.0f);
  ASSERT_TRUE(tip->IsVisible());
  tip->Enable(false);
  manager.Update(0.01f);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(TipTest, NeverTakesTheMouse) {
  auto* button = new DefaultButton(100, 100, 100, 30, "Go", 23, 0);
  auto* tip = new DefaultHottip("x", 0);
  manager.AddChild(tip);  // added first, so it would win the hit test
  manager.AddChild(button);
  tip->Show(true);
  tip->Move(100, 100);
  tip->Resize(100, 30);
  Click(120, 110);
  EXPECT_EQ(recorder.With(gui_evt::kClicked).size(), 1u);
}

TEST_F(TipTest, TipAndTargetUnlinkWhicheverGoesFirst) {
  auto* target = new DefaultButton(0, 0, 10, 10, "t", 0, 0);
  auto* tip = new DefaultHottip("x", 0);
  manager.AddChild(target);
  manager.AddChild(tip);
  tip->SetTarget(target);
  manager.Destroy(tip);
  manager.Update(0.0f);
  EXPECT_FALSE(target->HasListener(tip));
  target->Move(5, 5);  // would reach a deleted tip otherwise

  auto* tip2 = new DefaultHottip("y", 0);
  manager.AddChild(tip2);
  tip2->SetTarget(target);
  manager.Destroy(target);
  manager.Update(0.0f);
  EXPECT_EQ(tip2->GetTarget(), nullptr);
  tip2->Update(1.0f);  // no target: nothing happens
  EXPECT_FALSE(tip2->IsVisible());
}

TEST_F(TipTest, RegisteredByNameAndSavesItsAttachment) {
  std::unique_ptr<Prototype> made = ClassFactory::Create("Hottip");
  auto* tip = dynamic_cast<DefaultHottip*>(made.get());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetName(), "Hottip");
  tip->SetAttachTo(77);
  XMLElement element("Hottip");
  tip->SaveToXML(element);
  EXPECT_EQ(element.Attribute("AttachTo"), "77");
  EXPECT_EQ(element.Attribute("Class"), "Hottip");
  DefaultHottip loaded("", 0);
  loaded.LoadFromXML(element);
  EXPECT_EQ(loaded.GetAttachTo(), 77);
}

TEST_F(TipTest, ALabelIsNeverAFocusStop) {
  auto* label = new DefaultLabel(0, 0, 100, 20, "Name", 0);
  auto* button = new DefaultButton(0, 40, 100, 20, "OK", 0, 0);
  manager.AddChild(label);
  manager.AddChild(button);
  Click(10, 10);
  EXPECT_EQ(manager.GetFocus(), nullptr);
  button->TakeFocus();
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus(), button);
}

}  // namespace
