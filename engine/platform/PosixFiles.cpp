// File stand-ins: descriptors, renames, folder listings and the working folder.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/Platform.h"

namespace platform {

namespace {
// errno of the last failed open, write or sync of this thread.
thread_local int g_lastFileError = 0;

// Stores errno in this thread's last-error slot and returns false, so a failing call can be
// written as `ok || Failed()` (as SyncFile does) and still yield false with the reason kept.
bool Failed() {
  g_lastFileError = errno;
  return false;
}
}  // namespace

// Only failed opens, writes and syncs record a code, so after any other kind of failure this still
// shows an older message, or "no error" if this thread has recorded none.
std::string LastFileError() { return g_lastFileError != 0 ? std::strerror(g_lastFileError) : "no error"; }

// With SIGXFSZ ignored, a write past the file size limit fails with an error instead of ending the
// process, and WriteFile then records that error.
void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

// On every result other than kOpened, *fd is left at -1, so callers may test the descriptor as
// well as the result.
FileOpenResult OpenFile(const std::string& nativePath, FileAccess access, int* fd) {
  *fd = -1;
  int flags = O_CLOEXEC | O_NONBLOCK;  // a FIFO must not block the open; it is refused below
  switch (access) {
    case FileAccess::kRead:
      flags |= O_RDONLY;
      break;
    case FileAccess::kWrite:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case FileAccess::kCreateNew:
      flags |= O_WRONLY | O_CREAT | O_EXCL;
      break;
    case FileAccess::kReadWrite:
      flags |= O_RDWR;
      break;
    case FileAccess::kAppend:
      flags |= O_WRONLY | O_CREAT;
      break;
  }
  int opened;
  do {
    // Retries only when a signal interrupts the open; for created files the 0666 mode is still
    // narrowed by the process umask.
    opened = ::open(nativePath.c_str(), flags, 0666);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) {
    Failed();
    return FileOpenResult::kFailed;
  }

  struct stat info;
  // A failed fstat or anything but a regular file gives kNotRegular without recording an error. An
  // accepted descriptor is then switched back to blocking so later reads and writes wait normally.
  if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(opened);
    return FileOpenResult::kNotRegular;
  }
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  *fd = opened;
  return FileOpenResult::kOpened;
}

// Loops until count bytes arrive, end of file (read returns 0) or an error; the result is the
// bytes actually read, so a short count means end or failure, and read errors are not recorded.
uint32_t ReadFile(int fd, void* buffer, uint32_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

// A write error is recorded through Failed; a result below count tells the caller that not all
// bytes went out, and a zero-byte write also stops the loop.
uint32_t WriteFile(int fd, const void* buffer, uint32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Failed();
    if (n <= 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

void CloseFile(int fd) {
  if (fd >= 0) ::close(fd);
}

// A negative descriptor gives false without recording anything; an fsync failure records errno.
bool SyncFile(int fd) { return fd >= 0 && (::fsync(fd) == 0 || Failed()); }

bool FileSize(int fd, uint64_t* size) {
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0) return false;
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}

// The offset is absolute from the start of the file; the result is the new position or -1.
int64_t SeekFile(int fd, uint64_t offset) {
  if (fd < 0) return -1;
  const off_t moved = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
  return moved < 0 ? -1 : static_cast<int64_t>(moved);
}

bool PathExists(const std::string& nativePath) { return ::access(nativePath.c_str(), F_OK) == 0; }

bool RenamePath(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& nativePath) { return ::unlink(nativePath.c_str()) == 0; }

// directory_iterator skips "." and "..". Only a folder that cannot be opened gives false; an error
// while advancing stops the listing but keeps the entries found so far and still returns true. An
// entry whose type cannot be read counts as a file.
bool ListFolder(const std::string& nativeFolder, std::vector<FolderEntry>* entries) {
  entries->clear();
  std::error_code error;
  std::filesystem::directory_iterator it(nativeFolder, error);
  if (error) return false;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    FolderEntry entry;
    entry.name = it->path().filename().string();
    std::error_code typeError;
    entry.isFolder = it->is_directory(typeError);
    entries->push_back(std::move(entry));
  }
  return true;
}

// Trailing slashes are trimmed but a lone "/" is kept; an error gives "".
std::string CurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error) return "";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string AbsolutePath(const std::string& nativePath) {
  std::error_code error;
  // Made absolute against the working folder and then normalized as text, so "a/../b" becomes
  // "<cwd>/b" without checking the disk or resolving links.
  const std::string path = std::filesystem::absolute(nativePath, error).lexically_normal().string();
  return error ? std::string() : path;
}

uint32_t ProcessId() { return static_cast<uint32_t>(::getpid()); }

// Signal 0 only tests that the process exists; EPERM means it exists under another user, so it
// counts as running. Zero and values above INT32_MAX are refused, since kill treats 0 and negative
// pids as process groups.
bool IsProcessRunning(uint32_t pid) {
  if (pid == 0 || pid > static_cast<uint32_t>(INT32_MAX)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace platform
