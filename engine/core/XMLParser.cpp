// The parser of the XML library: a forgiving single-pass scanner, the tag parser, schema
// mode's known-name table and "xs:include".
//
// The rules are the engine's own, not the XML standard: quotes are not tracked between '<'
// and '>', only the blank separates attribute tokens, character data below code 32 is
// dropped, and the end of the input ends the parse with success wherever it falls.
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/XML.h"
#include "engine/platform/Platform.h"

namespace {

// Process-wide, kept until the process ends, shared by every document (main thread only).
std::set<std::string>& KnownNames() {
  static std::set<std::string> names;
  return names;
}

// Absolute, normalised paths of the included files; a path enters before its file is read,
// so that a file including itself, directly or through others, ends.
std::set<std::string>& IncludedPaths() {
  static std::set<std::string> paths;
  return paths;
}

int g_includeDepth = 0;

constexpr const char kCDataStart[] = "![CDATA[";
constexpr size_t kCDataStartLength = sizeof(kCDataStart) - 1;

bool StartsWithCData(const char* text, size_t length) {
  return length >= kCDataStartLength && std::memcmp(text, kCDataStart, kCDataStartLength) == 0;
}

void TrimBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

void StripQuotes(std::string& text, char quote) {
  if (text.size() >= 2 && text.front() == quote && text.back() == quote) text = text.substr(1, text.size() - 2);
}

// Name and attributes of a tag's text. Only the blank separates tokens; a quoted run (' or ")
// is closed only by its own character, and blanks inside it do not separate.
std::unique_ptr<XMLElement> BuildElement(const std::string& t) {
  char quote = 0;
  // Advances over a token: up to the first blank outside quotes, or the end.
  auto tokenEnd = [&](size_t i) {
    for (; i < t.size(); ++i) {
      const char c = t[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == ' ') {
        break;
      }
    }
    return i;
  };

  size_t end = tokenEnd(0);
  auto element = std::make_unique<XMLElement>(t.substr(0, end));
  // The name ends at one blank; a second one starts an (empty) attribute token.
  size_t start = end + 1;
  while (start < t.size()) {
    end = tokenEnd(start);
    const size_t equals = t.find('=', start);
    if (equals == std::string::npos) {
      Log("no param set (kein '=') ");
      return nullptr;
    }
    std::string name;
    std::string value;
    if (end >= t.size()) {
      name = t.substr(start, equals - start);
      value = t.substr(equals + 1);
      start = t.size();
    } else {
      size_t runEnd = end;
      while (runEnd < t.size() && t[runEnd] == ' ') ++runEnd;
      if (equals > end) {
        Log("no param set ('=' zuweit weg)");
        return nullptr;
      }
      // The value runs to before the last blank of the run: extra blanks stay at its end.
      name = t.substr(start, equals - start);
      value = t.substr(equals + 1, runEnd - 1 - (equals + 1));
      start = runEnd;
    }
    StripQuotes(name, '"');
    StripQuotes(value, '"');
    StripQuotes(name, '\'');
    StripQuotes(value, '\'');
    element->SetAttribute(name, value);
  }
  if (quote != 0) {
    Log("Parse error - no closing '\"'");
    return nullptr;
  }
  return element;
}

// Relative, and no step up: a document's own text may not send the reader elsewhere.
bool IsConfinedPath(const std::string& nativePath) {
  if (nativePath.empty() || nativePath.front() == '/') return false;
  for (const auto& part : std::filesystem::path(nativePath))
    if (part == "..") return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entry points

void XML::BeginParse(const XMLLimits& limits, const std::string& source) {
  Clear();
  pendingRoot_.reset();
  current_ = nullptr;
  depth_ = 0;
  limits_ = limits;
  source_ = source;
  elements_ = 0;
  overLimit_ = false;
}

bool XML::EndParse(bool scanned) {
  if (scanned && pendingRoot_ != nullptr)
    root_.AdoptChild(std::move(pendingRoot_));
  pendingRoot_.reset();
  current_ = nullptr;
  depth_ = 0;
  pendingText_.clear();
  limits_ = XMLLimits();
  return scanned;
}

bool XML::WithinByteLimit(uint64_t bytes) const {
  if (limits_.maxBytes == 0 || bytes <= limits_.maxBytes) return true;
  Log("XML::Load refused %s: %llu bytes, more than the %llu allowed", source_.c_str(),
      static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(limits_.maxBytes));
  return false;
}

bool XML::Parse(const char* buffer, size_t length, const XMLLimits& limits) {
  BeginParse(limits);
  if (buffer == nullptr) {
    Log("XML::Parse no text given");
    return EndParse(false);
  }
  if (!WithinByteLimit(length)) return EndParse(false);
  return EndParse(Scan(buffer, length));
}

// ---------------------------------------------------------------------------------------------
// Scanner

bool XML::Scan(const char* buffer, size_t length) {
  pendingText_.clear();
  size_t i = 0;
  while (i < length) {
    if (buffer[i] != '<') {
      // Character data up to the next tag, in one piece; controls are dropped.
      const void* found = std::memchr(buffer + i, '<', length - i);
      const size_t runEnd = found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - buffer) : length;
      AppendCharacterData(buffer + i, runEnd - i);
      i = runEnd;
      continue;
    }

    const size_t start = i + 1;
    const bool cdata = StartsWithCData(buffer + start, length - start);
    if (!cdata && start < length && buffer[start] == '!') {
      // Comments and declarations: skipped up to the first '>' outside brackets.
      int brackets = 0;
      size_t j = start;
      for (; j < length; ++j) {
        if (buffer[j] == '[') {
          ++brackets;
        } else if (buffer[j] == ']') {
          --brackets;
        } else if (buffer[j] == '>' && brackets == 0) {
          break;
        }
      }
      if (j >= length) {
        comments_.emplace_back(buffer + start, length - start);
        return true;
      }
      i = j + 1;
      continue;
    }

    size_t j = start;
    if (cdata) {
      // Inside a CDATA section every character up to the first "]]" belongs to it.
      const char* close = nullptr;
      for (size_t k = start + kCDataStartLength; k + 1 < length; ++k) {
        if (buffer[k] == ']' && buffer[k + 1] == ']') {
          close = buffer + k;
          break;
        }
      }
      if (close == nullptr) return true;
      j = static_cast<size_t>(close - buffer) + 2;
    }
    for (; j < length && buffer[j] != '>'; ++j) {
      if (buffer[j] == '<') {
        const std::string tag(buffer + start, j - start);
        Log("Parse Error: Tag not closed %s", tag.c_str());
        return false;
      }
    }
    if (j >= length) return true;  // a tag cut off by the end of the input is dropped

    const std::string tag(buffer + start, j - start);
    if (!ParseTag(tag)) {
      // A limit has said why in its own line.
      if (!overLimit_) Log("Error parsing tag (%s)", tag.c_str());
      return false;
    }
    pendingText_.clear();
    i = j + 1;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Tag parser

void XML::AppendCharacterData(const char* text, size_t length) {
  const char* end = text + length;
  while (text < end) {
    const char* run = text;
    while (text < end && static_cast<unsigned char>(*text) >= 32) ++text;
    pendingText_.append(run, static_cast<size_t>(text - run));
    while (text < end && static_cast<unsigned char>(*text) < 32) ++text;
  }
}

void XML::AppendPendingText(XMLElement* element) {
  // Each piece of character data is decoded once, as it arrives, so that an entity produced
  // by decoding an earlier piece is never decoded a second time. Appended in place: an
  // element with many pieces of text costs their length, not its square.
  element->cdata_ = false;
  if (!pendingText_.empty()) element->text_ += XMLDecodeEntities(pendingText_);
}

bool XML::CountElement() {
  ++elements_;
  if (limits_.maxElements == 0 || elements_ <= limits_.maxElements) return true;
  Log("XML::Load refused %s: more than %zu elements", source_.c_str(), limits_.maxElements);
  overLimit_ = true;
  return false;
}

bool XML::ParseTag(const std::string& tag) {
  if (tag.empty()) {
    Log("XML::ParseTag empty tag");
    return false;
  }
  if (tag.size() > 2 && tag.find("!--") != std::string::npos) return true;
  TrimBlanks(pendingText_);

  std::string t = tag;
  const bool declaration = t.front() == '?';
  if (declaration) {
    t = t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string();
    if (t.compare(0, 3, "xml") != 0) {
      Log("XML::ParseTag no xml signature");
      return false;
    }
  }
  bool closing = false;
  bool selfClosing = false;
  if (!t.empty() && t.front() == '/') {
    closing = true;
    t.erase(0, 1);
  }
  if (!t.empty() && t.back() == '/') {
    selfClosing = true;
    t.pop_back();
  }
  if (t.empty()) return false;

  if (t.compare(0, kCDataStartLength, kCDataStart) == 0) {
    if (t.size() < kCDataStartLength + 2 || t.compare(t.size() - 2, 2, "]]") != 0) {
      Log("XML::ParseTag CDATA not closed correctly");
      return false;
    }
    if (current_ == nullptr) {
      Log("XML::ParseTag CDATA without enclosing element");
      return false;
    }
    current_->SetCData(t.substr(kCDataStartLength, t.size() - kCDataStartLength - 2));
    return true;
  }

  // Owned here until the tree takes it; every refusal below frees it on return.
  std::unique_ptr<XMLElement> element = BuildElement(t);
  if (element == nullptr) return false;
  if (!IsKnownElement(element.get())) {
    Log("Unknown element type %s", element->Name().c_str());
    return false;
  }

  if (declaration) {
    declaration_.Assign(*element);
    return true;
  }

  // A tag with a slash at both ends ("</a/>") counts as self-closing, as it always has.
  if (current_ != nullptr && closing && !selfClosing) {
    if (element->Name() != current_->Name()) {
      Log("mismatching closed tag! (%s != %s)", current_->Name().c_str(), element->Name().c_str());
      return false;
    }
    if (!current_->IsCData() && !pendingText_.empty()) AppendPendingText(current_);
    current_ = current_->Parent();
    --depth_;
    return true;
  }
  if (!CountElement()) return false;
  if (current_ != nullptr && depth_ >= kXMLMaxDepth) {
    Log("XML::ParseTag elements nested deeper than %zu (%s)", kXMLMaxDepth, element->Name().c_str());
    return false;
  }

  XMLElement* added = element.get();
  if (current_ == nullptr) {
    // A new top-level element replaces one that has already closed.
    pendingRoot_ = std::move(element);
    current_ = added;
    depth_ = 1;
    AddKnownType(added);
  } else if (selfClosing) {
    current_->AdoptChild(std::move(element));
    AddKnownType(added);
  } else {
    AppendPendingText(current_);
    pendingText_.clear();
    AddKnownType(added);
    current_->AdoptChild(std::move(element));
    current_ = added;
    ++depth_;
  }
  return FollowInclude(added);
}

// ---------------------------------------------------------------------------------------------
// Schema mode and includes

void XML::AddBuiltInSchemaNames() {
  static const char* const kNames[] = {
      "xml",           "xs:schema",         "xs:include",       "xs:element",       "xs:attribute",
      "xs:attributeGroup", "xs:anyAttribute", "xs:annotation",  "xs:documentation", "xs:restriction",
      "xs:extension",  "xs:pattern",        "xs:complexContent", "xs:simpleContent", "xs:complexType",
      "xs:simpleType", "xs:any",            "xs:sequence",      "xs:length",        "xs:enumeration",
      "xs:totalDigits", "xs:fractionDigits", "xs:minInclusive", "xs:maxInclusive",  "xs:minLength",
      "xs:maxLength"};
  for (const char* name : kNames) KnownNames().insert(name);
}

bool XML::IsKnownElement(const XMLElement* element) const {
  if (!schemaMode_) return true;
  return element != nullptr && KnownNames().count(element->Name()) != 0;
}

void XML::AddKnownType(const XMLElement* element) {
  if (!schemaMode_ || element == nullptr) return;
  if (element->Name() != "xs:element" && element->Name() != "xs:simpleType") return;
  const std::string name = element->Attribute("name");
  if (name.empty()) return;
  KnownNames().insert(name);
  Log("AddKnownType %s", name.c_str());
}

bool XML::FollowInclude(XMLElement* element) {
  if (element->Name() != "xs:include") return true;
  const std::string location = element->Attribute("schemaLocation");
  if (location.empty() || Include(location)) return true;

  Log("xs::include (%s) failed", location.c_str());
  // Taken out of the tree into this owner, and deleted with it once.
  std::unique_ptr<XMLElement> removed;
  if (element == pendingRoot_.get()) {
    removed = std::move(pendingRoot_);
    current_ = nullptr;
    depth_ = 0;
  } else {
    if (element == current_) {
      current_ = element->Parent();
      --depth_;
    }
    element->Parent()->DetachChild(element);
    removed.reset(element);
  }
  return false;
}

bool XML::Include(const std::string& path) {
  const std::string native = ToNativePath(path);
  if (!IsConfinedPath(native)) {
    Log("XML::Include refused %s: only relative paths below the working folder are followed", path.c_str());
    return false;
  }
  const std::string key = platform::AbsolutePath(native);
  if (key.empty()) {
    Log("XML::Include cannot resolve %s", path.c_str());
    return false;
  }
  if (IncludedPaths().count(key) != 0) return true;
  if (g_includeDepth >= kXMLMaxIncludeDepth) {
    Log("XML::Include includes nested deeper than %d (%s)", kXMLMaxIncludeDepth, path.c_str());
    return false;
  }

  IncludedPaths().insert(key);
  XML included(false);
  ++g_includeDepth;
  const bool loaded = included.LoadFile(path);
  --g_includeDepth;
  if (!loaded) {
    IncludedPaths().erase(key);
    return false;
  }
  included.root_.MoveChildrenTo(&root_);
  return true;
}
