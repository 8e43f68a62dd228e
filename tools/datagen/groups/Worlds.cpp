// The worlds the game starts in, built with the world code and saved with the world writer:
//
//   data/WORLD.dat   "Sector Alpha", outdoors: a landing field of Square blocks round the new
//                    game's start (-7.39, 21.50) and the parked ship (-5.41, 21.87); a key card
//                    "1234" and the door it opens, a health station, a lift to the station, a
//                    wall along x = 0 with a door side at tile (0, 19) into the station, a turret
//                    out of reach of the start, and a trigger in the far corner that sets the
//                    ship back onto the field.
//   data/STATION.dat "Station Alpha", indoors: one walled room of 8 x 8 tiles with a ceiling,
//                    a lamp, a health station, a lift back and a door side at tile (0, 4) back
//                    onto the field west of the wall.
//
// Object ids are their load order; savegames keep them, so new objects go at the end.
#include <memory>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "tools/datagen/FileOut.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

namespace {

Block Surface(float top, float bottom, int32_t shape, const char* walls = "Block.Wall") {
  Block block(top, bottom, shape);
  block.ceilingSection = "Block.Floor";
  block.floorSection = "Block.Ceiling";
  for (std::string& side : block.wallSections) side = walls;
  return block;
}

void Put(World& world, int32_t absoluteX, int32_t absoluteY, const Block& block) {
  const TilePos tile = GridToTilePos(absoluteX, absoluteY);
  if (Tile* cell = world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY)) cell->AddBlock(block);
}

void Place(World& world, int32_t type, const Vec3& position, const Extradata* data = nullptr) {
  std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
  if (object == nullptr) return;
  object->SetPosition(position);
  if (data != nullptr) {
    object->extradataId = world.NewExtradataId();
    world.SetExtradata(object->extradataId, *data);
  }
  world.AddObject(std::move(object));
}

Extradata Record(const std::string& text, int32_t param1 = 0, int32_t param2 = 0) {
  Extradata data;
  data.param1 = param1;
  data.param2 = param2;
  data.text = text;
  return data;
}

// A wall block whose east and west sides lead to `target` at the tile (x, y) there.
Block DoorWall(const char* target, int32_t x, int32_t y) {
  Block door = Surface(3.0f, 0.0f, kShapeSquare, "Block.Door");
  door.flags = kBlockDoorE | kBlockDoorW;
  door.doorTarget = target;
  door.doorX = x;
  door.doorY = y;
  return door;
}

// Fills an empty world (a world's copy keeps no objects, so worlds are built in place).
void BuildField(World& world) {
  world.SetDescription("Sector Alpha");
  for (int32_t x = -24; x < 40; ++x)
    for (int32_t y = 8; y < 40; ++y) Put(world, x, y, Block(0.0f, -1.0f, kShapeSquare));
  // The wall between the field and the road east, with the station's door in it.
  for (int32_t y = 14; y < 26; ++y)
    Put(world, 0, y, y == 19 ? DoorWall("STATION", 2, 4) : Surface(3.0f, 0.0f, kShapeSquare));

  const Extradata card = Record("1234", kCardKey);
  Place(world, kObjectCard, Vec3(-9.5f, 23.5f, 0.3f), &card);
  const Extradata door = Record("1234");
  Place(world, kObjectDoor, Vec3(-12.5f, 21.5f, 0.0f), &door);
  Place(world, kObjectHealthStation, Vec3(-7.5f, 25.5f, 0.0f));
  const Extradata lift = Record("STATION,0", 5, 5);
  Place(world, kObjectLiftButton, Vec3(-5.5f, 17.5f, 0.6f), &lift);
  Place(world, kObjectTurret, Vec3(36.5f, 36.5f, 0.0f));
  const Extradata trigger = Record("Action=ChangeWorld\nWorld=world\nTargetX=-5\nTargetY=21\n", 2, 2);
  Place(world, kObjectTrigger, Vec3(30.5f, 10.5f, 0.0f), &trigger);
}

void BuildStation(World& world) {
  world.SetDescription("Station Alpha");
  world.SetFlags(kWorldIndoor);
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 8; ++y) {
      Put(world, x, y, Surface(0.0f, -1.0f, kShapeSquare));
      const bool edge = x == 0 || y == 0 || x == 7 || y == 7;
      if (x == 0 && y == 4)
        Put(world, x, y, DoorWall("WORLD", -2, 19));
      else if (edge)
        Put(world, x, y, Surface(3.0f, 0.0f, kShapeSectorWall));
      Block ceiling(4.0f, 3.0f, kShapeSquare);
      ceiling.floorSection = "Block.Ceiling";
      Put(world, x, y, ceiling);
    }
  const Extradata lamp = Record("", 0);
  Place(world, kObjectLight, Vec3(4.5f, 4.5f, 2.5f), &lamp);
  Place(world, kObjectHealthStation, Vec3(6.5f, 2.5f, 0.0f));
  const Extradata lift = Record("WORLD,0", -6, 19);
  Place(world, kObjectLiftButton, Vec3(5.5f, 6.5f, 0.6f), &lift);
}

void Write(DataSet& data, World& world, const std::string& file) {
  ByteBuffer bytes;
  MemoryStream stream;
  if (!stream.OpenBuffer(&bytes, kStreamWrite) || !world.Save(stream)) {
    data.Fail(file + " not built");
    return;
  }
  stream.Close();
  if (!WriteFileReplacing(data.Path(file), std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size())))
    data.Fail(file + " not written");
}

}  // namespace

void GenerateWorlds(DataSet& data) {
  World field;
  BuildField(field);
  Write(data, field, "data/WORLD.dat");
  World station;
  BuildStation(station);
  Write(data, station, "data/STATION.dat");
}

}  // namespace datagen
