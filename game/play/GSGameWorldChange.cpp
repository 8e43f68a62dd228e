// GSGame: the change of world and the re-application of what the player changed there.
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/graphics/Palette.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "game/play/GSGame.h"
#include "game/play/PersistentWorldState.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Player.h"

namespace {
// Indoor worlds modulate both their diffuse and their ambient colour by this value in
// ApplyWorldAtmosphere; outdoor worlds keep the colours their file gives.
constexpr uint32_t kIndoorColourScale = 0xFF808080;
}  // namespace

// Opens the world file and accepts it only when its first 16-bit value is the world chunk. It then
// seeks back to the start, so the loader reads the file whole, first chunk included. A failed open
// returns false with nothing to close.
bool GSGame::OpenWorldFile(const std::string& plainName, FileStream& file) {
  if (!file.Open(AppPath("%s", WorldFilePath(plainName).c_str()), kStreamRead)) {
    Log("GSGame::ChangeWorld cannot open the world file of %s", plainName.c_str());
    return false;
  }
  const uint16_t firstChunk = file.ReadU16();
  // A file shorter than two bytes ends at the read, so the end-of-file test rejects it before its
  // tag is trusted. A failed rewind is refused as well, since Load would otherwise start past the
  // first chunk.
  if (file.IsEOF() || firstChunk != kChunkWorld || file.Seek(0, kSeekBegin) != 0) {
    Log("GSGame::ChangeWorld the file of %s is not a world file", plainName.c_str());
    file.Close();
    return false;
  }
  return true;
}

// The current world is left untouched until the file has opened and passed the chunk check. A
// refused name or a bad file therefore returns false, and the player stays where it was.
bool GSGame::ChangeWorld(const std::string& name, bool shipFollows) {
  const std::string plain = PlainWorldName(name);
  if (plain.empty()) {
    Log("GSGame::ChangeWorld refused the world name \"%s\"", name.c_str());
    return false;
  }
  FileStream file;
  if (!OpenWorldFile(plain, file)) return false;
  EnterWorld(file, plain, shipFollows, nullptr);
  return true;
}

// The order matters. Sounds and pointers into the old world go first, then the player and ship are
// lifted out so Load cannot delete them, and only then is the world replaced.
void GSGame::EnterWorld(FileStream& file, const std::string& plainName, bool shipFollows,
                        std::unique_ptr<GameObject> enteringPlayer) {
  EngineContext* engine = Engine();
  ISound* sound = engine != nullptr ? engine->SoundDevice() : nullptr;
  for (const auto& [soundName, handle] : ambientLoops)
    if (sound != nullptr) sound->StopChannel(handle);
  ambientLoops.clear();
  scene_.picked = nullptr;
  liftButton = nullptr;

  // The entering player, when given, wins; otherwise the record's player is detached from the old
  // world and owned here across the load.
  std::unique_ptr<GameObject> player = std::move(enteringPlayer);
  if (player == nullptr && scene_.playerData.player != nullptr) player = scene_.world.DetachObject(scene_.playerData.player);
  // A ship not in the world is already held in parkedShip, which owns it across worlds until a
  // visit to the ship's world puts it back.
  if (scene_.playerData.ship != nullptr && scene_.playerData.ship->IsInWorld()) {
    parkedShip = scene_.world.DetachObject(scene_.playerData.ship);
  }
  // The old world must no longer point at the detached player and ship once they are owned outside
  // it.
  scene_.world.SetShip(nullptr);
  scene_.world.SetPlayer(nullptr);

  scene_.world.Load(file);
  file.Close();
  scene_.playerData.location = scene_.world.Description();

  if (player != nullptr) {
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards; the
    // object itself stays where it is.
    scene_.playerData.player = player.get();
    scene_.world.SetPlayer(scene_.world.AddObject(std::move(player)));
  }
  scene_.worldName = plainName;
  // For example, a trigger's ChangeWorld passes true and the ship comes along, while a lift ride
  // passes false. The ship then stays parked unless the target is the world it was left in.
  if (shipFollows) scene_.playerData.shipWorld = plainName;
  if (scene_.playerData.shipWorld == scene_.worldName && parkedShip != nullptr)
    scene_.world.SetShip(scene_.world.AddObject(std::move(parkedShip)));

  // The player and ship are already back when this runs; it skips them through the record's
  // pointers and their ids.
  ApplyPersistentWorldState(scene_.world, scene_.playerData, scene_.worldName);
  scene_.world.BuildGeometry(engine != nullptr ? engine->Renderer() : nullptr);
  // The next Update only clears this flag and returns, so the elapsed time of the frame that
  // spanned the load moves nothing.
  scene_.skipFrame = true;
  ApplyWorldAtmosphere();
}

void GSGame::ApplyWorldAtmosphere() {
  float fogStart = 20.0f;
  float fogEnd = 50.0f;
  uint32_t diffuse = scene_.world.DiffuseColour();
  uint32_t ambient = scene_.world.AmbientColour();
  // Indoors the fog runs from 15 to 20 instead of 20 to 50, so the view closes in much sooner.
  if ((scene_.world.Flags() & kWorldIndoor) != 0) {
    fogStart = 15.0f;
    fogEnd = 20.0f;
    diffuse = ModulateColor(diffuse, kIndoorColourScale);
    ambient = ModulateColor(ambient, kIndoorColourScale);
  }
  // Without a renderer only the fog is skipped; the light is still set.
  IRenderer* renderer = RendererOrNull();
  if (renderer != nullptr) {
    renderer->SetRenderState(kRenderStateFogStart, RenderStateFloat(fogStart));
    renderer->SetRenderState(kRenderStateFogEnd, RenderStateFloat(fogEnd));
  }
  SetWorldLight(diffuse, ambient);
}
