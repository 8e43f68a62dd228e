// "WORLD", outdoors, "Sector Alpha": a landing field of Square blocks round the new game's
// start (-7.39, 21.50) and the parked ship (-5.41, 21.87); a key card "1234" and the door it
// opens, a health station, a lift to the station, a wall along x = 0 with a door side at
// tile (0, 19) into the station, a turret out of reach of the start, and a trigger in the far
// corner that sets the ship back onto the field.
#include <string>

#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "tools/datagen/groups/Groups.h"
#include "tools/datagen/groups/WorldKit.h"

namespace datagen {

namespace {

// Fills an empty world (a world's copy keeps no objects, so worlds are built in place).
void BuildField(World& world) {
  world.SetDescription("Sector Alpha");
  for (int32_t x = -24; x < 40; ++x)
    for (int32_t y = 8; y < 40; ++y) Put(world, x, y, Surface(0.0f, -1.0f, kShapeSquare));
  // The wall between the field and the road east, with the station's door in it.
  for (int32_t y = 14; y < 26; ++y)
    Put(world, 0, y, y == 19 ? DoorWall("STATION", 2, 4, kBlockDoorE | kBlockDoorW) : Surface(3.0f, 0.0f, kShapeSquare));

  const Extradata card = Record("1234", kCardKey);
  Place(world, kObjectCard, Vec3(-9.5f, 23.5f, 0.3f), &card);
  const Extradata door = Record("1234");
  Place(world, kObjectDoor, Vec3(-12.5f, 21.5f, 0.0f), &door);
  Place(world, kObjectHealthStation, Vec3(-7.5f, 25.5f, 0.0f));
  const Extradata lift = Record("STATION,0", 5, 5);
  Place(world, kObjectLiftButton, Vec3(-5.5f, 17.5f, 0.6f), &lift);
  Place(world, kObjectTurret, Vec3(36.5f, 36.5f, 0.0f));
  const Extradata trigger = Record("Action=ChangeWorld\nWorld=world\nTargetX=-5\nTargetY=21\n", 2, 2, 2.0f);
  Place(world, kObjectTrigger, Vec3(30.5f, 10.5f, 0.0f), &trigger);
}

}  // namespace

void GenerateOutdoorWorld(DataSet& data) {
  World field;
  BuildField(field);
  WriteWorld(data, field, "data/WORLD.dat");
}

}  // namespace datagen
