// Depth-only masks and the draws behind them (GlDepthCover.h says why): a mask draw adds the
// front faces it laid to the cover; a depth-tested draw lying wholly behind the cover is cut to
// the rectangle around what the masks leave uncovered. Every draw that writes its depth adds
// its front faces to a second cover, the occluders', and a run of a buffer that lies behind
// the occluders wherever it reaches on the screen is not sent at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

// A draw must lie this far (in window depth) behind the masks to be cut: far more than the
// depth buffer's step and the driver's rounding of interpolated depth.
constexpr float kBehindMargin = 1.0e-4f;
// A triangle smaller than this (in pixels) is not added to the occluders' cover: alone it
// covers no tile, and laying it costs more than what it helps hide.
constexpr float kLeastOccluderArea = 64.0f;
// How close to the eye plane a corner may come before its window position is not trusted.
constexpr float kNearestW = 1.0e-5f;

}  // namespace

PixelRect GlRenderer::ViewportPixels() const {
  GLint x = 0, y = 0;
  GLsizei w = 0, h = 0;
  ScreenToDrawable(viewport_.x, viewport_.y, viewport_.width, viewport_.height, &x, &y, &w, &h);
  return PixelRect{x, y, x + w, y + h};
}

GlRenderer::WindowPlace GlRenderer::CurrentWindowPlace() const {
  return WindowPlace{ViewportPixels(), viewport_.minZ, viewport_.maxZ};
}

bool GlRenderer::ToWindow(const matrix4& m, const WindowPlace& place, float x, float y, float z, WindowPoint* out) const {
  return ClipToWindow(ClipPoint{x * m.At(0, 0) + y * m.At(1, 0) + z * m.At(2, 0) + m.At(3, 0),
                                x * m.At(0, 1) + y * m.At(1, 1) + z * m.At(2, 1) + m.At(3, 1),
                                x * m.At(0, 2) + y * m.At(1, 2) + z * m.At(2, 2) + m.At(3, 2),
                                x * m.At(0, 3) + y * m.At(1, 3) + z * m.At(2, 3) + m.At(3, 3)},
                      place, out);
}

bool GlRenderer::ClipToWindow(const ClipPoint& c, const WindowPlace& place, WindowPoint* out) {
  if (!(c.w > kNearestW) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
  const PixelRect& view = place.view;
  // Depth 0..1 of the engine's projections, whether or not the driver has clip control.
  out->x = float(view.x0) + (c.x / c.w + 1.0f) * 0.5f * float(view.x1 - view.x0);
  out->y = float(view.y0) + (c.y / c.w + 1.0f) * 0.5f * float(view.y1 - view.y0);
  out->z = place.minZ + (c.z / c.w) * (place.maxZ - place.minZ);
  return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

bool GlRenderer::BoxOnScreen(const matrix4& toClip, const WindowPlace& place, const float min[3], const float max[3],
                             PixelRect* reach, float* nearest) const {
  // Window position and depth are ratios of linear functions of the point, so over the box
  // they are least and greatest at its corners.
  float least = std::numeric_limits<float>::infinity();
  float left = least, bottom = least, right = -least, top = -least;
  for (int corner = 0; corner < 8; ++corner) {
    WindowPoint p;
    if (!ToWindow(toClip, place, (corner & 1) ? max[0] : min[0], (corner & 2) ? max[1] : min[1], (corner & 4) ? max[2] : min[2], &p))
      return false;
    least = std::min(least, p.z);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  // A pixel more each way than the corners reach: the driver rounds the edges its own way.
  *reach = place.view.Intersect(PixelRect::Covering(left, bottom, right, top, 1));
  *nearest = least;
  return true;
}

GlRenderer::ScreenBox GlRenderer::PlaceBox(const matrix4& toClip, const WindowPlace& place, const float min[3],
                                           const float max[3]) const {
  ScreenBox box;
  box.view = place.view;
  box.placed = BoxOnScreen(toClip, place, min, max, &box.rect, &box.nearest);
  return box;
}

PixelRect GlRenderer::ReachBesideMasks(const ScreenBox& box) const {
  if (states_[kRenderStateNoDepth] != 0 || masks_.Empty()) return box.view;
  if (!box.placed || !(box.nearest > masks_.Farthest() + kBehindMargin)) return box.view;
  const PixelRect reach = masks_.Uncovered().Intersect(box.rect);
  return reach.Empty() ? PixelRect{} : reach;
}

bool GlRenderer::DrawsMask(bool alphaTest) const {
  return states_[kRenderStateNoColourWrite] != 0 && states_[kRenderStateNoDepth] == 0 &&
         states_[kRenderStateNoDepthWrite] == 0 && !alphaTest;
}

bool GlRenderer::DrawsOccluder(bool alphaTest) const {
  return states_[kRenderStateNoDepth] == 0 && states_[kRenderStateNoDepthWrite] == 0 && !alphaTest;
}

bool GlRenderer::BoxHidden(const ScreenBox& box) {
  if (states_[kRenderStateNoDepth] != 0) return false;
  LayPendingOccluders();
  if (!occluders_.Any()) return false;
  return box.placed && !box.rect.Empty() && occluders_.Hides(box.rect, box.nearest - kBehindMargin);
}

void GlRenderer::LayPendingOccluders() {
  for (const CoverDraw& draw : pendingOccluders_) AddCover(occluders_, draw);
  pendingOccluders_.clear();
}

void GlRenderer::KnowEdges(GlVertexBuffer& buffer) {
  if (!buffer.edgePartners.empty() || buffer.corners.size() < 9) return;
  // Edges by their two corners: a triangle's edge meets its neighbour's going the other way.
  using Corner = std::array<float, 3>;
  std::map<std::pair<Corner, Corner>, int32_t> edgeOf;
  const size_t triangles = buffer.corners.size() / 9;
  const auto corner = [&](size_t t, int k) {
    const float* p = buffer.corners.data() + (3 * t + size_t(k % 3)) * 3;
    return Corner{p[0], p[1], p[2]};
  };
  for (size_t t = 0; t < triangles; ++t)
    for (int k = 0; k < 3; ++k) edgeOf.emplace(std::make_pair(corner(t, k), corner(t, k + 1)), int32_t(3 * t + k));
  buffer.edgePartners.assign(3 * triangles, -1);
  for (size_t t = 0; t < triangles; ++t)
    for (int k = 0; k < 3; ++k) {
      const auto other = edgeOf.find(std::make_pair(corner(t, k + 1), corner(t, k)));
      if (other != edgeOf.end()) buffer.edgePartners[3 * t + size_t(k)] = other->second / 3;
    }
}

void GlRenderer::AddCover(GlDepthCover& cover, const CoverDraw& draw) {
  static_assert(sizeof(MeshVertex) / sizeof(float) == 8, "a mesh vertex is position, normal and texture coordinates");
  GlVertexBuffer& buffer = *draw.buffer;
  KnowEdges(buffer);
  if (buffer.edgePartners.empty()) return;
  const float* positions = buffer.corners.data();
  const matrix4& m = draw.toClip;
  const matrix4& toEye = draw.toEye;
  laid_.clear();
  laidFlags_.assign(buffer.edgePartners.size() / 3, 0);
  for (const auto& [first, count] : draw.stretches)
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
                 (!draw.fogClipOn || eyeZ < draw.fogClipDepth - kBehindMargin);
      }
      if (!inside) continue;
      // What the near plane leaves of it, kept a little short of the plane.
      const int corners = ClipAtNearPlane(polygon);
      WindowPoint w[4];
      bool placed = corners >= 3;
      for (int k = 0; k < corners && placed; ++k) placed = ClipToWindow(polygon[k], draw.place, &w[k]);
      if (!placed) continue;
      // Front faces are clockwise on the screen, counter-clockwise in GL's window, whose y
      // grows upwards: culling keeps only those. Cutting keeps the turn of the triangle.
      const float area = (w[1].x - w[0].x) * (w[2].y - w[0].y) - (w[2].x - w[0].x) * (w[1].y - w[0].y);
      if (!(area < 0.0f)) continue;
      if (-area < 2.0f * kLeastOccluderArea) continue;
      const int32_t triangle = corner / 3;
      // A cut leaves a quadrangle: two triangles sharing its diagonal, and edges of their own.
      if (corners == 3) {
        laid_.push_back(LaidTriangle{{w[0], w[1], w[2]}, triangle, 0});
        laidFlags_[size_t(triangle)] = 1;
      }
      if (corners == 4) {
        laid_.push_back(LaidTriangle{{w[0], w[1], w[2]}, -1, 4});
        laid_.push_back(LaidTriangle{{w[0], w[2], w[3]}, -1, 1});
      }
    }
  // An edge is shared when the triangle on its other side was laid whole by the same draw.
  for (LaidTriangle& t : laid_) {
    if (t.triangle < 0) continue;
    for (int k = 0; k < 3; ++k) {
      const int32_t partner = buffer.edgePartners[3 * size_t(t.triangle) + size_t(k)];
      if (partner >= 0 && laidFlags_[size_t(partner)] != 0) t.shared |= 1u << k;
    }
  }
  for (const LaidTriangle& t : laid_) cover.AddTriangle(t.corner[0], t.corner[1], t.corner[2], draw.clip, t.shared);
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
