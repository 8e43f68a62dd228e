// Number readers, text and path functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/core/StringUtil.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

TEST(StringToFloat, ReadsTheSystemsNumberForms) {
  struct Case {
    const char* text;
    double expected;
  };
  // Blanks are skipped anywhere, and a second '.' adds more fraction digits. Reading stops at the
  // first character that is no digit, point, sign or exponent letter. A '-' outside the exponent
  // toggles the sign, so '--5' is 5 and '5-' is -5.
  const Case cases[] = {
      {"", 0.0},        {"12.5", 12.5},   {"-0.25", -0.25},  {"2.5e2", 250.0}, {"1e", 1.0},
      {"1.5x7", 1.5},   {"3 .5", 3.5},    {"1 2", 12.0},     {"5-", -5.0},     {"--5", 5.0},
      {"1.2.3", 1.23},  {"abc", 0.0},     {"2E3", 2000.0},   {"  -7", -7.0},   {"0.125", 0.125},
      // An exponent may carry its own sign ('-' right after the letter no longer flips the
      // whole value, which made a thousandth read as -1000).
      {"1e-3", 0.001},  {"1e+3", 1000.0}, {"-2.5e-1", -0.25}, {"1e -2", 0.01}, {"1e3-", -1000.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(StringToFloat(c.text), c.expected, 1e-12) << '"' << c.text << '"';
}

TEST(StringToFloat, HugeExponentsStayDefined) {
  // Exponent digits far past any range still give infinity or 0.
  EXPECT_EQ(StringToFloat("1e99999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(StringToFloat("1e-99999999999999999999"), 0.0);
}

struct IntCase {
  const char* text;
  int base;
  int64_t expected;
};

TEST(StringToInt, PrefixSignAndStopRules) {
  // '0x' and '#' switch to hexadecimal whatever base is passed, but only with a lowercase 'x'. A
  // leading blank or a sign before a prefix gives 0, and reading stops at the first non-digit. The
  // value wraps into 64 bits, so sixteen F's read as -1.
  const IntCase cases[] = {
      {"42", 10, 42},    {"-42", 10, -42},  {" -42", 10, 0},    {"0x1F", 10, 31},   {"0X1F", 10, 0},
      {"#ff", 10, 255},  {"# FF", 10, 255}, {"12abc", 10, 12},  {"17", 8, 17},      {"ff", 16, 255},
      {"", 10, 0},       {"   ", 10, 0},     {"0x", 10, 0},     {"-0x10", 10, 0},   {"0x-5", 10, 0},
      {"5-3", 10, 5},    {"#10", 10, 16},    {"abc", 10, 0},    {"0xFFFFFFFFFFFFFFFF", 10, -1},
      {"-9223372036854775808", 10, std::numeric_limits<int64_t>::min()},
  };
  for (const IntCase& c : cases) EXPECT_EQ(StringToInt(c.text, c.base), c.expected) << '"' << c.text << '"';
}

TEST(StringToIntChecked, SkipsInnerMinusAndReadsLeadingHexLetters) {
  // Blanks and a '-' after the first character are passed over, while any other non-digit ends the
  // number. In base 16, leading letters a to f are digits, so 'abc' is 0xABC = 2748.
  const IntCase cases[] = {
      {"abc", 10, 0},   {"abc", 16, 2748}, {"5-3", 10, 53},  {"-7", 10, -7}, {"12x", 10, 12},
      {"1-2-3", 10, 123}, {"xyz", 16, 0},   {"0x1f", 10, 31}, {"#ff", 10, 255}, {" 9", 10, 9},
      {"", 10, 0},      {"-", 10, 0},      {"1f", 16, 31},
  };
  for (const IntCase& c : cases)
    EXPECT_EQ(StringToIntChecked(c.text, c.base), c.expected) << '"' << c.text << "\" base " << c.base;
}

TEST(IntToText, DecimalAndHexadecimal) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-5), "-5");
  EXPECT_EQ(IntToString(1234567890123), "1234567890123");
  EXPECT_EQ(IntToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");

  struct HexCase {
    uint64_t value;
    int digits;
    const char* expected;
  };
  // IntToHex writes uppercase digits without leading zeros and keeps only the lowest `digits`
  // digits, so 0x100 in 2 digits is "00", which is shortened to "0". A count of 0 or below means
  // no limit.
  const HexCase cases[] = {
      {0xABC, 3, "ABC"}, {0x1F, 8, "1F"},   {255, 1, "F"},  {0, 8, "0"},   {0x100, 2, "0"},
      {0x12345, 0, "12345"}, {UINT64_MAX, 17, "FFFFFFFFFFFFFFFF"}, {0xABC, -1, "ABC"},
  };
  for (const HexCase& c : cases) EXPECT_EQ(IntToHex(c.value, c.digits), c.expected) << c.value << "/" << c.digits;
}

TEST(SubStr, ReportsAndReturnsWhatExists) {
  struct Case {
    const char* text;
    size_t offset;
    size_t length;
    const char* expected;
    std::vector<std::string> log;
  };
  const std::string tooLong = "L\xe4nge \xfc" "ber den Originalstring raus!\n";
  // An offset past the end, or equal to the size, logs one line and yields an empty result. A
  // length that runs past the end logs tooLong and gives what exists, and a length far beyond the
  // text logs a separate line first.
  const Case cases[] = {
      {"abcdef", 1, 3, "bcd", {}},
      {"abcdef", 4, 5, "ef", {tooLong}},
      {"abc", 5, 1, "", {"SubStr Offset zu gross!\n", tooLong}},
      {"abc", 0, 1000000, "abc", {"L\xe4nge zu gross\n", tooLong}},
      {"abc", 3, 0, "", {"SubStr Offset zu gross!\n"}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(SubStr(c.text, c.offset, c.length), c.expected) << c.text << " " << c.offset;
    EXPECT_EQ(log.Lines(), c.log) << c.text << " " << c.offset;
  }
  LogCapture log;
  // Without a length SubStr takes the rest of the text, and only an offset that is too large logs
  // a line.
  EXPECT_EQ(SubStr("abc", 1), "bc");
  EXPECT_EQ(SubStr("abc", 5), "");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"SubStr Offset zu gross!\n"});
}

TEST(TextFunctions, ReplaceCompareRepeatRemove) {
  EXPECT_EQ(ReplaceAll("a.b.c", ".", "\\"), "a\\b\\c");
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");  // not overlapping, continues after each
  EXPECT_EQ(ReplaceAll("abab", "b", "bb"), "abbabb");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");

  struct CompareCase {
    std::string a, b;
    int expected;
  };
  const CompareCase cases[] = {
      {"&lt;", "&LT;", 0}, {"abc", "abd", -1}, {"b", "A", 1},    {"ab", "abc", -1},
      {"abc", "ab", 1},    {"", "", 0},        {"\xe4", "a", -1},  // 128..255 sort before ASCII
      {"[", "a", 1},       // 'a' becomes 'A' (65), below '[' (91)
  };
  // Results are -1, 0 or 1, and a text that is a prefix of the other sorts first.
  for (const CompareCase& c : cases) EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;

  EXPECT_EQ(RepeatChar(3, '*'), "***");
  EXPECT_EQ(RepeatChar(0, '*'), "");
  // A count of 0 or below gives an empty text.
  EXPECT_EQ(RepeatChar(-2, '*'), "");
  EXPECT_EQ(RemoveChar("1, 0, 2", ' '), "1,0,2");
  // NarrowString keeps the low byte of each 16-bit unit: U+0141 becomes 0x41, which is 'A'.
  EXPECT_EQ(NarrowString(u"A\u00e4\u0141"), std::string("A\xe4\x41"));
  // Only 'a' to 'z' are raised: digits, signs and Latin-1 letters stay as they are.
  EXPECT_EQ(ToUpperCopy("station_2,-20.5 z\xe4"), "STATION_2,-20.5 Z\xe4");
  EXPECT_EQ(ToUpperCopy(""), "");
}

TEST(SplitString, KeepsEmptyPiecesAndAppends) {
  std::vector<std::string> list{"x"};
  // SplitString appends to the list instead of replacing it and keeps empty pieces, including the
  // one after a trailing separator. An empty text adds nothing.
  SplitString(list, "a,b,,c,", ',');
  EXPECT_EQ(list, (std::vector<std::string>{"x", "a", "b", "", "c", ""}));
  SplitString(list, "", ',');
  EXPECT_EQ(list.size(), 6u);
  list.clear();
  SplitString(list, "one", ',');
  EXPECT_EQ(list, std::vector<std::string>{"one"});
}

TEST(Trim, TakesTheRunsAtBothEndsOnly) {
  struct Case {
    char c;
    const char* text;
    const char* trimmed;
  };
  // Only the given character is trimmed, and only at the two ends; inner ones stay.
  const Case cases[] = {
      {' ', "  a b ", "a b"}, {' ', "   ", ""}, {' ', "", ""}, {' ', "ab", "ab"}, {'x', "xxaxbxx", "axb"},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.c, c.text), c.trimmed) << "'" << c.text << "'";
}

TEST(PathFunctions, SplitJoinAndStrip) {
  // Without the separator, PathBeforeLast returns the whole text, not an empty one.
  EXPECT_EQ(PathBeforeLast("data\\worlds\\A.dat", '\\'), "data\\worlds");
  EXPECT_EQ(PathBeforeLast("A.dat", '\\'), "A.dat");
  EXPECT_EQ(PathAfterLast("data\\worlds\\A.dat", '\\'), "A.dat");
  EXPECT_EQ(PathAfterLast("A.dat", '\\'), "A.dat");
  EXPECT_EQ(PathJoin("data", "A.dat", '\\'), "data\\A.dat");
  // PathJoin adds the separator only when the folder does not already end with one, and an empty
  // folder gives the name alone.
  EXPECT_EQ(PathJoin("data\\", "A.dat", '\\'), "data\\A.dat");
  EXPECT_EQ(PathJoin("", "A.dat", '\\'), "A.dat");
  // StripExtension cuts at the last '.', so only '.sav' goes.
  EXPECT_EQ(StripExtension("savegames\\Slot.1.sav"), "savegames\\Slot.1");
  EXPECT_EQ(StripExtension("my.folder\\file"), "my");  // a folder's '.' counts when the name has none
  EXPECT_EQ(FileTitle("savegames\\QuickSave.sav", '\\'), "QuickSave");
  EXPECT_EQ(FileTitle("QuickSave", '\\'), "QuickSave");
}

TEST(ProgramFolder, DropsBuildFoldersAfterTheProgramsFolder) {
  struct Case {
    const char* programFile;
    const char* folder;
  };
  // ProgramFolderOf keeps the program file's folder with its trailing '/'. It then drops a last
  // folder whose name ends in RELEASE, case ignored, and after that one whose name ends in DEBUG.
  const Case cases[] = {
      {"/Game/Release/orbitane", "/Game/"},
      {"/Game/release/orbitane", "/Game/"},
      {"/Game/Debug/Release/orbitane", "/Game/"},
      {"/Game/Release/Debug/orbitane", "/Game/Release/"},  // DEBUG is looked at only after RELEASE
      {"/Game/debug/orbitane", "/Game/"},
      {"/Game/PreRelease/orbitane", "/Game/"},  // only the name's last characters are compared
      {"/Game/bin/orbitane", "/Game/bin/"},
      {"/orbitane", "/"},
      {"orbitane", ""},
      {"/Release/orbitane", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramFolderOf(c.programFile), c.folder) << c.programFile;
}

TEST(AppPath, PutsTheProgramFolderInFrontOfTheWholeText) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // AppPath formats its arguments and puts the program folder in front, and the backslashes in the
  // text are kept.
  EXPECT_EQ(std::string(AppPath("data\\%s.dat", "WORLD")), folder + "data\\WORLD.dat");
  // Long results are kept whole: a cut path would name some other file.
  const std::string longName(4000, 'n');
  EXPECT_EQ(std::string(AppPath("%s", longName.c_str())), folder + longName);
  EXPECT_STREQ(FormatStatic("%d-%s", 7, "x"), "7-x");
  // FormatStatic cuts its result to 2999 characters, where AppPath keeps the whole text.
  EXPECT_EQ(std::string(FormatStatic("%s", longName.c_str())).size(), 2999u);
}

TEST(ListFiles, MatchesTheWildcardInTheNamedFolder) {
  TempFolder temp;
  temp.Write("a.sav", "1");
  temp.Write("b.sav", "2");
  temp.Write("c.txt", "3");
  temp.Write("d.sav.bak", "4");
  // A folder whose name matches the pattern, to show whether folders are listed.
  ASSERT_TRUE(std::filesystem::create_directory(temp.File("sub.sav")));

  std::vector<std::string> list{"old"};
  // With the third argument false, the folder sub.sav is left out. With the fourth argument false,
  // the list keeps "old" and the matches are appended to it. Entries join the folder and the name
  // with the separator the pattern used.
  ListFiles(temp.Path() + "\\*.sav", list, false, false);
  std::sort(list.begin(), list.end());
  const std::string folder = temp.Path() + "\\";
  EXPECT_EQ(list, (std::vector<std::string>{folder + "a.sav", folder + "b.sav", "old"}));

  // With both arguments true, matching folders are listed too and the list is emptied first.
  ListFiles(temp.Path() + "/*.sav", list, true, true);
  std::sort(list.begin(), list.end());
  const std::string native = temp.Path() + "/";
  EXPECT_EQ(list, (std::vector<std::string>{native + "a.sav", native + "b.sav", native + "sub.sav"}));

  // '?' matches exactly one character.
  ListFiles(temp.Path() + "/?.txt", list, false, true);
  EXPECT_EQ(list, std::vector<std::string>{native + "c.txt"});

  ListFiles(temp.Path() + "/*.none", list, false, false);
  EXPECT_EQ(list.size(), 1u);
  // A folder that does not exist lists nothing, and the list is still emptied.
  ListFiles(temp.Path() + "/missing/*.sav", list, false, true);
  EXPECT_TRUE(list.empty());
}

TEST(WildcardMatch, StarAndQuestionMark) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Matching is case-sensitive and covers the whole name, so '*.sav' does not match 'a.sav.bak'.
  // The long run of 'a' without a 'b' shows that a pattern with many stars still ends in false.
  const Case cases[] = {
      {"*", "", true},         {"*.sav", "a.sav", true}, {"*.sav", "a.sav.bak", false}, {"?.sav", "ab.sav", false},
      {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false}, {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"", "", true},          {"", "a", false},         {"S*.SAV", "s1.sav", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

}  // namespace
