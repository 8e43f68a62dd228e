// The main loop's fixed steps against an injected clock, the per-frame order of work, the
// screenshot key and the shutdown sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/StringUtil.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"

namespace {

using fakes::TestClock;

// Points at the running fixture's log only between SetUp and TearDown; the states and the app
// append "Name.Call" entries through it, and they record nothing while it is null.
std::vector<std::string>* g_log = nullptr;

// A game state that counts fixed steps in ticks and keeps each frame's elapsed value in updates,
// so the tests can tell the fixed-step path apart from the real-time one.
class CountingState : public GameState {
 public:
  explicit CountingState(std::string name) { SetName(name); }
  Prototype* Clone() const override { return CloneState(this, "Counting"); }
  void Render(IRenderer&) override { Note("Render"); }
  void Update(float elapsed) override {
    updates.push_back(elapsed);
    Note("Update");
  }
  void Tick() override { ++ticks; }
  void Exit() override { Note("Exit"); }
  int ticks = 0;
  std::vector<float> updates;

 private:
  void Note(const std::string& what) {
    if (g_log) g_log->push_back(GetName() + "." + what);
  }
};

// An application whose clock is the test clock, so time moves only when a test raises
// TestClock::nowUs.
class LoopApp : public fakes::WithFakePlugins<TarnixApp> {
 public:
  LoopApp() { UseTestClock(); }
  bool Init() override { return initResult; }
  void Render(IRenderer&) override {
    if (g_log) g_log->push_back("App.Render");
    // The app notes itself before it renders the states, which is why "App.Render" comes before
    // "A.Render" in the frame log.
    RenderStates(GetRenderer());
  }
  void Update(float elapsed) override {
    appUpdates.push_back(elapsed);
    if (g_log) g_log->push_back("App.Update");
  }
  void Tick() override { ++appTicks; }
  void Shutdown() override {
    if (g_log) g_log->push_back("App.Shutdown");
  }

  bool initResult = true;
  int appTicks = 0;
  std::vector<float> appUpdates;
};

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestClock::nowUs = 1000000000;  // any start: only differences count
    g_log = &log;
  }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

// The cases show a fixed step of 0.05 s: 49999 us runs no step and 50000 us runs one. At most
// twenty steps run per frame. Once the lag reaches that, game time is set to now and any remainder
// is dropped, so both 1.5 s and 30 s give twenty steps and no lag left.
TEST_F(MainLoopTest, FixedStepsFollowTheLagAndDropABacklogBeyondTwentySteps) {
  struct Case {
    uint64_t lagUs;
    int steps;
    uint64_t lagLeftUs;  // now - game time after the frame
  };
  const Case cases[] = {
      {120000, 2, 20000},      // 0.12 s: two steps, 0.02 s carried over
      {1000000, 20, 0},        // exactly 1.0 s: twenty steps, nothing kept
      {1500000, 20, 0},        // a 1.5 s stall: twenty steps, the rest dropped
      {49999, 0, 49999},
      {50000, 1, 0},
      {30000000, 20, 0},       // back after 30 s inactive: the whole gap is the frame's time
  };
  for (const Case& c : cases) {
    // A fresh application and state for each case, so ticks and updates start from zero.
    LoopApp app;
    auto* state = new CountingState("Top");
    app.PushState(state);
    // Game time and last-frame time start at the current clock, so this frame's lag is exactly
    // c.lagUs.
    app.ResetClocks();
    TestClock::nowUs += c.lagUs;
    app.RunFrame();
    EXPECT_EQ(state->ticks, c.steps) << c.lagUs;
    EXPECT_EQ(app.appTicks, c.steps) << c.lagUs;
    EXPECT_EQ(TestClock::nowUs - app.GameTimeMicroseconds(), c.lagLeftUs) << c.lagUs;
    EXPECT_EQ(app.LastFrameMicroseconds(), TestClock::nowUs);
    // Whatever the steps dropped, the top state and the application get the real time.
    const float elapsed = static_cast<float>(c.lagUs / 1e6);
    ASSERT_EQ(state->updates.size(), 1u);
    EXPECT_FLOAT_EQ(state->updates[0], elapsed) << c.lagUs;
    EXPECT_EQ(app.appUpdates, (std::vector<float>{elapsed})) << c.lagUs;
  }
}

TEST_F(MainLoopTest, LagCarriesIntoTheNextFrame) {
  LoopApp app;
  auto* state = new CountingState("Top");
  app.PushState(state);
  app.ResetClocks();
  TestClock::nowUs += 120000;
  app.RunFrame();
  TestClock::nowUs += 30000;  // 0.02 left + 0.03 = one more step
  app.RunFrame();
  EXPECT_EQ(state->ticks, 3);
  ASSERT_EQ(state->updates.size(), 2u);
  EXPECT_FLOAT_EQ(state->updates[0], 0.12f);
  EXPECT_FLOAT_EQ(state->updates[1], 0.03f);
}

// Only the top state ticks and gets the real elapsed time; the bottom state is updated with 0 and
// never ticks.
TEST_F(MainLoopTest, CoveredStatesGetZeroAndTheConsoleStopsTime) {
  LoopApp app;
  auto* bottom = new CountingState("Bottom");
  auto* top = new CountingState("Top");
  app.PushState(bottom);
  app.PushState(top);
  app.ResetClocks();
  TestClock::nowUs += 100000;
  app.RunFrame();
  EXPECT_EQ(bottom->updates, (std::vector<float>{0.0f}));
  EXPECT_FLOAT_EQ(top->updates.at(0), 0.1f);
  EXPECT_EQ(bottom->ticks, 0);
  // 0.1 s of lag at 0.05 s per step gives two ticks.
  EXPECT_EQ(top->ticks, 2);

  app.ToggleConsole();
  TestClock::nowUs += 100000;
  app.RunFrame();
  // Elapsed is 0 for everyone; the lag measured before the reset still runs its steps.
  EXPECT_EQ(top->updates.at(1), 0.0f);
  EXPECT_EQ(app.appUpdates.at(1), 0.0f);
  EXPECT_EQ(top->ticks, 4);
  // After the first frame, game time equals the clock. The second frame resets game time to the
  // new clock, and the two steps from the 0.1 s measured before the reset add another 0.1 s, so
  // game time ends 0.1 s ahead of the clock.
  EXPECT_EQ(app.GameTimeMicroseconds(), TestClock::nowUs + 100000);
}

TEST_F(MainLoopTest, OneFrameUpdatesThenDispatchesThenDraws) {
  fakes::RecordingRenderer renderer;
  fakes::ScriptedInput input;
  LoopApp app;
  app.UseFakes({.renderer = &renderer, .input = &input});
  app.PushState(new CountingState("A"));
  app.ResetClocks();
  TestClock::nowUs += 10000;
  app.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "App.Update", "App.Render", "A.Render"}));
  EXPECT_EQ(input.updates.size(), 1u);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"BeginScene()", "EndScene()", "Present()"}));

  renderer.ClearCalls();
  log.clear();
  // When BeginScene fails, the frame still runs both updates but draws nothing, and it neither
  // ends nor presents the scene.
  renderer.beginSceneResult = false;
  app.RunFrame();
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"BeginScene()"}));
  EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "App.Update"}));
}

TEST_F(MainLoopTest, F3SavesNumberedScreenshotsFromOne) {
  fakes::RecordingRenderer renderer;
  fakes::ScriptedInput input;
  // With keepEdges set, F3 held in pressed asks for a shot on every frame: three frames give shot1
  // to shot3, and the frame after F3 is cleared gives none.
  input.keepEdges = true;
  LoopApp app;
  app.UseFakes({.renderer = &renderer, .input = &input});
  app.ResetClocks();
  input.pressed.insert(kKeyF3);
  app.RunFrame();
  // Asked before the frame is drawn, the shot is of that frame: the renderer takes it at the
  // frame's Present.
  const std::string folder = ProgramFolder();
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SaveScreenshot(" + folder + "shot1.tga)", "BeginScene()",
                                                      "EndScene()", "Present()"}));
  for (int i = 0; i < 2; ++i) app.RunFrame();
  input.pressed.clear();
  app.RunFrame();
  std::vector<std::string> shots;
  for (const std::string& call : renderer.calls)
    if (call.rfind("SaveScreenshot", 0) == 0) shots.push_back(call);
  EXPECT_EQ(shots, (std::vector<std::string>{"SaveScreenshot(" + folder + "shot1.tga)",
                                              "SaveScreenshot(" + folder + "shot2.tga)",
                                              "SaveScreenshot(" + folder + "shot3.tga)"}));
}

TEST_F(MainLoopTest, RunEndsAtOnceWhenInitFails) {
  LoopApp app;
  app.initResult = false;
  app.PushState(new CountingState("Kept"));
  // Run returns 0 even when Init fails.
  EXPECT_EQ(app.Run(), 0);
  // No frame and no shutdown sequence: the state was neither updated nor popped.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(app.States().size(), 1u);
  EXPECT_FALSE(app.QuitRequested());
  EXPECT_EQ(app.Console().Lines().back(), "TarnixApp Solvan 1.0 InitInstance done");
}

TEST_F(MainLoopTest, ShutdownSequenceStopsPluginsInOrderAndRunsOnce) {
  fakes::RecordingRenderer renderer;
  fakes::ScriptedInput input;
  fakes::RecordingSound sound;
  fakes::RecordingMusic music;
  {
    LoopApp app;
    app.UseFakes({.renderer = &renderer, .input = &input, .sound = &sound, .music = &music});
    app.PushState(new CountingState("A"));
    app.RunShutdownSequence();
    // The second call must do nothing: each plug-in sees one shutdown and the state sees one Exit.
    app.RunShutdownSequence();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Exit"}));
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"Shutdown()", "Release()"}));
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"Shutdown()"}));
    EXPECT_EQ(music.calls, (std::vector<std::string>{"Shutdown()"}));
    EXPECT_EQ(input.shutdownCalls, 1);
    EXPECT_EQ(&app.GetRenderer(), &NullRenderer::Instance());
    EXPECT_EQ(&app.GetInput(), &NullInputDevice::Instance());
    EXPECT_EQ(IEnvironment::Instance().GetService("AssetLoader"), nullptr);
  }
}

}  // namespace
