// The table of object classes by type number. Each entry constructs its class (whose
// constructor sets its own render layer, flags, box, mesh and properties); CreateObject then
// stores the type once more. Types whose class is not part of the build yet answer null with
// the same line as unknown numbers, so a world that names them still loads.
#include "game/world/ObjectFactory.h"

#include <new>

#include "engine/core/Log.h"
#include "game/world/objects/Enemies.h"
#include "game/world/objects/Explosions.h"
#include "game/world/objects/Jake.h"
#include "game/world/objects/LaserBot.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Shots.h"
#include "game/world/objects/Stations.h"
#include "game/world/objects/Turrets.h"

namespace {

template <class T>
std::unique_ptr<GameObject> Make(EngineContext* engine) {
  return std::unique_ptr<GameObject>(new (std::nothrow) T(engine));
}

// Index = type number; null = no class for it (yet).
// ---------------- object classes (game/world/objects): fill in one line per class, e.g.
//   makers[kObjectDoor] = &Make<Door>;
struct ObjectTable {
  ObjectMaker makers[kLastObjectType + 1] = {};

  ObjectTable() {
    makers[kObjectPlayer] = &Make<Player>;
    makers[kObjectPlayerShip] = &Make<PlayerShip>;
    makers[kObjectCard] = &Make<Card>;
    makers[kObjectDoor] = &Make<Door>;
    makers[kObjectGuardian] = &Make<Guardian>;
    makers[kObjectPlayerShot] = &Make<PlayerShot>;
    makers[kObjectEnemyShot] = &Make<EnemyShot>;
    makers[kObjectExplosion] = &Make<Explosion>;
    makers[kObjectATM] = &Make<ATM>;
    makers[kObjectLiftButton] = &Make<LiftButton>;
    makers[kObjectTerminal] = &Make<Terminal>;
    makers[kObjectTurret] = &Make<Turret>;
    makers[kObjectDiary] = &Make<Diary>;
    makers[kObjectDisc] = &Make<Disc>;
    makers[kObjectEnemyBase] = &Make<EnemyBase>;
    makers[kObjectDeco] = &Make<Deco>;
    makers[kObjectShop] = &Make<Shop>;
    makers[kObjectTrigger] = &Make<Trigger>;
    makers[kObjectJake] = &Make<Jake>;
    makers[kObjectGate] = &Make<Gate>;
    makers[kObjectBlinkingLight] = &Make<BlinkingLight>;
    makers[kObjectSound] = &Make<Sound>;
    makers[kObjectLight] = &Make<Light>;
    makers[kObjectFighter] = &Make<Fighter>;
    makers[kObjectLaserBot] = &Make<LaserBot>;
    makers[kObjectCeilingTurret] = &Make<CeilingTurret>;
    makers[kObjectShield] = &Make<Shield>;
    makers[kObjectSwitch] = &Make<Switch>;
    makers[kObjectBigExplosion] = &Make<BigExplosion>;
    makers[kObjectHealthStation] = &Make<HealthStation>;
  }
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

std::unique_ptr<GameObject> CreateObject(int32_t type, EngineContext* engine) {
  ObjectMaker maker = nullptr;
  if (type >= kFirstObjectType && type <= kLastObjectType) maker = Table().makers[type];
  if (!maker) {
    Log("Trying to create unsupported object %d", type);
    return nullptr;
  }
  std::unique_ptr<GameObject> object = maker(engine);
  if (object) object->type = type;
  return object;
}

ObjectMaker ReplaceObjectMaker(int32_t type, ObjectMaker maker) {
  if (type < kFirstObjectType || type > kLastObjectType) return nullptr;
  ObjectMaker previous = Table().makers[type];
  Table().makers[type] = maker;
  return previous;
}
