// A picture of a frame as a person looks at it: the pixels read back from the framebuffer
// and the few questions an eye asks of a screen.
//
//   Picture::Read(800, 600)            the frame the renderer drew, rows from the top
//   Count(ink, area) / Has(ink, area)  how many pixels of an ink; is there any
//   Bounds(ink, area)                  the box around them (Empty() when none)
//   HasText(area, ink)                 enough ink spread over enough rows and columns for letters
//   TextLines(ink, area)               the rows of text from the top: the boxes of runs of rows
//                                      with ink, split at empty rows
//   Orientation(line, reference)       whether a line of text reads like a reference picture of
//                                      the same words (PictureFixture::ReferenceText): upright
//                                      and not mirrored
//   SavePng(path)                      for a person to look at
//   Difference(before, after)          white where the two pictures differ, black elsewhere
//
// An Ink says which pixels count: NearColour(0x00FF00, 40) for one drawing colour,
// OtherThan(background) for anything drawn, ForeignTo(the screen's colours) for what no state
// drew. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(const Rect& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

using Ink = std::function<bool(uint32_t rgb)>;
// Each channel within `tolerance` of `rgb`.
Ink NearColour(uint32_t rgb, int tolerance = 24);
// Some channel further than `tolerance` from `rgb`.
Ink OtherThan(uint32_t rgb, int tolerance = 8);
// None of the colours of `palette` and no blend of two of them (an edge smoothed between
// them): a colour that nothing on the screen was drawn in.
Ink ForeignTo(std::vector<uint32_t> palette, int tolerance = 16);

struct TextOrientation {
  bool upright = false;    // the rows' ink follows the reference's top to bottom, not bottom to top
  bool mirrored = false;   // the columns' ink follows the reference right to left
  double rowMatch = 0.0;   // likeness of the row profiles, -1 to 1
  double rowFlipped = 0.0; // likeness to the reference turned upside down
};

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, std::vector<uint32_t> rgb);
  // The current GL framebuffer.
  static Picture Read(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Whole() const { return Rect{0, 0, width_, height_}; }
  uint32_t At(int x, int y) const { return rgb_[size_t(y) * size_t(width_) + size_t(x)]; }

  int Count(const Ink& ink, const Rect& area) const;
  int Count(const Ink& ink) const { return Count(ink, Whole()); }
  bool Has(const Ink& ink, const Rect& area) const { return Count(ink, area) > 0; }
  bool Has(const Ink& ink) const { return Has(ink, Whole()); }
  Rect Bounds(const Ink& ink, const Rect& area) const;
  Rect Bounds(const Ink& ink) const { return Bounds(ink, Whole()); }
  // At least `minimum` pixels of ink over at least four rows and four columns.
  bool HasText(const Rect& area, const Ink& ink, int minimum = 20) const;
  // Runs of rows with ink, split where at least `gap` rows hold none; each as its ink's box.
  std::vector<Rect> TextLines(const Ink& ink, const Rect& area, int gap = 1) const;
  // Pixels of ink per row / per column of the area.
  std::vector<int> RowProfile(const Ink& ink, const Rect& area) const;
  std::vector<int> ColumnProfile(const Ink& ink, const Rect& area) const;
  // How the text inside `line` (with `ink`) reads against `reference` (inked with `referenceInk`),
  // the same words drawn upright; sizes may differ, the profiles are compared stretched to one.
  TextOrientation Orientation(const Ink& ink, const Rect& line, const Picture& reference,
                              const Ink& referenceInk) const;

  bool SavePng(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> rgb_;
};

// The pixels that differ by more than `tolerance` in some channel between two pictures of one
// size, as a picture of white on black.
Picture Difference(const Picture& before, const Picture& after, int tolerance = 24);

}  // namespace pictures
