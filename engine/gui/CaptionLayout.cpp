// Caption splitting and placement.
#include "engine/gui/CaptionLayout.h"

#include <algorithm>
#include <iterator>

#include "engine/interfaces/IRenderer.h"

// Scans byte by byte. A line feed or a backslash followed by "n" ends the current line, other
// bytes below 32 are dropped, and bytes from 128 up pass through because of the unsigned read. A
// trailing empty line is not pushed. "a\n" gives one line "a", "\n" gives one empty line, and an
// empty text gives none.
void CaptionLayout::SplitAtBreaks(const std::string& text, std::vector<std::string>& lines) {
  lines.clear();
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (ch >= 32) {
      line += static_cast<char>(ch);
    }
  }
  if (!line.empty()) lines.push_back(line);
}

// `copy` shrinks as lines are cut from its front, and `p` indexes the first character not yet
// placed on the current line. The loop ends when `copy` is empty or the rest fits, so a text
// ending in a break adds no empty last line.
Rect CaptionLayout::Split(const std::string& text, const Rect& rect, std::vector<std::string>& lines,
                          bool measure) const {
  lines.clear();
  if (font_ == nullptr) return Rect{};
  const int32_t width = rect.right - rect.left;
  std::string copy = text;
  size_t p = 0;
  while (!copy.empty()) {
    if (p >= copy.size()) {
      lines.push_back(copy);
      break;
    }
    const unsigned char ch = static_cast<unsigned char>(copy[p]);
    if (ch == '\n' || (ch == '\\' && p + 1 < copy.size() && copy[p + 1] == 'n')) {
      lines.push_back(copy.substr(0, p));
      // Drops the finished line together with its break: one byte for a line feed, two for the
      // escape.
      copy.erase(0, p + (ch == '\n' ? 1 : 2));
      p = 0;
      continue;
    }
    if (ch < 32) {
      // `p` stays put, so the character that slides into place is examined next.
      copy.erase(p, 1);
      continue;
    }
    // The line so far plus this character; a line always keeps its first character, so a
    // rectangle of no width still makes progress (one character per line).
    if (p > 0 && font_->GetTextWidth(copy.substr(0, p + 1)) > width) {
      // Looks back from the overflowing character for a blank. The loop stops at index 1, so a
      // blank at index 0 never serves. Example: "ab cd" where "ab cd" is too wide: p=4, copy[2] is
      // ' ', so "ab" becomes a line and "cd" stays.
      size_t blank = 0;
      for (size_t i = p; i >= 1; --i) {
        if (copy[i] == ' ') {
          blank = i;
          break;
        }
      }
      // The blank itself is dropped at the break. Without a blank, the line is cut just before the
      // character that overflowed.
      if (blank > 0) {
        lines.push_back(copy.substr(0, blank));
        copy.erase(0, blank + 1);
      } else {
        lines.push_back(copy.substr(0, p));
        copy.erase(0, p);
      }
      p = 0;
      continue;
    }
    ++p;
  }
  if (!measure) return Rect{};
  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font_->GetTextWidth(line));
  // Every line counts the same height. Three lines with a font height of 16 give a bottom of 48.
  const int32_t lineHeight = font_->GetTextHeight("");
  return Rect{0, 0, widest, static_cast<int32_t>(lines.size()) * lineHeight};
}

Point CaptionLayout::Position(const std::string& text, uint32_t alignment, const Rect& rect) const {
  if (font_ == nullptr) return Point{rect.left, rect.top};
  // Both centring formulas can go negative when the text is larger than the rectangle. The text
  // then starts before the rectangle's left or top edge. Example: a rectangle 0..100 with w=40
  // gives x=30.
  const int32_t w = font_->GetTextWidth(text);
  const int32_t h = font_->GetTextHeight(text);
  Point p;
  switch (alignment & gui_align::kHMask) {
    case gui_align::kHCentre: p.x = rect.left + (rect.right - rect.left - w) / 2; break;
    case gui_align::kRight: p.x = rect.right - w; break;
    default: p.x = rect.left; break;
  }
  switch (alignment & gui_align::kVMask) {
    case gui_align::kVCentre: p.y = rect.top + (rect.bottom - rect.top - h) / 2; break;
    case gui_align::kBottom: p.y = rect.bottom - h; break;
    default: p.y = rect.top; break;
  }
  return p;
}

size_t CaptionLayout::ShownLength(const std::string& text, int32_t width) const {
  if (font_ == nullptr) return text.size();
  // A negative width is taken as 0, so one character is still looked at.
  const size_t looked = std::min(text.size(), static_cast<size_t>(std::max(width, 0)) + 1);
  // Per-byte width cache, where -1 means not yet measured. A negative width reported by the font
  // counts as 0.
  int32_t widths[256];
  std::fill(std::begin(widths), std::end(widths), -1);
  // A 64-bit sum, so adding many wide characters cannot overflow before the comparison.
  int64_t used = 0;
  for (size_t i = 0; i < looked; ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (widths[ch] < 0) widths[ch] = std::max(0, font_->GetTextWidth(std::string(1, static_cast<char>(ch))));
    used += widths[ch];
    // Example: width 10 with 4-pixel characters gives sums 4, 8, 12. 12 passes 10, so 3 is
    // returned, the overflowing character included.
    if (used > width) return i + 1;
  }
  return looked;
}
