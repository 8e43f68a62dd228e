// Positional formatter expansion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/PositionalFormat.h"

namespace {

// One expansion: the format text for the failure message, the formatter with its arguments bound,
// and the text Build must return.
struct Case {
  const char* format;
  PositionalFormat filled;  // the format with its arguments
  const char* expected;
};

// Shortens the case tables.
PositionalFormat F(const char* format) { return PositionalFormat(format); }

TEST(PositionalFormat, ExpandsPlaceholders) {
  // Placeholders as these cases use them: %[fill][x]index[:width[:precision]]%. A leading 0 or
  // other character is the fill and pads in front, while without one blanks pad behind. x asks for
  // uppercase hexadecimal, a negative width keeps the last characters, and %% is a literal
  // percent.
  const Case cases[] = {
      {"index", F("%1%").Arg(42), "42"},
      {"bool", F("%1%").Arg(true), "1"},
      {"zero fill", F("%01:3%").Arg(7), "007"},
      {"zero fill keeps the sign ahead", F("%01:3%").Arg(-7), "-07"},
      {"width never cuts", F("%01:3%").Arg(1234), "1234"},
      {"hex", F("%0x1:8%").Arg(255), "000000FF"},
      {"hex zero", F("%0x1:8%").Arg(0), "00000000"},
      {"hex of a negative", F("%x1:8%").Arg(-1), "FFFFFFFF"},
      {"hex without width", F("%x1%").Arg(-1), "FFFFFFFFFFFFFFFF"},
      {"blank padding behind", F("%1:5%").Arg("ab"), "ab   "},
      {"own fill character", F("%*1:5%").Arg("ab"), "***ab"},
      {"cut to the last", F("%1:-3%").Arg("12345"), "345"},
      {"cut width pads too", F("%1:-3%").Arg("7"), "7  "},
      {"percent", F("100%%").Arg(1), "100%"},
      {"open placeholder dropped", F("a%1%b%1").Arg(5), "a5b"},
      {"version", F("V%1%.%2%.%3%.%4%").Arg(1).Arg(0).Arg(2).Arg(15), "V1.0.2.15"},
      {"missing arguments",
       F("Sector %1%,%2% - Tile %3%,%4% (%5%,%6%)").Arg(1).Arg(2).Arg(3).Arg(4), "Sector 1,2 - Tile 3,4 (,)"},
      {"index 0 and negative", F("[%0%][%-1%]").Arg(9), "[][]"},
      {"reordered", F("%2%-%1%").Arg("a").Arg("b"), "b-a"},
      {"later fields ignored", F("%1:4:0:9%").Arg(5), "5   "},
      {"unsigned and 64-bit",
       F("%1% %2% %3%").Arg(4294967295u).Arg(int64_t{-9000000000}).Arg(uint64_t{18446744073709551615u}),
       "4294967295 -9000000000 18446744073709551615"},
      {"date key", F("%03:4%%02:2%%01:2%%04:2%%05:2%%06:2%").Arg(5).Arg(3).Arg(2004).Arg(9).Arg(7).Arg(0),
       "20040305090700"},
      {"date display", F("%01:2%.%02:2%.%03:4% %04:2%:%05:2%:%06:2%").Arg(5).Arg(3).Arg(2004).Arg(9).Arg(7).Arg(0),
       "05.03.2004 09:07:00"},
      {"hex of a text", F("%0x1:4%").Arg("255"), "00FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filled.Build(), c.expected) << c.format;
}

TEST(PositionalFormat, FloatingPointCutsTheFraction) {
  // The width counts only the integer part: '%01:3:1%' gives 007 and then .2, and blank fill puts
  // the blanks between the digits and the point.
  const Case cases[] = {
      {"two digits", F("%1::2%").Arg(3.14159), "3.14"},
      {"cut, not rounded", F("%1::2%").Arg(2.999), "2.99"},
      {"negative below one", F("%1::2%").Arg(-0.5), "-0.50"},
      {"no precision", F("%1%").Arg(12.75), "12"},
      {"negative precision", F("%1::-2%").Arg(1.5), "1"},
      {"zero", F("%1::3%").Arg(0.0), "0.000"},
      {"fill before the fraction", F("%01:3:1%").Arg(7.25), "007.2"},
      {"blanks before the fraction", F("%1:3:1%").Arg(7.25), "7  .2"},
      // Negative values are padded like integers: sign first, then zeros, full width.
      {"negative zero fill", F("%01:5%").Arg(-3.0), "-0003"},
      {"negative blank fill", F("%1:5%").Arg(-3.0), "-3   "},
      {"float argument", F("%1::1%").Arg(2.5f), "2.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filled.Build(), c.expected) << c.format;
}

TEST(PositionalFormat, OutOfRangeValuesAndHostileSpecificationsStayBounded) {
  // NaN prints as 0. Values beyond 64 bits pin at the largest unsigned 64-bit value and keep their
  // sign, so 1e300 gives 18446744073709551615.
  EXPECT_EQ(F("%1%").Arg(std::nan("")).Build(), "0");
  EXPECT_EQ(F("%1%").Arg(1e300).Build(), "18446744073709551615");
  EXPECT_EQ(F("%1::3%").Arg(-std::numeric_limits<double>::infinity()).Build(), "-18446744073709551615.000");
  // Precision is capped at kMaxPrecision digits: 0.5 gives '5' followed by kMaxPrecision - 1
  // zeros.
  EXPECT_EQ(F("%1::99%").Arg(0.5).Build(), "0.5" + std::string(PositionalFormat::kMaxPrecision - 1, '0'));
  // Widths in either direction are capped at kMaxWidth, and an index too large for any argument
  // yields nothing.
  EXPECT_EQ(F("%1:999999999999999999%").Arg("a").Build().size(), size_t{PositionalFormat::kMaxWidth});
  EXPECT_EQ(F("%1:-999999999999%").Arg("a").Build().size(), size_t{PositionalFormat::kMaxWidth});
  EXPECT_EQ(F("%99999999999999999999%").Arg("a").Build(), "");
}

TEST(PositionalFormat, ArgumentsAreRecordedByKindAndTheFormatterIsNotChanged) {
  // Arg returns a new formatter with one more argument and leaves the one it was called on
  // untouched, so base keeps none.
  const PositionalFormat base("%1%-%2%");
  const PositionalFormat one = base.Arg("x");
  const PositionalFormat two = one.Arg(2.5);
  EXPECT_TRUE(base.Arguments().empty());
  ASSERT_EQ(one.Arguments().size(), 1u);
  ASSERT_EQ(two.Arguments().size(), 2u);
  // Kind 0 is recorded for the text argument and kind 1 for the double, which keeps its value in
  // number.
  EXPECT_EQ(two.Arguments()[0].kind, 0);
  EXPECT_EQ(two.Arguments()[1].kind, 1);
  EXPECT_EQ(two.Arguments()[1].number, 2.5);
  // ToString agrees with Build; the double 2.5 without a precision prints as 2.
  EXPECT_EQ(two.ToString(), "x-2");
  EXPECT_EQ(two.ToString(), two.Build());
  // FormatPositional binds its arguments in order: "a" is %1% and 7 is %2%.
  EXPECT_EQ(FormatPositional("%2%%1%", "a", 7), "7a");
}

}  // namespace
