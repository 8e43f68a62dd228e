// A terminal in a sector whose generators are down, as the player sees it: the four lines of
// the notice centred one under the other, upright, and the one button that leads out.
#include <string>
#include <vector>

#include "game/screens/GSTerminal.h"
#include "game/screenkit/ScreenLook.h"
#include "game/world/Extradata.h"
#include "pictures/PictureFixture.h"

namespace {

using pictures::NearColour;
using pictures::Picture;
using pictures::Rect;

constexpr uint32_t kScreen = screen_kit::kScreenClearColour & 0xFFFFFFu;
constexpr uint32_t kInk = 0x485648;

class LowEnergyPicture : public PictureFixture {};

TEST_F(LowEnergyPicture, TheNoticeReadsLineByLineAboveItsLeaveButton) {
  player.location = "Alpha Sector";
  player.storyVariables["Generator.1"] = "1";
  Extradata record;
  record.param1 = 3;  // a tank overview, which the notice stands in for
  GSTerminal& terminal = Open(new GSTerminal, {{"ExtraData", &record}});
  RunFrames(2);
  ASSERT_EQ(terminal.Mode(), kTerminalLowEnergy);
  const Picture shot = DrawFrame();
  Show(shot);
  EXPECT_GT(shot.Count(NearColour(kScreen, 12), Rect{48, 48, 752, 552}), 704 * 504 * 8 / 10);
  const auto ink = NearColour(kInk, 30);
  const std::vector<Rect> lines = shot.TextLines(ink, Rect{48, 150, 752, 400});
  const char* words[] = {"Welcome to TechCorp Online 2.1", "Low Energy detected!", "Please reactivate generators.",
                         "We apologize for the inconvinience."};
  const int tops[] = {200, 260, 300, 340};
  ASSERT_EQ(lines.size(), 4u);
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(words[k]);
    EXPECT_NEAR(lines[k].CentreX(), 400, 3);
    EXPECT_NEAR(lines[k].top, tops[k], 8);
  }
  // "Leave" in the lowest choice row, below the notice.
  EXPECT_TRUE(shot.HasText(Rect{190, 480, 610, 520}, NearColour(0x000000, 30)));
  for (size_t k = 0; k < lines.size(); ++k) EXPECT_TRUE(ReadsUpright(shot, ink, lines[k], "Big", words[k])) << words[k];
}

}  // namespace
