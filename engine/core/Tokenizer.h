// Tokenizer: splits a line of text into identifiers, numbers, strings, comments, line ends
// and single-character operators, by a table of token kinds that callers extend with
// keywords. The console's command interpreter is its user.
//
// Texts are 8-bit (ISO-8859-1): the umlauts and the sharp s (0xE4 0xF6 0xFC 0xC4 0xD6 0xDC 0xDF)
// count as identifier characters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Token kinds; operators of the default table are 8 to 27, keywords 28 and up.
inline constexpr int32_t kTokenIdentifier = 1;
inline constexpr int32_t kTokenInteger = 2;
inline constexpr int32_t kTokenNumber = 3;
inline constexpr int32_t kTokenString = 4;
inline constexpr int32_t kTokenError = 5;
inline constexpr int32_t kTokenLineEnd = 6;
inline constexpr int32_t kTokenComment = 7;
inline constexpr int32_t kTokenFirstOperator = 8;
inline constexpr int32_t kTokenFirstKeyword = 28;

class Token {
 public:
  Token() = default;
  Token(int32_t kind, std::string text) : kind(kind), text(std::move(text)) {}
  virtual ~Token() = default;
  Token(const Token&) = default;
  Token& operator=(const Token&) = default;

  int32_t kind = 0;
  std::string text;        // for strings the content without quotes, escapes resolved
  int32_t intValue = 0;    // kind 2
  double floatValue = 0;   // kind 3
};

using TokenList = std::vector<Token>;

class TokenKind {
 public:
  TokenKind() = default;
  explicit TokenKind(std::string name, int32_t id = 0) : name(std::move(name)), id(id) {}
  virtual ~TokenKind() = default;
  TokenKind(const TokenKind&) = default;
  TokenKind& operator=(const TokenKind&) = default;

  std::string name;
  int32_t id = 0;
  int32_t useCount = 0;
};

class Tokenizer {
 public:
  // The default operator table, escapes enabled.
  Tokenizer();
  virtual ~Tokenizer() = default;

  // A new name gets the highest id in the table + 1; a known name counts one more use and
  // keeps its id. Returns the id.
  virtual int32_t AddTokenKind(const TokenKind& kind);
  // Splits text into out (cleared first), in text order.
  virtual void Tokenize(TokenList& out, const std::string& text);
  virtual void RemoveNewlines(TokenList& tokens);
  virtual void RemoveComments(TokenList& tokens);
  // A new name is entered with id; a known name counts one more use and keeps its own id.
  virtual int32_t RegisterToken(int32_t id, const TokenKind& kind);
  // Registers the twenty operator characters when the table is empty.
  virtual void FillDefaultTable();

  // Whether backslash escapes in strings are resolved.
  bool escapes = true;

  const std::map<std::string, TokenKind>& Table() const { return table_; }

 private:
  std::map<std::string, TokenKind> table_;  // ordered byte-wise by name
};
