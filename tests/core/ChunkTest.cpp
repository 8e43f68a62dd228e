/*
 * Checks the chunk format against exact bytes and against damaged, truncated and oversized input
 * read from files, from memory and from a stream that cannot report its size. The format is a
 * two-byte id and a four-byte payload size, both little-endian, followed by the payload. Helpers
 * turn buffers into strings so payloads compare byte for byte. Two local streams stand in for a
 * source with no position and a sink with limited room. Other tests cover nested chunks read back
 * through each parent's memory stream, bounded copying while a payload grows, and write failures
 * being reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Chunk.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Builds the string from Data and Size rather than as a C string, so embedded zero bytes are
// compared too.
std::string Bytes(const ByteBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Size()); }

Chunk Make(uint16_t id, const std::string& payload) {
  Chunk c(id);
  c.bytes.Append(payload.data(), static_cast<uint32_t>(payload.size()));
  return c;
}

// Serializes into a fresh buffer through a write-mode memory stream; a failed Write is flagged by
// the expectation, but the bytes written so far are still returned.
std::string Written(const Chunk& c) {
  ByteBuffer out;
  MemoryStream s(&out, kStreamWrite);
  EXPECT_TRUE(c.Write(s));
  return Bytes(out);
}

// A stream that knows neither its size nor its position, and records how much each read asks.
class UnsizedStream : public Stream {
 public:
  explicit UnsizedStream(std::string bytes) : bytes_(std::move(bytes)) {}
  // Serves the bytes in order, never more than remain, and sets the end flag once a request comes
  // back short, as a file would.
  uint32_t Read(void* buffer, uint32_t count) override {
    // Kept so tests can check that a reader trusting a declared size never asks for all of it in
    // one call.
    largestRequest = std::max(largestRequest, count);
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(bytes_.size() - at_));
    std::copy_n(bytes_.data() + at_, n, static_cast<char*>(buffer));
    at_ += n;
    eof_ = n < count;
    return n;
  }
  // Reporting no position leaves a reader unable to compare a declared size with what remains.
  uint64_t Tell() const override { return kStreamNoPosition; }
  uint32_t largestRequest = 0;

 private:
  std::string bytes_;
  size_t at_ = 0;
};

// A stream that takes only the first `room` bytes written to it.
class FullStream : public Stream {
 public:
  explicit FullStream(uint32_t room) : room_(room) {}
  uint32_t Read(void*, uint32_t) override { return 0; }
  // Accepts bytes until the room is spent, then returns short counts; with room 5, a 13-byte write
  // takes 5 and every later write takes 0.
  uint32_t Write(const void*, uint32_t count) override {
    const uint32_t n = std::min(count, room_);
    room_ -= n;
    return n;
  }

 private:
  uint32_t room_;
};

}  // namespace

TEST(Chunk, OnDiskBytesAreExact) {
  // Example from the first case: id 0x1010 gives 10 10, a two-byte payload gives size 02 00 00 00,
  // then the payload follows, eight bytes in all; an empty payload leaves the six-byte header
  // alone.
  const struct {
    uint16_t id;
    std::string payload;
    std::string bytes;
  } cases[] = {
      {0x1010, "\x01\x02", std::string("\x10\x10\x02\x00\x00\x00\x01\x02", 8)},
      {0x0100, "", std::string("\x00\x01\x00\x00\x00\x00", 6)},
      {0xFFFF, "abc", std::string("\xFF\xFF\x03\x00\x00\x00" "abc", 9)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(Make(c.id, c.payload)), c.bytes) << c.id;
    MemoryStream in(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), kStreamRead);
    Chunk read;
    EXPECT_TRUE(read.Read(in)) << c.id;
    EXPECT_EQ(read.Id(), c.id);
    EXPECT_EQ(Bytes(read.bytes), c.payload);
    // A second Read at the exact end must fail, showing that nothing past the chunk was consumed.
    EXPECT_FALSE(read.Read(in)) << "the stream ended exactly after the chunk";
  }
}

TEST(Chunk, DamagedSequencesEndTheRead) {
  // Each stream holds one good chunk "ok" and then the damage.
  const std::string good("\x01\x00\x02\x00\x00\x00" "ok", 8);
  // Truncation inside the header ends the read silently, while a header whose size cannot be met
  // logs one line; the size 0xFFFFFFFF must be refused like any other unmet size.
  const struct {
    const char* name;
    std::string tail;
    bool logs;
  } cases[] = {
      {"nothing more", "", false},
      {"end inside the id", "\x05", false},
      {"end inside the size", std::string("\x05\x00\x0A\x00", 4), false},
      {"payload cut short", std::string("\x05\x00\x0A\x00\x00\x00" "abcd", 10), true},
      {"hostile size", std::string("\x05\x00\xFF\xFF\xFF\xFF" "abcd", 10), true},
      {"size just one too big", std::string("\x05\x00\x03\x00\x00\x00" "ab", 8), true},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const std::string all = good + c.tail;
    const std::string path = folder.Write("damaged.dat", all);
    FileStream file(path, kStreamRead);
    MemoryStream memory(all.data(), static_cast<uint32_t>(all.size()), kStreamRead);
    UnsizedStream unsized(all);
    // Each damaged input goes through a file, a sized memory stream and the unsized stream, so the
    // refusal holds whether or not the stream can report its size and position.
    for (Stream* s : std::vector<Stream*>{&file, &memory, &unsized}) {
      LogCapture log;
      Chunk chunk;
      ASSERT_TRUE(chunk.Read(*s)) << c.name;
      EXPECT_EQ(Bytes(chunk.bytes), "ok");
      EXPECT_FALSE(chunk.Read(*s)) << c.name;
      // A failed Read leaves the payload empty, holding neither the good chunk's bytes nor a
      // partial tail.
      EXPECT_TRUE(chunk.bytes.IsEmpty()) << c.name;
      EXPECT_EQ(log.Lines().size(), c.logs ? 1u : 0u) << c.name;
    }
    // Without a known size the payload is fetched in steps of at most 64 KiB, so even the
    // 0xFFFFFFFF size never becomes one huge request.
    EXPECT_LE(unsized.largestRequest, 64u * 1024) << c.name << ": a false size reserves at most one step";
  }
}

TEST(Chunk, RefusalNamesTheChunk) {
  LogCapture log;
  // Id bytes 34 12 read as 0x1234, that is 4660; size bytes 00 00 00 80 read as 0x80000000, that
  // is 2147483648; no payload follows, so the log reports 0 remaining.
  const std::string bytes("\x34\x12\x00\x00\x00\x80", 6);
  MemoryStream s(bytes.data(), 6, kStreamRead);
  Chunk c;
  EXPECT_FALSE(c.Read(s));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Chunk::Read Chunk 4660 declares 2147483648 bytes, only 0 remain\n");
}

TEST(Chunk, ALargePayloadFromAnUnsizedStreamArrivesWhole) {
  // 200000 bytes exceed one 65536-byte step, so the reader must loop over several steps; the i*7
  // pattern makes a misplaced or repeated step visible.
  std::string payload(200000, '\0');
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
  const std::string bytes = Written(Make(9, payload));
  UnsizedStream s(bytes);
  Chunk c;
  ASSERT_TRUE(c.Read(s));
  EXPECT_EQ(Bytes(c.bytes), payload);
}

TEST(Chunk, NestedChunksRoundTripThroughAFile) {
  Chunk parent(0x100);
  parent.AppendChunk(Make(0x300, "abc"));
  parent.AppendChunk(Make(0x400, "defgh"));
  // Each appended child adds its six-byte header plus its payload: 6+3 and 6+5, twenty bytes.
  EXPECT_EQ(parent.bytes.Size(), 6u + 3 + 6 + 5);
  Chunk empty(0x101);

  TempFolder folder;
  const std::string path = folder.File("WORLD.dat");
  {
    FileStream out(path, kStreamWrite);
    EXPECT_TRUE(parent.Write(out));
    EXPECT_TRUE(empty.Write(out));
  }
  // The parent header takes 6 bytes, its payload 20, then the empty chunk adds a bare 6-byte
  // header: 32 in all.
  EXPECT_EQ(TempFolder::Read(path).size(), 6u + 20 + 6);

  FileStream in(path, kStreamRead);
  std::vector<std::pair<uint16_t, std::string>> seen;
  Chunk top;
  // Top-level chunks are read from the file, and each payload is walked as a stream of its own;
  // the empty chunk's inner walk ends at once.
  while (top.Read(in)) {
    seen.emplace_back(top.Id(), "");
    MemoryStream inner = top.AsMemoryStream();
    Chunk child;
    while (child.Read(inner)) seen.emplace_back(child.Id(), Bytes(child.bytes));
  }
  const std::vector<std::pair<uint16_t, std::string>> expected = {
      {0x100, ""}, {0x300, "abc"}, {0x400, "defgh"}, {0x101, ""}};
  EXPECT_EQ(seen, expected);
}

// A parent of many children (a tile of thousands of blocks, a world of thousands of objects)
// copies its payload a bounded number of times while it grows, not once per child.
TEST(Chunk, AppendingManyChildrenCopiesThePayloadABoundedNumberOfTimes) {
  const Chunk child = Make(0x202, std::string(52, 'b'));
  Chunk parent(0x201);
  const uint64_t before = ByteBuffer::BytesCopiedByGrowth();
  // 5000 children of 58 bytes make 290000; the limit of twice the final size holds only if
  // capacity grows geometrically rather than once per append.
  for (int i = 0; i < 5000; ++i) parent.AppendChunk(child);
  const uint64_t copied = ByteBuffer::BytesCopiedByGrowth() - before;
  ASSERT_EQ(parent.bytes.Size(), 5000u * (6 + 52));
  EXPECT_LE(copied, 2 * parent.bytes.Size());
  // The last child begins at 58*4999; its header is id 02 02 and size 52, that is 34 00 00 00.
  EXPECT_EQ(Bytes(parent.bytes).substr(58 * 4999), std::string("\x02\x02\x34\x00\x00\x00", 6) + std::string(52, 'b'));
}

TEST(Chunk, AppendingItselfCopiesTheOldPayload) {
  Chunk c = Make(7, "xy");
  // The appended header and payload describe the payload as it stood before the append: "xy", then
  // id 7, size 2 and "xy", ten bytes.
  c.AppendChunk(c);
  EXPECT_EQ(Bytes(c.bytes), std::string("xy\x07\x00\x02\x00\x00\x00xy", 10));
}

TEST(Chunk, PayloadFieldsReadThroughTheMemoryStream) {
  Chunk c(1);
  c.bytes.AppendS32(-3);
  c.bytes.AppendFloat(2.5f);
  c.bytes.AppendString("Sector Name");
  MemoryStream s = c.AsMemoryStream();
  EXPECT_EQ(s.ReadS32(), -3);
  EXPECT_EQ(s.ReadFloat(), 2.5f);
  EXPECT_EQ(s.ReadString(), "Sector Name");
  // Reading past the end returns 0 and sets end of stream instead of failing loudly.
  EXPECT_EQ(s.ReadInt(), 0u) << "a short read of a number gives 0";
  EXPECT_TRUE(s.IsEOF());
}

TEST(Chunk, AFailedWriteIsReported) {
  const Chunk c = Make(2, "payload");
  // "payload" needs 6 + 7 = 13 bytes, so each of these rooms, 12 included, cuts the write short;
  // each must fail and log a line naming Chunk::Write.
  for (uint32_t room : {0u, 1u, 5u, 12u}) {
    LogCapture log;
    FullStream s(room);
    EXPECT_FALSE(c.Write(s)) << room;
    EXPECT_TRUE(log.Contains("Chunk::Write")) << room;
  }
  FullStream exact(13);
  EXPECT_TRUE(c.Write(exact));

  TempFolder folder;
  // Streams opened only for reading refuse the write, whether they are backed by a file or by
  // memory.
  FileStream readOnly(folder.Write("r.dat", "x"), kStreamRead);
  EXPECT_FALSE(c.Write(readOnly));
  const char block[1] = {0};
  MemoryStream reading(block, 1, kStreamRead);
  EXPECT_FALSE(c.Write(reading));
}
