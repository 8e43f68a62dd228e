/*
 * Owns a heap block in which size_ bytes of capacity_ are used. Append grows the block to exactly
 * the new size, while MakeRoom grows it by at least doubling. Reallocate serves the size
 * constructor, Reserve and Truncate, and zero-fills the bytes past those it keeps. Every byte
 * carried into a new block is added to a process-wide counter. A failed allocation logs a line and
 * leaves the contents unchanged.
 */
#include "engine/core/ByteBuffer.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "engine/core/Log.h"

namespace {

// Relaxed: a count for tests, read while nothing else writes buffers.
std::atomic<uint64_t> bytesCopiedByGrowth{0};

void CountCopied(uint32_t n) { bytesCopiedByGrowth.fetch_add(n, std::memory_order_relaxed); }

}  // namespace

ByteBuffer::ByteBuffer(uint32_t n) {
  // The size is set only if the block was allocated; otherwise the buffer stays empty.
  if (Reallocate(n)) size_ = n;
}

// Only the used bytes are copied, so the copy's capacity equals its size.
ByteBuffer::ByteBuffer(const ByteBuffer& other) { Append(other.data_, other.size_); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
  if (this != &other) {
    // The block is freed first, so the copy gets an exact-size block; if Append fails, this buffer
    // is left empty.
    Clear();
    Append(other.data_, other.size_);
  }
  return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() { Free(); }

bool ByteBuffer::Reallocate(uint32_t capacity) {
  uint8_t* block = nullptr;
  if (capacity != 0) {
    block = new (std::nothrow) uint8_t[capacity];
    if (block == nullptr) {
      Log("ByteBuffer::Reserve Cannot allocate %u bytes", capacity);
      return false;
    }
    const uint32_t kept = size_ < capacity ? size_ : capacity;
    if (kept != 0) std::memcpy(block, data_, kept);
    CountCopied(kept);
    std::memset(block + kept, 0, capacity - kept);
  }
  delete[] data_;
  data_ = block;
  capacity_ = capacity;
  if (size_ > capacity) size_ = capacity;
  return true;
}

bool ByteBuffer::Append(const void* bytes, uint32_t n) {
  if (bytes == nullptr || n == 0) return true;
  // Refuses when size_ + n would pass the 32-bit limit.
  if (n > std::numeric_limits<uint32_t>::max() - size_) {
    Log("ByteBuffer::Append Cannot grow %u bytes by %u", size_, n);
    return false;
  }
  const auto* source = static_cast<const uint8_t*>(bytes);
  // Without enough room the new block is exactly size_ + n bytes; the source is copied in before
  // the old block is deleted.
  if (capacity_ - size_ < n) {
    // The source may lie in the old block, so it is copied before that block goes.
    const uint32_t newSize = size_ + n;
    uint8_t* block = new (std::nothrow) uint8_t[newSize];
    if (block == nullptr) {
      Log("ByteBuffer::Append Cannot allocate %u bytes", newSize);
      return false;
    }
    if (size_ != 0) std::memcpy(block, data_, size_);
    CountCopied(size_);
    std::memcpy(block + size_, source, n);
    delete[] data_;
    data_ = block;
    capacity_ = newSize;
  } else {
    // memmove, because a source inside this buffer may overlap the free area.
    std::memmove(data_ + size_, source, n);
  }
  size_ += n;
  return true;
}


bool ByteBuffer::AppendU16(uint16_t value) {
  // Least significant byte first: 0x1234 is stored as 0x34, then 0x12.
  const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  return Append(b, sizeof(b));
}

bool ByteBuffer::AppendU32(uint32_t value) {
  const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  return Append(b, sizeof(b));
}

bool ByteBuffer::AppendS32(int32_t value) { return AppendU32(static_cast<uint32_t>(value)); }

bool ByteBuffer::AppendU64(uint64_t value) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(value >> (8 * i));
  return Append(b, sizeof(b));
}

bool ByteBuffer::AppendFloat(float value) {
  uint32_t bits;
  // The float's bit pattern is stored unchanged, as a u32.
  std::memcpy(&bits, &value, sizeof(bits));
  return AppendU32(bits);
}

bool ByteBuffer::AppendBuffer(const ByteBuffer& other) { return Append(other.data_, other.size_); }

bool ByteBuffer::AppendString(const std::string& text) {
  // Leaves room for the 4-byte length field, so size + 4 cannot overflow.
  if (text.size() > std::numeric_limits<uint32_t>::max() - 4u) {
    Log("ByteBuffer::AppendString Text of %zu bytes is too long", text.size());
    return false;
  }
  const uint32_t length = static_cast<uint32_t>(text.size());
  if (!AppendU32(length)) return false;
  if (Append(text.data(), length)) return true;
  // Takes back the 4 bytes AppendU32 added.
  size_ -= 4;  // no length field without its characters
  return false;
}

bool ByteBuffer::Reserve(uint32_t n) {
  // A request below the capacity changes nothing; any other request reallocates.
  if (n < capacity_) return true;
  return Reallocate(n);
}

bool ByteBuffer::MakeRoom(uint32_t n) {
  if (capacity_ - size_ >= n) return true;
  constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();
  if (n > kLargest - size_) {
    Log("ByteBuffer::MakeRoom Cannot grow %u bytes by %u", size_, n);
    return false;
  }
  const uint32_t needed = size_ + n;
  // Doubling is capped at the 32-bit limit. A capacity of 0 doubles to 0, so the needed size wins.
  // Example: capacity 100, size 90 and n 20 need 110, and doubling gives 200.
  const uint32_t doubled = capacity_ > kLargest / 2 ? kLargest : capacity_ * 2;
  return Reallocate(needed > doubled ? needed : doubled);
}

bool ByteBuffer::Truncate(uint32_t n) {
  if (n == size_) return true;
  if (n > size_ && !Reserve(n)) return false;
  size_ = n;
  return true;
}

bool ByteBuffer::TruncateFront(uint32_t n) {
  if (n > size_) {
    Log("ByteBuffer::TruncateFront Trying to trunc %d bytes of %d", static_cast<int>(n), static_cast<int>(size_));
    return false;
  }
  // The ranges overlap, hence memmove; dropping nothing or everything copies nothing.
  if (n != 0 && n != size_) std::memmove(data_, data_ + n, size_ - n);
  size_ -= n;
  return true;
}

// Releases the block instead of keeping its capacity.
void ByteBuffer::Clear() { Free(); }

uint64_t ByteBuffer::BytesCopiedByGrowth() { return bytesCopiedByGrowth.load(std::memory_order_relaxed); }

void ByteBuffer::Free() {
  delete[] data_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}
