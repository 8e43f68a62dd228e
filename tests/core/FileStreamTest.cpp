/*
 * Exercises the POSIX file stream's 256-byte read cache, checking its refills through the
 * descriptor's offset while Tell reports the logical position. Further tests cover open modes and
 * missing files, and the refusal of FIFOs, directories and device files without blocking. Seeking,
 * copying and every field writer are also covered, each written value read back. Path tests show
 * that backslashes become slashes, also in UTF-16 paths opened through OpenWide. A shared pattern
 * file lets each read be checked against the bytes at its offset.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// 1000 bytes whose value tells their offset (modulo 251, a prime, so 256-byte blocks differ).
std::string Pattern(size_t n = 1000) {
  // Each byte is its offset modulo 251, so 256-byte blocks differ and a read from the wrong block
  // shows; for example, offset 300 holds 49.
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// Where the descriptor stands: the cache's refills show here, not in Tell.
off_t DescriptorOffset(const FileStream& s) { return ::lseek(s.NativeHandle(), 0, SEEK_CUR); }

}  // namespace

TEST(NativePath, TurnsBackslashesIntoSlashesOnly) {
  EXPECT_EQ(ToNativePath("data\\WORLD.dat"), "data/WORLD.dat");
  // Only the separators change: a leading double backslash becomes //, and non-ASCII bytes pass
  // through as they are.
  EXPECT_EQ(ToNativePath("\\\\a/b\\"), "//a/b/");
  EXPECT_EQ(ToNativePath("Saves\\\xE4 1.sav"), "Saves/\xE4 1.sav");
  EXPECT_EQ(ToNativePath(""), "");
}

// For "one past the cache", the first 3-byte read fills bytes 0 to 255; the next 254 take 253 from
// the cache and refill 256 to 511 for the last byte, leaving the descriptor at 512. Asking for 510
// instead takes 253 from the cache and reads the remaining 257 straight, ending at 256+257=513.
TEST(FileStream, ReadsThatStraddleTheCache) {
  // Each case: a sequence of read sizes; after each, the bytes, Tell and the descriptor.
  const struct {
    const char* name;
    std::vector<uint32_t> reads;
    std::vector<off_t> descriptor;  // after each read
  } cases[] = {
      {"large read bypasses the cache", {300}, {300}},
      {"small read fills one block", {3}, {256}},
      {"drain then refill", {3, 300}, {256, 512}},
      {"exactly the cache", {3, 253}, {256, 256}},
      {"one past the cache", {3, 254}, {256, 512}},
      {"large after drain goes straight", {3, 253 + 257}, {256, 513}},
      {"many small", {100, 100, 100, 100}, {256, 256, 512, 512}},
      {"to the end and beyond", {990, 20}, {990, 1000}},
  };
  TempFolder folder;
  const std::string pattern = Pattern();
  const std::string path = folder.Write("p.bin", pattern);
  // For "many small", the first 100 fill a block and leave 156 cached; the second leaves 56; the
  // third uses those 56 and refills for the other 44, moving the descriptor to 512; the fourth
  // stays inside that block.
  for (const auto& c : cases) {
    FileStream s(path, kStreamRead);
    ASSERT_TRUE(s.IsOpen());
    uint64_t at = 0;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      std::string got(c.reads[i], '\xEE');
      const uint32_t n = s.Read(got.data(), c.reads[i]);
      // The expected count is capped by the bytes left, so "to the end and beyond" asks for 20 at
      // offset 990 and gets 10.
      const uint32_t expected = static_cast<uint32_t>(std::min<uint64_t>(c.reads[i], pattern.size() - at));
      ASSERT_EQ(n, expected) << c.name << " read " << i;
      EXPECT_EQ(got.substr(0, n), pattern.substr(at, n)) << c.name << " read " << i;
      // EOF is set exactly when a read comes back short.
      EXPECT_EQ(s.IsEOF(), n < c.reads[i]) << c.name << " read " << i;
      at += n;
      EXPECT_EQ(s.Tell(), at) << c.name << " read " << i;
      // The descriptor moves by whole-block refills, while Tell advances only by the bytes handed
      // out.
      EXPECT_EQ(DescriptorOffset(s), c.descriptor[i]) << c.name << " read " << i;
    }
  }
}

TEST(FileStream, OpenModes) {
  // What each mode allows on an existing file holding "old!".
  const struct {
    // 0 and 6 are refused modes; with them, as with a read-only mode, writes return 0.
    uint32_t mode;
    bool opens;
    bool reads;
    bool writes;
    const char* contentAfterWritingXY;
  } cases[] = {
      {kStreamRead, true, true, false, "old!"},   {kStreamWrite, true, false, true, "XY"},
      {kStreamReadWrite, true, true, true, "XYd!"}, {kStreamAppend, true, false, true, "old!XY"},
      {kStreamSharedRead, true, true, false, "old!"}, {0, false, false, false, "old!"},
      {6, false, false, false, "old!"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    // The file is rewritten for each case, so every mode starts from "old!".
    const std::string path = folder.Write("f.txt", "old!");
    FileStream s;
    EXPECT_EQ(s.Open(path, c.mode), c.opens) << c.mode;
    EXPECT_EQ(s.IsOpen(), c.opens) << c.mode;
    EXPECT_EQ(s.Mode(), c.mode) << "the mode is kept even when the open fails";
    if (c.mode == kStreamReadWrite) {
      // Writes start at the beginning; a read first would move the logical position.
      EXPECT_EQ(s.Write("XY", 2), 2u);
      // Seeking back and reading confirms that the stream now reads the bytes just written.
      EXPECT_EQ(s.Seek(0, kSeekBegin), 0);
      EXPECT_EQ(s.ReadU8(), 'X');
    } else {
      // A stream not open for writing returns 0; one not open for reading returns 0 and reports
      // EOF, and both hold for a stream whose open failed.
      EXPECT_EQ(s.Write("XY", 2), c.writes ? 2u : 0u) << c.mode;
      char b[4];
      EXPECT_EQ(s.Read(b, 4), c.reads ? 4u : 0u) << c.mode;
      EXPECT_EQ(s.IsEOF(), !c.reads) << c.mode;
    }
    s.Close();
    // Write truncates the file to "XY", append keeps "old!" ahead of it, and read-write overwrites
    // the first two bytes in place.
    EXPECT_EQ(TempFolder::Read(path), c.contentAfterWritingXY) << c.mode;
  }
}

TEST(FileStream, MissingFiles) {
  TempFolder folder;
  const struct {
    uint32_t mode;
    bool creates;
  } cases[] = {{kStreamRead, false}, {kStreamWrite, true}, {kStreamReadWrite, false}, {kStreamAppend, true},
               {kStreamSharedRead, false}};
  LogCapture log;
  for (const auto& c : cases) {
    const std::string path = folder.File("missing" + std::to_string(c.mode));
    FileStream s(path, c.mode);
    // Only write and append create the file; read, read-write and shared read fail on a missing
    // file.
    EXPECT_EQ(s.IsOpen(), c.creates) << c.mode;
    EXPECT_EQ(::access(path.c_str(), F_OK) == 0, c.creates) << c.mode;
  }
  EXPECT_TRUE(log.Lines().empty()) << "callers report a failed open in their own words";
}

TEST(FileStream, ReadWriteWritesWhereTheReaderStands) {
  TempFolder folder;
  const std::string path = folder.Write("rw.bin", "abcdefgh");
  FileStream s(path, kStreamReadWrite);
  // ReadU16 takes two bytes little-endian, yet the cache fetched the whole 8-byte file, so the
  // descriptor stands at the end.
  EXPECT_EQ(s.ReadU16(), 'a' | ('b' << 8));
  // The write lands at the logical offset 2, replacing "cd", not at the descriptor's offset.
  EXPECT_EQ(s.Write("XY", 2), 2u);
  EXPECT_EQ(s.Tell(), 4u);
  EXPECT_EQ(s.ReadU8(), 'e');  // no stale cached byte
  s.Close();
  EXPECT_EQ(TempFolder::Read(path), "abXYefgh");
}

TEST(FileStream, NonRegularFilesAreRefusedWithoutBlocking) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe");
  // Opening a named pipe for reading in the usual blocking way waits for a writer, so this test
  // would hang if the FIFO were opened before being refused.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::mkdir(folder.File("dir").c_str(), 0700);
  const struct {
    std::string path;
    uint32_t mode;
  } cases[] = {{fifo, kStreamRead},           {fifo, kStreamSharedRead},    {fifo, kStreamReadWrite},
               {fifo, kStreamWrite},          {folder.File("dir"), kStreamRead}, {folder.File("dir"), kStreamWrite},
               {folder.File("dir"), kStreamAppend}, {"/dev/null", kStreamRead}};
  for (const auto& c : cases) {
    LogCapture log;
    FileStream s;
    EXPECT_FALSE(s.Open(c.path, c.mode)) << c.path << " mode " << c.mode;
    EXPECT_FALSE(s.IsOpen());
    // A refusal may log one line, never more.
    EXPECT_LE(log.Lines().size(), 1u);
  }
  LogCapture log;
  FileStream s(fifo, kStreamRead);
  // For a FIFO, the log line names the reason and the path.
  EXPECT_TRUE(log.Contains("FileStream::Open Not a regular file: " + fifo));
}

TEST(FileStream, AnOpenStreamKeepsItsFile) {
  TempFolder folder;
  const std::string first = folder.Write("a", "A");
  const std::string second = folder.Write("b", "B");
  FileStream s(first, kStreamRead);
  // Open on a stream that is already open fails and leaves the first file and its mode in place.
  EXPECT_FALSE(s.Open(second, kStreamRead));
  EXPECT_EQ(s.Mode(), kStreamRead);
  EXPECT_EQ(s.ReadU8(), 'A');
  s.Close();
  // Close resets the mode to 0 and Tell to kStreamNoPosition, and Seek then fails with -1.
  EXPECT_EQ(s.Mode(), 0u);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.Tell(), kStreamNoPosition);
  EXPECT_EQ(s.Seek(0, kSeekBegin), -1);
  EXPECT_TRUE(s.Open(second, kStreamRead));
  EXPECT_EQ(s.ReadU8(), 'B');
}

TEST(FileStream, BackslashAndWidePaths) {
  TempFolder folder;
  folder.Write("data/WORLD.dat", "W");
  // The folder path followed by backslashed parts opens the same file once the separators become
  // slashes.
  std::string backslashed = folder.Path() + "\\data\\WORLD.dat";
  FileStream s(backslashed, kStreamRead);
  EXPECT_EQ(s.ReadU8(), 'W');

  folder.Write("d\xC3\xA4t.bin", "U");  // U+00E4 in UTF-8
  std::u16string wide(folder.Path().begin(), folder.Path().end());
  wide += u"\\d\u00E4t.bin";
  FileStream w;
  // The UTF-16 path, backslashes included, reaches the file whose name was written as UTF-8 bytes.
  EXPECT_TRUE(w.OpenWide(wide, kStreamRead));
  EXPECT_EQ(w.ReadU8(), 'U');
  FileStream shared;
  // Shared read through OpenWide is refused.
  EXPECT_FALSE(shared.OpenWide(wide, kStreamSharedRead));
}

TEST(FileStream, SeekTellAndSize) {
  TempFolder folder;
  const std::string path = folder.Write("s.bin", Pattern(600));
  FileStream s(path, kStreamRead);
  EXPECT_EQ(s.Size(), 600u);
  s.ReadU8();
  EXPECT_EQ(s.Tell(), 1u);
  EXPECT_EQ(s.Seek(0, kSeekCurrent), 1);
  // Seek by 0 from the current position answers 1 without discarding the 256-byte cache.
  EXPECT_EQ(DescriptorOffset(s), 256) << "asking for the position keeps the cache";
  const struct {
    int64_t offset;
    int32_t origin;
    int64_t result;
    uint64_t tell;
  } cases[] = {
      {10, kSeekBegin, 10, 10}, {5, kSeekCurrent, 15, 15},  {-15, kSeekCurrent, 0, 0}, {-1, kSeekEnd, 599, 599},
      {0, kSeekEnd, 600, 600},  {-1, kSeekBegin, -1, 600}, {-700, kSeekEnd, -1, 600}, {0, 7, -1, 600},
  };
  // A failed seek, whether before the start, too far back from the end, or with the unknown origin
  // 7, returns -1 and keeps the last good position of 600; seeking to the end itself succeeds.
  for (const auto& c : cases) {
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
    EXPECT_EQ(s.Tell(), c.tell) << c.offset << "/" << c.origin;
  }
  s.Seek(300, kSeekBegin);
  // After the seek, the next byte comes from offset 300, which holds 300 mod 251 = 49.
  EXPECT_EQ(s.ReadU8(), static_cast<uint8_t>(300 % 251));
}

TEST(FileStream, CopiesShareTheFile) {
  TempFolder folder;
  const std::string path = folder.Write("c.bin", "abcd");
  FileStream* first = new FileStream(path, kStreamRead);
  EXPECT_EQ(first->ReadU8(), 'a');
  // The copy keeps the source's file and position, so it reads 'b', and deleting the source does
  // not close the file for the copy.
  FileStream copy = *first;
  delete first;  // the file stays open for the copy
  EXPECT_TRUE(copy.IsOpen());
  EXPECT_EQ(copy.ReadU8(), 'b');
  FileStream other;
  other = copy;
  // Assignment likewise continues after 'b'.
  EXPECT_EQ(other.ReadU8(), 'c');
}

TEST(FileStream, WritesEveryFieldTypeAndReadsItBack) {
  TempFolder folder;
  const std::string path = folder.File("all.bin");
  {
    FileStream w(path, kStreamWrite);
    uint32_t n = 0;
    n += w.WriteU8(0xAB);
    n += w.WriteU16(0xBEEF);
    n += w.WriteInt(-2);
    n += w.WriteU64(0x0123456789ABCDEFull);
    n += w.WriteS32(-7);
    n += w.WriteU32(0xDEADBEEF);
    n += w.WriteFloat(1.5f);
    n += w.WriteString("str");
    n += w.WritePString("");
    n += w.WriteCString("cs");
    n += w.WriteWString(u"w\u00FC");
    n += w.WriteLine("line");
    n += w.WriteLine(std::string("two"));
    // The total is 60, matching Size after reading back: "str" takes 7 bytes, an empty PString 4,
    // the C string "cs" 3 with its terminator, and each line its text plus CR and LF.
    EXPECT_EQ(n, 1u + 2 + 4 + 8 + 4 + 4 + 4 + 7 + 4 + 3 + 8 + 6 + 5);
    EXPECT_TRUE(w.Flush());
  }
  FileStream r(path, kStreamRead);
  EXPECT_EQ(r.ReadU8(), 0xAB);
  EXPECT_EQ(r.ReadU16(), 0xBEEF);
  // The -2 written through WriteInt comes back unsigned, as 0xFFFFFFFE.
  EXPECT_EQ(r.ReadInt(), 0xFFFFFFFEu);
  EXPECT_EQ(r.ReadU64(), 0x0123456789ABCDEFull);
  EXPECT_EQ(r.ReadS32(), -7);
  EXPECT_EQ(r.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadFloat(), 1.5f);
  EXPECT_EQ(r.ReadString(), "str");
  EXPECT_EQ(r.ReadPString(), "");
  char cs[8];
  // The count includes the terminating zero.
  EXPECT_EQ(r.ReadCString(cs, sizeof(cs)), 3u);
  EXPECT_STREQ(cs, "cs");
  EXPECT_EQ(r.ReadWString(), u"w\u00FC");
  std::string line;
  EXPECT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, "line");
  EXPECT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, "two");
  // ReadLine reports false once no line remains.
  EXPECT_FALSE(r.ReadLine(line));
  EXPECT_EQ(r.Size(), 60u);
}

TEST(FileStream, WriteLineEndsWithCarriageReturnAndLineFeed) {
  TempFolder folder;
  const std::string path = folder.File("l.txt");
  {
    FileStream w(path, kStreamWrite);
    EXPECT_EQ(w.WriteLine("ab"), 4u);
    EXPECT_EQ(w.WriteLine(""), 2u);
    EXPECT_EQ(w.WriteCString(""), 1u);
  }
  // Each line ends in CR LF, and an empty C string is a lone zero byte: 2+2 bytes, then 2, then 1,
  // seven in all.
  EXPECT_EQ(TempFolder::Read(path), std::string("ab\r\n\r\n\0", 7));
}
