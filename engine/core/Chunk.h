// Chunk record: a u16 type id, a u32 payload size and that many payload bytes.
//
// World files and savegames are plain sequences of chunks (no file header, no end marker);
// a payload may hold further chunks, which gives those files their tree shape. The meaning
// of ids and payloads belongs to the file format that uses them.
//
// Reading refuses a payload size larger than the bytes the stream still holds, before any
// memory is reserved for it, so a damaged or hostile file cannot make it allocate.
#pragma once

#include <cstdint>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"

// Bytes of a chunk's header: the id (u16) and the payload size (u32).
inline constexpr uint32_t kChunkHeaderSize = 6;

class Chunk {
 public:
  Chunk() = default;
  explicit Chunk(uint16_t id) : id_(id) {}
  virtual ~Chunk() = default;
  Chunk(const Chunk&) = default;
  Chunk& operator=(const Chunk&) = default;
  Chunk(Chunk&&) = default;
  Chunk& operator=(Chunk&&) = default;

  // Reads one chunk at the stream's position. False at the normal end of a sequence (the
  // stream ended inside the header, nothing logged) and for a payload the stream cannot
  // deliver in full (one log line); the payload is then empty.
  bool Read(Stream& stream);
  // Writes header and payload; false when the stream took fewer bytes than that.
  bool Write(Stream& stream) const;

  uint16_t Id() const { return id_; }

  // A mode-1 stream over the payload; it reads this chunk's bytes, so it must not outlive
  // them or a change to them.
  MemoryStream AsMemoryStream() const;
  // Appends the child's header and payload to this chunk's payload, which grows geometrically
  // (ByteBuffer::MakeRoom), so that appending n children copies the payload a bounded number of
  // times.
  void AppendChunk(const Chunk& child);

  // The payload; writers fill it with the ByteBuffer appends or a mode-2 MemoryStream.
  ByteBuffer bytes;

 private:
  uint16_t id_ = 0;
};
