// The line splitter of the text screens and the intro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/TextWrap.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(TextWrapTest, BreaksAtMarksAndBeforeTheWidthAndMeasuresTheBlock) {
  fakes::FixedFont font(10, 20);  // ten pixels a character
  struct Case {
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 100, {""}},
      {"one\\ntwo", 100, {"one", "two"}},
      {"one\ntwo", 100, {"one", "two"}},
      {"ends\n", 100, {"ends"}},
      {"aaa bbb ccc", 80, {"aaa bbb", "ccc"}},  // the blank that ends the line goes
      {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 70, {"aaa", "bbb ccc"}},  // a line reaching the width breaks before
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // one long word is cut where it overflows
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
      {" abcde", 30, {" ab", "cde"}},  // position 0 is no break point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.width));
    std::vector<std::string> lines{"stale"};
    const Rect block = WrapText(&font, c.text, Rect{100, 50, 100 + c.width, 60}, lines);
    EXPECT_EQ(lines, c.lines);
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    EXPECT_EQ(block.left, 100);
    EXPECT_EQ(block.top, 50);
    EXPECT_EQ(block.right, 100 + 10 * static_cast<int32_t>(widest));
    EXPECT_EQ(block.bottom, 50 + 20 * static_cast<int32_t>(lines.size()));
  }
}

TEST(TextWrapTest, WithoutAFontOnlyTheMarksBreak) {
  std::vector<std::string> lines;
  const Rect block = WrapText(nullptr, "a long line\\nnext", Rect{5, 6, 7, 8}, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a long line", "next"}));
  EXPECT_EQ(block.right, 5);
  EXPECT_EQ(block.bottom, 6);
}

// World texts have no size of their own: what lies beyond the cap is not wrapped.
TEST(TextWrapTest, ATextBeyondTheCapIsCutThereWithOneLine) {
  std::string text;
  while (text.size() < kMaxWrapTextBytes) text += "x\n";
  std::vector<std::string> lines;
  {
    LogCapture log;
    WrapText(nullptr, text, Rect{}, lines);
    EXPECT_TRUE(log.Lines().empty());
  }
  EXPECT_EQ(lines.size(), kMaxWrapTextBytes / 2);
  LogCapture log;
  WrapText(nullptr, text + "yz\nmore\n", Rect{}, lines);
  EXPECT_EQ(lines.size(), kMaxWrapTextBytes / 2);
  EXPECT_EQ(lines.back(), "x");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("WrapText a text of"));
}


// Long texts, as a world may hold them: the lines are those of a short one.
TEST(TextWrapTest, LongTextsWrapAsShortOnesDo) {
  fakes::GlyphlessControlsFont font;
  std::string words;
  while (words.size() < 5 * 1024 * 1024) words += "word ";
  std::vector<std::string> lines;
  LogCapture log;  // cut at the cap
  WrapText(&font, words, Rect{0, 0, 100, 0}, lines);
  // Ten characters reach the width: "word word" and its blank, the cap's last four "word".
  ASSERT_EQ(lines.size(), kMaxWrapTextBytes / 10 + 1);
  for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], "word word") << i;
  EXPECT_EQ(lines.back(), "word");

  // One line of characters that measure nothing never reaches the width.
  const std::string glyphless = "a" + std::string(kMaxWrapTextBytes - 2, '\x01') + "b";
  WrapText(&font, glyphless, Rect{0, 0, 100, 0}, lines);
  EXPECT_EQ(lines, std::vector<std::string>{glyphless});
}

}  // namespace
