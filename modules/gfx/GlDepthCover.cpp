#include "modules/gfx/GlDepthCover.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

constexpr uint64_t kWholeTile = ~uint64_t(0);
// How far inside every edge (in pixels) a pixel centre must lie to count as covered.
constexpr float kInsideMargin = 1.0f / 64.0f;

// The signed distance-like edge function of a -> b at p, positive on the triangle's side
// (the triangle is made counter-clockwise first), scaled so that the margin is in pixels.
struct Edge {
  float a, b, c;  // a x + b y + c
  Edge(const WindowPoint& from, const WindowPoint& to) {
    a = from.y - to.y;
    b = to.x - from.x;
    c = -(a * from.x + b * from.y);
    const float length = std::sqrt(a * a + b * b);
    if (length > 0.0f) a /= length, b /= length, c /= length;
  }
  float At(float x, float y) const { return a * x + b * y + c; }
};

}  // namespace

PixelRect PixelRect::Covering(float left, float bottom, float right, float top, int32_t slack) {
  // Far outside the drawable is as good as anywhere outside it, and stays an int.
  const auto pixel = [](float v) { return int32_t(std::clamp(v, -1.0e6f, 1.0e6f)); };
  return PixelRect{pixel(std::floor(left)) - slack, pixel(std::floor(bottom)) - slack, pixel(std::ceil(right)) + slack,
                   pixel(std::ceil(top)) + slack};
}

PixelRect PixelRect::Intersect(const PixelRect& other) const {
  PixelRect r;
  r.x0 = std::max(x0, other.x0);
  r.y0 = std::max(y0, other.y0);
  r.x1 = std::min(x1, other.x1);
  r.y1 = std::min(y1, other.y1);
  return r;
}

PixelRect PixelRect::Union(const PixelRect& other) const {
  if (other.Empty()) return *this;
  if (Empty()) return other;
  return PixelRect{std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

void GlDepthCover::Reset(int32_t width, int32_t height) {
  if (!any_ && width == width_ && height == height_) return;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  covered_.assign(size_t(tilesX_) * size_t(tilesY_), 0);
  farthest_.assign(covered_.size(), 0.0f);
  // The pixels of the edge tiles past the drawable do not exist: they count as covered.
  for (int32_t ty = 0; ty < tilesY_; ++ty)
    for (int32_t tx = 0; tx < tilesX_; ++tx) {
      if ((tx + 1) * kTile <= width_ && (ty + 1) * kTile <= height_) continue;
      uint64_t outside = 0;
      for (int32_t y = 0; y < kTile; ++y)
        for (int32_t x = 0; x < kTile; ++x)
          if (!InDrawable(tx * kTile + x, ty * kTile + y)) outside |= uint64_t(1) << (y * kTile + x);
      covered_[size_t(ty) * size_t(tilesX_) + size_t(tx)] = outside;
    }
  any_ = false;
  summarised_ = false;
}

void GlDepthCover::AddTriangle(const WindowPoint& p0, const WindowPoint& p1, const WindowPoint& p2,
                               const PixelRect& clip, uint32_t sharedEdges) {
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(std::fabs(area) > 0.0f) || !std::isfinite(area)) return;
  const bool turned = area < 0.0f;
  const WindowPoint& a = p0;
  const WindowPoint& b = turned ? p2 : p1;
  const WindowPoint& c = turned ? p1 : p2;
  const Edge edges[3] = {Edge(a, b), Edge(b, c), Edge(c, a)};
  // Bit k of `sharedEdges` is the edge from corner k to the next one as given.
  const bool shared[3] = {(sharedEdges & (turned ? 4u : 1u)) != 0, (sharedEdges & 2u) != 0,
                          (sharedEdges & (turned ? 1u : 4u)) != 0};
  // A pixel centre right on an edge that another triangle of the mask shares belongs to one of
  // the two, whichever way the driver rounds; on an outer edge it may belong to none.
  const float margin[3] = {shared[0] ? -kInsideMargin : kInsideMargin, shared[1] ? -kInsideMargin : kInsideMargin,
                           shared[2] ? -kInsideMargin : kInsideMargin};
  const float depth = std::max(a.z, std::max(b.z, c.z));

  // The pixels whose centres the triangle's box holds, inside the clip rectangle.
  const PixelRect box = PixelRect::Covering(std::min(a.x, std::min(b.x, c.x)), std::min(a.y, std::min(b.y, c.y)),
                                            std::max(a.x, std::max(b.x, c.x)), std::max(a.y, std::max(b.y, c.y)));
  const PixelRect reach = box.Intersect(clip).Intersect(PixelRect{0, 0, width_, height_});
  if (reach.Empty()) return;

  for (int32_t ty = reach.y0 / kTile; ty <= (reach.y1 - 1) / kTile; ++ty)
    for (int32_t tx = reach.x0 / kTile; tx <= (reach.x1 - 1) / kTile; ++tx) {
      const size_t index = size_t(ty) * size_t(tilesX_) + size_t(tx);
      if (covered_[index] == kWholeTile) continue;
      const PixelRect tile = PixelRect{tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile}.Intersect(reach);
      // The centres at the corners of the part of the tile in reach: an edge that none of
      // them passes, no centre between them passes either, and one that all of them pass,
      // every centre between them passes.
      const float left = float(tile.x0) + 0.5f, right = float(tile.x1) - 0.5f;
      const float bottom = float(tile.y0) + 0.5f, top = float(tile.y1) - 0.5f;
      bool all = true, none = false;
      for (int k = 0; k < 3; ++k) {
        const Edge& edge = edges[k];
        const float e[4] = {edge.At(left, bottom), edge.At(right, bottom), edge.At(left, top), edge.At(right, top)};
        const float least = std::min(std::min(e[0], e[1]), std::min(e[2], e[3]));
        const float most = std::max(std::max(e[0], e[1]), std::max(e[2], e[3]));
        if (most < margin[k]) none = true;
        if (least < margin[k]) all = false;
      }
      if (none) continue;
      // Row by row: along a row each edge passes its margin on one side of a point, so the
      // centres inside make one span (the rounding of its ends is far inside the margin).
      const int32_t span = tile.x1 - tile.x0;
      const int32_t shift = tile.x0 - tx * kTile;
      uint64_t bits = 0;
      for (int32_t y = tile.y0; y < tile.y1; ++y) {
        float lo = 0.0f, hi = float(span - 1);
        if (!all) {
          const float cx = float(tile.x0) + 0.5f, cy = float(y) + 0.5f;
          for (int k = 0; k < 3 && lo <= hi; ++k) {
            // Centre i of the row is inside edge k when e + a i >= 0.
            const float e = edges[k].At(cx, cy) - margin[k], a = edges[k].a;
            if (a > 0.0f) lo = std::max(lo, std::ceil(-e / a));
            else if (a < 0.0f) hi = std::min(hi, std::floor(-e / a));
            else if (e < 0.0f) hi = -1.0f;
          }
        }
        if (!(lo <= hi)) continue;
        const int32_t first = int32_t(lo), last = int32_t(hi);
        const uint32_t row = ((2u << last) - 1u) & ~((1u << first) - 1u);
        bits |= uint64_t(row) << ((y - ty * kTile) * kTile + shift);
      }
      if (bits == 0) continue;
      covered_[index] |= bits;
      farthest_[index] = std::max(farthest_[index], depth);
      any_ = true;
      summarised_ = false;
    }
}

void GlDepthCover::Summarise() const {
  if (summarised_) return;
  summarised_ = true;
  anyWhole_ = false;
  farthestWhole_ = 0.0f;
  PixelRect open{width_, height_, 0, 0};
  for (int32_t ty = 0; ty < tilesY_; ++ty)
    for (int32_t tx = 0; tx < tilesX_; ++tx) {
      const size_t index = size_t(ty) * size_t(tilesX_) + size_t(tx);
      if (covered_[index] == kWholeTile) {
        anyWhole_ = true;
        farthestWhole_ = std::max(farthestWhole_, farthest_[index]);
        continue;
      }
      open.x0 = std::min(open.x0, tx * kTile);
      open.y0 = std::min(open.y0, ty * kTile);
      open.x1 = std::max(open.x1, std::min((tx + 1) * kTile, width_));
      open.y1 = std::max(open.y1, std::min((ty + 1) * kTile, height_));
    }
  uncovered_ = open.Empty() ? PixelRect{} : open;
}

bool GlDepthCover::Hides(const PixelRect& rect, float depth) const {
  const PixelRect reach = rect.Intersect(PixelRect{0, 0, width_, height_});
  if (!any_ || reach.Empty()) return false;
  for (int32_t ty = reach.y0 / kTile; ty <= (reach.y1 - 1) / kTile; ++ty)
    for (int32_t tx = reach.x0 / kTile; tx <= (reach.x1 - 1) / kTile; ++tx) {
      const size_t index = size_t(ty) * size_t(tilesX_) + size_t(tx);
      if (covered_[index] != kWholeTile || !(farthest_[index] < depth)) return false;
    }
  return true;
}

bool GlDepthCover::Empty() const {
  Summarise();
  return !anyWhole_;
}

float GlDepthCover::Farthest() const {
  Summarise();
  return farthestWhole_;
}

PixelRect GlDepthCover::Uncovered() const {
  Summarise();
  return uncovered_;
}

}  // namespace gfx
