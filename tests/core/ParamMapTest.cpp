// ParamMap operations and its stream layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "engine/core/ParamMap.h"
#include "engine/core/Stream.h"

namespace {

TEST(ParamMap, IntegersAreDecimalTextAndReadBackThroughTheIntegerRules) {
  ParamMap map;
  ParamMap::SetInt(map, "Health", -25);
  map.SetInt("Power", 100);
  ParamMap::SetInt(map, "Power", 7);  // replaces
  EXPECT_EQ(map.at("Health"), "-25");
  EXPECT_EQ(map.at("Power"), "7");

  struct Case {
    const char* stored;
    int32_t expected;
  };
  // '#' and '0x' mark hexadecimal, and reading stops at the first non-digit. Only the low 32 bits
  // survive: 4294967297 is 2^32 + 1, so it reads as 1.
  const Case cases[] = {
      {"#10", 16}, {"0x1F", 31}, {"12abc", 12}, {"", 0}, {"4294967297", 1}, {"-2147483648", INT32_MIN},
      {" 5", 5},  // blanks go before the digits; only a leading '-' counts
  };
  for (const Case& c : cases) {
    map["Value"] = c.stored;
    EXPECT_EQ(ParamMap::GetInt(map, "Value"), c.expected) << c.stored;
  }
  EXPECT_EQ(ParamMap::GetInt(map, "Absent"), 0);
  EXPECT_EQ(ParamMap::GetString(map, "Absent"), "");
  EXPECT_EQ(map.GetString("Health"), "-25");
  map.SetString("PosX", "12.5");
  EXPECT_EQ(map.GetFloat("PosX"), 12.5f);
  EXPECT_EQ(map.GetFloat("Absent"), 0.0f);
  EXPECT_TRUE(map.find("Absent") == map.end());  // reading does not add keys
}

TEST(ParamMap, PointersKeepAllTheirBitsInDecimalText) {
  ParamMap map;
  int object = 0;
  // The pointer is written as its integer value in decimal, and reading that text back yields the
  // same address.
  map.SetPointer("GSGame", &object);
  EXPECT_EQ(map.at("GSGame"), std::to_string(reinterpret_cast<intptr_t>(&object)));
  EXPECT_EQ(map.GetPointer("GSGame"), &object);
  // An address with high bits set shows that the round trip through text keeps all 64 bits.
  auto* high = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7FFF12345678ABCDull));
  ParamMap::SetPointer(map, "High", high);
  EXPECT_EQ(ParamMap::GetPointer(map, "High"), high);
  EXPECT_EQ(map.GetPointer("Absent"), nullptr);
}

ParamMap Sample() {
  ParamMap map;
  map["Player.Handgun.Power"] = "3";
  map["Tank12"] = "";
  map["Name"] = "Hello World";
  return map;
}

TEST(ParamMap, WriteThenReadRoundTripsInKeyOrder) {
  ByteBuffer bytes;
  {
    // Mode 2 writes and appends into bytes; the stream goes out of scope before the bytes are
    // inspected.
    MemoryStream out(&bytes, 2);
    ASSERT_TRUE(ParamMap::Write(Sample(), out));
  }
  // u32 count, then u32-length-prefixed key and value per entry in key order.
  const std::string expectedStart = std::string("\x03\0\0\0", 4) + std::string("\x04\0\0\0", 4) + "Name";
  ASSERT_GE(bytes.Size(), expectedStart.size());
  // "Name" sorts before "Player.Handgun.Power" and "Tank12", so it is written first; only this
  // prefix is checked.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), expectedStart.size()), expectedStart);

  ParamMap back;
  // Read replaces the map's content, so the stale key must be gone for the comparison with Sample
  // to hold.
  back["Stale"] = "1";
  MemoryStream in(&bytes, 1);
  EXPECT_TRUE(back.Read(in));
  EXPECT_EQ(back, Sample());
}

TEST(ParamMap, ReadOfCutDataKeepsWhatArrivedAndReportsIt) {
  ByteBuffer bytes;
  {
    MemoryStream out(&bytes, 2);
    ASSERT_TRUE(Sample().Write(out));
  }
  const std::string whole(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
  // Cut inside the third entry's value: the first two entries are kept.
  const std::string cut = whole.substr(0, whole.size() - 2);
  ParamMap back;
  MemoryStream in(cut.data(), static_cast<uint32_t>(cut.size()), 1);
  EXPECT_FALSE(ParamMap::Read(back, in));
  EXPECT_EQ(back.size(), 2u);
  EXPECT_EQ(back.GetString("Name"), "Hello World");

  // A count far beyond the data ends at the stream's end without reserving anything.
  const std::string huge = std::string("\xff\xff\xff\xff", 4) + std::string("\x01\0\0\0", 4) + "k" +
                           std::string("\x01\0\0\0", 4) + "v";
  MemoryStream hugeIn(huge.data(), static_cast<uint32_t>(huge.size()), 1);
  // back held two entries before this read, and only k=v remains, so each read starts from an
  // empty map.
  EXPECT_FALSE(ParamMap::Read(back, hugeIn));
  EXPECT_EQ(back, (ParamMap{{"k", "v"}}));

  // A stream over no block is not open, so Read fails and leaves the map empty.
  MemoryStream empty(nullptr, 0, 1);
  EXPECT_FALSE(ParamMap::Read(back, empty));
  EXPECT_TRUE(back.empty());
}

}  // namespace
