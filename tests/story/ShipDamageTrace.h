// ShipDamageTrace: with STORY_TRACE=1, one line for every loss of the ship's hull, naming what
// took it - a ram (which enemy, from which side of the nose, whether it was ever in the
// cockpit's view), a bolt (its power and where it came from), a blocked move (into which object,
// or into the ground or a wall) - and the hull left. Each fighter's arrival is told too: where
// round the ship it was made.
//
// It sits between the world and the game (World::SetGameHooks), forwards every call unchanged,
// and reads the record's hull before and after each one; what a frame took outside the calls
// was taken by the world's own movement (the ship's bump damage). It changes nothing in play.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/graphics/Vec3.h"
#include "game/world/objects/GameHooks.h"

class GSGame;
class GameObject;

namespace story {

class ShipDamageTrace : public GameHooks {
 public:
  // Before a frame: between the game's world and the game again (a new game, a loaded one).
  void BeforeFrame(GSGame* game, double seconds);
  // After it: what the frame took that no call accounted for, and the fighters made or seen.
  void AfterFrame(GSGame* game);

  void OnContact(GameObject* a, GameObject* b) override;
  void OnObjectRemoved(GameObject* object) override;
  void OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3& normal) override;
  void PlaySoundAt(const std::string& soundName, const Vec3& position) override;

 private:
  struct FighterRecord {
    double made = 0.0;
    double secondsInView = 0.0;  // in the cockpit's view and nearer than the haze's end
    float nearestInView = -1.0f;
  };

  int32_t Hull() const;
  // Where `object` stands round the ship: degrees off its nose (0 ahead, 180 behind, + left),
  // the distance and the height above it.
  std::string PlaceOf(const GameObject& object) const;
  bool InView(const GameObject& object, float& distance) const;
  void TellLoss(int32_t before, const std::string& cause);

  GSGame* game_ = nullptr;
  GameHooks* inner_ = nullptr;
  double seconds_ = 0.0;
  int32_t hullAtFrameStart_ = 0;
  int32_t takenByCalls_ = 0;
  std::string blockedBy_;  // objects that stopped the ship's move this frame
  std::map<const GameObject*, FighterRecord> fighters_;
};

}  // namespace story
