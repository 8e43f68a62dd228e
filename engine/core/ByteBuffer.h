// Growable byte block, owned by its holder; the payload store of chunks and memory streams.
//
// Values are appended little-endian. Growth is exact (no doubling): a buffer written in many
// small pieces reallocates on each of them, so a writer that builds a large payload in pieces
// makes room first (MakeRoom), which grows the block geometrically. An allocation that fails
// leaves the buffer as it was and logs one line; nothing throws. Sizes are 32-bit, so a buffer
// holds under 4 GiB.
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
  // The bytes AppendString adds for the text, for writers that size a record before it.
  static uint32_t StringFieldSize(const std::string& text) { return 4 + static_cast<uint32_t>(text.size()); }

  // When n is at least the capacity: a new block of n bytes, the used bytes kept, the rest zero.
  bool Reserve(uint32_t n);
  // Room for n more bytes behind the used ones. When the block must grow it becomes at least
  // twice as large (never beyond the 32-bit limit), so that building a payload of many pieces
  // copies each byte a bounded number of times; the appends' own exact growth is untouched.
  bool MakeRoom(uint32_t n);
  // Sets the size: growing goes through Reserve, shrinking keeps the block.
  bool Truncate(uint32_t n);
  // Drops the first n bytes; n larger than the size is refused (false and a log line).
  bool TruncateFront(uint32_t n);
  // Frees the block: data null, size and capacity 0.
  void Clear();
  void Free();

  // Bytes carried over from an old block into a new one by every buffer of the process since it
  // started: what growing has cost in copies, for a writer's tests to bound.
  static uint64_t BytesCopiedByGrowth();

 private:
  // Replaces the block by one of `capacity` bytes holding the used bytes and zeros behind them.
  bool Reallocate(uint32_t capacity);

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};
