// The front end's ways back to the title menu and its display switch: the options screen's
// "Main Menu" button, the load screen's "Back" button and Escape, and the "VSync" check box with
// what it sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventNames.h"
#include "engine/gui/Button.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "game/frontend/GSLoadGame.h"
#include "game/frontend/GSOptions.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

class WaysBackToTheMenu : public frontendtest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    game.sounds["Menu.Select"] = reinterpret_cast<SoundSample*>(&selectSound);
    game.saveGames = &access;
  }
  size_t SelectSounds() const {
    size_t n = 0;
    for (const std::string& call : game.recordingSound.calls) n += call == "Play(sound,0)";
    return n;
  }
  static void ExpectBox(const Component* control, int32_t x, int32_t y, int32_t width, int32_t height) {
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->X, x);
    EXPECT_EQ(control->Y, y);
    EXPECT_EQ(control->Width, width);
    EXPECT_EQ(control->Height, height);
  }

  int selectSound = 0;
  frontendtest::FakeSaveAccess access;
};

TEST_F(WaysBackToTheMenu, MainMenuStandsAloneBottomRightAndLeadsToTheMenuWithItsSound) {
  auto* options = new GSOptions();
  stack.PushStateAndInit(options);
  Screen* page = options->PageScreen(GSOptions::Page::kGame);
  auto* button = dynamic_cast<MenuButton*>(FindByCaption(page, "Main Menu"));
  ExpectBox(button, 520, 500, 220, 40);
  button->Notify(gui_evt::kClicked);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), std::vector<std::string>{"GSMenu"});
  EXPECT_TRUE(game.PostsOf(event_name::kPopState).empty());
  EXPECT_EQ(SelectSounds(), 1u);
}

TEST_F(WaysBackToTheMenu, TheLoadScreensBackLeadsToTheMenuAndEscapeDoesSoSilently) {
  auto* load = new GSLoadGame();
  stack.PushStateAndInit(load);
  Screen* screen = load->GetScreen();
  ASSERT_NE(screen, nullptr);
  Component* back = FindByCaption(screen, "Back");
  ExpectBox(back, 500, 520, 220, 40);
  Component* loadButton = FindByCaption(screen, "Load Game");
  ExpectBox(loadButton, 80, 520, 220, 40);
  EXPECT_FALSE(loadButton->IsEnabled()) << "nothing chosen yet";

  back->Notify(gui_evt::kClicked);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), std::vector<std::string>{"GSMenu"});
  EXPECT_EQ(SelectSounds(), 1u);

  stack.PopState();
  auto* again = new GSLoadGame();
  stack.PushStateAndInit(again);
  game.scriptedInput.Press(kKeyEscape);
  again->Update(0.02f);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), (std::vector<std::string>{"GSMenu", "GSMenu"}));
  EXPECT_EQ(SelectSounds(), 1u) << "Escape leaves without a sound";
}

// The box shows the player's choice, the stored setting: a renderer that cannot sync ("not
// supported") reports it off, and the box must not tell the player the choice was undone.
TEST_F(WaysBackToTheMenu, VSyncShowsThePlayersChoiceAndSetsItOnlyWhenItChanges) {
  struct Case {
    bool renderer;  // the renderer's vertical sync before
    bool setting;   // "VSync" before
    bool checkTo;   // the box after the click
    bool stored;    // "VSync" after
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {true, true, false, false, {"SetVSync(0)"}},
      {false, false, true, true, {"SetVSync(1)"}},
      {true, false, true, true, {}},   // the renderer has it already
      {false, true, true, true, {}},   // the setting has it already (a renderer that cannot): nothing happens
      {false, true, false, false, {}},  // unchecked: the choice is off, as the renderer is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.renderer) + std::to_string(c.setting) + std::to_string(c.checkTo));
    game.recordingRenderer.vsync = c.renderer;
    game.settings.VSync = c.setting;
    auto* options = new GSOptions();
    stack.PushStateAndInit(options);
    auto* box = dynamic_cast<DefaultCheckBox*>(FindByCaption(options->PageScreen(GSOptions::Page::kGame), "VSync"));
    ExpectBox(box, 60, 236, 412, 32);
    EXPECT_EQ(box->IsChecked(), c.setting) << "the box shows the stored choice";
    game.recordingRenderer.ClearCalls();
    box->SetChecked(c.checkTo);
    box->Notify(gui_evt::kClicked);
    EXPECT_EQ(game.settings.VSync, c.stored);
    std::vector<std::string> vsyncCalls;
    for (const std::string& call : game.recordingRenderer.calls)
      if (call.rfind("SetVSync(", 0) == 0) vsyncCalls.push_back(call);
    EXPECT_EQ(vsyncCalls, c.calls);
    EXPECT_EQ(game.recordingRenderer.Count("ToggleFullscreen"), 0u);
    stack.PopState();
    GUIManager::Instance().Update(0.0f);
  }
}

}  // namespace
