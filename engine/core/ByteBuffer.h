// Growable byte block, owned by its holder; the payload store of chunks and memory streams.
//
// Values are appended little-endian. Growth is exact (no doubling): a buffer written in many
// small pieces reallocates on each of them. An allocation that fails leaves the buffer as it
// was and logs one line; nothing throws. Sizes are 32-bit, so a buffer holds under 4 GiB.
#pragma once

#include <cstdint>
#include <string>

class ByteBuffer {
 public:
  ByteBuffer() = default;
  // A buffer of n zero bytes (size = capacity = n).
  explicit ByteBuffer(uint32_t n);
  ByteBuffer(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer();

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  uint32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return size_ == 0; }

  // Appends n bytes; a null pointer or n of 0 does nothing. The source may lie inside this
  // buffer. False only when the bytes could not be stored (size limit or no memory).
  bool Append(const void* bytes, uint32_t n);
  bool AppendU16(uint16_t value);
  bool AppendU32(uint32_t value);
  bool AppendS32(int32_t value);
  bool AppendU64(uint64_t value);
  bool AppendFloat(float value);
  bool AppendBuffer(const ByteBuffer& other);
  // The length as u32, then the characters without a terminator.
  bool AppendString(const std::string& text);

  // When n is at least the capacity: a new block of n bytes, the used bytes kept, the rest zero.
  bool Reserve(uint32_t n);
  // Sets the size: growing goes through Reserve, shrinking keeps the block.
  bool Truncate(uint32_t n);
  // Drops the first n bytes; n larger than the size is refused (false and a log line).
  bool TruncateFront(uint32_t n);
  // Frees the block: data null, size and capacity 0.
  void Clear();
  void Free();

 private:
  // Replaces the block by one of `capacity` bytes holding the used bytes and zeros behind them.
  bool Reallocate(uint32_t capacity);

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};
