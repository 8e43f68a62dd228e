// The line splitter of the text screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/TextWrap.h"
#include "tests/support/FakePlugins.h"

namespace {

struct WrapCase {
  const char* text;
  int32_t width;
  std::vector<std::string> lines;
};

TEST(TextWrap, BreaksAtMarksAndBeforeTheWidth) {
  fakes::FixedFont font(10, 20);  // ten pixels a character
  const WrapCase cases[] = {
      {"", 100, {""}},
      {"one\\ntwo", 100, {"one", "two"}},
      {"one\ntwo", 100, {"one", "two"}},
      {"ends\n", 100, {"ends"}},
      {"aaa bbb ccc", 80, {"aaa bbb", "ccc"}},  // the blank that ends the line goes
      {"aaa bbb ccc", 70, {"aaa", "bbb ccc"}},  // a line reaching the width breaks before
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // one long word is cut where it overflows
      {" abcde", 30, {" ab", "cde"}},             // position 0 is no break point
  };
  for (const WrapCase& c : cases) {
    std::vector<std::string> lines{"stale"};
    WrapText(&font, c.text, WrapRect{0, 0, c.width, 100}, lines);
    EXPECT_EQ(lines, c.lines) << '"' << c.text << "\" at " << c.width;
  }
}

TEST(TextWrap, WithoutAFontOnlyTheMarksBreak) {
  std::vector<std::string> lines;
  WrapText(nullptr, "a long line\\nnext", WrapRect{0, 0, 1, 1}, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a long line", "next"}));
}

}  // namespace
