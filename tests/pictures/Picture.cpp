/*
 * Reads the GL framebuffer into a top-down grid of 0xRRGGBB words, then answers questions about it
 * through Inks, which are predicates on one pixel's colour. Count, Bounds, RowProfile and
 * ColumnProfile clip the area they are given to the picture first, so an area partly or wholly off
 * the screen is allowed. TextLines and Orientation are built on the profiles and boxes. Difference
 * turns two frames into a white-on-black mask that any of these queries can then read with a white
 * Ink.
 */
#include "pictures/Picture.h"

#include <SDL_opengl.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pictures {

namespace {

int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// The largest of the three per-channel gaps. For example, 0x102030 against 0x152A30 gives 5, 10
// and 0, so the distance is 10.
int Distance(uint32_t a, uint32_t b) {
  int widest = 0;
  for (int shift = 0; shift < 24; shift += 8) widest = std::max(widest, std::abs(Channel(a, shift) - Channel(b, shift)));
  return widest;
}

// An area wholly outside the picture clips to an empty rect, so the loops over it do not run.
Rect Clipped(const Rect& area, int width, int height) {
  return Rect{std::max(0, area.left), std::max(0, area.top), std::min(width, area.right), std::min(height, area.bottom)};
}

// The profile stretched or squeezed to `bins` values, each the mean of the part it covers.
std::vector<double> Resampled(const std::vector<int>& profile, int bins) {
  // Each output bin covers `step` input cells and averages them by the length of their overlap.
  // For example, three values into two bins: step is 1.5, and bin 0 is (p0 + 0.5·p1) / 1.5.
  std::vector<double> out(size_t(bins), 0.0);
  if (profile.empty()) return out;
  const double step = double(profile.size()) / bins;
  for (int i = 0; i < bins; ++i) {
    const double from = i * step, to = (i + 1) * step;
    double sum = 0.0, weight = 0.0;
    // The cap at the profile's size guards against `ceil(to)` landing one cell past the end
    // through rounding on the last bin.
    for (int k = int(from); k < int(std::ceil(to)) && k < int(profile.size()); ++k) {
      const double part = std::min(to, double(k + 1)) - std::max(from, double(k));
      sum += part * profile[size_t(k)];
      weight += part;
    }
    out[size_t(i)] = weight > 0.0 ? sum / weight : 0.0;
  }
  return out;
}

// Pearson correlation of two profiles of any lengths.
double Likeness(const std::vector<int>& a, const std::vector<int>& b) {
  // Both profiles are brought to one length so that lines of text at different sizes can be
  // compared.
  constexpr int kBins = 24;
  const std::vector<double> x = Resampled(a, kBins), y = Resampled(b, kBins);
  double mx = 0.0, my = 0.0;
  for (int i = 0; i < kBins; ++i) {
    mx += x[size_t(i)] / kBins;
    my += y[size_t(i)] / kBins;
  }
  double sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (int i = 0; i < kBins; ++i) {
    const double dx = x[size_t(i)] - mx, dy = y[size_t(i)] - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // A flat profile has no variance, and then the likeness is 0 rather than a division by zero.
  return sxx > 0.0 && syy > 0.0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

std::vector<int> Reversed(std::vector<int> profile) {
  std::reverse(profile.begin(), profile.end());
  return profile;
}

}  // namespace

Ink NearColour(uint32_t rgb, int tolerance) {
  // The alpha byte of `rgb` is masked off so that a colour given as 0xFFRRGGBB compares like its
  // 0xRRGGBB form.
  return [rgb, tolerance](uint32_t seen) { return Distance(seen, rgb & 0xFFFFFFu) <= tolerance; };
}

Ink OtherThan(uint32_t rgb, int tolerance) {
  return [rgb, tolerance](uint32_t seen) { return Distance(seen, rgb & 0xFFFFFFu) > tolerance; };
}

// A pixel is foreign only if it lies further than `tolerance` from every segment between two
// palette colours. The pairs include a colour with itself, so a one-colour palette still tests
// nearness to that colour.
Ink ForeignTo(std::vector<uint32_t> palette, int tolerance) {
  return [palette = std::move(palette), tolerance](uint32_t seen) {
    for (uint32_t a : palette) {
      for (uint32_t b : palette) {
        // The nearest blend of a and b, t = 0 (a) to 1 (b).
        double along = 0.0, length = 0.0;
        for (int shift = 0; shift < 24; shift += 8) {
          const int d = Channel(b, shift) - Channel(a, shift);
          along += double(Channel(seen, shift) - Channel(a, shift)) * d;
          length += double(d) * d;
        }
        // `t` is the projection of `seen` onto the segment from a to b, clamped to the segment.
        // For example, with black and white and seen 0x808080, t is 128/255, the blend is 128 and
        // the distance is 0, so the pixel is not foreign. When a equals b, `length` is 0 and a
        // itself is used.
        const double t = length > 0.0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
        int widest = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const double blend = Channel(a, shift) + t * (Channel(b, shift) - Channel(a, shift));
          widest = std::max(widest, int(std::lround(std::abs(Channel(seen, shift) - blend))));
        }
        if (widest <= tolerance) return false;
      }
    }
    return true;
  };
}

Picture::Picture(int width, int height, std::vector<uint32_t> rgb)
    : width_(width), height_(height), rgb_(std::move(rgb)) {}

Picture Picture::Read(int width, int height) {
  std::vector<uint32_t> bottomUp(size_t(width) * size_t(height), 0);
  // The frame must be finished before it is read, or the read could see it half drawn.
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL returns rows from the bottom up. In BGRA byte order each pixel reads as a 0xAARRGGBB word
  // on a little-endian machine.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint32_t> rows(bottomUp.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rows[size_t(y) * size_t(width) + size_t(x)] = bottomUp[size_t(height - 1 - y) * size_t(width) + size_t(x)] & 0xFFFFFFu;
  return Picture(width, height, std::move(rows));
}

int Picture::Count(const Ink& ink, const Rect& area) const {
  const Rect a = Clipped(area, width_, height_);
  int count = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) count += ink(At(x, y)) ? 1 : 0;
  return count;
}

Rect Picture::Bounds(const Ink& ink, const Rect& area) const {
  const Rect a = Clipped(area, width_, height_);
  // The box starts inverted, so if no pixel matches it stays empty and an all-zero Rect is
  // returned.
  Rect box{a.right, a.bottom, a.left, a.top};
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      if (!ink(At(x, y))) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box.Empty() ? Rect{} : box;
}

bool Picture::HasText(const Rect& area, const Ink& ink, int minimum) const {
  const Rect box = Bounds(ink, area);
  // Four rows and four columns of extent keep a line or a few stray dots from counting as text.
  return Count(ink, area) >= minimum && box.Width() >= 4 && box.Height() >= 4;
}

std::vector<int> Picture::RowProfile(const Ink& ink, const Rect& area) const {
  const Rect a = Clipped(area, width_, height_);
  std::vector<int> rows;
  for (int y = a.top; y < a.bottom; ++y) rows.push_back(Count(ink, Rect{a.left, y, a.right, y + 1}));
  return rows;
}

std::vector<int> Picture::ColumnProfile(const Ink& ink, const Rect& area) const {
  const Rect a = Clipped(area, width_, height_);
  std::vector<int> columns;
  for (int x = a.left; x < a.right; ++x) columns.push_back(Count(ink, Rect{x, a.top, x + 1, a.bottom}));
  return columns;
}

std::vector<Rect> Picture::TextLines(const Ink& ink, const Rect& area, int gap) const {
  const Rect a = Clipped(area, width_, height_);
  const std::vector<int> rows = RowProfile(ink, a);
  std::vector<Rect> lines;
  int start = -1, empty = 0;
  const auto close = [&](int end) {
    // The rows passed in may include trailing empty rows, and Bounds trims the box back to the
    // ink.
    const Rect box = Bounds(ink, Rect{a.left, a.top + start, a.right, a.top + end});
    if (!box.Empty()) lines.push_back(box);
    start = -1;
  };
  for (int i = 0; i < int(rows.size()); ++i) {
    if (rows[size_t(i)] > 0) {
      if (start < 0) start = i;
      empty = 0;
    } else if (start >= 0 && ++empty >= gap) {
      close(i);
    }
  }
  // A run that reaches the bottom of the area is closed there.
  if (start >= 0) close(int(rows.size()));
  return lines;
}

TextOrientation Picture::Orientation(const Ink& ink, const Rect& line, const Picture& reference,
                                     const Ink& referenceInk) const {
  const Rect refBox = reference.Bounds(referenceInk);
  const Rect box = Bounds(ink, line);
  const std::vector<int> rows = RowProfile(ink, box), refRows = reference.RowProfile(referenceInk, refBox);
  const std::vector<int> columns = ColumnProfile(ink, box), refColumns = reference.ColumnProfile(referenceInk, refBox);
  TextOrientation seen;
  seen.rowMatch = Likeness(rows, refRows);
  seen.rowFlipped = Likeness(rows, Reversed(refRows));
  // The row test compares against the reference both as it is and upside down. The column test
  // compares it as it is and mirrored, and whichever match is higher wins.
  seen.upright = seen.rowMatch > seen.rowFlipped;
  seen.mirrored = Likeness(columns, Reversed(refColumns)) > Likeness(columns, refColumns);
  return seen;
}

bool Picture::SavePng(const std::string& path) const {
  std::vector<uint32_t> opaque(rgb_.size());
  // Every pixel is forced opaque, since the stored words have alpha cleared and would otherwise
  // write as fully transparent.
  std::transform(rgb_.begin(), rgb_.end(), opaque.begin(), [](uint32_t p) { return p | 0xFF000000u; });
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width_);
  image.height = png_uint_32(height_);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words in little-endian memory
  return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

// Both pictures must be the same size. The loop takes the size from `before` and reads `after`
// without bounds checks.
Picture Difference(const Picture& before, const Picture& after, int tolerance) {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x)
      rgb.push_back(OtherThan(before.At(x, y), tolerance)(after.At(x, y)) ? 0xFFFFFF : 0x000000);
  return Picture(before.Width(), before.Height(), std::move(rgb));
}

}  // namespace pictures
