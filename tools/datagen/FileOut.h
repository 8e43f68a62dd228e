// Writing the data set's files: every file goes through a temporary file beside the target
// and a rename, so an interrupted build never leaves a half-written asset behind.
#pragma once

#include <string>

namespace datagen {

// Creates the parent folders, writes `bytes` and renames over `path`. False (and a line
// on stderr) on failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// Copies a file into the data set the same way.
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace datagen
