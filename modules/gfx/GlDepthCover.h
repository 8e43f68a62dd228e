// What depth-only drawing has laid into the depth buffer since it was last cleared: the pixels
// it covered, in tiles of 8 x 8, and the farthest depth it left in each tile.
//
// A mask drawn without colour before what it hides (the cockpit's panels before the world
// seen through its window) makes the depth test reject everything behind it, but the
// rasteriser still visits each of those pixels to reject it, and with many small triangles
// that costs as much as drawing them. Depth only comes nearer between clears, so a draw lying
// wholly behind the farthest depth of the covered tiles can show nothing there: the renderer
// cuts such a draw to the rectangle around the tiles left uncovered, and what lies outside it
// is never rasterised. The picture is the same, pixel for pixel.
//
// Once a tile is wholly covered its farthest depth stays: a later draw can only bring the
// tile's pixels nearer, whatever its own depth there.
//
// Coordinates are the drawable's pixels as GL counts them, from the bottom left. A pixel
// counts as covered only when its centre lies inside a triangle by a margin, so that no
// rounding of the driver's own rasterisation can leave uncovered a pixel counted here.
//
// Depends on nothing but the standard library; private to modules/gfx.
#pragma once

#include <cstdint>
#include <vector>

namespace gfx {

// A corner in the drawable's pixels (from the bottom left) and its window depth.
struct WindowPoint {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Pixels x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelRect&) const = default;
  // The pixels whose squares a rectangle of window coordinates touches, `slack` more each way.
  static PixelRect Covering(float left, float bottom, float right, float top, int32_t slack = 0);
  PixelRect Intersect(const PixelRect& other) const;
  // The rectangle around both; an empty one adds nothing.
  PixelRect Union(const PixelRect& other) const;
};

class GlDepthCover {
 public:
  static constexpr int32_t kTile = 8;

  // Forgets every mask: the depth buffer was cleared, or the drawable is `width` x `height` now.
  void Reset(int32_t width, int32_t height);
  // A triangle whose depth a draw wrote wherever it reached inside `clip` (the scissor): one
  // the driver neither culled nor cut at the near or far plane. Bit k of `sharedEdges` says
  // that the edge from corner k to the next is one of another such triangle of the same draw,
  // with the same two corners.
  void AddTriangle(const WindowPoint& a, const WindowPoint& b, const WindowPoint& c, const PixelRect& clip,
                   uint32_t sharedEdges = 0);

  // Whether every tile that `rect` (inside the drawable) touches is wholly covered and holds
  // nothing as far as `depth`: a draw whose fragments all lie at `depth` or beyond there shows
  // nothing.
  bool Hides(const PixelRect& rect, float depth) const;

  // Whether any triangle reached a tile since the reset.
  bool Any() const { return any_; }
  // Whether any tile is wholly covered.
  bool Empty() const;
  // The farthest depth that any wholly covered tile can hold.
  float Farthest() const;
  // The smallest rectangle holding every pixel of the drawable that is not covered.
  PixelRect Uncovered() const;

 private:
  void Summarise() const;
  bool InDrawable(int32_t x, int32_t y) const { return x < width_ && y < height_; }

  int32_t width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  std::vector<uint64_t> covered_;  // per tile: bit (8 y + x) of each covered pixel
  std::vector<float> farthest_;    // per tile: the farthest depth of the triangles that reached it
  bool any_ = false;               // a triangle has reached a tile since the reset

  // Summary of the tiles, made again when asked after a change.
  mutable bool summarised_ = true;
  mutable bool anyWhole_ = false;
  mutable float farthestWhole_ = 0.0f;
  mutable PixelRect uncovered_;
};

}  // namespace gfx
