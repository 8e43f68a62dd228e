/*
 * Keeps the console's printed lines and turns a command text into tokens for OnCommand. The
 * constructor registers the command words with the tokenizer once and keeps their ids by index.
 */
#include "engine/app/CommandConsole.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr const char* kKeywords[CommandConsole::kKeywordCount] = {
    "set", "inc", "dec", "erase", "toggle", "quit", "help", "sound", "play", "stop", "loop", "info"};
}  // namespace

CommandConsole::CommandConsole() {
  // keywordIds_[i] matches kKeywords[i], which is what KeywordId(index) relies on.
  for (int i = 0; i < kKeywordCount; ++i) keywordIds_[i] = tokenizer_.AddTokenKind(TokenKind(kKeywords[i]));
}

CommandConsole::~CommandConsole() = default;

void CommandConsole::Execute(const std::string& text) {
  if (text.empty()) return;
  TokenList tokens;
  tokenizer_.Tokenize(tokens, text);
  OnCommand(tokens, text);
}

void CommandConsole::OnCommand(const TokenList& /*tokens*/, const std::string& /*text*/) {}

void CommandConsole::Print(const char* format, ...) {
  if (format == nullptr) return;
  // Longer output (a long console line echoed back) is cut to what the buffer holds.
  char buffer[kLineBufferSize];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  // A formatting error leaves an empty line rather than whatever the buffer held.
  if (n < 0) buffer[0] = 0;
  lines_.emplace_back(buffer);
  while (lines_.size() > kMaxLines) lines_.pop_front();
}
