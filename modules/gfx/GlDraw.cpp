// Drawing: 2D fills, lines and sections in screen pixels; 3D quads, boxes and mesh vertex
// buffers under the transforms.
//
// Fills, lines, coloured quads and boxes are never textured; sections and 3D quads use their
// section's texture; vertex buffers use the texture of stage 0 (SetTexture). None of them
// changes what SetTexture chose.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/XMesh.h"
#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

GlVertex Vertex2D(float x, float y, float u, float v, uint32_t argb) {
  return GlVertex{x, y, 0.0f, u, v, ToGlColour(argb)};
}

GlVertex Vertex3D(const Vec3& p, float u, float v, uint32_t argb) { return GlVertex{p.x, p.y, p.z, u, v, ToGlColour(argb)}; }

// Triangles per run of a buffer: a sector batch is built face by face, so a run is a face or
// two, small enough to leave the view, or to lie behind what was drawn before it, as a whole;
// the runs that are sent in one piece are still one call.
constexpr size_t kTrianglesPerRun = 4;

std::vector<GlVertexRun> CutIntoRuns(const std::vector<MeshVertex>& data) {
  std::vector<GlVertexRun> runs;
  const size_t perRun = 3 * kTrianglesPerRun;
  for (size_t first = 0; first < data.size(); first += perRun) {
    GlVertexRun run;
    run.first = GLint(first);
    run.count = GLsizei(std::min(perRun, data.size() - first));
    for (int axis = 0; axis < 3; ++axis) run.min[axis] = run.max[axis] = data[first].position[axis];
    for (size_t i = first; i < first + size_t(run.count); ++i)
      for (int axis = 0; axis < 3; ++axis) {
        run.min[axis] = std::min(run.min[axis], data[i].position[axis]);
        run.max[axis] = std::max(run.max[axis], data[i].position[axis]);
      }
    runs.push_back(run);
  }
  return runs;
}

}  // namespace

void GlRenderer::DrawVertices(GLenum primitive, const GlVertex* vertices, size_t count, bool alphaMayBeZero) {
  ApplyAlphaTest(alphaMayBeZero);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(GlVertex), &vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), &vertices[0].u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), &vertices[0].rgba);
  glDrawArrays(primitive, 0, GLsizei(count));
  glDisableClientState(GL_COLOR_ARRAY);
}

void GlRenderer::DrawVerticesWithin(const PixelRect& reach, GLenum primitive, const GlVertex* vertices, size_t count,
                                    bool alphaMayBeZero) {
  const PixelRect viewport = ViewportPixels();
  const bool cut = !(reach == viewport);
  if (cut) SetScissor(reach);
  DrawVertices(primitive, vertices, count, alphaMayBeZero);
  if (cut) SetScissor(viewport);
}

// ---------------------------------------------------------------- 2D

void GlRenderer::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) {
  if (context_ == nullptr) return;
  if (DepthClearWaits())
    ClearDepthWithin(ScreenReach(float(std::min(x0, x1)), float(std::min(y0, y1)), float(std::max(x0, x1) + 1),
                                 float(std::max(y0, y1) + 1)));
  Begin2D();
  BindTexture(nullptr);
  // Through pixel centres: the first pixel is drawn and the last one left out.
  const GlVertex line[2] = {Vertex2D(float(x0) + 0.5f, float(y0) + 0.5f, 0, 0, argb),
                            Vertex2D(float(x1) + 0.5f, float(y1) + 0.5f, 0, 0, argb)};
  DrawVertices(GL_LINES, line, 2);
}

void GlRenderer::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb) {
  const uint32_t corners[4] = {argb, argb, argb, argb};
  FillRectGradient(x, y, width, height, corners);
}

void GlRenderer::FillRectGradient(int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t cornerArgb[4]) {
  if (context_ == nullptr || cornerArgb == nullptr || width <= 0 || height <= 0) return;
  if (DepthClearWaits()) ClearDepthWithin(ScreenReach(float(x), float(y), float(x) + float(width), float(y) + float(height)));
  Begin2D();
  BindTexture(nullptr);
  const float l = float(x), t = float(y), r = float(x + width), b = float(y + height);
  const GlVertex quad[4] = {Vertex2D(l, t, 0, 0, cornerArgb[0]), Vertex2D(r, t, 0, 0, cornerArgb[1]),
                            Vertex2D(l, b, 0, 0, cornerArgb[2]), Vertex2D(r, b, 0, 0, cornerArgb[3])};
  DrawVertices(GL_TRIANGLE_STRIP, quad, 4);
}

void GlRenderer::DrawSection(int32_t x, int32_t y, const ImageSection& section, uint32_t argb, int32_t width,
                             int32_t height) {
  if (context_ == nullptr) return;
  GlTexture* texture = section.texture != nullptr ? LiveTexture(section.texture) : nullptr;
  if (texture == nullptr) return;  // nothing to show
  const int32_t w = width < 0 ? section.width : width;
  const int32_t h = height < 0 ? section.height : height;
  if (w == 0 || h == 0) return;
  if (DepthClearWaits())
    ClearDepthWithin(ScreenReach(float(std::min(x, x + w)), float(std::min(y, y + h)), float(std::max(x, x + w)),
                                 float(std::max(y, y + h))));
  Begin2D();
  BindTexture(texture);
  const float l = float(x), t = float(y), r = float(x + w), b = float(y + h);
  const GlVertex quad[4] = {Vertex2D(l, t, section.u0, section.v0, argb), Vertex2D(r, t, section.u1, section.v0, argb),
                            Vertex2D(l, b, section.u0, section.v1, argb), Vertex2D(r, b, section.u1, section.v1, argb)};
  DrawVertices(GL_TRIANGLE_STRIP, quad, 4);
}

// ---------------------------------------------------------------- 3D

void GlRenderer::DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                            const ImageSection& section, const uint32_t cornerArgb[4]) {
  if (context_ == nullptr || cornerArgb == nullptr) return;
  PixelRect reach, boxReach;
  if (!QuadMayBeVisible(ul, ur, ll, lr, &reach, &boxReach)) return;
  if (DepthClearWaits()) ClearDepthWithin(boxReach);
  // Quads carry no normals: they are never lit. Without a texture the quad shows its colours.
  Begin3D(false, true);
  GlTexture* texture = section.texture != nullptr ? LiveTexture(section.texture) : nullptr;
  BindTexture(texture);
  // Texel alpha times (or, by the combiners, in place of or added to) the corners' alpha.
  const bool alphaMayBeZero = (texture != nullptr && !texture->opaqueTexels) || (cornerArgb[0] >> 24) == 0 ||
                              (cornerArgb[1] >> 24) == 0 || (cornerArgb[2] >> 24) == 0 || (cornerArgb[3] >> 24) == 0;
  // Triangles (ul, ur, ll) and (ll, ur, lr): clockwise as seen from the front when the corners
  // are where their names say.
  const GlVertex quad[4] = {Vertex3D(ul, section.u0, section.v0, cornerArgb[0]),
                            Vertex3D(ur, section.u1, section.v0, cornerArgb[1]),
                            Vertex3D(ll, section.u0, section.v1, cornerArgb[2]),
                            Vertex3D(lr, section.u1, section.v1, cornerArgb[3])};
  DrawVerticesWithin(reach, GL_TRIANGLE_STRIP, quad, 4, alphaMayBeZero);
}

void GlRenderer::DrawColoredQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                                   const uint32_t cornerArgb[4]) {
  if (context_ == nullptr || cornerArgb == nullptr) return;
  PixelRect reach, boxReach;
  if (!QuadMayBeVisible(ul, ur, ll, lr, &reach, &boxReach)) return;
  if (DepthClearWaits()) ClearDepthWithin(boxReach);
  Begin3D(false, true);
  BindTexture(nullptr);
  const GlVertex quad[4] = {Vertex3D(ul, 0, 0, cornerArgb[0]), Vertex3D(ur, 0, 0, cornerArgb[1]),
                            Vertex3D(ll, 0, 0, cornerArgb[2]), Vertex3D(lr, 0, 0, cornerArgb[3])};
  DrawVerticesWithin(reach, GL_TRIANGLE_STRIP, quad, 4);
}

void GlRenderer::DrawBoundingBox(const BoundingBox& box, uint32_t argb) {
  if (context_ == nullptr || box.IsEmpty()) return;
  if (DepthClearWaits()) ClearDepthWithin(QuadReach(box.GetMin(), box.GetMin(), box.GetMax(), box.GetMax()));
  Begin3D(false, false);
  BindTexture(nullptr);
  const Vec3& a = box.GetMin();
  const Vec3& b = box.GetMax();
  // Corner i: bit 0 picks max x, bit 1 max y, bit 2 max z.
  auto corner = [&](int i) { return Vec3((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z); };
  static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  GlVertex lines[24];
  for (int e = 0; e < 12; ++e) {
    lines[2 * e] = Vertex3D(corner(kEdges[e][0]), 0, 0, argb);
    lines[2 * e + 1] = Vertex3D(corner(kEdges[e][1]), 0, 0, argb);
  }
  DrawVertices(GL_LINES, lines, 24);
}

void GlRenderer::DrawBox(const Vec3& origin, const Vec3& size, uint32_t argb) {
  if (context_ == nullptr) return;
  if (DepthClearWaits()) ClearDepthWithin(QuadReach(origin, origin, origin + size, origin + size));
  // A solid box: its six faces filled, facing outwards, so a see-through box is blended once.
  Begin3D(false, true);
  BindTexture(nullptr);
  const Vec3 o = origin, e = origin + size;
  auto c = [&](int i) { return Vec3((i & 1) ? e.x : o.x, (i & 2) ? e.y : o.y, (i & 4) ? e.z : o.z); };
  // Each face as two triangles, clockwise seen from outside a box of positive size in a
  // left-handed frame.
  static const int kFaces[6][4] = {
      {0, 2, 1, 3},  // z min
      {4, 5, 6, 7},  // z max
      {0, 1, 4, 5},  // y min
      {2, 6, 3, 7},  // y max
      {0, 4, 2, 6},  // x min
      {1, 3, 5, 7},  // x max
  };
  // A box with one negative side turns inside out; show it anyway.
  const bool flipped = ((size.x < 0) != (size.y < 0)) != (size.z < 0);
  GlVertex triangles[36];
  int n = 0;
  for (const auto& f : kFaces) {
    const int order[6] = {f[0], f[1], f[2], f[2], f[1], f[3]};
    for (int k = 0; k < 6; ++k) triangles[n++] = Vertex3D(c(order[flipped ? 5 - k : k]), 0, 0, argb);
  }
  DrawVertices(GL_TRIANGLES, triangles, 36);
}

// ---------------------------------------------------------------- vertex buffers

VertexBufferHandle GlRenderer::CreateVertexBuffer(const XMesh& mesh, uint32_t format) {
  if (context_ == nullptr) {
    Log("GlRenderer::CreateVertexBuffer the renderer is not running");
    return 0;
  }
  if (format != kVertexFormatMesh) {
    Log("GlRenderer::CreateVertexBuffer unknown vertex format %u", format);
    return 0;
  }
  const auto& vertices = mesh.GetVertices();
  std::vector<MeshVertex> data;
  data.reserve(mesh.GetFaceCount() * 3);
  size_t skipped = 0;
  for (const XMeshFace& face : mesh.GetFaces()) {
    if (face.indices[0] >= vertices.size() || face.indices[1] >= vertices.size() || face.indices[2] >= vertices.size()) {
      ++skipped;
      continue;
    }
    for (int corner = 0; corner < 3; ++corner) {
      const XMeshVertex& p = vertices[face.indices[corner]];
      data.push_back(MeshVertex{{p.x, p.y, p.z},
                                {face.normals[corner][0], face.normals[corner][1], face.normals[corner][2]},
                                {face.u[corner], face.v[corner]}});
    }
  }
  if (skipped != 0) Log("GlRenderer::CreateVertexBuffer skipped %zu faces with a bad index", skipped);
  if (data.empty()) {
    Log("GlRenderer::CreateVertexBuffer the mesh has no faces to draw");
    return 0;
  }
  auto* buffer = new GlVertexBuffer;
  gl_.GenBuffers(1, &buffer->vbo);
  gl_.BindBuffer(GL_ARRAY_BUFFER, buffer->vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(MeshVertex)), data.data(), GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() == GL_OUT_OF_MEMORY) {
    gl_.DeleteBuffers(1, &buffer->vbo);
    delete buffer;
    Log("GlRenderer::CreateVertexBuffer out of memory");
    return 0;
  }
  buffer->vertexCount = GLsizei(data.size());
  buffer->runs = CutIntoRuns(data);
  buffer->corners.reserve(data.size() * 3);
  for (const MeshVertex& v : data) buffer->corners.insert(buffer->corners.end(), v.position, v.position + 3);
  buffers_.insert(buffer);
  return reinterpret_cast<VertexBufferHandle>(buffer);
}

void GlRenderer::ReleaseVertexBuffer(VertexBufferHandle handle) {
  if (handle == 0) return;
  auto it = buffers_.find(reinterpret_cast<GlVertexBuffer*>(handle));
  if (it == buffers_.end()) {
    Log("GlRenderer::ReleaseVertexBuffer not a buffer of this renderer");
    return;
  }
  GlVertexBuffer* buffer = *it;
  // What it laid stays in the depth buffer: the cover takes it in while the corners are there.
  for (const CoverDraw& draw : pendingOccluders_)
    if (draw.buffer == buffer) {
      LayPendingOccluders();
      break;
    }
  if (glUsable_ && WindowAlive()) gl_.DeleteBuffers(1, &buffer->vbo);
  buffers_.erase(it);
  delete buffer;
}

void GlRenderer::DrawVertexBuffer(VertexBufferHandle handle) {
  if (context_ == nullptr || handle == 0) return;
  auto it = buffers_.find(reinterpret_cast<GlVertexBuffer*>(handle));
  if (it == buffers_.end()) return;
  GlVertexBuffer* buffer = *it;
  const bool clearWaits = DepthClearWaits();
  // Triangles wholly outside the clip volume make no pixels: they are not sent, nor are runs
  // lying wholly behind what earlier draws covered where they reach. Nor are those wholly
  // behind the masks where the masks cover the screen: the draw is cut to the rectangle
  // around what the masks leave open, or to the viewport when a run does not lie behind them.
  const matrix4 toEye = world_ * view_;
  const matrix4 toClip = toEye * projection_;
  const float fogDepth = FogClipDepth();
  const WindowPlace place = CurrentWindowPlace();
  const PixelRect& viewport = place.view;
  std::vector<std::pair<GLint, GLsizei>>& stretches = stretches_;
  std::vector<std::pair<const GlVertexRun*, PixelRect>>& runs = runsInView_;
  runs.clear();
  PixelRect reach, clearReach;
  bool cut = true;
  for (const GlVertexRun& run : buffer->runs) {
    if (!BoxMayBeVisible(toClip, run.min, run.max) || BoxBeyondDepth(toEye, run.min, run.max, fogDepth)) continue;
    const ScreenBox box = PlaceBox(toClip, place, run.min, run.max);
    // A kept-back depth clear goes first wherever a run may be sent.
    if (clearWaits) clearReach = clearReach.Union(box.Reach());
    if (BoxHidden(box)) continue;
    const PixelRect runReach = ReachBesideMasks(box);
    cut = cut && !(runReach == viewport);
    runs.emplace_back(&run, runReach);
    reach = reach.Union(runReach);
  }
  if (clearWaits) ClearDepthWithin(clearReach);
  stretches.clear();
  for (const auto& [run, runReach] : runs) {
    if (cut && runReach.Empty()) continue;
    if (!stretches.empty() && stretches.back().first + stretches.back().second == run->first)
      stretches.back().second += run->count;
    else
      stretches.emplace_back(run->first, run->count);
  }
  if (stretches.empty()) return;
  Begin3D(true, true);
  BindTexture(stage0_);
  // The mesh format's diffuse colour is white: opaque, lit or not, so only the texels' alpha
  // can be 0.
  glColor4ub(255, 255, 255, 255);
  const bool alphaTest = stage0_ != nullptr && !stage0_->opaqueTexels;
  ApplyAlphaTest(alphaTest);
  if (cut) SetScissor(reach);
  glEnableClientState(GL_NORMAL_ARRAY);
  gl_.BindBuffer(GL_ARRAY_BUFFER, buffer->vbo);
  glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glNormalPointer(GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  for (const auto& [first, count] : stretches) glDrawArrays(GL_TRIANGLES, first, count);
  gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_NORMAL_ARRAY);
  if (cut) SetScissor(viewport);
  if (!DrawsOccluder(alphaTest)) return;
  CoverDraw draw{buffer, stretches, toClip, toEye, cut ? reach : viewport, place, fogClipOn_, fogClipDepth_};
  if (DrawsMask(alphaTest)) {
    AddCover(masks_, draw);
    // Until something else writes depth, what the occluders cover is what the masks cover.
    if (!occluders_.Any() && pendingOccluders_.empty()) {
      occluders_ = masks_;
      return;
    }
  }
  pendingOccluders_.push_back(std::move(draw));
}

bool GlRenderer::QuadMayBeVisible(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, PixelRect* reach,
                                  PixelRect* boxReach) const {
  // The world's floor and ceiling are 50 such quads a frame, most of them out of sight.
  const float min[3] = {std::min(std::min(a.x, b.x), std::min(c.x, d.x)), std::min(std::min(a.y, b.y), std::min(c.y, d.y)),
                        std::min(std::min(a.z, b.z), std::min(c.z, d.z))};
  const float max[3] = {std::max(std::max(a.x, b.x), std::max(c.x, d.x)), std::max(std::max(a.y, b.y), std::max(c.y, d.y)),
                        std::max(std::max(a.z, b.z), std::max(c.z, d.z))};
  const matrix4 toEye = world_ * view_;
  const matrix4 toClip = toEye * projection_;
  if (!BoxMayBeVisible(toClip, min, max) || BoxBeyondDepth(toEye, min, max, FogClipDepth())) return false;
  const ScreenBox box = PlaceBox(toClip, CurrentWindowPlace(), min, max);
  *reach = ReachBesideMasks(box);
  *boxReach = box.Reach();
  return !reach->Empty();
}

bool GlRenderer::BoxMayBeVisible(const matrix4& m, const float min[3], const float max[3]) const {
  // Clip space as the engine's projections give it: -w <= x, y <= w and 0 <= z <= w. The
  // slack keeps a box that only touches a plane (or meets it within rounding) inside.
  constexpr float kSlack = 1e-4f;
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    const float x = (corner & 1) ? max[0] : min[0];
    const float y = (corner & 2) ? max[1] : min[1];
    const float z = (corner & 4) ? max[2] : min[2];
    const float cx = x * m.At(0, 0) + y * m.At(1, 0) + z * m.At(2, 0) + m.At(3, 0);
    const float cy = x * m.At(0, 1) + y * m.At(1, 1) + z * m.At(2, 1) + m.At(3, 1);
    const float cz = x * m.At(0, 2) + y * m.At(1, 2) + z * m.At(2, 2) + m.At(3, 2);
    const float cw = x * m.At(0, 3) + y * m.At(1, 3) + z * m.At(2, 3) + m.At(3, 3);
    const float slack = kSlack * (std::fabs(cw) + 1.0f);
    outside[0] += cx < -cw - slack;
    outside[1] += cx > cw + slack;
    outside[2] += cy < -cw - slack;
    outside[3] += cy > cw + slack;
    outside[4] += cz < -slack;
    outside[5] += cz > cw + slack;
  }
  for (int plane = 0; plane < 6; ++plane)
    if (outside[plane] == 8) return false;
  return true;
}

}  // namespace gfx
