// Caption layout: the word-wrapping split, the split at explicit breaks and the placement by
// the alignment bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/CaptionLayout.h"
#include "engine/gui/Component.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

TEST_F(GuiTest, SplitCaptionCases) {
  Component c(0, 0, 100, 20, 0);
  c.SetFont(&font);  // 8 pixels per character
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\\ntwo", 100, {"one", "two"}},        // the written escape
      {"one\ntwo", 100, {"one", "two"}},         // a real line feed
      {"ab\tc\rd", 100, {"abcd"}},               // other control characters vanish
      {"ABCDEFGHIJ", 32, {"ABCD", "EFGH", "IJ"}},  // the overflowing character begins the next line
      {"ABCDEFGHIJ", 30, {"ABC", "DEF", "GHI", "J"}},
      {"hello big world", 72, {"hello big", "world"}},  // broken at the last blank
      {"abc", 0, {"a", "b", "c"}},               // no width: still one character per line
      {"abc", -5, {"a", "b", "c"}},
      {"\xE9t\xE9", 100, {"\xE9t\xE9"}},         // bytes from 128 up are kept
      {"", 100, {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines;
    c.SplitCaption(k.text, Rect{0, 0, k.width, 20}, lines, false);
    EXPECT_EQ(lines, k.lines) << k.text << " in " << k.width;
  }
  std::vector<std::string> lines;
  const Rect extent = c.SplitCaption("ab\\nabcd", Rect{0, 0, 100, 20}, lines, true);
  EXPECT_EQ(extent.right, 32);
  EXPECT_EQ(extent.bottom, 32);
  Component fontless(0, 0, 100, 20, 0);
  fontless.SetFont(nullptr);
  fontless.SplitCaption("abc", Rect{0, 0, 100, 20}, lines, false);
  EXPECT_TRUE(lines.empty());
}

TEST_F(GuiTest, TextPositionFollowsTheAlignmentBits) {
  Component c(0, 0, 100, 40, 0);
  c.SetFont(&font);
  const Rect r{10, 10, 90, 50};  // 80 x 40; "abcd" is 32 x 16
  struct Case {
    uint32_t bits;
    int x, y;
  };
  const Case cases[] = {{15, 34, 22}, {1 | 4, 10, 10}, {2 | 8, 58, 34}, {0, 10, 10}, {3 | 8, 34, 34}};
  for (const Case& k : cases) {
    const Point p = c.TextPosition("abcd", k.bits, &r);
    EXPECT_EQ(p.x, k.x) << k.bits;
    EXPECT_EQ(p.y, k.y) << k.bits;
  }
}

TEST(CaptionLayout, SplitAtBreaksKeepsLongLinesWhole) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\\ntwo", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n", {"one"}},       // a break at the end gives no empty last line
      {"\n\nx", {"", "", "x"}},  // breaks in a row give empty lines
      {"ab\tc", {"abc"}},
      {"a very long line that no width would hold", {"a very long line that no width would hold"}},
      {"\xE9t\xE9", {"\xE9t\xE9"}},
      {"", {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines{"left over"};
    CaptionLayout::SplitAtBreaks(k.text, lines);
    EXPECT_EQ(lines, k.lines) << k.text;
  }
}

}  // namespace

namespace {

// A fixed-width font whose control characters measure nothing, counting what it measures.
class CountingGlyphlessFont : public fakes::GlyphlessControlsFont {
 public:
  int32_t GetTextWidth(const std::string& text) override {
    measured += text.size();
    return GlyphlessControlsFont::GetTextWidth(text);
  }
  size_t measured = 0;
};

}  // namespace

// What a line of a given width shows of a text from its left edge: up to the character the edge
// cuts through, and never more characters than the line has pixels (and one), whatever the
// text's length, so that measuring it costs what the line shows.
TEST(CaptionLayout, ShownLengthStopsAtTheEdgeAndLooksNoFurther) {
  CountingGlyphlessFont font;  // 10 pixels per character, control characters 0
  const CaptionLayout layout(&font);
  const struct {
    std::string text;
    int32_t width;
    size_t shown;
  } cases[] = {
      {"abc", 100, 3},                             // fits: all of it
      {"abcdefghij", 100, 10},                     // exactly the width
      {"abcdefghijk", 100, 11},                    // one past: the edge cuts the eleventh
      {"abcdefghijklmnop", 95, 10},                // the tenth reaches past 95
      {"abc", 0, 1},                               // no room: the first character, cut
      {"abc", -20, 1},
      {"", 50, 0},
      {std::string(10'000'000, 'N'), 200, 21},     // a huge text: twenty and the cut one
      {std::string(1000, '\x01') + "ab", 50, 51},  // characters that measure nothing count too
  };
  for (const auto& c : cases) {
    font.measured = 0;
    EXPECT_EQ(layout.ShownLength(c.text, c.width), c.shown) << c.text.substr(0, 20) << " in " << c.width;
    EXPECT_LE(font.measured, 256u) << "measured more than one character of each kind";
  }
  EXPECT_EQ(CaptionLayout(nullptr).ShownLength("abc", 5), 3u);  // without a font nothing is cut
}
