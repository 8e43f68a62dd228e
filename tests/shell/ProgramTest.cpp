// The real program, started headless from a program folder where it cannot start: it must
// end by itself, with exit code 0, and say why on the debug log. The test plays the external log
// viewer: a datagram socket named "TraceDesk V2" in the runtime folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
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

// One way the start can fail: the folder it is started from and the reason it logs.
struct FailedStart {
  const char* what;
  bool withRenderer;   // gfxmodule.so beside the program
  const char* video;   // SDL's video driver
  const char* logged;  // the line that explains the end
};

void PrintTo(const FailedStart& start, std::ostream* out) { *out << start.what; }

class ProgramStartTest : public ::testing::TestWithParam<FailedStart> {};

// A start that cannot go on ends by itself with exit code 0, says why on the debug log and
// stops its plug-ins cleanly: a sanitized build fails the exit code on any report.
TEST_P(ProgramStartTest, EndsCleanlyWithAClearLogLine) {
  namespace fs = std::filesystem;
  const FailedStart& start = GetParam();
  TempFolder programFolder;
  TempFolder runtime;
  fs::copy_file(ORBITANE_PROGRAM, programFolder.File("orbitane"));
  fs::copy_file(TARNIX_LIBRARY, programFolder.File(fs::path(TARNIX_LIBRARY).filename().string()));
  if (start.withRenderer) fs::copy_file(GFX_MODULE, programFolder.File("gfxmodule.so"));
  ViewerSocket viewer(runtime.Path());
  ASSERT_TRUE(viewer.Bound());

  // timeout is only a hang guard; the program ends at once.
  const std::string command = "cd '" + programFolder.Path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=" +
                              start.video + " SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + runtime.Path() +
                              "' timeout 600 ./orbitane";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << start.what;
  EXPECT_EQ(WEXITSTATUS(status), 0) << start.what;

  bool explained = false;
  for (const std::string& line : viewer.Lines())
    if (line.find(start.logged) != std::string::npos) explained = true;
  EXPECT_TRUE(explained) << start.what;
}

INSTANTIATE_TEST_SUITE_P(
    ProgramTest, ProgramStartTest,
    ::testing::Values(FailedStart{"no plug-in", false, "offscreen", "GameApp::Init No renderer"},
                      FailedStart{"no display for the renderer", true, "x11",
                                  "GameApp::Init The renderer does not start"}));

}  // namespace
