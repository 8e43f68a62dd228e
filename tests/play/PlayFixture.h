// The game-play tests' shared fixture: a fake game context (the recording plug-ins of
// FakePlugins.h, assets by name, its own event queue and variables, the settings, and the
// music and cursor requests), and two small worlds written with the world code into the test program's data folder:
//
//   "WORLD" (outdoor): ground of Square blocks (top 0) over tiles x -16..15, y 0..31 around the
//     new game's start, and in this load order (ids 1..): a key card "7", a door needing it,
//     a door opened by the story variable "SwitchDoor", a gate opened by "GateOpen", a switch
//     that flips "SwitchDoor", a switch without a variable, a shield, a lift button, a deco,
//     a health station; and a door side at tile (4, 20) into "ROOM".
//   "ROOM" (indoor): a floor of 8 x 8 tiles, a light, and a door side back to "WORLD".
//
// Files are written through a temporary file and a rename, so test programs running side by
// side always read whole files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/app/GlobalRegistry.h"
#include "engine/app/StateStack.h"
#include "engine/assets/Asset.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/EventQueue.h"
#include "engine/core/NativePath.h"
#include "engine/core/StringUtil.h"
#include "game/play/GSGame.h"
#include "game/play/PlayHost.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "tests/support/FakeGameContext.h"
#include "tests/support/FakePlugins.h"

namespace playtest {

// ---------------------------------------------------------------- fakes

// The game as play reaches it: recording plug-ins, assets by name, its own events and
// variables, the player's settings, music and cursor.
using PlayEngine = FakeGameContext;

// A host for one part of play on its own: it counts the leaving of worlds and does nothing else.
class SceneHost : public PlayHost {
 public:
  explicit SceneHost(EngineContext& engine) : engine_(engine) {}
  EngineContext& PlayEngine() const override { return engine_; }
  bool ChangeWorld(const std::string&, bool) override { return false; }
  void PushSubScreen(const std::string&, const ParamMap&, const HandedObjects&, bool) override {}
  void OnLeavingWorld() override { ++leavings; }

  int leavings = 0;

 private:
  EngineContext& engine_;
};

// ---------------------------------------------------------------- fixture worlds

inline constexpr const char* kCardCode = "7";
inline constexpr const char* kSwitchDoorVariable = "SwitchDoor";
inline constexpr const char* kGateVariable = "GateOpen";

inline void PutBlock(World& world, int32_t absoluteX, int32_t absoluteY, const Block& block) {
  const TilePos tile = GridToTilePos(absoluteX, absoluteY);
  if (Tile* cell = world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY)) cell->AddBlock(block);
}

// An object of `type` at the position, with an extradata record when `data` is given.
inline GameObject* PlaceObject(World& world, int32_t type, const Vec3& position, const Extradata* data) {
  std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
  if (object == nullptr) return nullptr;
  object->SetPosition(position);
  if (data != nullptr) {
    object->extradataId = world.NewExtradataId();
    world.SetExtradata(object->extradataId, *data);
  }
  return world.AddObject(std::move(object));
}
inline GameObject* PlaceObject(World& world, int32_t type, const Vec3& position) {
  return PlaceObject(world, type, position, nullptr);
}
inline GameObject* PlaceObject(World& world, int32_t type, const Vec3& position, const Extradata& data) {
  return PlaceObject(world, type, position, &data);
}

inline Extradata Text(const std::string& text, int32_t type = 0, int32_t p1 = 0, int32_t p2 = 0) {
  Extradata data;
  data.type = type;
  data.param1 = p1;
  data.param2 = p2;
  data.text = text;
  return data;
}

// Worlds are filled in place: a world's copy keeps no objects.
inline void BuildOutdoorWorld(World& world) {
  world.SetDescription("Landing field");
  for (int32_t x = -16; x < 16; ++x)
    for (int32_t y = 0; y < 32; ++y) PutBlock(world, x, y, Block(0.0f, -1.0f, kShapeSquare));
  // Sector (-1, 1) holds every object, in this order.
  PlaceObject(world, kObjectCard, Vec3(-10.5f, 20.5f, 0.0f), Text(kCardCode, 0, kCardKey));
  PlaceObject(world, kObjectDoor, Vec3(-12.5f, 20.5f, 0.0f), Text(kCardCode));
  PlaceObject(world, kObjectDoor, Vec3(-12.5f, 22.5f, 0.0f), Text(kSwitchDoorVariable));
  PlaceObject(world, kObjectGate, Vec3(-12.5f, 24.5f, 0.0f), Text(kGateVariable));
  PlaceObject(world, kObjectSwitch, Vec3(-9.5f, 22.5f, 0.5f), Text(kSwitchDoorVariable));
  PlaceObject(world, kObjectSwitch, Vec3(-9.5f, 23.5f, 0.5f));
  PlaceObject(world, kObjectShield, Vec3(-14.5f, 20.5f, 0.0f));
  PlaceObject(world, kObjectLiftButton, Vec3(-8.5f, 18.5f, 0.5f), Text("ROOM,0", 0, 2, 2));
  PlaceObject(world, kObjectDeco, Vec3(-8.5f, 24.5f, 0.0f), Text("Crate"));
  PlaceObject(world, kObjectHealthStation, Vec3(-6.5f, 24.5f, 0.0f));
  // A door side on the east of tile (4, 20) leads into the room at (2, 2).
  Block door(2.0f, 0.0f, kShapeSquare);
  door.flags = kBlockDoorE | kBlockDoorW;
  door.doorTarget = "ROOM";
  door.doorX = 2;
  door.doorY = 2;
  PutBlock(world, 4, 20, door);
}

inline void BuildRoomWorld(World& world) {
  world.SetDescription("Small room");
  world.SetFlags(kWorldIndoor);
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 8; ++y) PutBlock(world, x, y, Block(0.0f, -1.0f, kShapeSquare));
  Extradata steady;
  PlaceObject(world, kObjectLight, Vec3(2.5f, 2.5f, 2.0f), steady);
  Block door(2.0f, 0.0f, kShapeSquare);
  door.flags = kBlockDoorW;
  door.doorTarget = "WORLD";
  door.doorX = -7;
  door.doorY = 21;
  PutBlock(world, 0, 4, door);
}

// Writes the world as data\<name>.dat of the test program's folder.
inline bool WriteWorldFile(World& world, const std::string& name) {
  const std::string path = ToNativePath(AppPath("data\\%s.dat", name.c_str()));
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  AtomicFileStream out(path);
  return out.IsOpen() && world.Save(out) && out.Commit();
}

inline void WriteFixtureWorlds() {
  World outdoor;
  BuildOutdoorWorld(outdoor);
  World room;
  BuildRoomWorld(room);
  ASSERT_TRUE(WriteWorldFile(outdoor, "WORLD"));
  ASSERT_TRUE(WriteWorldFile(room, "ROOM"));
}

// ---------------------------------------------------------------- the fixture

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixtureWorlds();
    stack.SetEngine(&engine);
    game = std::make_unique<GSGame>();
    game->SetOwner(&stack);
  }
  void TearDown() override {
    if (game != nullptr) game->Exit();
    game.reset();
  }

  void StartNewGame() { game->Init(); }
  void StartSavedGame(const std::string& path) {
    game->Params().SetString("LoadSavedGame", path);
    game->Init();
  }

  // The n-th object of the type in the current world's sector lists (map order, list order).
  GameObject* Find(int32_t type, int n = 0) const {
    for (const auto& [key, sector] : game->Scene().world.Sectors())
      for (GameObject* object : sector.objects)
        if (object != nullptr && object->type == type && n-- == 0) return object;
    return nullptr;
  }
  GameObject* FindId(int32_t id) const {
    for (const auto& [key, sector] : game->Scene().world.Sectors())
      for (GameObject* object : sector.objects)
        if (object != nullptr && object->id == id) return object;
    return nullptr;
  }
  size_t CountOf(int32_t type) const {
    size_t n = 0;
    while (Find(type, static_cast<int>(n)) != nullptr) ++n;
    return n;
  }

  PlayEngine engine;
  StateStack stack;
  std::unique_ptr<GSGame> game;
};

}  // namespace playtest
