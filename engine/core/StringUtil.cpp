// Text, number and path functions.
#include "engine/core/StringUtil.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/platform/Platform.h"

// ---------------------------------------------------------------- numbers

double StringToFloat(const std::string& text) {
  // Beyond this the power of ten is infinite or zero anyway; the cap keeps the count defined.
  constexpr int kExponentCap = 100000;
  // value collects the whole part and then the fraction digits; weight is the place value of the
  // next fraction digit (0.1, then 0.01, and so on).
  double value = 0.0;
  double weight = 0.1;
  bool negative = false;
  bool inFraction = false;
  bool inExponent = false;
  bool exponentSignAllowed = false;  // right after the exponent letter
  bool exponentNegative = false;
  int exponent = 0;
  for (const char c : text) {
    // Only the character directly after the exponent letter may give the exponent's sign, so the
    // flag is cleared for every character; a blank passes it on, so "1e -3" still reads as a
    // thousandth.
    const bool signSlot = exponentSignAllowed;
    exponentSignAllowed = false;
    if (c == ' ') {
      exponentSignAllowed = signSlot;
      continue;
    }
    if (c == '-') {
      // "1e-3" is a thousandth; elsewhere a '-' toggles the sign of the result.
      if (signSlot)
        exponentNegative = true;
      else
        negative = !negative;
      continue;
    }
    if (c == '+' && signSlot) continue;
    // A second '.' leaves fraction mode on and weight where it was: "1.2.3" reads 1, then 0.2,
    // then 0.03, giving 1.23.
    if (c == '.') {
      inFraction = true;
      continue;
    }
    if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      if (inExponent) {
        if (exponent < kExponentCap) exponent = exponent * 10 + digit;
      } else if (!inFraction) {
        value = value * 10.0 + digit;
      } else {
        value += digit * weight;
        weight *= 0.1;
      }
      continue;
    }
    if ((c == 'e' || c == 'E') && !inExponent) {
      inExponent = true;
      exponentSignAllowed = true;
      continue;
    }
    if (c == 'e' || c == 'E') continue;  // a second exponent letter changes nothing
    // Any other character ends the reading with the value so far: "12abc" gives 12.
    break;
  }
  // An exponent letter with no digits, or with only zeros, leaves the value alone: "5e" gives 5.
  if (inExponent && exponent != 0) {
    // Dividing by the power keeps 1e-3 exactly as close to a thousandth as the literal.
    double power = 1.0;
    // The loop stops once power reaches 1e308, so even a capped exponent costs at most about 309
    // multiplications. For "2.5e2": value 2.5 and power 100 give 250.
    for (int i = 0; i < exponent && power < 1e308; ++i) power *= 10.0;
    value = exponentNegative ? value / power : value * power;
  }
  // Each '-' toggled the sign, so "--5" gives 5.
  return negative ? -value : value;
}

namespace {

// -1 marks a character that is not a hexadecimal digit; ReadHex stops there.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shared start of both integer readers: the prefix decides the base, then blanks go.
size_t IntegerStart(const std::string& text, int& base) {
  // base keeps the caller's value unless a prefix sets it. Blanks are skipped only here, at the
  // start or after the prefix: "0x 1F" starts reading at index 3.
  size_t i = 0;
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    base = 16;
    i = 2;
  } else if (!text.empty() && text[0] == '#') {
    base = 16;
    i = 1;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// Arithmetic wraps at 64 bits, as the readers promise; unsigned keeps it defined.
int64_t ReadHex(const std::string& text, size_t i) {
  // No sign is accepted in hexadecimal; reading stops at the first non-hex character. Sixteen F
  // digits give -1.
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) break;
    value = value * 16u + static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(value);
}

int64_t Signed(uint64_t magnitude, bool negative) {
  // Negating in unsigned arithmetic wraps modulo 2^64, so the cast back yields the
  // two's-complement negative value.
  return static_cast<int64_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

int64_t StringToInt(const std::string& text, int base) {
  size_t i = IntegerStart(text, base);
  // An empty text, or one holding only a prefix and blanks, reads as 0.
  if (i >= text.size()) return 0;
  if (base == 16) return ReadHex(text, i);
  bool negative = false;
  // i is 0 only when there was no prefix and no leading blank, so " -5" has its '-' at index 1, is
  // not negative, and reads as 0.
  if (i == 0 && text[0] == '-') {
    negative = true;
    ++i;
  }
  uint64_t value = 0;
  // Stops at the first non-digit: "12ab" gives 12.
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10u + static_cast<uint64_t>(text[i] - '0');
  return Signed(value, negative);
}

int64_t StringToIntChecked(const std::string& text, int base) {
  size_t i = IntegerStart(text, base);
  if (i >= text.size()) return 0;
  const char first = text[i];
  // In base 16 a text starting with a-f or A-F still reads: "ff" gives 255. Any other non-digit
  // start gives 0.
  if (!IsDigit(first) && first != '-') {
    if (base == 16 && HexDigit(first) >= 0) return ReadHex(text, i);
    return 0;
  }
  // A hexadecimal text that starts with '-' stops ReadHex at once and gives 0.
  if (base == 16) return ReadHex(text, i);
  bool negative = false;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // A '-' at index 0 makes the result negative; any later '-' is skipped, so "1-2" gives 12.
    if (c == '-') {
      if (i == 0) negative = true;
      continue;
    }
    if (!IsDigit(c)) break;
    value = value * 10u + static_cast<uint64_t>(c - '0');
  }
  return Signed(value, negative);
}

std::string IntToString(int64_t value) {
  if (value == 0) return "0";
  // The magnitude in unsigned arithmetic, so the most negative value prints too.
  uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // 24 places hold the 20 decimal digits of the largest 64-bit magnitude.
  char digits[24];
  int n = 0;
  // Digits come out lowest first and are read back in reverse below: -305 becomes "-305".
  while (magnitude != 0) {
    digits[n++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  }
  std::string text;
  if (value < 0) text += '-';
  while (n > 0) text += digits[--n];
  return text;
}

std::string IntToHex(uint64_t value, int digits) {
  if (digits <= 0 || digits > 16) digits = 16;
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Works from the highest requested digit down. For 0x1A3 with 4 digits the nibbles are 0, 1, A,
  // 3; the leading 0 is skipped, giving "1A3". With 2 digits the result is "A3".
  for (int k = digits - 1; k >= 0; --k) {
    const char c = kHex[(value >> (4 * k)) & 0xFu];
    // Only zeros before the first non-zero digit are dropped, so inner zeros stay.
    if (text.empty() && c == '0') continue;
    text += c;
  }
  return text.empty() ? "0" : text;
}

// ---------------------------------------------------------------- texts

std::string NarrowString(const std::u16string& text) {
  std::string narrow;
  narrow.reserve(text.size());
  // Higher bits are lost: the unit 0x20AC becomes the byte 0xAC.
  for (const char16_t unit : text) narrow += static_cast<char>(unit & 0xFF);
  return narrow;
}

std::string SubStr(const std::string& text, size_t offset, size_t length) {
  // The system's own report texts (Latin-1).
  if (offset >= text.size()) Log("SubStr Offset zu gross!");
  if (length > 999999) Log("L\xe4nge zu gross");
  if (offset > text.size() || length > text.size() - offset) Log("L\xe4nge \xfc" "ber den Originalstring raus!");
  // An offset equal to the size is reported but still returns an empty text; substr itself
  // shortens a length that runs past the end.
  if (offset >= text.size()) return {};
  return text.substr(offset, length);
}

std::string SubStr(const std::string& text, size_t offset) {
  if (offset >= text.size()) {
    Log("SubStr Offset zu gross!");
    return {};
  }
  return text.substr(offset);
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return text;
  std::string result;
  size_t from = 0;
  // Searching resumes after the match just replaced, so the replacement text is never rescanned
  // and matches never overlap. "aaa" with search "aa" replaces once and keeps the final "a".
  for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
    result.append(text, from, at - from);
    result += replacement;
    from = at + search.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char ca = a[i];
    char cb = b[i];
    if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 'a' + 'A');
    // As signed values, bytes 0x80 and above are negative, so Latin-1 letters sort before every
    // ASCII character.
    const auto sa = static_cast<signed char>(ca);
    const auto sb = static_cast<signed char>(cb);
    if (sa != sb) return sa < sb ? -1 : 1;
  }
  // With equal common parts, the shorter text sorts first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// A count of zero or below gives an empty text.
std::string RepeatChar(int count, char c) { return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string(); }

std::string ToUpperCopy(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string RemoveChar(const std::string& text, char c) {
  std::string result;
  result.reserve(text.size());
  for (const char ch : text)
    if (ch != c) result += ch;
  return result;
}

void SplitString(std::vector<std::string>& list, const std::string& text, char separator) {
  // The list is appended to and never cleared; "a,,b" adds "a", "" and "b", and "a," adds "a" and
  // "".
  if (text.empty()) return;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    list.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  list.push_back(text.substr(from));
}

std::string Trim(char c, const std::string& text) {
  const size_t first = text.find_first_not_of(c);
  // Also covers an empty text.
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(c);
  return text.substr(first, last - first + 1);
}

namespace {

// printf into a text of any length.
std::string VFormat(const char* format, va_list args) {
  if (format == nullptr) return {};
  va_list copy;
  // The first pass consumes its argument list, and a second pass may need the original, so the
  // first pass works on a copy.
  va_copy(copy, args);
  char small[512];
  const int n = std::vsnprintf(small, sizeof(small), format, copy);
  va_end(copy);
  if (n < 0) return {};
  // n excludes the terminator, so a result of up to 511 characters fits the small buffer.
  if (static_cast<size_t>(n) < sizeof(small)) return std::string(small, static_cast<size_t>(n));
  // One extra place takes the terminator vsnprintf writes; the resize removes it again.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  return text;
}

}  // namespace

const char* FormatStatic(const char* format, ...) {
  static char buffer[3000];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 2999 characters plus terminator. A null format or an encoding error
  // leaves an empty text.
  const int n = format != nullptr ? std::vsnprintf(buffer, sizeof(buffer), format, args) : -1;
  va_end(args);
  if (n < 0) buffer[0] = 0;
  return buffer;
}

// ---------------------------------------------------------------- paths

namespace {

// Compares the `length` characters just before separatorAt with upperName, raising a-z to upper
// case; it is false when the folder is too short to hold them.
bool NameEndsWithNoCase(const std::string& folder, size_t separatorAt, const char* upperName, size_t length) {
  if (separatorAt < length) return false;
  for (size_t k = 0; k < length; ++k) {
    char c = folder[separatorAt - length + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upperName[k]) return false;
  }
  return true;
}

// Drops the last folder of `folder` (which ends with '/') when its name ends in upperName.
void DropBuildFolder(std::string& folder, const char* upperName) {
  const size_t length = std::char_traits<char>::length(upperName);
  // The folder must hold at least the name and its final '/'.
  if (folder.size() < length + 1) return;
  const size_t last = folder.size() - 1;
  // Only the end of the name is compared, so a folder such as "MyRelease/" is dropped too.
  if (!NameEndsWithNoCase(folder, last, upperName, length)) return;
  // The cut goes just after the previous '/', or empties the folder when there is none:
  // "/opt/game/Release/" becomes "/opt/game/".
  const size_t previous = last == 0 ? std::string::npos : folder.rfind('/', last - 1);
  folder.resize(previous == std::string::npos ? 0 : previous + 1);
}

}  // namespace

std::string ProgramFolderOf(const std::string& programFile) {
  const size_t last = programFile.rfind('/');
  std::string folder = last == std::string::npos ? std::string() : programFile.substr(0, last + 1);
  // RELEASE is checked before DEBUG, so "x/Debug/Release/" loses both, while "x/Release/Debug/"
  // keeps Release and gives "x/Release/".
  DropBuildFolder(folder, "RELEASE");
  DropBuildFolder(folder, "DEBUG");
  return folder;
}

const std::string& ProgramFolder() {
  // Computed on the first call only; later calls return the same text.
  static const std::string folder = ProgramFolderOf(platform::ProgramFilePath());
  return folder;
}

const char* AppPath(const char* format, ...) {
  static std::string path;
  va_list args;
  va_start(args, format);
  path = ProgramFolder() + VFormat(format, args);
  va_end(args);
  return path.c_str();
}

std::string PathBeforeLast(const std::string& path, char separator) {
  const size_t at = path.rfind(separator);
  // Without the separator the whole path is returned.
  return at == std::string::npos ? path : path.substr(0, at);
}

std::string PathAfterLast(const std::string& path, char separator) {
  const size_t at = path.rfind(separator);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string PathJoin(const std::string& a, const std::string& b, char separator) {
  std::string joined = a;
  if (!a.empty() && a.back() != separator) joined += separator;
  return joined + b;
}

std::string StripExtension(const std::string& path) {
  const size_t at = path.rfind('.');
  return at == std::string::npos ? path : path.substr(0, at);
}

// The extension goes first, then everything up to the last separator.
std::string FileTitle(const std::string& path, char separator) { return PathAfterLast(StripExtension(path), separator); }

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // Greedy with one back-track point: linear in practice, never exponential.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    // '?' or an equal character consumes one character of both the pattern and the name.
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Remember the star and the name position; the star first matches an empty run.
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // After a mismatch, retry with the last star swallowing one more character. For "*.txt"
      // against "a.txt", '.' fails on 'a', the star takes "a", and the rest matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void ListFiles(const std::string& pattern, std::vector<std::string>& list, bool includeDirectories, bool clearFirst) {
  if (clearFirst) list.clear();
  // The system's own paths separate with '\'; a native path given here with '/' works too.
  const size_t cut = pattern.find_last_of("\\/");
  std::string folder;
  std::string wildcard;
  if (cut != std::string::npos) {
    folder = pattern.substr(0, cut + 1);
    wildcard = pattern.substr(cut + 1);
  } else {
    // Without a separator, the current folder is searched, given a final '/' when it lacks one.
    folder = platform::CurrentFolder();
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    wildcard = pattern;
  }
  std::vector<platform::FolderEntry> entries;
  // A folder that cannot be listed appends nothing.
  if (!platform::ListFolder(ToNativePath(folder), &entries)) return;
  for (const platform::FolderEntry& entry : entries) {
    if (!WildcardMatch(wildcard, entry.name)) continue;
    if (entry.isFolder && !includeDirectories) continue;
    // The folder is kept exactly as the pattern spelled it, separators included.
    list.push_back(folder + entry.name);
  }
}
