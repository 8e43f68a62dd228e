// options.dat written byte for byte and read back, and data\items.xml.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/gui/GUIManager.h"
#include "game/shell/GameApp.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test makes its own app on the GUIManager singleton, so settings start from the fresh app's
// values and the fake plug-ins stand in for the real ones.
struct OptionsApp : fakes::WithFakePlugins<GameApp> {
  OptionsApp() : WithFakePlugins(GUIManager::Instance()) {}
};

// The exact bytes SaveOptionsTo must write after the first test sets FlightX to -20, InvertMouse
// on and Fullscreen off: CRLF endings, two-space indents, Yes/No for the two window flags, digits
// for the rest and the bindings in a fixed action order.
const char* kDefaultOptions =
    "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
    "<Options>\r\n"
    "  <FXVolume>100</FXVolume>\r\n"
    "  <MusicVolume>50</MusicVolume>\r\n"
    "  <MouseSensitivityWalkX>100</MouseSensitivityWalkX>\r\n"
    "  <MouseSensitivityWalkY>100</MouseSensitivityWalkY>\r\n"
    "  <MouseSensitivityFlightX>-20</MouseSensitivityFlightX>\r\n"
    "  <MouseSensitivityFlightY>100</MouseSensitivityFlightY>\r\n"
    "  <InvertMouse>1</InvertMouse>\r\n"
    "  <InvertMouseWalk>0</InvertMouseWalk>\r\n"
    "  <MouseAcceleration>1</MouseAcceleration>\r\n"
    "  <Fullscreen>No</Fullscreen>\r\n"
    "  <VSync>Yes</VSync>\r\n"
    "  <Controls>\r\n"
    "    <Binding Action=\"Left\">30</Binding>\r\n"
    "    <Binding Action=\"Right\">32</Binding>\r\n"
    "    <Binding Action=\"Up\">17</Binding>\r\n"
    "    <Binding Action=\"Down\">31</Binding>\r\n"
    "    <Binding Action=\"Advance\">217</Binding>\r\n"
    "    <Binding Action=\"Land\">45</Binding>\r\n"
    "    <Binding Action=\"Fire\">216</Binding>\r\n"
    "    <Binding Action=\"QuickSave\">60</Binding>\r\n"
    "    <Binding Action=\"QuickLoad\">62</Binding>\r\n"
    "  </Controls>\r\n"
    "</Options>\r\n";

// The reload goes into a second app, so the three changed values can only come from the file.
TEST(OptionsTest, WrittenByteForByteAndReadBack) {
  TempFolder folder;
  OptionsApp app;
  app.Settings().MouseSensitivityFlightX = -20;
  app.Settings().InvertMouse = true;
  app.Settings().Fullscreen = false;
  // Without a written file the byte comparison would say nothing.
  ASSERT_TRUE(app.SaveOptionsTo(folder.File("options.dat")));
  EXPECT_EQ(TempFolder::Read(folder.File("options.dat")), kDefaultOptions);

  OptionsApp other;
  other.LoadOptionsFrom(folder.File("options.dat"));
  EXPECT_EQ(other.Settings().MouseSensitivityFlightX, -20);
  EXPECT_TRUE(other.Settings().InvertMouse);
  EXPECT_FALSE(other.Settings().Fullscreen);
  EXPECT_TRUE(other.Settings().VSync);
  // 216 and 45 are the Fire and Land lines of the text above.
  EXPECT_EQ(other.Settings().bindings[kBindFire], 216);
  EXPECT_EQ(other.Settings().bindings[kBindLand], 45);
}

// No line breaks inside the root, so the reader is tested apart from the writer's layout.
std::string OptionsWith(const std::string& children) {
  return "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Options>" + children + "</Options>\r\n";
}

// Only the exact texts Yes and No count: "yes" does not turn Fullscreen on and "no" does not turn
// VSync off. InvertMouse 2 reads as on, a wordless number as 0, and of two MusicVolume elements
// the later one wins.
TEST(OptionsTest, ReadingIsStrictAboutTextsAndSafeAboutValues) {
  struct Case {
    const char* children;
    // A plain function pointer, so every check lambda must capture nothing.
    void (*check)(const GameApp&);
  };
  const Case cases[] = {
      {"<Fullscreen>yes</Fullscreen>", [](const GameApp& a) { EXPECT_FALSE(a.Settings().Fullscreen); }},
      {"<Fullscreen>Yes</Fullscreen>", [](const GameApp& a) { EXPECT_TRUE(a.Settings().Fullscreen); }},
      {"<VSync>no</VSync>", [](const GameApp& a) { EXPECT_TRUE(a.Settings().VSync); }},
      {"<VSync>No</VSync>", [](const GameApp& a) { EXPECT_FALSE(a.Settings().VSync); }},
      {"<InvertMouse>2</InvertMouse>", [](const GameApp& a) { EXPECT_TRUE(a.Settings().InvertMouse); }},
      {"<FXVolume>loud</FXVolume>", [](const GameApp& a) { EXPECT_EQ(a.Settings().FXVolume, 0); }},
      // Numbers are kept as they stand, inside a 32-bit integer.
      {"<FXVolume>150</FXVolume><MusicVolume>-5</MusicVolume>",
       [](const GameApp& a) {
         EXPECT_EQ(a.Settings().FXVolume, 150);
         EXPECT_EQ(a.Settings().MusicVolume, -5);
       }},
      {"<MouseSensitivityWalkX>4294967246</MouseSensitivityWalkX><FXVolume>12x</FXVolume>",
       [](const GameApp& a) {
         // 4294967246 is 2^32 - 50, so kept in 32 bits it reads as -50; "12x" gives its leading
         // digits, 12.
         EXPECT_EQ(a.Settings().MouseSensitivityWalkX, -50);
         EXPECT_EQ(a.Settings().FXVolume, 12);
       }},
      {"<Controls><Binding Action=\"Jump\">5</Binding><Binding Action=\"Up\">18</Binding></Controls>",
       [](const GameApp& a) {
         // The unknown action Jump is skipped, Up takes 18 and Left, absent from the file, keeps
         // 30.
         EXPECT_EQ(a.Settings().bindings[kBindUp], 18);
         EXPECT_EQ(a.Settings().bindings[kBindLeft], 30);
       }},
      // A code the input device refuses is kept as read, like any other.
      {"<Controls><Binding Action=\"Fire\">99</Binding></Controls>",
       [](const GameApp& a) { EXPECT_EQ(a.Settings().bindings[kBindFire], 99); }},
      {"<MusicVolume>20</MusicVolume><MusicVolume>30</MusicVolume>",
       [](const GameApp& a) { EXPECT_EQ(a.Settings().MusicVolume, 30); }},
  };
  // Each case gets a fresh folder, input and app, so no case sees another's file or settings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    TempFolder folder;
    fakes::ScriptedInput input;
    input.unbindable.insert(99);
    OptionsApp app;
    // The input is attached before the load, so the load runs with 99 already refused.
    app.UseInput(&input);
    app.LoadOptionsFrom(folder.Write("options.dat", OptionsWith(c.children)));
    c.check(app);
  }
  // An unreadable or foreign file keeps every default.
  TempFolder folder;
  // A root other than Options and then a missing file go into the same app; FXVolume staying 100
  // shows neither load took a value.
  OptionsApp app;
  app.LoadOptionsFrom(folder.Write("options.dat", "<Settings><FXVolume>3</FXVolume></Settings>"));
  app.LoadOptionsFrom(folder.File("missing.dat"));
  EXPECT_EQ(app.Settings().FXVolume, 100);
}

// A file of numbers no slider reaches, the largest a setting holds and binding codes the input
// device cannot bind, laid by hand in the writer's layout: read, every value is the file's, and
// written back at exit, the file comes out byte for byte as it went in.
TEST(OptionsTest, OutOfRangeAndHugeValuesAreKeptAndWrittenBackByteForByte) {
  const std::string file =
      "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
      "<Options>\r\n"
      "  <FXVolume>300</FXVolume>\r\n"
      "  <MusicVolume>4294967295</MusicVolume>\r\n"
      "  <MouseSensitivityWalkX>300</MouseSensitivityWalkX>\r\n"
      "  <MouseSensitivityWalkY>-5</MouseSensitivityWalkY>\r\n"
      "  <MouseSensitivityFlightX>2147483647</MouseSensitivityFlightX>\r\n"
      "  <MouseSensitivityFlightY>-2147483648</MouseSensitivityFlightY>\r\n"
      "  <InvertMouse>0</InvertMouse>\r\n"
      "  <InvertMouseWalk>1</InvertMouseWalk>\r\n"
      "  <MouseAcceleration>0</MouseAcceleration>\r\n"
      "  <Fullscreen>No</Fullscreen>\r\n"
      "  <VSync>No</VSync>\r\n"
      "  <Controls>\r\n"
      "    <Binding Action=\"Left\">30</Binding>\r\n"
      "    <Binding Action=\"Right\">4294967295</Binding>\r\n"
      "    <Binding Action=\"Up\">17</Binding>\r\n"
      "    <Binding Action=\"Down\">31</Binding>\r\n"
      "    <Binding Action=\"Advance\">217</Binding>\r\n"
      "    <Binding Action=\"Land\">45</Binding>\r\n"
      "    <Binding Action=\"Fire\">99</Binding>\r\n"
      "    <Binding Action=\"QuickSave\">4096</Binding>\r\n"
      "    <Binding Action=\"QuickLoad\">62</Binding>\r\n"
      "  </Controls>\r\n"
      "</Options>\r\n";
  TempFolder folder;
  fakes::ScriptedInput input;
  input.unbindable.insert(99);  // and 4096 and -1 are past every code it binds
  OptionsApp app;
  app.UseInput(&input);
  const std::string path = folder.Write("options.dat", file);
  app.LoadOptionsFrom(path);
  const GameSettings& s = app.Settings();
  EXPECT_EQ(s.FXVolume, 300);
  // The reverse holds for the two sensitivities, written signed as -5 and -2147483648.
  EXPECT_EQ(s.MusicVolume, -1);  // written unsigned, the 32 bits of -1
  EXPECT_EQ(s.MouseSensitivityWalkX, 300);
  EXPECT_EQ(s.MouseSensitivityWalkY, -5);
  EXPECT_EQ(s.MouseSensitivityFlightX, INT32_MAX);
  EXPECT_EQ(s.MouseSensitivityFlightY, INT32_MIN);
  // 4294967295 reads as -1 here as it does for MusicVolume.
  EXPECT_EQ(s.bindings[kBindRight], -1);
  EXPECT_EQ(s.bindings[kBindFire], 99);
  EXPECT_EQ(s.bindings[kBindQuickSave], 4096);
  // The save writes over the file it was read from; equality shows MusicVolume and the Right
  // binding going out as 4294967295 again.
  ASSERT_TRUE(app.SaveOptionsTo(path));
  EXPECT_EQ(TempFolder::Read(path), file);
}

// The read keeps only on or off, so 2 comes back as 1; find checks just that element.
TEST(OptionsTest, InvertMouseTwoIsWrittenBackAsOne) {
  TempFolder folder;
  OptionsApp app;
  app.LoadOptionsFrom(folder.Write("options.dat", OptionsWith("<InvertMouse>2</InvertMouse>")));
  ASSERT_TRUE(app.SaveOptionsTo(folder.File("options.dat")));
  EXPECT_NE(TempFolder::Read(folder.File("options.dat")).find("<InvertMouse>1</InvertMouse>"), std::string::npos);
}

// A file that exists but cannot be read whole is kept beside the new one before the first
// save writes over it; a whole or a missing file is simply written.
TEST(OptionsTest, ADamagedFileIsKeptAsBadBeforeItIsWrittenOver) {
  const std::string whole = kDefaultOptions;
  // "<Controls>" plus its CRLF is 12 bytes, so the cut falls at the end of that line, before any
  // Binding; the case inside a tag drops the last 6 of the 12 bytes of "</Options>\r\n".
  const std::string cutShort = whole.substr(0, whole.find("<Controls>") + 12);
  struct Case {
    const char* what;
    std::string bytes;  // the file before the run; empty: no file
    bool kept;
  } cases[] = {
      {"whole", whole, false},
      {"whole, empty Options tag", "<Options/>\r\n", false},
      {"missing", "", false},
      {"cut short", cutShort, true},
      {"cut short inside a tag", whole.substr(0, whole.size() - 6), true},
      {"not XML", "FXVolume=30\n<<<>>>", true},
      {"other XML", "<Settings><FXVolume>3</FXVolume></Settings>", true},
      {"empty", std::string(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.File("options.dat");
    // An empty bytes field means no file, except in the case named empty, which writes a zero-byte
    // file.
    const bool exists = !c.bytes.empty() || std::string(c.what) == "empty";
    if (exists) folder.Write("options.dat", c.bytes);
    OptionsApp app;
    {
      // Scoped to the load, so its lines are counted apart from the save's: one
      // GameApp::LoadOptions line for a damaged file, none for a whole or missing one.
      LogCapture log;
      app.LoadOptionsFrom(path);
      size_t lines = 0;
      for (const std::string& line : log.Lines()) lines += line.find("GameApp::LoadOptions") != std::string::npos;
      EXPECT_EQ(lines, c.kept ? 1u : 0u);
    }
    LogCapture log;
    ASSERT_TRUE(app.SaveOptionsTo(path));
    // Exactly one line, and only when a damaged file was moved aside.
    EXPECT_EQ(log.Lines().size(), c.kept ? 1u : 0u);
    EXPECT_EQ(log.Contains("GameApp::SaveOptions kept the damaged"), c.kept);
    if (c.kept) {
      EXPECT_EQ(TempFolder::Read(path + ".bad"), c.bytes);
    }
    // Both nothing kept and a kept file of zero bytes read as empty here.
    EXPECT_EQ(TempFolder::Read(path + ".bad").empty(), !c.kept || c.bytes.empty());
    // The new file is whole: a second save writes over it without keeping anything.
    log.Clear();
    // The file just written is whole, so this save logs nothing and leaves the .bad copy as it
    // was.
    ASSERT_TRUE(app.SaveOptionsTo(path));
    EXPECT_TRUE(log.Lines().empty());
    if (c.kept) {
      EXPECT_EQ(TempFolder::Read(path + ".bad"), c.bytes);
    }
  }
}

TEST(OptionsTest, TheWholePartOfACutShortFileIsStillUsed) {
  TempFolder folder;
  const std::string whole = OptionsWith("<FXVolume>30</FXVolume><MusicVolume>70</MusicVolume>");
  OptionsApp app;
  // The cut falls just before MusicVolume: FXVolume takes 30 and MusicVolume keeps 50.
  app.LoadOptionsFrom(folder.Write("options.dat", whole.substr(0, whole.find("<MusicVolume>"))));
  EXPECT_EQ(app.Settings().FXVolume, 30);
  EXPECT_EQ(app.Settings().MusicVolume, 50);
}

// A settings file has a few dozen elements: one swollen past a thousand is refused whole,
// with one line, and every setting keeps its default.
TEST(OptionsTest, SwollenFileIsRefusedAndTheDefaultsStay) {
  TempFolder folder;
  std::string padding;
  // Each "<Pad/>" is 6 bytes; substr(6) below drops one, leaving 998.
  for (int i = 0; i < 999; ++i) padding += "<Pad/>";
  const std::string setting = "<MouseSensitivityFlightX>120</MouseSensitivityFlightX>";
  OptionsApp atLimit;  // the root, the setting and 998 more: 1000
  atLimit.LoadOptionsFrom(folder.Write("fits.dat", OptionsWith(setting + padding.substr(6))));
  EXPECT_EQ(atLimit.Settings().MouseSensitivityFlightX, 120);

  OptionsApp app;
  LogCapture log;
  // The root, the setting and 999 pads make 1001 elements, one over the limit.
  const std::string path = folder.Write("options.dat", OptionsWith(setting + padding));
  app.LoadOptionsFrom(path);
  // 120 is not taken: the whole file is refused, not just its tail.
  EXPECT_EQ(app.Settings().MouseSensitivityFlightX, 100);
  // Refused by the reader, and kept aside as a damaged file before it is written over.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("XML::Load refused " + path + ": more than 1000 elements"));
  EXPECT_TRUE(log.Contains("GameApp::LoadOptions"));
}

// Items are keyed by Type; elements other than Item are skipped, and a later Item of the same type
// replaces the earlier one whole, so its Name goes back to empty.
TEST(ItemsTest, ItemsAreKeyedByTypeAndAnUnreadableFileIsLogged) {
  TempFolder folder;
  OptionsApp app;
  app.LoadItems(folder.Write("items.xml",
                             "<?xml version='1.0'?>\r\n<Items>\r\n"
                             "  <Item Type=\"Laser\" Desc=\"old\" Section=\"S1\" Name=\"Laser\"/>\r\n"
                             "  <Other Type=\"Skipped\"/>\r\n"
                             "  <Item Type=\"Laser\" Desc=\"new\" Section=\"S2\"/>\r\n"
                             "  <Item Type=\"Shield\" Desc=\"d\" Section=\"S3\" Name=\"Shield\"/>\r\n"
                             "</Items>\r\n"));
  ASSERT_EQ(app.items.size(), 2u);
  EXPECT_EQ(app.items["Laser"].desc, "new");
  EXPECT_EQ(app.items["Laser"].name, "");
  EXPECT_EQ(app.items["Shield"].section, "S3");

  LogCapture log;
  // A missing file empties the map and logs the parse error; a root other than Items empties it
  // too.
  app.LoadItems(folder.File("missing.xml"));
  EXPECT_TRUE(app.items.empty());
  EXPECT_TRUE(log.Contains("Error parsing items.xml!"));
  app.LoadItems(folder.Write("noitems.xml", "<Stuff/>"));
  EXPECT_TRUE(app.items.empty());
}

}  // namespace
