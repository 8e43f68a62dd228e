/*
 * Writes and copies files into the data set through a temporary file beside the target, renamed
 * over it once complete.
 */
#include "tools/datagen/FileOut.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace datagen {

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Errors are ignored here; a missing folder shows up as the write failing below.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    // Scoped so the stream is flushed and closed before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
      std::fprintf(stderr, "datagen: cannot write %s\n", temp.c_str());
      return false;
    }
  }
  // The temporary name sits beside the target, so the rename stays on one filesystem and replaces
  // any existing file.
  fs::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "datagen: cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "datagen: cannot read %s\n", from.c_str());
    return false;
  }
  std::ostringstream s;
  // Reads the whole source into memory before writing.
  s << in.rdbuf();
  return WriteFileReplacing(to, s.str());
}

}  // namespace datagen
