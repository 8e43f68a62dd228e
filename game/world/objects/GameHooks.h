// `GameHooks`: what the objects ask of the game-play state - resolving a shot's hit on an
// object and playing a sound at a place in the world.
//
// The game-play state (built above the world) implements it and hands itself to the world
// (World::SetGameHooks) and to the shots it fires (Shot::game). The world never knows the
// state's class; in the editor and in tests without a game there are no hooks, and objects
// that would call them carry on without.
#pragma once

#include <string>

#include "engine/graphics/Vec3.h"

class GameObject;
class Shot;

class GameHooks {
 public:
  virtual ~GameHooks() = default;
  // A shot met `target` at `hit` (surface normal `normal`): apply the damage; the hooks may
  // set the shot's remove flag.
  virtual void OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3& normal) = 0;
  // A one-shot sound by asset name, heard from `position`.
  virtual void PlaySoundAt(const std::string& soundName, const Vec3& position) = 0;
};
