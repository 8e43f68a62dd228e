#include "engine/core/Chunk.h"

#include "engine/core/Log.h"

namespace {

// Payload bytes fetched per step when the stream cannot say how much it holds.
constexpr uint32_t kPayloadReadStep = 64 * 1024;

// The bytes between the stream's position and its end, when the stream knows both.
bool BytesLeft(const Stream& stream, uint64_t& left) {
  const uint64_t size = stream.Size();
  const uint64_t position = stream.Tell();
  if (size == 0 || position == kStreamNoPosition || position > size) return false;
  left = size - position;
  return true;
}

}  // namespace

bool Chunk::Read(Stream& stream) {
  bytes.Clear();
  id_ = stream.ReadU16();
  const uint32_t size = stream.ReadInt();
  if (stream.IsEOF()) return false;

  uint64_t left = 0;
  const bool known = BytesLeft(stream, left);
  if (known && size > left) {
    Log("Chunk::Read Chunk %u declares %u bytes, only %llu remain", static_cast<unsigned>(id_), size,
        static_cast<unsigned long long>(left));
    return false;
  }
  // When the stream's end is known the payload is fetched at once; otherwise it grows step
  // by step with what arrives, so that a false size never reserves more than one step.
  const uint32_t step = known ? size : kPayloadReadStep;
  uint32_t done = 0;
  while (done < size) {
    const uint32_t want = size - done < step ? size - done : step;
    if (!bytes.Truncate(done + want)) break;
    const uint32_t got = stream.Read(bytes.Data() + done, want);
    done += got;
    if (got < want) break;
  }
  if (done < size) {
    Log("Chunk::Read Chunk %u declares %u bytes, the stream ended after %u", static_cast<unsigned>(id_), size, done);
    bytes.Clear();
    return false;
  }
  return true;
}

bool Chunk::Write(Stream& stream) const {
  const uint32_t size = bytes.Size();
  bool complete = stream.WriteU16(id_) == 2;
  complete = stream.WriteInt(static_cast<int32_t>(size)) == 4 && complete;
  if (size != 0) complete = stream.Write(bytes.Data(), size) == size && complete;
  if (!complete) Log("Chunk::Write Chunk %u of %u bytes was not written in full", static_cast<unsigned>(id_), size);
  return complete;
}

MemoryStream Chunk::AsMemoryStream() const { return MemoryStream(bytes.Data(), bytes.Size(), kStreamRead); }

void Chunk::AppendChunk(const Chunk& child) {
  if (&child == this) {  // appending to itself: the payload must not change while it is read
    const Chunk copy = child;
    AppendChunk(copy);
    return;
  }
  const uint32_t childSize = child.bytes.Size();
  // One allocation for all three parts, and one that leaves room for the next children: a
  // parent built of many children must not copy all before each of them.
  bytes.MakeRoom(kChunkHeaderSize + childSize);
  bytes.AppendU16(child.id_);
  bytes.AppendU32(childSize);
  bytes.AppendBuffer(child.bytes);
}
