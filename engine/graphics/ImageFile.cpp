/*
 * Writes a byte buffer through an atomic file stream, failing on an empty path or an unopened
 * stream, then commits.
 */
#include "engine/graphics/ImageFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/ByteBuffer.h"

bool WriteImageFile(const std::string& path, const ByteBuffer& bytes) {
  if (path.empty()) return false;
  AtomicFileStream file(path);
  if (!file.IsOpen()) return false;
  if (bytes.Size() > 0) file.Write(bytes.Data(), bytes.Size());
  return file.Commit();
}
