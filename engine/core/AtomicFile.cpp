/*
 * Writes a file by sending its bytes to a temporary file named after the target plus the process
 * id and a serial number. Commit flushes and closes that file, then renames it over the target.
 * Every failure goes through Discard, which closes the stream and deletes the temporary file.
 * Write records the first short write, and Commit later refuses to replace the target because of
 * it. RemoveLeftovers scans a folder for temporary names of this form and deletes those whose
 * writer is this process or no longer runs.
 */
#include "engine/core/AtomicFile.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Platform.h"

namespace {

constexpr char kTemporaryMark[] = ".tmp-";

// Temporary files of one process get distinct names, so two writers never share one.
std::string NextTemporaryPath(const std::string& target) {
  // The process id tells processes apart, and the serial, counted up on each call, tells this
  // process's files apart.
  static unsigned serial = 0;
  return target + kTemporaryMark + std::to_string(platform::ProcessId()) + "-" + std::to_string(++serial);
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The writing process's id when `name` is one of NextTemporaryPath's names, else 0.
uint32_t WriterOfTemporary(const std::string& name) {
  // The last mark is used, so a target name that itself contains the mark still parses; a mark at
  // position 0 means there is no target part. Example: "a.sav.tmp-1234-7" gives the rest "1234-7"
  // and writer 1234.
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return 0;
  const std::string rest = name.substr(mark + sizeof(kTemporaryMark) - 1);
  const size_t dash = rest.find('-');
  if (dash == std::string::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) return 0;
  const unsigned long pid = std::stoul(rest.substr(0, dash));
  return pid <= UINT32_MAX ? static_cast<uint32_t>(pid) : 0;
}

}  // namespace

int AtomicFileStream::RemoveLeftovers(const std::string& folder) {
  const std::string native = ToNativePath(folder);
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(native, &entries)) return 0;
  int removed = 0;
  for (const platform::FolderEntry& entry : entries) {
    const uint32_t writer = WriterOfTemporary(entry.name);
    // Folders, and names whose writer parses as 0, are never touched.
    if (entry.isFolder || writer == 0) continue;
    // Another program's write may be under way; this one writes nothing yet.
    if (writer != platform::ProcessId() && platform::IsProcessRunning(writer)) continue;
    const std::string path = PathJoin(native, entry.name, '/');
    // A file that cannot be removed is skipped and not counted.
    if (!platform::RemoveFile(path)) continue;
    Log("AtomicFileStream::RemoveLeftovers Removed %s, left by a write that did not end", path.c_str());
    ++removed;
  }
  return removed;
}

AtomicFileStream::AtomicFileStream(const std::string& path) { Open(path, kStreamWrite); }

AtomicFileStream::~AtomicFileStream() { Discard(); }

bool AtomicFileStream::Open(const std::string& path, uint32_t mode) {
  // A stream that is already open refuses a second Open, so each stream has at most one temporary
  // file.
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
  // Only the first short write's error is kept; later ones do not overwrite it.
  if (written != count && !writeFailed_) {
    writeFailed_ = true;
    writeError_ = platform::LastFileError();
  }
  return written;
}

bool AtomicFileStream::Commit() {
  if (temporaryPath_.empty()) {
    Log("AtomicFileStream::Commit No file is being written");
    return false;
  }
  if (writeFailed_) {
    Log("AtomicFileStream::Commit A write to %s came up short (%s): the file stays as it was", targetPath_.c_str(),
        writeError_.c_str());
    Discard();
    return false;
  }
  if (!Flush()) {
    Log("AtomicFileStream::Commit Cannot flush %s (%s)", temporaryPath_.c_str(), platform::LastFileError().c_str());
    Discard();
    return false;
  }
  // The handle is closed before the rename.
  FileStream::Close();
  if (!platform::RenamePath(temporaryPath_, targetPath_)) {
    Log("AtomicFileStream::Commit Cannot replace %s", targetPath_.c_str());
    Discard();
    return false;
  }
  // Cleared paths make the destructor's later Discard remove nothing, since the temporary name is
  // now the target.
  temporaryPath_.clear();
  targetPath_.clear();
  return true;
}

// Also called with nothing open; with an empty temporary path no file is removed.
void AtomicFileStream::Discard() {
  FileStream::Close();
  if (!temporaryPath_.empty()) platform::RemoveFile(temporaryPath_);
  temporaryPath_.clear();
  targetPath_.clear();
  writeFailed_ = false;
  writeError_.clear();
}
