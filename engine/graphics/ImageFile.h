// Whole-file output of the image writers: the bytes go to a temporary file beside the target,
// which is renamed over it only once everything was written, so a failed save never leaves a
// truncated picture in place of a good one.
#pragma once

#include <string>

class ByteBuffer;

// Writes `bytes` to `path` (backslashes allowed); false when the file could not be written.
bool WriteImageFile(const std::string& path, const ByteBuffer& bytes);
