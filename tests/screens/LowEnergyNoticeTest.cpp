// The terminals' low-energy notice: when a sector's generators do not all run, what the screen
// says, line by line, where each line stands, and the one way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "game/screens/GSTerminal.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

class LowEnergyNotice : public ScreenTest {
 protected:
  LowEnergyNotice() { game.fonts["Big"] = &big; }
  std::vector<std::string> DrawnText(GSTerminal& terminal) {
    game.recordingRenderer.ClearCalls();
    terminal.Render(*game.renderer);
    std::vector<std::string> texts;
    for (const std::string& call : game.recordingRenderer.calls)
      if (call.rfind("DrawText(", 0) == 0) texts.push_back(call);
    return texts;
  }
  fakes::FixedFont big{10, 20, "Big"};
};

TEST_F(LowEnergyNotice, FourShadowedLinesCentredOnTheScreen) {
  player.location = "Alpha Sector";
  Extradata record;
  record.param1 = 2;
  record.text = "A text the notice stands in for.";
  GSTerminal terminal;
  Open(terminal, &record);
  ASSERT_EQ(terminal.Mode(), kTerminalLowEnergy);
  struct Line {
    int32_t y;
    std::string text;
  };
  const Line lines[] = {{200, "Welcome to TechCorp Online 2.1"},
                        {260, "Low Energy detected!"},
                        {300, "Please reactivate generators."},
                        {340, "We apologize for the inconvinience."}};
  std::vector<std::string> expected;
  for (const Line& line : lines) {
    // Centred on x 400 with the "Big" font's 10 pixels a character; the shadow one pixel
    // right and down, first.
    const int32_t half = static_cast<int32_t>(line.text.size()) * 10 / 2;
    expected.push_back("DrawText(Big," + std::to_string(401 - half) + "," + std::to_string(line.y + 1) + "," +
                       line.text + ",0xFF748A73)");
    expected.push_back("DrawText(Big," + std::to_string(400 - half) + "," + std::to_string(line.y) + "," +
                       line.text + ",0xFF485648)");
  }
  EXPECT_EQ(DrawnText(terminal), expected);
  // The one button left is "Leave", the lowest of the four choice rows, 210 wide under the
  // centred title.
  DefaultButton* leave = terminal.ChoiceButton(3);
  EXPECT_EQ(leave->CaptionText(), "Leave");
  EXPECT_TRUE(leave->IsVisible());
  EXPECT_EQ(leave->X, 295);
  EXPECT_EQ(leave->Y, 480);
  EXPECT_EQ(leave->Width, 210);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(terminal.ChoiceButton(i)->IsVisible()) << i;
  terminal.Exit();
}

TEST_F(LowEnergyNotice, ShownInTheTwoCheckedSectorsUntilTheirGeneratorsAddUpToThree) {
  struct Case {
    const char* location;
    std::vector<std::pair<const char*, const char*>> variables;
    bool notice;
  };
  const Case cases[] = {
      {"Alpha Sector", {}, true},
      {"Alpha Sector", {{"Generator.1", "1"}, {"Generator.2", "1"}}, true},
      {"Alpha Sector", {{"Generator.1", "1"}, {"Generator.2", "1"}, {"Generator.3", "1"}}, false},
      {"Alpha Sector", {{"Generator.1", "2"}, {"Generator.2", "1"}}, false},  // only the sum counts
      {"Alpha Sector", {{"BetaGenerator.1", "1"}, {"BetaGenerator.2", "1"}, {"BetaGenerator.3", "1"}}, true},
      {"Beta Sector", {{"Generator.1", "1"}, {"Generator.2", "1"}, {"Generator.3", "1"}}, true},
      {"Beta Sector", {{"BetaGenerator.1", "1"}, {"BetaGenerator.2", "1"}, {"BetaGenerator.3", "1"}}, false},
      {"Gamma Sector", {}, false},
      {"alpha sector", {}, false},
      {"Sector Alpha", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.variables.size()));
    player.location = c.location;
    player.storyVariables.clear();
    for (const auto& [name, value] : c.variables) player.storyVariables[name] = value;
    Extradata record;
    record.param1 = 0;  // out of order, unless the energy is low
    GSTerminal terminal;
    Open(terminal, &record);
    EXPECT_EQ(terminal.Mode(), c.notice ? kTerminalLowEnergy : kTerminalOutOfOrder);
    bool said = false;
    for (const std::string& call : DrawnText(terminal))
      if (call.find(",Low Energy detected!,") != std::string::npos) said = true;
    EXPECT_EQ(said, c.notice);
    terminal.Exit();
  }
}

}  // namespace
