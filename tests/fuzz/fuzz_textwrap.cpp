// Feeds arbitrary bytes to the line splitter of the text screens: the first two bytes give
// the width, the rest is the text; each byte value has a width of its own, zero included.
// The lines, with the breaks and blanks the splitter drops between them, must give back the
// text, no line may hold a break, and no line may have grown past reaching the width.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gui/TextWrap.h"
#include "engine/interfaces/IRenderer.h"

namespace {

class ByteWidthFont : public IFont {
 public:
  static int32_t WidthOf(unsigned char c) { return c % 13; }
  int32_t GetTextWidth(const std::string& text) override {
    int32_t width = 0;
    for (unsigned char c : text) width += WidthOf(c);
    return width;
  }
  int32_t GetTextHeight(const std::string&) override { return 16; }
  int32_t GetSpacing() override { return 0; }
};

bool HoldsBreak(const std::string& line) {
  return line.find('\n') != std::string::npos || line.find("\\n") != std::string::npos;
}

// Where the line after one that ended at `end` may begin: right there (a cut), after a blank
// or a line feed, or after a backslash-n.
void NextStarts(const std::string& text, size_t end, std::vector<size_t>& starts) {
  starts.push_back(end);
  if (end < text.size() && (text[end] == ' ' || text[end] == '\n')) starts.push_back(end + 1);
  if (text.compare(end, 2, "\\n") == 0) starts.push_back(end + 2);
}

void Check(IFont* font, const std::string& text, int32_t width) {
  std::vector<std::string> lines;
  const Rect block = WrapText(font, text, Rect{0, 0, width, 0}, lines);
  if (lines.empty()) std::abort();
  std::vector<size_t> ends{0};  // where the lines so far may have ended
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (HoldsBreak(line)) std::abort();
    if (font != nullptr && line.size() >= 2 && font->GetTextWidth(line.substr(0, line.size() - 1)) >= width)
      std::abort();
    std::vector<size_t> starts;
    if (i == 0)
      starts.push_back(0);
    else
      for (size_t end : ends) NextStarts(text, end, starts);
    ends.clear();
    for (size_t start : starts)
      if (start <= text.size() && text.compare(start, line.size(), line) == 0) ends.push_back(start + line.size());
    if (ends.empty()) std::abort();
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  }
  // All that may be left is a final break.
  bool whole = false;
  for (size_t end : ends)
    whole = whole || end == text.size() || (end + 1 == text.size() && text[end] == '\n') ||
            (end + 2 == text.size() && text.compare(end, 2, "\\n") == 0);
  if (!whole) std::abort();
  if (font != nullptr && block.bottom != 16 * static_cast<int32_t>(lines.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogSink([](const std::string&, const std::string&) { return true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size - 2 > kMaxWrapTextBytes) return 0;
  const int32_t width = static_cast<int32_t>(data[0] | (data[1] << 8)) - 32;  // a few below zero too
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  ByteWidthFont font;
  Check(&font, text, width);
  Check(nullptr, text, width);
  return 0;
}
