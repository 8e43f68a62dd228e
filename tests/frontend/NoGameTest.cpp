// The front end's screens on no game's stack (made by hand, or pushed on an engine test's
// stack) reach the stand-in game context: each builds its screen in a GUI nobody draws, says
// once that it has no GUI, asks nothing of any game's queue and writes no savegame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/NullEngineContext.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/gui/Edit.h"
#include "game/frontend/GSLoadGame.h"
#include "game/frontend/GSMenu.h"
#include "game/frontend/GSOptions.h"
#include "game/frontend/GSSaveGame.h"
#include "game/frontend/SaveList.h"
#include "game/shell/NullGameContext.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/FakeEngineContext.h"
#include "tests/support/LogCapture.h"

namespace frontendtest {
namespace {

struct ScreenCase {
  const char* name;
  std::function<std::unique_ptr<GameState>()> make;
};

const ScreenCase kScreens[] = {
    {"GSMenu", [] { return std::make_unique<GSMenu>(); }},
    {"GSOptions", [] { return std::make_unique<GSOptions>(); }},
    {"GSLoadGame", [] { return std::make_unique<GSLoadGame>(); }},
    {"GSSaveGame", [] { return std::make_unique<GSSaveGame>(); }},
};

size_t ChildrenOf(GUIManager& gui) { return gui.Children().size(); }

TEST(NoGame, AScreenOnNoStackIsBuiltWhereNobodySeesItAndGoesWithoutATrace) {
  GUIManager& shown = GUIManager::Instance();
  GUIManager& unseen = GUIManager::Unseen();
  ASSERT_NE(&shown, &unseen);
  const size_t shownBefore = ChildrenOf(shown);
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GameState> screen = c.make();
    LogCapture log;
    screen->Init();
    EXPECT_TRUE(log.Contains("GameContext::GUIOf " + screen->GetName() + " is on no game's stack: it has no GUI"));
    EXPECT_EQ(ChildrenOf(shown), shownBefore) << "nothing joins the GUI that is drawn";
    EXPECT_GT(ChildrenOf(unseen), 0u);
    screen->Update(0.05f);
    screen->Exit();
    unseen.FlushDeletions();
    EXPECT_EQ(ChildrenOf(unseen), 0u);
    EXPECT_EQ(NullEngineContext::Instance().Events().PendingCount(), 0u);
  }
}

// On an engine test's stack the screen's requests go to that engine's queue as they would on
// the game's: only the game's own part (settings, GUI, savegames) is the stand-in's.
TEST(NoGame, OnAPlainEnginesStackTheRequestsStillReachItsQueue) {
  FakeEngineContext engine;
  StateStack stack;
  stack.SetEngine(&engine);
  auto* menu = new GSLoadGame();
  stack.PushStateAndInit(menu);
  EXPECT_EQ(&GameContext::Of(*menu), &NullGameContext::Instance());
  engine.scriptedInput.Press(kKeyEscape);
  menu->Update(0.05f);
  EXPECT_EQ(engine.PostsOf(event_name::kChangeState), (std::vector<std::string>{"GSMenu"}));
  stack.PopState();
  GUIManager::Unseen().FlushDeletions();
  EXPECT_EQ(ChildrenOf(GUIManager::Unseen()), 0u);
}

// A game that wired no savegame code lists the files without headers and refuses to save:
// one line says why, and no file is written.
TEST(NoGame, WithoutSavegameCodeTheSaveScreenWritesNothing) {
  FakeGameContext game;
  StateStack stack;
  stack.SetEngine(&game);
  const std::string folder = ToNativePath(SavegamesFolder());
  std::filesystem::remove_all(folder);
  StandInGame running;
  running.SetName("GSGame");
  auto* save = new GSSaveGame();
  save->Objects().Set<GameState>("GSGame", &running);
  stack.PushStateAndInit(save);
  auto* edit = dynamic_cast<Edit*>(GUIManager::Instance().GetFocus());
  ASSERT_NE(edit, nullptr);
  edit->SetCaption("Kept");
  LogCapture log;
  EXPECT_FALSE(save->Save());
  EXPECT_TRUE(log.Contains("SaveGameAccess::Save GSGame has no savegame code"));
  EXPECT_TRUE(log.Contains("GSSaveGame::Save could not write"));
  EXPECT_FALSE(std::filesystem::exists(folder + "Kept.sav"));
  EXPECT_TRUE(ListSavegames(SavegamesFolder(), NullSaveGameAccess::Instance()).empty());
  stack.PopState();
  GUIManager::Instance().FlushDeletions();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace frontendtest
