#include "game/frontend/WrapText.h"

#include <algorithm>

#include "engine/interfaces/IRenderer.h"

namespace {
// Length of the break at p (a line feed or backslash-n), 0 when there is none.
size_t BreakLength(const std::string& s, size_t p) {
  if (s[p] == '\n') return 1;
  if (s[p] == '\\' && p + 1 < s.size() && s[p + 1] == 'n') return 2;
  return 0;
}
}  // namespace

void WrapText(IFont& font, const std::string& text, Rect& area, std::vector<std::string>& lines) {
  lines.clear();
  const int32_t width = area.right - area.left;
  std::string s = text;
  size_t p = 0;
  bool endedOnBreak = false;
  while (p < s.size()) {
    endedOnBreak = false;
    if (size_t breakLength = BreakLength(s, p)) {
      lines.push_back(s.substr(0, p));
      s.erase(0, p + breakLength);
      p = 0;
      endedOnBreak = true;
      if (s.empty()) break;
      continue;
    }
    // p > 0: a line of no characters never fits better, and taking it would never end.
    if (p > 0 && font.GetTextWidth(s.substr(0, p)) >= width) {
      size_t blank = std::string::npos;
      for (size_t q = p - 1; q >= 1; --q)
        if (s[q] == ' ') {
          blank = q;
          break;
        }
      if (blank != std::string::npos) {
        lines.push_back(s.substr(0, blank));
        s.erase(0, blank + 1);
      } else {
        lines.push_back(s.substr(0, p));
        s.erase(0, p);
      }
      p = 0;
      continue;
    }
    ++p;
  }
  if (!endedOnBreak) lines.push_back(s);

  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font.GetTextWidth(line));
  area.right = area.left + widest;
  area.bottom = area.top + static_cast<int32_t>(lines.size()) * font.GetTextHeight("");
}
