// Positional formatter: expansion of "%index:width:precision%" placeholders.
#include "engine/core/PositionalFormat.h"

#include <cmath>

#include "engine/core/StringUtil.h"

namespace {

// The parsed form of one placeholder; an index left at 0 selects no argument, so Build drops the
// placeholder.
struct Placeholder {
  int index = 0;
  int width = 0;
  int precision = 0;
  char fill = 0;  // 0: no fill character
  bool hex = false;
};

// While reading, numbers stop growing here; anything above the caps means the same.
constexpr int kNumberCeiling = 1000000;

// Splits the text between the percent signs at ':' into index, width and precision; a fourth field
// is parsed but stored nowhere. A '-' anywhere in a field negates it, and an 'x' anywhere sets
// hex. For "01:3", the leading '0' becomes the fill, '1' closes as index 1 and '3' closes as width
// 3.
Placeholder ParsePlaceholder(const std::string& placeholder) {
  Placeholder p;
  int n = 0;
  bool negative = false;
  int field = 0;
  auto closeField = [&] {
    const int value = negative ? -n : n;
    if (field == 0) p.index = value;
    else if (field == 1) p.width = value;
    else if (field == 2) p.precision = value;
    ++field;
    n = 0;
    negative = false;
  };
  for (size_t i = 0; i < placeholder.size(); ++i) {
    const char c = placeholder[i];
    if (c >= '1' && c <= '9') {
      n = n < kNumberCeiling ? n * 10 + (c - '0') : kNumberCeiling;
    } else if (c == '0') {
      if (i == 0) p.fill = '0';
      else n = n < kNumberCeiling ? n * 10 : kNumberCeiling;
    } else if (c == '-') {
      negative = true;
    } else if (c == ':') {
      closeField();
    } else if (c == 'x') {
      p.hex = true;
    } else if (i == 0) {
      p.fill = c;
    }
  }
  closeField();
  // Only the upper bound of precision is clamped; a negative precision acts like 0, because
  // ExpandNumber adds fraction digits only when precision is above 0.
  if (p.width > PositionalFormat::kMaxWidth) p.width = PositionalFormat::kMaxWidth;
  if (p.width < -PositionalFormat::kMaxWidth) p.width = -PositionalFormat::kMaxWidth;
  if (p.precision > PositionalFormat::kMaxPrecision) p.precision = PositionalFormat::kMaxPrecision;
  return p;
}

// Fill in front (a '-' stays ahead of zeros), else blanks behind; then the cut to the last
// `width` characters when the width was negative.
std::string ApplyWidth(std::string text, int width, char fill) {
  // With width 3 and no fill, "7" becomes "7  ". With fill '0', "-5" and width 4 give "-005".
  // "12345" with width -3 keeps "345".
  const bool cut = width < 0;
  const size_t w = static_cast<size_t>(cut ? -width : width);
  if (w != 0 && text.size() < w) {
    const size_t missing = w - text.size();
    if (fill == 0) {
      text.append(missing, ' ');
    } else if (fill == '0' && !text.empty() && text[0] == '-') {
      text.insert(1, missing, '0');
    } else {
      text.insert(0, missing, fill);
    }
  }
  if (cut && text.size() > w) text.erase(0, text.size() - w);
  return text;
}

std::string ExpandText(const std::string& text, const Placeholder& p) {
  std::string value = text;
  // The hexadecimal form reads the argument's text as a base-10 integer and asks IntToHex for as
  // many digits as the magnitude of the width, before the padding is applied.
  if (p.hex) {
    const int digits = p.width < 0 ? -p.width : p.width;
    value = IntToHex(static_cast<uint64_t>(StringToIntChecked(text, 10)), digits);
  }
  return ApplyWidth(std::move(value), p.width, p.fill);
}

std::string ExpandNumber(double value, const Placeholder& p) {
  const double magnitude = std::fabs(value);
  // Truncation toward zero, saturated: values out of the 64-bit range (and NaN) have no
  // integer part to convert.
  uint64_t whole = 0;
  // NaN fails both comparisons, so its integer part stays 0.
  if (magnitude >= 18446744073709551616.0) whole = UINT64_MAX;
  else if (magnitude >= 1.0) whole = static_cast<uint64_t>(magnitude);
  // The sign comes from value < 0, so -0.5 gives "-0" while -0.0 gives "0".
  std::string text = value < 0 ? "-" : "";
  if (whole == 0) {
    text += '0';
  } else {
    std::string digits;
    for (; whole != 0; whole /= 10u) digits.insert(digits.begin(), static_cast<char>('0' + whole % 10u));
    text += digits;
  }
  // Negative values pad like integers: the sign stays in front.
  text = ApplyWidth(std::move(text), p.width, p.fill);
  // The width has already been applied to the integer part alone: "%01:4:2%" with 3.14159 gives
  // "0003" and then ".14".
  if (p.precision > 0) {
    text += '.';
    // Powers of ten up to 10^22 are exact doubles, so each digit comes from one product.
    static const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    static_assert(sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]) > PositionalFormat::kMaxPrecision);
    // Infinite values get fraction digits that are all zero.
    const double base = std::isfinite(magnitude) ? magnitude : 0.0;
    // Fraction digits are truncated, not rounded. For 3.14159, k = 1 takes floor(31.4159) mod 10 =
    // 1 and k = 2 takes floor(314.159) mod 10 = 4. So 2.999 with precision 2 likewise ends in
    // ".99".
    for (int k = 1; k <= p.precision; ++k) {
      const double scaled = base * kPowersOfTen[k];
      const double digit = std::isfinite(scaled) ? std::fmod(std::floor(scaled), 10.0) : 0.0;
      text += static_cast<char>('0' + static_cast<int>(digit));
    }
  }
  return text;
}

}  // namespace

// Copying before appending leaves this formatter unchanged, so one formatter can serve as the base
// of several expansions.
PositionalFormat PositionalFormat::With(Argument argument) const {
  PositionalFormat copy(*this);
  copy.arguments_.push_back(std::move(argument));
  return copy;
}

PositionalFormat PositionalFormat::Arg(const std::string& text) const { return With({text, 0.0, 0}); }

PositionalFormat PositionalFormat::Arg(const char* text) const { return With({text != nullptr ? text : "", 0.0, 0}); }

// Booleans become the texts "1" and "0".
PositionalFormat PositionalFormat::Arg(bool value) const { return With({value ? "1" : "0", 0.0, 0}); }

// Only this overload makes a kind-1 argument, the one kind that Build expands with ExpandNumber.
PositionalFormat PositionalFormat::Arg(double value) const { return With({std::string(), value, 1}); }

PositionalFormat PositionalFormat::WithInteger(int64_t value) const { return With({IntToString(value), 0.0, 0}); }

// Digits are built here over the full unsigned range. The do-while loop yields "0" for 0, and
// 18446744073709551615 keeps all 20 of its digits.
PositionalFormat PositionalFormat::WithUnsigned(uint64_t value) const {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10u));
    value /= 10u;
  } while (value != 0);
  return With({digits, 0.0, 0});
}

// One pass copies plain characters and expands each %...% pair: "a%%b" gives "a%b", and "50%"
// gives "50".
std::string PositionalFormat::Build() const {
  std::string out;
  size_t i = 0;
  while (i < format_.size()) {
    const char c = format_[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    const size_t close = format_.find('%', i + 1);
    if (close == std::string::npos) break;  // an open placeholder at the end is dropped
    const std::string placeholder = format_.substr(i + 1, close - i - 1);
    i = close + 1;
    if (placeholder.empty()) {
      out += '%';
      continue;
    }
    const Placeholder p = ParsePlaceholder(placeholder);
    // An index of 0 or below, one above 64, or one past the given arguments drops the placeholder,
    // so "%3%" with two arguments adds nothing.
    if (p.index <= 0 || p.index > kMaxArguments || static_cast<size_t>(p.index) > arguments_.size()) continue;
    const Argument& argument = arguments_[static_cast<size_t>(p.index) - 1];
    out += argument.kind == 1 ? ExpandNumber(argument.number, p) : ExpandText(argument.text, p);
  }
  return out;
}
