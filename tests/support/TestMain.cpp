// The main of every test program: it makes the run headless and private before any test
// starts, whether the program runs under CTest or by hand.
//  - SDL uses its offscreen video and dummy audio drivers (unless the caller chose others);
//  - the runtime folder of the log viewer's sockets is a fresh folder of this run, so no test
//    ever talks to a viewer or a program of the developer's session;
//  - a suite's own extra variables (ORBITANE_TEST_EXTRA_ENV, "k=v|k=v") are set;
//  - the program runs from a program folder of its own. The game finds its savegames, options
//    and data beside its program file (/proc/self/exe), and CTest runs many suites of the same
//    folder side by side, so a savegame one suite writes would show up in another's load
//    screen. The program is hard-linked (or copied) into a fresh folder beside itself that links
//    to every entry of the real folder but "savegames", and runs from there; each test starts
//    with no savegames folder. ORBITANE_TEST_SHARED_FOLDER=1 runs in place (for a debugger).
// CTest runs one process per suite (cmake/SuiteTests.cmake) and asks, through
// ORBITANE_TEST_SKIPPED_EXIT, for an exit code of its choice when every case that ran was
// skipped, so that such a suite shows as skipped and not as passed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void SetDefault(const std::string& assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return;
  setenv(assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), 0);
}

std::string MakePrivateRuntimeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-runtime-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);  // mkdtemp makes it 0700
  return pattern;
}

// Set in the copy that runs inside its private folder, to that folder.
constexpr const char* kPrivateFolderVariable = "ORBITANE_TEST_PROGRAM_FOLDER";
// Entries of the real program folder a private one does not link to.
constexpr const char* kPrivateFolderPrefix = ".run-";
constexpr const char* kSavegames = "savegames";

std::filesystem::path ProgramFile() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// Builds the private folder beside the program and returns its path (empty on failure).
std::filesystem::path MakePrivateProgramFolder(const std::filesystem::path& program) {
  namespace fs = std::filesystem;
  const fs::path real = program.parent_path();
  std::string pattern = (real / (std::string(kPrivateFolderPrefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  const fs::path folder = pattern;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(real, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == kSavegames || name.rfind(kPrivateFolderPrefix, 0) == 0 || name == program.filename()) continue;
    fs::create_symlink(entry.path(), folder / name, ec);
  }
  const fs::path copy = folder / program.filename();
  fs::create_hard_link(program, copy, ec);
  if (ec) fs::copy_file(program, copy, ec);
  if (ec) {
    fs::remove_all(folder, ec);
    return {};
  }
  return folder;
}

// Runs this program again from a private program folder and returns its exit code, or -1 when
// it should run in place (already inside, asked to, or the folder could not be made).
int RunInPrivateFolder(char** argv) {
  if (std::getenv(kPrivateFolderVariable) != nullptr) return -1;
  const char* shared = std::getenv("ORBITANE_TEST_SHARED_FOLDER");
  if (shared != nullptr && *shared != '\0' && *shared != '0') return -1;
  const std::filesystem::path program = ProgramFile();
  if (program.empty()) return -1;
  const std::filesystem::path folder = MakePrivateProgramFolder(program);
  if (folder.empty()) return -1;
  setenv(kPrivateFolderVariable, folder.c_str(), 1);
  const std::string copy = (folder / program.filename()).string();
  int status = 0;
  const pid_t child = fork();
  if (child == 0) {
    // A suite that CTest stops for its timeout takes the run with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execv(copy.c_str(), argv);
    _exit(127);
  }
  if (child > 0)
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // links are removed, never followed
  if (child < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Inside a private folder every test starts without savegames, whatever the one before left.
class FreshSavegames : public testing::EmptyTestEventListener {
 public:
  explicit FreshSavegames(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void OnTestStart(const testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::remove_all(folder_ / kSavegames, ec);
  }

 private:
  std::filesystem::path folder_;
};

// The exit code CTest asked for when nothing passed, nothing failed and something was skipped.
int ExitCodeFor(int result) {
  const char* skipped = std::getenv("ORBITANE_TEST_SKIPPED_EXIT");
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (result != 0 || skipped == nullptr || *skipped == '\0') return result;
  if (run.failed_test_count() == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
    return std::atoi(skipped);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int outside = RunInPrivateFolder(argv);
  if (outside >= 0) return outside;
  SetDefault("SDL_VIDEODRIVER=offscreen");
  SetDefault("SDL_AUDIODRIVER=dummy");
#ifdef ORBITANE_TEST_EXTRA_ENV
  std::string extra = ORBITANE_TEST_EXTRA_ENV;
  for (size_t start = 0; start <= extra.size();) {
    const size_t bar = extra.find('|', start);
    SetDefault(extra.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
#endif
  const std::string runtime = MakePrivateRuntimeFolder();

  testing::InitGoogleTest(&argc, argv);
  if (const char* folder = std::getenv(kPrivateFolderVariable))
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSavegames(folder));
  const int result = RUN_ALL_TESTS();

  if (!runtime.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return ExitCodeFor(result);
}
