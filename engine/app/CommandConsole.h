// The console's line store and command words.
//
// Print keeps the newest 49 lines for the overlay that the application draws (F11).
// Execute splits a text into tokens with the console's tokenizer, whose table knows the
// twelve command words, and hands them to OnCommand; the engine's own console lines are
// handled by the application instead, so OnCommand does nothing here.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Tokenizer.h"

class CommandConsole {
 public:
  static constexpr size_t kMaxLines = 49;
  static constexpr size_t kLineBufferSize = 3000;  // a line holds at most 2999 characters
  static constexpr int kKeywordCount = 12;

  CommandConsole();
  virtual ~CommandConsole();
  CommandConsole(const CommandConsole&) = delete;
  CommandConsole& operator=(const CommandConsole&) = delete;

  // Tokenizes `text` and hands the tokens and the text to OnCommand; an empty text does
  // nothing.
  virtual void Execute(const std::string& text);
  // The command handler; does nothing in the engine.
  virtual void OnCommand(const TokenList& tokens, const std::string& text);

  // Adds one line formatted with printf rules (cut at 2999 characters); the oldest lines
  // go once 50 or more are held.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Oldest first.
  const std::deque<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Token ids of "set", "inc", "dec", "erase", "toggle", "quit", "help", "sound", "play",
  // "stop", "loop", "info", in this order.
  int KeywordId(int index) const { return index >= 0 && index < kKeywordCount ? keywordIds_[index] : 0; }

 private:
  std::deque<std::string> lines_;
  int keywordIds_[kKeywordCount] = {};
  Tokenizer tokenizer_;
};
