// Platform contract: the one header through which the engine reaches the operating system.
//
// The engine was designed around Win32 facilities (window messages, named file mappings,
// WM_COPYDATA to a log viewer, the performance counter, loadable libraries). On Linux each
// is provided here by a small stand-in; no other engine file includes an OS or SDL header.
// Implementations live in engine/platform/*.cpp.
//
// This header holds the process-level facilities; the window, its message pump and the
// window surface are declared in PlatformWindow.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- diagnostics
// The platform sits below the engine's debug log, so it hands its lines up through a
// handler instead of calling the log. engine/core installs the handler when it loads;
// until then (and with no handler) a line is dropped.
enum class Severity { kPlain, kWarning, kError };
using ReportHandler = void (*)(Severity severity, const std::string& line);
void SetReportHandler(ReportHandler handler);
void Report(Severity severity, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---------------------------------------------------------------- clock
// Whole microseconds from CLOCK_MONOTONIC; never goes backwards.
uint64_t MonotonicMicroseconds();

// ---------------------------------------------------------------- log viewer sockets
// The log viewer is a Unix datagram socket named "TraceDesk V2" in the runtime socket folder:
// $XDG_RUNTIME_DIR, else /tmp/tarnix-<uid>/ made 0700. Only this user can reach it.
std::string RuntimeSocketFolder();

// Sends one datagram to the socket `name` in the runtime folder, without blocking.
// False when nothing listens there (nothing is written anywhere then) and when the folder
// is not this user's alone (owned by us, no group or other permission): in a folder that
// others can write, anyone could listen under the receiver's name. While the program socket
// is bound the datagram leaves from it, so that the receiver can answer.
bool SendDatagram(const std::string& name, const void* data, size_t size);

// The program's own socket "orbitane-<pid>" in the runtime folder: the viewer answers there,
// and the window pump hands each datagram to the main window as WM_COPYDATA. Binding fails
// (false, one log line) when the folder is not this user's alone.
bool BindProgramSocket();
void CloseProgramSocket();
bool IsProgramSocketBound();
std::string ProgramSocketName();  // "orbitane-<pid>"

// Takes one waiting datagram from the program socket without blocking. Datagrams from a
// sender outside the runtime folder, unnamed senders and truncated datagrams are dropped.
// False when nothing (acceptable) is waiting.
bool ReceiveProgramDatagram(std::vector<uint8_t>* data);

// ---------------------------------------------------------------- command line
// main() hands its argument vector over once; the command line text is that vector joined
// back together, each argument holding a blank or a tab (or empty) in double quotes.
void SetCommandLineArguments(int argc, const char* const* argv);
std::string CommandLineText();
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// ---------------------------------------------------------------- dynamic libraries
// The one place that calls dlopen/dlsym/dlclose and fixes up library file names.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

  // Loads `fileName` (RTLD_NOW | RTLD_LOCAL) after NativeLibraryName; closes a library
  // held before. False (one log line) when it cannot be loaded.
  bool Open(const std::string& fileName);
  // The same without the log line: the loader's reason (its own error text) goes to
  // `error`, for callers that report the failure in their own words.
  bool Open(const std::string& fileName, std::string* error);
  // The exported symbol, or null.
  void* Symbol(const char* name) const;
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  // A trailing ".dll" (any letter case) becomes ".so"; other names are kept.
  static std::string NativeLibraryName(const std::string& fileName);

 private:
  void* handle_ = nullptr;
};

// ---------------------------------------------------------------- environment variables
bool SetEnvironmentVariable(const std::string& name, const std::string& value);
// False when the variable is not set.
bool GetEnvironmentVariable(const std::string& name, std::string* value);
bool UnsetEnvironmentVariable(const std::string& name);

// ---------------------------------------------------------------- named shared mapping
// A small named block of shared memory (shm_open "/<name>"). Only a mapping that this
// process created is trusted: Create refuses a name that exists already, and OpenCreated
// opens a name only while this process holds its creation.
class SharedMapping {
 public:
  SharedMapping() = default;
  ~SharedMapping();
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;

  // Creates the mapping of `size` bytes (zero-filled); false when the name exists already
  // or cannot be made.
  bool Create(const std::string& name, size_t size);
  // Opens a mapping that this process created (and still holds); false otherwise.
  bool OpenCreated(const std::string& name);
  // Unmaps; the creator also removes the name.
  bool Close();

  bool IsOpen() const { return data_ != nullptr; }
  void* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  std::string name_;
  void* data_ = nullptr;
  size_t size_ = 0;
  bool created_ = false;
};

// ---------------------------------------------------------------- text and time
// UTF-8 to Latin-1: code points above 255 and malformed bytes are dropped.
std::string Utf8ToLatin1(const std::string& utf8);
std::string Latin1ToUtf8(const std::string& latin1);

// The local date and time (localtime_r); tm_year counts from 1900, tm_mon from 0.
std::tm LocalTimeNow();

// ---------------------------------------------------------------- files
// The engine's file calls (streams, atomic replacement, folder listings) all go through
// these. Paths are native ('/'-separated); descriptors are plain ints, -1 for none. Reads
// and writes go on until all bytes moved, the file ended or an error came (EINTR retried).
enum class FileAccess {
  kRead,
  kWrite,       // created or truncated
  kCreateNew,   // created; fails when the name exists
  kReadWrite,   // must exist
  kAppend,      // created or kept; the caller moves to the end
};
enum class FileOpenResult { kOpened, kFailed, kNotRegular };
// Only regular files are opened: a FIFO or device is refused without blocking.
FileOpenResult OpenFile(const std::string& nativePath, FileAccess access, int* fd);
uint32_t ReadFile(int fd, void* buffer, uint32_t count);
uint32_t WriteFile(int fd, const void* buffer, uint32_t count);
// The system's words for why the last open, write or sync of this thread failed (for a write
// beyond the file-size limit "File too large").
std::string LastFileError();
// A write beyond the process's file-size limit (RLIMIT_FSIZE) ends the process by SIGXFSZ
// unless that signal is ignored; ignored, the write fails like any refused write (EFBIG).
// The application ignores it from its start.
void IgnoreFileSizeSignal();
void CloseFile(int fd);
bool SyncFile(int fd);
// False when the size cannot be learnt.
bool FileSize(int fd, uint64_t* size);
// Moves to `offset` from the start; the new offset, or -1.
int64_t SeekFile(int fd, uint64_t offset);

bool PathExists(const std::string& nativePath);
// Replaces `to` in one step when both are on one file system.
bool RenamePath(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& nativePath);

struct FolderEntry {
  std::string name;  // without the folder
  bool isFolder = false;
};
// The entries of a folder (no "." or ".."), in the order the system gives them; false
// when the folder cannot be read.
bool ListFolder(const std::string& nativeFolder, std::vector<FolderEntry>* entries);
// The working folder, without a trailing '/'; empty when unknown.
std::string CurrentFolder();
// `nativePath` made absolute against the working folder and lexically normal; empty on error.
std::string AbsolutePath(const std::string& nativePath);

uint32_t ProcessId();
// Whether a process of that id exists now (one of another user's included).
bool IsProcessRunning(uint32_t pid);

// ---------------------------------------------------------------- program file
// Whole path of the running program file (/proc/self/exe), any length; empty when unknown.
std::string ProgramFilePath();

}  // namespace platform
