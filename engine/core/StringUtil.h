// Text, number and path functions used throughout the system.
//
// Texts are 8-bit strings (Latin-1). The number readers follow rules of their own (blanks
// skipped anywhere, hexadecimal forced by a "0x" or '#' prefix) and never fail: what cannot
// be read reads as 0, or as the digits before the first unexpected character.
// Paths keep the system's own '\' separators; they become native only when a file is opened
// (engine/core/NativePath.h). AppPath and FormatStatic return static buffers that the next
// call overwrites: copy the result before calling again. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- numbers

// Decimal reading with blanks skipped anywhere, '.' for the fraction and 'e'/'E' for the
// exponent; a '-' toggles the sign of the result, except directly after the exponent letter
// where it (or a '+') gives the exponent's sign. Any other character ends the reading.
double StringToFloat(const std::string& text);

// "0x" (lower-case x) or a leading '#' force hexadecimal; otherwise base 16 reads hexadecimal
// and any other base decimal. A '-' counts only as the very first character. Wraps at 64 bits.
int64_t StringToInt(const std::string& text, int base = 10);

// As StringToInt, but in decimal a '-' after the first character is skipped, and in base 16 a
// text may begin with a letter a-f.
int64_t StringToIntChecked(const std::string& text, int base = 10);

std::string IntToString(int64_t value);

// The lowest `digits` hexadecimal digits (all 16 when 0 or more than 16), upper case, leading
// zeros removed; "0" when they are all zero.
std::string IntToHex(uint64_t value, int digits);

// ---------------------------------------------------------------- texts

// Each 16-bit unit becomes its low byte.
std::string NarrowString(const std::u16string& text);

// The part of the text that exists from offset, at most length characters; reports an
// offset past the end and a length beyond the text through the debug log.
std::string SubStr(const std::string& text, size_t offset, size_t length);
std::string SubStr(const std::string& text, size_t offset);

// Every occurrence, left to right, not overlapping; an empty search leaves the text as it is.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// -1, 0 or 1; a-z raised to upper case, characters compared as signed 8-bit values.
int CompareNoCase(const std::string& a, const std::string& b);

std::string RepeatChar(int count, char c);

// A copy with 'a' to 'z' raised to upper case (the C locale's rule: nothing else changes, so
// Latin-1 letters keep their case). World names from doors, triggers and scripts go through it.
std::string ToUpperCopy(const std::string& text);

// The text without any occurrence of c.
std::string RemoveChar(const std::string& text, char c);

// Pieces between separators are appended, empty ones included; an empty text appends nothing.
void SplitString(std::vector<std::string>& list, const std::string& text, char separator);

// The text without its leading and trailing runs of `c`; empty when it holds nothing else.
std::string Trim(char c, const std::string& text);

// printf into one static buffer (at most 2999 characters).
const char* FormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------- paths

// The program folder (with its final separator) followed by the printf-formatted text, in one
// static buffer. The whole path is returned, however long.
const char* AppPath(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The program folder that AppPath puts in front, derived once from the program file.
const std::string& ProgramFolder();

// The folder of a program file: cut after its last '/', then a last folder named RELEASE and
// after that one named DEBUG (any case, compared on the name's last characters) removed.
std::string ProgramFolderOf(const std::string& programFile);

std::string PathBeforeLast(const std::string& path, char separator);
std::string PathAfterLast(const std::string& path, char separator);
// a, then the separator unless a is empty or already ends with it, then b.
std::string PathJoin(const std::string& a, const std::string& b, char separator);
// The text before the last '.'; the whole text when there is none.
std::string StripExtension(const std::string& path);
// The file name without folder and extension.
std::string FileTitle(const std::string& path, char separator);

// Appends folder + name for each file matching the wildcard pattern ('*' and '?'); the folder
// is the pattern up to its last separator ('\' or '/'), else the current directory. Folders
// are listed only with includeDirectories. No descent into subfolders; the order is the file
// system's.
void ListFiles(const std::string& pattern, std::vector<std::string>& list, bool includeDirectories,
               bool clearFirst);

// True when name matches the wildcard pattern ('*' any run, '?' one character).
bool WildcardMatch(const std::string& pattern, const std::string& name);
