// The program file's own path, the stand-in for asking the loader for the module's file name.
#include "engine/platform/Platform.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string ProgramFilePath() {
  // readlink does not say whether it cut the path: grow until the answer fits with room left.
  std::vector<char> buffer(256);
  while (buffer.size() <= (1u << 20)) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

}  // namespace platform
