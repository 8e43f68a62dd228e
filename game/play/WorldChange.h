// WorldChange: the change of world - finding and opening a world's file, moving the walking
// player and the ship over, re-applying what the player changed there, and the fog and light
// of the world entered; and the ship while it is parked in another world.
//
// It works on the scene of its game-play state and asks the host to let go of the old world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/play/PlayHost.h"
#include "game/play/PlayScene.h"

class FileStream;
class GameObject;
class IRenderer;

class WorldChange {
 public:
  WorldChange(PlayScene& scene, PlayHost& host) : scene_(scene), host_(host) {}
  WorldChange(const WorldChange&) = delete;
  WorldChange& operator=(const WorldChange&) = delete;

  // The program-relative path of a world's file ("data\NAME.dat").
  static std::string WorldFilePath(const std::string& worldName);
  // Opens the world file and checks that it starts as a world file; false (logged) otherwise.
  static bool OpenWorldFile(const std::string& plainName, FileStream& file);
  // Light 0: kind 3 with these colours, direction (1, 1.2, -3).
  static void SetWorldLight(IRenderer& renderer, uint32_t diffuse, uint32_t ambient);

  // Loads another world and re-applies the persistent state. The name is raised to upper
  // case; a name that is no world name (game/world/WorldName.h), or a world file that cannot be
  // read, changes nothing (false, one log line).
  bool ChangeWorld(const std::string& name, bool shipFollows);
  // The world change once the file is open: `enteringPlayer`, when given, is the walking
  // player to place (a loaded game's); otherwise the walking player in the world moves over.
  void EnterWorld(FileStream& file, const std::string& plainName, bool shipFollows,
                  std::unique_ptr<GameObject> enteringPlayer);
  // Fog and light of the loaded world.
  void ApplyWorldAtmosphere();

  // The ship while it is in no world's lists (parked in another world, or not placed yet).
  GameObject* ParkedShip() const { return parkedShip_.get(); }
  void ParkShip(std::unique_ptr<GameObject> ship) { parkedShip_ = std::move(ship); }
  // Deletes the parked ship; the record forgets it.
  void DropParkedShip();

 private:
  PlayScene& scene_;
  PlayHost& host_;
  std::unique_ptr<GameObject> parkedShip_;
};
