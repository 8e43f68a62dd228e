// GameApp's music cross-fade against a recording music fake, its per-step hook, start-up
// without plug-ins, and the splash screen's timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventQueue.h"
#include "engine/core/StringUtil.h"
#include "engine/graphics/AssetLoader.h"
#include "game/shell/GSSplashScreen.h"
#include "game/shell/GameApp.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"

namespace {

class ShellApp : public fakes::WithFakePlugins<GameApp> {
 public:
  ShellApp() { UseTestClock(); }
};

std::string Data(const std::string& name) { return ProgramFolder() + "data/" + name; }

TEST(MusicTest, CrossFadeOutThenInOverTwoSeconds) {
  fakes::RecordingMusic music;
  ShellApp app;
  app.UseFakes({.music = &music});
  app.MusicVolume = 100;
  app.PlayMusic("Title.ogg", true);
  EXPECT_EQ(music.calls, (std::vector<std::string>{"Load(" + Data("Title.ogg") + ")", "SetVolume(100)", "Play(1)"}));

  music.calls.clear();
  app.PlayMusic("Outside.ogg", false);
  for (int i = 0; i < 9; ++i) app.Update(0.25f);
  EXPECT_EQ(music.calls, (std::vector<std::string>{"SetVolume(75)", "SetVolume(50)", "SetVolume(25)",
                                                    "Load(" + Data("Outside.ogg") + ")", "SetVolume(0)", "Play(1)",
                                                    "SetVolume(25)", "SetVolume(50)", "SetVolume(75)",
                                                    "SetVolume(100)"}));
  EXPECT_FALSE(app.IsFading());
}

TEST(MusicTest, FadingToNothingStopsAfterOneSecondAndTheSameTrackIsKept) {
  fakes::RecordingMusic music;
  ShellApp app;
  app.UseFakes({.music = &music});
  app.MusicVolume = 100;
  app.PlayMusic("Title.ogg", true);
  music.calls.clear();
  app.PlayMusic("Title.ogg", false);
  app.PlayMusic("Title.ogg", true);
  EXPECT_TRUE(music.calls.empty());

  app.PlayMusic("", false);
  for (int i = 0; i < 6; ++i) app.Update(0.25f);
  EXPECT_EQ(music.calls, (std::vector<std::string>{"SetVolume(75)", "SetVolume(50)", "SetVolume(25)", "Stop()",
                                                    "SetVolume(0)"}));
}

TEST(MusicTest, WithoutAMusicPlugInNothingHappens) {
  ShellApp app;
  app.PlayMusic("Title.ogg", true);
  app.Update(1.5f);
  EXPECT_EQ(app.CurrentMusic(), "");
}

class TickingState : public GameState {
 public:
  Prototype* Clone() const override { return CloneState(this, "Ticking"); }
  void Render(IRenderer*) override {}
  void Tick() override { ++ticks; }
  int ticks = 0;
};

TEST(GameAppTest, TheTopStateTicksTwicePerFixedStep) {
  ShellApp app;
  auto* state = new TickingState();
  app.PushState(state);
  app.ResetClocks();
  fakes::TestClock::nowUs += 150000;
  app.RunFrame();
  EXPECT_EQ(state->ticks, 6);
}

class GuiState : public GameState {
 public:
  Prototype* Clone() const override { return CloneState(this, "Gui"); }
  void Render(IRenderer*) override {}
  bool OnGUIEvent(const GUIEvent& event) override {
    codes.push_back(event.code);
    return false;
  }
  std::vector<int32_t> codes;
};

// GUI events go to the top state only, and the application takes them whatever it answers.
TEST(GameAppTest, GuiEventsReachTheTopStateAndAreAlwaysTaken) {
  ShellApp app;
  GUIEvent click;
  click.code = 0x3000;
  EXPECT_TRUE(app.OnEvent(click)) << "no state";
  auto* bottom = new GuiState();
  auto* top = new GuiState();
  app.PushState(bottom);
  app.PushState(top);
  EXPECT_TRUE(app.OnEvent(click));
  EXPECT_EQ(top->codes, (std::vector<int32_t>{0x3000}));
  EXPECT_TRUE(bottom->codes.empty());
}

TEST(GameAppTest, InitWithoutARendererEndsWithOneClearLine) {
  ShellApp app;
  LogCapture log;
  EXPECT_FALSE(app.Init());
  EXPECT_TRUE(log.Contains("GameApp::Init No renderer"));
  EXPECT_EQ(app.GetRenderer(), nullptr);
}

TEST(GameAppTest, DefaultBindingsFallBackToTheirCodesWithoutInput) {
  ShellApp app;
  for (int32_t& b : app.bindings) b = 0;
  app.SetDefaultBindings();
  const int32_t expected[kBindingCount] = {30, 32, 17, 31, 217, 45, 216, 60, 62};
  for (int i = 0; i < kBindingCount; ++i) EXPECT_EQ(app.bindings[i], expected[i]) << GameApp::BindingName(i);
}

// ---------------------------------------------------------------- splash screen

class WideFont : public IFont {
 public:
  int32_t GetTextWidth(const std::string&) override { return 301; }
  int32_t GetTextHeight(const std::string&) override { return 20; }
  int32_t GetSpacing() override { return 0; }
};

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    big.font = &font;
    AssetLoader::Instance().Entries(kAssetFont)["Big"].object = &big;
    app.UseFakes({.renderer = &renderer, .input = &input});
    splash = new GSSplashScreen();
    app.PushStateAndInit(splash);
    CEventQueue::Instance().Dispatch();
  }
  void TearDown() override {
    AssetLoader::Instance().Entries(kAssetFont)["Big"].object = nullptr;
    AssetLoader::Instance().ReleaseAll();
  }
  // One frame of the splash as the loop runs it: draw, then update.
  void Frame(float elapsed) {
    splash->Render(&renderer);
    splash->Update(elapsed);
  }
  // Whether the change to the title menu was posted (the menu is not registered here).
  bool ChangePosted() {
    LogCapture log;
    CEventQueue::Instance().Dispatch();
    return log.Contains("unregistered state GSMenu");
  }

  WideFont font;
  FontAsset big;
  fakes::RecordingRenderer renderer;
  fakes::ScriptedInput input;
  ShellApp app;
  GSSplashScreen* splash = nullptr;
};

TEST_F(SplashTest, DrawsThePromptCentredUnderThePicture) {
  splash->Render(&renderer);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SetBlendMode(1)", "SetBlendMode(3)",
                                                       "DrawText(font,249,565,Press any key to continue,0xFF404040)"}));
}

TEST_F(SplashTest, TimeCountsFromTheThirdFrameAndChangesAfterFiveSeconds) {
  Frame(10.0f);
  Frame(10.0f);
  EXPECT_EQ(splash->Timer(), 0.0f);
  Frame(4.0f);
  EXPECT_FALSE(ChangePosted());
  Frame(1.0f);
  EXPECT_TRUE(ChangePosted());
}

TEST_F(SplashTest, AKeyBeforeTheThirdFrameIsRememberedAndOnlyAPressCounts) {
  input.held.insert(kKeySpace);  // held, not pressed: no effect
  splash->Update(0.0f);
  EXPECT_EQ(splash->Timer(), 0.0f);
  input.pressed.insert(kKeyMouseButton1);
  splash->Update(0.0f);
  EXPECT_EQ(splash->Timer(), 5.0f);
  EXPECT_FALSE(ChangePosted());
  input.pressed.clear();
  Frame(0.0f);
  Frame(0.0f);
  EXPECT_FALSE(ChangePosted());
  Frame(0.0f);
  EXPECT_TRUE(ChangePosted());
}

TEST_F(SplashTest, WithoutInputTheSplashStillRunsItsTime) {
  app.UseFakes({.renderer = &renderer});
  for (int i = 0; i < 3; ++i) Frame(0.0f);
  Frame(5.0f);
  EXPECT_TRUE(ChangePosted());
}

}  // namespace
