// The data set's mesh file: one `XMesh` (vertices, faces with per-corner normals and texture
// coordinates) as the renderer plug-in loads it for a Mesh asset and the data generator writes it.
//
// Layout, little-endian, no padding:
//   "XMSH"                 4 bytes
//   version                u32, 1
//   vertex count           u32, then per vertex: x, y, z (3 x f32)
//   face count             u32, then per face: indices (3 x u32), normals of corners 0, 1, 2
//                          (9 x f32), u of corners 0, 1, 2 (3 x f32), v of corners 0, 1, 2 (3 x f32)
// The bounds are not stored: reading computes them.
//
// Files are outside data: reading bounds every count by the bytes that actually arrive, refuses
// indices out of range and coordinates that are not finite, and on any failure logs one line and
// leaves the mesh untouched.
#pragma once

#include <string>

#include "engine/graphics/XMesh.h"

class Stream;

class XMeshFile {
 public:
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kVertexBytes = 12;
  static constexpr uint32_t kFaceBytes = 72;

  // Reads one mesh from the stream's position into `mesh`.
  static bool Read(Stream& stream, XMesh& mesh);
  // Writes `mesh`; false when a write came up short.
  static bool Write(Stream& stream, const XMesh& mesh);
  // The file at `path` (backslashes allowed).
  static bool Load(const std::string& path, XMesh& mesh);
  // Writes to a temporary file beside `path` and renames it over the target when complete.
  static bool Save(const std::string& path, const XMesh& mesh);
};
