/*
 * Builds a temporary run folder that mirrors the program folder through symlinks, holds a
 * rewritten options.dat and a copy of the running executable, then starts that copy in a child
 * process and waits for it. Prepare has to succeed before RunCopy, which execs path_/story. path_
 * is set as soon as mkdtemp succeeds, so a folder left half built by a later failure is still
 * removed by the destructor unless STORY_KEEP_FOLDER is set.
 */
#include "tests/story/RunFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace story {

namespace {

// What a run needs of the program folder besides options.dat and the data folder.
const char* const kLinkedEntries[] = {"images",        "fonts",         "meshes",
                                      "sounds",        "libtarnix.so",  "gfxmodule.so",  "ctlmodule.so",
                                      "sfxmodule.so",  "musmodule.so", "orbitane.assetproject"};

// Sets <name>value</name> in the options text; false when the element is missing.
bool SetElement(std::string& text, const std::string& name, const std::string& value) {
  // Only the first element with this name is changed; for example "<VSync>Yes</VSync>" puts from
  // just past "<VSync>" and end at "</VSync>", and "Yes" becomes "No".
  const std::string open = "<" + name + ">";
  const std::string close = "</" + name + ">";
  const size_t start = text.find(open);
  if (start == std::string::npos) return false;
  const size_t from = start + open.size();
  const size_t end = text.find(close, from);
  if (end == std::string::npos) return false;
  text.replace(from, end - from, value);
  return true;
}

}  // namespace

RunFolder::~RunFolder() {
  // An empty path_ means mkdtemp never succeeded, so there is nothing to remove.
  if (path_.empty()) return;
  if (std::getenv("STORY_KEEP_FOLDER") != nullptr) {
    std::printf("story: run folder kept: %s\n", path_.c_str());
    return;
  }
  // The error_code overload keeps the destructor from throwing, and a failed removal is ignored.
  std::error_code error;
  fs::remove_all(path_, error);  // links are removed, never followed
}

bool RunFolder::Prepare() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; mkdtemp rewrites the trailing XXXXXX in place, so the string
  // must stay writable.
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orbitane-story-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "story: cannot make a run folder from %s\n", pattern.c_str());
    return false;
  }
  path_ = pattern;
  for (const char* entry : kLinkedEntries)
    if (!Link(entry)) return false;
  if (!LinkDataFiles()) return false;
  if (!CopyOptions()) return false;
  std::error_code error;
  fs::copy_file(fs::read_symlink("/proc/self/exe", error), fs::path(path_) / "story", error);
  if (error) {
    std::fprintf(stderr, "story: cannot copy the driver into %s: %s\n", path_.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

// A folder of its own with a link to each of the program's data files: a world the editor
// saves lands in the run folder, not in the program's.
bool RunFolder::LinkDataFiles() {
  const fs::path from = fs::path(source_) / "data";
  std::error_code error;
  fs::create_directory(fs::path(path_) / "data", error);
  if (error || !fs::is_directory(from, error)) {
    std::fprintf(stderr, "story: cannot make the run's data folder from %s\n", from.c_str());
    return false;
  }
  // If the iterator cannot be opened, the loop body never runs and the error is reported by the
  // return below.
  for (const fs::directory_entry& entry : fs::directory_iterator(from, error))
    if (!Link("data/" + entry.path().filename().string())) return false;
  return !error;
}

bool RunFolder::Link(const std::string& name) {
  const fs::path from = fs::path(source_) / name;
  std::error_code error;
  // create_symlink accepts a missing target and would leave a dangling link, so existence is
  // checked first to give a clear message.
  if (!fs::exists(from, error)) {
    std::fprintf(stderr, "story: the program folder has no %s (build the program, plug-ins and dataset)\n",
                 from.c_str());
    return false;
  }
  fs::create_symlink(from, fs::path(path_) / name, error);
  if (error) {
    std::fprintf(stderr, "story: cannot link %s: %s\n", name.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

// Windowed, and turning on foot by where the mouse stands rather than by its movement: the
// feeder sets positions, it does not count mouse movement.
bool RunFolder::CopyOptions() {
  std::ifstream in(fs::path(source_) / "options.dat", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  // A missing file leaves in failed. Each of the three elements must be present, and the first
  // missing one stops the rest.
  if (!in || !SetElement(text, "MouseAcceleration", "0") || !SetElement(text, "Fullscreen", "No") ||
      !SetElement(text, "VSync", "No")) {
    std::fprintf(stderr, "story: %s/options.dat is missing or not the expected layout\n", source_.c_str());
    return false;
  }
  std::ofstream out(fs::path(path_) / "options.dat", std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

int RunFolder::RunCopy(const std::vector<std::string>& arguments) {
  const std::string program = path_ + "/story";
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    setenv(kInsideVariable, "1", 1);
    // Overwrite 0 keeps any SDL driver the caller already chose, while the inside variable is
    // always set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    execv(program.c_str(), argv.data());
    // _exit skips the parent's atexit handlers and stream flushing in the child; a failed execv
    // shows up in the parent as exit code 127.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::fprintf(stderr, "story: the run ended by signal %d\n", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return 1;
}

}  // namespace story
