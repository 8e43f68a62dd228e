// Reads shared by both streams, run once over a file and once over a memory block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Stream.h"
#include "support/TempFolder.h"

namespace {

// Which stream class a parameterised test runs over.
enum class Kind { File, Memory };

const char* KindName(Kind kind) { return kind == Kind::File ? "File" : "Memory"; }
// Lets gtest print the parameter by name in failure messages.
void PrintTo(Kind kind, std::ostream* os) { *os << KindName(kind); }

class StreamReads : public ::testing::TestWithParam<Kind> {
 protected:
  // A read stream over exactly these bytes.
  Stream& Over(const std::string& bytes) {
    // The memory stream points into bytes_, so the copy must live in the fixture as long as the
    // stream does; a later call to Over replaces both.
    bytes_ = bytes;
    if (GetParam() == Kind::File) {
      // The file variant writes the bytes into a file in the temporary folder and opens that file
      // for reading.
      stream_ = std::make_unique<FileStream>(folder_.Write("in.bin", bytes), kStreamRead);
    } else {
      stream_ = std::make_unique<MemoryStream>(bytes_.data(), static_cast<uint32_t>(bytes_.size()), kStreamRead);
    }
    // The reference is owned by stream_ and stays valid only until the next call to Over.
    return *stream_;
  }

  TempFolder folder_;
  std::string bytes_;
  std::unique_ptr<Stream> stream_;
};

// Every TEST_P below runs twice, once named File and once named Memory.
INSTANTIATE_TEST_SUITE_P(Both, StreamReads, ::testing::Values(Kind::File, Kind::Memory),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST_P(StreamReads, TypedReadsAreLittleEndianAndZeroWhenShort) {
  Stream& s = Over(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10));
  // Little-endian: the bytes 01 02 03 04 make 0x04030201.
  EXPECT_EQ(s.ReadInt(), 0x04030201u);
  EXPECT_FALSE(s.IsEOF());
  EXPECT_EQ(s.ReadInt(), 0x08070605u);
  EXPECT_EQ(s.ReadInt(), 0u);  // only 2 bytes left: they are consumed, the value is 0
  EXPECT_TRUE(s.IsEOF());
  EXPECT_EQ(s.Tell(), 10u);
  EXPECT_EQ(s.ReadU8(), 0u);
  EXPECT_TRUE(s.IsEOF());
}

TEST_P(StreamReads, EveryTypedReadOfAShortStreamYieldsZero) {
  struct Case {
    const char* name;
    uint32_t available;
    uint64_t (*read)(Stream&);
  };
  // Each case leaves one byte fewer than the read needs, such as 0 for 1 byte, 3 for 4 and 7 for
  // 8. Every read must give zero and set EOF. ReadFloat is mapped to 0 or 1 so that all cases
  // share one return type.
  const Case cases[] = {
      {"ReadU8", 0, [](Stream& s) -> uint64_t { return s.ReadU8(); }},
      {"ReadU16", 1, [](Stream& s) -> uint64_t { return s.ReadU16(); }},
      {"ReadInt", 3, [](Stream& s) -> uint64_t { return s.ReadInt(); }},
      {"ReadU32", 3, [](Stream& s) -> uint64_t { return s.ReadU32(); }},
      {"ReadS32", 3, [](Stream& s) -> uint64_t { return static_cast<uint32_t>(s.ReadS32()); }},
      {"ReadU64", 7, [](Stream& s) -> uint64_t { return s.ReadU64(); }},
      {"ReadFloat", 3, [](Stream& s) -> uint64_t { return s.ReadFloat() == 0.0f ? 0 : 1; }},
  };
  for (const Case& c : cases) {
    Stream& s = Over(std::string(c.available, '\x7F'));
    EXPECT_EQ(c.read(s), 0u) << c.name;
    EXPECT_TRUE(s.IsEOF()) << c.name;
  }
}

TEST_P(StreamReads, StringCountLongerThanTheStreamGivesWhatIsThere) {
  // The count says 10 but only 6 bytes follow; ReadString returns the 6 it got and replaces the
  // old text.
  Stream& s = Over(std::string("\x0A\x00\x00\x00" "abcdef", 10));
  std::string text = "old";
  EXPECT_EQ(s.ReadString(text), 6u);
  EXPECT_EQ(text, "abcdef");
  EXPECT_TRUE(s.IsEOF());

  Stream& cut = Over(std::string("\x05\x00", 2));  // ends inside the count
  EXPECT_EQ(cut.ReadString(text), 0u);
  EXPECT_EQ(text, "");

  // A count of 0xFFFFFFFF over 2 bytes still yields just those 2 bytes.
  Stream& hostile = Over(std::string("\xFF\xFF\xFF\xFF" "ab", 6));
  EXPECT_EQ(hostile.ReadPString(), "ab");
}

TEST_P(StreamReads, WideStringsAreSixteenBitUnits) {
  // Each wide string is a 4-byte unit count followed by 2-byte little-endian units, so E4 00 is
  // U+00E4.
  Stream& s = Over(std::string("\x02\x00\x00\x00" "A\x00\xE4\x00" "\x03\x00\x00\x00" "B\x00" "C", 15));
  EXPECT_EQ(s.ReadWString(), u"A\u00E4");
  std::u16string text;
  EXPECT_EQ(s.ReadWString(text), 1u);  // the lone last byte makes no unit
  EXPECT_EQ(text, u"B");
}

TEST_P(StreamReads, LinesDropCarriageReturnsAndALastLineCounts) {
  // A CR before an LF is dropped, and the empty line between them counts as a line. The last line,
  // without a line feed, still returns true. After that, reads return false with an empty line.
  Stream& s = Over("one\r\n\r\ntwo\nabc");
  std::string line;
  const struct {
    bool result;
    const char* text;
  } expected[] = {{true, "one"}, {true, ""}, {true, "two"}, {true, "abc"}, {false, ""}, {false, ""}};
  for (const auto& e : expected) {
    EXPECT_EQ(s.ReadLine(line), e.result) << e.text;
    EXPECT_EQ(line, e.text);
  }
}

TEST_P(StreamReads, WideLines) {
  // Wide lines use 16-bit units, CR and LF included.
  Stream& s = Over(std::string("a\x00\r\x00\n\x00" "b\x00", 8));
  std::u16string line;
  EXPECT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line, u"a");
  EXPECT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line, u"b");
  EXPECT_FALSE(s.ReadLine(line));
}

TEST_P(StreamReads, BoundedLinesLoseTheCharacterAtTheLimit) {
  // Two reads per case: the first with `capacity`, the second with room to spare.
  const struct {
    const char* input;
    uint32_t capacity;
    const char* first;
    const char* second;
  } cases[] = {
      {"abcdef\nxy", 4, "abc", "ef"},  // 'd' met the limit and is lost
      {"ab\r\ncd", 8, "ab", "cd"},
      {"abc", 4, "abc", ""},  // end of stream: an empty text, still true
      {"", 4, "", ""},
      {"abc\nd", 1, "", "bc"},  // no room at all: 'a' is read and lost
  };
  for (const auto& c : cases) {
    Stream& s = Over(c.input);
    char buffer[16];
    // Filling with '#' shows that each text ends with a terminator written by ReadLine, not with
    // leftover zeros.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_TRUE(s.ReadLine(buffer, c.capacity)) << c.input;
    EXPECT_STREQ(buffer, c.first) << c.input;
    EXPECT_TRUE(s.ReadLine(buffer, sizeof(buffer))) << c.input;
    EXPECT_STREQ(buffer, c.second) << c.input;
  }
}

TEST_P(StreamReads, ZeroTerminatedTexts) {
  const struct {
    std::string input;
    uint32_t capacity;
    const char* text;
    uint32_t result;
  } cases[] = {
      {std::string("name\0rest", 9), 16, "name", 5},
      {"abcdef", 4, "abc", 4},  // cut at the capacity
      {"ab", 16, "ab", 3},      // the end of the stream ends it
      {"", 16, "", 1},
  };
  for (const auto& c : cases) {
    Stream& s = Over(c.input);
    char buffer[16];
    // Here the result is the text's length plus one in every case, whether a zero byte, the
    // capacity or the end of the stream ended the text.
    EXPECT_EQ(s.ReadCString(buffer, c.capacity), c.result) << c.input;
    EXPECT_STREQ(buffer, c.text) << c.input;
  }
}

}  // namespace
