// The terminal script reader and the caption substitution.
#include "game/screens/TerminalScript.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"

namespace {

// A screen's Name attribute is its key. Each Choice becomes one map holding all of its attributes
// plus "Button" for its text. A Label sets the title, and a later Label in the same screen
// overwrites an earlier one.
void ReadScreen(const XMLElement& element, TerminalScreens& screens) {
  TerminalScreen screen;
  screen.name = element.Attribute("Name");
  for (const XMLElement* child : element.Children()) {
    if (child->Name() == "Choice") {
      ParamMap choice;
      for (size_t i = 0; i < child->AttributeCount(); ++i)
        choice[child->AttributeName(i)] = child->AttributeValue(i);
      // "Button" is written after the attributes, so an attribute of that name is replaced by the
      // element's text.
      choice["Button"] = child->Text(false);
      screen.choices.push_back(std::move(choice));
    } else if (child->Name() == "Label") {
      screen.title = child->Text(false);
    }
  }
  // A later screen of the same name replaces the earlier one whole.
  const std::string name = screen.name;
  screens[name] = std::move(screen);
}

// The block between one pair of brackets: its conditional text when the variable matches.
std::string ResolveBlock(const std::string& block, const ParamMap& storyVariables) {
  // Both markers are found from the start of the block. The text starts after the first colon, so
  // later colons stay in it: "Door=1:a:b" gives the name "Door", the value "1" and the text "a:b".
  const size_t equals = block.find('=');
  const size_t colon = block.find(':');
  if (equals == std::string::npos || colon == std::string::npos) return std::string();
  const std::string name = block.substr(0, equals);
  const size_t valueEnd = block.find(':', equals + 1);
  const std::string value = block.substr(equals + 1, valueEnd == std::string::npos
                                                         ? std::string::npos
                                                         : valueEnd - equals - 1);
  const std::string conditional = block.substr(colon + 1);
  const int32_t wanted = static_cast<int32_t>(StringToInt(value, 10));
  return ParamMap::GetInt(storyVariables, name) == wanted ? conditional : std::string();
}

}  // namespace

bool LoadTerminalScript(const std::string& text, TerminalScript& script) {
  // The script is reset before anything is checked, so it is empty after every failure.
  script = TerminalScript();
  const std::string wrapped = XMLHeaderLine() + "<Script>" + text + "</Script>";
  XMLLimits limits;
  limits.maxBytes = terminal_limits::kMaxScriptBytes;
  limits.maxElements = terminal_limits::kMaxScriptElements;
  XML document;
  // The byte bound is checked on the caller's text, while the parser's bound applies to the
  // wrapped text.
  if (text.size() > terminal_limits::kMaxScriptBytes ||
      !document.Parse(wrapped.data(), wrapped.size(), limits)) {
    Log("Error parsing terminal script!");
    return false;
  }
  const XMLElement* root = document.FindElement("Script");
  if (root == nullptr) return true;
  for (const XMLElement* child : root->Children()) {
    if (child->Name() == "Screen") {
      ReadScreen(*child, script.screens);
    } else if (child->Name() == "Login") {
      // If a script has several Login elements, the last one sets all three fields.
      script.hasLogin = true;
      script.loginWord = child->Text(false);
      script.systemName = child->Attribute("System");
    }
  }
  return true;
}

std::string ParseText(const std::string& text, const ParamMap& storyVariables) {
  std::string result;
  size_t pos = 0;
  while (true) {
    const size_t open = text.find('[', pos);
    if (open == std::string::npos) {
      result.append(text, pos, std::string::npos);
      return result;
    }
    // The block ends at the first ']' after '[', so "[a[b]" gives the block "a[b". For example,
    // "Power [Gen=1:on]" becomes "Power on" when Gen is 1 and "Power " otherwise.
    const size_t close = text.find(']', open + 1);
    if (close == std::string::npos) {
      Log("Fehler bei ParseText, missing closing bracket");
      return result;
    }
    result.append(text, pos, open - pos);
    result += ResolveBlock(text.substr(open + 1, close - open - 1), storyVariables);
    pos = close + 1;
  }
}
