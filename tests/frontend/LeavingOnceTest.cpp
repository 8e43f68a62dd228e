// Two ways out of a front-end screen in one frame, through the main loop's own order: the
// GUI's click (raised while the input device hands out the frame's events), then the key the
// screen's update reads, then the dispatch that carries out what was posted. Only the first
// way out may be taken: a second pop takes the game beneath, and a change after a pop
// replaces the game, handing the new screen a game that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/NativePath.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "game/editor/GSEdit.h"
#include "game/frontend/GSExtro.h"
#include "game/frontend/GSGameOver.h"
#include "game/frontend/GSLoadGame.h"
#include "game/frontend/GSMenu.h"
#include "game/frontend/GSOptions.h"
#include "game/frontend/GSSaveGame.h"
#include "game/frontend/SaveList.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/FrameApp.h"

namespace {

using fakes::FrameApp;
using Names = std::vector<std::string>;

// One input of the frame: a click on the visible control with this caption, a key, or the
// player's fire/action binding.
struct Input {
  const char* caption = nullptr;
  int32_t key = 0;
};
constexpr int32_t kFireBinding = -1;
Input Clicked(const char* caption) { return Input{caption, 0}; }
Input Pressed(int32_t key) { return Input{nullptr, key}; }

Component* VisibleByCaption(ComponentContainer& parent, const std::string& caption) {
  for (Component* child : parent.Children()) {
    if (!child->IsVisible()) continue;
    if (child->CaptionText() == caption) return child;
    if (Component* found = VisibleByCaption(*child, caption)) return found;
  }
  return nullptr;
}

class LeavingOnce : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(ToNativePath(SavegamesFolder())); }
  void TearDown() override { std::filesystem::remove_all(ToNativePath(SavegamesFolder())); }

  // The running game beneath an in-game screen, named as the game-play state is.
  static GameState* RunningGame(FrameApp& app) {
    auto* game = new frontendtest::StandInGame();
    game->SetName("GSGame");
    app.PushStateAndInit(game);
    return game;
  }
  static GSOptions* InGameOptions(FrameApp& app, GameState* game) {
    auto* options = new GSOptions();
    options->Params().SetInt("InGame", 1);
    options->Objects().Set<GameState>("GSGame", game);
    app.PushStateAndInit(options);
    return options;
  }
  static GSSaveGame* SaveScreen(FrameApp& app, GameState* game) {
    auto* save = new GSSaveGame();
    save->Params().SetInt("InGame", 1);
    save->Objects().Set<GameState>("GSGame", game);
    app.PushStateAndInit(save);
    save->NameEdit()->SetCaption("Mine");
    return save;
  }
  // Scripts the inputs for the next frame, in their order, and runs it.
  static void Frame(FrameApp& app, const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
      if (input.caption == nullptr) {
        app.next.Press(input.key == kFireBinding ? app.Settings().bindings[kBindFire] : input.key);
        continue;
      }
      Component* control = VisibleByCaption(GUIManager::Instance(), input.caption);
      ASSERT_NE(control, nullptr) << input.caption;
      app.next.Click(*control);
    }
    app.Frame();
  }

  frontendtest::FakeSaveAccess saves;
};

TEST_F(LeavingOnce, TwoWaysOutInOneFrameLeaveOnce) {
  struct Case {
    const char* what;
    std::function<void(FrameApp&)> open;
    std::vector<Input> inputs;
    Names stack;      // after the frame, bottom first
    size_t requests;  // what the frame posted
  };
  const Case cases[] = {
      {"in-game options: Resume and Escape",
       [](FrameApp& app) { InGameOptions(app, RunningGame(app)); },
       {Clicked("Resume Game"), Pressed(kKeyEscape)}, {"GSGame"}, 1},
      {"in-game options: Quit Game and Escape (its pop and change are one way out)",
       [](FrameApp& app) { InGameOptions(app, RunningGame(app)); },
       {Clicked("Quit Game"), Pressed(kKeyEscape)}, {"GSMenu"}, 2},
      {"in-game options: Save Game and Escape",
       [](FrameApp& app) { InGameOptions(app, RunningGame(app)); },
       {Clicked("Save Game"), Pressed(kKeyEscape)}, {"GSGame", "GSSaveGame"}, 1},
      {"menu options: Main Menu and Escape",
       [](FrameApp& app) { app.PushStateAndInit(new GSOptions()); },
       {Clicked("Main Menu"), Pressed(kKeyEscape)}, {"GSMenu"}, 1},
      {"save screen: Enter and Escape",
       [](FrameApp& app) { SaveScreen(app, RunningGame(app)); },
       {Pressed(kKeyEnter), Pressed(kKeyEscape)}, {"GSGame"}, 1},
      {"save screen: Save Game and Escape",
       [](FrameApp& app) { SaveScreen(app, RunningGame(app)); },
       {Clicked("Save Game"), Pressed(kKeyEscape)}, {"GSGame"}, 1},
      {"save screen: Back and Enter",
       [](FrameApp& app) { SaveScreen(app, RunningGame(app)); },
       {Clicked("Back"), Pressed(kKeyEnter)}, {"GSGame", "GSOptions"}, 1},
      {"load screen: Back and Escape",
       [](FrameApp& app) { app.PushStateAndInit(new GSLoadGame()); },
       {Clicked("Back"), Pressed(kKeyEscape)}, {"GSMenu"}, 1},
      {"end sequence: Escape, Space and the fire button",
       [](FrameApp& app) { app.PushStateAndInit(new GSExtro()); },
       {Pressed(kFireBinding), Pressed(kKeyEscape), Pressed(kKeySpace)}, {"GSMenu"}, 1},
      {"game over: Escape and Space",
       [](FrameApp& app) { app.PushStateAndInit(new GSGameOver()); },
       {Pressed(kKeyEscape), Pressed(kKeySpace)}, {"GSMenu"}, 1},
      {"editor: Escape",
       [](FrameApp& app) { app.PushStateAndInit(new GSEdit()); },
       {Pressed(kKeyEscape)}, {"GSMenu"}, 1},
      {"title menu: START NEW GAME and the test terminal's key",
       [](FrameApp& app) { app.PushStateAndInit(new GSMenu()); },
       {Clicked("START NEW GAME"), Pressed(kKeyT)}, {"GSIntro"}, 1},
      {"title menu: the intro's and the test terminal's keys",
       [](FrameApp& app) { app.PushStateAndInit(new GSMenu()); },
       {Pressed(kKeyP), Pressed(kKeyT)}, {"GSIntro"}, 1},
      {"title menu: two developer keys each act, the later change replacing the earlier",
       [](FrameApp& app) { app.PushStateAndInit(new GSMenu()); },
       {Pressed(kKeyP), Pressed(kKeyG)}, {"GSGameOver"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameApp app(saves);
    c.open(app);
    app.Frame();  // the screens settle: nothing pressed
    ASSERT_TRUE(app.requests.empty());
    Frame(app, c.inputs);
    EXPECT_EQ(app.StateNames(), c.stack);
    EXPECT_EQ(app.requests.size(), c.requests);
  }
}

// The save screen over the game: Enter saves and pops it, Escape would change it to the options
// screen. The change carried out after the pop would replace the game itself, and the new
// options screen would be lent the game that change deleted.
TEST_F(LeavingOnce, SavingWithEnterAndEscapeInOneFrameLeavesTheGameAsItWas) {
  FrameApp app(saves);
  GameState* game = RunningGame(app);
  SaveScreen(app, game);
  app.Frame();
  Frame(app, {Pressed(kKeyEnter), Pressed(kKeyEscape)});
  ASSERT_EQ(app.States().size(), 1u);
  EXPECT_EQ(app.TopState(), game) << "the game beneath was replaced";
  ASSERT_EQ(saves.saves.size(), 1u);
  EXPECT_EQ(saves.saves[0].first, game);
  EXPECT_EQ(saves.messages, (std::vector<std::string>{"Game saved/5"}));
  EXPECT_EQ(app.requests, (std::vector<FrameApp::Request>{{event_name::kPopState, ""}}));
}

}  // namespace
