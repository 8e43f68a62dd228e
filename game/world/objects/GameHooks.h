// `GameHooks`: what the world and its objects tell the game-play state or ask of it - two
// objects meeting, an object about to be removed, a shot's hit on an object to resolve, and a
// sound to play at a place in the world.
//
// The game-play state (built above the world) implements it and hands itself to the world
// (World::SetGameHooks) and to the shots it fires (Shot::game). The world never knows the
// state's class; in the editor and in tests without a game there are no hooks, and the world
// and the objects that would call them carry on without. Each hook does nothing unless its
// implementer takes it, so a test's hooks name only what the test watches.
#pragma once

#include <string>

#include "engine/graphics/Vec3.h"

class GameObject;
class Shot;

class GameHooks {
 public:
  virtual ~GameHooks() = default;
  // The world's contact pass (or a mover's blocked step) found `a` touching `b`; a pair of
  // objects that touch each other is told once in each order.
  virtual void OnContact(GameObject* /*a*/, GameObject* /*b*/) {}
  // The world is removing `object`: told first, before the object's removal message and
  // before it leaves its list.
  virtual void OnObjectRemoved(GameObject* /*object*/) {}
  // A shot met `target` at `hit` (surface normal `normal`): apply the damage; the hooks may
  // set the shot's remove flag.
  virtual void OnShotHit(Shot& /*shot*/, GameObject& /*target*/, const Vec3& /*hit*/, const Vec3& /*normal*/) {}
  // A one-shot sound by asset name, heard from `position`.
  virtual void PlaySoundAt(const std::string& /*soundName*/, const Vec3& /*position*/) {}
};
