// GSGame: the per-frame update on foot and in the ship - the order of the frame's work, the
// pause and skip rules, the switches to the end, game-over and options screens, the elevator
// ride, the timers, quick save and quick load, flying, landing, walking, turning, the use key,
// the two weapons and boarding.
//
// Contacts, hits, the tick and the sounds are GSGameInteract.cpp; drawing GSGameRender.cpp.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/app/StateStack.h"
#include "engine/core/EventQueue.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "game/play/GSGame.h"
#include "game/play/PlayRules.h"
#include "game/world/Block.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Shots.h"
#include "game/world/objects/Stations.h"

namespace {

constexpr float kWalkSpeed = 2.0f;
constexpr float kWarpMiddle = 0.5f;
constexpr float kWarpEnd = 1.0f;
constexpr float kMinimumThrottle = 10.0f;
constexpr float kMaximumThrottle = 90.0f;
constexpr float kThrottleRate = 60.0f;
constexpr float kLandingThrottle = 20.0f;
constexpr float kLandingTilt = 25.0f;
constexpr float kLandingGap = 0.2f;
constexpr float kBoardingLift = 0.3f;
constexpr float kBoardingThrottle = 10.0f;
constexpr float kPickReach = 1.0f;
constexpr float kUseMessageSeconds = 5.0f;
constexpr int32_t kShipLaserPower = 50;
constexpr float kShipLaserSpeed = 40.0f;
constexpr float kHandgunSpeed = 20.0f;
// A ship that collides tints the picture: the clear colour turns red.
constexpr uint32_t kTintCollision = 0xFFFF0000;
constexpr uint32_t kTintNone = 0xFF000000;
// Landing looks at no more tiles than this along each axis (the ship's box covers two or three).
constexpr int64_t kLandingTileSpan = 16;

const Vec3 kStandUp(0.0f, 0.0f, 5.0f);

}  // namespace

// ---------------------------------------------------------------- the frame

void GSGame::Update(float elapsedSeconds) {
  if (paused) return;
  if (scene_.skipFrame) {
    scene_.skipFrame = false;
    return;
  }
  if (subScreenOpen) return;
  // A time that is not a number would poison every timer and pose it touches.
  const float dt = std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f ? elapsedSeconds : 0.0f;

  if (scene_.playerData.finished) {
    RequestStateChange("GSExtro");
    return;
  }
  if (warpActive) {
    UpdateElevatorRide(dt);
    return;
  }
  if (!UpdateTimers(dt)) return;

  UpdateAmbientSounds();
  UpdateLight();
  ProcessActions();
  UpdateMessages(dt);

  // The update may delete the object under the crosshair (a card just taken); the walking step
  // picks again, and a frame that ends before it must not leave the drawing a deleted object.
  scene_.picked = nullptr;
  const TilePos centre = scene_.controlled ? WorldToTilePos(scene_.controlled->GetPosition()) : TilePos();
  scene_.world.Update(centre, dt);

  IInput* input = Engine() ? Engine()->Input() : nullptr;
  if (input && input->WasKeyPressed(kKeyEscape) && HandleEscape()) return;
  if (!scene_.controlled || !input) return;

  const PlaySettings settings = Settings();
  if (input->WasBindingPressed(settings.quickSave)) QuickSave();
  // A loaded game replaces the world and the controlled object; this frame has nothing left to
  // steer (the next one is skipped as after every world change).
  if (input->WasBindingPressed(settings.quickLoad) && QuickLoad()) return;
  if (!scene_.controlled) return;

  if (scene_.shipMode) {
    UpdateFlight(dt, *input, settings);
    return;
  }
  UpdateWalking(dt, *input, settings);
  if (scene_.controlled && !scene_.shipMode) UpdateBoarding(*input, settings);
}

void GSGame::RequestStateChange(const char* stateName) {
  if (stateChangeRequested_) return;
  stateChangeRequested_ = true;
  if (EngineContext* engine = Engine()) engine->Events().Post("App.ChangeState", stateName, 0, 0, 0, 0);
}

void GSGame::UpdateElevatorRide(float dt) {
  if (warpTime < kWarpMiddle && warpTime + dt >= kWarpMiddle) {
    const Vec3 facing = liftButton ? liftButton->GetDirection() : (scene_.controlled ? scene_.controlled->GetDirection() : Vec3());
    const Extradata lift = liftData;
    bool arrived = true;
    float height = 0.0f;
    if (!lift.text.empty()) {
      const play::PlaceTarget place = play::SplitPlaceTarget(lift.text);
      height = place.height;
      // The button belongs to the world being left.
      liftButton = nullptr;
      arrived = ChangeWorld(place.world, false);
    }
    // A ride into a world that cannot be entered leaves the player where it was.
    if (arrived && scene_.controlled) {
      float z = scene_.world.FloorHeightUnder(*scene_.controlled);
      if (height != 0.0f) z = height;
      const Vec3 target(static_cast<float>(lift.param1) + 0.5f, static_cast<float>(lift.param2) + 0.5f, z);
      PlaceControlled(target, -facing);
      PlaceCameraAtEyes();
      scene_.controlled->yawAcceleration = 0.0f;
      scene_.controlled->yawRate = 0.0f;
      scene_.controlled->pitchAcceleration = 0.0f;
      scene_.controlled->pitchRate = 0.0f;
    }
    warpTime += dt;
    return;
  }
  warpTime += dt;
  if (warpTime >= kWarpEnd) {
    warpActive = false;
    warpTime = 0.0f;
    liftButton = nullptr;
  }
}

bool GSGame::UpdateTimers(float dt) {
  if (doorMessageCooldown > 0.0f) doorMessageCooldown = std::fmax(0.0f, doorMessageCooldown - dt);
  if (scene_.hitFlash > 0.0f) scene_.hitFlash = scene_.shipMode ? std::fmax(0.0f, scene_.hitFlash - dt) : 0.0f;
  if (scene_.deathTimer > 0.0f) {
    scene_.deathTimer -= dt;
    if (scene_.deathTimer <= 0.0f) {
      RequestStateChange("GSGameOver");
      return false;
    }
  }
  if (spawnCooldown > 0.0f && scene_.Outdoor()) spawnCooldown = std::fmax(0.0f, spawnCooldown - dt);
  return true;
}

void GSGame::UpdateMessages(float dt) {
  if (scene_.messages.empty()) return;
  scene_.messages.front().seconds -= dt;
  if (scene_.messages.front().seconds <= 0.0f) scene_.messages.pop_front();
}

bool GSGame::HandleEscape() {
  if (scene_.deathTimer > 0.0f) {
    RequestStateChange("GSGameOver");
    return true;
  }
  ParamMap params;
  params.SetPointer("GSGame", this);
  params.SetInt("InGame", 1);
  if (EngineContext* engine = Engine())
    engine->Events().Post("App.PushState", FormatStateText("GSOptions", params), 0, 0, 0, 0);
  // Without an options screen the engine logs the refused push; the game must not wait for a
  // screen that will never pop.
  if (ClassFactory::IsRegistered("GSOptions")) {
    paused = true;
    screenCovered = true;
  }
  ConfineCursor(!paused);
  ShowCursor(paused);
  return true;
}

void GSGame::PlaceControlled(const Vec3& position, const Vec3& facing) {
  if (!scene_.controlled) return;
  // Through the world, so that the object moves to the list of the sector it now stands in.
  if (scene_.controlled->IsInWorld()) scene_.world.SetObjectPosition(scene_.controlled, position);
  Vec3 look = facing;
  if (!(look.LengthSquared() > 0.0f) || !std::isfinite(look.LengthSquared())) look = scene_.controlled->GetDirection();
  scene_.controlled->SetLookAt(position, position + look, kStandUp);
}

void GSGame::PlaceCameraAtEyes() {
  if (!scene_.controlled) return;
  const Vec3 eyes(0.0f, 0.0f, kEyeHeight);
  scene_.camera.SetLookAt(scene_.controlled->GetPosition() + eyes, scene_.controlled->GetTarget() + eyes, scene_.controlled->GetUp());
  if (auto* walker = dynamic_cast<Player*>(scene_.controlled)) scene_.camera.Pitch(walker->viewPitch);
}

// ---------------------------------------------------------------- in the ship

void GSGame::UpdateFlight(float dt, IInput& input, const PlaySettings& settings) {
  GameObject& ship = *scene_.controlled;
  ship.acceleration = ship.GetDirection().Normalized() * throttle;

  const float yaw = static_cast<float>(input.GetMouseX() - 400) * static_cast<float>(settings.mouseSensitivityFlightX) *
                    0.0002f;
  yawInput = yaw;
  ship.RotateZ(yaw * dt * 10.0f);

  float pitch = static_cast<float>(input.GetMouseY() - 300) * static_cast<float>(settings.mouseSensitivityFlightY) *
                0.0006f;
  if (settings.invertMouse) pitch = -pitch;
  ship.pitchRate = pitch;

  if (input.IsBindingDown(settings.down)) {
    throttle = std::fmax(kMinimumThrottle, throttle - kThrottleRate * dt);
  } else if (input.IsBindingDown(settings.up)) {
    throttle = std::fmin(kMaximumThrottle, throttle + kThrottleRate * dt);
  }

  scene_.camera.SetLookAt(ship.GetPosition(), ship.GetTarget(), ship.GetUp());

  const bool colliding = scene_.world.BoxCollides(&ship, ship.GetBounds());
  if (IRenderer* renderer = Engine() ? Engine()->Renderer() : nullptr)
    renderer->SetRenderState(kRenderStateClearColour, colliding ? kTintCollision : kTintNone);

  // A landing does not end the frame: a fire press of the same frame still fires the lasers.
  if (throttle < kLandingThrottle && CanLand(ship)) LandShip();
  if (input.WasBindingPressed(settings.fire)) FireShipLasers();
}

bool GSGame::CanLand(GameObject& ship) {
  const Vec3 up = ship.GetUp();
  const float upLength = up.Length();
  if (!(upLength > 0.0f)) return false;
  // Compared as cosines, with the rounding of a normalised up vector (a few units in the last
  // place) counted as tilt: a ship set at the limit itself must not land.
  constexpr float kCosineSlack = 1e-6f;
  if (!(up.z / upLength > std::cos(kLandingTilt * kDegreesToRadians) + kCosineSlack)) return false;

  const BoundingBox bounds = ship.GetBounds();
  if (bounds.IsEmpty() || scene_.world.BoxCollides(&ship, bounds)) return false;

  BoundingBox grown = bounds;
  grown.Inflate(kLandingGap, kLandingGap, 0.0f);
  const float bottom = grown.GetMin().z;
  const TilePos low = WorldToTilePos(grown.GetMin());
  const TilePos high = WorldToTilePos(grown.GetMax());
  const int64_t firstX = low.AbsoluteX();
  const int64_t firstY = low.AbsoluteY();
  const int64_t lastX = high.AbsoluteX();
  const int64_t lastY = high.AbsoluteY();
  if (lastX - firstX > kLandingTileSpan || lastY - firstY > kLandingTileSpan) return false;

  for (int64_t x = firstX; x <= lastX; ++x) {
    for (int64_t y = firstY; y <= lastY; ++y) {
      const TilePos tile = GridToTilePos(static_cast<int32_t>(x), static_cast<int32_t>(y));
      if (!scene_.world.FindSector(tile.sectorX, tile.sectorY)) return false;
      bool pad = false;
      for (const Block& block : scene_.world.TileAt(tile).blocks) {
        const float gap = bottom - block.top;
        if (block.shape == 0 && gap >= 0.0f && gap < kLandingGap) {
          pad = true;
          break;
        }
      }
      if (!pad) return false;
    }
  }
  return true;
}

void GSGame::LandShip() {
  GameObject& ship = *scene_.controlled;
  if (auto* flying = dynamic_cast<PlayerShip*>(&ship)) flying->cockpitView = 0;

  std::unique_ptr<GameObject> made = CreateObject(kObjectPlayer, Engine());
  if (!made) {
    LogError("GSGame::LandShip no player could be made");
    return;
  }
  scene_.shipMode = false;
  ship.acceleration = Vec3();
  ship.velocity = Vec3();

  Vec3 heading = ship.GetDirection();
  heading.z = 0.0f;
  if (heading.LengthSquared() > 0.0f) ship.SetDirection(heading);
  else heading = Vec3(1.0f, 0.0f, 0.0f);

  // Posed before it enters the world, so that it goes straight to the list of its sector.
  const Vec3 feet(ship.GetX(), ship.GetY(), scene_.world.FloorHeightUnder(ship));
  made->SetLookAt(feet, feet + heading.Normalized(), kStandUp);
  made->SetHealth(play::NonNegative(scene_.playerData.playerHealth));
  GameObject* player = scene_.world.AddObject(std::move(made));
  scene_.world.SetPlayer(player);
  scene_.playerData.player = player;
  scene_.controlled = player;
  mayBoard = false;
  PlaceCameraAtEyes();
}

void GSGame::FireShipLasers() {
  for (float side : {-0.2f, 0.2f}) {
    std::unique_ptr<GameObject> shot = CreateObject(kObjectPlayerShot, Engine());
    if (!shot) continue;
    if (auto* flying = dynamic_cast<Shot*>(shot.get())) flying->game = this;
    const Vec3 start = scene_.camera.GetPosition() + Vec3(0.0f, 0.0f, -0.2f) + scene_.camera.GetRight(side);
    shot->SetLookAt(start, start + scene_.camera.GetDirection(), scene_.camera.GetUp());
    ParamMap::SetInt(shot->properties, "Power", kShipLaserPower);
    shot->speedFactor *= kShipLaserSpeed;
    scene_.world.AddObject(std::move(shot));
  }
  PlaySoundAt("Ship.Laser", scene_.camera.GetPosition());
}

// ---------------------------------------------------------------- on foot

void GSGame::UpdateWalking(float dt, IInput& input, const PlaySettings& settings) {
  scene_.picked = scene_.world.PickObject(scene_.camera.GetPosition(), scene_.camera.GetDirection(), kPickReach, scene_.controlled);

  uint8_t doorFlag = 0;
  TilePos doorTile;
  if (input.IsBindingDown(settings.up)) {
    const bool walked = scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetDirection() * (kWalkSpeed * dt), doorFlag, doorTile);
    if (!walked && doorFlag) WalkThroughDoor(doorTile);
  } else if (input.IsBindingDown(settings.down)) {
    // Backing through a door side leads nowhere.
    scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetDirection() * (-kWalkSpeed * dt), doorFlag, doorTile);
  }
  if (!scene_.controlled) return;
  // Each strafe key steps on its own: with both held the steps cancel out.
  if (input.IsBindingDown(settings.left))
    scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetRight(-kWalkSpeed * dt), doorFlag, doorTile);
  if (input.IsBindingDown(settings.right))
    scene_.world.MoveWalker(scene_.controlled, scene_.controlled->GetRight(kWalkSpeed * dt), doorFlag, doorTile);

  const int32_t offsetX = input.GetMouseX() - 400;
  const int32_t distanceX = offsetX < 0 ? -offsetX : offsetX;
  float turn = 0.0f;
  if (distanceX >= settings.mouseDeadzone) {
    turn = static_cast<float>(distanceX - settings.mouseDeadzone) * 0.1f;
    if (offsetX < 0) turn = -turn;
  }
  float look = static_cast<float>(input.GetMouseY() - 300) * 0.15f;
  if (settings.invertMouseWalk) look = -look;

  input.SetMouseMode(-1, 1, -1);
  if (settings.mouseAcceleration) {
    if (input.IsKeyDown(kKeyMouseLeftMove)) scene_.controlled->yawAcceleration -= 240.0f;
    if (input.IsKeyDown(kKeyMouseRightMove)) scene_.controlled->yawAcceleration += 240.0f;
  } else {
    scene_.controlled->RotateZ(turn * dt * 4.0f);
  }
  if (auto* walker = dynamic_cast<Player*>(scene_.controlled)) walker->viewPitch = look;
  PlaceCameraAtEyes();

  if (input.WasBindingPressed(settings.fire)) {
    if (scene_.picked) UseObject(*scene_.picked);
    else FireHandgun();
  }
}

void GSGame::WalkThroughDoor(const TilePos& doorTile) {
  const Block block = scene_.world.FindDoorBlock(doorTile, scene_.controlled->GetZ());
  const play::PlaceTarget place = play::SplitPlaceTarget(ToUpperCopy(block.doorTarget));
  const Vec3 heading = scene_.controlled->GetDirection();
  // A door into a world that cannot be entered stays shut: the player stays where it is.
  if (!ChangeWorld(place.world, false) || !scene_.controlled) return;
  Vec3 target(static_cast<float>(block.doorX) + 0.5f, static_cast<float>(block.doorY) + 0.5f, 0.0f);
  target.z = place.height != 0.0f ? place.height : scene_.world.FloorHeightAt(Vec3(target.x, target.y, 0.0f));
  PlaceControlled(target, heading);
  PlaceCameraAtEyes();
}

void GSGame::UpdateBoarding(IInput& input, const PlaySettings& settings) {
  GameObject* ship = scene_.playerData.ship;
  if (!ship || scene_.playerData.shipWorld != scene_.worldName || !ship->IsInWorld()) return;
  if (!scene_.controlled->GetBounds().Intersects(ship->GetBounds())) {
    mayBoard = true;
    return;
  }
  if (!mayBoard || !input.WasBindingPressed(settings.land)) return;

  if (auto* flying = dynamic_cast<PlayerShip*>(ship)) flying->cockpitView = 1;
  GameObject* walker = scene_.controlled;
  scene_.shipMode = true;
  scene_.controlled = ship;
  scene_.world.SetObjectPosition(ship, ship->GetPosition() + Vec3(0.0f, 0.0f, kBoardingLift));
  throttle = kBoardingThrottle;
  scene_.camera.SetLookAt(ship->GetPosition(), ship->GetTarget(), ship->GetUp());
  // Forgotten first: its removal is then no death.
  scene_.world.SetPlayer(nullptr);
  scene_.playerData.player = nullptr;
  scene_.picked = nullptr;
  scene_.world.RemoveObject(walker);
}

// ---------------------------------------------------------------- the use key and the hand gun

void GSGame::UseObject(GameObject& object) {
  switch (object.type) {
    case kObjectCard: {
      auto* card = dynamic_cast<Card*>(&object);
      if (!card || card->removeFlag) return;
      card->MarkForRemoval();
      if (card->id != 0) scene_.playerData.collected[scene_.worldName].insert(card->id);
      const std::string message = play::CardCollectedMessage(card->card.type, card->card.code);
      if (!message.empty()) AddMessage(message, kUseMessageSeconds);
      CardInfo kept = card->card;
      // A negative balance would take credits away when the card is drawn at the ATM.
      kept.value = play::NonNegative(kept.value);
      scene_.playerData.cards[kept.code] = kept;
      return;
    }
    case kObjectATM: {
      ParamMap params;
      params.SetPointer("PlayerData", &scene_.playerData);
      PushSubScreen("GSATM", params, true);
      return;
    }
    case kObjectLiftButton:
      liftData = scene_.world.GetExtradata(object.extradataId);
      warpActive = true;
      warpTime = 0.0f;
      liftButton = &object;
      if (EngineContext* engine = Engine())
        if (ISound* sound = engine->SoundDevice()) sound->Play(engine->Sound("Elevator"), 0);
      return;
    case kObjectTerminal:
    case kObjectDiary: {
      // The screen takes its own copy of the record in Init; the world keeps it meanwhile.
      ParamMap params;
      params.SetPointer("PlayerData", &scene_.playerData);
      params.SetPointer("ExtraData", &scene_.world.GetExtradata(object.extradataId));
      if (object.type == kObjectTerminal) PushSubScreen("GSTerminal", params, true);
      else PushSubScreen("GSLog", params, false);
      return;
    }
    case kObjectShop: {
      ParamMap params;
      params.SetPointer("PlayerData", &scene_.playerData);
      params.SetPointer("ExtraData", &scene_.world.GetExtradata(object.extradataId));
      params.SetString("World", scene_.worldName);
      params.SetInt("ShopX", object.spawnTileX);
      params.SetInt("ShopY", object.spawnTileY);
      PushSubScreen("GSShop", params, true);
      return;
    }
    case kObjectSwitch: {
      auto* lever = dynamic_cast<Switch*>(&object);
      if (!lever || !lever->Toggle(false)) return;
      scene_.playerData.switchStates[scene_.worldName][lever->id] = lever->on != 0;
      const std::string variable = scene_.world.GetExtradata(lever->extradataId).text;
      if (!variable.empty()) {
        const int32_t now = ParamMap::GetInt(scene_.playerData.storyVariables, variable);
        ParamMap::SetInt(scene_.playerData.storyVariables, variable, now == 0 ? 1 : 0);
      }
      PlaySoundAt("ToggleSwitch", lever->GetPosition());
      return;
    }
    case kObjectHealthStation:
      if (scene_.playerData.playerHealth >= 100) return;
      scene_.playerData.playerHealth = 100;
      if (scene_.controlled) scene_.controlled->SetHealth(100);
      AddMessage("Injuries tended", kUseMessageSeconds);
      if (EngineContext* engine = Engine())
        if (ISound* sound = engine->SoundDevice()) sound->Play(engine->Sound("HealthKit"), 0);
      return;
    default:
      return;
  }
}

void GSGame::PushSubScreen(const std::string& stateName, const ParamMap& params, bool coversView) {
  if (subScreenOpen) return;
  if (EngineContext* engine = Engine())
    engine->Events().Post("App.PushState", FormatStateText(stateName, params), 0, 0, 0, 0);
  // A screen that does not exist yet is refused by the engine (logged there); waiting for it
  // would freeze the game.
  if (!ClassFactory::IsRegistered(stateName)) return;
  subScreenOpen = true;
  screenCovered = coversView;
  ConfineCursor(false);
  ShowCursor(true);
}

void GSGame::FireHandgun() {
  std::unique_ptr<GameObject> shot = CreateObject(kObjectPlayerShot, Engine());
  if (!shot) return;
  if (auto* flying = dynamic_cast<Shot*>(shot.get())) flying->game = this;
  PositionedObject muzzle;
  muzzle.SetLookAt(scene_.camera.GetPosition(), scene_.camera.GetTarget(), scene_.camera.GetUp());
  muzzle.Strafe(0.1f);
  muzzle.Move(0.0f, 0.0f, -0.1f);
  const Vec3 start = muzzle.GetPosition();
  shot->SetLookAt(start, start + scene_.camera.GetDirection(), scene_.camera.GetUp());
  shot->speedFactor *= kHandgunSpeed;
  ParamMap::SetInt(shot->properties, "Power",
                   play::NonNegative(ParamMap::GetInt(scene_.playerData.storyVariables, kHandgunPowerVariable)));
  shot->MoveForward(0.2f);
  scene_.world.AddObject(std::move(shot));
  PlaySoundAt("Gun.Laser", scene_.camera.GetPosition());
}
