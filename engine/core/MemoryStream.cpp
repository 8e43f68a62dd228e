// Memory stream: reads a block that someone else owns (mode 1) or appends to a ByteBuffer
// (mode 2), its own or an outside one that it never frees.
#include <cstring>

#include "engine/core/Stream.h"

MemoryStream::MemoryStream(const void* data, uint32_t size, uint32_t mode) { OpenMemory(data, size, mode); }

MemoryStream::MemoryStream(ByteBuffer* buffer, uint32_t mode) { OpenBuffer(buffer, mode); }

bool MemoryStream::OpenMemory(const void* data, uint32_t size, uint32_t mode) {
  // A stream that is already reading a block refuses another open until Close clears data_, and it
  // keeps its earlier block and position.
  if (data_ != nullptr) return false;
  mode_ = mode;
  if (mode == kStreamRead) {
    if (data == nullptr) size = 0;  // no block, nothing to read
    data_ = static_cast<const uint8_t*>(data);
    size_ = size;
    position_ = 0;
    open_ = size != 0;
    return open_;
  }
  if (mode == kStreamWrite) {
    // Clearing the own buffer makes each mode-2 open start from an empty text; size_ then follows
    // that buffer as Write appends to it.
    ownBuffer_.Clear();
    size_ = 0;
    position_ = 0;
    open_ = true;
    return true;
  }
  return false;
}

bool MemoryStream::OpenBuffer(ByteBuffer* buffer, uint32_t mode) {
  if (data_ != nullptr || buffer == nullptr) return false;
  mode_ = mode;
  if (mode == kStreamRead) {
    data_ = buffer->Data();
    size_ = buffer->Size();
    position_ = 0;
    open_ = size_ != 0 || outsideBuffer_ != nullptr;
    return open_;
  }
  if (mode == kStreamWrite) {
    // The outside buffer's earlier bytes stay and writes go behind them; Tell counts those bytes
    // at once, and size_ counts them after the first Write.
    outsideBuffer_ = buffer;
    size_ = 0;
    position_ = 0;
    open_ = true;
    return true;
  }
  return false;
}

void MemoryStream::Close() {
  data_ = nullptr;
  size_ = 0;
  position_ = 0;
  open_ = false;
  mode_ = 0;
}

bool MemoryStream::IsOpen() const {
  return (mode_ == kStreamWrite && open_) || data_ != nullptr || outsideBuffer_ != nullptr;
}

// Copies as much of the request as remains. With size 10, position 8 and count 5, it copies 2
// bytes, moves to 10, sets eof and returns 2. A zero count on an open read stream returns 0 and
// clears eof.
uint32_t MemoryStream::Read(void* buffer, uint32_t count) {
  if (data_ == nullptr || !open_ || (buffer == nullptr && count != 0)) {
    eof_ = true;
    return 0;
  }
  const uint32_t left = size_ - position_;
  if (left >= count) {
    if (count != 0) std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    eof_ = false;
    return count;
  }
  if (left != 0) std::memcpy(buffer, data_ + position_, left);
  position_ = size_;
  eof_ = true;
  return left;
}

uint32_t MemoryStream::Write(const void* buffer, uint32_t count) {
  // Only an open mode-2 stream stores bytes; any other write reports that nothing was written.
  if (mode_ != kStreamWrite || !open_ || buffer == nullptr) return 0;
  // Writes go to the outside buffer when one was given, else to the own one; the result is count
  // when Append reports success and 0 otherwise.
  ByteBuffer& target = outsideBuffer_ != nullptr ? *outsideBuffer_ : ownBuffer_;
  const bool stored = target.Append(buffer, count);
  size_ = target.Size();
  return stored ? count : 0;
}

int64_t MemoryStream::Seek(int64_t offset, int32_t origin) {
  // Without a read block, as with the writing streams opened here, there is nothing to seek in.
  // With size 10 and position 4, Seek(-3, kSeekEnd) moves to 7, while Seek(-6, kSeekCurrent) gives
  // -2, answers -1 and leaves the position at 4.
  if (data_ == nullptr) return -1;
  int64_t target;
  switch (origin) {
    case kSeekBegin:
      target = offset;
      break;
    case kSeekCurrent:
      target = static_cast<int64_t>(position_) + offset;
      break;
    case kSeekEnd:  // added to the end, as the file stream does
      target = static_cast<int64_t>(size_) + offset;
      break;
    default:
      return -1;
  }
  if (target < 0 || target > static_cast<int64_t>(size_)) return -1;
  position_ = static_cast<uint32_t>(target);
  return target;
}

uint64_t MemoryStream::Tell() const {
  // A writing stream's position is the length of its target buffer, so with an outside buffer it
  // includes the bytes that were already there.
  if (mode_ == kStreamWrite && open_) return outsideBuffer_ != nullptr ? outsideBuffer_->Size() : ownBuffer_.Size();
  return data_ != nullptr ? position_ : kStreamNoPosition;
}
