// options.dat written byte for byte and read back, and data\items.xml.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/GameApp.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using OptionsApp = fakes::WithFakePlugins<GameApp>;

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

TEST(OptionsTest, WrittenByteForByteAndReadBack) {
  TempFolder folder;
  OptionsApp app;
  app.MouseSensitivityFlightX = -20;
  app.InvertMouse = true;
  app.Fullscreen = false;
  ASSERT_TRUE(app.SaveOptionsTo(folder.File("options.dat")));
  EXPECT_EQ(TempFolder::Read(folder.File("options.dat")), kDefaultOptions);

  OptionsApp other;
  other.LoadOptionsFrom(folder.File("options.dat"));
  EXPECT_EQ(other.MouseSensitivityFlightX, -20);
  EXPECT_TRUE(other.InvertMouse);
  EXPECT_FALSE(other.Fullscreen);
  EXPECT_TRUE(other.VSync);
  EXPECT_EQ(other.bindings[kBindFire], 216);
  EXPECT_EQ(other.bindings[kBindLand], 45);
}

std::string OptionsWith(const std::string& children) {
  return "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Options>" + children + "</Options>\r\n";
}

TEST(OptionsTest, ReadingIsStrictAboutTextsAndSafeAboutValues) {
  struct Case {
    const char* children;
    void (*check)(const GameApp&);
  };
  const Case cases[] = {
      {"<Fullscreen>yes</Fullscreen>", [](const GameApp& a) { EXPECT_FALSE(a.Fullscreen); }},
      {"<Fullscreen>Yes</Fullscreen>", [](const GameApp& a) { EXPECT_TRUE(a.Fullscreen); }},
      {"<VSync>no</VSync>", [](const GameApp& a) { EXPECT_TRUE(a.VSync); }},
      {"<VSync>No</VSync>", [](const GameApp& a) { EXPECT_FALSE(a.VSync); }},
      {"<InvertMouse>2</InvertMouse>", [](const GameApp& a) { EXPECT_TRUE(a.InvertMouse); }},
      {"<FXVolume>loud</FXVolume>", [](const GameApp& a) { EXPECT_EQ(a.FXVolume, 0); }},
      {"<FXVolume>150</FXVolume><MusicVolume>-5</MusicVolume>",
       [](const GameApp& a) {
         EXPECT_EQ(a.FXVolume, 100);
         EXPECT_EQ(a.MusicVolume, 0);
       }},
      {"<Controls><Binding Action=\"Jump\">5</Binding><Binding Action=\"Up\">18</Binding></Controls>",
       [](const GameApp& a) {
         EXPECT_EQ(a.bindings[kBindUp], 18);
         EXPECT_EQ(a.bindings[kBindLeft], 30);
       }},
      // A code the input device refuses keeps the default binding.
      {"<Controls><Binding Action=\"Fire\">99</Binding></Controls>",
       [](const GameApp& a) { EXPECT_EQ(a.bindings[kBindFire], 216); }},
      {"<MusicVolume>20</MusicVolume><MusicVolume>30</MusicVolume>",
       [](const GameApp& a) { EXPECT_EQ(a.MusicVolume, 30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    TempFolder folder;
    fakes::ScriptedInput input;
    input.unbindable.insert(99);
    OptionsApp app;
    app.UseInput(&input);
    app.LoadOptionsFrom(folder.Write("options.dat", OptionsWith(c.children)));
    c.check(app);
  }
  // An unreadable or foreign file keeps every default.
  TempFolder folder;
  OptionsApp app;
  app.LoadOptionsFrom(folder.Write("options.dat", "<Settings><FXVolume>3</FXVolume></Settings>"));
  app.LoadOptionsFrom(folder.File("missing.dat"));
  EXPECT_EQ(app.FXVolume, 100);
}

TEST(OptionsTest, InvertMouseTwoIsWrittenBackAsOne) {
  TempFolder folder;
  OptionsApp app;
  app.LoadOptionsFrom(folder.Write("options.dat", OptionsWith("<InvertMouse>2</InvertMouse>")));
  ASSERT_TRUE(app.SaveOptionsTo(folder.File("options.dat")));
  EXPECT_NE(TempFolder::Read(folder.File("options.dat")).find("<InvertMouse>1</InvertMouse>"), std::string::npos);
}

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
  app.LoadItems(folder.File("missing.xml"));
  EXPECT_TRUE(app.items.empty());
  EXPECT_TRUE(log.Contains("Error parsing items.xml!"));
  app.LoadItems(folder.Write("noitems.xml", "<Stuff/>"));
  EXPECT_TRUE(app.items.empty());
}

}  // namespace
