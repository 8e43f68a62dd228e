// TerminalScript: the little language of the terminals' menus, read from a world's extradata.
//
// A script names screens, each with a title ("Label") and up to four buttons ("Choice", whose
// attributes say what a click does), and may demand a login word first ("Login"). Captions
// may depend on story variables through bracket blocks: [Name=Value:Text] appends Text when
// the variable Name holds Value.
//
// Scripts are level data written by hand, so every reader here takes any text: broken XML,
// unclosed brackets and oversized scripts are logged and leave a usable (possibly empty)
// result. The state that shows the screens is GSTerminal; this file knows no GUI.
//
// Depends on: engine/core (XML, ParamMap, Log).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ParamMap.h"

struct TerminalScreen {
  std::string name;
  std::vector<ParamMap> choices;  // in document order
  std::string title;
};

using TerminalScreens = std::map<std::string, TerminalScreen>;

struct TerminalScript {
  TerminalScreens screens;
  bool hasLogin = false;
  std::string loginWord;
  std::string systemName;
};

namespace terminal_limits {
// A script is a few screens of menu; anything far larger is not a terminal script. Within it
// names, values and captions are as long as the level writes them.
inline constexpr size_t kMaxScriptBytes = 256 * 1024;
inline constexpr size_t kMaxScriptElements = 4096;
}  // namespace terminal_limits

// Reads `text` (the script without its wrapping "Script" element) into `script`, which is
// emptied first. False, with "Error parsing terminal script!" logged, when the wrapped text is
// not well-formed or exceeds the bounds; the script then has no screens.
bool LoadTerminalScript(const std::string& text, TerminalScript& script);

// The caption with its bracket blocks resolved against the story variables. An unclosed
// bracket ends the caption before the plain text that precedes it (one log line).
std::string ParseText(const std::string& text, const ParamMap& storyVariables);
