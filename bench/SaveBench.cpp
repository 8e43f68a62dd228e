// Saving against loading the same file, and listing a folder of heavy files against listing one
// of as many savegames the game wrote, each beside its baseline measured in the same run:
//
//   BM_SaveWorld/<blocks>  World::Save of a world of 4 sectors whose one tile holds <blocks>
//                          extra empty blocks (the editor's Save), against World::Load of the
//                          file it wrote (the editor's Load); "x_load" is save over load.
//   BM_SaveGame/<ids>      WriteSaveGame of a game that collected <ids> ids in one world (the
//                          quick save), against reading the file it wrote whole and
//                          ReadSaveGame of its bytes (the quick load); "x_load" likewise.
//   BM_ListHeavyFolder/<chunks>
//                          ListSavegames of a folder of four files of <chunks> chunks each
//                          (two of empty chunks of an unknown kind before a header, two of
//                          nothing but small header chunks), against ListSavegames of a folder
//                          of four savegames the game wrote; "x_plain" is heavy over plain.
//   BM_ListSparseFolder/<files>
//                          ListSavegames of a folder of <files> sparse files whose headers
//                          declare a name of 16,000,000 zero bytes (a few kilobytes on disk
//                          each), against ListSavegames of a folder of as many savegames the
//                          game wrote; "x_plain" is sparse over plain. Memory beside it:
//                          "held_KB" and "plain_held_KB", the heap the rows hold once listed,
//                          and "peak_MB" and "plain_peak_MB", how far the process's resident
//                          peak rose during one listing.
//
// The files are written once per size to a temporary folder, removed at exit.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BaselineRatio.h"
#include "engine/core/ByteBuffer.h"
#include "engine/core/Chunk.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/frontend/SaveList.h"
#include "game/play/SaveGame.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"

namespace {

std::filesystem::path benchFolder;

const std::filesystem::path& BenchFolder() {
  if (benchFolder.empty()) {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    benchFolder = std::filesystem::temp_directory_path() / ("orbitane-savebench-" + std::to_string(getpid()));
    std::filesystem::create_directories(benchFolder);
  }
  return benchFolder;
}

struct RemoveFolderAtExit {
  ~RemoveFolderAtExit() {
    std::error_code ignored;
    if (!benchFolder.empty()) std::filesystem::remove_all(benchFolder, ignored);
  }
};

std::unique_ptr<GameObject> MakePlain(EngineContext* engine) { return std::make_unique<GameObject>(0, engine); }

// ---------------------------------------------------------------- the world

// Four sectors of floored tiles with a few objects; tile (0, 0) of sector (0, 0) holds `extra`
// empty blocks more.
void Generate(World& world, int64_t extra) {
  world.SetDescription("Save bench");
  for (int32_t sx = 0; sx < 2; ++sx) {
    for (int32_t sy = 0; sy < 2; ++sy) {
      Sector& sector = world.GetOrCreateSector(sx, sy);
      for (int32_t x = 0; x < kSectorTiles; ++x) {
        for (int32_t y = 0; y < kSectorTiles; ++y) {
          Block floor(0.0f, -1.0f, 0);
          floor.floorSection = "Floor";
          floor.wallSections = {"Wall", "Wall", "Wall", "Wall"};
          sector.tiles.EditCell(x, y)->AddBlock(floor);
        }
      }
      for (int32_t i = 0; i < 4; ++i) {
        auto object = CreateObject(kObjectTerminal, nullptr);
        object->SetPosition(Vec3(sx * 16.0f + 2.5f + 3 * i, sy * 16.0f + 4.5f, 0.0f));
        world.AddObject(std::move(object));
      }
    }
  }
  Tile& crowded = *world.GetOrCreateSector(0, 0).tiles.EditCell(0, 0);
  for (int64_t i = 0; i < extra; ++i) crowded.AddBlock(Block(0.0f, 0.0f, kBlockNoShape));
}

World& WorldOf(int64_t extra) {
  static std::map<int64_t, std::unique_ptr<World>> worlds;
  std::unique_ptr<World>& world = worlds[extra];
  if (!world) {
    for (int32_t type = kFirstObjectType; type <= kLastObjectType; ++type) ReplaceObjectMaker(type, &MakePlain);
    world = std::make_unique<World>();
    Generate(*world, extra);
  }
  return *world;
}

std::string PathIn(const std::string& name) { return (BenchFolder() / name).string(); }

void BM_SaveWorld(benchmark::State& state) {
  World& world = WorldOf(state.range(0));
  const std::string path = PathIn("SAVE" + std::to_string(state.range(0)) + ".dat");
  {
    FileStream out(path, kStreamWrite);
    world.Save(out);
  }
  World loaded;
  const double load = MeanSecondsPerRun([&] {
    FileStream in(path, kStreamRead);
    benchmark::DoNotOptimize(loaded.Load(in));
  });
  BaselineRatio ratio("load", load);
  for (auto _ : state) {
    FileStream out(path, kStreamWrite);
    benchmark::DoNotOptimize(world.Save(out));
  }
  ratio.Report(state);
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_SaveWorld)->Arg(10000)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the game

SaveGameSnapshot GameOf(int64_t ids) {
  SaveGameSnapshot s;
  s.hasHeader = true;
  s.header.name = "QuickSave";
  s.header.location = "Landing field";
  s.hasPlayerChunk = true;
  s.worldName = "WORLD";
  s.progress.shipWorld = "WORLD";
  s.progress.shipMaximumHealth = 100;
  ObjectIdSet& collected = s.progress.collected["WORLD"];
  for (int64_t i = 1; i <= ids; ++i) collected.insert(collected.end(), static_cast<int32_t>(i));
  s.progress.destroyed["WORLD"] = {1, 2, 3};
  return s;
}

bool ReadWhole(const std::string& path, ByteBuffer& bytes) {
  FileStream in(path, kStreamRead);
  if (!bytes.Truncate(static_cast<uint32_t>(in.Size()))) return false;
  return in.Read(bytes.Data(), bytes.Size()) == bytes.Size();
}

void BM_SaveGame(benchmark::State& state) {
  const SaveGameSnapshot game = GameOf(state.range(0));
  const std::string path = PathIn("Game" + std::to_string(state.range(0)) + ".sav");
  {
    FileStream out(path, kStreamWrite);
    WriteSaveGame(game, out);
  }
  const double load = MeanSecondsPerRun([&] {
    ByteBuffer bytes;
    ReadWhole(path, bytes);
    MemoryStream in(bytes.Data(), bytes.Size(), kStreamRead);
    SaveGameSnapshot read;
    benchmark::DoNotOptimize(ReadSaveGame(in, read));
  });
  BaselineRatio ratio("load", load);
  for (auto _ : state) {
    FileStream out(path, kStreamWrite);
    benchmark::DoNotOptimize(WriteSaveGame(game, out));
  }
  ratio.Report(state);
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_SaveGame)->Arg(300000)->Arg(900000)->Arg(1500000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the listing

class ReadHeaders : public SaveGameAccess {
 public:
  SaveGameInfo ReadHeader(const std::string& path) override { return ReadSaveGameInfo(path); }
  bool Save(GameState&, const std::string&) override { return false; }
  void ShowMessage(GameState&, const std::string&, float) override {}
  PlayerData* Progress(GameState&) override { return nullptr; }
};

void WriteFile(const std::string& path, const ByteBuffer& bytes) {
  FileStream out(path, kStreamWrite);
  out.Write(bytes.Data(), bytes.Size());
}

Chunk Header(const std::string& name) {
  Chunk header(kSaveChunkHeader);
  for (uint32_t v : {1u, 2u, 2026u, 3u, 4u, 5u, 0u}) header.bytes.AppendU32(v);
  header.bytes.AppendString(name);
  header.bytes.AppendString("");
  return header;
}

// `count` copies of the chunk, laid into room taken once.
void AppendCopies(ByteBuffer& file, const Chunk& chunk, int64_t count) {
  const uint32_t each = kChunkHeaderSize + chunk.bytes.Size();
  file.Reserve(file.Size() + static_cast<uint32_t>(count) * each);
  for (int64_t i = 0; i < count; ++i) {
    file.AppendU16(chunk.Id());
    file.AppendU32(chunk.bytes.Size());
    file.AppendBuffer(chunk.bytes);
  }
}

// The folder of that name in the bench folder, made when missing, with its final separator.
std::string Folder(const std::string& name) {
  const std::filesystem::path folder = BenchFolder() / name;
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

// A folder of `files` savegames the game wrote.
std::string GameFolder(const std::string& name, int64_t files) {
  const std::string f = Folder(name);
  for (int64_t i = 0; i < files; ++i) {
    SaveGameSnapshot s = GameOf(40);
    s.header.name = "Game" + std::to_string(i);
    FileStream out(f + s.header.name + ".sav", kStreamWrite);
    WriteSaveGame(s, out);
  }
  return f;
}

std::string PlainFolder() {
  static const std::string folder = GameFolder("plain", 4);
  return folder;
}

// ListSavegames of `measured` in the benchmark's loop, beside that of `plain` timed first as
// its baseline ("x_plain"); the rows listed.
size_t ListBesidePlain(benchmark::State& state, const std::string& measured, const std::string& plain) {
  ReadHeaders access;
  const double baseline = MeanSecondsPerRun([&] { benchmark::DoNotOptimize(ListSavegames(plain, &access)); });
  BaselineRatio ratio("plain", baseline);
  size_t rows = 0;
  for (auto _ : state) rows = ListSavegames(measured, &access).size();
  ratio.Report(state);
  return rows;
}

std::string HeavyFolder(int64_t chunks) {
  const std::string f = Folder("heavy" + std::to_string(chunks));
  Chunk unknown(0x1020);
  for (int i = 0; i < 2; ++i) {
    ByteBuffer file;
    AppendCopies(file, unknown, chunks - 1);
    const Chunk header = Header("Unknown" + std::to_string(i));
    AppendCopies(file, header, 1);
    WriteFile(f + "Unknown" + std::to_string(i) + ".sav", file);
  }
  for (int i = 0; i < 2; ++i) {
    ByteBuffer file;
    AppendCopies(file, Header(""), chunks);
    WriteFile(f + "Headers" + std::to_string(i) + ".sav", file);
  }
  return f;
}

void BM_ListHeavyFolder(benchmark::State& state) {
  const std::string heavy = HeavyFolder(state.range(0));
  state.counters["rows"] = double(ListBesidePlain(state, heavy, PlainFolder()));
}
BENCHMARK(BM_ListHeavyFolder)->Arg(100000)->Arg(399000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the listing's memory

// Heap bytes in use (glibc).
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The process's resident peak in kB ("VmHWM"), and its reset to what is resident now; 0 and
// false where the kernel offers neither.
size_t ResidentPeakKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6));
  return 0;
}
bool ResetResidentPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

struct ListingMemory {
  double heldKB = 0;
  double peakMB = 0;
};

// What one listing of the folder holds once done, and how far the resident peak rose during it.
ListingMemory MeasureListing(const std::string& folder, SaveGameAccess& access) {
  ListingMemory memory;
  const bool resets = ResetResidentPeak();
  const size_t peakBefore = ResidentPeakKB();
  const size_t heapBefore = HeapInUse();
  {
    const std::vector<SaveRow> rows = ListSavegames(folder, &access);
    memory.heldKB = double(HeapInUse() - heapBefore) / 1024.0;
    benchmark::DoNotOptimize(rows.data());
  }
  if (resets) memory.peakMB = double(ResidentPeakKB() - peakBefore) / 1024.0;
  return memory;
}

// A header declaring a name of 16,000,000 zero bytes, most of the file a hole.
void WriteSparseSavegame(const std::string& path) {
  constexpr uint32_t kNameBytes = 16000000;
  ByteBuffer location;
  location.AppendString("Alpha Sector");
  ByteBuffer head;
  head.AppendU16(kSaveChunkHeader);
  head.AppendU32(7 * 4 + 4 + kNameBytes + location.Size());
  for (uint32_t v : {1u, 2u, 2026u, 3u, 4u, 5u, 0u}) head.AppendU32(v);
  head.AppendU32(kNameBytes);
  WriteFile(path, head);
  std::filesystem::resize_file(path, head.Size() + kNameBytes);
  std::ofstream(path, std::ios::binary | std::ios::app)
      .write(reinterpret_cast<const char*>(location.Data()), location.Size());
}

// A folder of `files` sparse files.
std::string SparseFolder(int64_t files) {
  const std::string f = Folder("sparse" + std::to_string(files));
  for (int64_t i = 0; i < files; ++i) WriteSparseSavegame(f + "Sparse" + std::to_string(i) + ".sav");
  return f;
}

void BM_ListSparseFolder(benchmark::State& state) {
  ReadHeaders access;
  const std::string plain = GameFolder("game" + std::to_string(state.range(0)), state.range(0));
  const std::string sparse = SparseFolder(state.range(0));
  const ListingMemory plainMemory = MeasureListing(plain, access);
  const ListingMemory sparseMemory = MeasureListing(sparse, access);
  state.counters["rows"] = double(ListBesidePlain(state, sparse, plain));
  state.counters["held_KB"] = sparseMemory.heldKB;
  state.counters["plain_held_KB"] = plainMemory.heldKB;
  state.counters["peak_MB"] = sparseMemory.peakMB;
  state.counters["plain_peak_MB"] = plainMemory.peakMB;
}
BENCHMARK(BM_ListSparseFolder)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

RemoveFolderAtExit removeFolderAtExit;

}  // namespace

BENCHMARK_MAIN();
