// The rules of game play that need no running game: how a trigger's text becomes an action,
// which object types a contact or a hit concerns and whether a hit damages, the volumes of
// positional and ambient sounds, the pose of a hit's spark, a door's or lift's "WORLD,height"
// target, and the texts of the front messages that name cards and doors.
//
// The parts of game play (ShipFlight, Walking, PlayInteractions, PlaySounds) apply them; tests
// read them as tables.
// Depends on engine/core and engine/graphics only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/ParamMap.h"
#include "engine/graphics/Vec3.h"

namespace play {

// ---------------------------------------------------------------- triggers

// The action of a trigger's text: one "key=value" per line (line feeds). A line without '='
// is skipped; the key is the text before the first '=', as it stands; the value the text after
// it with carriage returns trimmed from both ends. A later line with the same key wins.
ParamMap ParseTriggerText(const std::string& text);

// ---------------------------------------------------------------- contacts and hits

// What a contact callback (a, b) does, by the two types in that order.
enum class ContactEffect {
  kNone,
  kDoorKey,          // the player touches a door: open it with a card, or say why not
  kTrigger,          // the player or the ship enters a trigger
  kRam,              // a guardian or fighter rams the ship (b is the enemy)
  kFixedImpact,      // a shot meets scenery (ResolveFixedImpact)
  kActorImpact,      // a shot meets an actor (ResolveActorImpact)
};
ContactEffect ContactEffectOf(int32_t typeA, int32_t typeB);

// Whether a hit by an object of `hitterType` (a shot or a rammer) takes health from an object
// of `targetType`.
bool HitDamages(int32_t hitterType, int32_t targetType);

// Whether a hit on this type may call a fighter out in an outdoor world.
bool CallsFighters(int32_t targetType);

// Health and power as the game uses them: never below 0, so that neither a damaged value
// shown as digits nor a power that would heal goes negative.
int32_t NonNegative(int32_t value);

// ---------------------------------------------------------------- sounds

// Heard up to this distance from the camera.
inline constexpr float kPositionalRange = 25.0f;
// Volume of a one-shot sound at `distance` (100 - 4 x distance, truncated); none at 25 or more
// (or a distance that is not a number).
std::optional<int32_t> PositionalVolume(float distance);

// Heard up to this distance from the camera.
inline constexpr float kAmbientRange = 10.0f;
// The sum of the loudness of all emitters of each ambient sound name; the volume is their
// average, 0 to 100.
class AmbientMix {
 public:
  // One emitter of `name` at `distance`; nothing beyond kAmbientRange.
  void Add(const std::string& name, float distance);
  // The names heard (every name with some loudness), with their volumes.
  std::map<std::string, int32_t> Volumes() const;

 private:
  struct Sum {
    float loudness = 0.0f;
    int32_t count = 0;
  };
  std::map<std::string, Sum> sums_;
};

// ---------------------------------------------------------------- poses

// The look-at of a spark at `hit` facing along `normal`: target = hit + normal, up normally
// (hit + normal) x hit. Where that cross product vanishes (a hit at the origin, or along the
// normal's line through it) and where the normal is zero, a vector across the normal takes its
// place: a look-at from a zero up vector has no orientation.
void SparkPose(const Vec3& hit, const Vec3& normal, Vec3& target, Vec3& up);

// A door's or lift's target text "NAME" or "NAME,height": the name before the first ',' and the
// height after it (0 when absent).
struct PlaceTarget {
  std::string world;
  float height = 0.0f;
};
PlaceTarget SplitPlaceTarget(const std::string& text);

// ---------------------------------------------------------------- messages

// "Door is locked" for a key naming a story variable ("Switch..."), else
// "Keycard <key> required".
std::string LockedDoorMessage(const std::string& key);
// "Keycard/Cashcard/Codecard <code> collected" by the card kind; empty for an unknown kind.
std::string CardCollectedMessage(int32_t kind, const std::string& code);

}  // namespace play
