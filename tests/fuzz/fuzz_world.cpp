// Feeds arbitrary bytes to the world-file reader. Objects are plain game objects (the object
// classes are not what is under test), so what the reader keeps must survive a save: the bytes
// of save(load(save(load(input)))) equal those of save(load(input)), and what the writer wrote
// reads whole, for a file it wrote called damaged would be kept as damaged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "tests/fuzz/StringSink.h"

namespace {

std::unique_ptr<GameObject> MakePlain(EngineContext* engine) { return std::make_unique<GameObject>(0, engine); }

std::unique_ptr<GameObject> MakePlainFree(EngineContext* engine) {
  auto object = std::make_unique<GameObject>(0, engine);
  object->freeObject = 1;
  return object;
}

std::string Save(World& world) {
  StringSink out;
  world.Save(out);
  return std::move(out.bytes);
}

bool Load(World& world, const void* data, size_t size, bool* readWhole = nullptr) {
  MemoryStream in(data, static_cast<uint32_t>(size), kStreamRead);
  return world.Load(in, readWhole);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogSink([](const std::string&, const std::string&) { return true; });
  for (int32_t type = kFirstObjectType; type <= kLastObjectType; ++type) {
    const bool free = type == kObjectPlayerShot || type == kObjectEnemyShot || type == kObjectExplosion ||
                      type == kObjectBigExplosion;
    ReplaceObjectMaker(type, free ? &MakePlainFree : &MakePlain);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  World world;
  if (!Load(world, data, size)) {
    if (!world.Sectors().empty() || world.SectorObjectCount() != 0) __builtin_trap();
    return 0;
  }
  world.RehomeObjects();
  const std::string first = Save(world);
  World again;
  bool whole = false;
  if (!Load(again, first.data(), first.size(), &whole) || !whole) __builtin_trap();
  const std::string second = Save(again);
  if (first != second) __builtin_trap();
  return 0;
}
