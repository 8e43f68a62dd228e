// PlayInteractions: what the player does to the world and what happens when objects meet -
// the use key on the picked object (cards, cash machine, lift, terminals, log books, shop,
// switches, health station), the hand gun, the lift ride, the world's contacts with their
// doors, key cards, triggers, rams and shots, hits and their damage, sparks, the queue of
// trigger actions, the fixed-step tick and the spawning of Fighters.
//
// It works on the shared scene; sounds, screens and world changes are asked of the host, and
// the walker is placed by Walking.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "engine/core/HandedObjects.h"
#include "engine/core/ParamMap.h"
#include "engine/graphics/Vec3.h"
#include "game/play/PlayHost.h"
#include "game/play/PlayScene.h"
#include "game/play/Walking.h"
#include "game/world/Extradata.h"

class GameObject;

using ActionQueue = std::list<ParamMap>;

class PlayInteractions {
 public:
  // Tries SpawnFighter makes to find a free place before it gives up.
  static constexpr int32_t kFighterPlacementTries = 32;

  // What the interactions hold between frames; the lift ride is the first four fields.
  struct State {
    bool liftRideActive = false;          // a lift ride runs
    float liftRideTime = 0.0f;            // seconds since the ride began
    Extradata liftData;                   // the used lift button's record
    GameObject* liftButton = nullptr;     // the lift button in use; not owned
    float spawnCooldown = 0.0f;           // seconds until a Fighter may appear
    ActionQueue actions;                  // pending trigger actions, oldest first
    float doorMessageCooldown = 0.0f;     // seconds before the next locked-door message
  };

  PlayInteractions(PlayScene& scene, PlayHost& host, Walking& walking)
      : scene_(scene), host_(host), walking_(walking) {}
  // The interactions of another state's copy of the scene: the same state, no lift button.
  PlayInteractions(const PlayInteractions& other, PlayScene& scene, PlayHost& host, Walking& walking)
      : scene_(scene), host_(host), walking_(walking), state_(other.state_) {
    state_.liftButton = nullptr;
  }
  PlayInteractions(const PlayInteractions&) = delete;
  PlayInteractions& operator=(const PlayInteractions&) = delete;

  State& GetState() { return state_; }
  const State& GetState() const { return state_; }

  // As a game starts: no lift ride, no cooldown running.
  void Start() {
    state_.liftRideActive = false;
    state_.doorMessageCooldown = 0.0f;
    state_.spawnCooldown = 0.0f;
  }

  // ---------------- the player's doing
  // A kind of object the player can use: the hint shown while one is picked, and what the use
  // key does to it (null: nothing).
  struct UsableKind {
    int32_t kind;
    const char* hint;
    void (PlayInteractions::*use)(GameObject& object);
  };
  // The row of the kind; null for a kind the player cannot use.
  static const UsableKind* UsableKindOf(int32_t type);
  // The use key on the picked object, by its kind's row.
  void UseObject(GameObject& object);
  void FireHandgun();
  // The running lift ride: the world changes at its middle, it ends after a second.
  void UpdateLiftRide(float elapsedSeconds);
  // The door-message and Fighter cooldowns run down (the latter outdoors only).
  void UpdateCooldowns(float elapsedSeconds);
  // The current world goes: the lift button in it is forgotten.
  void ForgetWorldObjects() { state_.liftButton = nullptr; }

  // ---------------- contacts, hits, actions
  // The world's contact callback.
  void OnContact(GameObject* a, GameObject* b);
  // Find where the shot (or rammer) meets the target and apply the hit. Scenery takes the hit
  // on its mesh; actors likewise, except that the walking player (both) and the ship (actors
  // only) are hit at their origin.
  void ResolveFixedImpact(GameObject& shot, GameObject& target, bool testMesh);
  void ResolveActorImpact(GameObject& shot, GameObject& target, bool testMesh);
  // A hit by any hitter, a shot or a rammer. A hitter already spent (marked for removal) does
  // nothing: the world may report one contact on every blocked step of a move.
  void ApplyHit(GameObject& hitter, GameObject& target, const Vec3& hit, const Vec3& normal);
  // Runs the oldest queued action (one per frame).
  void ProcessActions();
  // The fixed step: the ship's explosion sounds and the random Fighter.
  void Tick();
  // One Fighter on a free spot 50 units around the ship; gives up after
  // kFighterPlacementTries spots that collide.
  bool SpawnFighter();

 private:
  // One row per usable kind; a new kind the player uses is one row here.
  static const UsableKind kUsableKinds[];

  // ---------------- the uses
  void PickUpCard(GameObject& card);
  void OpenCashMachine(GameObject& atm);
  void StartLiftRide(GameObject& button);
  void OpenTerminal(GameObject& terminal);
  void OpenLogBook(GameObject& book);
  void OpenShop(GameObject& shop);
  void ToggleSwitch(GameObject& lever);
  void TendInjuries(GameObject& station);
  // A screen over the game gets the record and the object's extradata, lent.
  void LendRecordAndExtradata(const GameObject& object, ParamMap& params, HandedObjects& objects);

  void ResolveImpact(GameObject& shot, GameObject& target, bool testMesh, bool shipAtOrigin);
  void TouchDoor(GameObject& door);
  void FireTrigger(GameObject& trigger);
  // An explosion sprite of `type` at the hit, facing along the normal.
  void SpawnSpark(int32_t type, const Vec3& hit, const Vec3& normal);

  PlayScene& scene_;
  PlayHost& host_;
  Walking& walking_;
  State state_;
};
