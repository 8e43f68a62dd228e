// The title menu: its buttons and keys, the version caption, the title letters, the music and
// the test terminal's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/EventNames.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "game/frontend/GSMenu.h"
#include "game/world/PlayerData.h"
#include "game/world/objects/Scenery.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Fixture for the title-menu tests; Open and Input below work on the fixture's own stack and fake
// game, which every test in it shares.
class MenuTest : public frontendtest::ScreenFixture {
 protected:
  // Open pushes a fresh GSMenu and runs its Init during the push, so whatever Init asks for, such
  // as the title music, is already recorded when the pointer comes back.
  GSMenu* Open() {
    auto* menu = new GSMenu();
    stack.PushStateAndInit(menu);
    return menu;
  }
  fakes::ScriptedInput& Input() { return game.scriptedInput; }
};

TEST_F(MenuTest, ButtonsStandAtTheirRowsAndPostTheirRequests) {
  struct Case {
    const char* caption;
    int32_t y;
    const char* event;
    const char* text;
  };
  // Rows sit 40 apart from y 400, so the fourth button is at 520; QUIT GAME posts a shutdown with
  // empty text instead of a state name.
  const Case cases[] = {
      {"START NEW GAME", 400, event_name::kChangeState, "GSIntro"},
      {"CONTINUE GAME", 440, event_name::kChangeState, "GSLoadGame"},
      {"OPTIONS", 480, event_name::kChangeState, "GSOptions"},
      {"QUIT GAME", 520, event_name::kShutDown, ""},
  };
  // Each case gets its own context and stack, so the posts from earlier clicks do not pile up and
  // PostsOf must return exactly the one text this button posted.
  for (const Case& c : cases) {
    FakeGameContext fresh;
    StateStack own;
    own.SetEngine(&fresh);
    auto* menu = new GSMenu();
    own.PushStateAndInit(menu);
    auto* button = dynamic_cast<MenuButton*>(FindByCaption(menu->GetScreen(), c.caption));
    ASSERT_NE(button, nullptr) << c.caption;
    EXPECT_EQ(button->X, 70);
    EXPECT_EQ(button->Y, c.y) << c.caption;
    EXPECT_EQ(button->Width, 260);
    EXPECT_EQ(button->Height, 35);
    EXPECT_EQ(button->GetColor(14), 0xFFFFFFFFu);
    EXPECT_EQ(button->GetColor(8), 0xFFB8E7FFu);
    button->Notify(gui_evt::kClicked);
    EXPECT_EQ(fresh.PostsOf(c.event), std::vector<std::string>{c.text}) << c.caption;
    // The menu is popped while its context is still alive, before fresh and own leave scope at the
    // end of the iteration.
    own.PopState();
  }
  // The GUIManager is one instance shared by every stack, so it is updated once after all four
  // menus have been popped.
  GUIManager::Instance().Update(0.0f);
}

// Init's request names Title.ogg and is not immediate. The click's request names no track and is
// not immediate either.
TEST_F(MenuTest, NewGameFadesTheTitleMusicOutAndInitStartsIt) {
  GSMenu* menu = Open();
  ASSERT_EQ(game.musicRequests.size(), 1u);
  EXPECT_EQ(game.musicRequests[0].name, "Title.ogg");
  EXPECT_FALSE(game.musicRequests[0].immediately);
  FindByCaption(menu->GetScreen(), "START NEW GAME")->Notify(gui_evt::kClicked);
  ASSERT_EQ(game.musicRequests.size(), 2u);
  EXPECT_EQ(game.musicRequests[1].name, "");
  EXPECT_FALSE(game.musicRequests[1].immediately);
}

TEST_F(MenuTest, DeveloperKeysPostInTableOrderAndEscapeStopsTheMusicAtOnce) {
  struct Case {
    int32_t key;
    const char* event;
    const char* text;
  };
  // The keys are checked one per fresh stack; Escape posts a shutdown, and the others post a state
  // change with a name.
  const Case cases[] = {
      {kKeyP, event_name::kChangeState, "GSIntro"},    {kKeyG, event_name::kChangeState, "GSGameOver"},
      {kKeyE, event_name::kChangeState, "GSEdit"},     {kKeyO, event_name::kChangeState, "GSOptions"},
      {kKeyX, event_name::kChangeState, "GSExtro"},    {kKeyEscape, event_name::kShutDown, ""},
  };
  for (const Case& c : cases) {
    FakeGameContext fresh;
    StateStack own;
    own.SetEngine(&fresh);
    own.PushStateAndInit(new GSMenu());
    fresh.scriptedInput.Press(c.key);
    // The key is read during the top state's Update, so one update after the press is enough for
    // it to post.
    own.TopState()->Update(0.02f);
    EXPECT_EQ(fresh.PostsOf(c.event), std::vector<std::string>{c.text}) << c.key;
    // This counts as stopped only if the last music call recorded is "Stop()". Only the Escape
    // case may end that way.
    const bool stopped = !fresh.recordingMusic.calls.empty() && fresh.recordingMusic.calls.back() == "Stop()";
    EXPECT_EQ(stopped, c.key == kKeyEscape) << c.key;
    own.PopState();
  }
  GUIManager::Instance().Update(0.0f);

  // Both keys are pressed before a single update, and each one posts, P's GSIntro before E's
  // GSEdit.
  Open();
  Input().Press(kKeyP);
  Input().Press(kKeyE);
  stack.TopState()->Update(0.02f);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), (std::vector<std::string>{"GSIntro", "GSEdit"}));
}

// Once OPTIONS has been clicked, the menu ignores keys and its other buttons until OnUncovered
// clears the request.
TEST_F(MenuTest, AfterOptionsWereAskedForTheMenuStaysInertUntilUncovered) {
  GSMenu* menu = Open();
  FindByCaption(menu->GetScreen(), "OPTIONS")->Notify(gui_evt::kClicked);
  EXPECT_TRUE(menu->OptionsRequested());
  Input().Press(kKeyE);
  menu->Update(0.02f);
  FindByCaption(menu->GetScreen(), "QUIT GAME")->Notify(gui_evt::kClicked);
  // Only the OPTIONS click posted: E and QUIT GAME left no change-state or shutdown post.
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), std::vector<std::string>{"GSOptions"});
  EXPECT_TRUE(game.PostsOf(event_name::kShutDown).empty());

  menu->OnUncovered();
  EXPECT_FALSE(menu->OptionsRequested());
  // The expected list has no GSEdit, so the earlier E press must no longer be read after this
  // frame.
  Input().Update(0.02f);  // the next frame
  Input().Press(kKeyG);
  menu->Update(0.02f);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), (std::vector<std::string>{"GSOptions", "GSGameOver"}));
}

// The caption is "V" followed by the four numbers joined by dots, so 1,0,2,15 gives V1.0.2.15. The
// live label is checked only for that form, not for particular numbers.
TEST_F(MenuTest, VersionCaptionReadsTheFourNumbersRightAndBottomAligned) {
  EXPECT_EQ(GSMenu::VersionCaption(1, 0, 2, 15), "V1.0.2.15");
  EXPECT_EQ(GSMenu::VersionCaption(0, 0, 0, 0), "V0.0.0.0");
  GSMenu* menu = Open();
  DefaultLabel* label = menu->VersionLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->X, 700);
  EXPECT_EQ(label->Y, 580);
  EXPECT_EQ(label->Width, 95);
  EXPECT_EQ(label->Height, 15);
  EXPECT_EQ(label->TextAlignment, 10u);
  EXPECT_EQ(label->CaptionText().rfind("V", 0), 0u);
  EXPECT_EQ(std::count(label->CaptionText().begin(), label->CaptionText().end(), '.'), 3);
}

// The eight letters of ORBITANE each have a front mesh "Title.<letter>" and a second mesh with "2"
// appended. Letter i sits at x = i * 1.4 (the fourth letter, I, is at 4.2) and z = -2.
TEST_F(MenuTest, TitleLettersSpellTheWordInTwoLayers) {
  GSMenu* menu = Open();
  ASSERT_EQ(menu->TitleLetters().size(), 8u);
  ASSERT_EQ(menu->TitleLetters2().size(), 8u);
  const std::string word = "ORBITANE";
  for (size_t i = 0; i < word.size(); ++i) {
    EXPECT_EQ(menu->TitleLetters()[i]->meshName, std::string("Title.") + word[i]);
    EXPECT_EQ(menu->TitleLetters2()[i]->meshName, std::string("Title.") + word[i] + "2");
    EXPECT_FLOAT_EQ(menu->TitleLetters()[i]->GetPosition().x, static_cast<float>(i) * 1.4f);
    EXPECT_FLOAT_EQ(menu->TitleLetters()[i]->GetPosition().z, -2.0f);
  }
}

// The terminal goes over the menu, so the record it is handed lives as long as the menu.
TEST_F(MenuTest, TestTerminalIsPushedOverTheMenuWithARecordTheMenuKeeps) {
  // T pushes the terminal over the menu rather than replacing the menu, and the record the menu
  // keeps starts with playerHealth at 100.
  GSMenu* menu = Open();
  Input().Press(kKeyT);
  menu->Update(0.02f);
  EXPECT_TRUE(game.PostsOf(event_name::kChangeState).empty());
  EXPECT_EQ(game.PostsOf(event_name::kPushState), std::vector<std::string>{"GSTerminal"});
  ASSERT_NE(menu->TestRecord(), nullptr);
  EXPECT_EQ(menu->TestRecord()->playerHealth, 100);
}

// Stands in for the terminal over the menu.
class CoveringScreen : public GameState {
 public:
  // CoveringScreen's Render draws nothing, so any renderer call recorded while it is on top would
  // have to come from the menu beneath.
  Prototype* Clone() const override { return CloneState(this, "Cover"); }
  void Render(IRenderer&) override {}
};

TEST_F(MenuTest, UnderTheTestTerminalNothingOfTheMenuShowsOrTakesInput) {
  GSMenu* menu = Open();
  GUIManager& gui = GUIManager::Instance();
  // A move, a press, then a release at x 200, y 497, which lies inside the OPTIONS button (x 70 to
  // 330, y 480 to 515). Field b carries x and a carries y.
  auto clickOptions = [&] {
    for (int32_t buttons : {0, 1, 0}) {
      InputEvent mouse;
      mouse.type = kInputEventMouse;
      mouse.b = 200;  // x
      mouse.a = 497;  // y: the OPTIONS button
      mouse.c = buttons;
      gui.TranslateInput(mouse);
    }
  };
  stack.PushStateAndInit(new CoveringScreen());
  EXPECT_TRUE(menu->Covered());
  game.recordingRenderer.ClearCalls();
  stack.RenderStates(game.recordingRenderer);
  EXPECT_TRUE(game.recordingRenderer.calls.empty()) << "nothing of the menu shows through";
  clickOptions();
  Input().Press(kKeyO);
  stack.UpdateStates(0.02f);
  EXPECT_TRUE(game.PostsOf(event_name::kChangeState).empty());

  // Popping the cover uncovers the menu, so the same click now posts GSOptions.
  stack.PopState();  // the terminal's way out leads back to a live menu
  EXPECT_FALSE(menu->Covered());
  game.recordingRenderer.ClearCalls();
  menu->Render(game.recordingRenderer);
  EXPECT_FALSE(game.recordingRenderer.calls.empty());
  clickOptions();
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), std::vector<std::string>{"GSOptions"});
}

// Without the credits' font the menu draws no text at all (and does not hand the renderer a
// null font); with it, each line is drawn twice.
TEST_F(MenuTest, CreditsAreSkippedWithoutTheirFont) {
  GSMenu* menu = Open();
  game.recordingRenderer.ClearCalls();
  menu->Render(game.recordingRenderer);
  // With no font registered under GUI.Default, nothing at all is drawn as text.
  EXPECT_EQ(game.recordingRenderer.Count("DrawText"), 0u);

  fakes::FixedFont font{7, 12, "GUI.Default"};
  game.fonts["GUI.Default"] = &font;
  game.recordingRenderer.ClearCalls();
  menu->Render(game.recordingRenderer);
  // Eight DrawText calls, with each line drawn twice, means four credit lines.
  EXPECT_EQ(game.recordingRenderer.Count("DrawText"), 8u);
}

// Both layers of the title letters are drawn with their own texture stages; the menu sets
// them back to "texture times colour" after the last letter, as every later drawing (the
// credits, the GUI's text, the game's HUD) expects them.
TEST_F(MenuTest, TitleLettersAreDrawnWithTheirStagesWhichGoBackToModulatingAfterwards) {
  GSMenu* menu = Open();
  game.recordingRenderer.ClearCalls();
  menu->Render(game.recordingRenderer);
  const std::vector<std::string>& calls = game.recordingRenderer.calls;
  // prefix(s) gives "SetRenderState(s," and stage(s, op) closes it as "SetRenderState(s,op)", the
  // call text the recording renderer stores.
  const auto prefix = [](int32_t state) { return "SetRenderState(" + std::to_string(state) + ","; };
  const auto stage = [&](int32_t state, uint32_t op) { return prefix(state) + std::to_string(op) + ")"; };
  std::map<int32_t, size_t> lastSet;  // where each stage was set last
  std::vector<size_t> letterDraws;
  // A single pass notes the last index that set each of the two stages and every DrawVertexBuffer
  // index, each of which is one letter draw.
  for (size_t i = 0; i < calls.size(); ++i) {
    for (int32_t state : {kRenderStateColourOp, kRenderStateAlphaOp})
      if (calls[i].rfind(prefix(state), 0) == 0) lastSet[state] = i;
    if (calls[i].rfind("DrawVertexBuffer", 0) == 0) letterDraws.push_back(i);
  }
  // Sixteen draws is two layers times eight letters.
  ASSERT_EQ(letterDraws.size(), 16u) << "both layers of eight letters";
  for (int32_t state : {kRenderStateColourOp, kRenderStateAlphaOp}) {
    const size_t last = lastSet[state];
    EXPECT_EQ(calls[last], stage(state, kTextureOpModulate)) << "the stage is left on " << calls[last];
    // Setting the stages back must come after the last letter is drawn, or that letter would be
    // drawn with modulate.
    EXPECT_GT(last, letterDraws.back()) << "the stage went back before the last letter";
  }
  // If BlendAlpha is never set, find returns end, the difference equals calls.size(), and the
  // check below fails.
  const auto lettersSet = std::find(calls.begin(), calls.end(), stage(kRenderStateColourOp, kTextureOpBlendAlpha));
  EXPECT_LT(size_t(lettersSet - calls.begin()), letterDraws.front());
}

}  // namespace
