#include "engine/core/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/platform/Platform.h"

namespace {

// Temporary files of one process get distinct names, so two writers never share one.
std::string NextTemporaryPath(const std::string& target) {
  static unsigned serial = 0;
  return target + ".tmp-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(++serial);
}

}  // namespace

AtomicFileStream::AtomicFileStream(const std::string& path) { Open(path, kStreamWrite); }

AtomicFileStream::~AtomicFileStream() { Discard(); }

bool AtomicFileStream::Open(const std::string& path, uint32_t mode) {
  if (IsOpen()) return false;
  if (mode != kStreamWrite) {
    Log("AtomicFileStream::Open Only mode 2 is offered, not %u: %s", mode, path.c_str());
    return false;
  }
  const std::string target = ToNativePath(path);
  // A leftover of the same name (another process's) is never reused: the create is exclusive.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string temporary = NextTemporaryPath(target);
    if (OpenNative(temporary, kStreamWrite, true)) {
      targetPath_ = target;
      temporaryPath_ = temporary;
      writeFailed_ = false;
      return true;
    }
    if (!platform::PathExists(temporary)) break;  // not a name clash: the folder is the problem
  }
  return false;
}

bool AtomicFileStream::OpenWide(const std::u16string& /*path*/, uint32_t /*mode*/) {
  Log("AtomicFileStream::OpenWide Wide paths are not offered");
  return false;
}

void AtomicFileStream::Close() { Discard(); }

uint32_t AtomicFileStream::Write(const void* buffer, uint32_t count) {
  const uint32_t written = FileStream::Write(buffer, count);
  if (written != count) writeFailed_ = true;
  return written;
}

bool AtomicFileStream::Commit() {
  if (temporaryPath_.empty()) {
    Log("AtomicFileStream::Commit No file is being written");
    return false;
  }
  if (writeFailed_) {
    Log("AtomicFileStream::Commit A write to %s came up short", targetPath_.c_str());
    Discard();
    return false;
  }
  if (!Flush()) {
    Log("AtomicFileStream::Commit Cannot flush %s", temporaryPath_.c_str());
    Discard();
    return false;
  }
  FileStream::Close();
  if (!platform::RenamePath(temporaryPath_, targetPath_)) {
    Log("AtomicFileStream::Commit Cannot replace %s", targetPath_.c_str());
    Discard();
    return false;
  }
  temporaryPath_.clear();
  targetPath_.clear();
  return true;
}

void AtomicFileStream::Discard() {
  FileStream::Close();
  if (!temporaryPath_.empty()) platform::RemoveFile(temporaryPath_);
  temporaryPath_.clear();
  targetPath_.clear();
  writeFailed_ = false;
}
