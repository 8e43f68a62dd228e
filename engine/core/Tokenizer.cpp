/*
 * Splits a text into tokens. Blanks and tabs are skipped; the rest becomes quoted strings, line
 * and block comments, line ends, integer or decimal numbers, identifiers, or names found in
 * table_, and any other character becomes a one-character error token. table_ maps each name to a
 * TokenKind holding its id and use count. The constructor fills it with single-character
 * operators, and AddTokenKind adds kinds with ids above the highest present, which identifiers
 * then take when their text matches. RemoveNewlines and RemoveComments filter a finished list, and
 * the escapes member decides whether backslashes are read inside strings.
 */
#include "engine/core/Tokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"

namespace {

constexpr const char* kDigits = "0123456789";
// The last seven are the ISO-8859-1 umlauts a, o, u, A, O, U and the sharp s.
constexpr const char* kIdentifierCharacters =
    "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE4\xF6\xFC\xC4\xD6\xDC\xDF";

// The operator characters of the default table, in the order of their ids from 8.
constexpr const char* kOperatorCharacters = "()[]{}:.+-;,*/|#=<>!";

// The c != 0 test is needed because strchr finds the terminator when asked for '\0'.
bool IsDigit(char c) { return c != 0 && std::strchr(kDigits, c) != nullptr; }
bool IsIdentifierCharacter(char c) { return c != 0 && std::strchr(kIdentifierCharacters, c) != nullptr; }

// Decimal digits to i32; a value out of range saturates instead of wrapping.
int32_t ToInteger(const std::string& digits) {
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Saturates instead of wrapping: "99999999999" gives 2147483647. A sign never reaches this
    // point.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

// Decimal floating conversion, independent of the C locale; stops at a second '.'.
double ToNumber(const std::string& text) {
  double value = 0.0;
  // On a failed parse value stays 0; for "1.2.3" only "1.2" is used.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

char Escaped(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:  // a double quote, a backslash or any other character stands for itself
      return c;
  }
}

}  // namespace

Tokenizer::Tokenizer() { FillDefaultTable(); }

void Tokenizer::FillDefaultTable() {
  // Fills only an empty table, so the call cannot add duplicates.
  if (!table_.empty()) return;
  int32_t id = kTokenFirstOperator;
  // Each operator character becomes its own kind, with consecutive ids.
  for (const char* c = kOperatorCharacters; *c != 0; ++c) RegisterToken(id++, TokenKind(std::string(1, *c)));
}

int32_t Tokenizer::RegisterToken(int32_t id, const TokenKind& kind) {
  auto found = table_.find(kind.name);
  // A name already present keeps its first id and only counts one more use; the id passed in is
  // ignored.
  if (found != table_.end()) {
    ++found->second.useCount;
    return found->second.id;
  }
  TokenKind entry = kind;
  entry.id = id;
  entry.useCount = 1;
  table_.emplace(kind.name, entry);
  return id;
}

int32_t Tokenizer::AddTokenKind(const TokenKind& kind) {
  // An empty table starts at the first keyword id; otherwise the new kind gets one above the
  // highest id present.
  int32_t highest = kTokenFirstKeyword - 1;
  if (!table_.empty()) {
    highest = std::numeric_limits<int32_t>::min();
    for (const auto& [name, entry] : table_) highest = std::max(highest, entry.id);
  }
  return RegisterToken(highest + 1, kind);
}

void Tokenizer::RemoveNewlines(TokenList& tokens) {
  std::erase_if(tokens, [](const Token& t) { return t.kind == kTokenLineEnd; });
}

void Tokenizer::RemoveComments(TokenList& tokens) {
  std::erase_if(tokens, [](const Token& t) { return t.kind == kTokenComment; });
}

void Tokenizer::Tokenize(TokenList& out, const std::string& text) {
  out.clear();
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    const char next = i + 1 < n ? text[i + 1] : 0;

    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }

    if (c == '"') {
      Token token(kTokenString, "");
      ++i;
      while (i < n && text[i] != '"') {
        const char s = text[i];
        if (s == '\r' || s == '\n') {
          token.kind = kTokenError;
          Log("Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!");
          Log("\"%s\"...", token.text.c_str());
          break;
        }
        // A backslash is read as an escape only when escapes is set and a character follows it, so
        // \" keeps the quote inside the string.
        if (escapes && s == '\\' && i + 1 < n) {
          token.text += Escaped(text[i + 1]);
          i += 2;
          continue;
        }
        token.text += s;
        ++i;
      }
      ++i;  // past the closing quote, or past the line break that ended the string
      out.push_back(std::move(token));
      continue;
    }

    if (c == '/' && next == '/') {
      // The comment stops before the line break, so the line end still becomes its own token.
      const size_t end = text.find_first_of("\r\n", i);
      const size_t stop = end == std::string::npos ? n : end;
      out.emplace_back(kTokenComment, text.substr(i, stop - i));
      i = stop;
      continue;
    }

    if (c == '/' && next == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end;
      out.emplace_back(kTokenComment, text.substr(i, stop - i) + "*/");
      i = end == std::string::npos ? n : end + 2;
      continue;
    }

    // A '\r' not followed by '\n' is not a line end and goes on to the table or the error token.
    if (c == '\n' || (c == '\r' && next == '\n')) {
      out.emplace_back(kTokenLineEnd, "\n");
      i += c == '\n' ? 1 : 2;
      continue;
    }

    if (IsDigit(c)) {
      size_t end = i;
      bool hasPoint = false;
      while (end < n && (IsDigit(text[end]) || text[end] == '.')) hasPoint |= text[end++] == '.';
      Token token(hasPoint ? kTokenNumber : kTokenInteger, text.substr(i, end - i));
      if (hasPoint) {
        token.floatValue = ToNumber(token.text);
      } else {
        token.intValue = ToInteger(token.text);
      }
      out.push_back(std::move(token));
      i = end;
      continue;
    }

    if (IsIdentifierCharacter(c)) {
      size_t end = i;
      while (end < n && IsIdentifierCharacter(text[end])) ++end;
      Token token(kTokenIdentifier, text.substr(i, end - i));
      auto found = table_.find(token.text);
      // An identifier whose text is a registered name takes that kind's id, so keywords are
      // recognised here.
      if (found != table_.end()) token.kind = found->second.id;
      out.push_back(std::move(token));
      i = end;
      continue;
    }

    bool matched = false;
    // The first entry, in the table's iteration order, whose name matches the text at i wins.
    for (const auto& [name, entry] : table_) {
      if (!name.empty() && text.compare(i, name.size(), name) == 0) {
        out.emplace_back(entry.id, name);
        i += name.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;

    out.emplace_back(kTokenError, std::string(1, c));
    ++i;
  }
}
