// GSGame: saving the progress to a savegame and loading it back.
#include <filesystem>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/ByteBuffer.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Platform.h"
#include "game/play/GSGame.h"
#include "game/play/SaveGame.h"
#include "game/world/objects/Player.h"

namespace {

// PoseOf stores a direction, and Place turns it back into a look-at target as position plus
// direction, so the two are inverses.
SavedPose PoseOf(const GameObject& object) {
  SavedPose pose;
  pose.position = object.GetPosition();
  pose.direction = object.GetDirection();
  pose.up = object.GetUp();
  return pose;
}

void Place(GameObject& object, const SavedPose& pose) {
  object.SetLookAt(pose.position, pose.position + pose.direction, pose.up);
}

// The whole file in memory; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, ByteBuffer& bytes) {
  FileStream file;
  if (!file.Open(path, kStreamRead)) return false;
  const uint64_t size = file.Size();
  if (size > kMaxSaveGameBytes || !bytes.Truncate(static_cast<uint32_t>(size))) return false;
  return size == 0 || file.Read(bytes.Data(), static_cast<uint32_t>(size)) == size;
}

}  // namespace

// std::tm counts months from 0 and years from 1900, hence the offsets. A missing walker or ship
// leaves its pose at its default and its has-flag false.
SaveGameSnapshot GSGame::TakeSnapshot(const std::string& saveName) const {
  SaveGameSnapshot s;
  const std::tm now = platform::LocalTimeNow();
  s.hasHeader = true;
  s.header.day = now.tm_mday;
  s.header.month = now.tm_mon + 1;
  s.header.year = now.tm_year + 1900;
  s.header.hour = now.tm_hour;
  s.header.minute = now.tm_min;
  s.header.second = now.tm_sec;
  s.header.name = saveName;
  s.header.location = scene_.world.Description();

  s.hasPlayerChunk = true;
  s.shipMode = scene_.shipMode;
  s.worldName = scene_.worldName;
  s.hasPlayer = scene_.playerData.player != nullptr;
  if (s.hasPlayer) s.playerPose = PoseOf(*scene_.playerData.player);
  s.hasShip = scene_.playerData.ship != nullptr;
  if (s.hasShip) s.shipPose = PoseOf(*scene_.playerData.ship);
  s.progress = scene_.playerData.Progress();
  return s;
}

// Missing parent folders are created, and any error is left to show up as a stream that failed to
// open. The atomic stream replaces the file only on Commit, so a failed write keeps the earlier
// file.
bool GSGame::SaveGame(const std::string& path) {
  if (scene_.deathTimer > 0.0f) {
    Log("GSGame::SaveGame refused: the player is dying");
    return false;
  }
  const std::string nativePath = ToNativePath(path);
  const std::filesystem::path folder = std::filesystem::path(nativePath).parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);

  AtomicFileStream out(nativePath);
  if (!out.IsOpen()) {
    Log("error while creating save file");
    return false;
  }
  const SaveGameSnapshot snapshot = TakeSnapshot(FileTitle(nativePath, '/'));
  if (!WriteSaveGame(snapshot, out) || !out.Commit()) {
    Log("GSGame::SaveGame could not write %s", nativePath.c_str());
    return false;
  }
  return true;
}

// Reading the file, parsing it and opening its world all happen before ApplySnapshot, so any
// failure leaves the running game untouched.
bool GSGame::LoadGame(const std::string& path) {
  ByteBuffer bytes;
  if (!ReadWholeFile(path, bytes)) {
    Log("error while opening savegame file");
    return false;
  }
  MemoryStream stream(bytes.Data(), bytes.Size(), kStreamRead);
  SaveGameSnapshot snapshot;
  if (!ReadSaveGame(stream, snapshot)) {
    Log("GSGame::LoadGame refused %s; the game goes on", path.c_str());
    return false;
  }
  FileStream worldFile;
  if (!WorldChange::OpenWorldFile(snapshot.worldName, worldFile)) {
    Log("GSGame::LoadGame refused %s: its world %s cannot be read", path.c_str(), snapshot.worldName.c_str());
    return false;
  }
  ApplySnapshot(snapshot, worldFile);
  return true;
}

void GSGame::ApplySnapshot(const SaveGameSnapshot& s, FileStream& worldFile) {
  // The old game goes as a whole: its objects (without the removal hook, which would start
  // the death timer), the parked or placeholder ship, and every timer of the running game.
  scene_.world.SetShip(nullptr);
  scene_.world.SetPlayer(nullptr);
  scene_.world.Clear();
  worlds_.DropParkedShip();
  scene_.playerData.Reset();
  scene_.controlled = nullptr;
  scene_.picked = nullptr;
  PlayInteractions::State& use = interactions_.GetState();
  use.liftButton = nullptr;
  use.liftRideActive = false;
  use.liftRideTime = 0.0f;
  scene_.deathTimer = 0.0f;
  scene_.shipExploding = false;
  scene_.explosionTicks = 0;
  scene_.hitFlash = 0.0f;
  use.actions.clear();

  // The progress comes back whole (switch states included: the old game's do not survive, as
  // Reset alone would keep them); the location is the header's until the world is entered.
  scene_.playerData.Progress() = s.progress;
  scene_.playerData.location = s.header.location;
  scene_.shipMode = s.shipMode;

  // A ship is always made and parked, even when the file has none; then it keeps the placeholder
  // pose, with the saved health in either case. The cockpit view is on only in ship mode.
  std::unique_ptr<GameObject> ship = MakeShip();
  if (s.hasShip) Place(*ship, s.shipPose);
  ship->SetHealth(s.progress.shipHealth);
  static_cast<PlayerShip*>(ship.get())->cockpitView = scene_.shipMode ? 1 : 0;
  scene_.playerData.ship = ship.get();
  worlds_.ParkShip(std::move(ship));

  std::unique_ptr<GameObject> player;
  // The walker is made only when the file has one; otherwise EnterWorld receives an empty pointer.
  if (s.hasPlayer) {
    player = std::make_unique<Player>(Engine());
    Place(*player, s.playerPose);
    player->SetHealth(s.progress.playerHealth);
    scene_.playerData.player = player.get();
    flight_.SetMayBoard(false);
  }
  worlds_.EnterWorld(worldFile, s.worldName, false, std::move(player));
  // Control goes to the ship or the walker according to the loaded shipMode.
  scene_.controlled = scene_.shipMode ? scene_.playerData.ship : scene_.playerData.player;
}
