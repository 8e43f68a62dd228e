// File stream over a platform file descriptor, with a 256-byte cache for the many small typed reads
// that the file readers make. Writes bypass the cache.
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/RefCounted.h"
#include "engine/core/Stream.h"
#include "engine/platform/Platform.h"

// The open file shared by a stream and its copies.
class FileHandle : public RefCounted {
 public:
  // A handle with fd -1 stands for a closed stream, so handle_ is never null.
  FileHandle() = default;
  explicit FileHandle(int fd) : fd(fd) {}
  ~FileHandle() override {
    platform::CloseFile(fd);
    fd = -1;
    cache.Clear();
    position = 0;
  }

  ByteBuffer cache;       // bytes read from the file and not yet handed out
  uint64_t position = 0;  // the descriptor's offset: bytes read and written so far
  int fd = -1;
};

namespace {

// UTF-16 units to the UTF-8 bytes that Linux file names use; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    // A high surrogate followed by a low one joins into one code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, which is written as four bytes.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    // Code points below 0x80 take one byte, below 0x800 two, below 0x10000 three, the rest four;
    // U+FFFD takes three.
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Write and append modes are not readable, so Read gives 0 in them.
bool IsReadMode(uint32_t mode) { return mode == kStreamRead || mode == kStreamReadWrite || mode == kStreamSharedRead; }

}  // namespace

FileStream::FileStream() : handle_(new FileHandle) { handle_->AddRef(); }

FileStream::FileStream(const std::string& path, uint32_t mode) : FileStream() { Open(path, mode); }

FileStream::FileStream(const FileStream& other)
    : Stream(other), cacheBlockSize_(other.cacheBlockSize_), handle_(other.handle_) {
  // Copies share the descriptor, its offset and the cache, so reading through one moves the others
  // too.
  handle_->AddRef();
}

FileStream& FileStream::operator=(const FileStream& other) {
  if (this != &other) {
    // Taking the new reference before dropping the old one keeps the handle alive when both
    // streams already share it.
    other.handle_->AddRef();
    handle_->Release();
    handle_ = other.handle_;
    Stream::operator=(other);
    cacheBlockSize_ = other.cacheBlockSize_;
  }
  return *this;
}

FileStream::~FileStream() { handle_->Release(); }

bool FileStream::Open(const std::string& path, uint32_t mode) {
  return OpenNative(ToNativePath(path), mode, false);
}

bool FileStream::OpenWide(const std::u16string& path, uint32_t mode) {
  // A shared read is not opened from a wide path: the mode is only recorded on a closed stream,
  // and false is returned.
  if (mode == kStreamSharedRead) {
    if (handle_->fd < 0) mode_ = mode;
    return false;
  }
  return OpenNative(ToNativePath(Utf16ToUtf8(path)), mode, false);
}

bool FileStream::OpenNative(const std::string& nativePath, uint32_t mode, bool exclusive) {
  if (handle_->fd >= 0) return false;
  mode_ = mode;
  platform::FileAccess access;
  switch (mode) {
    case kStreamRead:
    case kStreamSharedRead:
      access = platform::FileAccess::kRead;
      break;
    case kStreamWrite:
      access = exclusive ? platform::FileAccess::kCreateNew : platform::FileAccess::kWrite;
      break;
    case kStreamReadWrite:
      access = platform::FileAccess::kReadWrite;
      break;
    case kStreamAppend:
      access = platform::FileAccess::kAppend;
      break;
    default:
      return false;
  }
  int fd = -1;
  const platform::FileOpenResult opened = platform::OpenFile(nativePath, access, &fd);
  if (opened == platform::FileOpenResult::kNotRegular) {
    Log("FileStream::Open Not a regular file: %s", nativePath.c_str());
    return false;
  }
  if (opened != platform::FileOpenResult::kOpened) return false;

  // Copies that shared the old, closed handle keep it; only this stream gets the new file.
  auto* handle = new FileHandle(fd);
  handle->AddRef();
  handle_->Release();
  handle_ = handle;
  open_ = true;
  // Append starts at the end, so Tell then reports the file's size.
  if (mode == kStreamAppend) Seek(0, kSeekEnd);
  return true;
}

void FileStream::Close() {
  // The shared handle is closed in place, so every copy sharing it is closed too; the destructor
  // only drops a reference.
  if (handle_->fd >= 0) {
    platform::CloseFile(handle_->fd);
    handle_->fd = -1;
    handle_->cache.Clear();
    handle_->position = 0;
  }
  open_ = false;
  mode_ = 0;
}

bool FileStream::Flush() {
  if (handle_->fd < 0) return false;
  return platform::SyncFile(handle_->fd);
}

bool FileStream::IsOpen() const { return handle_->fd >= 0; }

uint64_t FileStream::Size() const {
  uint64_t size = 0;
  // Gives 0 both for an empty file and when the size cannot be read, a closed stream included.
  return platform::FileSize(handle_->fd, &size) ? size : 0;
}

uint32_t FileStream::Read(void* buffer, uint32_t count) {
  if (handle_->fd < 0 || !IsReadMode(mode_) || (buffer == nullptr && count != 0)) {
    eof_ = true;
    return 0;
  }
  eof_ = false;
  auto* out = static_cast<uint8_t*>(buffer);
  ByteBuffer& cache = handle_->cache;

  // With a 256-byte block: 4 bytes with 10 cached come from the cache; 300 bytes with 10 cached
  // take the 10 and read 290 straight into buffer; 100 bytes with 10 cached refill the cache with
  // up to 256 bytes, hand out 90 and keep 166. A count of 0 ends here with 0.
  if (cache.Size() >= count) {
    if (count != 0) std::memcpy(out, cache.Data(), count);
    cache.TruncateFront(count);
    return count;
  }

  const uint32_t fromCache = cache.Size();
  if (fromCache != 0) std::memcpy(out, cache.Data(), fromCache);
  cache.Clear();
  const uint32_t remaining = count - fromCache;

  if (remaining > cacheBlockSize_) {
    const uint32_t got = platform::ReadFile(handle_->fd, out + fromCache, remaining);
    handle_->position += got;
    if (got < remaining) eof_ = true;
    return fromCache + got;
  }

  // Sizing the cache to a whole block can fail; then only the cached bytes are handed out and eof_
  // is set.
  if (!cache.Truncate(cacheBlockSize_)) {
    eof_ = true;
    return fromCache;
  }
  const uint32_t got = platform::ReadFile(handle_->fd, cache.Data(), cacheBlockSize_);
  handle_->position += got;
  cache.Truncate(got);
  // eof_ marks a short read: a file that gives only 50 of those 90 bytes hands out 60 and sets it.
  if (got == 0 || fromCache + got < count) eof_ = true;
  if (got < remaining) {
    if (got != 0) std::memcpy(out + fromCache, cache.Data(), got);
    cache.Clear();
    return fromCache + got;
  }
  std::memcpy(out + fromCache, cache.Data(), remaining);
  cache.TruncateFront(remaining);
  return count;
}

uint32_t FileStream::Write(const void* buffer, uint32_t count) {
  if (handle_->fd < 0 || mode_ == kStreamRead || mode_ == kStreamSharedRead || buffer == nullptr) return 0;
  if (!handle_->cache.IsEmpty()) {
    // Read-write mode: the descriptor is ahead of the logical position by the cached bytes,
    // so the write goes where the reader stands and the stale cache is dropped.
    const uint64_t logical = Tell();
    if (platform::SeekFile(handle_->fd, logical) < 0) return 0;
    handle_->position = logical;
    handle_->cache.Clear();
  }
  const uint32_t written = platform::WriteFile(handle_->fd, buffer, count);
  handle_->position += written;
  return written;
}

uint64_t FileStream::Tell() const {
  if (handle_->fd < 0) return kStreamNoPosition;
  // The descriptor is ahead by the bytes cached but not yet handed out: after a 4-byte read from
  // the start of a long file, 256 bytes are read and 252 cached, and Tell gives 4.
  return handle_->position - handle_->cache.Size();
}

int64_t FileStream::Seek(int64_t offset, int32_t origin) {
  if (handle_->fd < 0) return -1;
  // Asking for the current position keeps the cache; any real move drops it.
  if (origin == kSeekCurrent && offset == 0) return static_cast<int64_t>(Tell());
  int64_t target;
  switch (origin) {
    case kSeekBegin:
      target = offset;
      break;
    case kSeekCurrent:
      target = static_cast<int64_t>(Tell()) + offset;
      break;
    case kSeekEnd:
      // From the end, a negative offset steps back: -10 on a 1000-byte file gives 990.
      target = static_cast<int64_t>(Size()) + offset;
      break;
    default:
      return -1;
  }
  // A refused move keeps both the position and the cache, so the stream stays consistent.
  if (target < 0) return -1;
  const int64_t moved = platform::SeekFile(handle_->fd, static_cast<uint64_t>(target));
  if (moved < 0) return -1;
  handle_->position = static_cast<uint64_t>(moved);
  handle_->cache.Clear();
  return moved;
}

int FileStream::NativeHandle() const { return handle_->fd; }
