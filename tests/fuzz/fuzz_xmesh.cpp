// Mesh files from the data folder: any bytes must end in a mesh or a clean refusal.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/XMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    return true;
  }();
  (void)quiet;
  MemoryStream stream(data, static_cast<uint32_t>(size), kStreamRead);
  XMesh mesh;
  if (XMeshFile::Read(stream, mesh)) {
    // A mesh that was accepted must be safe to use.
    Vec3 hit;
    mesh.IntersectLine(Vec3(0, 0, 10), Vec3(0, 0, -10), hit, nullptr);
    mesh.ComputeNormals();
  }
  return 0;
}
