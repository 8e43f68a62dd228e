// Reading and writing the mesh file.
#include "engine/graphics/XMeshFile.h"

#include <cmath>
#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"

namespace {

// The magic has no terminator; it is compared and written as exactly four bytes.
constexpr char kMagic[4] = {'X', 'M', 'S', 'H'};

uint32_t DecodeU32(const uint8_t* bytes) {
  // The word is built byte by byte in little-endian order whatever the host's byte order is: the
  // bytes 01 00 00 00 give 1.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float DecodeFloat(const uint8_t* bytes) {
  const uint32_t bits = DecodeU32(bytes);
  float value;
  // memcpy moves the bit pattern into a float without breaking aliasing rules, so the exact value
  // is kept.
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

void EncodeU32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}

void EncodeFloat(uint8_t* bytes, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  EncodeU32(bytes, bits);
}

// A short read, including one at the end of the stream, counts as a failure.
bool ReadExactly(Stream& stream, uint8_t* bytes, uint32_t count) { return stream.Read(bytes, count) == count; }

bool ReadCount(Stream& stream, uint32_t& count) {
  uint8_t bytes[4];
  if (!ReadExactly(stream, bytes, 4)) return false;
  count = DecodeU32(bytes);
  return true;
}

// Reads `count` floats starting at bytes; false when one is not finite.
bool DecodeFinite(const uint8_t* bytes, float* out, int count) {
  // The loop stops at the first NaN or infinity, and the caller then rejects the whole record.
  for (int i = 0; i < count; ++i) {
    out[i] = DecodeFloat(bytes + 4 * i);
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

bool ReadVertices(Stream& stream, XMesh& mesh) {
  uint32_t count = 0;
  if (!ReadCount(stream, count)) {
    Log("XMeshFile::Read File ends before the vertex count");
    return false;
  }
  // The count comes from the file, so nothing is reserved for it up front. Each record is read
  // before it is added, so a huge count with a short file fails at the first missing record.
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t bytes[XMeshFile::kVertexBytes];
    if (!ReadExactly(stream, bytes, sizeof(bytes))) {
      Log("XMeshFile::Read File ends in vertex %u of %u", i, count);
      return false;
    }
    float p[3];
    if (!DecodeFinite(bytes, p, 3)) {
      Log("XMeshFile::Read Vertex %u is not a finite point", i);
      return false;
    }
    // Only the position is taken from the record. The record is 12 bytes, so AddVertex supplies
    // the fourth, reserved word as 0.
    mesh.AddVertex(Vec3(p[0], p[1], p[2]));
  }
  return true;
}

bool ReadFaces(Stream& stream, XMesh& mesh) {
  uint32_t count = 0;
  if (!ReadCount(stream, count)) {
    Log("XMeshFile::Read File ends before the face count");
    return false;
  }
  // Vertices are read before faces, so every index can be checked against the final vertex count.
  const size_t vertexCount = mesh.GetVertexCount();
  std::vector<XMeshFace>& faces = mesh.GetFaces();
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t bytes[XMeshFile::kFaceBytes];
    if (!ReadExactly(stream, bytes, sizeof(bytes))) {
      Log("XMeshFile::Read File ends in face %u of %u", i, count);
      return false;
    }
    XMeshFace face;
    for (int corner = 0; corner < 3; ++corner) {
      face.indices[corner] = DecodeU32(bytes + 4 * corner);
      if (face.indices[corner] >= vertexCount) {
        Log("XMeshFile::Read Face %u uses vertex %u of %u", i, face.indices[corner],
            static_cast<uint32_t>(vertexCount));
        return false;
      }
    }
    // The record holds 15 floats after the three indices: 9 normals, 3 u and 3 v values. They fill
    // bytes 12 to 71 of the 72-byte record.
    float values[15];
    if (!DecodeFinite(bytes + 12, values, 15)) {
      Log("XMeshFile::Read Face %u holds a value that is not finite", i);
      return false;
    }
    // The offsets 0, 9 and 12 into values follow the file order of normals, u and v, and Write
    // builds values with the same offsets.
    std::memcpy(face.normals, values, sizeof(face.normals));
    std::memcpy(face.u, values + 9, sizeof(face.u));
    std::memcpy(face.v, values + 12, sizeof(face.v));
    // Indices were checked above, so AddFace's own range report has nothing to say.
    faces.push_back(face);
  }
  return true;
}

}  // namespace

bool XMeshFile::Read(Stream& stream, XMesh& mesh) {
  uint8_t header[8];
  // The 8-byte header is the four magic bytes followed by the version word.
  if (!ReadExactly(stream, header, sizeof(header)) || std::memcmp(header, kMagic, 4) != 0) {
    Log("XMeshFile::Read Not a mesh file");
    return false;
  }
  const uint32_t version = DecodeU32(header + 4);
  if (version != kVersion) {
    Log("XMeshFile::Read Unknown version %u", version);
    return false;
  }
  // Everything is read into a local mesh, and mesh is assigned only after full success. Any
  // failure therefore leaves the caller's mesh as it was.
  XMesh loaded;
  if (!ReadVertices(stream, loaded) || !ReadFaces(stream, loaded)) return false;
  // The file holds no bounds, so they are rebuilt from the loaded vertices.
  loaded.ComputeBounds();
  mesh = std::move(loaded);
  return true;
}

bool XMeshFile::Write(Stream& stream, const XMesh& mesh) {
  // Both counts are stored as u32 words, so a mesh with more vertices or faces than that cannot be
  // written.
  if (mesh.GetVertexCount() > UINT32_MAX || mesh.GetFaceCount() > UINT32_MAX) {
    Log("XMeshFile::Write Mesh too large");
    return false;
  }
  bool complete = true;
  // Each result is ANDed into complete, so one short write keeps it false. Writing still goes on
  // to the end, and only the final result reports the failure.
  auto put = [&](const uint8_t* bytes, uint32_t count) { complete = stream.Write(bytes, count) == count && complete; };

  uint8_t word[4];
  put(reinterpret_cast<const uint8_t*>(kMagic), 4);
  EncodeU32(word, kVersion);
  put(word, 4);
  EncodeU32(word, static_cast<uint32_t>(mesh.GetVertexCount()));
  put(word, 4);
  for (const XMeshVertex& vertex : mesh.GetVertices()) {
    uint8_t bytes[kVertexBytes];
    // Only x, y and z are written, 12 bytes each, so the vertex's reserved word never reaches the
    // file.
    EncodeFloat(bytes, vertex.x);
    EncodeFloat(bytes + 4, vertex.y);
    EncodeFloat(bytes + 8, vertex.z);
    put(bytes, sizeof(bytes));
  }
  EncodeU32(word, static_cast<uint32_t>(mesh.GetFaceCount()));
  put(word, 4);
  for (const XMeshFace& face : mesh.GetFaces()) {
    uint8_t bytes[kFaceBytes];
    for (int corner = 0; corner < 3; ++corner) EncodeU32(bytes + 4 * corner, face.indices[corner]);
    float values[15];
    std::memcpy(values, face.normals, sizeof(face.normals));
    std::memcpy(values + 9, face.u, sizeof(face.u));
    std::memcpy(values + 12, face.v, sizeof(face.v));
    // Each float is written little-endian at offset 12 + 4 * i, mirroring the decoding in
    // ReadFaces.
    for (int i = 0; i < 15; ++i) EncodeFloat(bytes + 12 + 4 * i, values[i]);
    put(bytes, sizeof(bytes));
  }
  if (!complete) Log("XMeshFile::Write Short write");
  return complete;
}

bool XMeshFile::Load(const std::string& path, XMesh& mesh) {
  FileStream stream;
  if (!stream.Open(path, kStreamRead)) {
    Log("XMeshFile::Load Cannot open %s", path.c_str());
    return false;
  }
  return Read(stream, mesh);
}

bool XMeshFile::Save(const std::string& path, const XMesh& mesh) {
  AtomicFileStream stream(path);
  if (!stream.IsOpen()) {
    Log("XMeshFile::Save Cannot create %s", path.c_str());
    return false;
  }
  // On a failed write Commit is never called, so the file at path is not replaced.
  if (!Write(stream, mesh)) return false;
  return stream.Commit();
}
