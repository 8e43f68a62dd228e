// Loading a world: World::Load, and World::Load followed by World::BuildGeometry, of a
// generated world of 64 sectors (8 by 8, every tile floored, walls and ramps about), against the
// baseline of reading the same file's bytes alone.
//
// The world file is written once to a temporary folder with the world writer. Objects are plain
// game objects, so that the figures measure the reader and the geometry, not object classes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"

namespace {

constexpr int32_t kSectorsPerSide = 8;

std::unique_ptr<GameObject> MakePlain(EngineContext* engine) { return std::make_unique<GameObject>(0, engine); }

Block Textured(float top, float bottom, int32_t shape) {
  Block block(top, bottom, shape);
  block.floorSection = "Floor";
  block.ceilingSection = "Floor";
  block.wallSections = {"Wall", "Wall", "Wall", "Wall"};
  return block;
}

void Generate(World& world) {
  world.SetDescription("Bench world");
  for (int32_t sx = 0; sx < kSectorsPerSide; ++sx) {
    for (int32_t sy = 0; sy < kSectorsPerSide; ++sy) {
      Sector& sector = world.GetOrCreateSector(sx, sy);
      for (int32_t x = 0; x < kSectorTiles; ++x) {
        for (int32_t y = 0; y < kSectorTiles; ++y) {
          Tile& tile = *sector.tiles.EditCell(x, y);
          tile.AddBlock(Textured(0.0f, -1.0f, 0));
          if (x == 0 || y == 0) tile.AddBlock(Textured(3.0f, 0.0f, 21));
          else if ((x + y) % 7 == 0) tile.AddBlock(Textured(1.0f, 0.0f, 6 + (x % 4)));
          else if ((x * y) % 11 == 0) tile.AddBlock(Textured(4.0f, 3.0f, 0));
        }
      }
      for (int32_t i = 0; i < 4; ++i) {
        auto object = CreateObject(kObjectTerminal, nullptr);
        object->SetPosition(Vec3(sx * 16.0f + 2.5f + 3 * i, sy * 16.0f + 4.5f, 0.0f));
        world.AddObject(std::move(object));
      }
    }
  }
}

// The folder of the generated file, once it is made (defined before its remover, so that it is
// destroyed after it).
std::filesystem::path benchFolder;

std::filesystem::path& BenchFolder() { return benchFolder; }

// The generated file, written once.
const std::string& WorldFilePath() {
  static const std::string path = [] {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    for (int32_t type = kFirstObjectType; type <= kLastObjectType; ++type) ReplaceObjectMaker(type, &MakePlain);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orbitane-worldbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    BenchFolder() = folder;
    const std::string file = (folder / "BENCH.dat").string();
    World world;
    Generate(world);
    FileStream out(file, kStreamWrite);
    world.Save(out);
    return file;
  }();
  return path;
}

struct RemoveFolderAtExit {
  ~RemoveFolderAtExit() {
    std::error_code ignored;
    if (!BenchFolder().empty()) std::filesystem::remove_all(BenchFolder(), ignored);
  }
};

// Baseline: the file's bytes into memory, nothing more.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = WorldFilePath();
  std::vector<char> bytes;
  for (auto _ : state) {
    FileStream in(path, kStreamRead);
    bytes.resize(static_cast<size_t>(in.Size()));
    const uint32_t got = in.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadWorld(benchmark::State& state) {
  const std::string& path = WorldFilePath();
  World world;
  for (auto _ : state) {
    FileStream in(path, kStreamRead);
    const bool loaded = world.Load(in);
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["sectors"] = static_cast<double>(world.Sectors().size());
}
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);

// The same from bytes already in memory: the reader without the file.
void BM_LoadWorldFromMemory(benchmark::State& state) {
  FileStream file(WorldFilePath(), kStreamRead);
  std::vector<char> bytes(static_cast<size_t>(file.Size()));
  file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  World world;
  for (auto _ : state) {
    MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
    const bool loaded = world.Load(in);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadWorldFromMemory)->Unit(benchmark::kMillisecond);

// What the game does on entering a world: load, then geometry for every sector (no renderer,
// so no vertex buffers: the tile geometry and the batches' meshes are built and measured).
void BM_LoadAndBuildGeometry(benchmark::State& state) {
  const std::string& path = WorldFilePath();
  World world;
  for (auto _ : state) {
    FileStream in(path, kStreamRead);
    const bool loaded = world.Load(in);
    world.BuildGeometry(nullptr);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadAndBuildGeometry)->Unit(benchmark::kMillisecond);

RemoveFolderAtExit removeFolderAtExit;

}  // namespace

BENCHMARK_MAIN();
