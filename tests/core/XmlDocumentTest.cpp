/*
 * Exercises XMLElement and the XML document in memory: entity decoding and encoding of text,
 * CDATA, ordered attributes, and tree operations. The tree operations are reparenting, cloning,
 * assigning, moving and deleting children. Trees are built with heap elements handed to AddChild
 * or AddElement and are never freed by the tests themselves, so the parent or document is expected
 * to own them. Results are compared through XmlDump or byte for byte against ToString output. The
 * document's Root() is a nameless pseudo-root whose children are the top-level elements, and both
 * FindElement and XMLIterator walk below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/XmlDump.h"
#include "engine/core/XML.h"
#include "support/LogCapture.h"

namespace {

// Any non-empty document output starts with this declaration line with a CRLF ending, and
// XMLHeaderLine returns the same text.
const std::string kHeader = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

// The new element belongs to parent from here on; the returned pointer is only for further setup.
XMLElement* Child(XMLElement* parent, const std::string& name, const std::string& text = "") {
  auto* child = new XMLElement(name, text);
  parent->AddChild(child);
  return child;
}

// ---------------------------------------------------------------------------------------------
// Entities and texts

TEST(XmlElement, DecodingTable) {
  // Entity names match regardless of case. Numeric, unknown and unterminated entities vanish,
  // while a ';' outside an entity stays. In "&a&amp;", everything from the first '&' to the ';' is
  // swallowed as one unknown entity, which leaves nothing. With decoding off, the raw text is
  // stored as given.
  const struct {
    std::string raw;
    std::string decoded;
  } cases[] = {
      {"&lt;b&gt;&Amp;&#65;;", "<b>&;"},
      {"&QUOT;&apos;&aMp;", "\"'&"},
      {"a;b", "a;b"},
      {"x &amp", "x "},
      {"&a&amp;", ""},  // a second '&' does not start a new entity
      {"&nbsp;y", "y"},
      {"", ""},
  };
  for (const auto& c : cases) {
    XMLElement e("e");
    e.SetText(c.raw, true);
    EXPECT_EQ(e.Text(), c.decoded) << c.raw;
    e.SetText(c.raw, false);
    EXPECT_EQ(e.Text(), c.raw);
  }
}

// EncodedText escapes all five markup characters. For CDATA, Text(true) wraps the raw text in
// "![CDATA[" and "]]" without angle brackets, and any later SetText clears the CDATA flag.
TEST(XmlElement, EncodedForms) {
  XMLElement e("e");
  e.SetText("<a href=\"x\">&'", false);
  EXPECT_EQ(e.EncodedText(), "&lt;a href=&quot;x&quot;&gt;&amp;&apos;");
  EXPECT_EQ(e.Text(true), e.EncodedText());
  EXPECT_FALSE(e.IsCData());

  e.SetCData("1 < 2");
  EXPECT_TRUE(e.IsCData());
  EXPECT_EQ(e.Text(), "1 < 2");
  EXPECT_EQ(e.Text(true), "![CDATA[1 < 2]]");
  e.SetText("plain");
  EXPECT_FALSE(e.IsCData());
}

// ---------------------------------------------------------------------------------------------
// Attributes, tree operations, lookups

TEST(XmlElement, AttributesKeepInsertionOrderAndReplaceInPlace) {
  // Replacing "b" keeps its first position, while "B" is a separate name because names are
  // case-sensitive. Index 3 is past the end and reads as empty.
  XMLElement e("e");
  e.SetAttribute("b", "1");
  e.SetAttribute("a", "2");
  e.SetAttribute("b", "3");
  e.SetAttribute("B", "4");
  ASSERT_EQ(e.AttributeCount(), 3u);
  EXPECT_EQ(XmlDump(e), "e[b=3,a=2,B=4]");
  EXPECT_EQ(e.Attribute("b"), "3");
  EXPECT_EQ(e.Attribute("missing"), "");
  EXPECT_EQ(e.AttributeName(3), "");
  EXPECT_EQ(e.AttributeValue(3), "");
}

// Clone(false) copies name, attributes and text only. Clone(true) copies the whole subtree into
// new children whose parent is the parentless clone. Assign takes the name and parent pointer but
// no children. MoveChildrenTo appends in order and reparents. DeleteChildren also drops the
// attributes but keeps the text. Both clones are unowned, so the test deletes them.
TEST(XmlElement, CloneAssignMoveAndDelete) {
  XMLElement tree("t", "text");
  tree.SetAttribute("k", "v");
  Child(Child(&tree, "a"), "a1");
  Child(&tree, "b");

  XMLElement* shallow = tree.Clone(false);
  XMLElement* deep = tree.Clone(true);
  EXPECT_EQ(XmlDump(*shallow), "t[k=v]\"text\"");
  EXPECT_EQ(XmlDump(*deep), XmlDump(tree));
  EXPECT_EQ(deep->Parent(), nullptr);
  EXPECT_EQ(deep->FirstChild()->Parent(), deep);
  EXPECT_NE(deep->FirstChild(), tree.FirstChild());

  XMLElement assigned;
  assigned.Assign(*deep->FirstChild());
  EXPECT_EQ(assigned.Name(), "a");
  EXPECT_EQ(assigned.Parent(), deep);
  EXPECT_TRUE(assigned.Children().empty());

  deep->MoveChildrenTo(shallow);
  EXPECT_TRUE(deep->Children().empty());
  EXPECT_EQ(XmlDump(*shallow), "t[k=v]\"text\"{a{a1},b}");
  EXPECT_EQ(shallow->Children()[1]->Parent(), shallow);

  shallow->DeleteChildren();
  EXPECT_EQ(XmlDump(*shallow), "t\"text\"");
  delete shallow;
  delete deep;
}

// Adding an element to its own descendant, or to itself, is refused with a log line and leaves the
// tree as it was.
TEST(XmlElement, AddChildReparentsAndRefusesCycles) {
  XMLElement first("first");
  XMLElement second("second");
  XMLElement* moved = Child(&first, "moved");
  second.AddChild(moved);  // taken out of `first`, so it is deleted once
  EXPECT_TRUE(first.Children().empty());
  EXPECT_EQ(moved->Parent(), &second);

  LogCapture log;
  XMLElement* inner = Child(moved, "inner");
  inner->AddChild(moved);
  moved->AddChild(moved);
  EXPECT_EQ(moved->Parent(), &second);
  EXPECT_EQ(XmlDump(second), "second{moved{inner}}");
  EXPECT_TRUE(log.Contains("XMLElement::AddChild refused"));
}

// The search is depth-first in document order, so the nested x is found before its later sibling.
// Names compare case-sensitively.
TEST(XmlDocument, FindElementGoesInDocumentOrder) {
  XML doc;
  std::string text = "<r><a><x id='nested'/></a><x id='later'/></r>";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  ASSERT_NE(doc.FindElement("x"), nullptr);
  EXPECT_EQ(doc.FindElement("x")->Attribute("id"), "nested");
  EXPECT_EQ(doc.FindElement("r"), doc.Root().FirstChild());
  EXPECT_EQ(doc.FindElement("X"), nullptr);
  EXPECT_EQ(doc.FindElement(""), nullptr) << "the pseudo-root is never found";
}

// Next walks in pre-order from the start element and goes on into later top-level elements without
// ever returning the pseudo-root. Past the end it keeps returning null. NextSibling follows one
// sibling chain only, and a default iterator yields nothing.
TEST(XmlIterator, WalksInDocumentOrder) {
  XML doc;
  std::string text = "<r><a><a1/><a2><a21/></a2></a><b/><c><c1/></c></r>";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  auto* extra = new XMLElement("second-top");
  Child(extra, "s1");
  doc.AddElement(extra);

  std::vector<std::string> order;
  XMLIterator it(doc.Root().FirstChild());
  for (XMLElement* e = it.Current(); e != nullptr; e = it.Next()) order.push_back(e->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"r", "a", "a1", "a2", "a21", "b", "c", "c1", "second-top", "s1"}));
  EXPECT_EQ(it.Next(), nullptr);

  order.clear();
  XMLIterator siblings(doc.FindElement("r")->FirstChild());
  for (XMLElement* e = siblings.Current(); e != nullptr; e = siblings.NextSibling()) order.push_back(e->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));

  XMLElement lonely("lonely");
  XMLIterator alone(&lonely);
  EXPECT_EQ(alone.NextSibling(), nullptr);
  XMLIterator none;
  EXPECT_EQ(none.Next(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Writer

TEST(XmlWriter, OptionsLayoutByteForByte) {
  XML doc;
  auto* options = new XMLElement("Options");
  Child(options, "Fullscreen", "Yes");
  doc.AddElement(options);
  EXPECT_EQ(XMLHeaderLine(), kHeader);
  EXPECT_EQ(doc.ToString(2), kHeader +
                                 "<Options>\r\n"
                                 "  <Fullscreen>Yes</Fullscreen>\r\n"
                                 "</Options>\r\n");
}

// Text before children goes right after the opening tag. An element with no text or children
// closes itself with " />". A value containing only double quotes is put in single quotes, and
// values with both kinds of quote are put in double quotes. CDATA is written as encoded text, and
// a nameless element puts its attributes right after '<'.
TEST(XmlWriter, EveryElementForm) {
  XML doc;
  auto* root = new XMLElement("Root", "lead & text");
  XMLElement* empty = Child(root, "Empty");
  empty->SetAttribute("x", "1");
  empty->SetAttribute("y", "two words");
  Child(root, "Bare");
  XMLElement* level1 = Child(root, "Level1");
  XMLElement* level2 = Child(level1, "Level2", "<deep>");
  level2->SetAttribute("q", "say \"hi\"");
  level2->SetAttribute("both", "it's \"x\"");
  XMLElement* cdata = Child(root, "Data");
  cdata->SetCData("1 < 2");
  XMLElement* nameless = Child(root, "");
  nameless->SetAttribute("k", "v");
  doc.AddElement(root);

  EXPECT_EQ(doc.ToString(2), kHeader +
                                 "<Root>lead &amp; text\r\n"
                                 "  <Empty x=\"1\" y=\"two words\" />\r\n"
                                 "  <Bare />\r\n"
                                 "  <Level1>\r\n"
                                 "    <Level2 q='say \"hi\"' both=\"it's \"x\"\">&lt;deep&gt;</Level2>\r\n"
                                 "  </Level1>\r\n"
                                 "  <Data>1 &lt; 2</Data>\r\n"
                                 "  <k=\"v\" />\r\n"
                                 "</Root>\r\n");

  // Written alone, an element keeps its depth in the document, here one level of 4 spaces, and
  // gets no header.
  EXPECT_EQ(level1->ToString(4), "    <Level1>\r\n"
                                 "        <Level2 q='say \"hi\"' both=\"it's \"x\"\">&lt;deep&gt;</Level2>\r\n"
                                 "    </Level1>\r\n");
}

// An element without a parent is written at depth zero and without the header line.
TEST(XmlWriter, DetachedElementIsWrittenAsATopLevelOne) {
  XMLElement lone("Lone");
  Child(&lone, "Inner");
  EXPECT_EQ(lone.ToString(2), "<Lone>\r\n  <Inner />\r\n</Lone>\r\n");
}

// A document with nothing in it writes an empty string. A comment kept from parsing is written
// after the header and before the elements, even though it was not closed in the input.
TEST(XmlWriter, CommentsFollowTheHeaderAndEmptyDocumentsWriteNothing) {
  XML doc;
  EXPECT_EQ(doc.ToString(2), "");
  std::string text = "<a/><!-- kept";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  EXPECT_EQ(doc.ToString(2), kHeader + "<!-- !-- kept -->\r\n<a />\r\n");
}

// Quotes, ampersands, angle brackets and backslashes in values and text must survive a write, a
// parse and a second write unchanged, byte for byte.
TEST(XmlWriter, WhatIsWrittenReadsBackTheSame) {
  XML doc;
  auto* root = new XMLElement("AssetProject");
  XMLElement* group = Child(root, "AssetGroup");
  group->SetAttribute("Type", "Image");
  XMLElement* image = Child(group, "Image");
  image->SetAttribute("Name", "Title Screen");
  image->SetAttribute("File", "images\\title.png");
  image->SetAttribute("Caption", "the \"best\" one");
  Child(group, "Note", "Tom & Jerry <3 'quotes' \"too\"");
  Child(root, "Empty");
  doc.AddElement(root);

  const std::string written = doc.ToString(2);
  XML again;
  ASSERT_TRUE(again.Parse(written.data(), written.size()));
  EXPECT_EQ(XmlDump(again), XmlDump(doc));
  EXPECT_EQ(again.ToString(2), written);
}

// Clear also resets the declaration read from "<?xml ...?>", both its name and its attributes.
TEST(XmlDocument, ClearEmptiesElementsAndDeclaration) {
  XML doc;
  std::string text = "<?xml version='1.0'?><a/>";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  doc.Clear();
  EXPECT_TRUE(doc.Root().Children().empty());
  EXPECT_EQ(doc.Declaration().AttributeCount(), 0u);
  EXPECT_EQ(doc.Declaration().Name(), "");
}

}  // namespace
