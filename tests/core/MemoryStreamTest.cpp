/*
 * Checks MemoryStream over three kinds of backing: an outside ByteBuffer that a writing stream
 * appends to, a block of bytes that a reading stream only reads, and a buffer of the stream's own
 * when it is given none. Each test builds a stream, drives it through writes, reads, seeks or
 * opens, and compares the returned counts, positions and flags. The last test writes into a
 * ByteBuffer with one stream and reads it back through a second stream over the same buffer, so
 * the layout the writers produce is the one the readers expect.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Stream.h"

namespace {

// Copies the buffer's bytes into a string so that embedded zero bytes compare exactly.
std::string Bytes(const ByteBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Size()); }

}  // namespace

TEST(MemoryStream, WritingToAnOutsideBufferAppendsBehindItsContent) {
  ByteBuffer buffer;
  buffer.Append("head", 4);
  {
    MemoryStream s(&buffer, kStreamWrite);
    EXPECT_TRUE(s.IsOpen());
    // A writing stream on an outside buffer starts at that buffer's end: the 4 bytes of "head" put
    // Tell at 4.
    EXPECT_EQ(s.Tell(), 4u);
    EXPECT_EQ(s.WriteU16(0x0201), 2u);
    // WriteString stores a 4-byte little-endian length and then the characters, so 4 + 2 = 6
    // bytes, and 4 + 2 + 6 = 12 bytes in all.
    EXPECT_EQ(s.WriteString("ab"), 6u);
    EXPECT_EQ(s.Size(), 12u);
    EXPECT_EQ(s.Tell(), 12u);
    char b[1];
    EXPECT_EQ(s.Read(b, 1), 0u);  // a writing stream never reads
    EXPECT_TRUE(s.IsEOF());
    // A writing stream refuses to seek and returns -1.
    EXPECT_EQ(s.Seek(0, kSeekBegin), -1);
  }
  EXPECT_EQ(Bytes(buffer), std::string("head\x01\x02\x02\x00\x00\x00" "ab", 12));  // the stream left it alone
}

TEST(MemoryStream, WritingWithoutABufferFillsItsOwn) {
  MemoryStream s(nullptr, 0, kStreamWrite);
  EXPECT_TRUE(s.IsOpen());
  EXPECT_EQ(s.WriteInt(7), 4u);
  // WriteInt lays the value out low byte first.
  EXPECT_EQ(Bytes(s.OwnBuffer()), std::string("\x07\x00\x00\x00", 4));
  EXPECT_EQ(s.Tell(), 4u);
  EXPECT_TRUE(s.Flush());
}

TEST(MemoryStream, WritesThatStoreNothingReportNothing) {
  const char block[4] = {1, 2, 3, 4};
  MemoryStream reading(block, 4, kStreamRead);
  // A reading stream stores nothing and reports 0, and its position stays at the start, so the
  // first byte still reads as 1.
  EXPECT_EQ(reading.Write("xy", 2), 0u);
  EXPECT_EQ(reading.ReadU8(), 1);
  MemoryStream closed;
  EXPECT_EQ(closed.WriteU32(1), 0u);
  MemoryStream writing(nullptr, 0, kStreamWrite);
  writing.Close();
  EXPECT_EQ(writing.WriteU8(1), 0u);
}

TEST(MemoryStream, SeekStaysInsideTheBlock) {
  const std::string block = "0123456789";
  MemoryStream s(block.data(), 10, kStreamRead);
  // Starting at 4 lets the first case, a failed seek, show that Tell stays where it was.
  s.Seek(4, kSeekBegin);
  const struct {
    int64_t offset;
    int32_t origin;
    int64_t result;
    uint64_t tell;
  } cases[] = {
      {11, kSeekBegin, -1, 4}, {10, kSeekBegin, 10, 10}, {-1, kSeekBegin, -1, 10}, {-3, kSeekCurrent, 7, 7},
      {4, kSeekCurrent, -1, 7}, {-2, kSeekEnd, 8, 8},    {1, kSeekEnd, -1, 8},     {0, kSeekEnd, 10, 10},
      {0, 9, -1, 10},
  };
  // Each case starts from the position the one before left. From 10, -3 relative to the current
  // position lands on 7; from 7, +4 would pass 10 and fails; an offset from the end must be 0 or
  // below.
  for (const auto& c : cases) {
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
    EXPECT_EQ(s.Tell(), c.tell) << c.offset << "/" << c.origin;
  }
}

TEST(MemoryStream, EofClearsOnlyOnAFullRead) {
  const std::string block = "abc";
  MemoryStream s(block.data(), 3, kStreamRead);
  char b[4];
  EXPECT_EQ(s.Read(b, 4), 3u);
  EXPECT_TRUE(s.IsEOF());
  EXPECT_EQ(s.Read(b, 1), 0u);
  EXPECT_TRUE(s.IsEOF());
  s.Seek(0, kSeekBegin);
  EXPECT_TRUE(s.IsEOF()) << "a seek leaves the flag";
  // Only a read that gets every byte it asked for clears the flag.
  EXPECT_EQ(s.Read(b, 2), 2u);
  EXPECT_FALSE(s.IsEOF());
}

TEST(MemoryStream, OpenRules) {
  const std::string block = "abc";
  MemoryStream s;
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.Tell(), kStreamNoPosition);
  EXPECT_TRUE(s.OpenMemory(block.data(), 3, kStreamRead));
  EXPECT_FALSE(s.OpenMemory(block.data(), 3, kStreamRead)) << "a block is already set";
  s.Close();
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.Mode(), 0u);

  EXPECT_FALSE(s.OpenMemory(block.data(), 0, kStreamRead)) << "an empty block does not open";
  s.Close();
  EXPECT_FALSE(s.OpenMemory(nullptr, 3, kStreamRead)) << "no block, nothing to read";
  // Modes 3 and 0 are both refused.
  EXPECT_FALSE(s.OpenMemory(block.data(), 3, 3));
  EXPECT_FALSE(s.OpenMemory(block.data(), 3, 0));

  ByteBuffer empty;
  // A reading stream over an empty buffer does not open, just as an empty block does not.
  MemoryStream e(&empty, kStreamRead);
  EXPECT_FALSE(e.IsOpen());
  ByteBuffer some;
  some.Append("xy", 2);
  MemoryStream r(&some, kStreamRead);
  EXPECT_TRUE(r.IsOpen());
  EXPECT_EQ(r.ReadU16(), 'x' | ('y' << 8));
  EXPECT_FALSE(MemoryStream().OpenBuffer(nullptr, kStreamWrite));
}

TEST(MemoryStream, WrittenBytesReadBackThroughASecondStream) {
  ByteBuffer buffer;
  MemoryStream w(&buffer, kStreamWrite);
  w.WriteFloat(-0.25f);
  w.WriteU64(1ull << 40);
  w.WriteWString(u"\u20AC");
  w.WriteLine("x");
  // The second stream reads from the start of the same buffer the first one wrote into.
  MemoryStream r(&buffer, kStreamRead);
  EXPECT_EQ(r.ReadFloat(), -0.25f);
  EXPECT_EQ(r.ReadU64(), 1ull << 40);
  EXPECT_EQ(r.ReadWString(), u"\u20AC");
  std::string line;
  EXPECT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, "x");
  // After the last read the position equals the size, so the reads consumed exactly what was
  // written.
  EXPECT_EQ(r.Tell(), r.Size());
}
