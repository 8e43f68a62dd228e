/*
 * Checks loading and saving XML through files and streams, and the handling of xs:include, in a
 * TempFolder per test with log lines collected by LogCapture. Loading covers size and element
 * limits, empty or missing input, UTF-16 input and truncated files. Saving covers replacing a file
 * in full or leaving it untouched on failure. An xs:include element is resolved while parsing: the
 * included file's top-level elements are added to the document before the including root.
 * Locations are relative to the working folder, which WorkingFolder switches for the length of a
 * test. A file included once is not included again anywhere in the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "core/XmlDump.h"
#include "engine/core/Stream.h"
#include "engine/core/XML.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Adds the UTF-16 little-endian byte order mark and widens each byte with a zero high byte. For
// example, "<a" becomes FF FE 3C 00 61 00.
std::string Utf16(const std::string& narrow) {
  std::string wide = "\xFF\xFE";
  for (char c : narrow) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

// Includes name files relative to the working folder; each test works in its own.
class WorkingFolder {
 public:
  // The constructor saves the current folder and changes to path, and the destructor changes back,
  // so the folder is restored even when an ASSERT leaves the test early.
  explicit WorkingFolder(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// ---------------------------------------------------------------------------------------------
// Loading

TEST(XmlFile, LimitsNameTheFileTheyRefuse) {
  // The file holds 3 + 50 × 4 + 4 = 207 bytes and 51 elements. Each failing run exceeds one limit,
  // logs a single line naming it and leaves the document empty. Limits equal to the actual counts
  // are accepted.
  TempFolder folder;
  std::string text = "<a>";
  for (int i = 0; i < 50; ++i) text += "<b/>";
  const std::string path = folder.Write("big.xml", text + "</a>");  // 207 bytes, 51 elements
  XML doc;
  LogCapture log;
  EXPECT_FALSE(doc.LoadFile(path, XMLLimits{50, 0}));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "XML::Load refused " + path + ": more than 50 elements\n");
  log.Clear();
  EXPECT_FALSE(doc.LoadFile(path, XMLLimits{0, 100}));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("XML::Load refused " + path + ": 207 bytes, more than the 100 allowed"));
  EXPECT_EQ(XmlDump(doc), "");
  EXPECT_TRUE(doc.LoadFile(path, XMLLimits{51, 207}));
}

// The same document is reused, so each load replaces what the previous one read.
TEST(XmlFile, LoadsFilesAndStreams) {
  TempFolder folder;
  XML doc;
  EXPECT_TRUE(doc.LoadFile(folder.Write("items.xml", "<Items>\r\n\t<Item Type='1' Name=\"Gun\"/>\r\n</Items>\r\n")));
  EXPECT_EQ(XmlDump(doc), "Items{Item[Type=1,Name=Gun]}");

  const std::string text = "<a>memory</a>";
  MemoryStream stream(text.data(), static_cast<uint32_t>(text.size()), kStreamRead);
  EXPECT_TRUE(doc.Load(stream));
  EXPECT_EQ(XmlDump(doc), "a\"memory\"");
  EXPECT_FALSE(stream.IsOpen()) << "the stream is closed after reading";
}

// An empty file counts as a successful load and, like a missing file, clears the old contents.
// Only the missing file logs an error.
TEST(XmlFile, EmptyMissingAndClosedInputs) {
  TempFolder folder;
  LogCapture log;
  XML doc;
  ASSERT_TRUE(doc.Parse("<old/>", 6));
  EXPECT_TRUE(doc.LoadFile(folder.Write("empty.xml", "")));
  EXPECT_EQ(XmlDump(doc), "");

  ASSERT_TRUE(doc.Parse("<old/>", 6));
  EXPECT_FALSE(doc.LoadFile(folder.File("missing.xml")));
  EXPECT_EQ(XmlDump(doc), "");
  EXPECT_TRUE(log.Contains("XML::LoadFile cannot open"));

  FileStream closed;
  EXPECT_FALSE(doc.Load(closed));
}

// UTF-16 input keeps only the low byte of each unit. A trailing odd byte is ignored, and a file
// holding only the byte order mark loads as an empty document.
TEST(XmlFile, Utf16InputLoadsLikeTheSameEightBitText) {
  TempFolder folder;
  const std::string text = "<a x='1'><b>t\xE4xt</b></a>";
  XML narrow;
  ASSERT_TRUE(narrow.LoadFile(folder.Write("narrow.xml", text)));

  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"plain", Utf16(text)},
      {"odd last byte ignored", Utf16(text) + "\x3C"},
      {"high bytes dropped", [&] {
         std::string w = Utf16(text);
         // Index 3 is the high byte of the first unit, because bytes 0 and 1 are the byte order
         // mark and byte 2 is the '<'.
         w[3] = '\x01';  // '<' as U+013C
         return w;
       }()},
  };
  for (const auto& c : cases) {
    XML wide;
    EXPECT_TRUE(wide.LoadFile(folder.Write("wide.xml", c.bytes))) << c.what;
    EXPECT_EQ(XmlDump(wide), XmlDump(narrow)) << c.what;
  }

  XML onlyMark;
  EXPECT_TRUE(onlyMark.LoadFile(folder.Write("mark.xml", "\xFF\xFE")));
  EXPECT_EQ(XmlDump(onlyMark), "");
}

// Every prefix loads without error. Once the input runs past the nine bytes of "<Options>", the
// Options element is kept.
TEST(XmlFile, TruncatedFilesKeepWhatWasComplete) {
  TempFolder folder;
  const std::string full = "<Options><Volume>5</Volume><Controls><Binding Action='Fire' Key='57'/></Controls></Options>";
  for (size_t cut = 0; cut < full.size(); ++cut) {
    XML doc;
    EXPECT_TRUE(doc.LoadFile(folder.Write("cut.xml", full.substr(0, cut)))) << cut;
    if (cut > 9) {
      EXPECT_NE(doc.FindElement("Options"), nullptr) << cut;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST(XmlFile, SaveReplacesTheFileThroughATemporaryOne) {
  // The saved bytes equal ToString(2), and the folder still holds a single entry, so the temporary
  // file used on the way has been renamed over the target.
  TempFolder folder;
  const std::string path = folder.Write("options.dat", "old content");
  XML doc;
  auto* options = new XMLElement("Options");
  options->AddChild(new XMLElement("Fullscreen", "No"));
  doc.AddElement(options);

  EXPECT_TRUE(doc.SaveFile(path));
  EXPECT_EQ(TempFolder::Read(path), doc.ToString(2));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  XML back;
  ASSERT_TRUE(back.LoadFile(path));
  EXPECT_EQ(XmlDump(back), "Options{Fullscreen\"No\"}");

  // Backslash paths are the system's own form.
  std::filesystem::create_directory(folder.File("data"));
  EXPECT_TRUE(doc.SaveFile(folder.Path() + "\\data\\saved.xml"));
  EXPECT_EQ(TempFolder::Read(folder.File("data/saved.xml")), doc.ToString(2));
}

// An empty document refuses to save. A target taken by a folder, or a path in a missing folder,
// also fails, and neither touches existing content nor creates folders. Afterwards only
// options.dat and taken remain.
TEST(XmlFile, FailedSavesLeaveTheOldFileWhole) {
  TempFolder folder;
  LogCapture log;
  const std::string path = folder.Write("options.dat", "old content");

  XML empty;
  EXPECT_FALSE(empty.SaveFile(path));
  EXPECT_EQ(TempFolder::Read(path), "old content");

  XML doc;
  doc.AddElement(new XMLElement("Options"));
  // A folder in the target's place cannot be replaced: the rename fails at the very end.
  std::filesystem::create_directory(folder.File("taken"));
  folder.Write("taken/keep", "kept");
  EXPECT_FALSE(doc.SaveFile(folder.File("taken")));
  EXPECT_EQ(TempFolder::Read(folder.File("taken/keep")), "kept");

  EXPECT_FALSE(doc.SaveFile(folder.File("no-such-folder/options.dat")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("no-such-folder")));

  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

// Save writes to a stream the same bytes as ToString(2) and fails on an empty document or a closed
// stream.
TEST(XmlFile, SaveToAStream) {
  XML doc;
  ByteBuffer bytes;
  MemoryStream out(&bytes, kStreamWrite);
  EXPECT_FALSE(doc.Save(out)) << "nothing to write";
  doc.AddElement(new XMLElement("a"));
  EXPECT_TRUE(doc.Save(out));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), doc.ToString(2));

  FileStream closed;
  EXPECT_FALSE(doc.Save(closed));
}

// ---------------------------------------------------------------------------------------------
// xs:include

TEST(XmlInclude, IncludedElementsComeBeforeTheRoot) {
  // The included schema becomes the first top-level element, and the including root keeps its own
  // xs:include element.
  TempFolder folder;
  WorkingFolder cwd(folder.Path());
  folder.Write("types.xsd", "<xs:schema><xs:simpleType name='IncludeTestType'/></xs:schema>");
  XML doc;
  const std::string text = "<xs:schema><xs:include schemaLocation=\"types.xsd\"/><own/></xs:schema>";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  EXPECT_EQ(XmlDump(doc), "xs:schema{xs:simpleType[name=IncludeTestType]};"
                          "xs:schema{xs:include[schemaLocation=types.xsd],own}");

  // Once per process: a second document gets nothing from the same file.
  XML second;
  ASSERT_TRUE(second.Parse(text.data(), text.size()));
  EXPECT_EQ(second.Root().Children().size(), 1u);
}

// Loading ends and succeeds because a file already included is not read again, and each case
// yields at least two top-level elements.
TEST(XmlInclude, AFileIncludingItselfEnds) {
  TempFolder folder;
  WorkingFolder cwd(folder.Path());
  const struct {
    const char* what;
    std::string start;
    std::string files[2][2];
  } cases[] = {
      {"directly",
       "self.xsd",
       {{"self.xsd", "<xs:schema><xs:include schemaLocation='self.xsd'/><xs:annotation/></xs:schema>"}, {"", ""}}},
      {"through another file",
       "one.xsd",
       {{"one.xsd", "<xs:schema><xs:include schemaLocation='./two.xsd'/><xs:element name='IncludeTestOne'/></xs:schema>"},
        {"two.xsd", "<xs:schema><xs:include schemaLocation='one.xsd'/><xs:element name='IncludeTestTwo'/></xs:schema>"}}},
  };
  for (const auto& c : cases) {
    for (const auto& file : c.files)
      if (!file[0].empty()) folder.Write(file[0], file[1]);
    XML doc(true);
    EXPECT_TRUE(doc.LoadFile(c.start)) << c.what;
    EXPECT_GE(doc.Root().Children().size(), 2u) << c.what;
  }
}

// A missing or unparsable include fails the whole parse with a log line and leaves the document
// empty. Absolute paths and paths with ".." are refused, including the backslash form. Each
// location is tried nested with a self-closing tag, nested with an explicit end tag, and as the
// top-level element.
TEST(XmlInclude, FailuresFailTheParse) {
  TempFolder folder;
  WorkingFolder cwd(folder.Path());
  std::filesystem::create_directory("sub");
  folder.Write("sub/inner.xsd", "<inner/>");
  folder.Write("broken.xsd", "<a></b>");
  LogCapture log;
  const struct {
    std::string location;
    std::string line;
  } cases[] = {
      {"missing.xsd", "xs::include (missing.xsd) failed"},
      {"broken.xsd", "xs::include (broken.xsd) failed"},
      {folder.File("sub/inner.xsd"), "XML::Include refused"},
      {"sub/../sub/inner.xsd", "XML::Include refused"},
      {"..\\outside.xsd", "XML::Include refused"},
  };
  for (const auto& c : cases) {
    for (const char* shape : {"<r><xs:include schemaLocation='%'/></r>",
                                     "<r><xs:include schemaLocation='%'></xs:include></r>",
                                     "<xs:include schemaLocation='%'/>"}) {
      std::string text = shape;
      text.replace(text.find('%'), 1, c.location);
      log.Clear();
      XML doc;
      EXPECT_FALSE(doc.Parse(text.data(), text.size())) << text;
      EXPECT_TRUE(log.Contains(c.line)) << text;
      EXPECT_EQ(XmlDump(doc), "") << text;
    }
  }

  // A relative backslash path is accepted, and its file's element comes before the root.
  XML doc;
  const std::string ok = "<r><xs:include schemaLocation='sub\\inner.xsd'/></r>";
  EXPECT_TRUE(doc.Parse(ok.data(), ok.size()));
  EXPECT_EQ(XmlDump(doc), "inner;r{xs:include[schemaLocation=sub\\inner.xsd]}");
}

// Each chain file includes the next one, eight levels past kXMLMaxIncludeDepth, so the limit is
// reached before the final file and the load fails with a log line.
TEST(XmlInclude, LongIncludeChainsAreCutOff) {
  TempFolder folder;
  WorkingFolder cwd(folder.Path());
  const int files = kXMLMaxIncludeDepth + 8;
  for (int i = 0; i < files; ++i)
    folder.Write("chain" + std::to_string(i) + ".xsd",
                 "<c><xs:include schemaLocation='chain" + std::to_string(i + 1) + ".xsd'/></c>");
  folder.Write("chain" + std::to_string(files) + ".xsd", "<end/>");
  LogCapture log;
  XML doc;
  EXPECT_FALSE(doc.LoadFile("chain0.xsd"));
  EXPECT_TRUE(log.Contains("XML::Include includes nested deeper than"));
}

}  // namespace
