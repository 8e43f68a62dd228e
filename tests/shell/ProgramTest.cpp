// The real program, started headless from a program folder without any plug-in: it must end
// by itself, with exit code 0, and say why on the debug log. The test plays the external log
// viewer: a datagram socket named "TraceDesk V2" in the runtime folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

class ViewerSocket {
 public:
  explicit ViewerSocket(const std::string& folder) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/TraceDesk V2";
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~ViewerSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool Bound() const { return bound_; }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    char buffer[4096];
    for (;;) {
      const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      std::string line(buffer, static_cast<size_t>(n));
      if (!line.empty() && line.back() == '\0') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

TEST(ProgramTest, StartsWithoutPlugInsAndEndsCleanlyWithAClearLogLine) {
  namespace fs = std::filesystem;
  TempFolder programFolder;
  TempFolder runtime;
  fs::copy_file(ORBITANE_PROGRAM, programFolder.File("orbitane"));
  fs::copy_file(TARNIX_LIBRARY, programFolder.File(fs::path(TARNIX_LIBRARY).filename().string()));
  ViewerSocket viewer(runtime.Path());
  ASSERT_TRUE(viewer.Bound());

  const std::string command = "cd '" + programFolder.Path() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                              "XDG_RUNTIME_DIR='" + runtime.Path() + "' timeout 60 ./orbitane";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  bool explained = false;
  for (const std::string& line : viewer.Lines())
    if (line.find("GameApp::Init No renderer") != std::string::npos) explained = true;
  EXPECT_TRUE(explained);
}

}  // namespace
