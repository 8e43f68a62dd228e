// Depth-only masks and the draws behind them (GlDepthCover.h says why): a mask draw adds the
// front faces it laid to the cover; a depth-tested draw lying wholly behind the cover is cut to
// the rectangle around what the masks leave uncovered.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

// A draw must lie this far (in window depth) behind the masks to be cut: far more than the
// depth buffer's step and the driver's rounding of interpolated depth.
constexpr float kBehindMargin = 1.0e-4f;
// How close to the eye plane a corner may come before its window position is not trusted.
constexpr float kNearestW = 1.0e-5f;

}  // namespace

PixelRect GlRenderer::ViewportPixels() const {
  GLint x = 0, y = 0;
  GLsizei w = 0, h = 0;
  ScreenToDrawable(viewport_.x, viewport_.y, viewport_.width, viewport_.height, &x, &y, &w, &h);
  return PixelRect{x, y, x + w, y + h};
}

bool GlRenderer::ToWindow(const matrix4& m, float x, float y, float z, WindowPoint* out) const {
  return ClipToWindow(ClipPoint{x * m.At(0, 0) + y * m.At(1, 0) + z * m.At(2, 0) + m.At(3, 0),
                                x * m.At(0, 1) + y * m.At(1, 1) + z * m.At(2, 1) + m.At(3, 1),
                                x * m.At(0, 2) + y * m.At(1, 2) + z * m.At(2, 2) + m.At(3, 2),
                                x * m.At(0, 3) + y * m.At(1, 3) + z * m.At(2, 3) + m.At(3, 3)},
                      out);
}

bool GlRenderer::ClipToWindow(const ClipPoint& c, WindowPoint* out) const {
  if (!(c.w > kNearestW) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
  const PixelRect view = ViewportPixels();
  // Depth 0..1 of the engine's projections, whether or not the driver has clip control.
  out->x = float(view.x0) + (c.x / c.w + 1.0f) * 0.5f * float(view.x1 - view.x0);
  out->y = float(view.y0) + (c.y / c.w + 1.0f) * 0.5f * float(view.y1 - view.y0);
  out->z = viewport_.minZ + (c.z / c.w) * (viewport_.maxZ - viewport_.minZ);
  return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

PixelRect GlRenderer::ReachBesideMasks(const matrix4& toClip, const float min[3], const float max[3]) const {
  const PixelRect view = ViewportPixels();
  if (states_[kRenderStateNoDepth] != 0 || masks_.Empty()) return view;
  // Window position and depth are ratios of linear functions of the point, so over the box
  // they are least and greatest at its corners.
  float nearest = std::numeric_limits<float>::infinity();
  float left = nearest, bottom = nearest, right = -nearest, top = -nearest;
  for (int corner = 0; corner < 8; ++corner) {
    WindowPoint p;
    if (!ToWindow(toClip, (corner & 1) ? max[0] : min[0], (corner & 2) ? max[1] : min[1], (corner & 4) ? max[2] : min[2], &p))
      return view;
    nearest = std::min(nearest, p.z);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  if (!(nearest > masks_.Farthest() + kBehindMargin)) return view;
  // A pixel more each way than the corners reach: the driver rounds the edges its own way.
  const PixelRect box = PixelRect::Covering(left, bottom, right, top, 1);
  const PixelRect reach = view.Intersect(masks_.Uncovered()).Intersect(box);
  return reach.Empty() ? PixelRect{} : reach;
}

bool GlRenderer::DrawsMask(bool alphaTest) const {
  return states_[kRenderStateNoColourWrite] != 0 && states_[kRenderStateNoDepth] == 0 &&
         states_[kRenderStateNoDepthWrite] == 0 && !alphaTest;
}

void GlRenderer::AddMask(GlVertexBuffer& buffer, const std::vector<std::pair<GLint, GLsizei>>& stretches,
                         const matrix4& toClip, const matrix4& toEye) {
  constexpr size_t kFloats = sizeof(MeshVertex) / sizeof(float);
  if (buffer.maskPositions.empty()) {
    if (gl_.GetBufferSubData == nullptr) return;
    std::vector<MeshVertex> vertices(size_t(buffer.vertexCount));
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    gl_.GetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data());
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    buffer.maskPositions.reserve(vertices.size() * 3);
    for (const MeshVertex& v : vertices) buffer.maskPositions.insert(buffer.maskPositions.end(), v.position, v.position + 3);
  }
  static_assert(kFloats == 8, "a mesh vertex is position, normal and texture coordinates");
  const PixelRect scissor = ViewportPixels();
  const float* positions = buffer.maskPositions.data();
  const matrix4& m = toClip;
  struct LaidTriangle {
    WindowPoint corner[3];
    uint32_t shared;  // bit k: the edge from corner k to the next is shared
  };
  std::vector<LaidTriangle> laid;
  for (const auto& [first, count] : stretches)
    for (GLint corner = first; corner + 2 < first + count; corner += 3) {
      // The triangle in clip space; one reaching past the far plane or the fog's is left out.
      ClipPoint polygon[4];
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        const float* p = positions + size_t(corner + k) * 3;
        polygon[k] = ClipPoint{p[0] * m.At(0, 0) + p[1] * m.At(1, 0) + p[2] * m.At(2, 0) + m.At(3, 0),
                               p[0] * m.At(0, 1) + p[1] * m.At(1, 1) + p[2] * m.At(2, 1) + m.At(3, 1),
                               p[0] * m.At(0, 2) + p[1] * m.At(1, 2) + p[2] * m.At(2, 2) + m.At(3, 2),
                               p[0] * m.At(0, 3) + p[1] * m.At(1, 3) + p[2] * m.At(2, 3) + m.At(3, 3)};
        const float eyeZ = p[0] * toEye.At(0, 2) + p[1] * toEye.At(1, 2) + p[2] * toEye.At(2, 2) + toEye.At(3, 2);
        inside = inside && polygon[k].z < polygon[k].w * (1.0f - kBehindMargin) &&
                 (!fogClipOn_ || eyeZ < fogClipDepth_ - kBehindMargin);
      }
      if (!inside) continue;
      // What the near plane leaves of it, kept a little short of the plane.
      const int corners = ClipAtNearPlane(polygon);
      WindowPoint w[4];
      bool placed = corners >= 3;
      for (int k = 0; k < corners && placed; ++k) placed = ClipToWindow(polygon[k], &w[k]);
      if (!placed) continue;
      // Front faces are clockwise on the screen, counter-clockwise in GL's window, whose y
      // grows upwards: culling keeps only those. Cutting keeps the turn of the triangle.
      const float area = (w[1].x - w[0].x) * (w[2].y - w[0].y) - (w[2].x - w[0].x) * (w[1].y - w[0].y);
      if (!(area < 0.0f)) continue;
      // A cut leaves a quadrangle: two triangles sharing its diagonal.
      if (corners == 3) laid.push_back(LaidTriangle{{w[0], w[1], w[2]}, 0});
      if (corners == 4) {
        laid.push_back(LaidTriangle{{w[0], w[1], w[2]}, 4});
        laid.push_back(LaidTriangle{{w[0], w[2], w[3]}, 1});
      }
    }
  // Edges that two of the triangles share, each going its own way round.
  std::set<std::array<float, 4>> edges;
  for (const LaidTriangle& t : laid)
    for (int k = 0; k < 3; ++k) edges.insert({t.corner[k].x, t.corner[k].y, t.corner[(k + 1) % 3].x, t.corner[(k + 1) % 3].y});
  for (const LaidTriangle& t : laid) {
    uint32_t shared = t.shared;
    for (int k = 0; k < 3; ++k)
      if (edges.count({t.corner[(k + 1) % 3].x, t.corner[(k + 1) % 3].y, t.corner[k].x, t.corner[k].y}) != 0)
        shared |= 1u << k;
    masks_.AddTriangle(t.corner[0], t.corner[1], t.corner[2], scissor, shared);
  }
}

int GlRenderer::ClipAtNearPlane(ClipPoint polygon[4]) {
  // In front of the near plane is z >= 0; the margin keeps the cut inside what the driver's
  // own cut at z = 0 leaves.
  const auto distance = [](const ClipPoint& p) { return p.z - kBehindMargin * p.w; };
  ClipPoint out[4];
  int n = 0;
  for (int k = 0; k < 3; ++k) {
    const ClipPoint& a = polygon[k];
    const ClipPoint& b = polygon[(k + 1) % 3];
    const float da = distance(a), db = distance(b);
    if (da >= 0.0f) out[n++] = a;
    if ((da >= 0.0f) != (db >= 0.0f)) {
      const float t = da / (da - db);
      out[n++] = ClipPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
    }
  }
  for (int k = 0; k < n; ++k) polygon[k] = out[k];
  return n;
}

void GlRenderer::SetScissor(const PixelRect& rect) {
  glScissor(rect.x0, rect.y0, std::max(rect.x1 - rect.x0, 0), std::max(rect.y1 - rect.y0, 0));
}

}  // namespace gfx
