// Walking: the player on foot - picking what is in front, walking and stepping, the door
// sides into other worlds, turning and looking with the mouse, and the camera at the eyes.
//
// It works on the shared scene; a door into another world is the host's ChangeWorld.
#pragma once

#include <cstdint>

#include "engine/graphics/Vec3.h"
#include "game/play/PlayHost.h"
#include "game/play/PlayScene.h"
#include "game/shell/GameSettings.h"
#include "game/world/TilePos.h"

class IInput;

class Walking {
 public:
  // The walking player's eyes above its feet.
  static constexpr float kEyeHeight = 0.6f;
  // The up vector of everything that stands: the walker and the landed ship.
  static const Vec3 kStandUp;
  // Play takes the mouse (a game begins, a screen over the game closes, the ship has landed):
  // the pointer goes to the middle, so that the view goes on level and without turning rather
  // than following wherever a menu left the pointer.
  static void CentreMouse(IInput& input);

  Walking(PlayScene& scene, PlayHost& host) : scene_(scene), host_(host) {}
  Walking(const Walking&) = delete;
  Walking& operator=(const Walking&) = delete;

  // One frame on foot: the object picked under the crosshair, the walk, the turn and the
  // camera. True when the fire binding was pressed: the caller uses the picked object or fires.
  bool Update(float elapsedSeconds, IInput& input, const GameSettings& settings);
  // The walk ended at a door side: on into the world behind it.
  void WalkThroughDoor(const TilePos& doorTile);
  // Places the controlled object through the world (its sector list follows) facing `facing`.
  // A place beyond the world's reach is refused (false, one log line: the object stays where it
  // is); a facing it could not look along upright (none, or straight up or down) keeps the
  // object's own.
  bool PlaceControlled(const Vec3& position, const Vec3& facing);
  // The camera at the walking player's eyes, pitched by its view angle.
  void PlaceCameraAtEyes();

 private:
  PlayScene& scene_;
  PlayHost& host_;
};
