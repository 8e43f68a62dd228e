// CaptionLayout: how a component's caption is laid out in a rectangle with the component's
// font: split into lines with word wrap (the caption lines every control keeps), split at the
// explicit breaks only, and placed by the text alignment bits.
//
// The breaks are line feeds and the two-character escape backslash "n" that texts are written
// with; other control characters vanish and bytes from 128 up are kept. Without a font nothing
// is measured: the wrapping split gives no lines and a text sits at the rectangle's corner.
//
// Depends on: GUITypes.h (Point, Rect, the alignment bits) and the renderer's IFont.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/GUITypes.h"

class IFont;

class CaptionLayout {
 public:
  // The font is not owned; it may be null.
  explicit CaptionLayout(IFont* font) : font_(font) {}

  // Replaces `lines` with the lines of `text` that fit the rectangle's width; a line always
  // keeps its first character. With measure the block's extent is returned: the widest line
  // by the line count times the font's height of the empty text.
  Rect Split(const std::string& text, const Rect& rect, std::vector<std::string>& lines,
             bool measure) const;
  // Replaces `lines` with the lines of `text` broken at the explicit breaks alone.
  static void SplitAtBreaks(const std::string& text, std::vector<std::string>& lines);
  // Where the text's top-left corner goes in `rect` for the alignment bits.
  Point Position(const std::string& text, uint32_t alignment, const Rect& rect) const;
  // How many leading characters of `text` a line `width` pixels wide shows when the text
  // starts at its left edge: up to the one that reaches past the width, that one included.
  // At most one character per pixel of the width (and one more) is looked at, so the cost
  // follows what the line can show, never the text's length; characters that measure nothing
  // count against that too. The whole text without a font.
  size_t ShownLength(const std::string& text, int32_t width) const;

 private:
  IFont* font_;
};
