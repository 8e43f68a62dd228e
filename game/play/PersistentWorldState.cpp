// Re-applying what the player changed in a world to a freshly loaded copy of it.
#include "game/play/PersistentWorldState.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ParamMap.h"
#include "engine/core/PositionalFormat.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "game/world/objects/Mechanics.h"

namespace {

constexpr int32_t kFirstShieldTank = 15;
constexpr int32_t kLastShieldTank = 31;

bool VariableIsSet(const ParamMap& variables, const std::string& name) {
  return variables.count(name) != 0 && ParamMap::GetInt(variables, name) != 0;
}

bool AllShieldTanksFull(const ParamMap& variables) {
  for (int32_t n = kFirstShieldTank; n <= kLastShieldTank; ++n)
    if (!VariableIsSet(variables, PositionalFormat("Tank%1%").Arg(n).ToString())) return false;
  return true;
}

// Puts the switch into the position its history gives it. Every use flips both the handle
// and the switch's story variable, so the handle stands as loaded exactly when the variable
// is clear; a switch without a variable stands opposite to the position it had when last used.
void RestoreSwitch(Switch& sw, const Extradata& record, const ParamMap& variables,
                   const std::map<int32_t, bool>& states) {
  const bool loadedOn = sw.on != 0;
  bool wantOn = loadedOn;
  if (!record.text.empty()) {
    wantOn = loadedOn != (ParamMap::GetInt(variables, record.text) != 0);
  } else {
    auto used = states.find(sw.id);
    if (used == states.end()) return;
    wantOn = !used->second;
  }
  if (wantOn != loadedOn) sw.Toggle(true);
}

// Ids count the world file's objects from 1. Objects made in play carry 0 - the walking
// player and the ship, which play steers and holds on to - and no id read from a savegame
// (outside data) may reach them.
bool MadeInPlay(const GameObject& object, const PlayerData& record) {
  return object.id < 1 || &object == record.player || &object == record.ship;
}

}  // namespace

void ApplyPersistentWorldState(World& world, PlayerData& record, const std::string& worldName) {
  const ObjectIdSet& collected = record.collected[worldName];
  const ObjectIdSet& destroyed = record.destroyed[worldName];
  const ObjectIdSet& opened = record.opened[worldName];
  const std::map<int32_t, bool>& switches = record.switchStates[worldName];
  const ParamMap& variables = record.storyVariables;

  std::vector<GameObject*> gone;
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    if (MadeInPlay(object, record)) return;
    if (collected.count(object.id) != 0) {
      if (object.type == kObjectLiftButton) Log("Lift button collected??");
      gone.push_back(&object);
      return;
    }
    if (destroyed.count(object.id) != 0) {
      if (object.type == kObjectLiftButton || object.type == kObjectDeco)
        Log("skip Lift button or deco shot??");
      else
        gone.push_back(&object);
      return;
    }
    const Extradata& data = world.GetExtradata(object.extradataId);
    switch (object.type) {
      case kObjectSwitch:
        RestoreSwitch(static_cast<Switch&>(object), data, variables, switches);
        break;
      case kObjectDoor: {
        Door& door = static_cast<Door&>(object);
        if (data.text.rfind("Switch", 0) == 0 && VariableIsSet(variables, data.text)) door.Open(true);
        if (opened.count(object.id) != 0) door.Open(true);
        break;
      }
      case kObjectGate:
        if (VariableIsSet(variables, data.text)) static_cast<Gate&>(object).Open(true);
        break;
      case kObjectShield:
        if (AllShieldTanksFull(variables)) object.MarkForRemoval();
        break;
      default:
        break;
    }
  });
  // Taken out after the walk; deleting a detached object tells no hook.
  for (GameObject* object : gone) world.DetachObject(object).reset();
}
