// The main of every test program: it makes the run headless and private before any test
// starts, whether the program runs under CTest or by hand.
//  - SDL uses its offscreen video and dummy audio drivers (unless the caller chose others);
//  - the runtime folder of the log viewer's sockets is a fresh folder of this run, so no test
//    ever talks to a viewer or a program of the developer's session;
//  - a suite's own extra variables (ORBITANE_TEST_EXTRA_ENV, "k=v|k=v") are set.
// CTest runs one process per suite (cmake/SuiteTests.cmake) and asks, through
// ORBITANE_TEST_SKIPPED_EXIT, for an exit code of its choice when every case that ran was
// skipped, so that such a suite shows as skipped and not as passed.
#include <gtest/gtest.h>

#include <stdlib.h>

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
  const int result = RUN_ALL_TESTS();

  if (!runtime.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return ExitCodeFor(result);
}
