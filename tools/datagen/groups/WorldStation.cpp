// The station's worlds. "STATION", indoors, "Station Alpha": one walled room of 8 x 8 tiles
// with a ceiling, a lamp, a health station, a lift back and a door side at tile (0, 4) back
// onto the field west of the wall.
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

void BuildStation(World& world) {
  world.SetDescription("Station Alpha");
  world.SetFlags(kWorldIndoor);
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 8; ++y) {
      Put(world, x, y, Surface(0.0f, -1.0f, kShapeSquare));
      const bool edge = x == 0 || y == 0 || x == 7 || y == 7;
      if (x == 0 && y == 4)
        Put(world, x, y, DoorWall("WORLD", -2, 19, kBlockDoorE | kBlockDoorW));
      else if (edge)
        Put(world, x, y, Surface(3.0f, 0.0f, kShapeSectorWall));
      Block ceiling(4.0f, 3.0f, kShapeSquare);
      ceiling.floorSection = "Block.Ceiling";
      ceiling.flags = kBlockNotWalkable;
      Put(world, x, y, ceiling);
    }
  const Extradata lamp = Record("", 0);
  Place(world, kObjectLight, Vec3(4.5f, 4.5f, 2.5f), &lamp);
  Place(world, kObjectHealthStation, Vec3(6.5f, 2.5f, 0.0f));
  const Extradata lift = Record("WORLD,0", -6, 19);
  Place(world, kObjectLiftButton, Vec3(5.5f, 6.5f, 0.6f), &lift);
}

}  // namespace

void GenerateStationWorlds(DataSet& data) {
  World station;
  BuildStation(station);
  WriteWorld(data, station, "data/STATION.dat");
}

}  // namespace datagen
