// Feeds arbitrary bytes to the savegame reader and to the header reader of the load screen,
// which must show the header of a file that loads.
// What the reader accepts must survive a save: the writer takes it, and reading the written
// snapshot gives it back.
// It is then applied as a load applies it: to a freshly loaded world with one object of every
// kind (ids 1 and up) that holds the walking player and the ship, which must come through
// whatever the sets name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/play/PersistentWorldState.h"
#include "game/play/SaveGame.h"
#include "game/world/Extradata.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "game/world/objects/Player.h"
#include "tests/fuzz/StringSink.h"

namespace {

// The world file the savegames are applied to: every kind of object twice, in one sector,
// doors and gates opened by story variables a savegame may set.
std::string g_worldFile;

void BuildWorldFile() {
  World world;
  world.SetDescription("Fuzz field");
  for (int round = 0; round < 2; ++round) {
    for (int32_t type = kFirstObjectType; type <= kLastObjectType; ++type) {
      std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
      if (object == nullptr) continue;
      object->SetPosition(Vec3(1.5f + static_cast<float>(type % 14), 1.5f + static_cast<float>(round), 0.0f));
      Extradata data;
      data.text = type == kObjectGate ? "GateOpen" : round == 0 ? "SwitchDoor" : "Crate";
      object->extradataId = world.NewExtradataId();
      world.SetExtradata(object->extradataId, data);
      world.AddObject(std::move(object));
    }
  }
  StringSink out;
  world.Save(out);
  g_worldFile = std::move(out.bytes);
}

// Steps into the world as a load does: the play's own objects, then the record's sets.
void ApplyToWorld(const SaveGameSnapshot& snapshot) {
  World world;
  MemoryStream in(g_worldFile.data(), static_cast<uint32_t>(g_worldFile.size()), kStreamRead);
  if (!world.Load(in)) std::abort();
  PlayerData record;
  record.storyVariables = snapshot.progress.storyVariables;
  record.collected = snapshot.progress.collected;
  record.destroyed = snapshot.progress.destroyed;
  record.opened = snapshot.progress.opened;
  record.switchStates = snapshot.progress.switchStates;
  auto ship = std::make_unique<PlayerShip>(nullptr);
  ship->progressRecord = &record;
  ship->SetPosition(Vec3(3.5f, 3.5f, 0.4f));
  auto player = std::make_unique<Player>(nullptr);
  player->SetPosition(Vec3(4.5f, 4.5f, 0.0f));
  record.ship = world.AddObject(std::move(ship));
  record.player = world.AddObject(std::move(player));
  world.SetShip(record.ship);
  world.SetPlayer(record.player);

  ApplyPersistentWorldState(world, record, snapshot.worldName);

  // Still held by the world, and alive (a freed one trips the address sanitizer here).
  int held = 0;
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    held += &object == record.ship || &object == record.player;
  });
  if (held != 2 || world.Ship() != record.ship || world.Player() != record.player) std::abort();
  if (record.player->GetPosition().x != 4.5f || record.ship->type != kObjectPlayerShip) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogSink([](const std::string&, const std::string&) { return true; });
  BuildWorldFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;

  MemoryStream info(data, static_cast<uint32_t>(size), kStreamRead);
  SaveGameInfo header;
  ReadSaveGameInfo(info, header);

  MemoryStream in(data, static_cast<uint32_t>(size), kStreamRead);
  SaveGameSnapshot snapshot;
  if (!ReadSaveGame(in, snapshot)) return 0;
  // The listing walks the same chunks: of a file that loads it shows the header the load reads
  // (the reserved word aside, which may be a NaN), as much of its name and location as a row
  // shows.
  SaveGameInfo loaded = snapshot.header;
  loaded.reserved = header.reserved = 0.0f;
  loaded.name.resize(std::min<size_t>(loaded.name.size(), kListedTextBytes));
  loaded.location.resize(std::min<size_t>(loaded.location.size(), kListedTextBytes));
  if (!(header == loaded)) std::abort();

  ByteBuffer written;
  MemoryStream out(&written, kStreamWrite);
  if (!WriteSaveGame(snapshot, out)) std::abort();
  MemoryStream again(written.Data(), written.Size(), kStreamRead);
  SaveGameSnapshot back;
  if (!ReadSaveGame(again, back)) std::abort();
  // The reserved word is written as 0 whatever was read, and the header always, with what it
  // held (nothing, when the file had none).
  snapshot.header.reserved = back.header.reserved = 0.0f;
  snapshot.hasHeader = true;
  if (!(back == snapshot)) std::abort();

  ApplyToWorld(snapshot);
  return 0;
}
