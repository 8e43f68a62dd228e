// A file-size limit (RLIMIT_FSIZE) beneath the running program: a write past it is refused
// with a log line and the target keeps its content, instead of the signal ending the program.
// The limit is set in a child process, so the test program itself stays free of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "engine/graphics/ImageFile.h"
#include "tests/support/FakeApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(FileSizeLimit, AWritePastTheLimitIsRefusedAndTheProgramLivesOn) {
  TempFolder folder;
  const std::string target = folder.Write("shot1.tga", "old picture");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    fakes::FakeApp app;  // the program's application object, as at its start
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    const ByteBuffer picture(64 * 1024);
    const bool written = WriteImageFile(target, picture);
    _exit(!written && log.Contains("File too large") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the write ended the program by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not refused with its reason on the log";
  EXPECT_EQ(TempFolder::Read(target), "old picture");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, 1) << "the refused write left its temporary file";
}

}  // namespace
