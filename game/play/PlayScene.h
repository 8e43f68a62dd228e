// PlayScene: what every part of game play reads and changes - the loaded world, the camera,
// the progress record, the object under control and under the crosshair, the front messages
// and the timers of the ship's destruction and the player's death.
//
// Plain data, copied by the compiler; a copy of a scene holds no objects (a world's objects
// have one owner), so ForgetObjects clears what would point into the original.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Vec3.h"
#include "game/world/GameObject.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"

// A front message: shown for `seconds`, oldest first.
struct TimedMessage {
  std::string text;
  float seconds = 0.0f;
};

struct PlayScene {
  // The next update only clears it (set after every world change and at the start).
  bool skipFrame = false;
  bool shipExploding = false;
  Vec3 explosionPos;
  uint32_t explosionTicks = 0;
  Camera camera;
  World world;
  GameObject* controlled = nullptr;  // not owned; the ship in the ship, else the walker
  GameObject* picked = nullptr;      // not owned
  bool shipMode = false;
  std::string worldName;
  std::list<TimedMessage> messages;
  PlayerData playerData;
  float hitFlash = 0.0f;
  // Seconds until the game is over; 0 while the player lives.
  float deathTimer = 0.0f;

  void AddMessage(const std::string& text, float seconds) { messages.push_back(TimedMessage{text, seconds}); }
  bool Outdoor() const { return (world.Flags() & kWorldIndoor) == 0; }
  // Clears every pointer to an object and the world's hooks: for a copy, whose world holds
  // none of the original's objects.
  void ForgetObjects() {
    controlled = nullptr;
    picked = nullptr;
    playerData.ship = nullptr;
    playerData.player = nullptr;
    world.SetGameHooks(nullptr);
  }
};
