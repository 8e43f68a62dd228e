/*
 * Tests XMesh: the fixed record layouts, how AddQuad, AddTriangle and AddFace store vertices and
 * faces, ComputeNormals and ComputeBounds, and hit tests against the faces. A line test reaches
 * past the end point, while a segment test stops at it. Only faces whose front is toward the start
 * count, and the nearest one is reported. Bad vertex indices are logged but kept, and such faces
 * are passed over by normals and hit tests.
 */
#include <gtest/gtest.h>

#include "engine/graphics/XMesh.h"
#include "support/LogCapture.h"
#include "tests/graphics/MathExpect.h"

namespace {

// A unit quad in the plane z = height, facing +z.
void AddFloor(XMesh& mesh, float height) {
  // Corners A (0,0), B (1,0), C (0,1) and D (1,1) become faces ABC and CBD, both facing +z.
  mesh.AddQuad(Vec3(0, 0, height), 0, 0, Vec3(1, 0, height), 1, 0, Vec3(0, 1, height), 0, 1, Vec3(1, 1, height), 1,
               1);
}

}  // namespace

// Sizes and offsets are pinned, since the records have a fixed binary layout. A default face has
// indices 0, 1, 2, reserved[5] set to -1, and texture points with u[1] = 1 and v[2] = 1.
TEST(XMesh, RecordLayoutsAreFixed) {
  EXPECT_EQ(sizeof(XMeshVertex), 16u);
  EXPECT_EQ(sizeof(XMeshFace), 100u);
  EXPECT_EQ(offsetof(XMeshFace, indices), 36u);
  EXPECT_EQ(offsetof(XMeshFace, reserved), 48u);
  EXPECT_EQ(offsetof(XMeshFace, u), 76u);
  EXPECT_EQ(offsetof(XMeshFace, v), 88u);
  const XMeshFace face;
  EXPECT_EQ(face.indices[2], 2u);
  EXPECT_EQ(face.reserved[5], -1);
  EXPECT_EQ(face.reserved2, 0);
  EXPECT_EQ(face.u[1], 1.0f);
  EXPECT_EQ(face.v[1], 0.0f);
  EXPECT_EQ(face.v[2], 1.0f);
}

// AddQuad and AddTriangle return the index of their first new vertex: 0 here, and 4 after the
// quad's four. The second face reuses vertices 2 and 1, and its texture points come from C, B and
// D. Normals stay zero until ComputeNormals sets every corner to +z.
TEST(XMesh, AddQuadBuildsTwoFacesAndNormals) {
  XMesh mesh;
  EXPECT_EQ(mesh.AddQuad(Vec3(0, 0, 0), 0, 0, Vec3(1, 0, 0), 1, 0, Vec3(0, 1, 0), 0, 1, Vec3(1, 1, 0), 1, 1), 0u);
  ASSERT_EQ(mesh.GetVertexCount(), 4u);
  ASSERT_EQ(mesh.GetFaceCount(), 2u);
  const XMeshFace& first = mesh.GetFaces()[0];
  const XMeshFace& second = mesh.GetFaces()[1];
  EXPECT_EQ(first.indices[0], 0u);
  EXPECT_EQ(first.indices[1], 1u);
  EXPECT_EQ(first.indices[2], 2u);
  EXPECT_EQ(second.indices[0], 2u);
  EXPECT_EQ(second.indices[1], 1u);
  EXPECT_EQ(second.indices[2], 3u);
  // The second face takes the texture points of C, B, D.
  EXPECT_EQ(second.u[0], 0.0f);
  EXPECT_EQ(second.v[0], 1.0f);
  EXPECT_EQ(second.u[2], 1.0f);
  EXPECT_EQ(second.v[2], 1.0f);
  EXPECT_EQ(first.Normal(0), Vec3(0, 0, 0));  // zero until computed
  mesh.ComputeNormals();
  for (const XMeshFace& face : mesh.GetFaces()) {
    for (int corner = 0; corner < 3; ++corner) EXPECT_EQ(face.Normal(corner), Vec3(0, 0, 1));
  }
  EXPECT_EQ(mesh.GetVertices()[3].reserved, 0u);
  EXPECT_EQ(mesh.AddTriangle(Vec3(0, 0, 1), 0, 0, Vec3(1, 0, 1), 1, 0, Vec3(0, 1, 1), 0, 1), 4u);
  EXPECT_EQ(mesh.GetFaces()[2].indices[0], 4u);
}

// AddFace logs the bad corner (index 5 against 3 vertices) but still keeps the face and returns
// its index 0. ComputeNormals then logs all three indices and leaves that normal at zero, and a
// line through the face finds no hit.
TEST(XMesh, BadIndicesAreLoggedKeptAndNeverHit) {
  LogCapture log;
  XMesh mesh;
  mesh.AddVertex(Vec3(0, 0, 0));
  mesh.AddVertex(Vec3(1, 0, 0));
  mesh.AddVertex(Vec3(0, 1, 0));
  XMeshFace face;
  face.indices[2] = 5;
  EXPECT_EQ(mesh.AddFace(face), 0u);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "XMesh::AddFace Vertex Index out of bounds Nr 2 - 5 > 3\n");
  EXPECT_EQ(mesh.GetFaceCount(), 1u);

  log.Clear();
  mesh.ComputeNormals();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Vertex Index out of bounds 0,1,5 > 3\n");
  EXPECT_EQ(mesh.GetFaces()[0].Normal(0), Vec3(0, 0, 0));

  Vec3 hit;
  EXPECT_FALSE(mesh.IntersectLine(Vec3(0.1f, 0.1f, 1), Vec3(0.1f, 0.1f, -1), hit, nullptr));

  XMesh empty;
  log.Clear();
  empty.AddFace(XMeshFace());
  // With no vertices, the default indices 0, 1 and 2 are all out of range, so there is one line
  // per corner.
  EXPECT_EQ(log.Lines().size(), 3u);  // every corner, with a count of 0
  EXPECT_TRUE(log.Contains("Nr 0 - 0 > 0"));
}

// With floors at z = 0 and z = 1, a line from above reports the nearer upper one, while a start
// between them reports the lower. A short line from z = 5 to 4 still hits, since lines are
// unbounded, and every hit carries the face normal +z.
TEST(XMesh, IntersectLineFindsTheNearestFrontFace) {
  XMesh mesh;
  AddFloor(mesh, 0);
  AddFloor(mesh, 1);
  mesh.ComputeNormals();
  struct Case {
    Vec3 start, end;
    bool hits;
    Vec3 hit;
  } cases[] = {
      {{0.25f, 0.25f, 5}, {0.25f, 0.25f, -5}, true, {0.25f, 0.25f, 1}},   // the upper of two
      {{0.25f, 0.25f, 0.5f}, {0.25f, 0.25f, -5}, true, {0.25f, 0.25f, 0}},  // between: the lower
      {{0.75f, 0.75f, 5}, {0.75f, 0.75f, 4}, true, {0.75f, 0.75f, 1}},    // second triangle, a line
      {{0.25f, 0.25f, -5}, {0.25f, 0.25f, 5}, false, {}},                 // from below: one-sided
      {{3, 3, 5}, {3, 3, -5}, false, {}},
  };
  for (const Case& c : cases) {
    Vec3 hit, normal;
    ASSERT_EQ(mesh.IntersectLine(c.start, c.end, hit, &normal), c.hits) << c.start;
    if (!c.hits) continue;
    EXPECT_TRUE(Near(hit, c.hit)) << c.start;
    EXPECT_EQ(normal, Vec3(0, 0, 1));
  }
}

// The same short span that misses as a segment hits as a line.
TEST(XMesh, IntersectSegmentStopsAtTheEnd) {
  XMesh mesh;
  AddFloor(mesh, 0);
  mesh.ComputeNormals();
  Vec3 hit;
  EXPECT_TRUE(mesh.IntersectSegment(Vec3(0.25f, 0.25f, 5), Vec3(0.25f, 0.25f, -5), hit, nullptr));
  EXPECT_TRUE(Near(hit, Vec3(0.25f, 0.25f, 0)));
  EXPECT_FALSE(mesh.IntersectSegment(Vec3(0.25f, 0.25f, 5), Vec3(0.25f, 0.25f, 4), hit, nullptr));
  EXPECT_TRUE(mesh.IntersectLine(Vec3(0.25f, 0.25f, 5), Vec3(0.25f, 0.25f, 4), hit, nullptr));
}

// Hits are compared as squared distance from the start against 6e9. So 70000 squared is 4.9e9,
// which is reported, while 80000 squared is 6.4e9, which is not.
TEST(XMesh, HitsFartherThanTheLimitAreNotReported) {
  XMesh mesh;
  mesh.AddQuad(Vec3(0, 0, 0), 0, 0, Vec3(100000, 0, 0), 1, 0, Vec3(0, 100000, 0), 0, 1, Vec3(100000, 100000, 0), 1,
               1);
  Vec3 hit;
  // 80000 above: 6.4e9 squared, beyond the 6e9 limit; 70000 above is within it.
  EXPECT_FALSE(mesh.IntersectLine(Vec3(10, 10, 80000), Vec3(10, 10, 0), hit, nullptr));
  EXPECT_TRUE(mesh.IntersectLine(Vec3(10, 10, 70000), Vec3(10, 10, 0), hit, nullptr));
}

// An empty mesh has empty bounds and hits nothing. Bounds cover every vertex, including the loose
// one at (-1, 0.5, 3) that no face uses. The copy keeps its 2 faces and its bounds after the
// original's faces are released, and the original keeps its 5 vertices.
TEST(XMesh, BoundsCopiesAndRelease) {
  XMesh mesh;
  mesh.ComputeBounds();
  EXPECT_TRUE(mesh.GetBounds().IsEmpty());
  Vec3 hit;
  EXPECT_FALSE(mesh.IntersectLine(Vec3(0, 0, 1), Vec3(0, 0, -1), hit, nullptr));

  AddFloor(mesh, 2);
  mesh.AddVertex(Vec3(-1, 0.5f, 3));
  mesh.ComputeBounds();
  EXPECT_EQ(mesh.GetBounds().GetMin(), Vec3(-1, 0, 2));
  EXPECT_EQ(mesh.GetBounds().GetMax(), Vec3(1, 1, 3));

  XMesh copy = mesh;
  mesh.ReleaseFaces();
  EXPECT_EQ(mesh.GetFaceCount(), 0u);
  EXPECT_EQ(mesh.GetVertexCount(), 5u);
  EXPECT_EQ(copy.GetFaceCount(), 2u);
  EXPECT_EQ(copy.GetBounds().GetMax(), Vec3(1, 1, 3));
}
