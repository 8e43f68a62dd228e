// Feeds arbitrary bytes through a memory stream into the chunk reader, descending into every
// payload as the world-file and savegame readers do, and reading fields of each payload.
#include <cstddef>
#include <cstdint>

#include "engine/core/Chunk.h"

namespace {

constexpr int kMaxDepth = 8;

void Walk(Stream& stream, int depth) {
  Chunk chunk;
  while (chunk.Read(stream)) {
    if (chunk.bytes.Size() > chunk.bytes.Capacity()) __builtin_trap();
    {
      MemoryStream fields = chunk.AsMemoryStream();
      fields.ReadInt();
      fields.ReadFloat();
      fields.ReadString();
      std::string line;
      fields.ReadLine(line);
    }
    if (depth < kMaxDepth) {
      MemoryStream inner = chunk.AsMemoryStream();
      Walk(inner, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  MemoryStream stream(data, static_cast<uint32_t>(size), kStreamRead);
  Walk(stream, 0);
  return 0;
}
