#include "modules/gfx/GlFrameProbe.h"

#include <cstddef>

namespace gfx {

namespace {

// Rows an eighth, three, five and seven eighths up the drawable: most frames that differ from
// the one before differ in one of them.
constexpr int kRows = 4;

}  // namespace

void GlFrameProbe::ReadRows(std::vector<uint32_t>& into) const {
  into.resize(std::size_t(width_) * kRows);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (int row = 0; row < kRows; ++row)
    glReadPixels(0, height_ * (2 * row + 1) / (2 * kRows), width_, 1, GL_BGRA, GL_UNSIGNED_BYTE,
                 into.data() + std::size_t(row) * std::size_t(width_));
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

void GlFrameProbe::BeforeSwap(int32_t width, int32_t height) {
  if (width != width_ || height != height_) Forget();
  width_ = width;
  height_ = height;
  if (width_ <= 0 || height_ <= 0) return;
  ReadRows(before_);
}

bool GlFrameProbe::AfterSwap() {
  if (width_ <= 0 || height_ <= 0) return false;
  ReadRows(after_);
  const bool kept = after_ == before_;
  if (!kept)
    trusted_ = false;
  else if (!previous_.empty() && previous_ != before_)
    trusted_ = true;
  previous_.swap(before_);
  return kept && trusted_;
}

void GlFrameProbe::Forget() {
  previous_.clear();
  trusted_ = false;
  width_ = height_ = 0;
}

}  // namespace gfx
