// PositionalFormat: turns numbers and texts into display and storage text.
//
// Placeholders pick their argument by position and carry fill, width, precision and a
// hexadecimal flag: "%1%" argument 1; "%01:3%" argument 1, fill '0', width 3; "%0x1:8%"
// argument 1 as hexadecimal, fill '0', width 8; "%1::2%" argument 1 with two fraction digits;
// "%%" one '%'. A negative width keeps only the last characters. The first character of a
// placeholder that is no digit, '-', ':' or 'x' is its fill character.
// Widths, precisions and indexes are capped (kMaxWidth, kMaxPrecision, kMaxArguments), so a
// format from outside cannot make the expansion grow without bound.
//
//   PositionalFormat("V%1%.%2%.%3%.%4%").Arg(1).Arg(0).Arg(2).Arg(15).ToString()  -> "V1.0.2.15"
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class PositionalFormat {
 public:
  static constexpr int kMaxWidth = 4096;
  static constexpr int kMaxPrecision = 20;
  static constexpr int kMaxArguments = 64;

  struct Argument {
    std::string text;
    double number = 0.0;
    int32_t kind = 0;  // 1 for a floating-point argument, 0 otherwise
  };

  explicit PositionalFormat(std::string format) : format_(std::move(format)) {}

  // Each returns a copy with one more argument, so calls chain.
  PositionalFormat Arg(const std::string& text) const;
  PositionalFormat Arg(const char* text) const;
  PositionalFormat Arg(bool value) const;
  PositionalFormat Arg(double value) const;
  PositionalFormat Arg(float value) const { return Arg(static_cast<double>(value)); }
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  PositionalFormat Arg(T value) const {
    if constexpr (std::is_signed_v<T>)
      return WithInteger(static_cast<int64_t>(value));
    else
      return WithUnsigned(static_cast<uint64_t>(value));
  }

  // The expanded text; the formatter itself is not changed.
  std::string Build() const;
  std::string ToString() const { return Build(); }

  const std::string& Format() const { return format_; }
  const std::vector<Argument>& Arguments() const { return arguments_; }

 private:
  PositionalFormat WithInteger(int64_t value) const;
  PositionalFormat WithUnsigned(uint64_t value) const;
  PositionalFormat With(Argument argument) const;

  std::string format_;
  std::vector<Argument> arguments_;
};

// PositionalFormat(format).Arg(a).Arg(b)... .ToString() in one call.
template <class... Args>
std::string FormatPositional(const std::string& format, const Args&... args) {
  PositionalFormat f(format);
  ((f = f.Arg(args)), ...);
  return f.ToString();
}
