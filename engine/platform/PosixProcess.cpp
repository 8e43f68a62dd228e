// Process-level stand-ins: command line text, loadable libraries, environment variables,
// the named shared mapping, text conversion and local time.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "engine/platform/Platform.h"

namespace platform {

// ---------------------------------------------------------------- command line

namespace {
// A function-local static, so the stored arguments exist on first use from any other code.
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// An empty argument or one holding a space or tab is quoted, so it still reads as one argument in
// the joined text.
bool NeedsQuotes(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t") != std::string::npos;
}
}  // namespace

// Replaces any earlier list; a null argv leaves it empty, and null entries are skipped, so the
// stored count can be below argc.
void SetCommandLineArguments(int argc, const char* const* argv) {
  Arguments().clear();
  if (argv == nullptr) return;
  for (int i = 0; i < argc; ++i)
    if (argv[i] != nullptr) Arguments().emplace_back(argv[i]);
}

// Example: {"run", "my file", ""} joins to: run "my file" "".
std::string JoinCommandLine(const std::vector<std::string>& arguments) {
  std::string text;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    if (NeedsQuotes(arguments[i]))
      text += '"' + arguments[i] + '"';
    else
      text += arguments[i];
  }
  return text;
}

std::string CommandLineText() { return JoinCommandLine(Arguments()); }

// ---------------------------------------------------------------- dynamic libraries

DynamicLibrary::~DynamicLibrary() { Close(); }

// The source is left with a null handle so only one object will ever dlclose the library.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

// The self-move check keeps Close from dropping the very handle about to be kept.
DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

// A name ending in ".dll" in any letter case becomes ".so"; OR-ing 0x20 folds ASCII capitals to
// lowercase, so "Audio.DLL" gives "Audio.so". Other names pass unchanged.
std::string DynamicLibrary::NativeLibraryName(const std::string& fileName) {
  const size_t n = fileName.size();
  if (n >= 4 && fileName[n - 4] == '.' && (fileName[n - 3] | 0x20) == 'd' && (fileName[n - 2] | 0x20) == 'l' &&
      (fileName[n - 1] | 0x20) == 'l')
    return fileName.substr(0, n - 4) + ".so";
  return fileName;
}

// Failures are logged through Report, except an empty name, which fails quietly.
bool DynamicLibrary::Open(const std::string& fileName) {
  std::string error;
  if (Open(fileName, &error)) return true;
  if (fileName.empty()) return false;
  Report(Severity::kPlain, "DynamicLibrary::Open cannot load %s: %s", NativeLibraryName(fileName).c_str(), error.c_str());
  return false;
}

// Any library held before is closed first, so a failure leaves the object empty. RTLD_NOW resolves
// every symbol at load, so a missing one fails here rather than at its first call; RTLD_LOCAL
// keeps its symbols out of lookups for libraries loaded later.
bool DynamicLibrary::Open(const std::string& fileName, std::string* error) {
  Close();
  if (fileName.empty()) {
    if (error != nullptr) *error = "no file name";
    return false;
  }
  const std::string native = NativeLibraryName(fileName);
  handle_ = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    if (error != nullptr) *error = why != nullptr ? why : "unknown error";
    return false;
  }
  return true;
}

// Gives null when nothing is open, when name is null, or when the symbol is not found.
void* DynamicLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
  return dlsym(handle_, name);
}

void DynamicLibrary::Close() {
  if (handle_ == nullptr) return;
  dlclose(handle_);
  handle_ = nullptr;
}

// ---------------------------------------------------------------- environment variables

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
  // Names holding '=' are refused here, before setenv; the overwrite flag 1 replaces an existing
  // value.
  if (name.empty() || name.find('=') != std::string::npos) return false;
  return setenv(name.c_str(), value.c_str(), 1) == 0;
}

// value may be null to test only whether the variable is set; an empty value still counts as set.
bool GetEnvironmentVariable(const std::string& name, std::string* value) {
  if (name.empty()) return false;
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) return false;
  if (value != nullptr) *value = found;
  return true;
}

bool UnsetEnvironmentVariable(const std::string& name) {
  if (name.empty() || name.find('=') != std::string::npos) return false;
  return unsetenv(name.c_str()) == 0;
}

// ---------------------------------------------------------------- named shared mapping

namespace {
// Names whose mapping this process created and has not yet closed.
std::set<std::string>& CreatedMappings() {
  static std::set<std::string> names;
  return names;
}

// The shared-memory name becomes "/" plus this name, so a slash inside it is refused.
bool ValidMappingName(const std::string& name) {
  return !name.empty() && name.size() < 200 && name.find('/') == std::string::npos;
}

// MAP_FAILED becomes nullptr so callers test a single value.
void* MapDescriptor(int fd, size_t size) {
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return data == MAP_FAILED ? nullptr : data;
}
}  // namespace

SharedMapping::~SharedMapping() { Close(); }

// O_EXCL makes Create fail when the name already exists, so this object only ever removes blocks
// it made itself. The descriptor is closed once mapped, since the mapping stays valid without it;
// if sizing or mapping fails, the name is unlinked so no empty block is left behind.
bool SharedMapping::Create(const std::string& name, size_t size) {
  Close();
  if (!ValidMappingName(name) || size == 0) return false;
  const std::string path = "/" + name;
  const int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Report(Severity::kPlain, "SharedMapping::Create %s exists already or cannot be made", name.c_str());
    return false;
  }
  void* data = ftruncate(fd, static_cast<off_t>(size)) == 0 ? MapDescriptor(fd, size) : nullptr;
  close(fd);
  if (data == nullptr) {
    shm_unlink(path.c_str());
    Report(Severity::kPlain, "SharedMapping::Create cannot map %s", name.c_str());
    return false;
  }
  name_ = name;
  data_ = data;
  size_ = size;
  created_ = true;
  CreatedMappings().insert(name);
  return true;
}

// Only names made by a Create in this process and not yet closed are accepted. The size comes from
// the block itself, and created_ stays false, so closing this object unmaps it but leaves the name
// for the creating object's Close to remove.
bool SharedMapping::OpenCreated(const std::string& name) {
  Close();
  if (!ValidMappingName(name) || CreatedMappings().count(name) == 0) return false;
  const std::string path = "/" + name;
  const int fd = shm_open(path.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  void* data = nullptr;
  // The name is ours, but make sure what it holds is still the block we made.
  if (fstat(fd, &st) == 0 && st.st_uid == getuid() && st.st_size > 0)
    data = MapDescriptor(fd, static_cast<size_t>(st.st_size));
  close(fd);
  if (data == nullptr) return false;
  name_ = name;
  data_ = data;
  size_ = static_cast<size_t>(st.st_size);
  created_ = false;
  return true;
}

// Gives false when nothing is mapped. Otherwise it unmaps, and for the creator also unlinks and
// forgets the name; true only if both succeed, and the fields are reset either way.
bool SharedMapping::Close() {
  if (data_ == nullptr) return false;
  const bool unmapped = munmap(data_, size_) == 0;
  bool removed = true;
  if (created_) {
    removed = shm_unlink(("/" + name_).c_str()) == 0;
    CreatedMappings().erase(name_);
  }
  data_ = nullptr;
  size_ = 0;
  created_ = false;
  name_.clear();
  return unmapped && removed;
}

// ---------------------------------------------------------------- text and time

std::string Utf8ToLatin1(const std::string& utf8) {
  // Keeps only code points up to 0xFF and drops all others and any malformed bytes. Example: "é"
  // is C3 A9; the lead gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, one byte out. "€" (E2 82 AC)
  // decodes to 0x20AC and is dropped.
  std::string out;
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    uint32_t code = 0;
    size_t length = 0;
    if (lead < 0x80) {
      code = lead;
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      length = 4;
    } else {
      ++i;  // a stray continuation byte or an invalid lead
      continue;
    }
    bool valid = true;
    for (size_t k = 1; k < length; ++k) {
      // Past the end this reads 0, which fails the continuation test, so a sequence cut off at the
      // end is dropped.
      const unsigned char c = i + k < n ? static_cast<unsigned char>(utf8[i + k]) : 0;
      if ((c & 0xC0) != 0x80) {
        valid = false;
        // Example: C3 41 breaks at k = 1, i moves on by one, and 'A' is then read by itself.
        length = k;  // resume at the byte that broke the sequence
        break;
      }
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong two-byte forms of ASCII (0xC0, 0xC1 leads) are not characters.
    if (valid && length == 2 && code < 0x80) valid = false;
    if (valid && code <= 0xFF) out += static_cast<char>(code);
    i += length;
  }
  return out;
}

// Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// localtime_r fills this local struct rather than the shared buffer that localtime uses.
std::tm LocalTimeNow() {
  std::tm local{};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &local);
  return local;
}

}  // namespace platform
