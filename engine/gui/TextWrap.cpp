// The line splitter of the text screens.
#include "engine/gui/TextWrap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/interfaces/IRenderer.h"

namespace {

// Length of the break at p (a line feed or backslash-n), 0 when there is none.
size_t BreakLength(std::string_view s, size_t p) {
  if (s[p] == '\n') return 1;
  if (s[p] == '\\' && p + 1 < s.size() && s[p + 1] == 'n') return 2;
  return 0;
}

// The width of each byte value in the font, asked of the font once.
class CharacterWidths {
 public:
  explicit CharacterWidths(IFont& font) : font_(font) { widths_.fill(kUnknown); }
  int32_t Of(char c) {
    int32_t& width = widths_[static_cast<unsigned char>(c)];
    if (width == kUnknown) width = font_.GetTextWidth(std::string(1, c));
    return width;
  }

 private:
  static constexpr int32_t kUnknown = INT32_MIN;
  IFont& font_;
  std::array<int32_t, 256> widths_{};
};

// The lines of `text`; a line ends at a break, or where its width reaches `width`.
void SplitLines(IFont* font, std::string_view text, int64_t width, std::vector<std::string>& lines) {
  std::optional<CharacterWidths> widths;
  if (font != nullptr) widths.emplace(*font);
  size_t start = 0;        // where the current line begins
  size_t at = 0;           // the character looked at
  int64_t lineWidth = 0;   // of text[start, at)
  auto endLine = [&](size_t end, size_t next) {
    lines.emplace_back(text.substr(start, end - start));
    start = at = next;
    lineWidth = 0;
  };
  while (at < text.size()) {
    if (size_t breakLength = BreakLength(text, at)) {
      endLine(at, at + breakLength);
      if (start >= text.size()) return;  // no empty last line after a final break
      continue;
    }
    // at > start: a line of no characters never fits better, and taking it would never end.
    if (at > start && widths && lineWidth >= width) {
      size_t blank = at - 1;
      while (blank > start && text[blank] != ' ') --blank;  // the line's first place is no break point
      if (blank > start)
        endLine(blank, blank + 1);
      else
        endLine(at, at);
      continue;
    }
    if (widths) lineWidth += widths->Of(text[at]);
    ++at;
  }
  lines.emplace_back(text.substr(start));
}

}  // namespace

Rect WrapText(IFont* font, const std::string& text, const Rect& area, std::vector<std::string>& lines) {
  lines.clear();
  std::string_view wrapped(text);
  if (wrapped.size() > kMaxWrapTextBytes) {
    Log("WrapText a text of %zu bytes is cut to %zu", wrapped.size(), kMaxWrapTextBytes);
    wrapped = wrapped.substr(0, kMaxWrapTextBytes);
  }
  SplitLines(font, wrapped, static_cast<int64_t>(area.right) - area.left, lines);

  Rect block{area.left, area.top, area.left, area.top};
  if (font == nullptr) return block;
  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font->GetTextWidth(line));
  const int64_t height = static_cast<int64_t>(lines.size()) * font->GetTextHeight("");
  block.right = area.left + widest;
  block.bottom = static_cast<int32_t>(std::min<int64_t>(area.top + height, INT32_MAX));
  return block;
}
