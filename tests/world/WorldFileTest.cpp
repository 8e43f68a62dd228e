// The world file: round trips, object ids and spawn tiles, and files the writer never makes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "game/world/BlockShapes.h"
#include "support/LogCapture.h"
#include "support/SinkStream.h"
#include "support/TempFolder.h"
#include "world/WorldTestSupport.h"

using namespace worldtest;

namespace {

// Every type the tests load, as plain objects.
class WorldFileTest : public ::testing::Test {
 protected:
  // For each test's lifetime, the loader builds these types as plain objects. A type not listed
  // here goes through whatever maker the table holds.
  ScopedPlainObjects plain{{kObjectPlayer, kObjectCard, kObjectDoor, kObjectTurret, kObjectDeco, kObjectTerminal,
                            kObjectPlayerShot, kObjectExplosion}};
};

// Fills every block field with a value tied to the tag, so a field the round trip drops or swaps
// shows in the comparison.
Block FullBlock(int32_t shape, float top, float bottom, const std::string& tag) {
  Block block(top, bottom, shape);
  block.floorSection = tag + ".Floor";
  block.ceilingSection = tag + ".Ceiling";
  block.wallSections = {tag + ".N", tag + ".E", tag + ".S", tag + ".W"};
  block.doorTarget = "LEVEL2,1.5";
  block.doorX = -17;
  block.doorY = 33;
  block.flags = kBlockDoorN | kBlockNotWalkable;
  return block;
}

// The type must be one the table can make, since the result is used at once.
GameObject* AddPosed(World& world, int32_t type, const Vec3& position, float yAngle, float zAngle,
                     int32_t extradataId) {
  auto object = CreateObject(type, nullptr);
  object->SetPosition(position);
  object->yAngle = yAngle;
  object->zAngle = zAngle;
  object->extradataId = extradataId;
  return world.AddObject(std::move(object));
}

// A world with a bit of everything the file holds, and two free objects it must not hold.
void FillSampleWorld(World& world) {
  // Covers a negative sector, two blocks stacked in one tile, and extradata ids 1 and 7 that the
  // objects refer to. The two free objects are added only to check that saving leaves them out.
  world.SetDescription("Orbital Station");
  world.SetAmbientColour(0xFF203040);
  world.SetDiffuseColour(0x80A0B0C0);
  world.SetFlags(kWorldIndoor);
  world.SetExtradata(1, Extradata{3, -4, 5, 6.5f, "script.xml"});
  world.SetExtradata(7, Extradata{1, 0, 0, 0.0f, "Deco.Plant"});
  world.GetOrCreateSector(-1, 2).thirdValue = 99;
  Tile& tile = *world.GetOrCreateSector(-1, 2).tiles.EditCell(3, 14);
  tile.AddBlock(FullBlock(6, 1.5f, -0.25f, "A"));
  tile.AddBlock(FullBlock(20, 3.0f, 1.5f, "B"));
  world.GetOrCreateSector(0, 0).tiles.EditCell(15, 0)->AddBlock(Block(0.5f, 0.0f, 0));
  AddPosed(world, kObjectPlayer, Vec3(1.5f, 2.5f, 0.0f), 0.0f, 90.0f, 0);
  AddPosed(world, kObjectTerminal, Vec3(-3.25f, 40.75f, 1.0f), 15.0f, -45.0f, 1);
  AddPosed(world, kObjectDeco, Vec3(-0.5f, 33.0f, 0.5f), 0.0f, 180.0f, 7);
  AddPosed(world, kObjectDoor, Vec3(2.5f, 0.5f, 0.0f), 0.0f, 0.0f, 0);
  world.AddFreeObject(PlainObject(kObjectPlayerShot, Vec3(1, 1, 1)));
  world.AddFreeObject(PlainObject(kObjectExplosion, Vec3(2, 1, 1)));
}

// The defaulted == compares every field, so a test matches type, id, extradata id, pose and spawn
// tile in one step.
struct ObjectSummary {
  int32_t type, id, extradataId;
  Vec3 position;
  float yAngle, zAngle;
  int32_t spawnX, spawnY;
  bool operator==(const ObjectSummary&) const = default;
};

// Objects come out in the world's sector order, then in each sector's own object order. Ids follow
// that same order.
std::vector<ObjectSummary> Objects(World& world) {
  std::vector<ObjectSummary> out;
  world.ForEachSectorObject([&](Sector&, GameObject& o) {
    out.push_back({o.type, o.id, o.extradataId, o.GetPosition(), o.yAngle, o.zAngle, o.spawnTileX, o.spawnTileY});
  });
  return out;
}

// The first save must equal the second, so the reader and writer agree on every byte. The third
// save checks that a loaded world saves the same again.
TEST_F(WorldFileTest, SaveLoadSaveLoadSaveGivesTheSameBytes) {
  World original;
  FillSampleWorld(original);
  const std::string first = SaveBytes(original);

  World loaded;
  ASSERT_TRUE(LoadBytes(loaded, first));
  const std::string second = SaveBytes(loaded);
  World again;
  ASSERT_TRUE(LoadBytes(again, second));
  const std::string third = SaveBytes(again);
  EXPECT_EQ(second, first);
  EXPECT_EQ(third, second);

  EXPECT_EQ(loaded.Description(), "Orbital Station");
  EXPECT_EQ(loaded.AmbientColour(), 0xFF203040u);
  EXPECT_EQ(loaded.DiffuseColour(), 0x80A0B0C0u);
  EXPECT_EQ(loaded.Flags(), kWorldIndoor);
  EXPECT_EQ(loaded.AllExtradata(), original.AllExtradata());
  EXPECT_TRUE(loaded.FreeObjects().empty());

  // Map order (x, then y): sector (-1, 2) first, then (0, 0); ids follow that order.
  const std::vector<ObjectSummary> expected = {
      {kObjectTerminal, 1, 1, Vec3(-3.25f, 40.75f, 1.0f), 15.0f, -45.0f, -4, 40},
      {kObjectDeco, 2, 7, Vec3(-0.5f, 33.0f, 0.5f), 0.0f, 180.0f, -1, 33},
      {kObjectPlayer, 3, 0, Vec3(1.5f, 2.5f, 0.0f), 0.0f, 90.0f, 1, 2},
      {kObjectDoor, 4, 0, Vec3(2.5f, 0.5f, 0.0f), 0.0f, 0.0f, 2, 0},
  };
  // Worked: spawn tiles step negatives down, so (-3.25, 40.75) gives tile (-4, 40) in sector (-1,
  // 2), and (-0.5, 33) gives (-1, 33). Those two take ids 1 and 2 ahead of the sector (0, 0)
  // objects.
  EXPECT_EQ(Objects(loaded), expected);
  EXPECT_EQ(Objects(again), expected);

  const Sector* sector = loaded.FindSector(-1, 2);
  ASSERT_NE(sector, nullptr);
  EXPECT_EQ(sector->thirdValue, 99);
  const Tile& tile = sector->tiles.GetCell(3, 14);
  ASSERT_EQ(tile.BlockCount(), 2);
  EXPECT_EQ(tile.GetBlock(0), FullBlock(6, 1.5f, -0.25f, "A"));
  EXPECT_EQ(tile.GetBlock(1), FullBlock(20, 3.0f, 1.5f, "B"));
  EXPECT_EQ(loaded.FindSector(0, 0)->tiles.GetCell(15, 0).GetBlock(0), Block(0.5f, 0.0f, 0));
  // Only tile (3, 14) holds blocks, so one cell is stored for the whole 16 by 16 sector.
  EXPECT_EQ(sector->tiles.StoredCellCount(), 1u);  // empty tiles take no storage
  // The sector bounds reach from the sectors loaded: x down to -1 and y up to 2.
  EXPECT_EQ(loaded.MinSectorX(), -1);
  EXPECT_EQ(loaded.MaxSectorY(), 2);
}

// A world is written in pieces: a block at a time into its tile's chunk, an object at a time
// into the world chunk. However many there are, saving copies each byte of the file a bounded
// number of times (a payload growing by exactly each piece would copy all before it each time).
TEST_F(WorldFileTest, SavingCopiesEachByteABoundedNumberOfTimes) {
  // Each case piles its pieces into one tile or one sector, so a quadratic copy would far exceed
  // the limit below.
  struct Case {
    const char* what;
    int blocks;
    int objects;
  };
  const Case cases[] = {
      {"one tile of 3000 blocks", 3000, 0},
      {"3000 objects", 0, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    Tile& tile = *world.GetOrCreateSector(0, 0).tiles.EditCell(4, 5);
    for (int i = 0; i < c.blocks; ++i) tile.AddBlock(FullBlock(i % 22, 1.0f, 0.0f, "T"));
    for (int i = 0; i < c.objects; ++i)
      AddPosed(world, kObjectTerminal, Vec3(0.5f + i % 16, 0.5f, 0.0f), 0.0f, 0.0f, i);
    SinkStream file;
    // The growth counter is global, so only the difference across this one save is measured.
    const uint64_t before = ByteBuffer::BytesCopiedByGrowth();
    ASSERT_TRUE(world.Save(file));
    const uint64_t copied = ByteBuffer::BytesCopiedByGrowth() - before;
    // The file must exceed 100000 bytes so that copying all before each piece would break the 3×
    // bound.
    EXPECT_GT(file.written, 100000u);
    EXPECT_LE(copied, 3 * file.written) << "bytes copied for a file of " << file.written;
  }
}

// yAngle 0 with zAngle 90 turns the +x facing about the vertical onto ±y, and up stays +z.
TEST_F(WorldFileTest, LoadedPoseFacesPlusXTurnedByTheAngles) {
  World world;
  AddPosed(world, kObjectTurret, Vec3(4.5f, 4.5f, 0.0f), 0.0f, 90.0f, 0);
  World loaded;
  ASSERT_TRUE(LoadBytes(loaded, SaveBytes(world)));
  const GameObject& turret = *loaded.FindSector(0, 0)->objects.at(0);
  EXPECT_NEAR(std::fabs(turret.GetDirection().y), 1.0f, 1e-5f);
  EXPECT_NEAR(turret.GetDirection().x, 0.0f, 1e-5f);
  EXPECT_NEAR(turret.GetUp().z, 1.0f, 1e-5f);
}

// The inner scope ends the writing stream before the same file is opened to read. Both worlds must
// then save to identical bytes.
TEST_F(WorldFileTest, SavesThroughAFileAsWell) {
  TempFolder folder;
  World world;
  FillSampleWorld(world);
  {
    FileStream out(folder.File("WORLD.dat"), kStreamWrite);
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(world.Save(out));
  }
  FileStream in(folder.File("WORLD.dat"), kStreamRead);
  World loaded;
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_EQ(SaveBytes(loaded), SaveBytes(world));
}

// A file laid out by hand from the format's tables, every field of every chunk kind holding a
// value of its own, so that two fields trading places in both the writer and the reader (which a
// round trip never notices) shows: the writer must give exactly these bytes, the reader must find
// every value in its field.
TEST_F(WorldFileTest, EveryFieldOfEveryChunkSitsWhereTheFormatPutsIt) {
  // Every field of the block holds a distinct value, so two fields swapped would give different
  // bytes.
  Block block(2.5f, -0.75f, kShapeRampEW);
  block.floorSection = "Floor";
  block.ceilingSection = "Ceiling";
  block.wallSections = {"North", "East", "South", "West"};
  block.doorTarget = "ROOM,1.5";
  block.doorX = -7;
  block.doorY = 12;
  block.flags = kBlockDoorE | kBlockNotWalkable;
  const Extradata record{11, 22, 33, 0.5f, "script.xml"};

  FileBytes file;
  // The writer must give the world chunk's children in this order: the object, then the extradata,
  // then the settings.
  file.Add(WorldChunk("Hangar", {ObjectRecord(kObjectTerminal, 33.5f, -2.25f, 0.75f, 15.0f, -30.0f, 4),
                                  ExtradataRecord(4, record), SettingsRecord(0xFF102030u, 0x80405060u, kWorldIndoor)}));
  // Sector (2, -1), 16 by 16 tiles, with thirdValue 9 as the world below sets. Its 256 tile chunks
  // follow.
  file.Add(SectorHeader(2, -1, 16, 16, 9));
  // Tiles go x by x, each column from y 0: the second tile chunk is tile (0, 1).
  for (int i = 0; i < 256; ++i) file.Add(i == 1 ? TileRecord(1, {BlockRecord(block)}) : TileRecord(0));

  World world;
  world.SetDescription("Hangar");
  world.SetAmbientColour(0xFF102030u);
  world.SetDiffuseColour(0x80405060u);
  world.SetFlags(kWorldIndoor);
  world.SetExtradata(4, record);
  world.GetOrCreateSector(2, -1).thirdValue = 9;
  world.GetOrCreateSector(2, -1).tiles.EditCell(0, 1)->AddBlock(block);
  // Worked: x 33.5 gives tile 33 in sector 2, and y -2.25 steps down to tile -3 in sector -1. So
  // the object lies in the sector the file holds.
  AddPosed(world, kObjectTerminal, Vec3(33.5f, -2.25f, 0.75f), 15.0f, -30.0f, 4);
  const std::string saved = SaveBytes(world);
  const std::string expected = file.Bytes();
  ASSERT_EQ(saved.size(), expected.size());
  // std::mismatch gives the offset of the first differing byte, and that offset equals the size
  // only when every byte matches.
  EXPECT_EQ(std::mismatch(saved.begin(), saved.end(), expected.begin()).first - saved.begin(),
            static_cast<std::ptrdiff_t>(saved.size()))
      << "the first byte that differs";

  World loaded;
  ASSERT_TRUE(LoadBytes(loaded, expected));
  EXPECT_EQ(loaded.Description(), "Hangar");
  EXPECT_EQ(loaded.AmbientColour(), 0xFF102030u);
  EXPECT_EQ(loaded.DiffuseColour(), 0x80405060u);
  EXPECT_EQ(loaded.Flags(), kWorldIndoor);
  EXPECT_EQ(loaded.GetExtradata(4), record);
  ASSERT_NE(loaded.FindSector(2, -1), nullptr);
  EXPECT_EQ(loaded.FindSector(2, -1)->thirdValue, 9);
  ASSERT_EQ(loaded.FindSector(2, -1)->tiles.GetCell(0, 1).BlockCount(), 1);
  EXPECT_EQ(loaded.FindSector(2, -1)->tiles.GetCell(0, 1).GetBlock(0), block);
  EXPECT_EQ(Objects(loaded), (std::vector<ObjectSummary>{
                                 {kObjectTerminal, 1, 4, Vec3(33.5f, -2.25f, 0.75f), 15.0f, -30.0f, 33, -3}}));
}

// Worked: the player takes id 1, the unknown type 99 takes no id, and the deco takes id 2. Its
// extradata 5 is a default record, so it is dropped, and the door gets id 3.
TEST_F(WorldFileTest, UnknownTypesUseNoIdAndUnsetDecosAreDropped) {
  LogCapture capture;
  const std::string bytes =
      FileBytes()
          .Add(WorldChunk("", {ObjectRecord(kObjectPlayer, 1.5f, 1.5f, 0), ObjectRecord(99, 2.5f, 1.5f, 0),
                               ObjectRecord(kObjectDeco, 3.5f, 1.5f, 0, 0, 0, 5), ObjectRecord(kObjectDoor, 4.5f, 1.5f, 0),
                               ExtradataRecord(5, Extradata{})}))
          .Bytes();
  World world;
  ASSERT_TRUE(LoadBytes(world, bytes));
  const std::vector<ObjectSummary> objects = Objects(world);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].type, kObjectPlayer);
  EXPECT_EQ(objects[0].id, 1);
  EXPECT_EQ(objects[1].type, kObjectDoor);
  EXPECT_EQ(objects[1].id, 3);
  EXPECT_TRUE(capture.Contains("Trying to create unsupported object 99"));
  EXPECT_TRUE(capture.Contains("Removed unset deco object"));
}

// Worked: coordinates step down when negative even when whole, so -3.0 gives -4, -2.5 gives -3 and
// -0.5 gives -1. Positive ones drop their fraction, so 2.5 and 17.0 give (2, 17).
TEST_F(WorldFileTest, SpawnTilesStepNegativeCoordinatesDown) {
  const std::string bytes = FileBytes()
                                .Add(WorldChunk("", {ObjectRecord(kObjectCard, -3.0f, 2.5f, 0),
                                                     ObjectRecord(kObjectCard, -2.5f, -0.5f, 0),
                                                     ObjectRecord(kObjectCard, 2.5f, 17.0f, 0)}))
                                .Bytes();
  World world;
  ASSERT_TRUE(LoadBytes(world, bytes));
  std::vector<std::pair<int32_t, int32_t>> spawn;
  for (const ObjectSummary& o : Objects(world)) spawn.emplace_back(o.spawnX, o.spawnY);
  // Map order: sector (-1, -1), (-1, 0), then (0, 1).
  EXPECT_EQ(spawn, (std::vector<std::pair<int32_t, int32_t>>{{-3, -1}, {-4, 2}, {2, 17}}));
}

// The five bad cards and the door are skipped, yet each keeps its id, so the terminal is the
// sixth. No sector is made for a skipped object, so one sector remains.
TEST_F(WorldFileTest, AnObjectWithAnUnusablePoseIsSkippedButKeepsItsId) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  LogCapture capture;
  const std::string bytes = FileBytes()
                                .Add(WorldChunk("", {ObjectRecord(kObjectCard, nan, 1, 0),
                                                     ObjectRecord(kObjectCard, 1, 1e30f, 0),
                                                     ObjectRecord(kObjectCard, 1, 1, 0, inf, 0),
                                                     ObjectRecord(kObjectCard, 1, 1, 0, 0, nan),
                                                     ObjectRecord(kObjectDoor, 1.5f, 1.5f, -inf),
                                                     ObjectRecord(kObjectTerminal, 2.5f, 1.5f, 0)}))
                                .Bytes();
  World world;
  ASSERT_TRUE(LoadBytes(world, bytes));
  const std::vector<ObjectSummary> objects = Objects(world);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].type, kObjectTerminal);
  EXPECT_EQ(objects[0].id, 6);
  EXPECT_TRUE(capture.Contains("World::Load object 1 of type 3 has an unusable pose"));
  EXPECT_EQ(world.Sectors().size(), 1u);
}

// ---------------------------------------------------------------- malformed files

struct MalformedCase {
  // Each case names the bytes, whether Load returns true, the sectors left, a log line to find,
  // and whether the whole file was read.
  const char* name;
  std::string bytes;
  bool loads;
  std::vector<SectorKey> sectors;  // the sectors that survive, and those made for the objects
  const char* logLine;             // a line the load must log, or null
  bool whole;                      // the load reports the file read whole
  size_t objects = 0;              // the objects that survive
};

// A world chunk with description "W" and no children, the shortest file that loads.
std::string Header() { return FileBytes().Add(WorldChunk("W", {})).Bytes(); }

// Keeps a chunk's payload under a new id, so the same record reads as an unknown kind.
Chunk Retyped(const Chunk& chunk, uint16_t id) {
  Chunk retyped(id);
  retyped.bytes = chunk.bytes;
  return retyped;
}

std::vector<MalformedCase> MalformedCases() {
  std::vector<MalformedCase> cases;
  cases.push_back({"empty file", "", false, {}, nullptr, false});
  cases.push_back({"first chunk not 256", FileBytes().Add(Chunk(300)).AddSector(0, 0).Bytes(), false, {}, nullptr, false});
  cases.push_back({"only the world chunk", Header(), true, {}, nullptr, true});
  {
    Chunk big(kChunkWorld);
    big.bytes.AppendString("short");
    std::string bytes = FileBytes().Add(big).Bytes();
    bytes[2] = '\x70';  // declares far more payload than the file holds
    cases.push_back({"world chunk larger than the file", bytes, false, {}, "Chunk::Read", false});
  }
  // The writer puts no other child there: a record whose id changed is lost with it.
  cases.push_back({"other children of 256 are skipped",
                   FileBytes().Add(WorldChunk("W", {Chunk(300), ObjectRecord(99, 0, 0, 0)})).AddSector(0, 0).Bytes(),
                   true,
                   {{0, 0}},
                   "World::Load the world chunk holds a record of unknown id 300 at byte 5: read in part", false});
  // The retyped second card is lost, while the first, read before it, survives as the one object.
  cases.push_back({"an object changed to chunk id 769",
                   FileBytes()
                       .Add(WorldChunk("W", {ObjectRecord(kObjectCard, 1.5f, 1.5f, 0), Retyped(ObjectRecord(kObjectCard, 2.5f, 1.5f, 0), 769)}))
                       .AddSector(0, 0)
                       .Bytes(),
                   true, {{0, 0}}, "unknown id 769", false, 1});
  // Unknown object types are the format's own skip, not damage.
  cases.push_back({"an object of unknown type",
                   FileBytes().Add(WorldChunk("W", {ObjectRecord(99, 0, 0, 0)})).AddSector(0, 0).Bytes(), true,
                   {{0, 0}}, nullptr, true});
  // Worked: (-0.5, 17.0) gives tile (-1, 17), which is sector (-1, 1). Both objects land in
  // sectors the file holds, so the load is whole.
  cases.push_back({"objects in the sectors the file holds",
                   FileBytes()
                       .Add(WorldChunk("W", {ObjectRecord(kObjectCard, 1.5f, 1.5f, 0), ObjectRecord(kObjectCard, -0.5f, 17.0f, 0)}))
                       .AddSector(-1, 1)
                       .AddSector(0, 0)
                       .Bytes(),
                   true, {{-1, 1}, {0, 0}}, nullptr, true, 2});
  // Nothing counts the sectors, but every object lies in one the writer wrote.
  cases.push_back({"a file cut after the world chunk",
                   FileBytes().Add(WorldChunk("W", {ObjectRecord(kObjectCard, 1.5f, 1.5f, 0)})).Bytes(), true, {{0, 0}},
                   "World::Load object 1 lies in sector 0,0, which the file does not hold: read in part", false, 1});
  // Worked: x 20.5 gives tile 20, which is sector 1. That sector is made for the object, and the
  // load is marked read in part.
  cases.push_back({"a file cut between two sectors",
                   FileBytes()
                       .Add(WorldChunk("W", {ObjectRecord(kObjectCard, 1.5f, 1.5f, 0), ObjectRecord(kObjectCard, 20.5f, 1.5f, 0)}))
                       .AddSector(0, 0)
                       .Bytes(),
                   true, {{0, 0}, {1, 0}}, "object 2 lies in sector 1,0, which the file does not hold", false, 2});
  {
    // Four extra bytes make the record 36 bytes against its 32 bytes of fields. The object still
    // loads.
    Chunk longer = ObjectRecord(kObjectCard, 1.5f, 1.5f, 0);
    longer.bytes.AppendS32(0);
    cases.push_back({"an object record longer than its fields",
                     FileBytes().Add(WorldChunk("W", {longer})).AddSector(0, 0).Bytes(), true, {{0, 0}},
                     "World::Load object 1 of type 3 holds 36 bytes, its fields 32: read in part", false, 1});
    Chunk shorter = ObjectRecord(kObjectCard, 1.5f, 1.5f, 0);
    shorter.bytes.Truncate(28);
    cases.push_back({"an object record cut short",
                     FileBytes().Add(WorldChunk("W", {shorter})).AddSector(0, 0).Bytes(), true, {{0, 0}},
                     "object 1 of type 3 runs past the end of its 28 bytes", false, 1});
  }
  {
    Chunk text = ExtradataRecord(4, Extradata{1, 2, 3, 4.0f, "script"});
    text.bytes.Truncate(text.bytes.Size() - 1);
    cases.push_back({"an extradata text running past its record",
                     FileBytes().Add(WorldChunk("W", {text})).AddSector(0, 0).Bytes(), true, {{0, 0}},
                     "extradata record 4 runs past the end of its 29 bytes", false});
    Chunk settings = SettingsRecord(1, 2, 3);
    settings.bytes.Truncate(8);
    cases.push_back({"world settings without their flags",
                     FileBytes().Add(WorldChunk("W", {settings})).AddSector(0, 0).Bytes(), true, {{0, 0}},
                     "the world settings runs past the end of its 8 bytes", false});
  }
  {
    // An extra int makes the header 39 bytes against its 35 bytes of fields, and the sector still
    // loads.
    Chunk header = SectorHeader(0, 0);
    header.bytes.AppendS32(7);
    FileBytes file;
    file.AddRaw(Header()).Add(header);
    for (int i = 0; i < 256; ++i) file.Add(TileRecord(0));
    cases.push_back({"a sector header with bytes behind its fields", file.Bytes(), true, {{0, 0}},
                     "the header of sector 0,0 holds 39 bytes, its fields 35", false});
  }
  {
    // The tile claiming 3 blocks while holding 2 breaks sector (1, 0). That sector is dropped,
    // sector (5, 5) behind it is never read, and sector (-2, 0) before it stays.
    FileBytes file;
    file.AddRaw(Header()).AddSector(-2, 0);
    file.Add(SectorHeader(1, 0));
    file.Add(TileRecord(3, {BlockRecord(0, 1, 0), BlockRecord(0, 2, 1)}));
    for (int i = 1; i < 256; ++i) file.Add(TileRecord(0));
    file.AddSector(5, 5);
    cases.push_back({"tile announces more blocks than it holds", file.Bytes(), true, {{-2, 0}}, "error loading chunk block", false});
  }
  {
    // A negative count drops the whole sector, leaving none.
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0)).Add(TileRecord(-1));
    cases.push_back({"negative block count", file.Bytes(), true, {}, "error loading chunk block", false});
  }
  {
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0)).Add(TileRecord(1, {Chunk(600)}));
    cases.push_back({"block chunk of another id", file.Bytes(), true, {}, "invalid chunk type 2", false});
  }
  {
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0)).Add(TileRecord(0)).Add(Chunk(700));
    cases.push_back({"tile chunk of another id", file.Bytes(), true, {}, "invalid chunk type", false});
  }
  {
    // Worked: tile 20 in column order is 1 × 16 + 4, so the load stops at column 1, row 4, and the
    // partial sector is dropped.
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0));
    for (int i = 0; i < 20; ++i) file.Add(TileRecord(0));
    cases.push_back({"file ends inside a sector", file.Bytes(), true, {}, "error loading chunk column 1,4", false});
  }
  {
    // Only 16 by 16 sectors are accepted. Sector (1, 0) stops the load, so sector (2, 0) behind it
    // is never read.
    FileBytes file;
    file.AddRaw(Header()).AddSector(0, 0).Add(SectorHeader(1, 0, 17, 16));
    for (int i = 0; i < 17 * 16; ++i) file.Add(TileRecord(0));
    file.AddSector(2, 0);
    cases.push_back({"sector not 16 by 16", file.Bytes(), true, {{0, 0}}, "is 17 by 16 tiles", false});
  }
  {
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0, 100000, 100000));
    cases.push_back({"huge sector", file.Bytes(), true, {}, "is 100000 by 100000 tiles", false});
  }
  {
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0, 0, -3));
    cases.push_back({"empty sector size", file.Bytes(), true, {}, "is 0 by -3 tiles", false});
  }
  // Worked: tile coordinates are sector numbers times 16, and 134217728 × 16 = 2^31 and -134217729
  // × 16 fall outside int32. So the load stops after sector (3, 3).
  for (int32_t number : {134217728, -134217729, std::numeric_limits<int32_t>::max()}) {
    FileBytes file;
    file.AddRaw(Header()).AddSector(3, 3).AddSector(number, 0).AddSector(4, 4);
    cases.push_back({"sector number overflowing its tiles", file.Bytes(), true, {{3, 3}}, "lies beyond the tile range", false});
  }
  {
    // 134217727 × 16 = 2^31 - 16 and -134217728 × 16 = -2^31 both fit, so these sectors load
    // whole.
    FileBytes file;
    file.AddRaw(Header()).AddSector(134217727, -134217728);
    cases.push_back({"sector numbers at the ends of the range", file.Bytes(), true, {{134217727, -134217728}}, nullptr, true});
  }
  {
    FileBytes file;
    file.AddRaw(Header()).AddSector(0, 0, 1).AddSector(0, 0, 2);
    // The writer writes each sector once: the first one's blocks are lost.
    cases.push_back({"a later sector replaces an earlier one", file.Bytes(), true, {{0, 0}},
                     "World::Load sector 0,0 comes twice: read in part", false});
  }
  {
    // Three bytes cut from the end break the last tile chunk, and the whole sector is dropped.
    std::string bytes = FileBytes().AddRaw(Header()).AddSector(0, 0).Bytes();
    bytes.resize(bytes.size() - 3);  // the last tile chunk is cut short
    cases.push_back({"last tile chunk cut short", bytes, true, {}, "Chunk::Read", false});
  }
  {
    // A string count that claims more than the file holds reads as what is there, and takes
    // the records behind it along.
    Chunk world(kChunkWorld);
    // Worked: the world chunk holds a 4-byte count plus "abc", 7 bytes, far short of the count.
    world.bytes.AppendU32(0x7FFFFFFF);
    world.bytes.Append("abc", 3);
    cases.push_back({"description longer than its chunk", FileBytes().Add(world).Bytes(), true, {},
                     "World::Load the description runs past the end of the world chunk's 7 bytes: read in part",
                     false});
  }
  {
    // One bit of the description's count flipped in its highest byte.
    std::string bytes =
        FileBytes().Add(WorldChunk("Station", {ObjectRecord(kObjectCard, 1.5f, 1.5f, 0)})).AddSector(0, 0).Bytes();
    // The flipped byte makes the count far too large for the chunk. The description and the object
    // record behind it are lost.
    bytes[9] ^= 0x01;
    cases.push_back({"description count with a flipped bit", bytes, true, {{0, 0}}, "the description runs past", false});
  }
  {
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0));
    file.Add(TileRecord(1, {BlockRecord(0, 1, 0), BlockRecord(0, 2, 1)}));  // one block behind its count
    for (int i = 1; i < 256; ++i) file.Add(TileRecord(0));
    cases.push_back({"blocks behind a tile's count", file.Bytes(), true, {{0, 0}},
                     "tile 0,0 of sector 0,0 with 1 blocks holds 120 bytes, its fields 62", false});
  }
  {
    // Only 4 of the block's bytes are present, which the writer never makes.
    Chunk shortBlock(kChunkBlock);
    shortBlock.bytes.AppendS32(0);
    FileBytes file;
    file.AddRaw(Header()).Add(SectorHeader(0, 0)).Add(TileRecord(1, {shortBlock}));
    for (int i = 1; i < 256; ++i) file.Add(TileRecord(0));
    // Its missing fields read as 0, but the writer makes no such chunk: the size or the fields
    // are damaged.
    cases.push_back({"a block cut short inside its chunk", file.Bytes(), true, {{0, 0}},
                     "block 0 of tile 0,0 of sector 0,0 runs past the end of its 4 bytes", false});
  }
  {
    // Worked: the description takes 5 bytes and the settings record 6 + 12 bytes, so the cut child
    // header starts at byte 23 of 26.
    Chunk world = WorldChunk("W", {SettingsRecord(1, 2, 3)});
    world.bytes.Append("\x00\x03\xFF", 3);  // a child header cut short at the payload's end
    cases.push_back({"a world chunk whose last child is cut short", FileBytes().Add(world).AddSector(0, 0).Bytes(),
                     true, {{0, 0}}, "the world chunk's child at byte 23 of 26 cannot be read", false});
  }
  cases.push_back({"bytes behind the last sector",
                   FileBytes().AddRaw(Header()).AddSector(0, 0).AddRaw("\x01\x02").Bytes(), true, {{0, 0}},
                   "cannot be read", false});
  // The first sector carries 2 blocks and the second none. Both load whole.
  cases.push_back({"two whole sectors", FileBytes().AddRaw(Header()).AddSector(0, 0, 2).AddSector(1, 0).Bytes(), true,
                   {{0, 0}, {1, 0}}, nullptr, true});
  return cases;
}

// A damaged file loads what is sound before the damage and says that it was read only in part.
TEST_F(WorldFileTest, MalformedFilesLoadWhatIsSoundAndStop) {
  // Each case runs on a fresh world with a log capture, so lines from one case cannot satisfy
  // another.
  for (const MalformedCase& c : MalformedCases()) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    World world;
    // After the load, the count of sector objects must equal the case's own count. So this card
    // has to be gone, showing that a load clears what was there.
    world.AddObject(PlainObject(kObjectCard, Vec3(1, 1, 0)));  // a load starts from an empty world
    MemoryStream in(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), kStreamRead);
    // The flag starts as the opposite of the expected answer, so the test passes only if Load
    // writes it.
    bool whole = !c.whole;
    EXPECT_EQ(world.Load(in, &whole), c.loads);
    EXPECT_EQ(whole, c.whole);
    std::vector<SectorKey> keys;
    for (const auto& entry : world.Sectors()) keys.push_back(entry.first);
    EXPECT_EQ(keys, c.sectors);
    EXPECT_EQ(world.SectorObjectCount(), c.objects);
    if (c.logLine) {
      EXPECT_TRUE(capture.Contains(c.logLine)) << "missing log line: " << c.logLine;
    }
  }
}

// A hostile file may hold a mismatch in every record: the first is named, the rest counted.
TEST_F(WorldFileTest, ManyMismatchesLogTheFirstAndThenOneCount) {
  // Worked: the first unknown record is named, and the other 999 plus the card in a sector the
  // file lacks make the 1000 counted in one line.
  std::vector<Chunk> children(1000, Chunk(300));
  children.push_back(ObjectRecord(kObjectCard, 1.5f, 1.5f, 0));  // in a sector the file lacks
  const std::string bytes = FileBytes().Add(WorldChunk("W", children)).Bytes();
  LogCapture capture;
  World world;
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  bool whole = true;
  ASSERT_TRUE(world.Load(in, &whole));
  EXPECT_FALSE(whole);
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{
                "World::Load the world chunk holds a record of unknown id 300 at byte 5: read in part\n",
                "World::Load 1000 more mismatches between what the file declares and what it holds\n"}));
}

// The later sector's 2 blocks replace the earlier one's 1. The bounds start at sector (0, 0) and
// grow only as far as they need to hold (3, -2).
TEST_F(WorldFileTest, ALaterSectorReplacesAnEarlierOneAndBoundsGrow) {
  World world;
  ASSERT_TRUE(LoadBytes(world, FileBytes().AddRaw(Header()).AddSector(3, -2, 1).AddSector(3, -2, 2).Bytes()));
  EXPECT_EQ(world.FindSector(3, -2)->tiles.GetCell(0, 0).BlockCount(), 2);
  EXPECT_EQ(world.MinSectorX(), 0);
  EXPECT_EQ(world.MaxSectorX(), 3);
  EXPECT_EQ(world.MinSectorY(), -2);
  EXPECT_EQ(world.MaxSectorY(), 0);
}

// With no sectors, the bounds stay at sector (0, 0) alone, so only (0, 0) lies inside them.
TEST_F(WorldFileTest, OnlyTheWorldChunkLeavesBoundsAtZero) {
  World world;
  ASSERT_TRUE(LoadBytes(world, Header()));
  EXPECT_TRUE(world.Sectors().empty());
  EXPECT_EQ(world.Description(), "W");
  EXPECT_FALSE(world.IsOutsideBounds(0, 0));
  EXPECT_TRUE(world.IsOutsideBounds(1, 0));
}

}  // namespace
