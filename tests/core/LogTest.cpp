#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Points the runtime socket folder at a folder of the test's own for its lifetime, so that a
// viewer socket of another test run on the machine can neither answer nor be answered.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
  }
  ~PrivateRuntimeFolder() {
    if (old_) setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

 private:
  TempFolder folder_;
  std::optional<std::string> old_;
};

// A datagram socket bound under the viewer's name in the runtime folder, or -1.
int BindViewer() {
  const std::string path = platform::RuntimeSocketFolder() + "/" + kLogViewerTitle;
  unlink(path.c_str());
  const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

TEST(Log, LinesCarryTheirTagAndOneLineFeed) {
  LogCapture log;
  EXPECT_TRUE(LogError("Missing screen %s", "Main"));
  EXPECT_TRUE(LogWarning("low %d", 3));
  EXPECT_TRUE(Log("plain"));
  EXPECT_TRUE(Log("own line feed\n"));
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0], "[Error]Missing screen Main\n");
  EXPECT_EQ(log.Lines()[0].size() + 1, 28u);  // the zero byte travels too
  EXPECT_EQ(log.Lines()[1], "[Warning]low 3\n");
  EXPECT_EQ(log.Lines()[2], "plain\n");
  EXPECT_EQ(log.Lines()[3], "own line feed\n\n");
}

TEST(Log, LongTextIsCutAt4999Characters) {
  LogCapture log;
  const std::string text(6000, 'x');
  Log("%s", text.c_str());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], std::string(4999, 'x') + "\n");
}

TEST(Log, FlagOffFormatsNothing) {
  LogCapture log;
  GetLogSettings().flags = kLogFlagPlain;
  EXPECT_FALSE(LogError("e"));
  EXPECT_FALSE(LogWarning("w"));
  GetLogSettings().flags = 11;
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Log, NoViewerListeningReturnsFalse) {
  PrivateRuntimeFolder runtime;
  EXPECT_FALSE(Log("nobody hears this"));
  EXPECT_FALSE(SendToViewer(nullptr, "x", 0));
}

// A runtime folder that others can write is no place for log lines: anyone could listen there
// under the viewer's name. Only the folder that is ours alone gets them.
TEST(Log, OnlyAPrivateRuntimeFolderGetsTheLines) {
  struct Case {
    mode_t mode;
    bool delivered;
  };
  for (const Case& c : {Case{0777, false}, Case{01777, false}, Case{0770, false}, Case{0700, true}}) {
    PrivateRuntimeFolder runtime;
    const std::string folder = platform::RuntimeSocketFolder();
    const int fd = BindViewer();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);

    EXPECT_EQ(Log("private line"), c.delivered) << std::oct << c.mode;
    char buf[64];
    EXPECT_EQ(recv(fd, buf, sizeof(buf), MSG_DONTWAIT) > 0, c.delivered) << std::oct << c.mode;
    close(fd);
    chmod(folder.c_str(), 0700);
  }
}

TEST(Log, ViewerSocketReceivesPrefixLineAndZeroByte) {
  PrivateRuntimeFolder runtime;
  const int fd = BindViewer();
  ASSERT_GE(fd, 0);

  GetLogSettings().prefix = "P:";
  EXPECT_TRUE(LogError("Missing screen %s", "Main"));
  GetLogSettings().prefix.clear();

  char buf[256];
  const ssize_t n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
  close(fd);
  ASSERT_EQ(n, 30);
  EXPECT_EQ(std::string(buf, n), std::string("P:[Error]Missing screen Main\n") + '\0');
}
