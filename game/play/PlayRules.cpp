/*
 * Implements the rules declared in PlayRules.h as plain functions over type numbers, strings and
 * vectors; the only state is the per-name sums an AmbientMix collects. Contacts and hits are
 * decided by switches over the local type numbers, trigger text is split line by line into a
 * ParamMap, distances from the camera become 0..100 volumes, and SparkPose falls back to fixed
 * axes when a cross product vanishes.
 */
#include "game/play/PlayRules.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "engine/core/StringUtil.h"

namespace play {

namespace {

// Object type numbers as the world files keep them (game/world/ObjectFactory.h); repeated
// here as plain numbers so that the tables read as the rules are written.
enum : int32_t {
  kPlayer = 1,
  kShip = 2,
  kDoor = 4,
  kGuardian = 5,
  kPlayerShot = 6,
  kEnemyShot = 7,
  kATM = 9,
  kTerminal = 11,
  kTurret = 12,
  kEnemyBase = 15,
  kDeco = 16,
  kTrigger = 18,
  kGate = 20,
  kFighter = 24,
  kLaserBot = 25,
  kCeilingTurret = 26,
};

// A linear scan of the listed types; an empty list gives false.
bool OneOf(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t t : types)
    if (t == type) return true;
  return false;
}

// Only carriage returns at the two ends go; inner ones stay, and "\r\r" trims to an empty string.
std::string TrimCarriageReturns(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] == '\r') ++first;
  while (last > first && text[last - 1] == '\r') --last;
  return text.substr(first, last - first);
}

}  // namespace

// ---------------------------------------------------------------- triggers

ParamMap ParseTriggerText(const std::string& text) {
  ParamMap action;
  size_t start = 0;
  // The `<=` lets a last line without a line feed be read: "a=1\nb=2" gives the lines "a=1" and
  // "b=2". Text ending in a line feed yields one more, empty line, skipped for having no '='.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    // Only the first '=' splits, so "k=a=b" gives key "k" and value "a=b".
    if (equals != std::string::npos) action[line.substr(0, equals)] = TrimCarriageReturns(line.substr(equals + 1));
    start = end + 1;
  }
  return action;
}

// ---------------------------------------------------------------- contacts and hits

ContactEffect ContactEffectOf(int32_t typeA, int32_t typeB) {
  // The order of the pair matters: only the listed (a, b) pairs do anything, so (door, player)
  // gives kNone.
  switch (typeA) {
    case kPlayer:
      if (typeB == kDoor) return ContactEffect::kDoorKey;
      if (typeB == kTrigger) return ContactEffect::kTrigger;
      return ContactEffect::kNone;
    case kShip:
      if (typeB == kTrigger) return ContactEffect::kTrigger;
      if (OneOf(typeB, {kGuardian, kFighter})) return ContactEffect::kRam;
      return ContactEffect::kNone;
    case kPlayerShot:
      // Player shots stop at gates as scenery; enemy shots have no effect on gates, and their
      // actor list below leaves out fighters and laser bots but takes in the player and the ship.
      if (OneOf(typeB, {kDoor, kGate, kATM, kDeco, kTerminal})) return ContactEffect::kFixedImpact;
      if (OneOf(typeB, {kGuardian, kTurret, kCeilingTurret, kFighter, kLaserBot, kEnemyBase}))
        return ContactEffect::kActorImpact;
      return ContactEffect::kNone;
    case kEnemyShot:
      if (OneOf(typeB, {kDoor, kATM, kDeco, kTerminal})) return ContactEffect::kFixedImpact;
      if (OneOf(typeB, {kPlayer, kShip, kGuardian, kTurret, kCeilingTurret, kEnemyBase}))
        return ContactEffect::kActorImpact;
      return ContactEffect::kNone;
    default:
      return ContactEffect::kNone;
  }
}

bool HitDamages(int32_t hitterType, int32_t targetType) {
  // A player shot never damages the player or the ship; rammers damage only the ship and the
  // player.
  switch (hitterType) {
    case kGuardian:
    case kFighter:
      return OneOf(targetType, {kShip, kPlayer});
    case kPlayerShot:
      return OneOf(targetType, {kGuardian, kTurret, kCeilingTurret, kFighter, kLaserBot, kEnemyBase});
    case kEnemyShot:
      return OneOf(targetType, {kPlayer, kShip, kGuardian, kTurret, kEnemyBase, kCeilingTurret});
    default:
      return false;
  }
}

bool CallsFighters(int32_t targetType) { return targetType == kTurret || targetType == kEnemyBase; }

int32_t NonNegative(int32_t value) { return value < 0 ? 0 : value; }

// ---------------------------------------------------------------- sounds

std::optional<int32_t> PositionalVolume(float distance) {
  // The negated test also turns away a distance that is not a number. Worked: 10 gives 100 - 40 =
  // 60; 24.9 gives 100 - 99 = 1, since 99.6 truncates; a negative distance counts as 0, giving
  // 100.
  if (!(distance < kPositionalRange)) return std::nullopt;
  if (distance < 0.0f) distance = 0.0f;
  return 100 - static_cast<int32_t>(distance * 4.0f);
}

void AmbientMix::Add(const std::string& name, float distance) {
  // Each emitter adds (10 - distance) x 10: one at 4 adds 60.
  if (!(distance < kAmbientRange)) return;
  Sum& sum = sums_[name];
  sum.loudness += (kAmbientRange - distance) * 10.0f;
  sum.count += 1;
}

std::map<std::string, int32_t> AmbientMix::Volumes() const {
  std::map<std::string, int32_t> volumes;
  for (const auto& [name, sum] : sums_) {
    if (!(sum.loudness > 0.0f) || sum.count == 0) continue;
    // The average over emitters: two at 2 and 8 sum 80 + 20 = 100 over a count of 2, giving 50.
    int32_t volume = static_cast<int32_t>(sum.loudness / static_cast<float>(sum.count));
    if (volume > 100) volume = 100;
    volumes[name] = volume;  // a loop barely in range plays on at volume 0 rather than stop and restart
  }
  return volumes;
}

// ---------------------------------------------------------------- poses

void SparkPose(const Vec3& hit, const Vec3& normal, Vec3& target, Vec3& up) {
  constexpr float kTiny = 1e-12f;
  Vec3 facing = normal;
  // A zero or non-number normal faces the spark along +z.
  if (!(facing.LengthSquared() > kTiny)) facing = Vec3(0.0f, 0.0f, 1.0f);
  target = hit + facing;
  // Worked: hit (1,0,0) with normal (0,0,1) gives target (1,0,1) and up (1,0,1) x (1,0,0) =
  // (0,1,0).
  up = target.Cross(hit);
  if (up.LengthSquared() > kTiny) return;
  // Any vector across the facing: the world's vertical, or x when the facing is vertical.
  up = facing.Cross(Vec3(0.0f, 0.0f, 1.0f));
  // A facing along z crosses z to zero, so x is crossed instead.
  if (!(up.LengthSquared() > kTiny)) up = facing.Cross(Vec3(1.0f, 0.0f, 0.0f));
}

PlaceTarget SplitPlaceTarget(const std::string& text) {
  PlaceTarget place;
  // Only the first comma splits; without one the whole text is the world and the height stays 0.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    place.world = text;
    return place;
  }
  place.world = text.substr(0, comma);
  const double height = StringToFloat(text.substr(comma + 1));
  // A height that parses to infinity or not-a-number becomes 0.
  place.height = std::isfinite(height) ? static_cast<float>(height) : 0.0f;
  return place;
}

// ---------------------------------------------------------------- messages

std::string LockedDoorMessage(const std::string& key) {
  // A key shorter than six characters never matches "Switch" and takes the keycard text.
  if (key.compare(0, 6, "Switch") == 0) return "Door is locked";
  return "Keycard " + key + " required";
}

std::string CardCollectedMessage(int32_t kind, const std::string& code) {
  switch (kind) {
    case 0:
      return "Keycard " + code + " collected";
    case 1:
      return "Cashcard " + code + " collected";
    case 2:
    // Kinds 2 and 3 share the codecard text.
    case 3:
      return "Codecard " + code + " collected";
    default:
      return std::string();
  }
}

}  // namespace play
