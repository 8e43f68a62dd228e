/*
 * Tests the binary mesh format of XMeshFile: round trips, truncation at every length, single
 * corrupted fields, and saving and loading real files. Encode writes to a write-mode MemoryStream
 * and copies its own buffer into a string. Decode reads back through a read-mode stream over that
 * string. Tampering cases patch single little-endian words at offsets worked out for SampleMesh.
 * Every failed read is expected to log exactly one line and leave the target mesh as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Stream.h"
#include "engine/graphics/XMeshFile.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/graphics/MathExpect.h"

namespace {

// A quad adds 4 vertices and 2 faces, and the triangle adds 3 and 1, giving the 7 vertices and 3
// faces the offset constants below assume. The corner at z = 0.5 keeps the quad from being flat.
XMesh SampleMesh() {
  XMesh mesh;
  mesh.AddQuad(Vec3(0, 0, 0), 0, 0, Vec3(1, 0, 0), 1, 0, Vec3(0, 1, 0), 0, 1, Vec3(1, 1, 0.5f), 1, 1);
  mesh.AddTriangle(Vec3(-2, 3, 4), 0.25f, 0.5f, Vec3(1, 3, 4), 0.75f, 0.5f, Vec3(1, 3, 7), 0.5f, 1);
  mesh.ComputeNormals();
  return mesh;
}

// EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions returning
// void.
std::string Encode(const XMesh& mesh) {
  MemoryStream out;
  out.OpenMemory(nullptr, 0, kStreamWrite);
  EXPECT_TRUE(XMeshFile::Write(out, mesh));
  const ByteBuffer& bytes = out.OwnBuffer();
  return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
}

bool Decode(const std::string& bytes, XMesh& mesh) {
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  return XMeshFile::Read(in, mesh);
}

// Writes the lowest byte first, the byte order the offsets and expected log values rely on.
void PutU32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

void PutFloat(std::string& bytes, size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  PutU32(bytes, offset, bits);
}

// Faces are compared byte for byte, so normals, reserved fields and texture points must all
// survive the round trip.
void ExpectSameMesh(const XMesh& actual, const XMesh& expected) {
  ASSERT_EQ(actual.GetVertexCount(), expected.GetVertexCount());
  ASSERT_EQ(actual.GetFaceCount(), expected.GetFaceCount());
  for (size_t i = 0; i < expected.GetVertexCount(); ++i) EXPECT_EQ(actual.GetVertex(i), expected.GetVertex(i));
  for (size_t i = 0; i < expected.GetFaceCount(); ++i) {
    const XMeshFace& a = actual.GetFaces()[i];
    const XMeshFace& e = expected.GetFaces()[i];
    EXPECT_EQ(0, std::memcmp(&a, &e, sizeof(XMeshFace))) << "face " << i;
  }
}

// Offsets in the encoding of SampleMesh (7 vertices, 3 faces).
constexpr size_t kVertexCountAt = 8;
// The magic, version and vertex count take 4 bytes each, so vertices start at 12. The face count
// follows the 7 vertex records.
constexpr size_t kFirstVertexAt = 12;
constexpr size_t kFaceCountAt = kFirstVertexAt + 7 * XMeshFile::kVertexBytes;
constexpr size_t kFirstFaceAt = kFaceCountAt + 4;

}  // namespace

// The file size must be exactly header, vertices, face count and 3 face records. Bounds are
// expected to be filled in on reading, spanning (-2, 0, 0) to (1, 3, 7) over both the quad and the
// triangle.
TEST(XMeshFile, RoundTripKeepsEveryFieldAndComputesBounds) {
  const XMesh mesh = SampleMesh();
  const std::string bytes = Encode(mesh);
  EXPECT_EQ(bytes.size(), kFirstFaceAt + 3 * XMeshFile::kFaceBytes);
  EXPECT_EQ(bytes.substr(0, 4), "XMSH");
  XMesh read;
  ASSERT_TRUE(Decode(bytes, read));
  ExpectSameMesh(read, mesh);
  EXPECT_EQ(read.GetBounds().GetMin(), Vec3(-2, 0, 0));
  EXPECT_EQ(read.GetBounds().GetMax(), Vec3(1, 3, 7));

  XMesh empty;
  ASSERT_TRUE(Decode(Encode(XMesh()), empty));
  EXPECT_EQ(empty.GetVertexCount(), 0u);
}

// Every prefix shorter than the whole file must fail. The mesh's earlier vertex (9, 9, 9) must
// still be there afterwards, so a partial read may never replace the mesh.
TEST(XMeshFile, EveryTruncationFailsAndLeavesTheMeshAlone) {
  const std::string bytes = Encode(SampleMesh());
  for (size_t length = 0; length < bytes.size(); ++length) {
    LogCapture log;
    XMesh mesh;
    mesh.AddVertex(Vec3(9, 9, 9));
    EXPECT_FALSE(Decode(bytes.substr(0, length), mesh)) << length;
    EXPECT_EQ(log.Lines().size(), 1u) << length;
    ASSERT_EQ(mesh.GetVertexCount(), 1u) << length;
    EXPECT_EQ(mesh.GetVertex(0), Vec3(9, 9, 9));
  }
}

// Each case corrupts one field of a valid file. Huge counts must be refused as running past the
// end of the file, and a face count of 0x7FFFFFFF fails at face 3, after the three real faces. An
// index of 7 is refused because it equals the vertex count.
TEST(XMeshFile, HostileContentIsRefused) {
  const std::string good = Encode(SampleMesh());
  struct Case {
    const char* name;
    size_t offset;
    bool isFloat;
    uint32_t value;
    float floatValue;
    const char* logged;
  } cases[] = {
      {"magic", 0, false, 0x48534D59, 0, "Not a mesh file"},
      {"version", 4, false, 2, 0, "Unknown version 2"},
      {"huge vertex count", kVertexCountAt, false, 0xFFFFFFFF, 0, "File ends in vertex"},
      {"huge face count", kFaceCountAt, false, 0x7FFFFFFF, 0, "File ends in face 3 of"},
      {"index out of range", kFirstFaceAt + 8, false, 7, 0, "Face 0 uses vertex 7 of 7"},
      {"NaN coordinate", kFirstVertexAt + 4, true, 0, std::numeric_limits<float>::quiet_NaN(), "not a finite point"},
      {"infinite texture u", kFirstFaceAt + 48, true, 0, std::numeric_limits<float>::infinity(), "not finite"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.isFloat) {
      PutFloat(bytes, c.offset, c.floatValue);
    } else {
      PutU32(bytes, c.offset, c.value);
    }
    LogCapture log;
    XMesh mesh;
    EXPECT_FALSE(Decode(bytes, mesh)) << c.name;
    EXPECT_EQ(mesh.GetVertexCount(), 0u) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name << ": " << log.Lines()[0];
  }
}

// After a failed Load of a missing file, the mesh still holds what the earlier Load put in it.
TEST(XMeshFile, SaveAndLoadAFile) {
  TempFolder folder;
  const XMesh mesh = SampleMesh();
  const std::string path = folder.File("box.mesh");
  ASSERT_TRUE(XMeshFile::Save(path, mesh));
  XMesh loaded;
  ASSERT_TRUE(XMeshFile::Load(path, loaded));
  ExpectSameMesh(loaded, mesh);

  LogCapture log;
  EXPECT_FALSE(XMeshFile::Load(folder.File("missing.mesh"), loaded));
  EXPECT_TRUE(log.Contains("XMeshFile::Load Cannot open"));
  EXPECT_EQ(loaded.GetFaceCount(), mesh.GetFaceCount());
}
