// The terminal script reader, the caption substitution and the energy readings: plain
// functions over texts and story variables.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/TerminalEnergy.h"
#include "game/screens/TerminalScript.h"
#include "tests/support/LogCapture.h"

namespace {

// ---------------------------------------------------------------- ParseText

struct CaptionCase {
  // One caption, the value its single variable holds, and the text ParseText must turn it into.
  const char* text;
  const char* door;  // the story variable Door.1, null: absent
  const char* expected;
};

// A block "[name=value:text]" yields its text only when the variable equals value. An absent
// Door.1 compares like "0", so the third case picks "closed", while "7" matches neither block and
// leaves "Door ". A block lacking ':' yields nothing even when its test holds, and one lacking
// both signs is dropped. In the nesting case the block runs to the first ']', so its text is
// "[inner" and "tail" follows as plain text.
TEST(ParseText, BracketBlocksFollowTheStoryVariables) {
  const CaptionCase cases[] = {
      {"Door [Door.1=1:open][Door.1=0:closed]", "1", "Door open"},
      {"Door [Door.1=1:open][Door.1=0:closed]", "0", "Door closed"},
      {"Door [Door.1=1:open][Door.1=0:closed]", nullptr, "Door closed"},
      {"Door [Door.1=1:open][Door.1=0:closed]", "7", "Door "},
      {"Power [x]", nullptr, "Power "},         // neither '=' nor ':'
      {"A [Door.1=1] B", "1", "A  B"},          // no ':'
      {"plain", nullptr, "plain"},
      {"[Door.1=1:[inner]tail", "1", "[innertail"},  // a '[' inside a block is text; blocks do not nest
      {"", nullptr, ""},
  };
  // Each case gets a fresh map, so a Door.1 from one case never reaches the next.
  for (const CaptionCase& c : cases) {
    ParamMap variables;
    if (c.door != nullptr) variables["Door.1"] = c.door;
    EXPECT_EQ(ParseText(c.text, variables), c.expected) << c.text;
  }
}

// Although ':' comes first, the variable looked up is "A:B". When it holds "5" the block shows
// "B=5", and with "4" it shows nothing.
TEST(ParseText, AColonBeforeTheEqualsSignBelongsToTheName) {
  ParamMap variables;
  variables["A:B"] = "5";
  EXPECT_EQ(ParseText("[A:B=5]", variables), "B=5");
  variables["A:B"] = "4";
  EXPECT_EQ(ParseText("[A:B=5]", variables), "");
}

// Text before an unclosed block is lost with it. "Power [x" gives "", and "a[b]c [d" keeps only
// "a": "[b]" closed, but "c " stood before the unclosed "[d". Each of the two calls logs one line.
TEST(ParseText, AnUnclosedBracketEndsTheCaptionWithOneLogLine) {
  LogCapture log;
  ParamMap variables;
  EXPECT_EQ(ParseText("Power [x", variables), "");
  EXPECT_EQ(ParseText("a[b]c [d", variables), "a");
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("Fehler bei ParseText, missing closing bracket"));
}

// Names and conditional texts are as long as the caption writes them.
TEST(ParseText, LongNamesAndTextsResolveLikeShortOnes) {
  ParamMap variables;
  // Names of 300 and texts of 1000 characters are not cut, and a value that does not match still
  // drops the whole 1000-character text.
  const std::string longName(300, 'n');
  variables[longName] = "1";
  EXPECT_EQ(ParseText("x[" + longName + "=1:yes]y", variables), "xyesy");
  const std::string longText(1000, 't');
  variables["V"] = "1";
  EXPECT_EQ(ParseText("[V=1:" + longText + "]", variables), longText);
  EXPECT_EQ(ParseText("[V=2:" + longText + "]", variables), "");
}

// ---------------------------------------------------------------- loading

TEST(TerminalScriptLoad, ScreensChoicesTitlesAndLogin) {
  // A later screen of the same name replaces the earlier one whole, and the last Login sets both
  // the word and the system name. Unknown elements and loose text do not stop the load.
  TerminalScript script;
  ASSERT_TRUE(LoadTerminalScript(
      "<Screen Name=\"Start\"><Label>One</Label><Label>Two</Label>"
      "<Choice Action=\"SetVar\" Key=\"K\" Value=\"V\" Button=\"ignored\">Caption</Choice>"
      "<Other/></Screen>"
      "<Login System=\"Core\">FIRST</Login>text outside<Login System=\"Main\">SECND</Login>"
      "<Screen Name=\"Start\"><Choice Action=\"Abort\">Only</Choice></Screen>"
      "<Screen Name=\"B\"><Label>Bee</Label></Screen>",
      script));
  ASSERT_EQ(script.screens.size(), 2u);
  const TerminalScreen& start = script.screens.at("Start");  // the later one replaced it whole
  ASSERT_EQ(start.choices.size(), 1u);
  // The replacing Start has one choice, whose element text becomes its Button value.
  EXPECT_EQ(start.choices[0].GetString("Button"), "Only");
  // The replacing screen has no Label, so its title stays empty rather than keeping "Two".
  EXPECT_EQ(start.title, "");
  EXPECT_EQ(script.screens.at("B").title, "Bee");
  EXPECT_TRUE(script.hasLogin);
  EXPECT_EQ(script.loginWord, "SECND");
  EXPECT_EQ(script.systemName, "Main");

  // This loads again into the same object. The last Label gives the title, and hasLogin drops back
  // to false because this text has no Login.
  ASSERT_TRUE(LoadTerminalScript("<Screen Name=\"S\"><Label>One</Label><Label>Two</Label>"
                                 "<Choice Action=\"SetVar\" Key=\"K\" Button=\"attr\">Text</Choice></Screen>",
                                 script));
  const TerminalScreen& s = script.screens.at("S");
  EXPECT_EQ(s.title, "Two");
  EXPECT_EQ(s.choices[0].GetString("Button"), "Text") << "the element's text replaces the attribute";
  EXPECT_EQ(s.choices[0].GetString("Key"), "K");
  EXPECT_FALSE(script.hasLogin);
}

// Each text is malformed. The pre-set "old" screen shows that a failed load empties the map
// instead of keeping what it held.
TEST(TerminalScriptLoad, BrokenTextIsLoggedAndLeavesNoScreens) {
  const char* broken[] = {"<Screen Name=\"Start\">", "<Screen></Choice>", "<Screen Name=\"a\"><Choice></Screen>"};
  for (const char* text : broken) {
    LogCapture log;
    TerminalScript script;
    script.screens["old"] = TerminalScreen();
    EXPECT_FALSE(LoadTerminalScript(text, script)) << text;
    EXPECT_TRUE(script.screens.empty());
    EXPECT_TRUE(log.Contains("Error parsing terminal script!")) << text;
  }
}

TEST(TerminalScriptLoad, AnOversizedScriptIsRefused) {
  LogCapture log;
  TerminalScript script;
  std::string huge;
  while (huge.size() <= terminal_limits::kMaxScriptBytes) huge += "<Screen Name=\"x\"/>";
  EXPECT_FALSE(LoadTerminalScript(huge, script));
  EXPECT_TRUE(log.Contains("Error parsing terminal script!"));
}

// ---------------------------------------------------------------- energy

struct GeneratorCase {
  // The location, Generator.1..3 (or BetaGenerator.1..3 in Beta Sector), and the answer
  // GeneratorsRunning must give.
  const char* location;
  const char* values[3];  // the three generator variables, null: absent
  bool running;
};

// Only "Alpha Sector" and "Beta Sector", matched exactly, are checked. There the three values must
// add up to 3, with absent ones counting 0, so 2+1+0 runs and 1+1+2 does not. Any other spelling,
// even in another letter case, counts as running.
TEST(TerminalEnergy, GeneratorCheckCountsOnlyTheSumInTheTwoSectors) {
  const GeneratorCase cases[] = {
      {"Alpha Sector", {"1", "1", nullptr}, false},
      {"Alpha Sector", {"1", "1", "1"}, true},
      {"Alpha Sector", {"2", "1", "0"}, true},
      {"Alpha Sector", {"1", "1", "2"}, false},
      {"Beta Sector", {"1", "1", "1"}, true},
      {"Beta Sector", {nullptr, nullptr, nullptr}, false},
      {"Sector Alpha", {nullptr, nullptr, nullptr}, true},
      {"alpha sector", {nullptr, nullptr, nullptr}, true},
      {"ALPHA SECTOR", {nullptr, nullptr, nullptr}, true},
      {"", {nullptr, nullptr, nullptr}, true},
  };
  for (const GeneratorCase& c : cases) {
    // Beta Sector reads its own BetaGenerator prefix; every other location writes the Alpha names.
    const bool beta = std::string(c.location) == "Beta Sector";
    ParamMap variables;
    for (int n = 0; n < 3; ++n) {
      if (c.values[n] == nullptr) continue;
      variables[(beta ? "BetaGenerator." : "Generator.") + std::to_string(n + 1)] = c.values[n];
    }
    EXPECT_EQ(terminal_energy::GeneratorsRunning(c.location, variables), c.running) << c.location;
  }
  // In 32-bit arithmetic 2147483647 + 2147483647 + 5 would wrap to 3. The check must see the true
  // sum and say no.
  ParamMap wrapping{{"Generator.1", "2147483647"}, {"Generator.2", "2147483647"}, {"Generator.3", "5"}};
  EXPECT_FALSE(terminal_energy::GeneratorsRunning("Alpha Sector", wrapping)) << "no wrap-around to 3";
}

TEST(TerminalEnergy, TankValuesAreTheShareOfUntouchedTanks) {
  ParamMap variables;
  // An empty map gives 16 in each of the five sectors.
  EXPECT_EQ(terminal_energy::TankValues(variables), (std::array<int32_t, 5>{16, 16, 16, 16, 16}));
  variables["Tank1"] = "1";
  variables["Tank3"] = "1";
  variables["Tank5"] = "1";
  for (int n = 12; n <= 14; ++n) variables["Tank" + std::to_string(n)] = "1";
  variables["Tank32"] = "0";  // reads 0: still untouched
  EXPECT_EQ(terminal_energy::TankValues(variables), (std::array<int32_t, 5>{8, 13, 0, 16, 16}));
  variables["Tank2"] = "1";
  variables["Tank4"] = "1";
  // With Tank2 and Tank4 also set, the first sector reads 0.
  EXPECT_EQ(terminal_energy::TankValues(variables)[0], 0);
}

}  // namespace
