/*
 * Checks that Tokenizer turns text into a TokenList whose tokens carry a kind number, their text
 * and, for numbers, a parsed value. KindsOf reduces each token to its kind and text so that whole
 * lines compare against tables. The tests cover the built-in punctuation table, numbers, strings
 * with and without escapes, comments and line ends, and the ids that AddTokenKind and
 * RegisterToken hand out for new names. They also cover the two filters that strip line-end and
 * comment tokens from a finished list. LogCapture collects the error lines written for a string
 * broken by a line end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Tokenizer.h"
#include "support/LogCapture.h"

namespace {

using Kinds = std::vector<std::pair<int32_t, std::string>>;

// Only kind and text are kept, so intValue and floatValue take no part in the comparisons.
Kinds KindsOf(const TokenList& tokens) {
  Kinds out;
  for (const Token& t : tokens) out.emplace_back(t.kind, t.text);
  return out;
}

// A fresh list per call means that the result holds only this text's tokens even when the
// tokenizer itself is reused.
Kinds Split(Tokenizer& tokenizer, const std::string& text) {
  TokenList tokens;
  tokenizer.Tokenize(tokens, text);
  return KindsOf(tokens);
}

}  // namespace

TEST(Tokenizer, SplitsLinesIntoTokens) {
  const struct {
    std::string text;
    Kinds tokens;
  } cases[] = {
      {"set speed=2.5", {{1, "set"}, {1, "speed"}, {24, "="}, {3, "2.5"}}},
      {"-12", {{17, "-"}, {2, "12"}}},
      {"\t a_1 \t", {{1, "a_1"}}},
      {"()[]{}:.+-;,*/|#=<>!",
       {{8, "("},  {9, ")"},  {10, "["}, {11, "]"}, {12, "{"}, {13, "}"}, {14, ":"},
        {15, "."}, {16, "+"}, {17, "-"}, {18, ";"}, {19, ","}, {20, "*"}, {21, "/"},
        {22, "|"}, {23, "#"}, {24, "="}, {25, "<"}, {26, ">"}, {27, "!"}}},
      {"$~", {{5, "$"}, {5, "~"}}},
      {"a\r\nb\nc", {{1, "a"}, {6, "\n"}, {1, "b"}, {6, "\n"}, {1, "c"}}},
      {"a\rb", {{1, "a"}, {5, "\r"}, {1, "b"}}},  // a lone carriage return matches nothing
      {"x // note", {{1, "x"}, {7, "// note"}}},
      {"x // note\r\ny", {{1, "x"}, {7, "// note"}, {6, "\n"}, {1, "y"}}},
      {"a /* b */ c", {{1, "a"}, {7, "/* b */"}, {1, "c"}}},
      {"a /* b", {{1, "a"}, {7, "/* b*/"}}},
      {"1.2.3 7a", {{3, "1.2.3"}, {2, "7"}, {1, "a"}}},  // digits cannot start an identifier
      {"\xC4pfel gr\xFC\xDF", {{1, "\xC4pfel"}, {1, "gr\xFC\xDF"}}},
      {"\"say \\\"hi\\\"\" x", {{4, "say \"hi\""}, {1, "x"}}},
      {"\"open", {{4, "open"}}},
      {"\"\"", {{4, ""}}},
      {"", {}},
  };
  Tokenizer tokenizer;
  for (const auto& c : cases) EXPECT_EQ(Split(tokenizer, c.text), c.tokens) << c.text;
}

// "007" reads as decimal 7, "99999999999" is capped at 2147483647, and "3." still counts as a
// float with value 3.0.
TEST(Tokenizer, NumberValues) {
  Tokenizer tokenizer;
  TokenList tokens;
  tokenizer.Tokenize(tokens, "2.5 12 1.2.3 007 99999999999 3.");
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].floatValue, 2.5);
  EXPECT_EQ(tokens[1].intValue, 12);
  EXPECT_EQ(tokens[2].floatValue, 1.2);  // the conversion stops at the second '.'
  EXPECT_EQ(tokens[3].intValue, 7);
  EXPECT_EQ(tokens[4].intValue, 2147483647) << "out of range saturates";
  EXPECT_EQ(tokens[5].floatValue, 3.0);
}

// A fresh tokenizer is built for each case because escapes is set per case. With escapes on, an
// unknown escape such as \q keeps only the letter. With escapes off, the backslash is kept, so it
// cannot hide a quote: "a\" ends at its second quote.
TEST(Tokenizer, StringEscapes) {
  const struct {
    bool escapes;
    std::string text;
    std::string content;
  } cases[] = {
      {true, R"("a\nb")", "a\nb"},        {true, R"("\\ \r \t \q")", "\\ \r \t q"},
      {false, R"("a\nb")", R"(a\nb)"},     {false, R"("a\")", R"(a\)"},
      {true, "\"end\\", "end\\"},  // a backslash with nothing behind it stays
  };
  for (const auto& c : cases) {
    Tokenizer tokenizer;
    tokenizer.escapes = c.escapes;
    EXPECT_EQ(Split(tokenizer, c.text), (Kinds{{4, c.content}})) << c.text;
  }
}

// The broken string becomes a kind 5 token without its quote. With CRLF, the CR ends it and the LF
// still yields a line-end token, whereas a lone LF is swallowed. Both cases log the same two
// lines.
TEST(Tokenizer, AStringBrokenByALineEnd) {
  const struct {
    std::string text;
    Kinds tokens;
  } cases[] = {
      {"\"abc\r\nx", {{5, "abc"}, {6, "\n"}, {1, "x"}}},  // the line feed still makes a line end
      {"\"abc\nx", {{5, "abc"}, {1, "x"}}},             // a lone line feed is consumed
  };
  for (const auto& c : cases) {
    // The capture is built inside the loop, so each case's log is checked on its own.
    LogCapture log;
    Tokenizer tokenizer;
    EXPECT_EQ(Split(tokenizer, c.text), c.tokens);
    const std::vector<std::string> lines = {"Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!\n",
                                            "\"abc\"...\n"};
    EXPECT_EQ(log.Lines(), lines);
  }
}

// New names are numbered after the highest id: 28 and 29 come after the built-in 27. A known name
// keeps its id and gains a use, and RegisterToken returns the existing id (24 for "=") rather than
// the requested one. A new name takes the requested 50, and the next automatic id then becomes 51.
// Names added this way match whole words that would otherwise be kind 1.
TEST(Tokenizer, KeywordsExtendTheTable) {
  Tokenizer tokenizer;
  EXPECT_EQ(tokenizer.AddTokenKind(TokenKind("set")), 28);
  EXPECT_EQ(tokenizer.AddTokenKind(TokenKind("inc")), 29);
  EXPECT_EQ(tokenizer.AddTokenKind(TokenKind("set")), 28) << "a known name keeps its id";
  EXPECT_EQ(tokenizer.Table().at("set").useCount, 2);
  EXPECT_EQ(tokenizer.Table().at("inc").useCount, 1);
  EXPECT_EQ(tokenizer.RegisterToken(99, TokenKind("=")), 24);
  EXPECT_EQ(tokenizer.RegisterToken(50, TokenKind("go")), 50);
  EXPECT_EQ(tokenizer.AddTokenKind(TokenKind("dec")), 51);
  EXPECT_EQ(Split(tokenizer, "inc set x go"), (Kinds{{29, "inc"}, {28, "set"}, {1, "x"}, {50, "go"}}));
}

// "$$" matches as a whole because no entry "$" sorts before it, and a single "$" still falls back
// to kind 5.
TEST(Tokenizer, OperatorNamesMatchInNameOrderNotByLength) {
  Tokenizer tokenizer;
  tokenizer.AddTokenKind(TokenKind("=="));
  tokenizer.AddTokenKind(TokenKind("$$"));
  // "=" sorts before "==", so "==" never matches as a whole.
  EXPECT_EQ(Split(tokenizer, "== $$ $"), (Kinds{{24, "="}, {24, "="}, {29, "$$"}, {5, "$"}}));
}

// The tokenizer already starts with the 20 built-in entries, so this call adds nothing and "("
// keeps a use count of 1.
TEST(Tokenizer, FillDefaultTableOnlyFillsAnEmptyTable) {
  Tokenizer tokenizer;
  tokenizer.FillDefaultTable();
  EXPECT_EQ(tokenizer.Table().size(), 20u);
  EXPECT_EQ(tokenizer.Table().at("(").useCount, 1);
}

// Each filter removes only its own kind, line ends (6) or comments (7), and leaves the order of
// the other tokens unchanged.
TEST(Tokenizer, RemovingLineEndsAndComments) {
  Tokenizer tokenizer;
  TokenList tokens;
  tokenizer.Tokenize(tokens, "a // c\nb /* d */\n");
  tokenizer.RemoveNewlines(tokens);
  EXPECT_EQ(KindsOf(tokens), (Kinds{{1, "a"}, {7, "// c"}, {1, "b"}, {7, "/* d */"}}));
  tokenizer.RemoveComments(tokens);
  EXPECT_EQ(KindsOf(tokens), (Kinds{{1, "a"}, {1, "b"}}));
}
