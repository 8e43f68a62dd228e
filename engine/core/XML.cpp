// XML document and element model, lookups, entity handling and the writer.
//
// The parser lives in XMLParser.cpp, file and stream input and output in XMLFile.cpp.
#include "engine/core/XML.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Appends in place rather than returning, so the writer builds a whole document in one string; the
// five characters match EncodedText's.
void AppendEncoded(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

}  // namespace

std::string XMLHeaderLine() { return "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"; }

std::string XMLDecodeEntities(const std::string& text) {
  static const struct {
    const char* entity;
    char character;
  } kEntities[] = {{"&LT;", '<'}, {"&AMP;", '&'}, {"&GT;", '>'}, {"&APOS;", '\''}, {"&QUOT;", '"'}};

  std::string out;
  out.reserve(text.size());
  std::string entity;
  bool inEntity = false;
  for (char c : text) {
    if (inEntity) {
      entity += c;
      // An entity runs from '&' through the first ';', and nothing else ends it. "a&lt;b" gives
      // "a<b", while in "&x & y;" everything from the first '&' is one unknown entity and is
      // dropped.
      if (c != ';') continue;
      inEntity = false;
      for (const auto& known : kEntities) {
        if (CompareNoCase(entity, known.entity) == 0) {
          out += known.character;
          break;
        }
      }
    } else if (c == '&') {
      inEntity = true;
      // The '&' starts the collected text so that the comparison sees the whole "&...;" form.
      entity.assign(1, c);
    } else {
      out += c;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// XMLElement

XMLElement::XMLElement(const std::string& name, const std::string& text) : text_(text), name_(name) {}

// Each child's own destructor deletes its subtree first, so the tree goes depth first. For parsed
// trees the recursion is bounded by the parser's nesting limit.
XMLElement::~XMLElement() {
  for (XMLElement* child : children_) delete child;
  children_.clear();
  attributes_.clear();
}

std::string XMLElement::Text(bool encode) const {
  if (!encode) return text_;
  if (cdata_) return "![CDATA[" + text_ + "]]";
  return EncodedText();
}

// For example, SetText("a&amp;b", true) stores "a&b", and Text(true) then gives "a&amp;b" again.
void XMLElement::SetText(const std::string& text, bool decode) {
  cdata_ = false;
  text_ = decode ? XMLDecodeEntities(text) : text;
}

void XMLElement::SetCData(const std::string& text) {
  text_ = text;
  cdata_ = true;
}

std::string XMLElement::EncodedText() const {
  std::string out;
  out.reserve(text_.size());
  AppendEncoded(out, text_);
  return out;
}

// SetAttribute never appends a second pair of the same name, so the first match is the only one.
std::string XMLElement::Attribute(const std::string& name) const {
  for (const auto& [key, value] : attributes_)
    if (key == name) return value;
  return std::string();
}

// Replacing in place keeps the pair's position, so AttributeName indices and the written order
// stay unchanged.
void XMLElement::SetAttribute(const std::string& name, const std::string& value) {
  for (auto& [key, stored] : attributes_) {
    if (key == name) {
      stored = value;
      return;
    }
  }
  attributes_.emplace_back(name, value);
}

std::string XMLElement::AttributeName(size_t index) const {
  return index < attributes_.size() ? attributes_[index].first : std::string();
}

std::string XMLElement::AttributeValue(size_t index) const {
  return index < attributes_.size() ? attributes_[index].second : std::string();
}

void XMLElement::AddChild(XMLElement* child) {
  if (child == nullptr) return;
  // The walk runs up from this element through its ancestors; attaching any of them would make a
  // parent_ chain loop and every recursive walk endless.
  for (const XMLElement* p = this; p != nullptr; p = p->parent_) {
    if (p == child) {
      Log("XMLElement::AddChild refused: %s would become its own descendant", child->name_.c_str());
      return;
    }
  }
  // An element must sit in only one child list; otherwise two parents would each delete it.
  if (child->parent_ != nullptr) child->parent_->DetachChild(child);
  child->parent_ = this;
  // The stored index is the position the child takes, read before push_back.
  child->indexInParent_ = children_.size();
  children_.push_back(child);
}

// No null or cycle check is made here; ownership moves from the unique_ptr into children_, and the
// destructor frees it.
void XMLElement::AdoptChild(std::unique_ptr<XMLElement> child) {
  child->parent_ = this;
  child->indexInParent_ = children_.size();
  children_.push_back(child.release());
}

size_t XMLElement::IndexOf(const XMLElement* child) const {
  // The fast path holds only while the stored index still points at this child. Otherwise a linear
  // search returns children_.size() when it is absent, which callers read as "not a child".
  if (child->parent_ == this && child->indexInParent_ < children_.size() &&
      children_[child->indexInParent_] == child)
    return child->indexInParent_;
  const auto it = std::find(children_.begin(), children_.end(), child);
  return static_cast<size_t>(it - children_.begin());
}

void XMLElement::MoveChildrenTo(XMLElement* other) {
  if (other == nullptr || other == this) return;
  // If `other` lies inside this subtree, a moved child would become an ancestor of its new parent.
  for (const XMLElement* p = other; p != nullptr; p = p->parent_) {
    if (p == this) {
      Log("XMLElement::MoveChildrenTo refused: %s lies inside %s", other->name_.c_str(), name_.c_str());
      return;
    }
  }
  for (XMLElement* child : children_) {
    child->parent_ = other;
    // Indices continue from `other`'s count: with two children there, three moved ones get 2, 3
    // and 4.
    child->indexInParent_ = other->children_.size();
    other->children_.push_back(child);
  }
  // The pointers now belong to `other`; the list is only emptied, never deleted.
  children_.clear();
}

XMLElement* XMLElement::FindElement(const std::string& name) {
  // The const_cast is valid because this object was reached through a non-const pointer.
  return const_cast<XMLElement*>(static_cast<const XMLElement*>(this)->FindElement(name));
}

const XMLElement* XMLElement::FindElement(const std::string& name) const {
  if (name_ == name) return this;
  for (const XMLElement* child : children_)
    if (const XMLElement* found = child->FindElement(name)) return found;
  return nullptr;
}

XMLElement* XMLElement::Clone(bool deep) const {
  auto* copy = new XMLElement(name_, text_);
  copy->cdata_ = cdata_;
  copy->attributes_ = attributes_;
  if (deep)
    for (const XMLElement* child : children_) copy->AddChild(child->Clone(true));
  return copy;
}

// Children and indexInParent_ are left as they are. Clear uses this with a default element to
// empty the declaration's name, text, parent and attributes.
void XMLElement::Assign(const XMLElement& other) {
  if (&other == this) return;
  name_ = other.name_;
  text_ = other.text_;
  cdata_ = other.cdata_;
  parent_ = other.parent_;
  attributes_ = other.attributes_;
}

// The name and text stay. Clear calls this on the pseudo-root.
void XMLElement::DeleteChildren() {
  for (XMLElement* child : children_) delete child;
  children_.clear();
  attributes_.clear();
}

bool XMLElement::DetachChild(XMLElement* child) {
  const size_t index = IndexOf(child);
  if (index >= children_.size()) return false;
  children_.erase(children_.begin() + ptrdiff_t(index));
  // Later entries shift down by one, so their indices are rewritten. Removing index 1 of 4
  // renumbers the old 2 and 3 to 1 and 2.
  for (size_t i = index; i < children_.size(); ++i) children_[i]->indexInParent_ = i;
  // The detached child is not deleted; whoever called this now owns it.
  child->parent_ = nullptr;
  return true;
}

XMLElement* XMLElement::ChildAfter(const XMLElement* child) const {
  // For an element that is not a child, IndexOf gives the size, so next exceeds it and the result
  // is null.
  const size_t next = IndexOf(child) + 1;
  return next < children_.size() ? children_[next] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writer

std::string XMLElement::ToString(int step) const {
  // A top-level element has one ancestor, the pseudo-root, and is not indented.
  size_t ancestors = 0;
  for (const XMLElement* p = parent_; p != nullptr; p = p->parent_) ++ancestors;
  std::string out;
  // For example, a grandchild of a top-level element has three ancestors, so it is written at
  // level 2, which is four blanks with step 2.
  WriteTo(out, ancestors > 0 ? ancestors - 1 : 0, step);
  return out;
}

void XMLElement::WriteTo(std::string& out, size_t level, int step) const {
  // A step of zero or less writes no indentation at any level.
  const std::string indent(step > 0 ? level * static_cast<size_t>(step) : 0, ' ');
  out += indent;
  out += '<';
  out += name_;
  if (!attributes_.empty()) {
    if (!name_.empty()) out += ' ';
    for (size_t i = 0; i < attributes_.size(); ++i) {
      const auto& [key, value] = attributes_[i];
      if (i > 0) out += ' ';
      // Values are written as stored. One holding a double quote goes between apostrophes
      // so that the parser reads it back; one holding both kinds cannot be read back at all.
      const bool apostrophes =
          value.find('"') != std::string::npos && value.find('\'') == std::string::npos;
      const char quote = apostrophes ? '\'' : '"';
      out += key;
      out += '=';
      out += quote;
      out += value;
      out += quote;
    }
  }
  // A leaf is written on one line: no text gives "<a />", and the text "x<y" gives
  // "<a>x&lt;y</a>".
  if (children_.empty()) {
    if (text_.empty()) {
      out += " />";
    } else {
      out += '>';
      AppendEncoded(out, text_);
      out += "</" + name_ + ">";
    }
    out += kLineEnd;
    return;
  }
  // With children, the element's text follows the start tag on the same line, the children come
  // one level deeper, and the end tag repeats the opening indentation.
  out += '>';
  AppendEncoded(out, text_);
  out += kLineEnd;
  for (const XMLElement* child : children_) child->WriteTo(out, level + 1, step);
  out += indent;
  out += "</" + name_ + ">";
  out += kLineEnd;
}

std::string XML::ToString(int step) const {
  if (root_.children_.empty()) return std::string();
  std::string out = XMLHeaderLine();
  // Comments are written as stored, without encoding.
  for (const std::string& comment : comments_) {
    out += "<!-- ";
    out += comment;
    out += " -->";
    out += kLineEnd;
  }
  for (const XMLElement* element : root_.children_) element->WriteTo(out, 0, step);
  return out;
}

// ---------------------------------------------------------------------------------------------
// XML document

XML::XML(bool schemaMode) : schemaMode_(schemaMode) {
  // The names go into a table shared by the process, so they outlast this document.
  if (schemaMode_) AddBuiltInSchemaNames();
}

XML::~XML() {
  Clear();
  // This frees a top-level element left from a parse that never reached EndParse.
  pendingRoot_.reset();
  current_ = nullptr;
  comments_.clear();
}

// AddChild's checks apply, so an element still held elsewhere is taken from its old parent.
void XML::AddElement(XMLElement* element) { root_.AddChild(element); }

XMLElement* XML::FindElement(const std::string& name) const {
  // The pseudo-root itself is never matched; each top-level subtree is searched in order.
  for (XMLElement* element : root_.children_)
    if (XMLElement* found = element->FindElement(name)) return found;
  return nullptr;
}

void XML::Clear() {
  root_.DeleteChildren();
  XMLElement empty;
  declaration_.Assign(empty);
}

// ---------------------------------------------------------------------------------------------
// XMLIterator

XMLElement* XMLIterator::NextSibling() {
  if (element_ == nullptr) return nullptr;
  // Top-level elements have the pseudo-root as their parent, so this also steps between them.
  element_ = element_->parent_ != nullptr ? element_->parent_->ChildAfter(element_) : nullptr;
  return element_;
}

XMLElement* XMLIterator::Next() {
  if (element_ == nullptr) return nullptr;
  if (!element_->children_.empty()) return element_ = element_->children_.front();
  // The climb stops at the pseudo-root, which has no parent. From the last element of the last
  // top-level subtree, no ancestor has a following sibling, so the result is null.
  for (const XMLElement* e = element_; e != nullptr && e->parent_ != nullptr; e = e->parent_) {
    if (XMLElement* sibling = e->parent_->ChildAfter(e)) return element_ = sibling;
  }
  return element_ = nullptr;
}
