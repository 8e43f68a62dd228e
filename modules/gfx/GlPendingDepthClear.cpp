/*
 * Keeps the account of a depth-only clear that is held back: which rectangles of its area are
 * already cleared, how many pixels are still uncleared, and which rectangles a draw must clear
 * next. Start opens the clear. TakeWithin hands out the uncleared pieces of a draw's reach and
 * records them as cleared. TakeRest and TakeRestBeside hand out everything left and end the clear.
 * The returned vectors are reused member storage, so the caller must use them before the next Take
 * call.
 */
#include "modules/gfx/GlPendingDepthClear.h"

namespace gfx {

namespace {

int64_t PixelsOf(const PixelRect& r) { return r.Empty() ? 0 : int64_t(r.x1 - r.x0) * int64_t(r.y1 - r.y0); }

// What of `r` lies outside `cut`, as up to four rectangles: the bands below and above the
// overlap across the whole width, and the parts left and right of it between them.
void AppendOutside(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>& out) {
  const PixelRect overlap = r.Intersect(cut);
  if (overlap.Empty()) {
    out.push_back(r);
    return;
  }
  // Example: for r = (0,0,10,10) and an overlap of (2,3,5,7), the parts are (0,0,10,3),
  // (0,7,10,10), (0,3,2,7) and (5,3,10,7). Their areas are 30+30+8+20 = 88, which is 100−12.
  const PixelRect parts[4] = {PixelRect{r.x0, r.y0, r.x1, overlap.y0}, PixelRect{r.x0, overlap.y1, r.x1, r.y1},
                              PixelRect{r.x0, overlap.y0, overlap.x0, overlap.y1},
                              PixelRect{overlap.x1, overlap.y0, r.x1, overlap.y1}};
  for (const PixelRect& part : parts)
    if (!part.Empty()) out.push_back(part);
}

}  // namespace

void GlPendingDepthClear::Start(const PixelRect& area, float depth) {
  area_ = area;
  depth_ = depth;
  cleared_.clear();
  unclearedPixels_ = PixelsOf(area);
  pending_ = unclearedPixels_ > 0;
}

void GlPendingDepthClear::Drop() {
  pending_ = false;
  cleared_.clear();
}

void GlPendingDepthClear::CutAwayCleared(std::vector<PixelRect>& pieces) {
  for (const PixelRect& done : cleared_) {
    // Stops once every piece has been cut away.
    if (pieces.empty()) return;
    scratch_.clear();
    for (const PixelRect& piece : pieces) AppendOutside(piece, done, scratch_);
    // Swapping keeps the storage of both vectors for the next pass.
    pieces.swap(scratch_);
  }
}

void GlPendingDepthClear::Count(const std::vector<PixelRect>& pieces) {
  for (const PixelRect& piece : pieces) unclearedPixels_ -= PixelsOf(piece);
  cleared_.insert(cleared_.end(), pieces.begin(), pieces.end());
  // Drops the clear once its whole area is counted as cleared.
  if (unclearedPixels_ <= 0) Drop();
}

const std::vector<PixelRect>& GlPendingDepthClear::TakeWithin(const PixelRect& reach) {
  pieces_.clear();
  if (!pending_) return pieces_;
  const PixelRect inside = reach.Intersect(area_);
  if (inside.Empty()) return pieces_;
  pieces_.push_back(inside);
  CutAwayCleared(pieces_);
  // Too many rectangles would make each later cut costly, so the call hands out everything left
  // and ends the clear instead.
  if (cleared_.size() + pieces_.size() > kMostRectangles) return TakeRest();
  Count(pieces_);
  return pieces_;
}

const std::vector<PixelRect>& GlPendingDepthClear::TakeRest() { return TakeRestBeside(PixelRect{}); }

const std::vector<PixelRect>& GlPendingDepthClear::TakeRestBeside(const PixelRect& covered) {
  pieces_.clear();
  if (!pending_) return pieces_;
  pieces_.push_back(area_);
  CutAwayCleared(pieces_);
  // The clear ends here, whatever part of it `covered` takes over.
  Drop();
  scratch_.clear();
  for (const PixelRect& piece : pieces_) AppendOutside(piece, covered, scratch_);
  pieces_.swap(scratch_);
  return pieces_;
}

}  // namespace gfx
