// Loading a world: World::Load, and World::Load followed by World::BuildGeometry, of a
// generated world of 64 sectors (8 by 8, every tile floored, walls and ramps about), against the
// baseline of reading the same file's bytes alone.
//
// Then the sections a world names, looked up through the engine's own lookups over the data
// set's asset project (each section given a texture, as the renderer gives them): the data
// set's start world as it is, against the same world with every section name of every block
// made unique and so unknown to the project; and the same two with 150,000 more blocks stacked
// on the tile where a new game starts. Each iteration is a new application (nothing remembered
// from the last one) loading the file and building its geometry; "log_lines" counts the lines
// the load and build logged, which go to the log viewer's socket as the program's do. main
// prints each unknown-names case against its normal one.
//
// The world files are written once to a temporary folder with the world writer. Objects are
// plain game objects, so that the figures measure the reader, the geometry and the lookups,
// not object classes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BaselineRatio.h"
#include "engine/app/TarnixApp.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/XML.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/platform/Platform.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"

namespace {

// Every line logged, counted on its way to the log viewer (which, in a bench run, nobody is).
std::atomic<uint64_t> loggedLines{0};

void CountLoggedLines() {
  SetLogSink([](const std::string& title, const std::string& payload) {
    ++loggedLines;
    return platform::SendDatagram(title, payload.c_str(), payload.size() + 1);
  });
}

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
// The temporary folder, made once; objects are plain from then on.
const std::filesystem::path& MadeBenchFolder() {
  static const std::filesystem::path folder = [] {
    CountLoggedLines();
    for (int32_t type = kFirstObjectType; type <= kLastObjectType; ++type) ReplaceObjectMaker(type, &MakePlain);
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("orbitane-worldbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    BenchFolder() = made;
    return made;
  }();
  return folder;
}

std::string Written(World& world, const std::string& name) {
  const std::string file = (MadeBenchFolder() / name).string();
  FileStream out(file, kStreamWrite);
  world.Save(out);
  return file;
}

const std::string& WorldFilePath() {
  static const std::string path = [] {
    MadeBenchFolder();
    World world;
    Generate(world);
    return Written(world, "BENCH.dat");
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

// ---------------------------------------------------------------- section names

// Blocks stacked on the start tile in the large tile cases.
constexpr int32_t kLargeTileBlocks = 150000;
// The tile a new game starts on (the walker stands at -7.39, 21.5).
constexpr int32_t kStartTileX = -8;
constexpr int32_t kStartTileY = 21;

// A texture as the renderer makes one: its size and an opaque format are all the geometry asks.
class BenchTexture : public Texture {
 public:
  int32_t GetWidth() const override { return 256; }
  int32_t GetHeight() const override { return 256; }
  int32_t GetFormat() const override { return 5; }
};

// The data set's asset project with its images and sections built as the renderer builds them.
class BuiltProject {
 public:
  bool Load() {
    AssetLoader& loader = AssetLoader::Instance();
    if (!loader.LoadProject(std::string(ORBITANE_BIN_DIR) + "/orbitane.assetproject")) return false;
    for (auto& [name, entry] : loader.Entries(kAssetImage)) {
      auto* asset = new TextureAsset();
      textures_[name] = std::make_unique<BenchTexture>();
      asset->texture = textures_[name].get();
      entry.object = asset;
    }
    for (auto& [name, entry] : loader.Entries(kAssetImageSection)) {
      auto* asset = new SectionAsset();
      const std::string image = entry.element ? entry.element->Attribute("Image") : std::string();
      auto texture = textures_.find(image);
      asset->section.texture = texture != textures_.end() ? texture->second.get() : nullptr;
      asset->section.width = asset->section.height = 32;
      asset->section.UpdateTexCoords();
      entry.object = asset;
    }
    return true;
  }
  ~BuiltProject() {
    for (int32_t type : {int32_t(kAssetImage), int32_t(kAssetImageSection)}) {
      for (auto& [name, entry] : AssetLoader::Instance().Entries(type)) {
        delete entry.object;
        entry.object = nullptr;
      }
    }
  }

 private:
  std::map<std::string, std::unique_ptr<BenchTexture>> textures_;
};

// An application that is nothing but its engine: the lookups are the engine's own.
class BenchApp : public TarnixApp {
 public:
  void Render(IRenderer&) override {}
  void Update(float) override {}
};

bool ProjectBuilt() {
  static BuiltProject project;
  static const bool loaded = project.Load();
  return loaded;
}

// Gives every non-empty section name of every block a name of its own, which the project
// lacks; empty names stay empty, so that the geometry has the same faces. The names are as
// long as the data set's own ("Block.Ceiling"), so that the blocks' strings cost what theirs
// do and the difference is the lookups'.
void MakeSectionNamesUnique(World& world) {
  uint64_t next = 0;
  auto rename = [&](std::string& name) {
    if (name.empty()) return;
    char unique[16];
    std::snprintf(unique, sizeof(unique), "Block.U%06llu", static_cast<unsigned long long>(next++));
    name = unique;
  };
  for (auto& entry : world.Sectors()) {
    Sector* sector = world.FindSector(entry.first.first, entry.first.second);
    sector->tiles.ForEachStoredCell([&](int32_t, int32_t, Tile& tile) {
      for (Block& block : tile.blocks) {
        rename(block.floorSection);
        rename(block.ceilingSection);
        for (std::string& wall : block.wallSections) rename(wall);
      }
    });
  }
}

// The first square block of the world with all six faces textured, as the stack's template.
Block TexturedTemplate(World& world) {
  Block found(1.0f, 0.0f, 0);
  bool have = false;
  for (auto& entry : world.Sectors()) {
    world.FindSector(entry.first.first, entry.first.second)->tiles.ForEachStoredCell([&](int32_t, int32_t, Tile& tile) {
      for (const Block& block : tile.blocks) {
        bool textured = !have && block.shape == 0 && !block.floorSection.empty() && !block.ceilingSection.empty();
        for (const std::string& wall : block.wallSections) textured = textured && !wall.empty();
        if (textured) {
          found = block;
          have = true;
        }
      }
    });
  }
  return found;
}

// A stack of square blocks, one a unit above the other, textured with names the world uses.
void StackOnStartTile(World& world) {
  Block block = TexturedTemplate(world);
  block.doorTarget.clear();
  block.flags = 0;
  const TilePos start = GridToTilePos(kStartTileX, kStartTileY);
  Tile* tile = world.GetOrCreateSector(start).tiles.EditCell(start.tileX, start.tileY);
  for (int32_t i = 0; i < kLargeTileBlocks; ++i) {
    block.bottom = 2.0f + static_cast<float>(i);
    block.top = block.bottom + 1.0f;
    tile->AddBlock(block);
  }
}

enum class Names { kNormal, kUnique };

// The data set's start world, written once in each of the four forms.
const std::string& SectionWorldPath(bool largeTile, Names names) {
  static std::map<std::pair<bool, Names>, std::string> paths;
  auto found = paths.find({largeTile, names});
  if (found != paths.end()) return found->second;
  MadeBenchFolder();
  World world;
  FileStream in(std::string(ORBITANE_BIN_DIR) + "/data/WORLD.dat", kStreamRead);
  world.Load(in);
  if (largeTile) StackOnStartTile(world);
  if (names == Names::kUnique) MakeSectionNamesUnique(world);
  const std::string name = std::string(largeTile ? "LARGE" : "START") + (names == Names::kUnique ? "U" : "N") + ".dat";
  return paths[{largeTile, names}] = Written(world, name);
}

void LoadAndBuildThroughTheEngine(benchmark::State& state, bool largeTile, Names names) {
  if (!ProjectBuilt()) {
    state.SkipWithError("the data set's asset project cannot be read");
    return;
  }
  const std::string& path = SectionWorldPath(largeTile, names);
  uint64_t lines = 0;
  size_t blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<BenchApp>();
    auto world = std::make_unique<World>();
    world->SetEngine(app->Engine());
    const uint64_t linesBefore = loggedLines;
    state.ResumeTiming();

    FileStream in(path, kStreamRead);
    world->Load(in);
    world->BuildGeometry(&NullRenderer::Instance());

    state.PauseTiming();
    lines = loggedLines - linesBefore;
    blocks = 0;
    for (const auto& entry : world->Sectors())
      for (int32_t x = 0; x < kSectorTiles; ++x)
        for (int32_t y = 0; y < kSectorTiles; ++y) blocks += entry.second.tiles.GetCell(x, y).blocks.size();
    world.reset();
    app.reset();
    state.ResumeTiming();
  }
  state.counters["log_lines"] = static_cast<double>(lines);
  state.counters["blocks"] = static_cast<double>(blocks);
}

void BM_StartWorldSections(benchmark::State& state) { LoadAndBuildThroughTheEngine(state, false, Names::kNormal); }
BENCHMARK(BM_StartWorldSections)->Unit(benchmark::kMillisecond);

void BM_StartWorldUnknownSections(benchmark::State& state) {
  LoadAndBuildThroughTheEngine(state, false, Names::kUnique);
}
BENCHMARK(BM_StartWorldUnknownSections)->Unit(benchmark::kMillisecond);

void BM_LargeTileSections(benchmark::State& state) { LoadAndBuildThroughTheEngine(state, true, Names::kNormal); }
BENCHMARK(BM_LargeTileSections)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeTileUnknownSections(benchmark::State& state) { LoadAndBuildThroughTheEngine(state, true, Names::kUnique); }
BENCHMARK(BM_LargeTileUnknownSections)->Unit(benchmark::kMillisecond)->Iterations(3);

RemoveFolderAtExit removeFolderAtExit;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_StartWorldUnknownSections", "BM_StartWorldSections", "start world, unknown names / known");
  reporter.PrintRatio("BM_LargeTileUnknownSections", "BM_LargeTileSections", "large tile, unknown names / known");
  benchmark::Shutdown();
  return 0;
}
