// Frames of the game-play state through the renderer plug-in at 800 x 600, against the
// renderer's own clear-and-swap frame in the same run: a new game on the busiest view of the
// data set's worlds (BusiestView.h: of every world in data/ but the test world, the 5 x 5
// sectors with the most objects and blocks), one frame on foot there and one in the ship above
// the same spot, each Update, Tick, and BeginScene, Clear, Render, EndScene, Present. Reports
// frames per second and prints each frame's cost against the baseline. Before each kind of
// frame is timed, one is counted by the driver (support/FragmentCounts.h): the pixels it
// shaded per pixel that shows (1 would be each shown pixel shaded once), and both in screens.
// Without any world but the test world, the test world stands in.
//
// The real data set is used: the asset project of the program folder is loaded and the
// renderer builds its textures, sections, fonts and meshes from it. Assets and worlds are
// named relative to the program folder, which for this program is its own folder, so the
// data set's folders are linked into it once. GAMEBENCH_DATA_DIR names another data-set
// folder (the renderer plug-in is taken from there too), to measure an older build's plug-in
// beside this one's or other worlds.
//
// Runs headless (SDL_VIDEODRIVER=offscreen unless set). Every frame ends with glFinish, so the
// time includes the driver's work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/StateStack.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/IRenderer.h"
#include "game/play/GSGame.h"
#include "game/world/World.h"
#include "game/world/objects/Player.h"
#include "tests/support/FakeEngineContext.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/ProjectEngineContext.h"

#include "BusiestView.h"
#include "support/FragmentCounts.h"
#include "support/PluginGLBench.h"

namespace {

// The engine as the program gives it to game states, over the asset loader the renderer
// built its assets into. No sound or music: positional sounds find no device and stay silent.
class BenchEngine : public ProjectEngineContextOf<FakeEngineContext> {
 public:
  BenchEngine() : ProjectEngineContextOf(loader) {
    renderer = &NullRenderer::Instance();
    input = &NullInputDevice::Instance();
    sound = &NullSoundDevice::Instance();
    music = &NullMusicPlayer::Instance();
  }

  AssetLoader loader;
};

struct Scene : benchgl::PluginWindow {
  BenchEngine engine;
  // A player who keeps still: nothing held, the mouse resting at the centre.
  fakes::ScriptedInput input;
  StateStack stack;
  std::unique_ptr<GSGame> game;
  std::string worldFile;
  BusiestView view;

  bool Start();
  void Stop();
  // A new game in the chosen world, the walker at the chosen spot facing the busy sectors.
  void NewGame();
  // The pilot in the ship above the chosen spot, level and slow, facing the same way.
  void Board();
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The folder of the data set and the renderer plug-in.
std::string DataSetFolder() {
  const char* other = std::getenv("GAMEBENCH_DATA_DIR");
  return other != nullptr && *other != 0 ? std::string(other) : std::string(ORBITANE_PLUGIN_DIR);
}

// The data set's folders, linked into this program's folder where they are missing.
bool LinkDataSet() {
  const std::filesystem::path from(DataSetFolder());
  const std::filesystem::path to(ProgramFolder());
  for (const char* folder : {"data", "images", "meshes", "fonts"}) {
    std::error_code error;
    if (std::filesystem::exists(to / folder, error)) continue;
    std::filesystem::create_directory_symlink(from / folder, to / folder, error);
    if (error) {
      std::fprintf(stderr, "GameBench: cannot link %s: %s\n", folder, error.message().c_str());
      return false;
    }
  }
  return true;
}

bool Scene::Start() {
  if (!LinkDataSet()) return false;
  const std::string data = ProgramFolder() + "data/";
  if (!FindBusiestView(data, "TESTWORLD.dat", view) && !FindBusiestView(data, std::string(), view)) {
    std::fprintf(stderr, "GameBench: the data set has no world\n");
    return false;
  }
  worldFile = view.worldName + ".dat";
  if (!engine.loader.LoadProject(DataSetFolder() + "/orbitane.assetproject")) return false;
  IEnvironment::Instance().SetService("AssetLoader", &engine.loader);

  if (!OpenPlugin(DataSetFolder() + "/gfxmodule.dll", "game bench")) return false;

  engine.renderer = renderer;
  engine.input = &input;
  stack.SetEngine(&engine);
  NewGame();
  return game->Scene().playerData.player != nullptr && game->Scene().playerData.ship != nullptr;
}

void Scene::NewGame() {
  if (game != nullptr) game->Exit();
  game = std::make_unique<GSGame>();
  game->SetOwner(&stack);
  game->Init();
  // A world other than the first is entered the way a door would enter it, the ship with it.
  if (game->Scene().worldName != view.worldName) game->ChangeWorld(view.worldName, true);
  GameObject* walker = game->Scene().playerData.player;
  if (walker == nullptr) return;
  game->Scene().world.SetObjectPosition(walker, view.stand);
  walker->SetLookAt(view.stand, view.stand + view.facing, Vec3(0.0f, 0.0f, 5.0f));
  const Vec3 eyes = view.stand + Vec3(0.0f, 0.0f, Walking::kEyeHeight);
  game->Scene().camera.SetLookAt(eyes, eyes + view.facing, walker->GetUp());
}

void Scene::Board() {
  GSGame& g = *game;
  GameObject* ship = g.Scene().playerData.ship;
  // The ship is the controlled object before the walker goes, so that its removal is no death.
  g.Scene().controlled = ship;
  if (GameObject* walker = g.Scene().playerData.player) {
    g.Scene().world.SetPlayer(nullptr);
    g.Scene().playerData.player = nullptr;
    g.Scene().world.RemoveObject(walker);
  }
  if (auto* flying = dynamic_cast<PlayerShip*>(ship)) flying->cockpitView = 1;
  const Vec3 at = view.stand + Vec3(0.0f, 0.0f, 3.0f);
  g.Scene().world.SetObjectPosition(ship, at);
  ship->SetLookAt(at, at + view.facing, Vec3(0.0f, 0.0f, 1.0f));
  g.Scene().picked = nullptr;
  g.Scene().shipMode = true;
  g.Scene().controlled = ship;
  g.Flight().SetThrottle(25.0f);
  g.Scene().camera.SetLookAt(ship->GetPosition(), ship->GetPosition() + ship->GetDirection(), ship->GetUp());
}

void Scene::Stop() {
  if (game != nullptr) game->Exit();
  game.reset();
  if (renderer != nullptr) {
    renderer->Shutdown();
    renderer->Release();
  }
  IEnvironment::Instance().RemoveService("AssetLoader");
  if (window != nullptr) platform::DestroyWindow(window);
}

// ---------------------------------------------------------------- frames

// The frame the game's frames stand beside: cleared and swapped, `draw` between the two (the
// baseline draws nothing).
template <class Draw>
void ClearDrawSwap(IRenderer& r, Draw&& draw) {
  benchgl::PluginFrame(r, 0xFF000000, benchgl::Shown::kPresented, draw);
}

// One frame as the main loop runs it for the top state (a 60 Hz frame: Update with its time,
// the fixed-step Tick as often as it comes), then drawn.
void GameFrame(Scene& s, int frame) {
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  s.game->Update(kFrameSeconds);
  if (frame % 3 != 0) s.game->Tick();  // 40 ticks a second
  IRenderer& r = *s.renderer;
  ClearDrawSwap(r, [&] { s.game->Render(r); });
  s.engine.Events().Dispatch();
}

// Processor time of the whole process (the driver's threads too) per frame, beside the wall
// time: on a shared machine the work a frame takes moves less than its wall time.
class ProcessCpu {
 public:
  ProcessCpu() : start_(std::clock()) {}
  // What runs between the two is not counted (the timing is paused there too).
  void Pause() { pausedAt_ = std::clock(); }
  void Resume() { start_ += std::clock() - pausedAt_; }
  double MillisecondsPer(int64_t frames) const {
    return frames > 0 ? 1000.0 * double(std::clock() - start_) / CLOCKS_PER_SEC / double(frames) : 0.0;
  }

 private:
  std::clock_t start_;
  std::clock_t pausedAt_ = 0;
};

void ReportFps(benchmark::State& state, const ProcessCpu& cpu) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["all_cpu_ms"] = cpu.MillisecondsPer(static_cast<int64_t>(state.iterations()));
}

// One frame counted by the driver before the timed ones: its shaded pixels per visible pixel
// (baseline 1: every visible pixel shaded once), and both in screens.
void ReportFragments(benchmark::State& state, Scene& s, int& frame) {
  const benchgl::FragmentCounts counts = benchgl::CountFragments([&] { GameFrame(s, frame++); });
  if (!counts.counted) return;
  state.counters["shaded_per_seen"] = counts.ShadedPerSeen();
  state.counters["shaded_screens"] = counts.ShadedScreens(benchgl::kWidth, benchgl::kHeight);
  state.counters["seen_screens"] = counts.SeenScreens(benchgl::kWidth, benchgl::kHeight);
}

void BM_ClearAndSwap(benchmark::State& state) {
  Scene& s = TheScene();
  const ProcessCpu cpu;
  for (auto _ : state) ClearDrawSwap(*s.renderer, [] {});
  ReportFps(state, cpu);
}

void BM_GameFrameOnFoot(benchmark::State& state) {
  Scene& s = TheScene();
  s.NewGame();
  int frame = 0;
  ReportFragments(state, s, frame);
  const ProcessCpu cpu;
  for (auto _ : state) GameFrame(s, frame++);
  ReportFps(state, cpu);
}

void BM_GameFrameInShip(benchmark::State& state) {
  Scene& s = TheScene();
  s.NewGame();
  s.Board();
  int frame = 0;
  ReportFragments(state, s, frame);
  ProcessCpu cpu;
  for (auto _ : state) {
    GameFrame(s, frame++);
    // The ship flies on; every few seconds of game time it starts over where it was, so that
    // every frame sees the same stretch of the world (and a crash cannot end the run).
    if (frame % 240 == 0 || s.game->Scene().controlled == nullptr) {
      state.PauseTiming();
      cpu.Pause();
      s.NewGame();
      s.Board();
      cpu.Resume();
      state.ResumeTiming();
    }
  }
  ReportFps(state, cpu);
}

// Wall time: the GL driver does much of its work on threads of its own.
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GameFrameOnFoot)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GameFrameInShip)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchgl::InitHeadless(&argc, argv);
  if (!TheScene().Start()) {
    std::fprintf(stderr, "GameBench: the renderer plug-in or the game did not start\n");
    return 1;
  }
  {
    const BusiestView& v = TheScene().view;
    std::printf("busiest view: data/%s, sectors %d..%d x %d..%d (%lld objects, %lld blocks); "
                "standing at (%.1f, %.1f, %.1f) facing (%.0f, %.0f)\n",
                TheScene().worldFile.c_str(), v.centreX - 2, v.centreX + 2, v.centreY - 2, v.centreY + 2,
                static_cast<long long>(v.objects), static_cast<long long>(v.blocks), v.stand.x, v.stand.y, v.stand.z,
                v.facing.x, v.facing.y);
  }
  // GAMEBENCH_SHOTS=1 saves one frame of each kind beside the program, to see what is measured.
  if (std::getenv("GAMEBENCH_SHOTS") != nullptr) {
    Scene& s = TheScene();
    // The third frame of each kind: a shot is of the frame presented next after it is asked for.
    auto shootThirdFrame = [&s](const char* file) {
      for (int frame = 0; frame < 3; ++frame) {
        if (frame == 2) s.renderer->SaveScreenshot(ProgramFolder() + file);
        GameFrame(s, frame);
      }
    };
    s.NewGame();
    shootThirdFrame("GameBench-foot.tga");
    s.Board();
    shootThirdFrame("GameBench-ship.tga");
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto baseline = reporter.TimeOf("BM_ClearAndSwap");
  for (const char* name : {"BM_GameFrameOnFoot", "BM_GameFrameInShip"}) {
    const auto frame = reporter.TimeOf(name);
    if (baseline && frame)
      std::printf("%s / clear-and-swap frame: %.2f (%.0f against %.0f frames per second)\n", name,
                  *frame / *baseline, 1000.0 / *frame, 1000.0 / *baseline);
  }
  TheScene().Stop();
  return 0;
}
