// WrapText: breaks a text into lines that fit a width in a font, and measures the block.
// Breaks at a line feed and at the two-character escape backslash-n; a line too wide breaks at
// its last blank, and a word wider than the whole width is split where it overflows, so that
// no character is lost.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/GUITypes.h"

class IFont;

// `area` gives left, top and right; on return right and bottom enclose the lines (right = left +
// the widest line, bottom = top + lines x the font's height of an empty text).
void WrapText(IFont& font, const std::string& text, Rect& area, std::vector<std::string>& lines);
