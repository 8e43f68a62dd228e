/*
 * Reports each loss of the ship's hull by standing in as the world's GameHooks, passing every call
 * on to the hooks it replaced and comparing the hull before and after. BeforeFrame must run before
 * each frame: it installs the trace, records the hull and clears the per-frame tallies. AfterFrame
 * then blames any loss that OnContact and OnShotHit did not account for on a blocked move. It also
 * keeps a record per fighter, keyed by the fighter's address: when it was made, and how long and
 * how near it was in view. OnContact uses those records to describe a ramming fighter.
 */
#include "tests/story/ShipDamageTrace.h"

#include <cmath>
#include <cstdio>

#include "game/play/GSGame.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/Shots.h"
#include "tests/story/Navigator.h"

namespace story {

namespace {

// This is 180 divided by pi.
constexpr float kRadiansToDegrees = 57.29578f;
// The cockpit's view: 45 degrees high on a 4:3 picture; the black haze is complete at 50.
constexpr float kHalfViewHigh = 22.5f;
// tan(22.5 degrees) is 0.414; times 4/3 that is 0.552, whose arctangent is 28.9 degrees.
constexpr float kHalfViewWide = 28.9f;
constexpr float kHazeEnd = 50.0f;

// Any type not listed here falls back to "an object".
const char* NameOf(int32_t type) {
  switch (type) {
    case kObjectFighter: return "a fighter";
    case kObjectGuardian: return "a guardian";
    case kObjectEnemyShot: return "an enemy bolt";
    case kObjectPlayerShot: return "one of its own shots";
    case kObjectTurret: return "a turret";
    case kObjectEnemyBase: return "the enemy base";
    case kObjectDoor: return "a door";
    case kObjectGate: return "a gate";
    case kObjectDeco: return "a deco object";
    case kObjectShield: return "a shield";
    case kObjectSwitch: return "a switch";
    case kObjectJake: return "Jake";
    case kObjectCeilingTurret: return "a ceiling turret";
    default: return "an object";
  }
}

}  // namespace

// Answers 0 while no game is bound, so a before/after comparison then sees no loss.
int32_t ShipDamageTrace::Hull() const { return game_ != nullptr ? game_->Scene().playerData.shipHealth : 0; }

std::string ShipDamageTrace::PlaceOf(const GameObject& object) const {
  const GameObject* ship = game_ != nullptr ? game_->Scene().playerData.ship : nullptr;
  if (ship == nullptr) return "with no ship about";
  const Vec3 offset = object.GetPosition() - ship->GetPosition();
  const float off = AngleDifference(HeadingOf(offset), HeadingOf(ship->GetDirection()));
  // snprintf cuts off any text longer than the buffer.
  char text[96];
  std::snprintf(text, sizeof text, "%.0f deg off the nose, %.1f away, %+.1f above", off, offset.Length(), offset.z);
  return text;
}

// Needs game_ to be non-null. `distance` is set even when the answer is false.
bool ShipDamageTrace::InView(const GameObject& object, float& distance) const {
  const Camera& camera = game_->Scene().camera;
  const Vec3 to = object.GetPosition() - camera.GetPosition();
  distance = to.Length();
  const Vec3 forward = camera.GetDirection().Normalized();
  const Vec3 up = camera.GetUp().Normalized();
  const Vec3 right = camera.GetRight(1.0f).Normalized();
  const float ahead = to.Dot(forward);
  // The negated test also turns away objects level with or behind the camera and a NaN result.
  if (!(ahead > 0.0f) || distance >= kHazeEnd) return false;
  // Each axis is tested on its own. For example, 5 to the right and 10 ahead gives atan2(5, 10),
  // 26.6 degrees, which is inside 28.9.
  const float wide = std::atan2(std::fabs(to.Dot(right)), ahead) * kRadiansToDegrees;
  const float high = std::atan2(std::fabs(to.Dot(up)), ahead) * kRadiansToDegrees;
  return wide < kHalfViewWide && high < kHalfViewHigh;
}

void ShipDamageTrace::TellLoss(int32_t before, const std::string& cause) {
  // Hull() here is already the value after the loss.
  std::printf("story:   HULL %d -> %d at %.2f s: %s\n", before, Hull(), seconds_, cause.c_str());
}

void ShipDamageTrace::BeforeFrame(GSGame* game, double seconds) {
  // Fighter addresses from another game mean nothing, so the records are dropped before game_ is
  // replaced.
  if (game != game_) fighters_.clear();
  game_ = game;
  seconds_ = seconds;
  if (game_ == nullptr) return;
  World& world = game_->Scene().world;
  // The trace wraps the world's hooks only once per world. Without this check it would store
  // itself as inner_ and forward calls to itself.
  if (world.Hooks() != this) {
    inner_ = world.Hooks();
    world.SetGameHooks(this);
  }
  // These per-frame tallies must be reset before the world's calls for the frame arrive.
  hullAtFrameStart_ = Hull();
  takenByCalls_ = 0;
  blockedBy_.clear();
}

void ShipDamageTrace::AfterFrame(GSGame* game) {
  // Only the game bound by the last BeforeFrame is traced.
  if (game == nullptr || game != game_) return;
  // For example, a frame that started at 100, had 20 taken in calls and now reads 70 leaves 10,
  // which is reported as a loss from 80.
  const int32_t rest = hullAtFrameStart_ - takenByCalls_ - Hull();
  const GameObject* ship = game_->Scene().playerData.ship;
  if (rest > 0) {
    std::string cause = "its move was blocked";
    if (!blockedBy_.empty()) {
      cause += " by " + blockedBy_;
    } else if (ship != nullptr) {
      char text[160];
      const float floor = game_->Scene().world.FloorHeightAt(ship->GetPosition());
      std::snprintf(text, sizeof text, " by the blocks (ground or wall) at (%.1f, %.1f, %.2f), floor %.2f, speed %.1f",
                    ship->GetX(), ship->GetY(), ship->GetZ(), floor, ship->velocity.Length());
      cause += text;
    }
    TellLoss(hullAtFrameStart_ - takenByCalls_, cause);
  }
  // Fighters are tracked only while in ship mode with a ship present.
  if (!game_->Scene().shipMode || ship == nullptr) return;
  for (const auto& entry : game_->Scene().world.FreeObjects()) {
    const GameObject* fighter = entry.second;
    if (fighter == nullptr || fighter->type != kObjectFighter || fighter->removeFlag) continue;
    auto known = fighters_.find(fighter);
    if (known == fighters_.end()) {
      // A nearestInView of -1 marks a fighter never yet seen.
      known = fighters_.emplace(fighter, FighterRecord{seconds_, 0.0, -1.0f}).first;
      std::printf("story:   fighter made at %.2f s: %s\n", seconds_, PlaceOf(*fighter).c_str());
    }
    float distance = 0.0f;
    if (InView(*fighter, distance)) {
      // Each frame in which the fighter is in view adds 0.05 seconds.
      known->second.secondsInView += 0.05;
      if (known->second.nearestInView < 0.0f || distance < known->second.nearestInView) known->second.nearestInView = distance;
    }
  }
}

void ShipDamageTrace::OnContact(GameObject* a, GameObject* b) {
  // With no hooks to forward to, the contact is neither forwarded nor reported.
  if (inner_ == nullptr) return;
  const GameObject* ship = game_ != nullptr ? game_->Scene().playerData.ship : nullptr;
  const int32_t before = Hull();
  // Read before the call: a rammer is removed by it.
  std::string what;
  // Only contacts involving the ship get a description; any other contact is forwarded with `what`
  // left empty.
  if (ship != nullptr && (a == ship || b == ship) && a != nullptr && b != nullptr) {
    const GameObject& other = a == ship ? *b : *a;
    what = std::string(NameOf(other.type)) + " " + PlaceOf(other);
    if (other.type == kObjectFighter) {
      const auto known = fighters_.find(&other);
      if (known != fighters_.end()) {
        char text[128];
        std::snprintf(text, sizeof text, ", made %.2f s before, in view %.2f s", seconds_ - known->second.made,
                      known->second.secondsInView);
        what += text;
        if (known->second.nearestInView >= 0.0f) {
          std::snprintf(text, sizeof text, " (nearest %.1f)", known->second.nearestInView);
          what += text;
        }
      }
    }
    // A blocker raises the contact for the move it stops, whatever the rules make of it.
    if (a == ship && b->type != kObjectFighter && b->type != kObjectGuardian && b->type != kObjectTrigger)
      blockedBy_ = NameOf(b->type);
  }
  inner_->OnContact(a, b);
  const int32_t after = Hull();
  if (after < before) {
    // This loss is added to takenByCalls_ so that AfterFrame does not report it a second time.
    takenByCalls_ += before - after;
    TellLoss(before, "rammed by " + what);
  }
}

void ShipDamageTrace::OnObjectRemoved(GameObject* object) {
  if (inner_ != nullptr) inner_->OnObjectRemoved(object);
  // The record is erased after forwarding, so a later object created at the same address starts
  // with a fresh record.
  fighters_.erase(object);
}

void ShipDamageTrace::OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3& normal) {
  if (inner_ == nullptr) return;
  const int32_t before = Hull();
  // The starting point is estimated by stepping 10 units back along the shot's direction.
  const Vec3 from = shot.GetPosition() - shot.GetDirection().Normalized() * 10.0f;
  char text[160];
  // The description is composed before the forwarded call, as OnContact's is.
  std::snprintf(text, sizeof text, "hit by %s of power %d, flying from about (%.1f, %.1f, %.1f)", NameOf(shot.type),
                ParamMap::GetInt(shot.properties, "Power"), from.x, from.y, from.z);
  inner_->OnShotHit(shot, target, hit, normal);
  const int32_t after = Hull();
  if (after < before) {
    takenByCalls_ += before - after;
    TellLoss(before, text);
  }
}

void ShipDamageTrace::PlaySoundAt(const std::string& soundName, const Vec3& position) {
  // Sounds are only forwarded and play no part in the trace.
  if (inner_ != nullptr) inner_->PlaySoundAt(soundName, position);
}

}  // namespace story
