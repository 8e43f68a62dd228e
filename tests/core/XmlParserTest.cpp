#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/XmlDump.h"
#include "engine/core/XML.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

bool ParseText(XML& doc, const std::string& text) { return doc.Parse(text.data(), text.size()); }

struct Accepted {
  const char* what;
  std::string input;
  std::string tree;
};

void PrintTo(const Accepted& c, std::ostream* os) {
  *os << c.what << ": " << testing::PrintToString(c.input) << " -> " << testing::PrintToString(c.tree);
}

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
    // The end of the input ends the parse with success wherever it falls.
    {"elements still open", "<a><b>", "a{b}"},
    {"inside an open tag", "<a><b x='1'", "a"},
    {"text never closed", "<a>text", "a"},
    {"inside a CDATA section", "<a><![CDATA[abc", "a"},
    {"empty input", "", ""},
    {"only text", "just words", ""},
};

class XmlParserAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(XmlParserAccepts, BuildsTheTree) {
  XML doc;
  LogCapture log;
  EXPECT_TRUE(ParseText(doc, GetParam().input)) << log.Lines().size();
  EXPECT_EQ(XmlDump(doc), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(Rules, XmlParserAccepts, testing::ValuesIn(kAccepted),
                         [](const testing::TestParamInfo<Accepted>& info) {
                           return CaseName(info.index, info.param.what);
                         });

struct Refused {
  std::string input;
  std::string reason;  // the tag parser's or scanner's own line
  std::string tag;     // the tag named by "Error parsing tag", empty when the scanner fails
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << testing::PrintToString(c.input) << " fails with " << testing::PrintToString(c.reason);
  if (!c.tag.empty()) *os << " in tag " << testing::PrintToString(c.tag);
}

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
  ASSERT_TRUE(ParseText(doc, "<old/>"));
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
                           return CaseName(info.index, info.param.reason);
                         });

TEST(XmlParser, ExactLinesOfAScannerFailure) {
  XML doc;
  LogCapture log;
  EXPECT_FALSE(ParseText(doc, "<a x>"));
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "no param set (kein '=') \n");
  EXPECT_EQ(log.Lines()[1], "Error parsing tag (a x)\n");
}

TEST(XmlParser, DeclarationIsKeptApartFromTheElements) {
  XML doc;
  ASSERT_TRUE(ParseText(doc, XMLHeaderLine() + "<a/>"));
  EXPECT_EQ(doc.Declaration().Name(), "xml");
  EXPECT_EQ(doc.Declaration().Attribute("version"), "1.0");
  EXPECT_EQ(doc.Declaration().Attribute("encoding"), "ISO-8859-1");
  EXPECT_EQ(XmlDump(doc), "a");

  ASSERT_TRUE(ParseText(doc, "<b/>"));
  EXPECT_EQ(doc.Declaration().AttributeCount(), 0u) << "a new parse replaces the declaration";
  EXPECT_EQ(XmlDump(doc), "b");
}

TEST(XmlParser, UnterminatedCommentGoesToTheCommentListAndStaysAcrossParses) {
  XML doc;
  ASSERT_TRUE(ParseText(doc, "<a/><!-- never closed"));
  ASSERT_EQ(doc.Comments().size(), 1u);
  EXPECT_EQ(doc.Comments()[0], "!-- never closed");
  EXPECT_EQ(XmlDump(doc), "a");

  ASSERT_TRUE(ParseText(doc, "<b/><!-- second"));
  EXPECT_EQ(doc.Comments().size(), 2u);
}

TEST(XmlParser, NullBufferFails) {
  XML doc;
  LogCapture log;
  EXPECT_FALSE(doc.Parse(nullptr, 5));
}

TEST(XmlParser, NestingIsBoundedAtTheLimit) {
  auto nested = [](size_t depth, bool selfClosingLeaf) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<e>";
    if (selfClosingLeaf) text += "<leaf/>";
    return text;
  };
  XML doc;
  LogCapture log;
  EXPECT_TRUE(ParseText(doc, nested(kXMLMaxDepth, false)));
  EXPECT_FALSE(ParseText(doc, nested(kXMLMaxDepth + 1, false)));
  EXPECT_TRUE(log.Contains("nested deeper than 256"));
  EXPECT_FALSE(ParseText(doc, nested(kXMLMaxDepth, true)));
  EXPECT_EQ(XmlDump(doc), "");

  // Closing tags give the depth back.
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += "<e><f></f></e>";
  EXPECT_TRUE(ParseText(doc, "<r>" + wide + "</r>"));
  EXPECT_EQ(doc.Root().FirstChild()->Children().size(), 1000u);
}

TEST(XmlParser, VeryDeepInputIsRefusedWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "<e>";
  XML doc;
  LogCapture log;
  EXPECT_FALSE(ParseText(doc, text));
  EXPECT_EQ(XmlDump(doc), "");
}

// ---------------------------------------------------------------------------------------------
// Schema mode

TEST(XmlSchema, DefinedNamesBecomeKnownToEverySchemaDocument) {
  XML schema(true);
  LogCapture log;
  ASSERT_TRUE(ParseText(schema,
                        "<xs:schema><xs:element name=\"ParserTestThing\"><xs:complexType/></xs:element>"
                        "<xs:simpleType name=\"ParserTestKind\"/></xs:schema>"));
  EXPECT_TRUE(log.Contains("AddKnownType ParserTestThing"));
  EXPECT_TRUE(log.Contains("AddKnownType ParserTestKind"));

  XML other(true);
  EXPECT_TRUE(ParseText(other, "<ParserTestThing><ParserTestKind/></ParserTestThing>"));
  EXPECT_EQ(XmlDump(other), "ParserTestThing{ParserTestKind}");
}

TEST(XmlSchema, UnknownNamesAreRefusedOnlyInSchemaMode) {
  const std::string text = "<xs:schema><ParserTestStranger/></xs:schema>";
  XML plain;
  EXPECT_TRUE(ParseText(plain, text));

  XML schema(true);
  LogCapture log;
  EXPECT_FALSE(ParseText(schema, text));
  EXPECT_TRUE(log.Contains("Unknown element type ParserTestStranger"));
  EXPECT_EQ(XmlDump(schema), "");

  EXPECT_FALSE(schema.IsKnownElement(nullptr));
  EXPECT_TRUE(plain.IsKnownElement(nullptr));
  XMLElement builtIn("xs:maxLength");
  EXPECT_TRUE(schema.IsKnownElement(&builtIn));
}

TEST(XmlSchema, ElementWithoutNameOrOutsideSchemaModeDefinesNothing) {
  LogCapture log;
  XML plain;
  ASSERT_TRUE(ParseText(plain, "<xs:schema><xs:element name=\"ParserTestPlainOnly\"/></xs:schema>"));
  XML schema(true);
  ASSERT_TRUE(ParseText(schema, "<xs:schema><xs:element name=\"\"/></xs:schema>"));
  EXPECT_FALSE(log.Contains("AddKnownType"));
  EXPECT_FALSE(ParseText(schema, "<ParserTestPlainOnly/>"));
}

}  // namespace
