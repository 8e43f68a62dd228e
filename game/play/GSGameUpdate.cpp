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

constexpr float kWarpMiddle = 0.5f;
constexpr float kWarpEnd = 1.0f;
constexpr float kUseMessageSeconds = 5.0f;
constexpr float kHandgunSpeed = 20.0f;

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
    flight_.Update(dt, *input, settings);
    return;
  }
  if (walk_.Update(dt, *input, settings)) {
    if (scene_.picked) UseObject(*scene_.picked);
    else FireHandgun();
  }
  if (scene_.controlled && !scene_.shipMode) flight_.UpdateBoarding(*input, settings);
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
      walk_.PlaceControlled(target, -facing);
      walk_.PlaceCameraAtEyes();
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

// ---------------------------------------------------------------- in the ship

// ---------------------------------------------------------------- on foot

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
