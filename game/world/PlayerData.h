// `PlayerData`: everything the game remembers of one player's progress across worlds - cards,
// money, story variables, what was collected, opened and destroyed in which world, switch
// positions, shop purchases, where the ship is parked, the location name, the healths and
// whether the game was finished.
//
// The game-play state owns one by value and hands its address to the screens it pushes; the
// savegame stores and restores it. Object ids are those the world loader gives, so the
// per-world sets hold only while the world files keep their object order.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/core/ParamMap.h"

class GameObject;

enum CardType : int32_t {
  kCardKey = 0,
  kCardCash = 1,
  kCardCode = 2,
  kCardSystemCode = 3,
};

struct CardInfo {
  int32_t type = kCardKey;
  std::string code;
  int32_t value = 0;  // the balance of a cash card

  bool operator==(const CardInfo& other) const = default;
};

// A shop's tile: absolute x, y.
using ShopTile = std::pair<int32_t, int32_t>;
using ObjectIdSet = std::set<int32_t>;
// World name -> object ids.
using WorldObjectSets = std::map<std::string, ObjectIdSet>;

// The story variable that holds the handgun's power.
inline constexpr const char* kHandgunPowerVariable = "Player.Handgun.Power";

// What a savegame keeps of the record, as one value: the savegame holds it whole and a load
// puts it back whole, so a field added here is saved and restored alike (the file's writer and
// reader name each field).
struct SavedProgress {
  std::map<std::string, CardInfo> cards;  // by card code
  // World name -> shop tile -> indices of the items bought there.
  std::map<std::string, std::map<ShopTile, std::set<int32_t>>> shopPurchases;
  uint64_t credits = 0;
  ParamMap storyVariables;
  WorldObjectSets collected;
  WorldObjectSets opened;
  WorldObjectSets destroyed;
  std::map<std::string, std::map<int32_t, bool>> switchStates;  // world -> object id -> position
  std::string shipWorld;
  int32_t playerHealth = 100;
  int32_t shipHealth = 25;
  int32_t shipMaximumHealth = 100;

  bool operator==(const SavedProgress& other) const = default;
};

// The record: the saved progress (its fields read as the record's own) and what lives only
// while the game runs.
class PlayerData : public SavedProgress {
 public:
  PlayerData();

  // credits 0, finished 0, "Player.Handgun.Power" = 1, healths 100, 25 and 100; the maps are
  // otherwise kept.
  void SetDefaults();
  // Empties the cards, purchases, story variables and the collected, opened and destroyed
  // sets; credits 0, finished 0, object pointers null. Switch states, ship world, location and
  // the healths are kept (a savegame being loaded fills the rest).
  void Reset();

  SavedProgress& Progress() { return *this; }
  const SavedProgress& Progress() const { return *this; }

  // The current world's description; a savegame keeps it in its header.
  std::string location;
  GameObject* ship = nullptr;    // not owned
  GameObject* player = nullptr;  // not owned
  uint8_t finished = 0;
};
