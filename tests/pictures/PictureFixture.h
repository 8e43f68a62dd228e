// Pictures of the game's screens drawn by the real renderer plug-in, headless.
//
// The renderer is gfxmodule.so on an offscreen window (modules/GfxFixture.h); its assets are
// the program folder's data set (fonts, images, meshes), built by the renderer's Init from the
// project that support/ProjectEngineContext.h loads. A test builds a game state over `game`,
// a fake game context (scripted input, silent sound, the test's own settings and item list)
// whose renderer is the real one and whose assets are the data set's, with the GUI in the
// game's looks:
//
//   auto& log = Open(new GSLog, {{"ExtraData", &record}});   pushed on `stack` and initialised
//   RunFrames(4);           four frames of kStep seconds: two ticks, input, update, GUI, events
//   Picture shot = DrawFrame();   the states and the GUI drawn as the game draws a frame
//   EXPECT_TRUE(shot.HasText(page, NearColour(kGreen)));
//   EXPECT_TRUE(ReadsUpright(shot, ink, line, "Big", "THE CODE"));   the line reads as the
//                           words do drawn flat in that font (ReferenceText, Picture::Orientation)
//
// The picture drawn last is written to pictures/<Suite>.<Case>.png in the working folder
// when the test fails, and always with ORBITANE_PICTURES=1 in the environment; Show does the
// same for a picture of the test's own choice (one per case of a table).
//
// The suite links the shared engine (libtarnix.so) as the plug-in does, and the game's
// layers as objects on top of it, as the program itself does: one copy of the process-wide
// objects (services, GUI manager, class factory).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/app/GameState.h"
#include "engine/app/StateStack.h"
#include "engine/gui/GUIManager.h"
#include "game/shell/GameApp.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"
#include "modules/GfxFixture.h"
#include "pictures/Picture.h"
#include "support/FakeGameContext.h"
#include "support/ProjectEngineContext.h"

// The picture tests name the pictures and their checks without the namespace. In the unnamed
// namespace the tests' own code lives in, so that these names come before the engine's
// global Rect.
namespace {
using pictures::Difference;
using pictures::ForeignTo;
using pictures::NearColour;
using pictures::OtherThan;
using pictures::Picture;
using pictures::Rect;
}  // namespace

class PictureFixture : public GfxFixture {
 protected:
  static constexpr float kStep = 0.05f;
  // What GameApp clears each frame to while no state sets a clear colour of its own.
  static constexpr uint32_t kBackground = kDefaultClearColour & 0xFFFFFF;

  // The renderer starts once per suite: building the data set's objects takes seconds under
  // the sanitizers. Each test begins a scene of its own on it.
  static void SetUpTestSuite() {
    GfxFixture::SetUpTestSuite();
    loader_ = new AssetLoader;
    haveDataSet_ = LoadProgramProject(*loader_, ORBITANE_PLUGIN_DIR);
    if (!haveDataSet_ || renderer_ == nullptr || window_ == nullptr) return;
    IEnvironment::Instance().SetService("AssetLoader", loader_);
    running_ = renderer_->Init(kWidth, kHeight, 16, window_, 0, &IEnvironment::Instance());
  }
  static void TearDownTestSuite() {
    // The renderer lets go of the data set's objects while their loader is still registered.
    if (running_) renderer_->Shutdown();
    running_ = false;
    if (haveDataSet_) IEnvironment::Instance().RemoveService("AssetLoader");
    delete loader_;
    loader_ = nullptr;
    GfxFixture::TearDownTestSuite();
  }

  void SetUp() override {
    ASSERT_TRUE(haveDataSet_) << "no data set in " << ORBITANE_PLUGIN_DIR;
    ASSERT_TRUE(running_) << "the renderer plug-in did not start on the offscreen window";
    ASSERT_TRUE(renderer_->BeginScene());
    r = renderer_;
    ASSERT_NE(game.Font("Big"), nullptr) << "the data set's fonts were not built";
    game.renderer = r;
    // The renderer runs on from the test before; each test starts on its default clear colour,
    // as the program does.
    r->SetRenderState(kRenderStateClearColour, kDefaultClearColour);
    stack.SetEngine(&game);
    GameApp::UseGameRendering(*r);
    GameApp::UseGameLooks(GUIManager::Instance(), game);
  }

  void TearDown() override {
    stack.PopAllStates();
    GUIManager& gui = GUIManager::Instance();
    gui.SetFocus(nullptr);
    gui.ReleaseCapture();
    gui.SetModal(nullptr);
    gui.DestroyChildren(false);
    gui.FlushDeletions();
    gui.SetDefaultFont(nullptr);
    gui.UseEngine(nullptr);
    gui.SetRenderer(NullRenderer::Instance());
    if (drawn_) Show(last_);
    if (r != nullptr) r->EndScene();
  }

  // Pushes `state` lent the given records and the player's record as "PlayerData", and
  // initialises it as the game does.
  template <class State>
  State& Open(State* state, std::initializer_list<std::pair<const char*, const Extradata*>> records = {}) {
    state->Objects().Set("PlayerData", &player);
    for (const auto& [key, record] : records) state->Objects().Set(key, record);
    stack.PushStateAndInit(state);
    return *state;
  }

  // Frames of the game's loop on a fixed clock of `step` seconds each.
  void RunFrames(int frames, float step = kStep) {
    for (int i = 0; i < frames; ++i) {
      stack.TickTopState();
      stack.TickTopState();  // the game application ticks the top state once more
      if (game.input != nullptr) game.input->Update(step);
      stack.UpdateStates(step);
      GUIManager::Instance().Update(step);
      game.Events().Dispatch();
    }
  }

  // A frame as the game draws it: cleared with the clear colour the states left set, the
  // states bottom first, then the GUI.
  pictures::Picture DrawFrame() {
    RenderFrame();
    last_ = pictures::Picture::Read(kWidth, kHeight);
    drawn_ = true;
    return last_;
  }

  // The same frame, drawn and not read: a frame of the many the program draws before the one
  // a test looks at.
  void RenderFrame() {
    r->Clear(kClearColour, 1.0f);
    stack.RenderStates(*r);
    GUIManager& gui = GUIManager::Instance();
    gui.SetRenderer(*r);
    gui.OnDisplayResize(r->GetWidth(), r->GetHeight());
    gui.Render();
  }

  // `text` in the data set's font `font`, flat and upright in white on black: what a line of
  // that text looks like when it reads well. Drawn on a frame of its own.
  pictures::Picture ReferenceText(const std::string& font, const std::string& text) {
    ClearTo(0xFF000000);
    r->SetBlendMode(kBlendAlpha);
    r->DrawText(game.Font(font), 10, 10, text, 0xFFFFFFFF);
    return pictures::Picture::Read(kWidth, kHeight);
  }

  // Whether the text inside `line` (with `ink`) reads as `text` in `font` does, flat and
  // upright: EXPECT_TRUE(ReadsUpright(shot, green, rows[k], "Big", words[k])).
  ::testing::AssertionResult ReadsUpright(const pictures::Picture& shot, const pictures::Ink& ink,
                                          const pictures::Rect& line, const std::string& font,
                                          const std::string& text) {
    const pictures::TextOrientation seen =
        shot.Orientation(ink, line, ReferenceText(font, text), pictures::OtherThan(0x000000));
    if (seen.upright && !seen.mirrored) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" is " << (seen.upright ? "" : "upside down ")
                                         << (seen.mirrored ? "mirrored " : "") << "(rows match " << seen.rowMatch
                                         << ", turned over " << seen.rowFlipped << ")";
  }

  // Keeps the picture (below) when the test has failed so far or ORBITANE_PICTURES is 1.
  void Show(const pictures::Picture& picture, const std::string& suffix = std::string()) {
    const char* asked = std::getenv("ORBITANE_PICTURES");
    if (HasFailure() || (asked != nullptr && std::string(asked) == "1")) Keep(picture, suffix);
  }

  // Writes the picture to pictures/<Suite>.<Case><suffix>.png for a person to look at.
  static void Keep(const pictures::Picture& picture, const std::string& suffix = std::string()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::error_code ignored;
    std::filesystem::create_directories("pictures", ignored);
    const std::string path = std::string("pictures/") + test->test_suite_name() + "." + test->name() + suffix + ".png";
    if (picture.SavePng(path)) std::printf("picture: %s\n", (std::filesystem::current_path() / path).c_str());
  }

  // The data set's assets, for a test's own engine over them.
  static AssetLoader& DataSet() { return *loader_; }

  ProjectEngineContextOf<FakeGameContext> game{*loader_};
  StateStack stack;
  PlayerData player;

 private:
  static inline AssetLoader* loader_ = nullptr;
  static inline bool haveDataSet_ = false;
  static inline bool running_ = false;
  pictures::Picture last_;
  bool drawn_ = false;
};
