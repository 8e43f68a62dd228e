// WrapText: the line splitter of the in-game text screens (the terminal's long texts and the
// log-book viewer): breaks at "\n" (the two characters, as level texts write them) and at
// line feeds, and before a line would reach the given width, at the last blank when there is
// one.
//
// Depends on: engine/interfaces/IRenderer.h (IFont for the widths).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IFont;

struct WrapRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Replaces `lines` with the lines of `text` at most right - left pixels wide in `font`. An
// empty text gives one empty line; a break at the very end gives no empty last line. Without
// a font nothing is measured and only the explicit breaks count.
void WrapText(IFont* font, const std::string& text, const WrapRect& rect, std::vector<std::string>& lines);
