// `ObjectType` numbers and `CreateObject`, the only way objects are made by type number (world
// loader, editor, game-play state, and objects that spawn others).
//
// The numbers are stored in world files and drive the world's blocking and contact rules, the
// game's use key and hit handling and the editor; they never change meaning. Every place names
// a kind by its enumerator, so a new kind is its number here, its class (game/world/objects),
// its maker row (ObjectFactory.cpp), its rows in the rules it takes part in (WorldMovement.cpp),
// its row among the kinds the player uses (PlayInteractions.cpp) and its entry in the editor's
// list (GSEdit.cpp) where they apply, and its place in the data set.
#pragma once

#include <cstdint>
#include <memory>

#include "game/world/GameObject.h"

class EngineContext;

enum ObjectType : int32_t {
  kObjectPlayer = 1,
  kObjectPlayerShip = 2,
  kObjectCard = 3,
  kObjectDoor = 4,
  kObjectGuardian = 5,
  kObjectPlayerShot = 6,
  kObjectEnemyShot = 7,
  kObjectExplosion = 8,
  kObjectATM = 9,
  kObjectLiftButton = 10,
  kObjectTerminal = 11,
  kObjectTurret = 12,
  kObjectDiary = 13,
  kObjectDisc = 14,
  kObjectEnemyBase = 15,
  kObjectDeco = 16,
  kObjectShop = 17,
  kObjectTrigger = 18,
  kObjectJake = 19,
  kObjectGate = 20,
  kObjectBlinkingLight = 21,
  kObjectSound = 22,
  kObjectLight = 23,
  kObjectFighter = 24,
  kObjectLaserBot = 25,
  kObjectCeilingTurret = 26,
  kObjectShield = 27,
  kObjectSwitch = 28,
  kObjectBigExplosion = 29,
  kObjectHealthStation = 30,
};

inline constexpr int32_t kFirstObjectType = kObjectPlayer;
inline constexpr int32_t kLastObjectType = kObjectHealthStation;

// A new object of the class of `type` with its type field set, or null: a number outside
// 1..30 logs "Trying to create unsupported object %d"; a class not built yet logs the same.
// `engine` (may be null) is what the object draws and measures its mesh with.
std::unique_ptr<GameObject> CreateObject(int32_t type, EngineContext* engine);

// What makes the object of one type.
using ObjectMaker = std::unique_ptr<GameObject> (*)(EngineContext* engine);
// Puts `maker` (null: none) in the place of type's maker and returns the one it replaces; null
// for a number outside 1..30, which changes nothing. For tests and tools that need plain
// objects of a type; the game never calls it.
ObjectMaker ReplaceObjectMaker(int32_t type, ObjectMaker maker);
