// The line splitter of the text screens.
#include "game/screens/TextWrap.h"

#include "engine/interfaces/IRenderer.h"

void WrapText(IFont* font, const std::string& text, const WrapRect& rect, std::vector<std::string>& lines) {
  lines.clear();
  const int32_t width = rect.right - rect.left;
  std::string rest = text;
  size_t pos = 0;
  // Cuts the line before `end` and goes on after `skip` more characters; false when nothing
  // is left.
  auto breakAt = [&](size_t end, size_t skip) {
    lines.push_back(rest.substr(0, end));
    rest.erase(0, end + skip);
    pos = 0;
    return !rest.empty();
  };
  while (true) {
    if (pos >= rest.size()) {
      lines.push_back(rest);
      return;
    }
    if (rest[pos] == '\\' && pos + 1 < rest.size() && rest[pos + 1] == 'n') {
      if (!breakAt(pos, 2)) return;
      continue;
    }
    if (rest[pos] == '\n') {
      if (!breakAt(pos, 1)) return;
      continue;
    }
    if (pos >= 1 && font != nullptr && font->GetTextWidth(rest.substr(0, pos)) >= width) {
      size_t blank = pos - 1;
      while (blank >= 1 && rest[blank] != ' ') --blank;
      const bool found = blank >= 1;
      if (!(found ? breakAt(blank, 1) : breakAt(pos, 0))) return;
      continue;
    }
    ++pos;
  }
}
