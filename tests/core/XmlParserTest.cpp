/*
 * Table-driven tests of the XML parser. Each accepted case parses a string and compares the tree,
 * turned into text by XmlDump, with an expected string. Each refused case checks that parsing
 * fails, that the log holds the expected lines, and that no tree is left behind. Further tests
 * cover the declaration and comment lists, a null buffer, the nesting depth, the element and byte
 * limits, and long flat lists walked with XMLIterator. The rest cover text split by children,
 * sibling steps after children move, and schema mode, where element names must be known before
 * they are used.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/XmlDump.h"
#include "engine/core/XML.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

// Passes the string's size along with its data, so the parser reads exactly the string's bytes;
// most tests parse through this helper, and the limit tests call Parse with an explicit XMLLimits.
bool ParseText(XML& doc, const std::string& text) { return doc.Parse(text.data(), text.size()); }

// One input the parser must accept: a label that also names the generated test, the input text,
// and the expected dump.
struct Accepted {
  const char* what;
  std::string input;
  std::string tree;
};

// Lets gtest print a failing parameter as its label, input and expected tree instead of as raw
// struct bytes.
void PrintTo(const Accepted& c, std::ostream* os) {
  *os << c.what << ": " << testing::PrintToString(c.input) << " -> " << testing::PrintToString(c.tree);
}

// In the dump, an element is its name, then its attributes as [name=value,...], then its text in
// double quotes, then #cdata when that text came from a CDATA section, then its children in
// braces. The expected strings record the parser's behaviour rule by rule, so a change to any rule
// shows up as one named failing case.
const Accepted kAccepted[] = {
    {"quotes of both kinds, entity in text", "<a x='1' y=\"2\">hi &amp; bye</a>", "a[x=1,y=2]\"hi & bye\""},
    {"text before a self-closing child is lost", "<a>x<b/>y</a>", "a\"y\"{b}"},
    {"outer blanks trimmed, inner kept", "<a>  two words  </a>", "a\"two words\""},
    {"tabs, CR and LF in content vanish", "<a>one\ttwo\r\nthree</a>", "a\"onetwothree\""},
    {"CDATA keeps < and sets the mark", "<a><![CDATA[1 < 2]]></a>", "a\"1 < 2\"#cdata"},
    {"CDATA may hold ]] before its end", "<a><![CDATA[x]]y]]></a>", "a\"x]]y\"#cdata"},
    {"CDATA replaces text before it; text after is lost", "<a>pre<![CDATA[x]]>post</a>", "a\"x\"#cdata"},
    {"only the last closed top-level element stays", "<a></a><b></b>", "b"},
    {"a self-closing top-level element stays open", "<a/><b/>", "a{b}"},
    {"a closing tag first opens a top-level element", "</a><b/>", "a{b}"},
    {"a comment ends at its first >", "<a><!-- x > y --></a>", "a\"y -->\""},
    {"DOCTYPE with brackets skipped as a whole", "<!DOCTYPE a [<!ENTITY e 'v'>]><a/>", "a"},
    {"writer's empty-element form", "<a x=\"1\" />", "a[x=1]"},
    {"a repeated name keeps its place and its last value", "<a x='1' y='2' x='3'/>", "a[x=3,y=2]"},
    {"blanks and the other quote inside a quoted value", "<a t='say \"hi there\"'/>", "a[t=say \"hi there\"]"},
    {"extra blanks between attributes stay with the value", "<a x='1'  y='2'/>", "a[x='1' ,y=2]"},
    {"unquoted values", "<a x=1 y=two/>", "a[x=1,y=two]"},
    {"entities in attribute values are kept as written", "<a x='&amp;'/>", "a[x=&amp;]"},
    {"entity table", "<a>&lt;b&gt;&Amp;&#65;;</a>", "a\"<b>&;\""},
    {"entity left open at the end of the text is dropped", "<a>fish &amp chips</a>", "a\"fish \""},
    {"each piece of text is decoded once", "<a>&amp;lt;<b></b></a>", "a\"&lt;\"{b}"},
    {"text on both sides of a child joins", "<a>x &amp;<b></b>lt; y</a>", "a\"x &lt; y\"{b}"},
    {"an ignored !-- tag", "<a><b !-- c/>z</a>", "a\"z\""},
    {"characters 128 to 255 are text", "<a>\xE4\xF6\xFC</a>", "a\"\xE4\xF6\xFC\""},
    {"a stray > in content is text", "<a>1 > 0</a>", "a\"1 > 0\""},
    {"slashes at both ends make a self-closing child", "<a></b/></a>", "a{b}"},
    // The end of the input ends the parse with success wherever it falls.
    {"elements still open", "<a><b>", "a{b}"},
    {"inside an open tag", "<a><b x='1'", "a"},
    {"text never closed", "<a>text", "a"},
    {"inside a CDATA section", "<a><![CDATA[abc", "a"},
    {"empty input", "", ""},
    {"only text", "just words", ""},
};

// Empty fixture; each instance reads its one Accepted row through GetParam.
class XmlParserAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(XmlParserAccepts, BuildsTheTree) {
  XML doc;
  LogCapture log;
  // On failure, the message shows how many lines the parser logged, which hints at what it
  // complained about.
  EXPECT_TRUE(ParseText(doc, GetParam().input)) << log.Lines().size();
  EXPECT_EQ(XmlDump(doc), GetParam().tree);
}

// CaseName turns the row's index and label into the instance name, so a failure names the rule it
// broke.
INSTANTIATE_TEST_SUITE_P(Rules, XmlParserAccepts, testing::ValuesIn(kAccepted),
                         [](const testing::TestParamInfo<Accepted>& info) {
                           return CaseName(info.index, info.param.what);
                         });

// One input the parser must refuse, with the log lines it must produce.
struct Refused {
  std::string input;
  std::string reason;  // the tag parser's or scanner's own line
  std::string tag;     // the tag named by "Error parsing tag", empty when the scanner fails
};

// Adds the tag only when a row has one, so scanner-failure rows print without an empty tag part.
void PrintTo(const Refused& c, std::ostream* os) {
  *os << testing::PrintToString(c.input) << " fails with " << testing::PrintToString(c.reason);
  if (!c.tag.empty()) *os << " in tag " << testing::PrintToString(c.tag);
}

// The tag column is the text between < and > as written: "/a" for a closing tag, and "a x='1' y"
// with its attributes included.
const Refused kRefused[] = {
    {"<a><b</a>", "Parse Error: Tag not closed b", ""},
    {"<a><></a>", "XML::ParseTag empty tag", ""},
    {"<?foo?><a/>", "XML::ParseTag no xml signature", "?foo?"},
    {"<a><![CDATA[x]]y></a>", "XML::ParseTag CDATA not closed correctly", "![CDATA[x]]y"},
    {"<![CDATA[x]]>", "XML::ParseTag CDATA without enclosing element", "![CDATA[x]]"},
    {"<a x>", "no param set (kein '=') ", "a x"},
    {"<a x='1' y>", "no param set (kein '=') ", "a x='1' y"},
    {"<a x= 1>", "no param set (kein '=') ", "a x= 1"},
    {"<a  x='1'>", "no param set ('=' zuweit weg)", "a  x='1'"},
    {"<a x ='1'>", "no param set ('=' zuweit weg)", "a x ='1'"},
    {"<a x= 1 y=2>", "no param set ('=' zuweit weg)", "a x= 1 y=2"},
    {"<a x='1>", "Parse error - no closing '\"'", "a x='1"},
    {"<a t=\"x'/>", "Parse error - no closing '\"'", "a t=\"x'/"},
    {"<a><b></a>", "mismatching closed tag! (b != a)", "/a"},
    {"<a>text</>", "Error parsing tag (/)", "/"},
};

class XmlParserRefuses : public testing::TestWithParam<Refused> {};

TEST_P(XmlParserRefuses, FailsWithItsLineAndKeepsNothing) {
  XML doc;
  // A first successful parse fills the document, so the empty dump at the end shows that a failed
  // parse also discards an earlier tree.
  ASSERT_TRUE(ParseText(doc, "<old/>"));
  // Created after the setup parse, so the setup's output is not among the lines searched.
  LogCapture log;
  EXPECT_FALSE(ParseText(doc, GetParam().input));
  EXPECT_TRUE(log.Contains(GetParam().reason)) << GetParam().input;
  if (!GetParam().tag.empty()) {
    EXPECT_TRUE(log.Contains("Error parsing tag (" + GetParam().tag + ")")) << GetParam().input;
  }
  EXPECT_EQ(XmlDump(doc), "");
}

INSTANTIATE_TEST_SUITE_P(Rules, XmlParserRefuses, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<Refused>& info) {
                           // The index keeps the names apart where several rows share one reason,
                           // as the "no param set" rows do.
                           return CaseName(info.index, info.param.reason);
                         });

TEST(XmlParser, ExactLinesOfAScannerFailure) {
  XML doc;
  LogCapture log;
  EXPECT_FALSE(ParseText(doc, "<a x>"));
  // A scanner failure produces exactly two lines: its own, then the tag line, each ending in a
  // newline; the blank before the newline in the first line is part of the expected text.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "no param set (kein '=') \n");
  EXPECT_EQ(log.Lines()[1], "Error parsing tag (a x)\n");
}

TEST(XmlParser, DeclarationIsKeptApartFromTheElements) {
  XML doc;
  // XMLHeaderLine supplies the declaration; its name, version and encoding are read back, and the
  // dump shows that it is not one of the elements.
  ASSERT_TRUE(ParseText(doc, XMLHeaderLine() + "<a/>"));
  EXPECT_EQ(doc.Declaration().Name(), "xml");
  EXPECT_EQ(doc.Declaration().Attribute("version"), "1.0");
  EXPECT_EQ(doc.Declaration().Attribute("encoding"), "ISO-8859-1");
  EXPECT_EQ(XmlDump(doc), "a");

  // A second parse on the same document clears the declaration (it has no attributes left) as well
  // as the tree.
  ASSERT_TRUE(ParseText(doc, "<b/>"));
  EXPECT_EQ(doc.Declaration().AttributeCount(), 0u) << "a new parse replaces the declaration";
  EXPECT_EQ(XmlDump(doc), "b");
}

TEST(XmlParser, UnterminatedCommentGoesToTheCommentListAndStaysAcrossParses) {
  XML doc;
  // A comment with no closing marker runs to the end of the input and is still accepted; its
  // stored text starts after the < and has no end marker.
  ASSERT_TRUE(ParseText(doc, "<a/><!-- never closed"));
  ASSERT_EQ(doc.Comments().size(), 1u);
  EXPECT_EQ(doc.Comments()[0], "!-- never closed");
  EXPECT_EQ(XmlDump(doc), "a");

  // Unlike the declaration, comments are not cleared by a new parse: the second unclosed comment
  // is added to the list, giving two.
  ASSERT_TRUE(ParseText(doc, "<b/><!-- second"));
  EXPECT_EQ(doc.Comments().size(), 2u);
}

TEST(XmlParser, NullBufferFails) {
  XML doc;
  ASSERT_TRUE(ParseText(doc, "<a/>"));
  LogCapture log;
  // A null buffer with a nonzero size fails, logs exactly one line, and still empties the document
  // filled just before.
  EXPECT_FALSE(doc.Parse(nullptr, 5));
  EXPECT_EQ(doc.Root().FirstChild(), nullptr);  // the earlier document is gone
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"XML::Parse no text given\n"});
}

TEST(XmlParser, NestingIsBoundedAtTheLimit) {
  // Builds depth opening tags and never closes them, which the parser accepts, optionally with a
  // self-closing leaf one level deeper.
  auto nested = [](size_t depth, bool selfClosingLeaf) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<e>";
    if (selfClosingLeaf) text += "<leaf/>";
    return text;
  };
  XML doc;
  LogCapture log;
  // Exactly kXMLMaxDepth open elements are accepted and one more is refused; a self-closing leaf
  // under the limit counts as that extra level too.
  EXPECT_TRUE(ParseText(doc, nested(kXMLMaxDepth, false)));
  EXPECT_FALSE(ParseText(doc, nested(kXMLMaxDepth + 1, false)));
  EXPECT_TRUE(log.Contains("nested deeper than 256"));
  EXPECT_FALSE(ParseText(doc, nested(kXMLMaxDepth, true)));
  EXPECT_EQ(XmlDump(doc), "");

  // Closing tags give the depth back.
  std::string wide;
  // 1000 siblings, each two levels deep: closing tags give the depth back, so a total element
  // count far past the limit does not matter.
  for (int i = 0; i < 1000; ++i) wide += "<e><f></f></e>";
  EXPECT_TRUE(ParseText(doc, "<r>" + wide + "</r>"));
  // The root r holds exactly the 1000 e elements; each f sits one level below its e.
  EXPECT_EQ(doc.Root().FirstChild()->Children().size(), 1000u);
}

TEST(XmlParser, VeryDeepInputIsRefusedWithoutRecursion) {
  std::string text;
  // Far beyond the depth limit: the parse must fail and leave no tree instead of building 200000
  // levels.
  for (int i = 0; i < 200000; ++i) text += "<e>";
  XML doc;
  LogCapture log;
  EXPECT_FALSE(ParseText(doc, text));
  EXPECT_EQ(XmlDump(doc), "");
}

// ---------------------------------------------------------------------------------------------
// Limits and large documents

std::string FlatList(size_t children) {
  // The list plus the given number of item children, each carrying its index both as attribute n
  // and as text, so FlatList(9) holds ten elements and readers can check the order.
  std::string text = "<list>";
  for (size_t i = 0; i < children; ++i) text += "<item n='" + std::to_string(i) + "'>" + std::to_string(i) + "</item>";
  return text + "</list>";
}

TEST(XmlParser, ElementAndByteLimitsRefuseWithOneLine) {
  const std::string text = FlatList(9);  // ten elements with the list itself
  // XMLLimits is {element count, byte count}. A zero field, or the default {}, sets no limit for
  // that measure, as the rows accepting exactly ten elements and exactly text.size() bytes show.
  const struct {
    const char* what;
    XMLLimits limits;
    bool accepted;
    const char* line;
  } kCases[] = {
      {"no limit", {}, true, ""},
      {"elements exactly at the limit", {10, 0}, true, ""},
      {"one element too many", {9, 0}, false, "XML::Load refused text: more than 9 elements\n"},
      {"bytes exactly at the limit", {0, text.size()}, true, ""},
      {"one byte too many", {0, text.size() - 1}, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    XML doc;
    ASSERT_TRUE(ParseText(doc, "<old/>"));
    LogCapture log;
    EXPECT_EQ(doc.Parse(text.data(), text.size(), c.limits), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(log.Lines().empty());
      // An accepted parse keeps the whole list, all nine item children.
      EXPECT_EQ(doc.Root().FirstChild()->Children().size(), 9u);
    } else {
      ASSERT_EQ(log.Lines().size(), 1u);
      // The byte row leaves line empty, so there only the number of log lines is checked, not
      // their wording.
      if (*c.line != '\0') {
        EXPECT_EQ(log.Lines()[0], c.line);
      }
      EXPECT_EQ(XmlDump(doc), "");
    }
  }
  // The limits belong to one parse: the next one without them takes the whole text.
  XML doc;
  LogCapture log;
  // Two elements is below the ten in the text, so this parse fails; the following parse without
  // limits must succeed, which shows the limit is not kept in the document.
  EXPECT_FALSE(doc.Parse(text.data(), text.size(), XMLLimits{2, 0}));
  EXPECT_TRUE(ParseText(doc, text));
}

TEST(XmlParser, ClosingTagsAndDeclarationsAreNotCountedAsElements) {
  const std::string text = XMLHeaderLine() + "<a><b></b><c/></a>";
  XML doc;
  // Counting the declaration or the two closing tags would pass three; the parse succeeds with
  // exactly a, b and c counted.
  EXPECT_TRUE(doc.Parse(text.data(), text.size(), XMLLimits{3, 0}));
  EXPECT_EQ(XmlDump(doc), "a{b,c}");
}

// A flat list of many thousand elements, parsed and walked the way readers walk it; each
// step to a sibling is constant time, so the whole is linear in the input.
TEST(XmlParser, LongFlatListIsParsedAndWalkedInOrder) {
  constexpr size_t kChildren = 60000;
  const std::string text = FlatList(kChildren);
  XML doc;
  ASSERT_TRUE(ParseText(doc, text));
  XMLElement* list = doc.FindElement("list");
  ASSERT_NE(list, nullptr);
  size_t seen = 0;
  // NextSibling walks only the list's children in document order, so each attribute n must equal
  // the running count.
  XMLIterator it(list->FirstChild());
  for (XMLElement* e = it.Current(); e != nullptr; e = it.NextSibling(), ++seen) {
    ASSERT_EQ(e->Attribute("n"), std::to_string(seen));
  }
  EXPECT_EQ(seen, kChildren);
  size_t visited = 0;
  // Next walks the whole tree starting at the list, visiting the list itself and every item: 60000
  // + 1.
  XMLIterator all(doc.Root().FirstChild());
  for (XMLElement* e = all.Current(); e != nullptr; e = all.Next()) ++visited;
  EXPECT_EQ(visited, kChildren + 1);
}

TEST(XmlParser, TextInManyPiecesJoinsInOrder) {
  std::string text = "<a>";
  std::string expected;
  // Each round adds a word, an entity and an empty child; each piece is decoded on its own and the
  // pieces join in order, giving w0&w1&... and 2000 b children.
  for (int i = 0; i < 2000; ++i) {
    text += "w" + std::to_string(i) + "&amp;<b></b>";
    expected += "w" + std::to_string(i) + "&";
  }
  XML doc;
  ASSERT_TRUE(ParseText(doc, text + "</a>"));
  EXPECT_EQ(doc.Root().FirstChild()->Text(), expected);
  EXPECT_EQ(doc.Root().FirstChild()->Children().size(), 2000u);
}

// Sibling steps stay right after the child lists change under them.
TEST(XmlElement, SiblingStepsFollowMovesAndDetaches) {
  XML doc;
  ASSERT_TRUE(ParseText(doc, "<r><a/><b/><c/><d/></r>"));
  XMLElement* r = doc.Root().FirstChild();
  XMLElement* b = r->Children()[1];
  XMLElement* other = new XMLElement("other");
  other->AddChild(b);  // taken out of r, whose later children move up
  EXPECT_EQ(XmlDump(*r), "r{a,c,d}");
  // With b gone, a's next sibling is c: sibling steps follow r's current child list, not the
  // position b used to hold.
  XMLIterator fromA(r->Children()[0]);
  EXPECT_EQ(fromA.NextSibling()->Name(), "c");
  EXPECT_EQ(fromA.NextSibling()->Name(), "d");
  EXPECT_EQ(fromA.NextSibling(), nullptr);

  other->AddChild(new XMLElement("e"));
  // MoveChildrenTo appends other's children b and e after r's own, keeping their order.
  other->MoveChildrenTo(r);
  EXPECT_EQ(XmlDump(*r), "r{a,c,d,b,e}");
  // Index 2 is d after the move, so stepping from it reaches the two moved children and then ends.
  XMLIterator fromD(r->Children()[2]);
  EXPECT_EQ(fromD.NextSibling()->Name(), "b");
  EXPECT_EQ(fromD.NextSibling()->Name(), "e");
  EXPECT_EQ(fromD.NextSibling(), nullptr);
  delete other;
}

// ---------------------------------------------------------------------------------------------
// Schema mode

TEST(XmlSchema, DefinedNamesBecomeKnownToEverySchemaDocument) {
  // XML(true) turns schema mode on; each named element or simple type definition logs AddKnownType
  // with its name.
  XML schema(true);
  LogCapture log;
  ASSERT_TRUE(ParseText(schema,
                        "<xs:schema><xs:element name=\"ParserTestThing\"><xs:complexType/></xs:element>"
                        "<xs:simpleType name=\"ParserTestKind\"/></xs:schema>"));
  EXPECT_TRUE(log.Contains("AddKnownType ParserTestThing"));
  EXPECT_TRUE(log.Contains("AddKnownType ParserTestKind"));

  // A separate schema document accepts those names, so the known names outlive the document that
  // defined them; the ParserTest prefix keeps them apart from names used by other tests.
  XML other(true);
  EXPECT_TRUE(ParseText(other, "<ParserTestThing><ParserTestKind/></ParserTestThing>"));
  EXPECT_EQ(XmlDump(other), "ParserTestThing{ParserTestKind}");
}

TEST(XmlSchema, UnknownNamesAreRefusedOnlyInSchemaMode) {
  const std::string text = "<xs:schema><ParserTestStranger/></xs:schema>";
  XML plain;
  // Plain mode accepts any element name, even inside xs:schema.
  EXPECT_TRUE(ParseText(plain, text));

  XML schema(true);
  LogCapture log;
  // Schema mode refuses the undefined name, logs it, and keeps no tree.
  EXPECT_FALSE(ParseText(schema, text));
  EXPECT_TRUE(log.Contains("Unknown element type ParserTestStranger"));
  EXPECT_EQ(XmlDump(schema), "");

  // A null element counts as unknown in schema mode and as known in plain mode; xs:maxLength is
  // known without any definition.
  EXPECT_FALSE(schema.IsKnownElement(nullptr));
  EXPECT_TRUE(plain.IsKnownElement(nullptr));
  XMLElement builtIn("xs:maxLength");
  EXPECT_TRUE(schema.IsKnownElement(&builtIn));
}

TEST(XmlSchema, ElementWithoutNameOrOutsideSchemaModeDefinesNothing) {
  LogCapture log;
  XML plain;
  // Plain mode parses a definition without registering it, and schema mode registers nothing for
  // an empty name; neither logs AddKnownType, so the name stays unknown to schema documents.
  ASSERT_TRUE(ParseText(plain, "<xs:schema><xs:element name=\"ParserTestPlainOnly\"/></xs:schema>"));
  XML schema(true);
  ASSERT_TRUE(ParseText(schema, "<xs:schema><xs:element name=\"\"/></xs:schema>"));
  EXPECT_FALSE(log.Contains("AddKnownType"));
  EXPECT_FALSE(ParseText(schema, "<ParserTestPlainOnly/>"));
}

}  // namespace
