// Triangle meshes: building, normals, bounds and nearest-hit tests.
#include "engine/graphics/XMesh.h"

#include "engine/core/Log.h"

// Indices are positions in vertices_, so the new vertex gets the old count. On a mesh holding 5
// vertices, the push makes 6 and the call returns 5.
uint32_t XMesh::AddVertex(const Vec3& position) {
  XMeshVertex vertex;
  vertex.x = position.x;
  vertex.y = position.y;
  vertex.z = position.z;
  vertex.reserved = 0;
  vertices_.push_back(vertex);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// The face is stored before its indices are checked, so an out-of-range face still gets an index
// and stays in faces_. ComputeNormals and the hit tests later skip it through FaceInRange.
uint32_t XMesh::AddFace(const XMeshFace& face) {
  faces_.push_back(face);
  const size_t count = vertices_.size();
  for (int corner = 0; corner < 3; ++corner) {
    if (face.indices[corner] >= count) {
      Log("XMesh::AddFace Vertex Index out of bounds Nr %d - %d > %d", corner, static_cast<int>(face.indices[corner]),
          static_cast<int>(count));
    }
  }
  return static_cast<uint32_t>(faces_.size() - 1);
}

void XMesh::PushFace(uint32_t i0, uint32_t i1, uint32_t i2, const XMeshCorner& a, const XMeshCorner& b,
                     const XMeshCorner& c) {
  // emplace_back starts from XMeshFace's default values. The reserved words therefore keep those
  // values, and the normals stay zero until ComputeNormals runs.
  XMeshFace& face = faces_.emplace_back();
  face.indices[0] = i0;
  face.indices[1] = i1;
  face.indices[2] = i2;
  face.u[0] = a.u, face.u[1] = b.u, face.u[2] = c.u;
  face.v[0] = a.v, face.v[1] = b.v, face.v[2] = c.v;
}

uint32_t XMesh::AddTriangle(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c) {
  // The three AddVertex calls run back to back, so the new vertices sit at i, i + 1 and i + 2. On
  // a mesh that already had 7 vertices they are 7, 8 and 9.
  const uint32_t i = AddVertex(a.position);
  AddVertex(b.position);
  AddVertex(c.position);
  PushFace(i, i + 1, i + 2, a, b, c);
  return i;
}

uint32_t XMesh::AddTriangle(const Vec3& a, float ua, float va, const Vec3& b, float ub, float vb, const Vec3& c,
                            float uc, float vc) {
  return AddTriangle(XMeshCorner{a, ua, va}, XMeshCorner{b, ub, vb}, XMeshCorner{c, uc, vc});
}

uint32_t XMesh::AddQuad(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c, const XMeshCorner& d) {
  const uint32_t i = AddVertex(a.position);
  AddVertex(b.position);
  AddVertex(c.position);
  AddVertex(d.position);
  PushFace(i, i + 1, i + 2, a, b, c);
  // The second triangle shares the diagonal b-c and lists it as c, b so that both triangles turn
  // the same way. With a, b, c, d at (0,0), (1,0), (0,1), (1,1), the triangles a, b, c and c, b, d
  // are both counterclockwise.
  PushFace(i + 2, i + 1, i + 3, c, b, d);
  return i;
}

uint32_t XMesh::AddQuad(const Vec3& a, float ua, float va, const Vec3& b, float ub, float vb, const Vec3& c,
                        float uc, float vc, const Vec3& d, float ud, float vd) {
  return AddQuad(XMeshCorner{a, ua, va}, XMeshCorner{b, ub, vb}, XMeshCorner{c, uc, vc}, XMeshCorner{d, ud, vd});
}

bool XMesh::FaceInRange(const XMeshFace& face) const {
  const size_t count = vertices_.size();
  return face.indices[0] < count && face.indices[1] < count && face.indices[2] < count;
}

void XMesh::ComputeNormals() {
  for (XMeshFace& face : faces_) {
    if (!FaceInRange(face)) {
      Log("Vertex Index out of bounds %d,%d,%d > %d", static_cast<int>(face.indices[0]),
          static_cast<int>(face.indices[1]), static_cast<int>(face.indices[2]), static_cast<int>(vertices_.size()));
      continue;
    }
    Vec3 normal;
    // There is one flat normal per face, copied to all three corners, so neighbouring faces do not
    // blend their normals.
    TriangleNormal(normal, GetVertex(face.indices[0]), GetVertex(face.indices[1]), GetVertex(face.indices[2]));
    for (float(&cornerNormal)[3] : face.normals) {
      cornerNormal[0] = normal.x;
      cornerNormal[1] = normal.y;
      cornerNormal[2] = normal.z;
    }
  }
}

void XMesh::ComputeBounds() {
  // Reset comes first so the box forgets points from vertices that are no longer there. With no
  // vertices, the box stays as Reset leaves it.
  bounds_.Reset();
  for (const XMeshVertex& vertex : vertices_) bounds_.AddPoint(vertex.Position());
}

template <class HitTest>
bool XMesh::NearestHit(const Vec3& start, const Vec3& end, Vec3& hit, Vec3* normal, HitTest test) const {
  // Distances are compared squared, so the start value drops any hit farther than about 77460
  // units from start, since the square root of 6e9 is roughly 77459.7.
  float best = 6e9f;
  bool found = false;
  for (const XMeshFace& face : faces_) {
    if (!FaceInRange(face)) continue;
    Vec3 point;
    if (!test(start, end, GetVertex(face.indices[0]), GetVertex(face.indices[1]), GetVertex(face.indices[2]), point)) {
      continue;
    }
    const float distanceSquared = (point - start).LengthSquared();
    // The comparison is strict, so on equal distances the earlier face in faces_ keeps the hit.
    if (distanceSquared < best) {
      best = distanceSquared;
      hit = point;
      // This is corner 0's stored normal. A face made by AddTriangle or AddQuad has a zero normal
      // here until ComputeNormals has run.
      if (normal) *normal = face.Normal(0);
      found = true;
    }
  }
  return found;
}

bool XMesh::IntersectLine(const Vec3& start, const Vec3& end, Vec3& hit, Vec3* normal) const {
  return NearestHit(start, end, hit, normal, LineHitsTriangle);
}

bool XMesh::IntersectSegment(const Vec3& start, const Vec3& end, Vec3& hit, Vec3* normal) const {
  return NearestHit(start, end, hit, normal, SegmentHitsTriangle);
}

void XMesh::ReleaseFaces() {
  faces_.clear();
  // clear alone keeps the capacity, and shrink_to_fit then asks the vector to give that storage
  // back.
  faces_.shrink_to_fit();
}

void XMesh::Clear() {
  vertices_.clear();
  vertices_.shrink_to_fit();
  ReleaseFaces();
  bounds_.Reset();
}

void XMesh::ClearKeepingStorage() {
  // No shrink_to_fit here, so refilling up to the earlier sizes needs no new allocation.
  vertices_.clear();
  faces_.clear();
  bounds_.Reset();
}

// reserve only ever grows capacity, so counts below the current capacity change nothing.
void XMesh::Reserve(size_t vertexCount, size_t faceCount) {
  vertices_.reserve(vertexCount);
  faces_.reserve(faceCount);
}
