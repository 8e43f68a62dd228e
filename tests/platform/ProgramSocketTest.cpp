// The program's own datagram socket: answers from the viewer come back, strangers do not.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "support/TempFolder.h"

namespace {

// A datagram socket bound at `path` (unbound for an empty path), as a viewer would hold.
class TestSocket {
 public:
  // An empty path leaves the socket unbound, so anything it sends arrives with no sender name.
  // Otherwise a leftover file at the path is unlinked first, since bind fails on a path that
  // exists.
  explicit TestSocket(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (path.empty()) return;
    sockaddr_un addr = Address(path);
    unlink(path.c_str());
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  }
  // Closes the socket and removes its file, so a bound path does not outlive the object.
  ~TestSocket() {
    close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  bool bound() const { return bound_; }

  static sockaddr_un Address(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copying one byte less than sun_path holds leaves the zeroed last byte as the terminator. A
    // longer path is cut short.
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    return addr;
  }

  bool SendTo(const std::string& path, const std::string& text) const {
    sockaddr_un addr = Address(path);
    return sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) ==
           static_cast<ssize_t>(text.size());
  }

  // One datagram within a second, with the sender's path; false when none came.
  bool Receive(std::string* text, std::string* sender) const {
    // Waits up to 1000 ms for data. A datagram longer than the 512-byte buffer is cut short by
    // recvfrom.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 1000) != 1) return false;
    char buffer[512];
    sockaddr_un from{};
    socklen_t length = sizeof(from);
    const ssize_t n = recvfrom(fd_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return false;
    text->assign(buffer, static_cast<size_t>(n));
    *sender = from.sun_path;
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool bound_ = false;
};

// Waits briefly for the program socket to have something and takes it.
bool ReceiveOnProgramSocket(std::vector<uint8_t>* data) {
  // Up to 100 tries, 10 ms apart, give about a second, since ReceiveProgramDatagram is called
  // again and again rather than waited on.
  for (int i = 0; i < 100; ++i) {
    if (platform::ReceiveProgramDatagram(data)) return true;
    usleep(10000);
  }
  return false;
}

class ProgramSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test binds the program socket in the runtime folder, and TearDown closes it.
    // ProgramPath is where its socket file lies.
    folder_ = platform::RuntimeSocketFolder();
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(platform::BindProgramSocket());
  }
  void TearDown() override { platform::CloseProgramSocket(); }
  std::string ProgramPath() const { return folder_ + "/" + platform::ProgramSocketName(); }

  std::string folder_;
};

}  // namespace

TEST_F(ProgramSocket, ViewerAnswersArriveOnTheProgramSocket) {
  TestSocket viewer(folder_ + "/test-viewer-" + std::to_string(getpid()));
  ASSERT_TRUE(viewer.bound());
  const std::string line = "hello viewer";
  // The viewer is addressed by its name within the runtime folder, not by a full path. Sending
  // size() + 1 bytes includes the terminating null, which the received text keeps.
  ASSERT_TRUE(platform::SendDatagram("test-viewer-" + std::to_string(getpid()), line.c_str(), line.size() + 1));

  std::string got, sender;
  ASSERT_TRUE(viewer.Receive(&got, &sender));
  EXPECT_EQ(got, std::string(line.c_str(), line.size() + 1));
  EXPECT_EQ(sender, ProgramPath()) << "the line leaves from the program's own socket";

  // Replying to the sender's path reaches the program socket. The 13-byte string keeps its
  // trailing null byte.
  ASSERT_TRUE(viewer.SendTo(sender, std::string("[set]speed=2\0", 13)));
  std::vector<uint8_t> answer;
  ASSERT_TRUE(ReceiveOnProgramSocket(&answer));
  EXPECT_EQ(std::string(answer.begin(), answer.end()), std::string("[set]speed=2\0", 13));
  // Only one datagram was sent, so a second receive finds nothing.
  EXPECT_FALSE(platform::ReceiveProgramDatagram(&answer));
}

TEST_F(ProgramSocket, SendersOutsideTheFolderOrUnnamedAreDropped) {
  TempFolder elsewhere;
  TestSocket outsider(elsewhere.File("outsider"));
  ASSERT_TRUE(outsider.bound());
  TestSocket unnamed("");
  TestSocket insider(folder_ + "/test-insider-" + std::to_string(getpid()));
  ASSERT_TRUE(insider.bound());

  // Three senders: one bound outside the runtime folder, one unbound, and one inside the folder.
  // Only the insider's datagram is received, and nothing follows it.
  ASSERT_TRUE(outsider.SendTo(ProgramPath(), "[set]a=1"));
  ASSERT_TRUE(unnamed.SendTo(ProgramPath(), "[set]b=2"));
  ASSERT_TRUE(insider.SendTo(ProgramPath(), "[set]c=3"));

  std::vector<uint8_t> data;
  ASSERT_TRUE(ReceiveOnProgramSocket(&data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "[set]c=3");
  EXPECT_FALSE(platform::ReceiveProgramDatagram(&data));
}

TEST_F(ProgramSocket, CloseRemovesTheSocketFile) {
  struct stat st {};
  // The socket file exists while the socket is bound. After CloseProgramSocket it is gone, and
  // receiving fails.
  EXPECT_EQ(lstat(ProgramPath().c_str(), &st), 0);
  platform::CloseProgramSocket();
  EXPECT_FALSE(platform::IsProgramSocketBound());
  EXPECT_NE(lstat(ProgramPath().c_str(), &st), 0);
  std::vector<uint8_t> data;
  EXPECT_FALSE(platform::ReceiveProgramDatagram(&data));
}

TEST(ProgramSocketFolder, AFolderOthersCanEnterIsNotBoundIn) {
  TempFolder open;
  // Mode 0755 lets other users enter the folder. With XDG_RUNTIME_DIR pointing there,
  // BindProgramSocket refuses to bind.
  ASSERT_EQ(chmod(open.Path().c_str(), 0755), 0);
  std::string saved;
  const bool hadRuntime = platform::GetEnvironmentVariable("XDG_RUNTIME_DIR", &saved);
  platform::SetEnvironmentVariable("XDG_RUNTIME_DIR", open.Path());
  EXPECT_FALSE(platform::BindProgramSocket());
  EXPECT_FALSE(platform::IsProgramSocketBound());
  // The variable is restored, or removed if it was unset, so the environment is as it was before
  // the test.
  if (hadRuntime)
    platform::SetEnvironmentVariable("XDG_RUNTIME_DIR", saved);
  else
    platform::UnsetEnvironmentVariable("XDG_RUNTIME_DIR");
}
