/*
 * Loads another world file into the shared scene, carrying the player and the ship across.
 * ChangeWorld checks the name, and OpenWorldFile checks that the file begins with a world chunk.
 * EnterWorld then detaches the player and any ship in the world, loads, re-adds the player, and
 * adds the parked ship only when its recorded world is the new one. Otherwise the ship stays held
 * in parkedShip_ until a later change brings it back or DropParkedShip discards it.
 */
#include "game/play/WorldChange.h"

#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/graphics/Palette.h"
#include "engine/interfaces/IRenderer.h"
#include "game/play/PersistentWorldState.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TilePos.h"
#include "game/world/WorldName.h"

namespace {
// Indoor worlds modulate their diffuse and ambient colours by this.
constexpr uint32_t kIndoorColourScale = 0xFF808080;
}  // namespace

std::string WorldChange::WorldFilePath(const std::string& plainName) { return "data\\" + plainName + ".dat"; }

void WorldChange::SetWorldLight(IRenderer& renderer, uint32_t diffuse, uint32_t ambient) {
  LightRecord light;
  light.kind = kLightDirectional;
  light.diffuse = diffuse;
  light.ambient = ambient;
  light.direction[0] = 1.0f;
  light.direction[1] = 1.2f;
  light.direction[2] = -3.0f;
  renderer.SetLight(0, light);
}

bool WorldChange::OpenWorldFile(const std::string& plainName, FileStream& file) {
  if (!file.Open(AppPath("%s", WorldFilePath(plainName).c_str()), kStreamRead)) {
    Log("WorldChange::ChangeWorld cannot open the world file of %s", plainName.c_str());
    return false;
  }
  const uint16_t firstChunk = file.ReadU16();
  // The stream is rewound to the start so that Load reads the whole file; on any failure the file
  // is closed.
  if (file.IsEOF() || firstChunk != kChunkWorld || file.Seek(0, kSeekBegin) != 0) {
    Log("WorldChange::ChangeWorld the file of %s is not a world file", plainName.c_str());
    file.Close();
    return false;
  }
  return true;
}

bool WorldChange::ChangeWorld(const std::string& name, bool shipFollows) {
  const std::string plain = WorldNameOf(name);
  // A name that WorldNameOf reduces to nothing is refused before any file is touched.
  if (plain.empty()) {
    Log("WorldChange::ChangeWorld refused the world name \"%s\"", name.c_str());
    return false;
  }
  FileStream file;
  if (!OpenWorldFile(plain, file)) return false;
  EnterWorld(file, plain, shipFollows, nullptr);
  return true;
}

void WorldChange::EnterWorld(FileStream& file, const std::string& plainName, bool shipFollows,
                             std::unique_ptr<GameObject> enteringPlayer) {
  EngineContext* engine = host_.PlayEngine();
  host_.OnLeavingWorld();
  scene_.picked = nullptr;

  std::unique_ptr<GameObject> player = std::move(enteringPlayer);
  // A player handed in is used first; otherwise the current one is detached so that it outlives
  // the old world's Load.
  if (player == nullptr && scene_.playerData.player != nullptr) player = scene_.world.DetachObject(scene_.playerData.player);
  if (scene_.playerData.ship != nullptr && scene_.playerData.ship->IsInWorld()) {
    parkedShip_ = scene_.world.DetachObject(scene_.playerData.ship);
  }
  // The world forgets both objects before Load replaces its contents.
  scene_.world.SetShip(nullptr);
  scene_.world.SetPlayer(nullptr);

  scene_.world.Load(file);
  file.Close();
  scene_.playerData.location = scene_.world.Description();

  if (player != nullptr) {
    scene_.playerData.player = player.get();
    scene_.world.SetPlayer(scene_.world.AddObject(std::move(player)));
  }
  scene_.worldName = plainName;
  // When the ship follows, its recorded world becomes the new one, so the parked ship is added
  // below.
  if (shipFollows) scene_.playerData.shipWorld = plainName;
  if (scene_.playerData.shipWorld == scene_.worldName && parkedShip_ != nullptr)
    scene_.world.SetShip(scene_.world.AddObject(std::move(parkedShip_)));

  // The saved state is applied after the objects are back, and the geometry is built only
  // afterwards.
  ApplyPersistentWorldState(scene_.world, scene_.playerData, scene_.worldName);
  scene_.world.BuildGeometry(&RendererOf(engine));
  scene_.skipFrame = true;
  ApplyWorldAtmosphere();
}

void WorldChange::ApplyWorldAtmosphere() {
  // Outdoor fog runs from 20 to 50; indoor fog runs from 15 to 20.
  float fogStart = 20.0f;
  float fogEnd = 50.0f;
  uint32_t diffuse = scene_.world.DiffuseColour();
  uint32_t ambient = scene_.world.AmbientColour();
  if ((scene_.world.Flags() & kWorldIndoor) != 0) {
    fogStart = 15.0f;
    fogEnd = 20.0f;
    diffuse = ModulateColor(diffuse, kIndoorColourScale);
    ambient = ModulateColor(ambient, kIndoorColourScale);
  }
  IRenderer& renderer = RendererOf(host_.PlayEngine());
  renderer.SetRenderState(kRenderStateFogStart, RenderStateFloat(fogStart));
  renderer.SetRenderState(kRenderStateFogEnd, RenderStateFloat(fogEnd));
  SetWorldLight(renderer, diffuse, ambient);
}

void WorldChange::DropParkedShip() {
  if (parkedShip_ == nullptr) return;
  // The player data's pointer is cleared so that it does not outlive the ship it names.
  if (scene_.playerData.ship == parkedShip_.get()) scene_.playerData.ship = nullptr;
  parkedShip_.reset();
}
