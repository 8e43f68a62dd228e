// A depth-only clear made in the middle of a frame, kept back until draws reach its pixels.
//
// The hand gun is drawn over the world after the depth buffer is cleared, and the software
// rasteriser fills every pixel of the viewport for that clear although the gun reaches only a
// corner of it. So the clear is not done at once: each later draw that tests or writes depth
// first clears the part of its reach not yet cleared, in this frame or the next. Every pixel
// is cleared once, before any draw touches it, so the depth buffer is wherever a draw sees it
// exactly what the clear made at once would have left. Only draws look at depth (a screenshot
// reads colour), so the frame's end, Present and a viewport set leave the rest kept back, and
// the next frame's clear makes it needless where it reaches (the whole screen, as a rule):
// that saving is the point. Where the depth buffer may pass to someone else or change its pixels (the
// renderer shut down or switched, a display reset) all that is left is cleared first.
//
// Rectangles are the drawable's pixels as GL counts them (GlDepthCover.h). This class only
// keeps the account; the renderer does the clearing.
//
// Depends on GlDepthCover.h (PixelRect) and the standard library; private to modules/gfx.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modules/gfx/GlDepthCover.h"

namespace gfx {

class GlPendingDepthClear {
 public:
  // Past this many cleared rectangles a draw clears everything left: the pieces a reach
  // breaks into grow with the rectangles it has to miss.
  static constexpr size_t kMostRectangles = 16;

  // A clear of `area` (the viewport) to `depth`, not yet done anywhere.
  void Start(const PixelRect& area, float depth);
  // Forgets the clear: a clear of the whole area took its place, or the buffer is gone.
  void Drop();
  bool Pending() const { return pending_; }
  float Depth() const { return depth_; }

  // The pieces of `reach` inside the area not cleared yet, side by side and none twice; they
  // count as cleared from now on. Everything not cleared yet once the pieces would be too many.
  const std::vector<PixelRect>& TakeWithin(const PixelRect& reach);
  // Everything not cleared yet; the clear is over.
  const std::vector<PixelRect>& TakeRest();
  // Everything not cleared yet outside `covered`, which another clear reaches; the clear is over.
  const std::vector<PixelRect>& TakeRestBeside(const PixelRect& covered);

 private:
  // Keeps in `pieces` only what lies outside each cleared rectangle.
  void CutAwayCleared(std::vector<PixelRect>& pieces);
  void Count(const std::vector<PixelRect>& pieces);

  bool pending_ = false;
  float depth_ = 1.0f;
  PixelRect area_;
  int64_t unclearedPixels_ = 0;
  std::vector<PixelRect> cleared_;
  std::vector<PixelRect> pieces_, scratch_;  // kept for their storage
};

}  // namespace gfx
