// GameApp's music cross-fade against a recording music fake, its per-step hook, start-up
// without plug-ins, its game context, and the splash screen's timing and its clones on a fake
// engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/StringUtil.h"
#include "engine/gui/GUIManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFormat.h"
#include "engine/graphics/ImageLoader.h"
#include "game/shell/GSSplashScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameContext.h"
#include "game/shell/NullGameContext.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakeEngineContext.h"
#include "tests/support/FakeGameContext.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"

namespace {

class ShellApp : public fakes::WithFakePlugins<GameApp> {
 public:
  ShellApp() : WithFakePlugins(GUIManager::Instance()) { UseTestClock(); }
};

std::string Data(const std::string& name) { return ProgramFolder() + "data/" + name; }

TEST(MusicTest, CrossFadeOutThenInOverTwoSeconds) {
  fakes::RecordingMusic music;
  ShellApp app;
  app.UseFakes({.music = &music});
  app.Settings().MusicVolume = 100;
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
  app.Settings().MusicVolume = 100;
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
  void Render(IRenderer&) override {}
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
  void Render(IRenderer&) override {}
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
  EXPECT_EQ(&app.GetRenderer(), &NullRenderer::Instance());
}

TEST(GameAppTest, TheDisplayModeIsTheRenderersWhileOneRunsAndTheSettingsWhileNoneRuns) {
  // The options screen shows and sets the display mode of the game's context: a running
  // renderer's own (Alt+Enter changes it behind the settings' back), and once none runs the
  // settings' own, which the renderer's stand-in neither keeps nor changes.
  const struct {
    bool fullscreen, vsync;
  } settings[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& c : settings) {
    SCOPED_TRACE(std::to_string(c.fullscreen) + "," + std::to_string(c.vsync));
    fakes::RecordingRenderer renderer;
    renderer.fullscreen = !c.fullscreen;
    renderer.vsync = !c.vsync;
    ShellApp app;
    app.UseFakes({.renderer = &renderer});
    app.Settings().Fullscreen = c.fullscreen;
    app.Settings().VSync = c.vsync;
    DisplayMode running = app.Game().Display();
    EXPECT_EQ(running.Fullscreen(), !c.fullscreen);
    EXPECT_EQ(running.VSync(), !c.vsync);
    running.SetFullscreen(c.fullscreen);
    running.SetVSync(c.vsync);
    EXPECT_EQ(renderer.fullscreen, c.fullscreen);
    EXPECT_EQ(renderer.vsync, c.vsync);

    app.Settings().Fullscreen = !c.fullscreen;
    app.SwitchRenderer(nullptr);
    DisplayMode none = app.Game().Display();
    EXPECT_EQ(none.Fullscreen(), !c.fullscreen);
    EXPECT_EQ(none.VSync(), c.vsync);
    none.SetVSync(!c.vsync);
    EXPECT_EQ(app.Settings().VSync, !c.vsync);
    EXPECT_FALSE(NullRenderer::Instance().GetVSync());
    EXPECT_FALSE(NullRenderer::Instance().IsFullscreen());
  }
}

// Alt+Enter changes the player's window mode as the options' box does: the setting follows the
// screen, so that the box shows it and a click on the box switches back, and options.dat keeps
// it. A renderer that could not switch leaves the setting at what the screen shows.
TEST(GameAppTest, AltEnterKeepsTheFullscreenSettingInStepWithTheScreen) {
  fakes::RecordingRenderer renderer;
  ShellApp app;
  app.UseFakes({.renderer = &renderer});
  app.Settings().Fullscreen = false;
  for (const bool expected : {true, false, true}) {
    app.WindowProc(platform::WM_SYSKEYDOWN, platform::VK_RETURN, 0);
    EXPECT_EQ(renderer.fullscreen, expected);
    EXPECT_EQ(app.Settings().Fullscreen, expected);
  }
  // A renderer that stays in its mode.
  class StuckRenderer : public fakes::RecordingRenderer {
   public:
    void ToggleFullscreen() override { ++toggles; }
    int toggles = 0;
  } stuck;
  app.UseFakes({.renderer = &stuck});
  app.WindowProc(platform::WM_SYSKEYDOWN, platform::VK_RETURN, 0);
  EXPECT_EQ(stuck.toggles, 1);
  EXPECT_FALSE(app.Settings().Fullscreen);
}

// A write cut short (a program killed while saving) leaves its temporary file beside its
// target; the start removes those of ended programs in the program folder, the savegames and
// the world files, and keeps those of programs that still run.
TEST(GameAppTest, TheStartRemovesTheTemporariesOfEndedWrites) {
  const std::string ended = "2147483646";  // no process has this id
  const std::string running = std::to_string(getppid());
  struct Case {
    std::string file;
    bool removed;
  };
  const Case cases[] = {
      {ProgramFolder() + "options.dat.tmp-" + ended + "-1", true},
      {ProgramFolder() + "savegames/QuickSave.sav.tmp-" + ended + "-2", true},
      {ProgramFolder() + "data/WORLD.dat.tmp-" + ended + "-3", true},
      {ProgramFolder() + "data/WORLD.dat.tmp-" + running + "-4", false},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(std::filesystem::path(c.file).parent_path());
    std::ofstream(c.file) << "cut short";
  }
  ShellApp app;
  LogCapture log;
  EXPECT_FALSE(app.Init());  // no renderer: the cleaning comes first
  for (const Case& c : cases) {
    EXPECT_EQ(!std::filesystem::exists(c.file), c.removed) << c.file;
    std::filesystem::remove(c.file);
  }
}

TEST(GameAppTest, DefaultBindingsFallBackToTheirCodesWithoutInput) {
  ShellApp app;
  for (int32_t& b : app.Settings().bindings) b = 0;
  app.SetDefaultBindings();
  const int32_t expected[kBindingCount] = {30, 32, 17, 31, 217, 45, 216, 60, 62};
  for (int i = 0; i < kBindingCount; ++i) EXPECT_EQ(app.Settings().bindings[i], expected[i]) << GameApp::BindingName(i);
}

TEST(GameAppTest, ItsStatesReachTheEngineAndTheSettingsThroughTheGameContext) {
  fakes::ScriptedInput input;
  ShellApp app;
  app.UseFakes({.input = &input});
  auto* state = new TickingState();
  app.PushState(state);
  GameContext& game = GameContext::Of(*state);
  ASSERT_EQ(&game, &app.Game());
  EXPECT_EQ(&game.Input(), &input);
  EXPECT_EQ(&game.Settings(), &app.Settings());
  game.Settings().MusicVolume = 7;
  EXPECT_EQ(app.Settings().MusicVolume, 7);

  TickingState alone;
  EXPECT_EQ(&GameContext::Of(alone), &NullGameContext::Instance()) << "on no stack";
  FakeEngineContext engine;
  StateStack stack;
  stack.SetEngine(&engine);
  auto* plain = new TickingState();
  stack.PushState(plain);
  EXPECT_EQ(&GameContext::Of(*plain), &NullGameContext::Instance()) << "a plain engine is no game";
  EXPECT_EQ(&plain->Engine(), &engine);

  FakeGameContext fakeGame;
  fakeGame.settings.FXVolume = 3;
  StateStack gameStack;
  gameStack.SetEngine(&fakeGame);
  auto* gameState = new TickingState();
  gameStack.PushState(gameState);
  ASSERT_EQ(&GameContext::Of(*gameState), &fakeGame);
  EXPECT_EQ(GameContext::Of(*gameState).Settings().FXVolume, 3);
}

// ---------------------------------------------------------------- splash screen

class WideFont : public IFont {
 public:
  int32_t GetTextWidth(const std::string&) override { return 301; }
  int32_t GetTextHeight(const std::string&) override { return 20; }
  int32_t GetSpacing() override { return 0; }
};

// The splash on a stack of its own, with a fake engine: no application object at all.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.fonts["Big"] = &font;
    stack.SetEngine(&engine);
    splash = new GSSplashScreen();
    stack.PushStateAndInit(splash);
  }
  // One frame of the splash as the loop runs it: the update with the time since the last
  // frame began, then the drawing.
  void Frame(float elapsed) {
    splash->Update(elapsed);
    splash->Render(renderer);
  }
  // Whether the change to the title menu was asked for, and only that.
  bool ChangePosted() {
    const std::vector<std::string> posts = engine.PostsOf(event_name::kChangeState);
    EXPECT_LE(posts.size(), 1u);
    return !posts.empty() && posts.back() == "GSMenu";
  }

  WideFont font;
  FakeEngineContext engine;
  fakes::RecordingRenderer& renderer = engine.recordingRenderer;
  fakes::ScriptedInput& input = engine.scriptedInput;
  StateStack stack;
  GSSplashScreen* splash = nullptr;
};

TEST_F(SplashTest, DrawsThePromptCentredUnderThePicture) {
  splash->Render(renderer);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SetBlendMode(1)", "SetBlendMode(3)",
                                                       "DrawText(font,249,565,Press any key to continue,0xFF404040)"}));
}

// The update that first finds three frames drawn carries the time in which they were drawn:
// loop frames, or window paints between two updates (the first pictures, slow to make).
struct SplashStart {
  const char* name;
  int loopFrames;  // drawn by loop frames, each after an update of 10 s
  int paints;      // then drawn by window paints, with no update between them
};

class SplashCountTest : public SplashTest, public ::testing::WithParamInterface<SplashStart> {};

TEST_P(SplashCountTest, FiveSecondsCountFromTheThirdDrawnFrame) {
  for (int i = 0; i < GetParam().loopFrames; ++i) Frame(10.0f);
  for (int i = 0; i < GetParam().paints; ++i) splash->Render(renderer);
  Frame(10.0f);  // the time of the third drawn frame and of what came before it
  EXPECT_EQ(splash->Timer(), 0.0f);
  Frame(4.5f);
  Frame(0.4f);
  EXPECT_FALSE(ChangePosted());
  Frame(0.1f);
  EXPECT_TRUE(ChangePosted());
}

INSTANTIATE_TEST_SUITE_P(Starts, SplashCountTest,
                         ::testing::Values(SplashStart{"ThreeLoopFrames", 3, 0}, SplashStart{"ThreePaints", 0, 3},
                                           SplashStart{"OneFrameTwoPaints", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, AKeyBeforeTheThirdFrameIsRememberedAndOnlyAPressCounts) {
  input.held.insert(kKeySpace);  // held, not pressed: no effect
  splash->Update(0.0f);
  EXPECT_EQ(splash->Timer(), 0.0f);
  input.pressed.insert(kKeyMouseButton1);
  splash->Update(0.0f);
  EXPECT_EQ(splash->Timer(), 5.0f);
  EXPECT_FALSE(ChangePosted());
  input.pressed.clear();
  for (int i = 0; i < 3; ++i) Frame(0.0f);
  EXPECT_FALSE(ChangePosted());
  Frame(0.0f);  // the first update that finds three frames drawn
  EXPECT_TRUE(ChangePosted());
}

// Hands out a 300 x 300 picture for the splash's file, which the splash cuts into four tiles.
class SplashPictureFormat : public CFormat {
 public:
  bool CanLoad(const std::string& path) override { return PathEndsWithNoCase(path, "splash800x600.png"); }
  bool AcceptsFrameCount(int) override { return false; }
  bool CanSave(const ImageData*) override { return false; }
  std::string GetName() override { return "Splash picture"; }
  std::string GetFileMask() override { return "*.png"; }
  FrameList* Load(const std::string&) override {
    auto* image = new ImageData;
    image->CreateData(300, 300, kFormatA8R8G8B8);
    auto* frames = new FrameList;
    frames->AddFrame(image, nullptr);
    return frames;
  }
  bool SaveFrames(const std::string&, const FrameList*) override { return false; }
  bool Save(const std::string&, const ImageData*, const ImageData*) override { return false; }
  FrameList* Read(Stream&) override { return nullptr; }
  bool Write(Stream&, const ImageData*, const ImageData*) override { return false; }
};

// Registered first in name order for as long as it lives.
struct RegisteredSplashPicture {
  RegisteredSplashPicture() { ImageLoader::Instance().Register(kName, &format); }
  ~RegisteredSplashPicture() { ImageLoader::Instance().Register(kName, nullptr); }
  static constexpr const char* kName = "0 Splash picture";
  SplashPictureFormat format;
};

TEST_F(SplashTest, ACloneMakesItsOwnTexturesAndBothGiveBackOnlyTheirOwn) {
  RegisteredSplashPicture picture;
  splash->Init();
  ASSERT_EQ(splash->Picture().Tiles().size(), 4u);
  ASSERT_EQ(renderer.liveTextures, 4);

  std::unique_ptr<GSSplashScreen> clone(static_cast<GSSplashScreen*>(splash->Clone()));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->Picture().Tiles().empty());
  clone->Init();
  ASSERT_EQ(clone->Picture().Tiles().size(), 4u);
  EXPECT_EQ(renderer.liveTextures, 8);
  for (const ImageSection& mine : clone->Picture().Tiles())
    for (const ImageSection& theirs : splash->Picture().Tiles()) EXPECT_NE(mine.texture, theirs.texture);

  clone->Exit();
  clone.reset();
  EXPECT_EQ(renderer.liveTextures, 4);
  // An unused clone of a loaded splash gives back nothing at all.
  delete splash->Clone();
  EXPECT_EQ(renderer.liveTextures, 4);
  splash->Exit();
  EXPECT_EQ(renderer.liveTextures, 0);
}

TEST_F(SplashTest, AfterItsRendererWentTheSplashGivesNothingBackAndCutsNothingForTheStandIn) {
  RegisteredSplashPicture picture;
  splash->Init();
  ASSERT_EQ(renderer.liveTextures, 4);
  engine.SwitchRendererOff();
  LogCapture log;
  splash->Exit();
  EXPECT_EQ(renderer.liveTextures, 4) << "the gone renderer's tiles are forgotten, not handed back";
  EXPECT_TRUE(splash->Picture().Tiles().empty());
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A renderer switched in at run time, even one standing where the last stood (the same library
// loaded again): the tiles go back to the renderer that goes, and the one that comes gets its own.
TEST_F(SplashTest, ARendererSwitchGivesTheTilesBackAndCutsThemForTheNextOne) {
  RegisteredSplashPicture picture;
  splash->Init();
  ASSERT_EQ(renderer.liveTextures, 4);
  splash->OnRendererGoing(renderer);
  EXPECT_EQ(renderer.liveTextures, 0);
  splash->OnRendererCame(renderer);
  EXPECT_EQ(renderer.liveTextures, 4);
  ASSERT_EQ(splash->Picture().Tiles().size(), 4u);
  for (const ImageSection& tile : splash->Picture().Tiles())
    EXPECT_EQ(std::count(renderer.textures.end() - 4, renderer.textures.end(), tile.texture), 1) << "a new tile";
  splash->Exit();
  EXPECT_EQ(renderer.liveTextures, 0);
}

TEST_F(SplashTest, WithoutInputTheSplashStillRunsItsTime) {
  engine.input = &NullInputDevice::Instance();
  for (int i = 0; i < 4; ++i) Frame(0.0f);
  Frame(5.0f);
  EXPECT_TRUE(ChangePosted());
}

}  // namespace
