/*
 * Makes a unique folder under the system temp directory with mkdtemp, writes and reads whole files
 * in it, and removes the folder with its contents on destruction, ignoring any error.
 */
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  // When mkdtemp fails, the pattern string itself becomes the path.
  path_ = made != nullptr ? made : pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = File(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return path;
}

std::string TempFolder::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
