#include "engine/graphics/ImageFile.h"

#include <cstdio>

#include "engine/core/ByteBuffer.h"
#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"

bool WriteImageFile(const std::string& path, const ByteBuffer& bytes) {
  if (path.empty()) return false;
  const std::string target = ToNativePath(path);
  const std::string temporary = target + ".tmp";
  bool ok = false;
  {
    FileStream file(temporary, kStreamWrite);
    if (!file.IsOpen()) return false;
    ok = bytes.Size() == 0 || file.Write(bytes.Data(), bytes.Size()) == bytes.Size();
    ok = ok && file.Flush();
  }
  if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}
