// Shared fixture of the front-end screens: a state on a stack whose engine is the fake game
// context, the one GUI manager following it, and a clean-up that lets the manager delete what
// the screen asked it to destroy. Beside it, the game's code as these screens reach it (a fake
// SaveGameAccess) and a stand-in for the game-play state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/StateStack.h"
#include "engine/core/NativePath.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/ListBox.h"
#include "game/shell/SaveGameAccess.h"
#include "tests/support/FakeGameContext.h"
#include "tests/support/FakeSaveAccess.h"

namespace frontendtest {

using ::FakeSaveAccess;

// The pale lists of the options and load screens: a teal header and rows on a deep blue face,
// each cell drawn once in the rows' pale blue, with no drop shadow, left and vertically centred
// in its row (alignment 13); white for the selected row and the row under the pointer.
inline void ExpectPaleListLook(DefaultListCtrl& list) {
  EXPECT_EQ(list.GetColor(gui_color::kButtonFace), 0xFF0E2440u) << "face";
  EXPECT_EQ(list.GetColor(gui_color::kWindowFrame), 0xFF00A0B7u) << "header";
  EXPECT_EQ(list.GetColor(gui_color::kWindowText), 0xFFB8E7FFu) << "rows";
  EXPECT_EQ(list.GetColor(gui_color::kHighlightText), 0xFFFFFFFFu) << "selected row";
  EXPECT_EQ(list.GetColor(gui_color::kHotText), 0xFFFFFFFFu) << "row under the pointer";
  ASSERT_FALSE(list.Columns().empty());
  for (const ListColumn& column : list.Columns()) EXPECT_EQ(column.alignment, 13u) << column.caption;

  fakes::FixedFont font{8, 14};
  IFont* own = list.GetFont();
  list.SetFont(&font);
  if (list.GetRowCount() == 0) list.AddRow("a row", 0);
  fakes::RecordingRenderer renderer;
  list.DrawAt(renderer, 0, 0);
  auto drawnTexts = [&](const std::string& text) {
    std::vector<std::string> drawn;
    for (const std::string& call : renderer.calls)
      if (call.rfind("DrawText(", 0) == 0 && call.find("," + text + ",") != std::string::npos) drawn.push_back(call);
    return drawn;
  };
  int32_t rowsSeen = 0;
  for (int32_t row = 0; row < list.GetRowCount(); ++row) {
    ::Rect shown;
    if (!list.GetRowRect(row, shown) || shown.bottom - shown.top < list.GetRowHeight()) continue;
    ++rowsSeen;
    for (size_t column = 0; column < list.Columns().size(); ++column) {
      const std::string text = list.GetCellText(row, int32_t(column));
      if (text.empty()) continue;
      const std::vector<std::string> drawn = drawnTexts(text);
      ASSERT_EQ(drawn.size(), 1u) << "\"" << text << "\" drawn " << drawn.size() << " times (a shadow beneath it?)";
      EXPECT_NE(drawn[0].find(",0xFFB8E7FF)"), std::string::npos) << drawn[0];
    }
  }
  EXPECT_GT(rowsSeen, 0);
  list.SetFont(own);
}

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { stack.SetEngine(&game); }
  void TearDown() override {
    while (stack.TopState() != nullptr) stack.PopState();
    GUIManager::Instance().SetInputEnabled(true);
    GUIManager::Instance().Update(0.0f);
  }

  // The child of `parent` (depth first) whose caption is `caption`, or null.
  static Component* FindByCaption(const ComponentContainer* parent, const std::string& caption) {
    for (Component* child : parent->Children()) {
      if (child->CaptionText() == caption) return child;
      if (Component* found = FindByCaption(child, caption)) return found;
    }
    return nullptr;
  }

  FakeGameContext game;
  StateStack stack;
};

// Stands in for the game-play state, which this folder reaches only by name.
class StandInGame : public GameState {
 public:
  Prototype* Clone() const override { return CloneState(this, "GSGame"); }
  void Render(IRenderer&) override {}
};

}  // namespace frontendtest
