// The world's per-frame update and its ray queries, each beside a baseline of the same run.
//
// Update: one frame (1/60 s) of World::Update with 500 moving objects spread over the 5 x 5
// sectors around the centre and 50 shots in flight, against a loop that only touches the same
// objects. A 60 Hz frame is 16.7 ms; the update should stay under 5% of it.
// Rays: shot segments, object picks and lines of sight per second in that world with floor and
// wall geometry, against the bare tile geometry test of one tile.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "tests/support/BoxMesh.h"
#include "tests/support/FakeEngineContext.h"
#include "tests/world/WorldTestSupport.h"

namespace {

constexpr int kObjects = 500;
constexpr int kShots = 50;
constexpr float kFrame = 1.0f / 60.0f;

// The cube under every name; nothing else.
class BenchEngine : public FakeEngineContext {
 public:
  XMesh* Mesh(const std::string& name) override { return name == "Cube" ? &cube : nullptr; }
  BoundingBox MeshBounds(const std::string&) override { return cube.GetBounds(); }

  XMesh cube;
};

// The 5 x 5 sectors around sector (0, 0): a floor everywhere, a wall every seventh tile, 500
// objects (every fifth usable, the mesh a small cube) and 50 shots.
struct BenchWorld {
  BenchEngine engine;
  World world;
  std::vector<GameObject*> objects;

  BenchWorld() {
    engine.cube = fakes::BoxMesh(0.25f);
    world.SetEngine(&engine);
    for (int32_t x = -32; x < 48; ++x) {
      for (int32_t y = -32; y < 48; ++y) {
        worldtest::PutBlock(world, x, y, worldtest::TexturedBlock(0.0f, -1.0f, kShapeSquare));
        if ((x * 31 + y * 17) % 7 == 0) worldtest::PutBlock(world, x, y, worldtest::TexturedBlock(2.0f, 0.0f, kShapeSquare));
      }
    }
    world.BuildGeometry(NullRenderer::Instance());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-31.5f, 47.5f);
    std::uniform_real_distribution<float> speed(-1.0f, 1.0f);
    for (int i = 0; i < kObjects; ++i) {
      auto object = std::make_unique<GameObject>(i % 5 == 0 ? kObjectTerminal : kObjectDeco, &engine);
      object->SetPosition(Vec3(place(random), place(random), 0.5f));
      object->localBox = engine.cube.GetBounds();
      object->meshName = "Cube";
      object->interactive = i % 5 == 0;
      object->velocity = Vec3(speed(random), speed(random), 0.0f);
      objects.push_back(world.AddObject(std::move(object)));
    }
    for (int i = 0; i < kShots; ++i) {
      auto shot = std::make_unique<GameObject>(kObjectPlayerShot, &engine);
      shot->freeObject = 1;
      shot->SetPosition(Vec3(place(random), place(random), 1.0f));
      shot->localBox.Set(-0.05f, -0.05f, -0.05f, 0.1f, 0.1f, 0.1f);
      shot->velocity = Vec3(40.0f * speed(random), 40.0f * speed(random), 0.0f);
      objects.push_back(world.AddObject(std::move(shot)));
    }
  }
};

BenchWorld& SharedWorld() {
  static BenchWorld world;
  return world;
}

void BM_UpdateFrame(benchmark::State& state) {
  BenchWorld bench;
  const TilePos centre{0, 0, 8, 8};
  for (auto _ : state) {
    bench.world.Update(centre, kFrame);
    // Keep the objects in the sectors around the centre and the shots in flight.
    state.PauseTiming();
    for (GameObject* object : bench.objects) {
      Vec3 p = object->GetPosition();
      if (p.x < -31.5f || p.x > 47.5f || p.y < -31.5f || p.y > 47.5f) {
        object->velocity = -object->velocity;
        p.x = std::fmin(std::fmax(p.x, -31.0f), 47.0f);
        p.y = std::fmin(std::fmax(p.y, -31.0f), 47.0f);
        object->SetPosition(p);
      }
      if (object->IsFree()) object->velocity = object->velocity.Normalized() * 40.0f;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same objects visited once, as a pass over the world's containers would.
void BM_UpdateFrameBaselineLoop(benchmark::State& state) {
  BenchWorld bench;
  for (auto _ : state) {
    float sum = 0.0f;
    for (GameObject* object : bench.objects) sum += object->GetX() + object->velocity.x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateFrameBaselineLoop)->Unit(benchmark::kMicrosecond);

void BM_SegmentHitsBlocks(benchmark::State& state) {
  BenchWorld& bench = SharedWorld();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(1.0f, 15.0f);
  std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
  for (auto _ : state) {
    const Vec3 start(place(random), place(random), 1.0f);
    const Vec3 end = start + Vec3(turn(random), turn(random), 0.0f);  // one shot step
    Vec3 hit;
    Vec3 normal;
    benchmark::DoNotOptimize(bench.world.SegmentHitsBlocks(start, end, hit, normal));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SegmentHitsBlocks);

void BM_PickObject(benchmark::State& state) {
  BenchWorld& bench = SharedWorld();
  std::mt19937 random(4);
  std::uniform_real_distribution<float> place(1.0f, 15.0f);
  std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
  for (auto _ : state) {
    const Vec3 eye(place(random), place(random), 1.0f);
    benchmark::DoNotOptimize(bench.world.PickObject(eye, Vec3(turn(random), turn(random), 0.0f).Normalized(), 1.0f,
                                                    nullptr));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickObject);

void BM_HasLineOfSight(benchmark::State& state) {
  BenchWorld& bench = SharedWorld();
  GameObject* target = bench.objects[0];
  target->interactionRange = 50.0f;
  GameObject observer(kObjectLaserBot, nullptr);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> place(1.0f, 15.0f);
  for (auto _ : state) {
    observer.SetPosition(Vec3(place(random), place(random), 1.0f));
    benchmark::DoNotOptimize(bench.world.HasLineOfSight(observer, target));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasLineOfSight);

// Baseline of the ray queries: one tile's geometry against one segment, no walk, no objects.
void BM_RayBaselineOneTileTest(benchmark::State& state) {
  BenchWorld& bench = SharedWorld();
  const XMesh& geometry = bench.world.TileAt(TilePos{0, 0, 0, 0}).geometry;
  std::mt19937 random(6);
  std::uniform_real_distribution<float> place(0.0f, 1.0f);
  for (auto _ : state) {
    const Vec3 start(place(random), place(random), 1.0f);
    Vec3 hit;
    benchmark::DoNotOptimize(geometry.IntersectSegment(start, start + Vec3(0.3f, 0.2f, -2.0f), hit, nullptr));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayBaselineOneTileTest);

}  // namespace

BENCHMARK_MAIN();
