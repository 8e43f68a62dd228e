/*
 * Handles what passes between objects in play and what the player's keys do to them. The world's
 * contact reports are routed by the pair of types to door keys, triggers and impacts. An impact is
 * found by meeting a short line along the shot with the target's mesh in the target's own space,
 * then applying damage, sparks, sounds and the record of destroyed ids. The use key dispatches
 * through a table of usable kinds to pick-ups, sub-screens, the lift and switches. Triggers queue
 * parsed actions, and ProcessActions runs them one per frame. Cooldowns, the lift ride and fighter
 * spawns share state_ with GSGame's frame, and every lasting change goes into scene_.playerData
 * for ApplyPersistentWorldState.
 */
#include "game/play/PlayInteractions.h"

// The rules that need no running game (tables, volumes, texts) are PlayRules.h.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/graphics/XMesh.h"
#include "engine/interfaces/ISound.h"
#include "game/play/PlayRules.h"
#include "game/shell/StateNames.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Stations.h"
#include "game/world/ObjectFactory.h"
#include "game/world/WorldReach.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/ObjectSupport.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Shots.h"

namespace {

// Set when an enemy shot meets the ship; GSGame::UpdateTimers counts it down only in ship mode and
// clears it at once on foot.
constexpr float kHitFlashSeconds = 0.5f;
constexpr float kDoorMessageSeconds = 2.0f;
// Blocks further fighter spawns from shots; UpdateCooldowns counts it down only outdoors.
constexpr float kShotSpawnCooldown = 2.0f;
// The power a rammer is given before its impact resolves; for example, a target with 20 health or
// less is destroyed by one ram.
constexpr int32_t kRamPower = 20;
// A sound plays on every eighth tick up to the thirty-second, that is at ticks 8, 16, 24 and 32,
// four times in all.
constexpr uint32_t kShipExplosionTicks = 32;
constexpr uint32_t kShipExplosionSoundEvery = 8;
// The ride changes the world at half a second and ends at one second.
constexpr float kLiftRideMiddle = 0.5f;
constexpr float kLiftRideEnd = 1.0f;
constexpr float kUseMessageSeconds = 5.0f;
constexpr float kHandgunSpeed = 20.0f;
const Vec3 kUpZ(0.0f, 0.0f, 1.0f);

}  // namespace

// ---------------------------------------------------------------- contacts

void PlayInteractions::OnContact(GameObject* a, GameObject* b) {
  // The world may report a contact with a missing side; nothing can be resolved then.
  if (!a || !b) return;
  // In the door and trigger cases b is the door or trigger. In the ram case b is the rammer and a
  // its target, and in the impact cases a is the shot.
  switch (play::ContactEffectOf(a->type, b->type)) {
    case play::ContactEffect::kDoorKey:
      TouchDoor(*b);
      return;
    case play::ContactEffect::kTrigger:
      FireTrigger(*b);
      return;
    case play::ContactEffect::kRam:
      // The world reports the contact on every blocked step of a move; a rammer hits once.
      if (b->removeFlag) return;
      ParamMap::SetInt(b->properties, "Power", kRamPower);
      ResolveActorImpact(*b, *a, false);
      return;
    case play::ContactEffect::kFixedImpact:
      if (a->removeFlag) return;
      ResolveFixedImpact(*a, *b, true);
      return;
    case play::ContactEffect::kActorImpact:
      // A shot already spent on this move hits nothing more.
      if (a->removeFlag) return;
      if (a->type == kObjectEnemyShot && b == scene_.playerData.ship) scene_.hitFlash = kHitFlashSeconds;
      ResolveActorImpact(*a, *b, true);
      // ApplyHit makes the same check first and sets the cooldown. This one therefore spawns only
      // when the impact ended before ApplyHit, as when the line missed the mesh.
      if (a->type == kObjectPlayerShot && scene_.Outdoor() && play::CallsFighters(b->type) && state_.spawnCooldown == 0.0f) {
        state_.spawnCooldown = kShotSpawnCooldown;
        SpawnFighter();
      }
      return;
    case play::ContactEffect::kNone:
      return;
  }
}

// A door opens for the player only if the record holds a card with the door's required code.
// Otherwise a locked-door message shows, at most once per cooldown.
void PlayInteractions::TouchDoor(GameObject& object) {
  auto* door = dynamic_cast<Door*>(&object);
  if (!door) return;
  const std::string& key = door->requiredCard.code;
  if (scene_.playerData.cards.count(key) != 0) {
    // Pressing against the door repeats the contact on every blocked step; it opens, and
    // sounds, once.
    if (door->open || door->opening) return;
    // Doors made in play carry id 0 and are not recorded, matching the ids
    // ApplyPersistentWorldState will touch.
    if (door->id != 0) scene_.playerData.opened[scene_.worldName].insert(door->id);
    door->Open(false);
    host_.PlaySoundAt("Door.Open", door->GetPosition());
    return;
  }
  // UpdateCooldowns brings this back to zero, so pressing against a locked door shows the message
  // once every two seconds, not every step.
  if (state_.doorMessageCooldown == 0.0f) {
    state_.doorMessageCooldown = kDoorMessageSeconds;
    scene_.AddMessage(play::LockedDoorMessage(key), kDoorMessageSeconds);
  }
}

void PlayInteractions::FireTrigger(GameObject& object) {
  auto* trigger = dynamic_cast<Trigger*>(&object);
  // The fired flag lets each trigger of the loaded world fire once; a fresh load of the world
  // brings it back unfired.
  if (!trigger || trigger->fired) return;
  trigger->fired = 1;
  // The action is only queued here. ProcessActions runs it from the frame's update, never during
  // the world's contact report.
  state_.actions.push_back(play::ParseTriggerText(scene_.world.GetExtradata(trigger->extradataId).text));
}

// ---------------------------------------------------------------- impacts

void PlayInteractions::ResolveFixedImpact(GameObject& shot, GameObject& target, bool testMesh) {
  // The two entry points differ only in whether the player's ship takes the hit at its centre.
  ResolveImpact(shot, target, testMesh, false);
}

void PlayInteractions::ResolveActorImpact(GameObject& shot, GameObject& target, bool testMesh) {
  ResolveImpact(shot, target, testMesh, true);
}

void PlayInteractions::ResolveImpact(GameObject& shot, GameObject& target, bool testMesh, bool shipAtOrigin) {
  const Vec3 start = shot.GetPosition();
  // The line runs from the shot's position two units ahead along its direction; the direction is
  // normalized, so a slow shot reaches as far as a fast one.
  const Vec3 ahead = start + shot.GetDirection().Normalized() * 2.0f;
  const matrix4 toWorld = target.GetTransform();
  matrix4 toTarget;
  // A transform without an inverse is used as it stands rather than leaving toTarget unset.
  if (!toWorld.getInverse(toTarget)) toTarget = toWorld;
  const Vec3 localStart = toTarget.TransformPoint(start);
  const Vec3 localAhead = toTarget.TransformPoint(ahead);

  // Only the walking player is hit without a look at his mesh; the ship must be met by the line
  // like anything else, though an actor impact then puts the hit at its centre.
  const bool isPlayer = target.type == kObjectPlayer;
  Vec3 localHit;
  Vec3 localNormal(0.0f, 0.0f, 1.0f);
  // With no mesh name, no engine, no loaded mesh, or a line that misses, the impact ends here: the
  // shot is not spent and flies on.
  if (!isPlayer && testMesh) {
    XMesh* mesh = target.meshName.empty() || !host_.PlayEngine() ? nullptr : host_.PlayEngine()->Mesh(target.meshName);
    if (!mesh || !mesh->IntersectLine(localStart, localAhead, localHit, &localNormal)) return;
  }
  // For the walking player, and for the ship in an actor impact, the hit is placed at the target's
  // origin with the normal along its local Z.
  if (isPlayer || (shipAtOrigin && target.type == kObjectPlayerShip)) {
    localHit = Vec3(0.0f, 0.0f, 0.0f);
    localNormal = Vec3(0.0f, 0.0f, 1.0f);
  }
  // The point is carried back to world space by the full transform, the normal only rotated, since
  // a direction takes no translation.
  const Vec3 hit = toWorld.TransformPoint(localHit);
  Vec3 normal = localNormal;
  toWorld.RotateVector(normal);
  ApplyHit(shot, target, hit, normal);
}

// Every hit that reaches this method spends its hitter and leaves a spark. Damage follows only
// when the pair of types allows it and the target is not already going.
void PlayInteractions::ApplyHit(GameObject& hitter, GameObject& target, const Vec3& hit, const Vec3& normal) {
  // A shot or rammer is spent by its first hit; later reports of the same move change nothing.
  if (hitter.removeFlag) return;
  const bool damages = play::HitDamages(hitter.type, target.type);
  if (hitter.type == kObjectPlayerShot && scene_.Outdoor() && play::CallsFighters(target.type) &&
      state_.spawnCooldown == 0.0f) {
    state_.spawnCooldown = kShotSpawnCooldown;
    SpawnFighter();
  }
  hitter.MarkForRemoval();
  SpawnSpark(kObjectExplosion, hit, normal);

  if (!damages || target.removeFlag) {
    host_.PlaySoundAt("Explosion.Small", hitter.GetPosition());
    return;
  }
  // A negative power would heal.
  const int32_t power = play::NonNegative(ParamMap::GetInt(hitter.properties, "Power"));
  const int32_t health = target.GetHealth();
  const bool isPlayer = &target == scene_.playerData.player;
  const bool isShip = &target == scene_.playerData.ship;
  // For example, with health 30 and power 20 the target keeps 10; with power 30 or more it is
  // destroyed.
  if (power >= health) {
    // The destroyed id keeps the target gone on later visits; objects made in play (id 0) are not
    // recorded.
    if (target.id != 0) scene_.playerData.destroyed[scene_.worldName].insert(target.id);
    target.MarkForRemoval();
    if (isPlayer) scene_.playerData.playerHealth = 0;
    if (isShip) scene_.playerData.shipHealth = 0;
    SpawnSpark(kObjectBigExplosion, hit, normal);
    // The sound is chosen by the world's own random numbers, evens one way and odds the other.
    host_.PlaySoundAt(objects::RandomNumber(scene_.world) % 2 == 0 ? "Explosion.Big.2" : "Explosion.Big.1", target.GetPosition());
    return;
  }
  host_.PlaySoundAt("Explosion.Small", target.GetPosition());
  // The record's health follows the object's, so the game can read it without the object.
  const int32_t left = play::NonNegative(health - power);
  target.SetHealth(left);
  if (isPlayer) scene_.playerData.playerHealth = left;
  if (isShip) scene_.playerData.shipHealth = left;
}

// A type the factory cannot make yields no spark and no error.
void PlayInteractions::SpawnSpark(int32_t type, const Vec3& hit, const Vec3& normal) {
  std::unique_ptr<GameObject> spark = CreateObject(type, host_.PlayEngine());
  if (!spark) return;
  Vec3 target;
  Vec3 up;
  play::SparkPose(hit, normal, target, up);
  spark->SetLookAt(hit, target, up);
  scene_.world.AddObject(std::move(spark));
}

// ---------------------------------------------------------------- the fixed step

void PlayInteractions::Tick() {
  // The explosion counter runs on each tick while the ship explodes, but sounds stop after the
  // thirty-second tick.
  if (scene_.shipExploding) {
    ++scene_.explosionTicks;
    if (scene_.explosionTicks <= kShipExplosionTicks && scene_.explosionTicks % kShipExplosionSoundEvery == 0)
      host_.PlaySoundAt("ShipExplode", scene_.explosionPos);
  }
  // Out of each hundred values, 98 and 99 pass, so with the cooldown at zero about two ticks in a
  // hundred spawn a fighter outdoors in flight.
  if (scene_.Outdoor() && scene_.shipMode && state_.spawnCooldown == 0.0f && objects::RandomNumber(scene_.world) % 100 >= 98) {
    // The next spawn waits 2 to 6 whole seconds, counted only while outdoors.
    state_.spawnCooldown = 2.0f + static_cast<float>(objects::RandomNumber(scene_.world) % 5);
    SpawnFighter();
  }
}

// ---------------------------------------------------------------- sounds

// ---------------------------------------------------------------- the use key, the hand gun, the lift

void PlayInteractions::UpdateLiftRide(float dt) {
  // The middle step runs in the one call whose time crosses 0.5; for example, time 0.45 with dt
  // 0.1 crosses it, so the teleport happens once. GSGame::Update runs nothing else during the
  // ride.
  if (state_.liftRideTime < kLiftRideMiddle && state_.liftRideTime + dt >= kLiftRideMiddle) {
    // The facing is taken before ChangeWorld, because the button belongs to the world being left.
    const Vec3 facing = state_.liftButton ? state_.liftButton->GetDirection() : (scene_.controlled ? scene_.controlled->GetDirection() : Vec3());
    const Extradata lift = state_.liftData;
    bool arrived = true;
    float height = 0.0f;
    // Empty text means the lift stays in this world and only moves the player.
    if (!lift.text.empty()) {
      const play::PlaceTarget place = play::SplitPlaceTarget(lift.text);
      height = place.height;
      // The button belongs to the world being left.
      state_.liftButton = nullptr;
      // False here leaves the ship where it is and keeps its world.
      arrived = host_.ChangeWorld(place.world, false);
    }
    // A ride into a world that cannot be entered leaves the player where it was.
    if (arrived && scene_.controlled) {
      // A height given in the lift's text replaces the floor under the player; zero means the
      // floor is used.
      float z = scene_.world.FloorHeightUnder(*scene_.controlled);
      if (height != 0.0f) z = height;
      // The destination is the centre of tile (param1, param2); for example, tile 4, 7 places the
      // player at 4.5, 7.5.
      const Vec3 target(static_cast<float>(lift.param1) + 0.5f, static_cast<float>(lift.param2) + 0.5f, z);
      // The player leaves facing away from the button it pressed.
      walking_.PlaceControlled(target, -facing);
      walking_.PlaceCameraAtEyes();
      // The turn rates are cleared so no turn begun before the ride carries on after it.
      scene_.controlled->yawAcceleration = 0.0f;
      scene_.controlled->yawRate = 0.0f;
      scene_.controlled->pitchAcceleration = 0.0f;
      scene_.controlled->pitchRate = 0.0f;
    }
    state_.liftRideTime += dt;
    return;
  }
  state_.liftRideTime += dt;
  // At one second the ride ends and clears its state, giving the frame back to walking.
  if (state_.liftRideTime >= kLiftRideEnd) {
    state_.liftRideActive = false;
    state_.liftRideTime = 0.0f;
    state_.liftButton = nullptr;
  }
}

// Doors open when walked into and nothing takes a data disc: both show their hint, and the use
// key leaves them be.
const PlayInteractions::UsableKind PlayInteractions::kUsableKinds[] = {
    {kObjectCard, "Pick up Card", &PlayInteractions::PickUpCard},
    {kObjectDoor, "Open Door", nullptr},
    {kObjectATM, "Access ATM", &PlayInteractions::OpenCashMachine},
    {kObjectLiftButton, "Activate Elevator", &PlayInteractions::StartLiftRide},
    {kObjectTerminal, "Access Terminal", &PlayInteractions::OpenTerminal},
    {kObjectDiary, "Read Log Book", &PlayInteractions::OpenLogBook},
    {kObjectDisc, "Pick up Data Disc", nullptr},
    {kObjectShop, "Go Shopping", &PlayInteractions::OpenShop},
    {kObjectSwitch, "Toggle Switch", &PlayInteractions::ToggleSwitch},
    {kObjectHealthStation, "Use Medical Applicance", &PlayInteractions::TendInjuries},
};

// A linear search of the table; an unlisted type yields null.
const PlayInteractions::UsableKind* PlayInteractions::UsableKindOf(int32_t type) {
  for (const UsableKind& usable : kUsableKinds)
    if (usable.kind == type) return &usable;
  return nullptr;
}

// A type not in the table, or one whose entry has no handler, does nothing when used.
void PlayInteractions::UseObject(GameObject& object) {
  const UsableKind* usable = UsableKindOf(object.type);
  if (usable != nullptr && usable->use != nullptr) (this->*usable->use)(object);
}

void PlayInteractions::PickUpCard(GameObject& object) {
  auto* card = dynamic_cast<Card*>(&object);
  // The remove flag keeps a card being taken from counting twice before the world deletes it.
  if (!card || card->removeFlag) return;
  PlayerData& playerData = scene_.playerData;
  card->MarkForRemoval();
  // The collected id keeps the card gone on later visits; cards made in play (id 0) are not
  // recorded.
  if (card->id != 0) playerData.collected[scene_.worldName].insert(card->id);
  const std::string message = play::CardCollectedMessage(card->card.type, card->card.code);
  if (!message.empty()) scene_.AddMessage(message, kUseMessageSeconds);
  // Cards are keyed by their code, so a second card with the same code replaces the first; a
  // door's check only looks for the code.
  playerData.cards[card->card.code] = card->card;
}

// The cash machine is lent only the record, by address, and covers the view.
void PlayInteractions::OpenCashMachine(GameObject& /*atm*/) {
  ParamMap params;
  HandedObjects objects;
  LendWithAddress(params, objects, "PlayerData", &scene_.playerData);
  host_.PushSubScreen(state_name::kATM, params, objects, true);
}

void PlayInteractions::StartLiftRide(GameObject& button) {
  state_.liftData = scene_.world.GetExtradata(button.extradataId);
  // Once set, GSGame::Update hands every frame to UpdateLiftRide until the ride ends.
  state_.liftRideActive = true;
  state_.liftRideTime = 0.0f;
  state_.liftButton = &button;
  if (EngineContext* engine = host_.PlayEngine())
    engine->SoundDevice().Play(engine->Sound("Elevator"), 0);
}

// Lends the record and the object's extradata under fixed names for the pushed screen to read.
void PlayInteractions::LendRecordAndExtradata(const GameObject& object, ParamMap& params, HandedObjects& objects) {
  LendWithAddress(params, objects, "PlayerData", &scene_.playerData);
  LendWithAddress(params, objects, "ExtraData", &scene_.world.GetExtradata(object.extradataId));
}

// The terminal and the log book take their own copy of the record in Init; the world keeps it
// meanwhile.
void PlayInteractions::OpenTerminal(GameObject& terminal) {
  ParamMap params;
  HandedObjects objects;
  LendRecordAndExtradata(terminal, params, objects);
  host_.PushSubScreen(state_name::kTerminal, params, objects, true);
}

void PlayInteractions::OpenLogBook(GameObject& book) {
  ParamMap params;
  HandedObjects objects;
  LendRecordAndExtradata(book, params, objects);
  host_.PushSubScreen(state_name::kLog, params, objects, false);
}

void PlayInteractions::OpenShop(GameObject& shop) {
  ParamMap params;
  HandedObjects objects;
  LendRecordAndExtradata(shop, params, objects);
  // The shop also gets the world name and the shop's spawn tile as parameters.
  params.SetString("World", scene_.worldName);
  params.SetInt("ShopX", shop.spawnTileX);
  params.SetInt("ShopY", shop.spawnTileY);
  host_.PushSubScreen(state_name::kShop, params, objects, true);
}

void PlayInteractions::ToggleSwitch(GameObject& object) {
  auto* lever = dynamic_cast<Switch*>(&object);
  // A switch that refuses to toggle changes neither the record nor a variable, and plays no sound.
  if (!lever || !lever->Toggle(false)) return;
  PlayerData& playerData = scene_.playerData;
  // The position after the toggle is recorded. RestoreSwitch turns this into the opposite position
  // for switches without a variable.
  playerData.switchStates[scene_.worldName][lever->id] = lever->on != 0;
  const std::string variable = scene_.world.GetExtradata(lever->extradataId).text;
  // The story variable flips with each use: 0 becomes 1 and any other value becomes 0.
  // RestoreSwitch relies on this pairing.
  if (!variable.empty()) {
    const int32_t now = ParamMap::GetInt(playerData.storyVariables, variable);
    ParamMap::SetInt(playerData.storyVariables, variable, now == 0 ? 1 : 0);
  }
  host_.PlaySoundAt("ToggleSwitch", lever->GetPosition());
}

void PlayInteractions::TendInjuries(GameObject& /*station*/) {
  PlayerData& playerData = scene_.playerData;
  // A player at 100 health or more gets no message and no sound.
  if (playerData.playerHealth >= 100) return;
  playerData.playerHealth = 100;
  if (scene_.controlled) scene_.controlled->SetHealth(100);
  scene_.AddMessage("Injuries tended", kUseMessageSeconds);
  if (EngineContext* engine = host_.PlayEngine())
    engine->SoundDevice().Play(engine->Sound("HealthKit"), 0);
}

// The shot starts at a muzzle offset slightly from the camera by Strafe and Move, and flies along
// the camera's direction. Its power comes from a story variable, clamped so that it is never
// negative.
void PlayInteractions::FireHandgun() {
  std::unique_ptr<GameObject> shot = CreateObject(kObjectPlayerShot, host_.PlayEngine());
  if (!shot) return;
  // The shot is given the host as its hooks.
  if (auto* flying = dynamic_cast<Shot*>(shot.get())) flying->game = &host_;
  PositionedObject muzzle;
  muzzle.SetLookAt(scene_.camera.GetPosition(), scene_.camera.GetTarget(), scene_.camera.GetUp());
  muzzle.Strafe(0.1f);
  muzzle.Move(0.0f, 0.0f, -0.1f);
  const Vec3 start = muzzle.GetPosition();
  shot->SetLookAt(start, start + scene_.camera.GetDirection(), scene_.camera.GetUp());
  shot->speedFactor *= kHandgunSpeed;
  ParamMap::SetInt(shot->properties, "Power",
                   play::NonNegative(ParamMap::GetInt(scene_.playerData.storyVariables, kHandgunPowerVariable)));
  // The shot is moved a little along its path before it joins the world.
  shot->MoveForward(0.2f);
  scene_.world.AddObject(std::move(shot));
  host_.PlaySoundAt("Gun.Laser", scene_.camera.GetPosition());
}

// ---------------------------------------------------------------- actions, fighters

void PlayInteractions::ProcessActions() {
  // One queued action is taken per call, so a burst of triggers spreads over frames. Actions other
  // than a world change are dropped.
  if (state_.actions.empty()) return;
  const ParamMap action = state_.actions.front();
  state_.actions.pop_front();
  if (action.GetString("Action") != "ChangeWorld") return;
  if (!host_.ChangeWorld(action.GetString("World"), true)) return;
  if (scene_.playerData.ship != nullptr) {
    GameObject* ship = scene_.playerData.ship;
    // Only X and Y come from the action; the ship keeps its height.
    const Vec3 target(action.GetFloat("TargetX"), action.GetFloat("TargetY"), ship->GetZ());
    // The target comes from the world's file; one beyond the reach would leave the ship where
    // nothing can be seen from.
    if (!IsWithinWorldReach(target)) {
      Log("PlayInteractions::ProcessActions refused a ship's target beyond the world's reach");
      return;
    }
    // A ship in the world is moved through the world; a parked one only has its own position set.
    if (ship->IsInWorld())
      scene_.world.SetObjectPosition(ship, target);
    else
      ship->SetPosition(target);
  }
}

// A fighter needs a ship in the world to circle. Each try places it 50 units from the ship at a
// random whole-degree angle, facing the ship, and the first place free of collisions is used.
bool PlayInteractions::SpawnFighter() {
  GameObject* ship = scene_.world.Ship();
  if (ship == nullptr) return false;
  std::unique_ptr<GameObject> fighter = CreateObject(kObjectFighter, host_.PlayEngine());
  if (fighter == nullptr) return false;
  const Vec3 centre = ship->GetPosition();
  for (int32_t attempt = 0; attempt < kFighterPlacementTries; ++attempt) {
    const float angle = static_cast<float>(objects::RandomNumber(scene_.world) % 360) * 3.14159265f / 180.0f;
    const Vec3 place = centre + Vec3(50.0f * std::cos(angle), 50.0f * std::sin(angle), 0.0f);
    fighter->SetLookAt(place, centre, kUpZ);
    if (!scene_.world.BoxCollides(fighter.get(), fighter->GetBounds())) {
      scene_.world.AddFreeObject(std::move(fighter));
      return true;
    }
  }
  // After the last failed try the fighter is discarded.
  Log("PlayInteractions::SpawnFighter found no free place around the ship in %d tries", kFighterPlacementTries);
  return false;
}

void PlayInteractions::UpdateCooldowns(float dt) {
  if (state_.doorMessageCooldown > 0.0f) state_.doorMessageCooldown = std::fmax(0.0f, state_.doorMessageCooldown - dt);
  if (state_.spawnCooldown > 0.0f && scene_.Outdoor()) state_.spawnCooldown = std::fmax(0.0f, state_.spawnCooldown - dt);
}
