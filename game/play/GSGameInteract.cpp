// GSGame: what happens when objects meet - the world's contact callback with doors and key
// cards, triggers, rams and shots; where a shot meets its target's mesh; damage by "Power"
// and "Health" with the destruction bookkeeping in the progress record; sparks and
// explosions; the fixed-step tick; the looping ambient sounds and the positional sound.
//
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
#include "game/play/GSGame.h"
#include "game/play/PlayRules.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/ObjectSupport.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Shots.h"

namespace {

// How long the hit flash lasts when an enemy shot meets the player's ship.
constexpr float kHitFlashSeconds = 0.5f;
constexpr float kDoorMessageSeconds = 2.0f;
// The pause after a player shot calls a fighter, during which no further fighter is called.
constexpr float kShotSpawnCooldown = 2.0f;
// The Power a rammer is given before its impact is resolved.
constexpr int32_t kRamPower = 20;
// With a sound every 8 ticks up to tick 32, the ship's explosion sounds four times: at ticks 8,
// 16, 24 and 32.
constexpr uint32_t kShipExplosionTicks = 32;
constexpr uint32_t kShipExplosionSoundEvery = 8;

}  // namespace

// ---------------------------------------------------------------- contacts

void GSGame::OnContact(GameObject* a, GameObject* b) {
  if (!a || !b) return;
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
      if (a->removeFlag) return;
      if (a->type == kObjectEnemyShot && b == scene_.playerData.ship) scene_.hitFlash = kHitFlashSeconds;
      ResolveActorImpact(*a, *b, true);
      // When ApplyHit ran, it has already set spawnCooldown, so this check calls a fighter only
      // when the mesh test missed and ApplyHit never ran.
      if (a->type == kObjectPlayerShot && scene_.Outdoor() && play::CallsFighters(b->type) && spawnCooldown == 0.0f) {
        spawnCooldown = kShotSpawnCooldown;
        SpawnFighter();
      }
      return;
    case play::ContactEffect::kNone:
      return;
  }
}

// Cards are matched by their code. An opened door's nonzero id is recorded for the current world.
// A missing card shows its message at most once per kDoorMessageSeconds.
void GSGame::TouchDoor(GameObject& object) {
  auto* door = dynamic_cast<Door*>(&object);
  if (!door) return;
  const std::string& key = door->requiredCard.code;
  if (scene_.playerData.cards.count(key) != 0) {
    // Pressing against the door repeats the contact on every blocked step; it opens, and
    // sounds, once.
    if (door->open || door->opening) return;
    if (door->id != 0) scene_.playerData.opened[scene_.worldName].insert(door->id);
    door->Open(false);
    PlaySoundAt("Door.Open", door->GetPosition());
    return;
  }
  if (doorMessageCooldown == 0.0f) {
    doorMessageCooldown = kDoorMessageSeconds;
    AddMessage(play::LockedDoorMessage(key), kDoorMessageSeconds);
  }
}

// Each Trigger fires once. Its extradata text is parsed into an action that is queued in actions.
void GSGame::FireTrigger(GameObject& object) {
  auto* trigger = dynamic_cast<Trigger*>(&object);
  if (!trigger || trigger->fired) return;
  trigger->fired = 1;
  actions.push_back(play::ParseTriggerText(scene_.world.GetExtradata(trigger->extradataId).text));
}

// ---------------------------------------------------------------- impacts

void GSGame::ResolveFixedImpact(GameObject& shot, GameObject& target, bool testMesh) {
  ResolveImpact(shot, target, testMesh, false);
}

void GSGame::ResolveActorImpact(GameObject& shot, GameObject& target, bool testMesh) {
  ResolveImpact(shot, target, testMesh, true);
}

// The hit is found by testing a 2-unit segment along the shot's direction against the target's
// mesh in the target's local space. If the transform cannot be inverted, the transform itself is
// used in its place.
void GSGame::ResolveImpact(GameObject& shot, GameObject& target, bool testMesh, bool shipAtOrigin) {
  const Vec3 start = shot.GetPosition();
  const Vec3 ahead = start + shot.GetDirection().Normalized() * 2.0f;
  const matrix4 toWorld = target.GetTransform();
  matrix4 toTarget;
  if (!toWorld.getInverse(toTarget)) toTarget = toWorld;
  const Vec3 localStart = toTarget.TransformPoint(start);
  const Vec3 localAhead = toTarget.TransformPoint(ahead);

  // Only the walking player is hit without a look at his mesh; the ship must be met by the line
  // like anything else, though an actor impact then puts the hit at its centre.
  const bool isPlayer = target.type == kObjectPlayer;
  Vec3 localHit;
  Vec3 localNormal(0.0f, 0.0f, 1.0f);
  if (!isPlayer && testMesh) {
    XMesh* mesh = target.meshName.empty() || !Engine() ? nullptr : Engine()->Mesh(target.meshName);
    // A target without a mesh name, without an engine, without a loaded mesh, or whose mesh the
    // segment misses, takes no hit at all.
    if (!mesh || !mesh->IntersectLine(localStart, localAhead, localHit, &localNormal)) return;
  }
  if (isPlayer || (shipAtOrigin && target.type == kObjectPlayerShip)) {
    localHit = Vec3(0.0f, 0.0f, 0.0f);
    localNormal = Vec3(0.0f, 0.0f, 1.0f);
  }
  // The hit point is moved back to world space, while the normal is only rotated, since a
  // direction takes no translation.
  const Vec3 hit = toWorld.TransformPoint(localHit);
  Vec3 normal = localNormal;
  toWorld.RotateVector(normal);
  ApplyHit(shot, target, hit, normal);
}

void GSGame::OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3& normal) {
  ApplyHit(shot, target, hit, normal);
}

void GSGame::ApplyHit(GameObject& hitter, GameObject& target, const Vec3& hit, const Vec3& normal) {
  // A shot or rammer is spent by its first hit; later reports of the same move change nothing.
  if (hitter.removeFlag) return;
  // Whether the hitter damages is decided before it is marked for removal below.
  const bool damages = play::HitDamages(hitter.type, target.type);
  if (hitter.type == kObjectPlayerShot && scene_.Outdoor() && play::CallsFighters(target.type) &&
      spawnCooldown == 0.0f) {
    spawnCooldown = kShotSpawnCooldown;
    SpawnFighter();
  }
  hitter.MarkForRemoval();
  SpawnSpark(kObjectExplosion, hit, normal);

  if (!damages || target.removeFlag) {
    PlaySoundAt("Explosion.Small", hitter.GetPosition());
    return;
  }
  // A negative power would heal.
  const int32_t power = play::NonNegative(ParamMap::GetInt(hitter.properties, "Power"));
  const int32_t health = target.GetHealth();
  const bool isPlayer = &target == scene_.playerData.player;
  const bool isShip = &target == scene_.playerData.ship;
  // For example, Power 20 against health 20 destroys the target, while health 30 leaves 10. A
  // destroyed target with a nonzero id is recorded per world, and the record's health is set to 0
  // when the target is the ship or the walker.
  if (power >= health) {
    if (target.id != 0) scene_.playerData.destroyed[scene_.worldName].insert(target.id);
    target.MarkForRemoval();
    if (isPlayer) scene_.playerData.playerHealth = 0;
    if (isShip) scene_.playerData.shipHealth = 0;
    SpawnSpark(kObjectBigExplosion, hit, normal);
    // One of two big explosion sounds is chosen by the parity of the world's random number.
    PlaySoundAt(objects::RandomNumber(scene_.world) % 2 == 0 ? "Explosion.Big.2" : "Explosion.Big.1", target.GetPosition());
    return;
  }
  PlaySoundAt("Explosion.Small", target.GetPosition());
  const int32_t left = play::NonNegative(health - power);
  target.SetHealth(left);
  if (isPlayer) scene_.playerData.playerHealth = left;
  if (isShip) scene_.playerData.shipHealth = left;
}

// If CreateObject returns nothing, the spark is skipped. SparkPose turns the normal into a look-at
// target and up vector at the hit point.
void GSGame::SpawnSpark(int32_t type, const Vec3& hit, const Vec3& normal) {
  std::unique_ptr<GameObject> spark = CreateObject(type, Engine());
  if (!spark) return;
  Vec3 target;
  Vec3 up;
  play::SparkPose(hit, normal, target, up);
  spark->SetLookAt(hit, target, up);
  scene_.world.AddObject(std::move(spark));
}

// ---------------------------------------------------------------- the fixed step

void GSGame::Tick() {
  if (scene_.shipExploding) {
    ++scene_.explosionTicks;
    if (scene_.explosionTicks <= kShipExplosionTicks && scene_.explosionTicks % kShipExplosionSoundEvery == 0)
      PlaySoundAt("ShipExplode", scene_.explosionPos);
  }
  // Only the remainders 98 and 99 out of 0..99 pass this check. The cooldown that follows is 2 to
  // 6 seconds.
  if (scene_.Outdoor() && scene_.shipMode && spawnCooldown == 0.0f && objects::RandomNumber(scene_.world) % 100 >= 98) {
    spawnCooldown = 2.0f + static_cast<float>(objects::RandomNumber(scene_.world) % 5);
    SpawnFighter();
  }
}

// ---------------------------------------------------------------- sounds

void GSGame::PlaySoundAt(const std::string& soundName, const Vec3& position) {
  EngineContext* engine = Engine();
  ISound* sound = engine ? engine->SoundDevice() : nullptr;
  if (!sound) return;
  // A position with no volume plays nothing.
  const std::optional<int32_t> volume = play::PositionalVolume((position - scene_.camera.GetPosition()).Length());
  if (!volume) return;
  sound->PlayEx(engine->Sound(soundName), *volume, 0, 0, false);
}

// Emitters are collected from the 5x5 sectors around the camera, and their volumes are merged per
// sound name by AmbientMix. A looping sound starts for each new name, the volume is updated for
// each running one, and loops whose names are no longer heard are stopped and removed.
void GSGame::UpdateAmbientSounds() {
  EngineContext* engine = Engine();
  ISound* sound = engine ? engine->SoundDevice() : nullptr;
  if (!sound) return;

  const Vec3 ear = scene_.camera.GetPosition();
  const TilePos centre = WorldToTilePos(ear);
  play::AmbientMix mix;
  // The offsets are added in 64 bits so that sectors beyond the int32 range are skipped instead of
  // overflowing.
  for (int64_t i = -2; i <= 2; ++i) {
    for (int64_t j = -2; j <= 2; ++j) {
      const int64_t sx = centre.sectorX + i;
      const int64_t sy = centre.sectorY + j;
      if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) continue;
      const Sector* sector = scene_.world.FindSector(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      if (!sector) continue;
      for (const GameObject* object : sector->objects) {
        if (!object || object->type != kObjectSound) continue;
        const auto* emitter = dynamic_cast<const Sound*>(object);
        if (!emitter || emitter->soundName.empty()) continue;
        // An emitter with a condition is heard only while that story variable is nonzero.
        if (!emitter->condition.empty() && ParamMap::GetInt(scene_.playerData.storyVariables, emitter->condition) == 0)
          continue;
        mix.Add(emitter->soundName, (emitter->GetPosition() - ear).Length());
      }
    }
  }

  const std::map<std::string, int32_t> volumes = mix.Volumes();
  for (const auto& [name, volume] : volumes) {
    auto playing = ambientLoops.find(name);
    if (playing == ambientLoops.end()) {
      SoundSample* sample = engine->Sound(name);
      // The sample stands for its loop; a missing one is remembered too, so it is looked up once.
      if (sample) sound->PlayEx(sample, volume, 0, 0, true);
      ambientLoops[name] = reinterpret_cast<intptr_t>(sample);
    } else if (playing->second != 0) {
      sound->SetChannelVolume(playing->second, volume);
    }
  }
  for (auto it = ambientLoops.begin(); it != ambientLoops.end();) {
    if (volumes.count(it->first) != 0) {
      ++it;
      continue;
    }
    if (it->second != 0) sound->StopChannel(it->second);
    it = ambientLoops.erase(it);
  }
}
