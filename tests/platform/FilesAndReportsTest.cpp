// The platform's file functions that core's streams and listings use, and its report lines,
// which reach the debug log through the handler the log installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(PlatformReportTest, LinesReachTheLogWithTheirSeverity) {
  struct Case {
    platform::Severity severity;
    const char* expected;
  };
  const Case cases[] = {
      {platform::Severity::kPlain, "PlatformTest::Line 7 here\n"},
      {platform::Severity::kWarning, "[Warning]PlatformTest::Line 7 here\n"},
      {platform::Severity::kError, "[Error]PlatformTest::Line 7 here\n"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so each case must produce exactly one line of its own.
    LogCapture log;
    platform::Report(c.severity, "PlatformTest::Line %d %s", 7, "here");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], c.expected);
  }
}

TEST(PlatformReportTest, WithoutAHandlerALineIsDropped) {
  LogCapture log;
  // With the handler cleared, Report has nowhere to send the line, so the capture sees nothing.
  platform::SetReportHandler(nullptr);
  platform::Report(platform::Severity::kError, "PlatformTest::Dropped");
  EXPECT_TRUE(log.Lines().empty());
  // Putting the route back makes the log receive lines again, as the next report shows.
  RoutePlatformReports();
  platform::Report(platform::Severity::kPlain, "PlatformTest::Back");
  EXPECT_TRUE(log.Contains("PlatformTest::Back"));
}

TEST(PlatformFilesTest, OpenReadWriteSeekAndSize) {
  TempFolder folder;
  const std::string path = folder.File("data.bin");
  int fd = -1;
  // Six bytes are written and synced before closing, so the reopened file's size is exactly 6.
  ASSERT_EQ(platform::OpenFile(path, platform::FileAccess::kWrite, &fd), platform::FileOpenResult::kOpened);
  EXPECT_EQ(platform::WriteFile(fd, "abcdef", 6), 6u);
  EXPECT_TRUE(platform::SyncFile(fd));
  platform::CloseFile(fd);

  ASSERT_EQ(platform::OpenFile(path, platform::FileAccess::kRead, &fd), platform::FileOpenResult::kOpened);
  uint64_t size = 0;
  ASSERT_TRUE(platform::FileSize(fd, &size));
  EXPECT_EQ(size, 6u);
  // Seeking to 2 returns the new offset. Asking for 8 bytes from there leaves only 4, "cdef", so
  // the read comes back short rather than failing, and the buffer's zero fill ends the string.
  EXPECT_EQ(platform::SeekFile(fd, 2), 2);
  char buffer[8] = {};
  EXPECT_EQ(platform::ReadFile(fd, buffer, 8), 4u) << "a short read at the end";
  EXPECT_EQ(std::string(buffer), "cdef");
  platform::CloseFile(fd);
}

TEST(PlatformFilesTest, OpenRefusesWhatItMust) {
  TempFolder folder;
  const std::string path = folder.Write("there.txt", "x");
  // fd starts at 5 so the test can see that a failed open sets it to -1 rather than leaving it as
  // it was.
  int fd = 5;
  EXPECT_EQ(platform::OpenFile(path, platform::FileAccess::kCreateNew, &fd), platform::FileOpenResult::kFailed);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(platform::OpenFile(folder.File("missing"), platform::FileAccess::kReadWrite, &fd),
            platform::FileOpenResult::kFailed);
  // A folder opened for reading gives kNotRegular, a result distinct from the kFailed of the two
  // cases above.
  EXPECT_EQ(platform::OpenFile(folder.Path(), platform::FileAccess::kRead, &fd),
            platform::FileOpenResult::kNotRegular);
  EXPECT_EQ(fd, -1);
  // With an invalid descriptor, FileSize returns false even with a null out pointer, and SeekFile
  // returns -1.
  EXPECT_FALSE(platform::FileSize(-1, nullptr));
  EXPECT_EQ(platform::SeekFile(-1, 0), -1);
}

TEST(PlatformFilesTest, RenameRemoveExistsAndListFolder) {
  TempFolder folder;
  const std::string from = folder.Write("a.txt", "1");
  std::filesystem::create_directory(folder.File("sub"));
  ASSERT_TRUE(platform::RenamePath(from, folder.File("b.txt")));
  EXPECT_FALSE(platform::PathExists(from));
  EXPECT_TRUE(platform::PathExists(folder.File("b.txt")));

  std::vector<platform::FolderEntry> entries;
  ASSERT_TRUE(platform::ListFolder(folder.Path(), &entries));
  // The listing's order is not relied on; sorting by name puts "b.txt" before "sub". Exactly two
  // entries means "." and ".." are not listed.
  std::sort(entries.begin(), entries.end(), [](auto& x, auto& y) { return x.name < y.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "b.txt");
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_TRUE(entries[1].isFolder);

  EXPECT_TRUE(platform::RemoveFile(folder.File("b.txt")));
  // The second removal fails because the file is gone. A failed listing of a missing folder leaves
  // `entries` empty, although it held two entries just before.
  EXPECT_FALSE(platform::RemoveFile(folder.File("b.txt")));
  EXPECT_FALSE(platform::ListFolder(folder.File("missing"), &entries));
  EXPECT_TRUE(entries.empty());
}

TEST(PlatformFilesTest, WorkingFolderAndAbsolutePaths) {
  const std::string here = platform::CurrentFolder();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here, std::filesystem::current_path().string());
  // A relative path is resolved against the working folder, and "." and ".." are folded:
  // "x/../y/./z" becomes here + "/y/z", and "/a/b/../c" becomes "/a/c".
  EXPECT_EQ(platform::AbsolutePath("x/../y/./z"), here + "/y/z");
  EXPECT_EQ(platform::AbsolutePath("/a/b/../c"), "/a/c");
  // Two calls give the same id, and the id is never zero.
  EXPECT_EQ(platform::ProcessId(), platform::ProcessId());
  EXPECT_NE(platform::ProcessId(), 0u);
}

}  // namespace
