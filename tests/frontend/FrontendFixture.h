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

// The pale lists of the options and load screens write light text with a dark drop shadow on
// every column, clearly lighter than the game's light-blue GUI face (GameApp's colour 15) as
// well as their own deep blue one (the pictures measure the rows' contrast on screen).
inline void ExpectListTextReadsOnThePaleFace(const DefaultListCtrl& list) {
  constexpr uint32_t kGuiFace = 0xFF76BAE5;
  auto brightness = [](uint32_t c) { return int((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3; };
  EXPECT_GE(brightness(list.GetColor(gui_color::kWindowText)), brightness(kGuiFace) + 60);
  ASSERT_FALSE(list.Columns().empty());
  for (const ListColumn& column : list.Columns())
    EXPECT_NE(column.alignment & gui_align::kShadow, 0u) << "column " << column.caption << " has no shadow";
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
