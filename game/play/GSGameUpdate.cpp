// GSGame: the per-frame update - the order of the frame's work, the pause and skip rules, the
// switches to the end, game-over and options screens, the timers, quick save and quick load,
// and the sub-screens pushed over the game. Flying is ShipFlight, walking Walking, the use key,
// the lift and the hand gun PlayInteractions.
#include <cmath>
#include <string>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/app/StateStack.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/play/GSGame.h"
#include "game/shell/StateNames.h"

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
    leave_.Change(*this, state_name::kExtro);
    return;
  }
  if (interactions_.GetState().liftRideActive) {
    interactions_.UpdateLiftRide(dt);
    return;
  }
  if (!UpdateTimers(dt)) return;

  sounds_.UpdateAmbientSounds();
  UpdateLight();
  interactions_.ProcessActions();
  UpdateMessages(dt);

  // The update may delete the object under the crosshair (a card just taken); the walking step
  // picks again, and a frame that ends before it must not leave the drawing a deleted object.
  scene_.picked = nullptr;
  const TilePos centre = scene_.controlled ? WorldToTilePos(scene_.controlled->GetPosition()) : TilePos();
  scene_.world.Update(centre, dt);

  // Without an input plug-in nothing is held or pressed and the mouse rests in the middle.
  IInput& input = InputOf(Engine());
  if (input.WasKeyPressed(kKeyEscape) && HandleEscape()) return;
  if (!scene_.controlled) return;

  const GameSettings& settings = Settings();
  if (input.WasBindingPressed(settings.bindings[kBindQuickSave])) QuickSave();
  // A loaded game replaces the world and the controlled object; the frame goes on with them, so
  // that its camera stands in the loaded world before that world is drawn.
  if (input.WasBindingPressed(settings.bindings[kBindQuickLoad])) QuickLoad();
  if (!scene_.controlled) return;

  if (scene_.shipMode) {
    flight_.Update(dt, input, settings);
    // Landed: the walking view takes the mouse from the ship's steering.
    if (!scene_.shipMode) Walking::CentreMouse(input);
    return;
  }
  if (walk_.Update(dt, input, settings)) {
    if (scene_.picked) interactions_.UseObject(*scene_.picked);
    else interactions_.FireHandgun();
  }
  if (scene_.controlled && !scene_.shipMode) {
    flight_.UpdateBoarding(input, settings);
    // Boarded: the ship steers by the pointer's offset from the centre, which on foot was where
    // the walker looked; from the centre the ship sets off level instead of diving at once.
    if (scene_.shipMode) Walking::CentreMouse(input);
  }
}

bool GSGame::UpdateTimers(float dt) {
  interactions_.UpdateCooldowns(dt);
  if (scene_.hitFlash > 0.0f) scene_.hitFlash = scene_.shipMode ? std::fmax(0.0f, scene_.hitFlash - dt) : 0.0f;
  if (scene_.deathTimer > 0.0f) {
    scene_.deathTimer -= dt;
    if (scene_.deathTimer <= 0.0f) {
      leave_.Change(*this, state_name::kGameOver);
      return false;
    }
  }
  return true;
}

void GSGame::UpdateMessages(float dt) {
  if (scene_.messages.empty()) return;
  scene_.messages.front().seconds -= dt;
  if (scene_.messages.front().seconds <= 0.0f) scene_.messages.pop_front();
}

bool GSGame::HandleEscape() {
  if (scene_.deathTimer > 0.0f) {
    leave_.Change(*this, state_name::kGameOver);
    return true;
  }
  // The text names the game by its address; the options screen is lent the game itself.
  ParamMap params;
  HandedObjects objects;
  LendWithAddress<GameState>(params, objects, "GSGame", this);
  params.SetInt("InGame", 1);
  PostPush(state_name::kOptions, params, objects);
  // Without an options screen the engine logs the refused push; the game must not wait for a
  // screen that will never pop.
  if (ClassFactory::IsRegistered(state_name::kOptions)) {
    paused = true;
    screenCovered = true;
  }
  ConfineCursor(!paused);
  ShowCursor(paused);
  return true;
}

// ---------------------------------------------------------------- the screens over the game

void GSGame::PushSubScreen(const std::string& stateName, const ParamMap& params, const HandedObjects& objects,
                           bool coversView) {
  if (subScreenOpen) return;
  PostPush(stateName, params, objects);
  // A screen that does not exist yet is refused by the engine (logged there); waiting for it
  // would freeze the game.
  if (!ClassFactory::IsRegistered(stateName)) return;
  subScreenOpen = true;
  screenCovered = coversView;
  ConfineCursor(false);
  ShowCursor(true);
}

void GSGame::PostPush(const std::string& stateName, const ParamMap& params, const HandedObjects& objects) {
  QueueEvent request(0, FormatStateText(stateName, params), 0, 0, 0, 0);
  request.objects = objects;
  if (EngineContext* engine = Engine()) engine->Events().Post(event_name::kPushState, request);
}
