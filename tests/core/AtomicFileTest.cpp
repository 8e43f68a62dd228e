/*
 * Checks AtomicFileStream, which writes beside its target and replaces the target only on Commit.
 * Names lists the folder after each case, showing that no temporary is left behind. Commit
 * succeeds only on an open stream whose writes all went through; closing first, dropping the
 * stream or a failed write leaves the old content in place. RemoveLeftovers deletes temporaries
 * named "<target>.tmp-<pid>-<n>" whose process has ended.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Sorted, so the comparison with the expected list does not depend on the order of the directory
// walk.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(AtomicFileStream, CommitReplacesTheTarget) {
  TempFolder folder;
  const std::string target = folder.Write("options.dat", "old content");
  AtomicFileStream out(target);
  ASSERT_TRUE(out.IsOpen());
  // Three characters plus the "\r\n" line end, as the committed content below shows.
  EXPECT_EQ(out.WriteLine("new"), 5u);
  EXPECT_EQ(TempFolder::Read(target), "old content") << "nothing changes before the commit";
  EXPECT_TRUE(out.Commit());
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(TempFolder::Read(target), "new\r\n");
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"options.dat"});
}

TEST(AtomicFileStream, WithoutACommitTheTargetStays) {
  TempFolder folder;
  const std::string target = folder.Write("world.dat", "keep");
  {
    AtomicFileStream out(target);
    out.WriteU32(1);
  }
  // Close ends the write without replacing anything, so the later Commit finds no file being
  // written.
  AtomicFileStream closed(target);
  closed.WriteU32(2);
  closed.Close();
  EXPECT_FALSE(closed.Commit());
  EXPECT_EQ(TempFolder::Read(target), "keep");
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"world.dat"});
}

TEST(AtomicFileStream, AShortWriteFailsTheCommit) {
  TempFolder folder;
  const std::string target = folder.Write("s.sav", "keep");
  LogCapture log;
  AtomicFileStream out(target);
  out.WriteU8(1);
  // A write from a null source reports no bytes, and that failure later makes Commit refuse and
  // log.
  EXPECT_EQ(out.Write(nullptr, 4), 0u);
  EXPECT_FALSE(out.Commit());
  EXPECT_TRUE(log.Contains("AtomicFileStream::Commit A write to"));
  EXPECT_EQ(TempFolder::Read(target), "keep");
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"s.sav"});
}

TEST(AtomicFileStream, CreatesANewFileThroughABackslashPath) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("savegames"));
  // Backslashes are taken as separators, so the file lands in the savegames subfolder.
  AtomicFileStream out(folder.Path() + "\\savegames\\QuickSave.sav");
  ASSERT_TRUE(out.IsOpen());
  out.WriteString("x");
  EXPECT_TRUE(out.Commit());
  // WriteString puts a 32-bit little-endian length before the characters.
  EXPECT_EQ(TempFolder::Read(folder.File("savegames/QuickSave.sav")), std::string("\x01\x00\x00\x00x", 5));
}

TEST(AtomicFileStream, RefusedOpens) {
  TempFolder folder;
  LogCapture log;
  AtomicFileStream missingFolder(folder.File("no/such/file"));
  EXPECT_FALSE(missingFolder.IsOpen());
  AtomicFileStream readMode;
  // Only write mode is accepted; a read-mode open is refused with a log line.
  EXPECT_FALSE(readMode.Open(folder.Write("r", "r"), kStreamRead));
  EXPECT_TRUE(log.Contains("AtomicFileStream::Open Only mode 2 is offered, not 1"));
  AtomicFileStream twice(folder.File("a"));
  // A second Open is refused while the first file is still being written, and it creates nothing.
  EXPECT_FALSE(twice.Open(folder.File("b")));
  EXPECT_TRUE(twice.IsOpen());  // still writing the first file
  EXPECT_FALSE(std::filesystem::exists(folder.File("b")));
  EXPECT_FALSE(AtomicFileStream().Commit());
  EXPECT_TRUE(log.Contains("AtomicFileStream::Commit No file is being written"));
}

// A program that died in the middle of a write left its temporary file beside the target; the
// next start removes exactly those, and nothing that merely looks like a temporary.
TEST(AtomicFileStream, RemoveLeftoversTakesOnlyTheWritersOwnTemporariesOfEndedPrograms) {
  TempFolder folder;
  // The parent process is alive while the test runs, so its id stands for a program still writing.
  const std::string ended = "2147483646";  // no process has this id
  const std::string running = std::to_string(getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"options.dat.tmp-" + ended + "-1", true},
      {"shot1.tga.tmp-" + ended + "-12", true},
      {"options.dat.tmp-" + running + "-1", false},  // another program's write under way
      {"shot1.tga.tmp", false},
      {"notes.tmp-1", false},
      {"notes.tmp-x-1", false},
      {"notes.tmp-" + ended + "-", false},
      {".tmp-" + ended + "-1", false},
      {"options.dat", false},
  };
  for (const Case& c : cases) folder.Write(c.name, "x");
  std::filesystem::create_directory(folder.File("folder.tmp-" + ended + "-1"));

  LogCapture log;
  // Only the two full-pattern names of the ended id count; the matching folder is left alone.
  EXPECT_EQ(AtomicFileStream::RemoveLeftovers(folder.Path()), 2);
  for (const Case& c : cases) EXPECT_EQ(!std::filesystem::exists(folder.File(c.name)), c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("folder.tmp-" + ended + "-1")));
  EXPECT_TRUE(log.Contains("AtomicFileStream::RemoveLeftovers Removed"));
}
