#include "game/play/Walking.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScreenSize.h"
#include "game/play/PlayRules.h"
#include "game/world/Block.h"
#include "game/world/WorldReach.h"
#include "game/world/objects/Player.h"

namespace {

constexpr float kWalkSpeed = 2.0f;
constexpr float kPickReach = 1.0f;

}  // namespace

const Vec3 Walking::kStandUp(0.0f, 0.0f, 5.0f);

void Walking::CentreMouse(IInput& input) { input.SetMouseMode(kScreenCentreX, -1, kScreenCentreY); }

bool Walking::PlaceControlled(const Vec3& position, const Vec3& facing) {
  if (!scene_.controlled) return false;
  // Doors and lifts take their places from the world's file: one no object can be seen from
  // would leave every later frame without a view, and the game without a savegame.
  if (!IsWithinWorldReach(position)) {
    Log("Walking::PlaceControlled refused a place beyond the world's reach");
    return false;
  }
  // Through the world, so that the object moves to the list of the sector it now stands in.
  if (scene_.controlled->IsInWorld()) scene_.world.SetObjectPosition(scene_.controlled, position);
  const Vec3 look = IsUsablePose(position, facing, kStandUp) ? facing : scene_.controlled->GetDirection();
  scene_.controlled->SetLookAt(position, position + look, kStandUp);
  return true;
}

void Walking::PlaceCameraAtEyes() {
  if (!scene_.controlled) return;
  const Vec3 eyes(0.0f, 0.0f, kEyeHeight);
  scene_.camera.SetLookAt(scene_.controlled->GetPosition() + eyes, scene_.controlled->GetTarget() + eyes, scene_.controlled->GetUp());
  if (auto* walker = dynamic_cast<Player*>(scene_.controlled)) scene_.camera.Pitch(walker->viewPitch);
}

bool Walking::Update(float dt, IInput& input, const GameSettings& settings) {
  scene_.picked = scene_.world.PickObject(scene_.camera.GetPosition(), scene_.camera.GetDirection(), kPickReach, scene_.controlled);

  uint8_t doorFlag = 0;
  TilePos doorTile;
  if (input.IsBindingDown(settings.bindings[kBindUp])) {
    const bool walked = scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetDirection() * (kWalkSpeed * dt), doorFlag, doorTile);
    if (!walked && doorFlag) WalkThroughDoor(doorTile);
  } else if (input.IsBindingDown(settings.bindings[kBindDown])) {
    // Backing through a door side leads nowhere.
    scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetDirection() * (-kWalkSpeed * dt), doorFlag, doorTile);
  }
  if (!scene_.controlled) return false;
  // Each strafe key steps on its own: with both held the steps cancel out.
  if (input.IsBindingDown(settings.bindings[kBindLeft]))
    scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetRight(-kWalkSpeed * dt), doorFlag, doorTile);
  if (input.IsBindingDown(settings.bindings[kBindRight]))
    scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetRight(kWalkSpeed * dt), doorFlag, doorTile);

  // The walker turns by the mouse's distance from the middle of the screen and looks up or down
  // by its distance from the middle's height.
  const int32_t offsetX = input.GetMouseX() - kScreenCentreX;
  const int32_t distanceX = offsetX < 0 ? -offsetX : offsetX;
  float turn = 0.0f;
  if (distanceX >= settings.MouseDeadzone) {
    turn = static_cast<float>(distanceX - settings.MouseDeadzone) * 0.1f;
    if (offsetX < 0) turn = -turn;
  }
  float look = static_cast<float>(input.GetMouseY() - kScreenCentreY) * 0.15f;
  if (settings.InvertMouseWalk) look = -look;

  input.SetMouseMode(-1, 1, -1);
  if (settings.MouseAcceleration) {
    if (input.IsKeyDown(kKeyMouseLeftMove)) scene_.controlled->yawAcceleration -= 240.0f;
    if (input.IsKeyDown(kKeyMouseRightMove)) scene_.controlled->yawAcceleration += 240.0f;
  } else {
    scene_.controlled->RotateZ(turn * dt * 4.0f);
  }
  if (auto* walker = dynamic_cast<Player*>(scene_.controlled)) walker->viewPitch = look;
  PlaceCameraAtEyes();

  return input.WasBindingPressed(settings.bindings[kBindFire]);
}

void Walking::WalkThroughDoor(const TilePos& doorTile) {
  const Block block = scene_.world.FindDoorBlock(doorTile, scene_.controlled->GetZ());
  const play::PlaceTarget place = play::SplitPlaceTarget(ToUpperCopy(block.doorTarget));
  const Vec3 heading = scene_.controlled->GetDirection();
  // A door into a world that cannot be entered stays shut: the player stays where it is.
  if (!host_.ChangeWorld(place.world, false) || !scene_.controlled) return;
  Vec3 target(static_cast<float>(block.doorX) + 0.5f, static_cast<float>(block.doorY) + 0.5f, 0.0f);
  target.z = place.height != 0.0f ? place.height : scene_.world.FloorHeightAt(Vec3(target.x, target.y, 0.0f));
  PlaceControlled(target, heading);
  // The new world is first seen straight ahead at eye height; the frame's look up or down
  // comes with the camera's next placement at the eyes.
  const Vec3 eyes(0.0f, 0.0f, kEyeHeight);
  const Vec3 feet = scene_.controlled->GetPosition();
  scene_.camera.SetLookAt(feet + eyes, feet + scene_.controlled->GetDirection() + eyes, scene_.controlled->GetUp());
}
