#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "support/LogCapture.h"

namespace {

std::string Bytes(const ByteBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Size()); }

}  // namespace

TEST(ByteBuffer, AppendsLittleEndianAndGrowsExactly) {
  ByteBuffer b;
  EXPECT_EQ(b.Data(), nullptr);
  EXPECT_TRUE(b.IsEmpty());
  b.AppendU16(0x0102);
  EXPECT_EQ(b.Capacity(), 2u);
  b.AppendU32(0x03040506);
  EXPECT_EQ(b.Capacity(), 6u);
  b.AppendU64(0x0708090A0B0C0D0Eull);
  b.AppendString("hi");
  b.Append(nullptr, 5);
  b.Append("x", 0);
  EXPECT_EQ(b.Size(), 2u + 4 + 8 + 4 + 2);
  EXPECT_EQ(b.Capacity(), b.Size());
  EXPECT_EQ(Bytes(b), std::string("\x02\x01\x06\x05\x04\x03\x0E\x0D\x0C\x0B\x0A\x09\x08\x07"
                                  "\x02\x00\x00\x00hi",
                                  20));
}

TEST(ByteBuffer, SizedConstructorAndReserveZeroFill) {
  ByteBuffer b(5);
  EXPECT_EQ(b.Size(), 5u);
  EXPECT_EQ(b.Capacity(), 5u);
  EXPECT_EQ(Bytes(b), std::string(5, '\0'));

  ByteBuffer r;
  r.Append("abc", 3);
  r.Reserve(8);
  EXPECT_EQ(r.Size(), 3u);
  EXPECT_EQ(r.Capacity(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Data()), 8), std::string("abc\0\0\0\0\0", 8));
  const uint8_t* block = r.Data();
  r.Reserve(4);  // below the capacity: nothing changes
  EXPECT_EQ(r.Data(), block);
  EXPECT_EQ(r.Capacity(), 8u);
}

TEST(ByteBuffer, TruncateGrowsThroughReserveAndShrinksInPlace) {
  ByteBuffer b;
  b.Append("abcdef", 6);
  b.Truncate(2);
  EXPECT_EQ(Bytes(b), "ab");
  EXPECT_EQ(b.Capacity(), 6u);
  b.Truncate(4);  // within the block: the earlier bytes are still there
  EXPECT_EQ(Bytes(b), "abcd");
  b.Truncate(8);  // beyond it: a new block keeps the used bytes, zeros behind them
  EXPECT_EQ(Bytes(b), std::string("abcd\0\0\0\0", 8));
}

// MakeRoom is the writers' way round the exact growth: room for what comes, at least doubling
// the block when it must grow, and nothing when the room is there; the appends stay exact.
TEST(ByteBuffer, MakeRoomAtLeastDoublesAndKeepsTheBytes) {
  ByteBuffer b;
  b.Append("abcd", 4);
  const uint64_t before = ByteBuffer::BytesCopiedByGrowth();
  ASSERT_TRUE(b.MakeRoom(1));
  EXPECT_EQ(b.Capacity(), 8u);  // doubled
  EXPECT_EQ(Bytes(b), "abcd");
  ASSERT_TRUE(b.MakeRoom(20));
  EXPECT_EQ(b.Capacity(), 24u);  // more than double asked for
  const uint8_t* block = b.Data();
  ASSERT_TRUE(b.MakeRoom(20));
  EXPECT_EQ(b.Data(), block);  // the room is there
  EXPECT_EQ(ByteBuffer::BytesCopiedByGrowth() - before, 8u);  // the four bytes, twice
  b.Append("efgh", 4);
  EXPECT_EQ(b.Capacity(), 24u);
  EXPECT_EQ(Bytes(b), "abcdefgh");

  ByteBuffer full;
  full.Append("x", 1);
  LogCapture log;
  EXPECT_FALSE(full.MakeRoom(UINT32_MAX));
  EXPECT_EQ(Bytes(full), "x");
  EXPECT_TRUE(log.Contains("ByteBuffer::MakeRoom"));
}

TEST(ByteBuffer, TruncateFrontMovesTheRestOrRefuses) {
  LogCapture log;
  ByteBuffer b;
  b.Append("abcde", 5);
  EXPECT_TRUE(b.TruncateFront(2));
  EXPECT_EQ(Bytes(b), "cde");
  EXPECT_FALSE(b.TruncateFront(5));
  EXPECT_EQ(Bytes(b), "cde");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "ByteBuffer::TruncateFront Trying to trunc 5 bytes of 3\n");
  EXPECT_TRUE(b.TruncateFront(3));
  EXPECT_TRUE(b.IsEmpty());
}

TEST(ByteBuffer, AppendOfItselfSurvivesTheReallocation) {
  ByteBuffer b;
  b.Append("xyz", 3);
  b.AppendBuffer(b);
  EXPECT_EQ(Bytes(b), "xyzxyz");
  b.Reserve(20);
  b.Append(b.Data() + 1, 2);  // in place, no reallocation
  EXPECT_EQ(Bytes(b), "xyzxyzyz");
}

TEST(ByteBuffer, CopiesAreDeepAndClearFrees) {
  ByteBuffer a;
  a.Append("abc", 3);
  ByteBuffer copy = a;
  copy.Data()[0] = 'X';
  EXPECT_EQ(Bytes(a), "abc");
  ByteBuffer moved = std::move(copy);
  EXPECT_EQ(Bytes(moved), "Xbc");
  a.Clear();
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Capacity(), 0u);
}
