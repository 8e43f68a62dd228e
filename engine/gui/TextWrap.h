// WrapText: the line splitter of the text screens (the log book, the terminal's long texts)
// and the intro's radio text. Breaks at "\n" (the two characters, as level texts write them)
// and at line feeds, and before a line would reach the given width, at the last blank when
// there is one; a word wider than the whole width is cut where it overflows, so that no
// character but the dropped breaks and blanks is lost.
//
// Linear in the text: the text is never copied or shortened from the front, and a line's
// width is the sum of its characters' widths (each byte value measured once), as the
// renderer's fonts measure a line: advance plus spacing, no kerning. Texts come from world
// files, which bound no text's size; beyond kMaxWrapTextBytes only the first part is wrapped.
//
// Depends on: engine/gui/GUITypes.h (Rect), engine/interfaces/IRenderer.h (IFont).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/gui/GUITypes.h"

class IFont;

// The most of a text that is wrapped, as much as a terminal script may hold.
inline constexpr size_t kMaxWrapTextBytes = 256 * 1024;

// Replaces `lines` with the lines of `text` at most area.right - area.left pixels wide in
// `font`. An empty text gives one empty line; a break at the very end gives no empty last line.
// Without a font nothing is measured and only the explicit breaks count. A text longer than
// kMaxWrapTextBytes is cut there, with one log line.
// Returns the block the lines fill: area's left and top, right = left + the widest line,
// bottom = top + the number of lines x the font's height of an empty text (without a font,
// right = left and bottom = top).
Rect WrapText(IFont* font, const std::string& text, const Rect& area, std::vector<std::string>& lines);
