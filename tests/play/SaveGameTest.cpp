// The savegame file (writer, reader, header listing) and the game's SaveGame and LoadGame.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Chunk.h"
#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "game/editor/EditorWorldFile.h"
#include "game/play/SaveGame.h"
#include "game/world/WorldName.h"
#include "game/world/WorldReach.h"
#include "game/world/objects/Player.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SinkStream.h"
#include "tests/support/TempFolder.h"

namespace {

SavedPose Pose(float x, float y, float z) {
  SavedPose pose;
  pose.position = Vec3(x, y, z);
  pose.direction = Vec3(0.0f, 1.0f, 0.0f);
  pose.up = Vec3(0.0f, 0.0f, 1.0f);
  return pose;
}

// A snapshot with something in every field and every chunk.
SaveGameSnapshot FullSnapshot() {
  SaveGameSnapshot s;
  s.hasHeader = true;
  s.header = {"My Game", "Landing field", 24, 12, 2026, 23, 59, 58, 0.0f};
  s.hasPlayerChunk = true;
  s.shipMode = false;
  s.worldName = "WORLD";
  s.progress.credits = (uint64_t{1} << 40) + 5;
  s.hasPlayer = true;
  s.playerPose = Pose(-7.5f, 21.25f, 0.0f);
  s.hasShip = true;
  s.progress.shipWorld = "ROOM";
  s.shipPose = Pose(3.0f, 4.0f, 0.5f);
  s.progress.storyVariables = {{"Player.Handgun.Power", "3"}, {"SwitchDoor", "1"}};
  s.progress.playerHealth = 42;
  s.progress.shipHealth = 17;
  s.progress.shipMaximumHealth = 120;
  s.progress.destroyed = {{"WORLD", {2, 9}}, {"ROOM", {1}}};
  s.progress.collected = {{"WORLD", {1}}};
  s.progress.opened = {{"WORLD", {3, 4}}};
  s.progress.switchStates = {{"WORLD", {{5, true}, {6, false}}}};
  s.progress.shopPurchases = {{"ROOM", {{{3, 4}, {0, 2}}, {{1, 9}, {5}}}}};
  s.progress.cards = {{"7", {kCardKey, "7", 0}}, {"C1", {kCardCash, "C1", 300}}};
  return s;
}

ByteBuffer Written(const SaveGameSnapshot& s) {
  ByteBuffer bytes;
  MemoryStream out(&bytes, kStreamWrite);
  EXPECT_TRUE(WriteSaveGame(s, out));
  return bytes;
}

bool ReadBack(const ByteBuffer& bytes, SaveGameSnapshot& s, uint32_t size = UINT32_MAX) {
  MemoryStream in(bytes.Data(), std::min(size, bytes.Size()), kStreamRead);
  return ReadSaveGame(in, s);
}

ByteBuffer WithChunk(ByteBuffer bytes, const Chunk& chunk) {
  MemoryStream out(&bytes, kStreamWrite);
  EXPECT_TRUE(chunk.Write(out));
  return bytes;
}

// The payload of a player chunk as the writer lays it out, with the parts a test changes.
Chunk PlayerChunk(const std::string& world, const SavedPose& player, const SavedPose& ship, uint32_t shipMaximum = 100) {
  Chunk chunk(kSaveChunkPlayer);
  ByteBuffer& b = chunk.bytes;
  b.AppendU32(0);
  b.AppendString(world);
  b.AppendU64(0);
  b.AppendU32(1);
  for (const Vec3* v : {&player.position, &player.direction, &player.up}) {
    b.AppendFloat(v->x);
    b.AppendFloat(v->y);
    b.AppendFloat(v->z);
  }
  b.AppendU32(1);
  b.AppendString(world);
  for (const Vec3* v : {&ship.position, &ship.direction, &ship.up}) {
    b.AppendFloat(v->x);
    b.AppendFloat(v->y);
    b.AppendFloat(v->z);
  }
  b.AppendU32(4);
  b.AppendU32(0);  // no story variables
  b.AppendU32(100);
  b.AppendU32(25);
  b.AppendU32(shipMaximum);
  return chunk;
}

// A complete file whose player chunk is `player`.
ByteBuffer JustPlayer(const Chunk& player) {
  SaveGameSnapshot empty;
  empty.worldName = "WORLD";
  const ByteBuffer full = Written(empty);
  MemoryStream in(full.Data(), full.Size(), kStreamRead);
  ByteBuffer bytes;
  Chunk chunk;
  while (chunk.Read(in)) bytes = WithChunk(bytes, chunk.Id() == kSaveChunkPlayer ? player : chunk);
  return bytes;
}

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
// A pose comes back through SetLookAt, which normalises again: equal within rounding.
void ExpectPoseNear(const SavedPose& a, const SavedPose& b) {
  EXPECT_EQ(a.position, b.position);
  ExpectNear(a.direction, b.direction);
  ExpectNear(a.up, b.up);
}

void u32s(ByteBuffer& b, std::initializer_list<uint32_t> values) {
  for (uint32_t v : values) b.AppendU32(v);
}
void floats(ByteBuffer& b, std::initializer_list<float> values) {
  for (float v : values) b.AppendFloat(v);
}

// The chunks one after the other, as the file holds them.
ByteBuffer FileOf(std::initializer_list<const Chunk*> chunks) {
  ByteBuffer file;
  for (const Chunk* chunk : chunks) file = WithChunk(file, *chunk);
  return file;
}

// The header chunk of a game saved on 1.2.2026 at 3:04:05 as "Listed" at "Landing field".
Chunk ListedHeader() {
  Chunk header(0x1000);
  u32s(header.bytes, {1, 2, 2026, 3, 4, 5, 0});
  header.bytes.AppendString("Listed");
  header.bytes.AppendString("Landing field");
  return header;
}

// Counts the bytes the reader takes from the stream.
class CountingStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  uint32_t Read(void* buffer, uint32_t count) override {
    const uint32_t got = MemoryStream::Read(buffer, count);
    taken += got;
    return got;
  }
  uint64_t taken = 0;
};

std::string TextOf(const ByteBuffer& bytes) { return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()); }

}  // namespace

// A savegame laid out by hand from the format's tables, and the snapshot it holds. Every field
// holds a value of its own (a card's key is not its code, the three id-set chunks name other
// ids), so that two fields trading places in both the writer and the reader shows.
SaveGameSnapshot HandLaidSnapshot() {
  SaveGameSnapshot s;
  s.hasHeader = true;
  s.header = {"My Game", "Landing field", 24, 12, 2026, 23, 59, 58, 0.0f};
  s.hasPlayerChunk = true;
  s.shipMode = false;
  s.worldName = "WORLD";
  s.progress.credits = (uint64_t{1} << 40) + 5;
  s.hasPlayer = true;
  s.playerPose = {Vec3(5.0f, 6.0f, 0.25f), Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
  s.hasShip = true;
  s.progress.shipWorld = "ROOM";
  s.shipPose = {Vec3(3.0f, 4.0f, 0.5f), Vec3(0.6f, 0.8f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
  s.progress.storyVariables = {{"Player.Handgun.Power", "3"}, {"SwitchDoor", "1"}};
  s.progress.playerHealth = 42;
  s.progress.shipHealth = 17;
  s.progress.shipMaximumHealth = 120;
  s.progress.switchStates = {{"ROOM", {{9, true}}}, {"WORLD", {{5, true}, {6, false}}}};
  s.progress.destroyed = {{"ROOM", {1}}, {"WORLD", {2, 9}}};
  s.progress.collected = {{"WORLD", {1}}};
  s.progress.shopPurchases = {{"ROOM", {{{1, 9}, {5}}, {{3, 4}, {0, 2}}}}};
  s.progress.cards = {{"C1", {kCardCash, "C1", 300}}, {"K9", {kCardCode, "C5", 77}}};
  s.progress.opened = {{"WORLD", {3, 4}}};
  return s;
}

ByteBuffer HandLaidFile() {
  Chunk header(0x1000);
  u32s(header.bytes, {24, 12, 2026, 23, 59, 58, 0});  // day, month, year, hour, minute, second, reserved
  header.bytes.AppendString("My Game");
  header.bytes.AppendString("Landing field");

  Chunk player(0x1001);
  ByteBuffer& p = player.bytes;
  u32s(p, {0});  // on foot
  p.AppendString("WORLD");
  p.AppendU64((uint64_t{1} << 40) + 5);
  u32s(p, {1});  // the walking player
  floats(p, {5.0f, 6.0f, 0.25f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f});  // position, direction, up
  u32s(p, {1});  // the ship
  p.AppendString("ROOM");
  floats(p, {3.0f, 4.0f, 0.5f, 0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 1.0f});  // position, direction, up
  u32s(p, {4 + (4 + 20 + 4 + 1) + (4 + 10 + 4 + 1), 2});  // the variables' size, their count
  p.AppendString("Player.Handgun.Power");
  p.AppendString("3");
  p.AppendString("SwitchDoor");
  p.AppendString("1");
  u32s(p, {42, 17, 120});  // player health, ship health, ship maximum health

  Chunk switches(0x1015);
  u32s(switches.bytes, {2});
  switches.bytes.AppendString("ROOM");
  u32s(switches.bytes, {1, 9, 1});
  switches.bytes.AppendString("WORLD");
  u32s(switches.bytes, {2, 5, 1, 6, 0});

  Chunk destroyed(0x1010);
  u32s(destroyed.bytes, {2});
  destroyed.bytes.AppendString("ROOM");
  u32s(destroyed.bytes, {1, 1});
  destroyed.bytes.AppendString("WORLD");
  u32s(destroyed.bytes, {2, 2, 9});

  Chunk collected(0x1011);
  u32s(collected.bytes, {1});
  collected.bytes.AppendString("WORLD");
  u32s(collected.bytes, {1, 1});

  Chunk purchases(0x1012);
  u32s(purchases.bytes, {1});
  purchases.bytes.AppendString("ROOM");
  u32s(purchases.bytes, {2, 1, 9, 1, 5, 3, 4, 2, 0, 2});  // two shops: tile x, tile y, m, m items

  Chunk cards(0x1013);
  u32s(cards.bytes, {2});
  cards.bytes.AppendString("C1");  // key, value, code, kind
  u32s(cards.bytes, {300});
  cards.bytes.AppendString("C1");
  u32s(cards.bytes, {1});
  cards.bytes.AppendString("K9");
  u32s(cards.bytes, {77});
  cards.bytes.AppendString("C5");
  u32s(cards.bytes, {2});

  Chunk opened(0x1014);
  u32s(opened.bytes, {1});
  opened.bytes.AppendString("WORLD");
  u32s(opened.bytes, {2, 3, 4});

  return FileOf({&header, &player, &switches, &destroyed, &collected, &purchases, &cards, &opened});
}

// ---------------------------------------------------------------- the file

TEST(SaveGameFileTest, EveryChunkRoundTrips) {
  const SaveGameSnapshot s = FullSnapshot();
  SaveGameSnapshot back;
  ASSERT_TRUE(ReadBack(Written(s), back));
  EXPECT_EQ(back, s);
  EXPECT_EQ(back.progress.credits, (uint64_t{1} << 40) + 5);
}

TEST(SaveGameFileTest, EveryFieldOfEveryChunkSitsWhereTheFormatPutsIt) {
  const ByteBuffer expected = HandLaidFile();
  const ByteBuffer written = Written(HandLaidSnapshot());
  ASSERT_EQ(written.Size(), expected.Size());
  const auto differs = std::mismatch(written.Data(), written.Data() + written.Size(), expected.Data()).first;
  EXPECT_EQ(differs - written.Data(), static_cast<std::ptrdiff_t>(written.Size())) << "the first byte that differs";
  SaveGameSnapshot read;
  ASSERT_TRUE(ReadBack(expected, read));
  EXPECT_EQ(read, HandLaidSnapshot());
}

TEST(SaveGameFileTest, ChunksAreWrittenInTheFilesOrder) {
  const ByteBuffer bytes = Written(FullSnapshot());
  MemoryStream in(bytes.Data(), bytes.Size(), kStreamRead);
  std::vector<uint16_t> ids;
  Chunk chunk;
  while (chunk.Read(in)) ids.push_back(chunk.Id());
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x1000, 0x1001, 0x1015, 0x1010, 0x1011, 0x1012, 0x1013, 0x1014}));
}

TEST(SaveGameFileTest, HeaderAndPlayerChunkBytes) {
  SaveGameSnapshot s;
  s.header = {"Ab", "Cd", 1, 2, 2003, 4, 5, 6, 0.0f};
  s.worldName = "W";
  s.progress.shipWorld = "W";
  s.progress.credits = 0x0102030405060708ull;
  s.progress.shipMaximumHealth = 100;
  const ByteBuffer bytes = Written(s);
  const std::vector<uint8_t> header = {
      0x00, 0x10, 40, 0, 0, 0,                    // id 0x1000, 40 bytes
      1, 0, 0, 0, 2, 0, 0, 0, 0xD3, 0x07, 0, 0,   // day, month, year
      4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,         // hour, minute, second
      0, 0, 0, 0,                                 // reserved
      2, 0, 0, 0, 'A', 'b', 2, 0, 0, 0, 'C', 'd'  // name, location
  };
  ASSERT_GE(bytes.Size(), header.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.Data(), bytes.Data() + header.size()), header);
  // The player chunk: ship mode, the world, then the credits as u64; a walker and a ship that
  // do not exist are written as a 0 and nine zero floats each, the ship's world between them.
  const uint8_t* player = bytes.Data() + header.size();
  EXPECT_EQ(player[0], 0x01);
  EXPECT_EQ(player[1], 0x10);
  std::vector<uint8_t> start = {0, 0, 0, 0, 1, 0, 0, 0, 'W', 8, 7, 6, 5, 4, 3, 2, 1};
  start.insert(start.end(), 4 + 36, 0);
  start.insert(start.end(), {0, 0, 0, 0, 1, 0, 0, 0, 'W'});
  start.insert(start.end(), 36, 0);
  ASSERT_GE(bytes.Size(), header.size() + 6 + start.size());
  EXPECT_EQ(std::vector<uint8_t>(player + 6, player + 6 + start.size()), start);
}

namespace {

// The chunks of a file, one by one.
std::vector<Chunk> ChunksOf(const ByteBuffer& file) {
  MemoryStream in(file.Data(), file.Size(), kStreamRead);
  std::vector<Chunk> chunks;
  Chunk chunk;
  while (chunk.Read(in)) chunks.push_back(chunk);
  return chunks;
}

// The hand-laid file without the chunk `id`.
ByteBuffer HandLaidFileWithout(uint16_t id) {
  ByteBuffer file;
  for (const Chunk& chunk : ChunksOf(HandLaidFile()))
    if (chunk.Id() != id) file = WithChunk(file, chunk);
  return file;
}

// The hand-laid file with its chunk `id` replaced.
ByteBuffer HandLaidFileWith(const Chunk& replacement) {
  ByteBuffer file;
  for (const Chunk& chunk : ChunksOf(HandLaidFile())) file = WithChunk(file, chunk.Id() == replacement.Id() ? replacement : chunk);
  return file;
}

// The file reads as the hand-laid snapshot, changed as `expect` says.
void ExpectHandLaidSnapshotChanged(const ByteBuffer& file, const std::function<void(SaveGameSnapshot&)>& expect) {
  SaveGameSnapshot expected = HandLaidSnapshot();
  expect(expected);
  SaveGameSnapshot read;
  ASSERT_TRUE(ReadBack(file, read));
  EXPECT_EQ(read, expected);
}

}  // namespace

// A file loads what it holds: a chunk it lacks leaves its part of the game empty (the player
// chunk aside, without which there is nothing to play).
TEST(SaveGameFileTest, AChunkTheFileLacksLeavesItsPartEmpty) {
  const struct {
    uint16_t id;
    std::function<void(SaveGameSnapshot&)> empty;
  } cases[] = {
      {0x1000, [](SaveGameSnapshot& s) { s.hasHeader = false, s.header = SaveGameInfo(); }},
      {0x1015, [](SaveGameSnapshot& s) { s.progress.switchStates.clear(); }},
      {0x1010, [](SaveGameSnapshot& s) { s.progress.destroyed.clear(); }},
      {0x1011, [](SaveGameSnapshot& s) { s.progress.collected.clear(); }},
      {0x1012, [](SaveGameSnapshot& s) { s.progress.shopPurchases.clear(); }},
      {0x1013, [](SaveGameSnapshot& s) { s.progress.cards.clear(); }},
      {0x1014, [](SaveGameSnapshot& s) { s.progress.opened.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ExpectHandLaidSnapshotChanged(HandLaidFileWithout(c.id), c.empty);
  }
  LogCapture log;
  SaveGameSnapshot read;
  EXPECT_FALSE(ReadBack(HandLaidFileWithout(0x1001), read));
  EXPECT_TRUE(log.Contains("no chunk 1001"));
}

// A chunk that ends before its fields do: a number it lacks reads 0, a string it cuts short
// keeps what it holds, story variables cut short keep the entries before the cut.
TEST(SaveGameFileTest, FieldsAChunkLacksReadAsZeroAndEmpty) {
  Chunk dateOnly(0x1000);
  u32s(dateOnly.bytes, {24, 12});
  Chunk cutName(0x1000);
  u32s(cutName.bytes, {24, 12, 2026, 23, 59, 58, 0, 7});
  cutName.bytes.Append("My G", 4);
  Chunk empty(0x1000);

  const ByteBuffer hand = HandLaidFile();
  const Chunk player = ChunksOf(hand)[1];
  ASSERT_EQ(player.Id(), 0x1001);
  Chunk noHealths(0x1001);
  noHealths.bytes.Append(player.bytes.Data(), player.bytes.Size() - 12);
  Chunk cutVariables(0x1001);  // ends inside the second variable's key
  const uint32_t secondKey = player.bytes.Size() - 12 - (4 + 10 + 4 + 1);
  cutVariables.bytes.Append(player.bytes.Data(), secondKey + 6);

  const struct {
    const char* what;
    Chunk chunk;
    std::function<void(SaveGameSnapshot&)> expect;
  } cases[] = {
      {"a header of a date", dateOnly, [](SaveGameSnapshot& s) { s.header = {"", "", 24, 12, 0, 0, 0, 0, 0.0f}; }},
      {"a header cut in its name", cutName, [](SaveGameSnapshot& s) { s.header = {"My G", "", 24, 12, 2026, 23, 59, 58, 0.0f}; }},
      {"an empty header", empty, [](SaveGameSnapshot& s) { s.header = SaveGameInfo(); }},
      {"a player chunk without its healths", noHealths,
       [](SaveGameSnapshot& s) {
         s.progress.playerHealth = s.progress.shipHealth = 0;
         s.progress.shipMaximumHealth = 100;
       }},
      {"story variables cut short", cutVariables,
       [](SaveGameSnapshot& s) {
         s.progress.storyVariables = {{"Player.Handgun.Power", "3"}};
         s.progress.playerHealth = s.progress.shipHealth = 0;
         s.progress.shipMaximumHealth = 100;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectHandLaidSnapshotChanged(HandLaidFileWith(c.chunk), c.expect);
  }
}

namespace {

// A stream that cannot tell where it ends.
class UnsizedStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  uint64_t Size() const override { return kStreamNoPosition; }
};

}  // namespace

// From a stream that cannot tell its end a chunk is read as it arrives: one that declares far
// more than follows (here nearly 4 GB) costs what arrives, and loads what it holds.
TEST(SaveGameFileTest, AStreamOfUnknownSizeIsReadAsItArrives) {
  Chunk cards(kSaveChunkCards);
  u32s(cards.bytes, {1});
  cards.bytes.AppendString("C1");
  u32s(cards.bytes, {300});
  cards.bytes.AppendString("C1");
  u32s(cards.bytes, {1});
  ByteBuffer file = HandLaidFileWithout(kSaveChunkCards);
  file.AppendU16(kSaveChunkCards);
  file.AppendU32(0xFFFFFFF0u);
  file.AppendBuffer(cards.bytes);
  UnsizedStream in(file.Data(), file.Size(), kStreamRead);
  SaveGameSnapshot read;
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  ASSERT_TRUE(ReadSaveGame(in, read));
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
  SaveGameSnapshot expected = HandLaidSnapshot();
  expected.progress.cards = {{"C1", {kCardCash, "C1", 300}}};
  EXPECT_EQ(read, expected);
}

// A file cut inside its last chunk loads what the chunk holds; only a count of more items
// than are left refuses it, as any such count does.
TEST(SaveGameFileTest, AFileCutInItsLastChunkLoadsWhatItHolds) {
  Chunk opened(0x1014);
  u32s(opened.bytes, {2});
  opened.bytes.AppendString("ROOM");
  u32s(opened.bytes, {1, 7});
  opened.bytes.AppendString("WORLD");
  u32s(opened.bytes, {2, 3, 4});
  const ByteBuffer file = HandLaidFileWith(opened);
  const uint32_t last = file.Size() - kChunkHeaderSize - opened.bytes.Size();  // where the chunk starts
  const uint32_t payload = last + kChunkHeaderSize;
  const uint32_t afterRoom = payload + 4 + (4 + 4 + 4 + 4);
  const struct {
    const char* what;
    uint32_t size;
    bool loads;
    WorldObjectSets opened;
  } cases[] = {
      {"whole", file.Size(), true, {{"ROOM", {7}}, {"WORLD", {3, 4}}}},
      {"inside the chunk's header", last + 3, true, {}},
      {"after the chunk's header", payload, true, {}},
      {"after the count of worlds", payload + 4, false, {}},
      {"after the first world", afterRoom, true, {{"ROOM", {7}}}},
      {"inside the second world's name", afterRoom + 4 + 2, true, {{"ROOM", {7}}, {"WO", {}}}},
      {"inside the second world's ids", file.Size() - 2, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveGameSnapshot expected = HandLaidSnapshot();
    expected.progress.opened = c.opened;
    LogCapture log;
    SaveGameSnapshot read;
    EXPECT_EQ(ReadBack(file, read, c.size), c.loads);
    if (c.loads) EXPECT_EQ(read, expected);
    else EXPECT_TRUE(log.Contains("ReadSaveGame: chunk 1014 refused: it counts more than the file holds"));
  }
}

// A game is written in pieces, an id, a switch, an item, a card or a variable at a time. However
// much it holds, saving copies each byte of the file a bounded number of times (a payload that
// grows by exactly each piece copies everything before it each time).
TEST(SaveGameFileTest, SavingCopiesEachByteABoundedNumberOfTimes) {
  const auto many = [](int n, int first = 1) {
    ObjectIdSet ids;
    for (int i = 0; i < n; ++i) ids.insert(ids.end(), first + i);
    return ids;
  };
  struct Case {
    const char* what;
    std::function<void(SaveGameSnapshot&)> fill;
  };
  const Case cases[] = {
      {"10000 collected ids", [&](SaveGameSnapshot& s) { s.progress.collected["WORLD"] = many(10000); }},
      {"destroyed and opened ids of three worlds",
       [&](SaveGameSnapshot& s) {
         for (const char* world : {"ALPHA", "BETA", "WORLD"}) s.progress.destroyed[world] = s.progress.opened[world] = many(3000);
       }},
      {"5000 switches",
       [](SaveGameSnapshot& s) {
         for (int i = 0; i < 5000; ++i) s.progress.switchStates["WORLD"][i] = i % 2 == 0;
       }},
      {"5000 shop items",
       [](SaveGameSnapshot& s) {
         for (int i = 0; i < 5000; ++i) s.progress.shopPurchases["ROOM"][{i % 7, i % 5}].insert(i);
       }},
      {"2000 cards",
       [](SaveGameSnapshot& s) {
         for (int i = 0; i < 2000; ++i) s.progress.cards["C" + std::to_string(i)] = {kCardCash, "C" + std::to_string(i), i};
       }},
      {"2000 story variables",
       [](SaveGameSnapshot& s) {
         for (int i = 0; i < 2000; ++i) s.progress.storyVariables["Tank" + std::to_string(i)] = "1";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveGameSnapshot s = FullSnapshot();
    c.fill(s);
    SinkStream file;
    const uint64_t before = ByteBuffer::BytesCopiedByGrowth();
    ASSERT_TRUE(WriteSaveGame(s, file));
    const uint64_t copied = ByteBuffer::BytesCopiedByGrowth() - before;
    EXPECT_GT(file.written, 20000u);
    EXPECT_LE(copied, 3 * file.written) << "bytes copied for a file of " << file.written;
  }
}

TEST(SaveGameFileTest, UnknownChunkIsLoggedAndSkipped) {
  Chunk extra(0x1020);
  extra.bytes.AppendU32(77);
  const ByteBuffer bytes = WithChunk(Written(FullSnapshot()), extra);
  LogCapture log;
  SaveGameSnapshot s;
  ASSERT_TRUE(ReadBack(bytes, s));
  EXPECT_TRUE(log.Contains("Error while loading, unknown chunk type 1020"));
  EXPECT_EQ(s, FullSnapshot());
}

namespace {

// `times` copies of the chunk behind the file's bytes, laid into room taken once.
ByteBuffer WithCopies(ByteBuffer file, const Chunk& chunk, uint32_t times) {
  file.Reserve(file.Size() + times * (kChunkHeaderSize + chunk.bytes.Size()));
  for (uint32_t i = 0; i < times; ++i) {
    file.AppendU16(chunk.Id());
    file.AppendU32(chunk.bytes.Size());
    file.AppendBuffer(chunk.bytes);
  }
  return file;
}

}  // namespace

// A savegame may hold chunks of kinds this version does not know: each kind is logged once, in
// the words of the file's own loader, and skipped. A file with more of them than a savegame can
// hold is none: it is refused, having read no more of them than that, with one line.
TEST(SaveGameFileTest, UnknownChunksAreLoggedOncePerKindAndAFloodIsRefused) {
  const ByteBuffer game = Written(FullSnapshot());
  Chunk a(0x1020);
  Chunk b(0x1030);
  u32s(b.bytes, {5});
  const auto unknownLines = [](const LogCapture& log) {
    return std::count_if(log.Lines().begin(), log.Lines().end(),
                         [](const std::string& line) { return line.find("unknown chunk type") != std::string::npos; });
  };
  {
    LogCapture log;
    SaveGameSnapshot s;
    ASSERT_TRUE(ReadBack(WithCopies(WithCopies(game, a, 3), b, 2), s));
    EXPECT_EQ(s, FullSnapshot());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Error while loading, unknown chunk type 1020\n",
                                                     "Error while loading, unknown chunk type 1030\n"}));
  }
  {
    LogCapture log;
    SaveGameSnapshot s;
    EXPECT_TRUE(ReadBack(WithCopies(game, a, kMaxUnknownSaveChunks), s));
    EXPECT_EQ(unknownLines(log), 1);
  }
  for (uint32_t flood : {kMaxUnknownSaveChunks + 1, 100000u}) {
    SCOPED_TRACE(flood);
    const ByteBuffer file = [&] {
      ByteBuffer f = WithCopies(ByteBuffer(), a, flood);
      f.AppendBuffer(game);
      return f;
    }();
    LogCapture log;
    CountingStream in(file.Data(), file.Size(), kStreamRead);
    SaveGameSnapshot s;
    EXPECT_FALSE(ReadSaveGame(in, s));
    EXPECT_LE(in.taken, (kMaxUnknownSaveChunks + 1) * kChunkHeaderSize);
    ASSERT_EQ(log.Lines().size(), 2u);  // the kind, then the refusal
    EXPECT_EQ(log.Lines()[0], "Error while loading, unknown chunk type 1020\n");
    EXPECT_TRUE(log.Contains("more than 64 unknown chunks (the first of type 1020)"));
  }
  // Known kinds count too: no savegame holds a chunk of one kind many times over.
  LogCapture log;
  SaveGameSnapshot s;
  EXPECT_FALSE(ReadBack(WithCopies(game, ListedHeader(), kMaxSaveGameChunks), s));
  EXPECT_TRUE(log.Contains("more than 72 chunks"));
}

TEST(SaveGameFileTest, LegacyCardMovesToItsNewCode) {
  SaveGameSnapshot old = FullSnapshot();
  old.progress.cards = {{kLegacyCardCode, {kCardCode, kLegacyCardCode, 12}}, {"7", {kCardKey, "7", 0}}};
  LogCapture log;
  SaveGameSnapshot s;
  ASSERT_TRUE(ReadBack(Written(old), s));
  EXPECT_EQ(s.progress.cards.count(kLegacyCardCode), 0u);
  ASSERT_EQ(s.progress.cards.count(kReplacedCardCode), 1u);
  EXPECT_EQ(s.progress.cards[kReplacedCardCode], (CardInfo{kCardCode, kReplacedCardCode, 12}));
  EXPECT_EQ(s.progress.cards["7"], (CardInfo{kCardKey, "7", 0}));
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const std::string& line) { return line.find("Fixed card") != std::string::npos; }),
            1);
}

TEST(SaveGameFileTest, ZeroShipMaximumHealthReadsAsHundred) {
  SaveGameSnapshot s;
  ASSERT_TRUE(ReadBack(JustPlayer(PlayerChunk("WORLD", Pose(0, 0, 0), Pose(1, 1, 1), 0)), s));
  EXPECT_EQ(s.progress.shipMaximumHealth, 100);
}

namespace {

SavedPose PoseOf(Vec3 position, Vec3 direction, Vec3 up) {
  SavedPose pose;
  pose.position = position;
  pose.direction = direction;
  pose.up = up;
  return pose;
}

// Poses no object can be placed in and seen from (game/world/WorldReach.h has the rule's
// own cases): the ones a hostile or damaged file held, each of which left the world black and
// the log flooded once loaded.
const struct {
  const char* what;
  SavedPose pose;
} kUnusablePoses[] = {
    {"a position not a number", PoseOf(Vec3(NAN, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1))},
    {"an infinite position", PoseOf(Vec3(0, INFINITY, 0), Vec3(0, 1, 0), Vec3(0, 0, 1))},
    {"a zero direction", PoseOf(Vec3(), Vec3(), Vec3(0, 0, 1))},
    {"a zero up", PoseOf(Vec3(), Vec3(0, 1, 0), Vec3())},
    {"an up not a number", PoseOf(Vec3(), Vec3(0, 1, 0), Vec3(0, NAN, 1))},
    {"direction and up of 3e38", PoseOf(Vec3(), Vec3(3e38f, 3e38f, 3e38f), Vec3(3e38f, -3e38f, 3e38f))},
    {"a position of 1e30", PoseOf(Vec3(1e30f, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1))},
    {"a direction of 1e-45", PoseOf(Vec3(), Vec3(1e-45f, 0, 0), Vec3(0, 0, 1))},
    {"up along the direction", PoseOf(Vec3(), Vec3(0, 1, 0), Vec3(0, 2, 0))},
    {"the ship at 3e38", PoseOf(Vec3(3e38f, 3e38f, -3e38f), Vec3(1, 0, 0), Vec3(0, 0, 1))},
};

}  // namespace

TEST(SaveGameFileTest, PosesThatCannotBeUsedAreRefused) {
  for (const auto& bad : kUnusablePoses) {
    SCOPED_TRACE(bad.what);
    LogCapture log;
    SaveGameSnapshot s;
    EXPECT_FALSE(ReadBack(JustPlayer(PlayerChunk("WORLD", bad.pose, Pose(0, 0, 0))), s));
    EXPECT_TRUE(log.Contains("the walking player's pose cannot be used"));
    EXPECT_FALSE(ReadBack(JustPlayer(PlayerChunk("WORLD", Pose(0, 0, 0), bad.pose)), s));
    EXPECT_TRUE(log.Contains("the ship's pose cannot be used"));
  }
  // A direction of any length is a way to look: the file holds unit ones, a file made by hand
  // may not.
  SaveGameSnapshot s;
  const SavedPose longDirection = PoseOf(Vec3(2, 3, 0), Vec3(0, 20, 0), Vec3(0, 0, 5));
  ASSERT_TRUE(ReadBack(JustPlayer(PlayerChunk("WORLD", longDirection, Pose(0, 0, 0))), s));
  EXPECT_EQ(s.playerPose, longDirection);
}

// The writer never writes a file the reader refuses: a game that stands where no savegame can
// hold it writes nothing at all.
TEST(SaveGameFileTest, TheWriterWritesNothingTheReaderRefuses) {
  struct Case {
    std::string what;
    std::function<void(SaveGameSnapshot&)> spoil;
  };
  std::vector<Case> cases;
  for (const auto& bad : kUnusablePoses) {
    cases.push_back({std::string("the walker: ") + bad.what, [&](SaveGameSnapshot& s) { s.playerPose = bad.pose; }});
    cases.push_back({std::string("the ship: ") + bad.what, [&](SaveGameSnapshot& s) { s.shipPose = bad.pose; }});
  }
  cases.push_back({"a world name that leaves the data folder", [](SaveGameSnapshot& s) { s.worldName = "../WORLD"; }});
  cases.push_back({"no world", [](SaveGameSnapshot& s) { s.worldName = ""; }});
  cases.push_back({"the ship's world leaves the data folder", [](SaveGameSnapshot& s) { s.progress.shipWorld = "a/b"; }});
  cases.push_back({"a set of a world that is none", [](SaveGameSnapshot& s) { s.progress.opened["A\\B"] = {1}; }});
  cases.push_back({"ship mode with the ship elsewhere", [](SaveGameSnapshot& s) { s.shipMode = true; }});
  cases.push_back({"more than a savegame holds", [](SaveGameSnapshot& s) {
                     s.progress.storyVariables["Notes"] = std::string(kMaxSaveGameBytes, 'n');
                   }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveGameSnapshot s = FullSnapshot();
    c.spoil(s);
    LogCapture log;
    SinkStream file;
    EXPECT_FALSE(WriteSaveGame(s, file));
    EXPECT_EQ(file.written, 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("WriteSaveGame refused: ", 0), 0u) << log.Lines()[0];
  }
  // What the writer takes, the reader takes back, far out at the reach too.
  SaveGameSnapshot far = FullSnapshot();
  far.playerPose.position = Vec3(kWorldReach, -kWorldReach, 0.0f);
  SaveGameSnapshot back;
  ASSERT_TRUE(ReadBack(Written(far), back));
  EXPECT_EQ(back, far);
}

// One rule for a world's name, the editor's and the game's (game/world/WorldName.h): a save in
// a world the editor made, "X-1", loads; a name that could leave the data folder does not.
TEST(SaveGameFileTest, WorldNamesAreRaisedAndMustStayInTheDataFolder) {
  SaveGameSnapshot s;
  for (const char* name : {"room_2", "X-1", "Sub-Level 2", "old.world"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ReadBack(JustPlayer(PlayerChunk(name, Pose(0, 0, 0), Pose(0, 0, 0))), s));
    EXPECT_EQ(s.worldName, ToUpperCopy(name));
    EXPECT_EQ(s.progress.shipWorld, ToUpperCopy(name));
  }
  LogCapture log;
  for (const char* bad : {"", "../WORLD", "data\\WORLD", "/etc/passwd", "WOR\nLD"}) {
    EXPECT_FALSE(ReadBack(JustPlayer(PlayerChunk(bad, Pose(0, 0, 0), Pose(0, 0, 0))), s)) << bad;
  }
  // The worlds the sets name follow the same rule.
  Chunk destroyed(kSaveChunkDestroyed);
  u32s(destroyed.bytes, {1});
  destroyed.bytes.AppendString("../ROOM");
  u32s(destroyed.bytes, {1, 5});
  EXPECT_FALSE(ReadBack(HandLaidFileWith(destroyed), s));
  EXPECT_TRUE(log.Contains("a set names no world"));
}

TEST(SaveGameFileTest, CountsBeyondTheBytesLeftAreRefused) {
  const ByteBuffer base = JustPlayer(PlayerChunk("WORLD", Pose(0, 0, 0), Pose(0, 0, 0)));
  Chunk worlds(kSaveChunkDestroyed);
  worlds.bytes.AppendU32(0xFFFFFFFF);
  Chunk ids(kSaveChunkCollected);
  ids.bytes.AppendU32(1);
  ids.bytes.AppendString("WORLD");
  ids.bytes.AppendU32(1000000);
  ids.bytes.AppendU32(1);
  Chunk cards(kSaveChunkCards);
  cards.bytes.AppendU32(0x40000000);
  Chunk longName(kSaveChunkOpened);  // a name "longer" than the chunk, which holds 8 of it
  longName.bytes.AppendU32(1);
  longName.bytes.AppendU32(0x7FFFFFFF);
  longName.bytes.Append("ABCDEFGH", 8);
  Chunk shops(kSaveChunkPurchases);
  u32s(shops.bytes, {1});
  shops.bytes.AppendString("ROOM");
  u32s(shops.bytes, {2, 1, 1, 0x20000000});
  LogCapture log;
  for (const Chunk* bad : {&worlds, &ids, &cards, &shops}) {
    SaveGameSnapshot s;
    EXPECT_FALSE(ReadBack(WithChunk(base, *bad), s)) << std::hex << bad->Id();
  }
  // A length is no count of items: a string or the story variables running past their chunk
  // keep what the chunk holds, and cost no more than it.
  SaveGameSnapshot s;
  ASSERT_TRUE(ReadBack(WithChunk(base, longName), s));
  EXPECT_EQ(s.progress.opened, (WorldObjectSets{{"ABCDEFGH", {}}}));
  Chunk variables(kSaveChunkPlayer);
  variables.bytes = PlayerChunk("WORLD", Pose(0, 0, 0), Pose(0, 0, 0)).bytes;
  // The variables' size field sits after the two poses: push it past the payload.
  const uint32_t sizeAt = 4 + 4 + 5 + 8 + 4 + 36 + 4 + 4 + 5 + 36;
  const uint32_t huge = 0x10000000;
  std::memcpy(variables.bytes.Data() + sizeAt, &huge, 4);
  ASSERT_TRUE(ReadBack(JustPlayer(variables), s));
  EXPECT_TRUE(s.progress.storyVariables.empty());
  EXPECT_EQ(s.progress.playerHealth, 0);
}

TEST(SaveGameFileTest, AFileWithoutAPlayerChunkIsRefused) {
  SaveGameSnapshot header;
  header.header.name = "x";
  header.worldName = "WORLD";
  ByteBuffer bytes = Written(header);
  // Keep only the header chunk.
  MemoryStream in(bytes.Data(), bytes.Size(), kStreamRead);
  Chunk first;
  ASSERT_TRUE(first.Read(in));
  LogCapture log;
  SaveGameSnapshot s;
  EXPECT_FALSE(ReadBack(WithChunk(ByteBuffer(), first), s));
  EXPECT_TRUE(log.Contains("no chunk 1001"));
}

TEST(SaveGameFileTest, ALaterPlayerChunkReplacesTheEarlierOne) {
  ByteBuffer bytes = JustPlayer(PlayerChunk("WORLD", Pose(1, 1, 1), Pose(2, 2, 2)));
  bytes = WithChunk(bytes, PlayerChunk("ROOM", Pose(3, 3, 3), Pose(4, 4, 4)));
  SaveGameSnapshot s;
  ASSERT_TRUE(ReadBack(bytes, s));
  EXPECT_EQ(s.worldName, "ROOM");
  EXPECT_EQ(s.playerPose.position, Vec3(3, 3, 3));
}

TEST(SaveGameInfoTest, HeaderOfAFileAndOfBadFiles) {
  TempFolder folder;
  const SaveGameSnapshot s = FullSnapshot();
  const ByteBuffer bytes = Written(s);
  const std::string good = folder.Write("good.sav", TextOf(bytes));
  EXPECT_EQ(ReadSaveGameInfo(good), s.header);
  EXPECT_EQ(ReadSaveGameInfo(folder.File("missing.sav")), SaveGameInfo());
  EXPECT_EQ(ReadSaveGameInfo(folder.Write("junk.sav", "\x00\x10\xFF\xFF\xFF\x7F junk")), SaveGameInfo());
  EXPECT_EQ(ReadSaveGameInfo(folder.Write("empty.sav", "")), SaveGameInfo());
  // A header whose strings run past its chunk keeps its numbers; the reserved word is read as
  // the float of its bits.
  Chunk cut(kSaveChunkHeader);
  for (int i = 0; i < 6; ++i) cut.bytes.AppendU32(1);
  cut.bytes.AppendFloat(0.5f);
  cut.bytes.AppendU32(1000);
  const ByteBuffer cutBytes = WithChunk(ByteBuffer(), cut);
  EXPECT_EQ(ReadSaveGameInfo(folder.Write("cut.sav", TextOf(cutBytes))),
            (SaveGameInfo{"", "", 1, 1, 1, 1, 1, 1, 0.5f}));
  // The header survives a damaged chunk behind it.
  const std::string tail = TextOf(bytes) + "\x01\x10\xFF\xFF";
  EXPECT_EQ(ReadSaveGameInfo(folder.Write("tail.sav", tail)), s.header);
}

// ---------------------------------------------------------------- the game's save and load

namespace {

class GameSaveTest : public playtest::PlayFixture {
 protected:
  std::string SavePath(const std::string& name) const { return folder.File("savegames/" + name); }
  TempFolder folder;
};

}  // namespace

TEST_F(GameSaveTest, SaveAndLoadBringEverythingBack) {
  StartNewGame();
  PlayerData& r = game->Scene().playerData;
  r.credits = (uint64_t{1} << 33) + 7;
  r.storyVariables.SetInt("GateOpen", 1);
  r.cards["7"] = CardInfo{kCardKey, "7", 0};
  r.collected["WORLD"] = {1};
  r.destroyed["WORLD"] = {7};
  r.opened["WORLD"] = {2};
  r.switchStates["WORLD"][6] = true;
  r.shopPurchases["WORLD"][{3, 4}] = {1, 2};
  r.playerHealth = 64;
  r.shipHealth = 20;
  r.shipMaximumHealth = 90;
  game->Scene().world.SetObjectPosition(r.player, Vec3(-6.0f, 20.0f, 0.0f));
  const SaveGameSnapshot before = game->TakeSnapshot("Before");
  const std::string path = SavePath("Before.sav");
  ASSERT_TRUE(game->SaveGame(path));
  EXPECT_EQ(ReadSaveGameInfo(path).name, "Before");
  EXPECT_EQ(ReadSaveGameInfo(path).location, "Landing field");

  auto loaded = std::make_unique<GSGame>();
  loaded->SetOwner(&stack);
  game->Exit();
  game = std::move(loaded);
  StartSavedGame(path);
  EXPECT_TRUE(engine.PostsOf("App.ChangeState").empty());
  SaveGameSnapshot after = game->TakeSnapshot("Before");
  after.header = before.header;  // saved at another second
  ExpectPoseNear(after.playerPose, before.playerPose);
  ExpectPoseNear(after.shipPose, before.shipPose);
  after.playerPose = before.playerPose;
  after.shipPose = before.shipPose;
  EXPECT_EQ(after, before);
  EXPECT_EQ(game->Scene().controlled, game->Scene().playerData.player);
  EXPECT_EQ(game->Scene().playerData.player->GetHealth(), 64);
  EXPECT_EQ(game->Scene().playerData.ship->GetHealth(), 20);
  EXPECT_EQ(game->Scene().world.Ship(), game->Scene().playerData.ship);
  EXPECT_EQ(FindId(1), nullptr);  // collected card stays collected
  EXPECT_EQ(CountOf(kObjectPlayerShip), 1u);
  EXPECT_EQ(game->Worlds().ParkedShip(), nullptr);
}

namespace {

// A value in every field of the saved progress, none of them a new game's.
SavedProgress EveryFieldOfTheProgress() {
  SavedProgress progress;
  // One name per field, in order: a field added to the progress stops this from compiling until
  // it is given a value here too.
  auto& [cards, shopPurchases, credits, storyVariables, collected, opened, destroyed, switchStates, shipWorld,
         playerHealth, shipHealth, shipMaximumHealth] = progress;
  cards = {{"7", {kCardKey, "7", 0}}, {"K9", {kCardCash, "C5", 300}}};
  shopPurchases = {{"WORLD", {{{3, 4}, {1, 2}}}}, {"ROOM", {{{1, 9}, {5}}}}};
  credits = (uint64_t{1} << 33) + 7;
  storyVariables = {{"GateOpen", "1"}, {"Player.Handgun.Power", "3"}};
  collected = {{"WORLD", {1}}, {"ROOM", {4}}};
  opened = {{"WORLD", {2}}};
  destroyed = {{"WORLD", {7}}, {"ROOM", {8, 9}}};
  switchStates = {{"WORLD", {{6, true}}}, {"ROOM", {{3, false}}}};
  shipWorld = "ROOM";
  playerHealth = 64;
  shipHealth = 20;
  shipMaximumHealth = 90;
  return progress;
}

}  // namespace

TEST_F(GameSaveTest, EveryFieldOfTheSavedProgressComesBack) {
  StartNewGame();
  const SavedProgress filled = EveryFieldOfTheProgress();
  game->Scene().playerData.Progress() = filled;
  game->Scene().playerData.finished = 1;
  const std::string path = SavePath("Progress.sav");
  ASSERT_TRUE(game->SaveGame(path));

  auto loaded = std::make_unique<GSGame>();
  loaded->SetOwner(&stack);
  game->Exit();
  game = std::move(loaded);
  StartSavedGame(path);
  const PlayerData& record = game->Scene().playerData;
  EXPECT_EQ(record.Progress(), filled);
  // What the file does not hold: the location is the world's, the game is not finished, and
  // the objects are the loaded game's own.
  EXPECT_EQ(record.location, game->Scene().world.Description());
  EXPECT_EQ(record.finished, 0);
  ASSERT_NE(record.player, nullptr);
  EXPECT_EQ(record.player, game->Scene().controlled);
  EXPECT_EQ(record.ship, game->Worlds().ParkedShip());
}

TEST_F(GameSaveTest, ShipModeSaveHasNoWalker) {
  StartNewGame();
  GameObject* ship = game->Scene().playerData.ship;
  game->Scene().shipMode = true;
  game->Scene().controlled = ship;
  game->Scene().world.RemoveObject(game->Scene().playerData.player);
  ASSERT_EQ(game->Scene().deathTimer, 0.0f);
  const std::string path = SavePath("Flying.sav");
  ASSERT_TRUE(game->SaveGame(path));
  const SaveGameSnapshot saved = game->TakeSnapshot("Flying");
  EXPECT_FALSE(saved.hasPlayer);
  EXPECT_TRUE(saved.shipMode);

  game->Scene().playerData.credits = 99;
  ASSERT_TRUE(game->LoadGame(path));
  EXPECT_EQ(game->Scene().playerData.credits, 0u);
  EXPECT_EQ(game->Scene().playerData.player, nullptr);
  ASSERT_NE(game->Scene().playerData.ship, nullptr);
  EXPECT_EQ(game->Scene().controlled, game->Scene().playerData.ship);
  EXPECT_EQ(game->Scene().world.Ship(), game->Scene().playerData.ship);
  EXPECT_EQ(static_cast<PlayerShip*>(game->Scene().playerData.ship)->cockpitView, 1);
  EXPECT_EQ(CountOf(kObjectPlayer), 0u);
}

TEST_F(GameSaveTest, ShipParkedInAnotherWorldLoadsIntoNoWorld) {
  StartNewGame();
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  const std::string path = SavePath("Room.sav");
  ASSERT_TRUE(game->SaveGame(path));
  ASSERT_TRUE(game->LoadGame(path));
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  EXPECT_EQ(game->Scene().playerData.shipWorld, "WORLD");
  EXPECT_EQ(game->Scene().world.Ship(), nullptr);
  ASSERT_NE(game->Worlds().ParkedShip(), nullptr);
  EXPECT_EQ(game->Worlds().ParkedShip(), game->Scene().playerData.ship);
  ASSERT_TRUE(game->ChangeWorld("WORLD", false));
  EXPECT_EQ(game->Scene().world.Ship(), game->Scene().playerData.ship);
}

// A game saved in a world the editor made and named "x-1" loads there again.
TEST_F(GameSaveTest, AGameSavedInAWorldTheEditorNamedLoads) {
  World made;
  playtest::BuildRoomWorld(made);
  ASSERT_TRUE(editorfile::SaveWorldFile(made, editorfile::WorldFilePath(ProgramFolder(), WorldNameOf("x-1"))));
  StartNewGame();
  ASSERT_TRUE(game->ChangeWorld("x-1", false));
  const std::string path = SavePath("Made.sav");
  ASSERT_TRUE(game->SaveGame(path));
  game->Scene().playerData.credits = 3;
  ASSERT_TRUE(game->LoadGame(path));
  EXPECT_EQ(game->Scene().worldName, "X-1");
  EXPECT_EQ(game->Scene().playerData.credits, 0u);
  EXPECT_EQ(game->Scene().world.Player(), game->Scene().playerData.player);
}

TEST_F(GameSaveTest, ALoadResetsTheTimersOfTheRunningGame) {
  StartNewGame();
  const std::string path = SavePath("Calm.sav");
  ASSERT_TRUE(game->SaveGame(path));
  game->Scene().deathTimer = 0.6f;
  game->Scene().shipExploding = true;
  game->Scene().explosionTicks = 12;
  game->Scene().hitFlash = 0.3f;
  game->Interactions().GetState().liftRideActive = true;
  game->Interactions().GetState().actions.push_back(ParamMap{{"Action", "ChangeWorld"}, {"World", "ROOM"}});
  ASSERT_TRUE(game->LoadGame(path));
  EXPECT_EQ(game->Scene().deathTimer, 0.0f);
  EXPECT_FALSE(game->Scene().shipExploding);
  EXPECT_EQ(game->Scene().explosionTicks, 0u);
  EXPECT_EQ(game->Scene().hitFlash, 0.0f);
  EXPECT_FALSE(game->Interactions().GetState().liftRideActive);
  EXPECT_TRUE(game->Interactions().GetState().actions.empty());
  EXPECT_TRUE(game->Scene().skipFrame);
}

TEST_F(GameSaveTest, AFailedLoadLeavesTheGameAsItWas) {
  StartNewGame();
  SaveGameSnapshot elsewhere = game->TakeSnapshot("Elsewhere");
  elsewhere.worldName = "NOWHERE";
  ByteBuffer nowhere;
  MemoryStream out(&nowhere, kStreamWrite);
  ASSERT_TRUE(WriteSaveGame(elsewhere, out));
  const ByteBuffer good = Written(game->TakeSnapshot("Good"));
  ByteBuffer flood = WithCopies(ByteBuffer(), Chunk(0x1020), 10000);  // a sound game behind it
  flood.AppendBuffer(good);

  GameObject* player = game->Scene().playerData.player;
  GameObject* ship = game->Scene().playerData.ship;
  game->Scene().playerData.credits = 1234;
  const size_t objects = game->Scene().world.SectorObjectCount();
  LogCapture log;
  for (const std::string& path :
       {folder.File("missing.sav"),
        folder.Write("nowhere.sav", std::string(reinterpret_cast<const char*>(nowhere.Data()), nowhere.Size())),
        folder.Write("junk.sav", "not a savegame"), folder.Write("flood.sav", TextOf(flood)),
        folder.Write("far.sav", TextOf(JustPlayer(PlayerChunk("WORLD", Pose(1e30f, 0, 0), Pose(0, 0, 0)))))}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(game->LoadGame(path));
    EXPECT_EQ(game->Scene().playerData.player, player);
    EXPECT_EQ(game->Scene().playerData.ship, ship);
    EXPECT_EQ(game->Scene().controlled, player);
    EXPECT_EQ(game->Scene().playerData.credits, 1234u);
    EXPECT_EQ(game->Scene().world.SectorObjectCount(), objects);
    EXPECT_EQ(game->Scene().worldName, "WORLD");
  }
  EXPECT_TRUE(log.Contains("error while opening savegame file"));
}

TEST_F(GameSaveTest, StartingFromABadSavegameGoesBackToTheMenu) {
  StartSavedGame(folder.Write("junk.sav", "junk"));
  EXPECT_EQ(engine.PostsOf("App.ChangeState"), std::vector<std::string>{"GSMenu"});
  // Still a whole state: the placeholder ship is owned and steered until the change.
  EXPECT_EQ(game->Scene().controlled, game->Scene().playerData.ship);
  EXPECT_EQ(game->Worlds().ParkedShip(), game->Scene().playerData.ship);
  // That was the game's one way out: a later one (here the end) does not replace the menu.
  game->Scene().playerData.finished = 1;
  game->Update(0.05f);  // the skipped first frame
  game->Update(0.05f);
  EXPECT_EQ(engine.PostsOf("App.ChangeState"), std::vector<std::string>{"GSMenu"});
}

// A quick save that lacks a chunk or whose header is short still loads (F4), with what it holds.
TEST_F(GameSaveTest, AQuickSaveThatLacksAChunkOrHasAShortHeaderLoads) {
  StartNewGame();
  game->Scene().playerData.credits = 77;
  game->Scene().playerData.opened["WORLD"] = {2};
  ASSERT_TRUE(game->QuickSave());
  const std::string path = ToNativePath(AppPath("%s", GSGame::kQuickSavePath));
  const ByteBuffer saved = [&] {
    const std::string bytes = TempFolder::Read(path);
    ByteBuffer b;
    b.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return b;
  }();
  Chunk shortHeader(kSaveChunkHeader);
  u32s(shortHeader.bytes, {1, 2});
  const struct {
    const char* what;
    uint16_t dropped;
    bool openedKept;
  } cases[] = {{"without the opened doors", kSaveChunkOpened, false}, {"with a short header", kSaveChunkHeader, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuffer file;
    for (const Chunk& chunk : ChunksOf(saved)) {
      if (chunk.Id() != c.dropped) file = WithChunk(file, chunk);
      else if (chunk.Id() == kSaveChunkHeader) file = WithChunk(file, shortHeader);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << TextOf(file);
    game->Scene().playerData.credits = 5;
    game->Scene().messages.clear();
    ASSERT_TRUE(game->QuickLoad());
    EXPECT_TRUE(game->Scene().messages.empty());
    EXPECT_EQ(game->Scene().playerData.credits, 77u);
    EXPECT_EQ(game->Scene().playerData.opened.count("WORLD") != 0 && !game->Scene().playerData.opened["WORLD"].empty(),
              c.openedKept);
  }
}

// A game in a pose no savegame can hold (here forced on the walker) is not saved: the quick
// save says so and the quick save it had stays as it was, and loads.
TEST_F(GameSaveTest, AGameInAnUnusablePoseKeepsItsQuickSave) {
  StartNewGame();
  const SaveGameSnapshot before = game->TakeSnapshot("QuickSave");
  ASSERT_TRUE(game->QuickSave());
  const std::string path = ToNativePath(AppPath("%s", GSGame::kQuickSavePath));
  const std::string good = TempFolder::Read(path);
  ASSERT_FALSE(good.empty());
  GameObject* walker = game->Scene().playerData.player;
  for (const auto& bad : kUnusablePoses) {
    SCOPED_TRACE(bad.what);
    walker->SetLookAt(bad.pose.position, bad.pose.position + bad.pose.direction, bad.pose.up);
    game->Scene().messages.clear();
    EXPECT_FALSE(game->QuickSave());
    ASSERT_EQ(game->Scene().messages.size(), 1u);
    EXPECT_EQ(game->Scene().messages.front().text, "Quicksave failed");
    EXPECT_EQ(TempFolder::Read(path), good);
  }
  ASSERT_TRUE(game->QuickLoad());
  ExpectPoseNear(game->TakeSnapshot("QuickSave").playerPose, before.playerPose);
}

TEST_F(GameSaveTest, SaveMakesTheFolderAndReportsFailure) {
  StartNewGame();
  const std::string path = folder.File("new/folder/Game.sav");
  ASSERT_TRUE(game->SaveGame(path));
  EXPECT_TRUE(std::filesystem::exists(path));
  // A folder that cannot be made: a file stands in its place.
  folder.Write("blocker", "x");
  LogCapture log;
  EXPECT_FALSE(game->SaveGame(folder.File("blocker/Game.sav")));
  EXPECT_TRUE(log.Contains("error while creating save file"));
}

TEST_F(GameSaveTest, NoSaveWhileDyingAndTheOldFileStays) {
  StartNewGame();
  const std::string path = SavePath("Keep.sav");
  ASSERT_TRUE(game->SaveGame(path));
  const std::string before = TempFolder::Read(path);
  game->Scene().playerData.credits = 555;
  game->Scene().deathTimer = 0.5f;
  EXPECT_FALSE(game->SaveGame(path));
  EXPECT_EQ(TempFolder::Read(path), before);
  EXPECT_FALSE(game->QuickSave());
  ASSERT_FALSE(game->Scene().messages.empty());
  EXPECT_EQ(game->Scene().messages.back().text, "Quicksave failed");
  EXPECT_EQ(game->Scene().messages.back().seconds, 2.5f);
}

TEST_F(GameSaveTest, QuickSaveShowsItsMessage) {
  StartNewGame();
  ASSERT_TRUE(game->QuickSave());
  ASSERT_EQ(game->Scene().messages.size(), 1u);
  EXPECT_EQ(game->Scene().messages.front().text, "Game quicksaved");
  EXPECT_EQ(ReadSaveGameInfo(AppPath("savegames\\QuickSave.sav")).name, "QuickSave");
}

TEST_F(GameSaveTest, TwoPlayerChunksMakeOneShip) {
  StartNewGame();
  const SaveGameSnapshot s = game->TakeSnapshot("Twice");
  ByteBuffer bytes = Written(s);
  MemoryStream in(bytes.Data(), bytes.Size(), kStreamRead);
  Chunk header, player;
  ASSERT_TRUE(header.Read(in));
  ASSERT_TRUE(player.Read(in));
  bytes = WithChunk(bytes, player);
  const std::string path = folder.Write("twice.sav", std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()));
  ASSERT_TRUE(game->LoadGame(path));
  EXPECT_EQ(CountOf(kObjectPlayerShip), 1u);
  EXPECT_EQ(CountOf(kObjectPlayer), 1u);
  EXPECT_EQ(game->Worlds().ParkedShip(), nullptr);
}

TEST_F(GameSaveTest, SwitchStatesOfTheOldGameDoNotSurviveALoad) {
  StartNewGame();
  const std::string path = SavePath("Clean.sav");
  ASSERT_TRUE(game->SaveGame(path));
  game->Scene().playerData.switchStates["WORLD"][6] = true;
  ASSERT_TRUE(game->LoadGame(path));
  EXPECT_TRUE(game->Scene().playerData.switchStates["WORLD"].empty());
}

// ---------------------------------------------------------------- ids of outside data

namespace {

// One world's id set, or no world at all when `ids` is empty.
Chunk IdSetChunk(uint16_t id, const std::vector<uint32_t>& ids) {
  Chunk chunk(id);
  // The buffer grows by exactly what each append adds; a set of many ids is laid into room
  // taken once, else every id would copy all the ids before it.
  chunk.bytes.Reserve(static_cast<uint32_t>(64 + 4 * ids.size()));
  u32s(chunk.bytes, {ids.empty() ? 0u : 1u});
  if (!ids.empty()) {
    chunk.bytes.AppendString("WORLD");
    u32s(chunk.bytes, {static_cast<uint32_t>(ids.size())});
    for (uint32_t v : ids) u32s(chunk.bytes, {v});
  }
  return chunk;
}

// A game in "WORLD": on foot (the ship parked beside) or flying (no walker); `collected` and
// `destroyed` hold the ids of that world.
std::string SaveListing(bool shipMode, const std::vector<uint32_t>& collected, const std::vector<uint32_t>& destroyed) {
  const Chunk header = ListedHeader();
  Chunk player(0x1001);
  ByteBuffer& p = player.bytes;
  u32s(p, {shipMode ? 1u : 0u});
  p.AppendString("WORLD");
  p.AppendU64(0);  // credits
  u32s(p, {shipMode ? 0u : 1u});
  floats(p, {shipMode ? 0.0f : -7.5f, shipMode ? 0.0f : 21.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
  u32s(p, {1});
  p.AppendString("WORLD");
  floats(p, {-5.5f, 21.5f, 0.4f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
  u32s(p, {4, 0});  // the story variables: a count of 0
  u32s(p, {100, 100, 100});

  Chunk switches(0x1015);
  u32s(switches.bytes, {0});
  const Chunk destroyedChunk = IdSetChunk(0x1010, destroyed);
  const Chunk collectedChunk = IdSetChunk(0x1011, collected);
  Chunk purchases(0x1012);
  u32s(purchases.bytes, {0});
  Chunk cards(0x1013);
  u32s(cards.bytes, {0});
  const Chunk opened = IdSetChunk(0x1014, {});
  return TextOf(FileOf({&header, &player, &switches, &destroyedChunk, &collectedChunk, &purchases, &cards, &opened}));
}

}  // namespace

// Ids of a savegame name objects of the world file. The walking player and the ship are made
// in play and carry none, so an id 0 in a set must leave them be, however the set is made.
TEST_F(GameSaveTest, IdsOfTheSavegameNeverTakeTheObjectsOfPlay) {
  std::vector<uint32_t> everyId(100000);
  for (uint32_t i = 0; i < everyId.size(); ++i) everyId[i] = i;
  struct Case {
    const char* what;
    bool shipMode;
    std::vector<uint32_t> collected, destroyed;
  };
  const Case cases[] = {
      {"collected 0, on foot", false, {0}, {}},
      {"destroyed 0, flying", true, {}, {0}},
      {"collected 0 to 99999, on foot", false, everyId, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game = std::make_unique<GSGame>();
    game->SetOwner(&stack);
    StartSavedGame(folder.Write("listed.sav", SaveListing(c.shipMode, c.collected, c.destroyed)));
    EXPECT_TRUE(engine.PostsOf("App.ChangeState").empty());
    ASSERT_NE(game->Scene().playerData.ship, nullptr);
    EXPECT_EQ(game->Scene().world.Ship(), game->Scene().playerData.ship);
    EXPECT_EQ(CountOf(kObjectPlayerShip), 1u);
    EXPECT_EQ(CountOf(kObjectPlayer), c.shipMode ? 0u : 1u);
    EXPECT_EQ(game->Scene().controlled, c.shipMode ? game->Scene().playerData.ship : game->Scene().playerData.player);
    ASSERT_NE(game->Scene().controlled, nullptr);
    // The first frame is seen from the cockpit in the ship, from the eyes on foot.
    const Vec3 eyes(0.0f, 0.0f, c.shipMode ? 0.0f : Walking::kEyeHeight);
    EXPECT_EQ(game->Scene().camera.GetPosition(), game->Scene().controlled->GetPosition() + eyes);
    if (c.collected.size() > 1) {
      EXPECT_EQ(FindId(1), nullptr);  // the world's own objects are taken
    }
    game->Exit();
  }
}

// ---------------------------------------------------------------- listing

namespace {

// The header chunk alone.
std::string HeaderOnlyFile() {
  const Chunk header = ListedHeader();
  return TextOf(FileOf({&header}));
}

const SaveGameInfo kListedHeader{"Listed", "Landing field", 1, 2, 2026, 3, 4, 5, 0.0f};

}  // namespace

// The list walks every chunk to the end of the file: a header wherever it stands is found, the
// last one wins, and the other chunks' payloads are passed over by their sizes, not read. A
// header is read as far as its chunk holds it: a number it lacks is 0, a string it cuts short
// keeps what the chunk holds.
TEST(SaveGameInfoTest, EveryChunkIsWalkedAndTheLastHeaderWins) {
  const Chunk listed = ListedHeader();
  Chunk later(0x1000);
  u32s(later.bytes, {9, 10, 2027, 11, 12, 13, 0});
  later.bytes.AppendString("Later");
  later.bytes.AppendString("Core");
  const SaveGameInfo kLaterHeader{"Later", "Core", 9, 10, 2027, 11, 12, 13, 0.0f};
  Chunk damaged(0x1000);  // its name runs past the chunk, its location is missing
  u32s(damaged.bytes, {1, 1, 1, 1, 1, 1, 0, 1000});
  const SaveGameInfo kDamagedHeader{"", "", 1, 1, 1, 1, 1, 1, 0.0f};
  Chunk cutName(0x1000);  // the name's count says 10, three characters follow
  u32s(cutName.bytes, {2, 3, 2028, 4, 5, 6, 0, 10});
  cutName.bytes.Append("Cut", 3);
  const SaveGameInfo kCutNameHeader{"Cut", "", 2, 3, 2028, 4, 5, 6, 0.0f};
  Chunk numbersOnly(0x1000);  // ends inside the year
  u32s(numbersOnly.bytes, {7, 8});
  numbersOnly.bytes.Append("\x01\x02", 2);
  const SaveGameInfo kNumbersOnlyHeader{"", "", 7, 8, 0, 0, 0, 0, 0.0f};
  const Chunk empty(0x1000);
  Chunk bulky(0x1001);  // passed over by its size
  const std::string filler(5000, '\x55');
  bulky.bytes.Append(filler.data(), static_cast<uint32_t>(filler.size()));
  Chunk unknown(0x1020);
  u32s(unknown.bytes, {7});
  const struct {
    const char* what;
    ByteBuffer file;
    SaveGameInfo header;
  } cases[] = {
      {"header first", FileOf({&listed, &bulky}), kListedHeader},
      {"header second", FileOf({&bulky, &listed}), kListedHeader},
      {"header last", FileOf({&unknown, &bulky, &unknown, &listed}), kListedHeader},
      {"two headers", FileOf({&listed, &bulky, &later}), kLaterHeader},
      {"a damaged header after a sound one", FileOf({&listed, &damaged}), kDamagedHeader},
      {"a sound header after a damaged one", FileOf({&damaged, &bulky, &listed}), kListedHeader},
      {"only a damaged header", FileOf({&bulky, &damaged}), kDamagedHeader},
      {"a name cut short", FileOf({&listed, &cutName}), kCutNameHeader},
      {"a header ending inside its numbers", FileOf({&listed, &numbersOnly}), kNumbersOnlyHeader},
      {"an empty header", FileOf({&listed, &empty}), SaveGameInfo()},
      {"no header", FileOf({&bulky, &unknown}), SaveGameInfo()},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadSaveGameInfo(folder.Write("walk.sav", TextOf(c.file))), c.header);
  }
  // Of the bulky chunk only its six header bytes are taken.
  const ByteBuffer file = FileOf({&bulky, &listed});
  CountingStream in(file.Data(), file.Size(), kStreamRead);
  SaveGameInfo info;
  ASSERT_TRUE(ReadSaveGameInfo(in, info));
  EXPECT_EQ(info, kListedHeader);
  EXPECT_EQ(in.taken, kChunkHeaderSize + kChunkHeaderSize + listed.bytes.Size());
}

// A savegame holds a handful of chunks. However many a file holds, the list reads no more of
// it than the most a savegame can hold; a file with more is listed with an empty header, so a
// folder of such files lists at once. The game's own savegames are read to their end.
TEST(SaveGameInfoTest, TheListReadsNoMoreChunksOfAFileThanASavegameHolds) {
  const Chunk listed = ListedHeader();
  const Chunk unknown(0x1020);
  Chunk smallHeader(0x1000);
  u32s(smallHeader.bytes, {1, 1, 2026, 1, 1, 1, 0, 0, 0});
  // `times` copies of `chunk`, then the listed header.
  const auto repeated = [&](const Chunk& chunk, uint32_t times) {
    return WithCopies(WithCopies(ByteBuffer(), chunk, times), listed, 1);
  };
  const struct {
    const char* what;
    ByteBuffer file;
    bool listed;
  } cases[] = {
      {"the most chunks a savegame holds, the header last", repeated(unknown, kMaxSaveGameChunks - 1), true},
      {"one chunk more", repeated(unknown, kMaxSaveGameChunks), false},
      {"100000 empty chunks before the header", repeated(unknown, 100000), false},
      {"100000 small header chunks, the listed one last", repeated(smallHeader, 100000), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CountingStream in(c.file.Data(), c.file.Size(), kStreamRead);
    SaveGameInfo info;
    LogCapture log;
    EXPECT_EQ(ReadSaveGameInfo(in, info), c.listed);
    EXPECT_EQ(info, c.listed ? kListedHeader : SaveGameInfo());
    EXPECT_LE(in.taken, kMaxSaveGameChunks * (kChunkHeaderSize + smallHeader.bytes.Size()) + listed.bytes.Size());
    EXPECT_LE(log.Lines().size(), 1u);
  }
  // Every savegame the game writes is read to its end.
  TempFolder folder;
  const SaveGameSnapshot s = FullSnapshot();
  EXPECT_EQ(ReadSaveGameInfo(folder.Write("game.sav", TextOf(Written(s)))), s.header);
}

// The list shows one line of a name and of a location: of a header whose name or location is
// longer it reads no more than that, passes over the rest by its length and reads on behind it.
TEST(SaveGameInfoTest, TheListReadsNoMoreOfANameThanItShows) {
  const std::string hugeName(16000000, 'N');
  const std::string longLocation(3000, 'L');
  const struct {
    const char* what;
    std::string name, location;
  } cases[] = {
      {"a 16 MB name", hugeName, "Alpha Sector"},
      {"a long location", "Listed", longLocation},
      {"both", hugeName, longLocation},
      {"a name just as long as the list reads", std::string(kListedTextBytes, 'x'), "Core"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Chunk header(kSaveChunkHeader);
    header.bytes.Reserve(static_cast<uint32_t>(64 + c.name.size() + c.location.size()));
    u32s(header.bytes, {1, 2, 2026, 3, 4, 5, 0});
    header.bytes.AppendString(c.name);
    header.bytes.AppendString(c.location);
    Chunk behind(0x1020);
    const ByteBuffer file = FileOf({&header, &behind, &header});
    CountingStream in(file.Data(), file.Size(), kStreamRead);
    SaveGameInfo info;
    ASSERT_TRUE(ReadSaveGameInfo(in, info));
    EXPECT_EQ(info, (SaveGameInfo{c.name.substr(0, kListedTextBytes), c.location.substr(0, kListedTextBytes), 1, 2, 2026,
                                  3, 4, 5, 0.0f}));
    // Per header chunk: its six bytes, seven numbers, two lengths and at most a line of each.
    EXPECT_LE(in.taken, 3 * kChunkHeaderSize + 2 * (7 * 4 + 2 * 4 + 2 * kListedTextBytes));
  }
}

// A file far larger than any savegame (here a sparse one of 3.75 GB behind a sound header) is
// refused without being read.
TEST(SaveGameInfoTest, AFileFarLargerThanASavegameIsRefused) {
  TempFolder folder;
  const std::string path = folder.Write("huge.sav", HeaderOnlyFile());
  std::error_code error;
  std::filesystem::resize_file(path, uint64_t{3840} * 1024 * 1024, error);
  ASSERT_FALSE(error) << error.message();
  LogCapture log;
  EXPECT_EQ(ReadSaveGameInfo(path), SaveGameInfo());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("ReadSaveGameInfo refused " + path));

  // The largest size is still listed: the header, then one chunk of an unknown kind that fills
  // the file (its payload sparse), passed over by its size.
  ByteBuffer bytes;
  bytes.Append(HeaderOnlyFile().data(), static_cast<uint32_t>(HeaderOnlyFile().size()));
  bytes.AppendU16(0x1020);
  bytes.AppendU32(static_cast<uint32_t>(kMaxSaveGameBytes - bytes.Size() - 4));
  folder.Write("huge.sav", TextOf(bytes));
  std::filesystem::resize_file(path, kMaxSaveGameBytes, error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(ReadSaveGameInfo(path), kListedHeader);
}

// ---------------------------------------------------------------- a test's own savegames

// Suites run side by side from one build folder; each runs from a program folder of its own and
// each test starts without savegames, so what one test saves no other test lists or loads.
TEST(OwnSavegamesTest, TheProgramFolderIsPrivateAndASavegameIsWritten) {
  const std::filesystem::path folder = std::filesystem::path(ProgramFolder()).parent_path();
  EXPECT_EQ(folder.filename().string().rfind(".run-", 0), 0u) << folder;
  EXPECT_FALSE(std::filesystem::exists(folder / "savegames"));
  std::filesystem::create_directories(folder / "savegames");
  std::ofstream(ToNativePath(AppPath("savegames\\QuickSave.sav"))) << "left behind";
  EXPECT_TRUE(std::filesystem::exists(folder / "savegames" / "QuickSave.sav"));
}

TEST(OwnSavegamesTest, TheNextTestFindsNoSavegameLeftBehind) {
  EXPECT_FALSE(std::filesystem::exists(ToNativePath(AppPath("savegames\\QuickSave.sav"))));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ProgramFolder()) / "savegames"));
}
