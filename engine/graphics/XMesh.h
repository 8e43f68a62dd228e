// `XMesh`: the engine's triangle geometry, a list of vertices, a list of triangular faces with
// per-corner normals and texture coordinates, and bounds. The world builds one per tile and
// texture for drawing and ray tests; mesh assets are XMesh objects; picking asks an XMesh for
// its nearest hit.
//
// The renderer plug-in reads the vertex and face arrays directly (vertex format code 338), so
// both record layouts are fixed field by field: 16-byte vertices, 100-byte faces, no padding.
// Faces with an index out of range are kept but get no normals and are never hit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/Vec3.h"

struct XMeshVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  uint32_t reserved = 0;  // always written as 0

  Vec3 Position() const { return Vec3(x, y, z); }
};
static_assert(sizeof(XMeshVertex) == 16, "XMeshVertex is shared with the renderer: 4 words");

struct XMeshFace {
  float normals[3][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  uint32_t indices[3] = {0, 1, 2};
  int32_t reserved[6] = {-1, -1, -1, -1, -1, -1};  // not read by the engine
  int32_t reserved2 = 0;                           // not read by the engine
  float u[3] = {0.0f, 1.0f, 1.0f};
  float v[3] = {0.0f, 0.0f, 1.0f};

  Vec3 Normal(int corner) const { return Vec3(normals[corner][0], normals[corner][1], normals[corner][2]); }
};
static_assert(sizeof(XMeshFace) == 100, "XMeshFace is shared with the renderer: 25 words");

// One corner handed to AddTriangle / AddQuad: a position with its texture coordinates.
struct XMeshCorner {
  Vec3 position;
  float u = 0.0f;
  float v = 0.0f;
};

class XMesh {
 public:
  XMesh() = default;
  XMesh(const XMesh&) = default;
  XMesh& operator=(const XMesh&) = default;
  XMesh(XMesh&&) = default;
  XMesh& operator=(XMesh&&) = default;
  ~XMesh() = default;

  // Appends (p.x, p.y, p.z, 0); returns its index.
  uint32_t AddVertex(const Vec3& position);
  // Appends the face (kept even when an index is out of range, which is logged); returns its index.
  uint32_t AddFace(const XMeshFace& face);
  // Three vertices and one face (i, i + 1, i + 2) with their u and v; returns i.
  uint32_t AddTriangle(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c);
  uint32_t AddTriangle(const Vec3& a, float ua, float va, const Vec3& b, float ub, float vb, const Vec3& c,
                       float uc, float vc);
  // Four vertices and the faces (i, i + 1, i + 2) and (i + 2, i + 1, i + 3); returns i.
  uint32_t AddQuad(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c, const XMeshCorner& d);
  uint32_t AddQuad(const Vec3& a, float ua, float va, const Vec3& b, float ub, float vb, const Vec3& c, float uc,
                   float vc, const Vec3& d, float ud, float vd);

  // Every face with valid indices gets normalise((B - A) x (C - A)) at all three corners.
  void ComputeNormals();
  // The bounds become the box around all vertices (empty without vertices).
  void ComputeBounds();

  // Nearest hit from start (squared distance below 6e9) over all faces with `LineHitsTriangle`;
  // the first face wins a tie. `normal`, when given, gets the face's corner-0 normal.
  bool IntersectLine(const Vec3& start, const Vec3& end, Vec3& hit, Vec3* normal) const;
  // The same with `SegmentHitsTriangle`.
  bool IntersectSegment(const Vec3& start, const Vec3& end, Vec3& hit, Vec3* normal) const;

  // Frees the face storage; the vertices stay.
  void ReleaseFaces();
  // Empties both arrays and the bounds.
  void Clear();
  // Empties both arrays and the bounds but keeps their storage, for a mesh that is filled again.
  void ClearKeepingStorage();
  // Makes room for this many vertices and faces in all, so that adding them moves nothing.
  void Reserve(size_t vertexCount, size_t faceCount);

  const std::vector<XMeshVertex>& GetVertices() const { return vertices_; }
  const std::vector<XMeshFace>& GetFaces() const { return faces_; }
  std::vector<XMeshFace>& GetFaces() { return faces_; }
  size_t GetVertexCount() const { return vertices_.size(); }
  size_t GetFaceCount() const { return faces_.size(); }
  const BoundingBox& GetBounds() const { return bounds_; }
  // The position of vertex `index` (which must be in range).
  Vec3 GetVertex(size_t index) const { return vertices_[index].Position(); }

 private:
  bool FaceInRange(const XMeshFace& face) const;
  // The face (i, i + 1, i + 2) over vertices just added, which are in range by construction.
  void PushFace(uint32_t i0, uint32_t i1, uint32_t i2, const XMeshCorner& a, const XMeshCorner& b,
                const XMeshCorner& c);
  template <class HitTest>
  bool NearestHit(const Vec3& start, const Vec3& end, Vec3& hit, Vec3* normal, HitTest test) const;

  std::vector<XMeshVertex> vertices_;
  std::vector<XMeshFace> faces_;
  BoundingBox bounds_;
};
