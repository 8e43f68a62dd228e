// XML documents: the engine's own small XML library.
//
// `XML` is a document (its top-level elements under a pseudo-root, plus parse state);
// `XMLElement` is a node with a name, a text, attributes in insertion order and owned child
// elements; `XMLIterator` walks elements in document order. The parser is a forgiving
// single-pass scanner with rules of its own (it is not a full XML implementation); the writer
// has one fixed layout: the header line, CR LF line ends, a fixed indentation step.
//
// Depends on: Log (messages), Stream/FileStream (file load and save).
// Does not: validate against a schema beyond the known-name check of schema mode, decode
// entities in attribute values, or handle any character set other than 8-bit text (UTF-16
// input with a byte-order mark is narrowed to its low bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Stream;

// Deepest element nesting the parser accepts; deeper input is refused so that no walk over a
// parsed tree (destruction, writing, searching) can exhaust the stack.
inline constexpr size_t kXMLMaxDepth = 256;
// Deepest chain of "xs:include" files followed from one document.
inline constexpr int kXMLMaxIncludeDepth = 32;

// Bounds for a document that has no business being large (a settings file, a project list).
// Zero means no bound beyond the library's own. Exceeding one fails the load with one log line.
struct XMLLimits {
  size_t maxElements = 0;  // elements created from the text (declarations not counted)
  uint64_t maxBytes = 0;   // bytes of the text, as stored
};

// The header line of every written document, with its CR LF.
std::string XMLHeaderLine();

// Entity decoding as element texts use it: &lt; &amp; &gt; &apos; &quot; (any letter case)
// become their characters; every other entity, and one left open at the end, is dropped.
std::string XMLDecodeEntities(const std::string& text);

class XMLElement {
 public:
  explicit XMLElement(const std::string& name = std::string(), const std::string& text = std::string());
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;
  // Deletes the whole subtree.
  virtual ~XMLElement();

  const std::string& Name() const { return name_; }
  // With `encode` clear the stored text; set: CDATA text as "![CDATA[" text "]]", other text
  // with its five special characters written as entities.
  std::string Text(bool encode = false) const;
  // Clears the CDATA mark; with `decode` the entities of `text` are decoded first.
  void SetText(const std::string& text, bool decode = false);
  // Stores the text as given and sets the CDATA mark.
  void SetCData(const std::string& text);
  bool IsCData() const { return cdata_; }
  // The text with & < > ' " written as entities.
  std::string EncodedText() const;

  // Value of the attribute of exactly that name; empty text when absent.
  std::string Attribute(const std::string& name) const;
  // Replaces the value of an existing attribute in place, else appends the pair.
  void SetAttribute(const std::string& name, const std::string& value);
  size_t AttributeCount() const { return attributes_.size(); }
  // Empty text when the index is not below the count.
  std::string AttributeName(size_t index) const;
  std::string AttributeValue(size_t index) const;

  XMLElement* Parent() const { return parent_; }
  XMLElement* FirstChild() const { return children_.empty() ? nullptr : children_.front(); }
  const std::vector<XMLElement*>& Children() const { return children_; }
  // Takes ownership and appends. An element still held by another parent is taken out of that
  // parent first; this element itself or one of its ancestors is refused (it would make a cycle).
  void AddChild(XMLElement* child);
  // Moves all children to the end of `other`'s children.
  void MoveChildrenTo(XMLElement* other);
  // This element when its name matches, else the first match in its subtree, depth first.
  XMLElement* FindElement(const std::string& name);
  const XMLElement* FindElement(const std::string& name) const;
  // Copies name, text, CDATA mark and attributes; `deep` also clones the children. The clone
  // has no parent; the caller owns it.
  XMLElement* Clone(bool deep) const;
  // Copies name, text, CDATA mark, parent and attributes (not the children).
  void Assign(const XMLElement& other);
  // Deletes all children and empties the attribute list.
  void DeleteChildren();
  // The element and its subtree in the writer's layout, indented by its depth in the document.
  std::string ToString(int step = 2) const;

 private:
  friend class XML;
  friend class XMLIterator;

  void WriteTo(std::string& out, size_t level, int step) const;
  // Takes `child` out of the child list without deleting it; false when it is not a child.
  bool DetachChild(XMLElement* child);
  // Appends a child known to be fresh (no parent, not an ancestor): the parser's step, which
  // needs none of AddChild's checks.
  void AdoptChild(std::unique_ptr<XMLElement> child);
  // Position of `child` in the child list, found in constant time for a child of this element.
  size_t IndexOf(const XMLElement* child) const;
  // The element after `child` in the child list, null at the end or when it is not a child.
  XMLElement* ChildAfter(const XMLElement* child) const;

  std::string text_;
  bool cdata_ = false;
  XMLElement* parent_ = nullptr;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<XMLElement*> children_;
  std::string name_;
  size_t indexInParent_ = 0;  // valid while parent_ is set: stepping to a sibling is O(1)
};

class XML {
 public:
  // An empty document; schema mode also enters the built-in schema names into the
  // process-wide known-name table.
  explicit XML(bool schemaMode = false);
  XML(const XML&) = delete;
  XML& operator=(const XML&) = delete;
  ~XML();

  // Reads the file and parses it; false when it cannot be opened or does not parse, or when
  // it exceeds `limits`.
  bool LoadFile(const std::string& path, const XMLLimits& limits = XMLLimits());
  // Reads the whole stream (closing it) and parses it. Text starting with FF FE is UTF-16LE.
  bool Load(Stream& stream, const XMLLimits& limits = XMLLimits());
  // Parses text held in memory, such as scripts.
  bool Parse(const char* buffer, size_t length, const XMLLimits& limits = XMLLimits());
  // Writes to a temporary file beside `path` and renames it over `path`: a failed save leaves
  // the old file whole. A document without top-level elements is not saved (false).
  bool SaveFile(const std::string& path);
  // False when there is no top-level element, the stream is not open, or not every byte is
  // written; else writes ToString(2).
  bool Save(Stream& stream);
  // Header line, the comment list, then each top-level element; empty without elements.
  std::string ToString(int step = 2) const;

  // Appends a top-level element (ownership passes).
  void AddElement(XMLElement* element);
  // First element in document order with exactly that name.
  XMLElement* FindElement(const std::string& name) const;
  // Deletes the top-level elements and empties the declaration.
  void Clear();

  // True outside schema mode; in schema mode true when the element's name is known.
  bool IsKnownElement(const XMLElement* element) const;
  // Schema mode: "xs:element" and "xs:simpleType" with a "name" enter that name as known.
  void AddKnownType(const XMLElement* element);

  // The scanner, the tag parser and the include step of the parser; Load and Parse are the
  // entry points, these are exposed for callers that drive a parse themselves.
  bool Scan(const char* buffer, size_t length);
  bool ParseTag(const std::string& tag);
  // Loads another document and appends its top-level elements. Each file is included at most
  // once per process. Only relative paths that stay below the working folder are followed.
  bool Include(const std::string& path);

  // The pseudo-root: its children are the top-level elements.
  XMLElement& Root() { return root_; }
  const XMLElement& Root() const { return root_; }
  // Name "xml" and the attributes of the last declaration tag read.
  const XMLElement& Declaration() const { return declaration_; }
  // Comments kept from input (an unterminated comment at the end of a text); written back
  // by the writer. Emptied only when the document goes.
  const std::vector<std::string>& Comments() const { return comments_; }

 private:
  // `source` names the text in the log lines of the limits (a path, or what was parsed).
  void BeginParse(const XMLLimits& limits = XMLLimits(), const std::string& source = "text");
  bool LoadNamed(Stream& stream, const XMLLimits& limits, const std::string& source);
  // False, with its log line, when a text of `bytes` exceeds the byte limit of this parse.
  bool WithinByteLimit(uint64_t bytes) const;
  // Attaches the pending root on success, deletes it on failure; ends the parse state.
  bool EndParse(bool scanned);
  // Follows an "xs:include" element just added; on failure takes it out of the tree.
  bool FollowInclude(XMLElement* element);
  void AppendPendingText(XMLElement* element);
  // Adds a run of character data to the pending text, without its control characters.
  void AppendCharacterData(const char* text, size_t length);
  // Counts one more element of the parse; false, with its log line, past the element limit.
  bool CountElement();
  static void AddBuiltInSchemaNames();

  XMLElement root_;
  XMLElement* current_ = nullptr;
  std::unique_ptr<XMLElement> pendingRoot_;
  XMLElement declaration_;
  bool schemaMode_ = false;
  std::string pendingText_;
  std::vector<std::string> comments_;
  size_t depth_ = 0;  // open elements, the current one included
  XMLLimits limits_;  // of the parse under way
  std::string source_;  // of the parse under way
  size_t elements_ = 0;  // created by the parse under way
  bool overLimit_ = false;  // the parse ended at a limit, which has logged its own line
};

// Holds one element and steps from it.
class XMLIterator {
 public:
  explicit XMLIterator(XMLElement* element = nullptr) : element_(element) {}

  XMLElement* Current() const { return element_; }
  // Moves to the element after this one in its parent's child list; null at the end or
  // when it has no parent.
  XMLElement* NextSibling();
  // Moves to the next element in document order: first child, else next sibling, else the
  // next sibling of the nearest ancestor that has one; null at the end of the document.
  XMLElement* Next();

 private:
  XMLElement* element_;
};
