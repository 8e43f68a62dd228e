// The terminal as the player sees it: a page of text, a page of choices and the card slot,
// their words upright, in order and inside the screen's page.
#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "game/screens/GSTerminal.h"
#include "game/screenkit/ScreenLook.h"
#include "game/world/Extradata.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr uint32_t kScreen = screen_kit::kScreenClearColour & 0xFFFFFFu;
constexpr uint32_t kInk = 0x485648;
constexpr uint32_t kShadow = 0x748A73;
// What the terminal's pages are drawn in: the screen, its ink and the ink's shadow, the
// buttons' black and grey.
const std::vector<uint32_t> kPalette = {kScreen, kInk, kShadow, 0x000000, 0x808080};
// Inside the 48-pixel frame.
constexpr Rect kPage{48, 48, 752, 552};

class TerminalPicture : public PictureFixture {
 protected:
  GSTerminal& OpenTerminal(int32_t kind, const std::string& text) {
    player.location = "Gamma Sector";
    record.param1 = kind;
    record.text = text;
    GSTerminal& terminal = Open(new GSTerminal, {{"ExtraData", &record}});
    RunFrames(2);
    return terminal;
  }
  static Rect Of(const Component& control) {
    return Rect{control.X, control.Y, control.X + control.Width, control.Y + control.Height};
  }
  Extradata record;
};

TEST_F(TerminalPicture, ATextPageShowsItsLinesUprightInOrderInsideThePage) {
  GSTerminal& terminal = OpenTerminal(
      2, "STATION NOTICE\\n\\nDuring the shutdown the station AI took over the door locks of every sector. "
         "The crew is asked to stay in the rooms they are in.\\n\\nThe core can be reached only through the roof "
         "hangar.");
  const Picture shot = DrawFrame();
  Show(shot);
  EXPECT_EQ(shot.Count(ForeignTo(kPalette), kPage), 0);
  const auto ink = NearColour(kInk, 30);
  std::vector<std::string> words;
  for (const std::string& line : terminal.TextLines())
    if (!line.empty()) words.push_back(line);
  ASSERT_GE(words.size(), 4u);
  // The text keeps clear of the frame and of the scroll bar at the page's right.
  const Rect page{kPage.left, kPage.top, 700, 450};
  // Measured above the "Leave" button, whose caption is in the same ink.
  const Rect text = shot.Bounds(ink, Rect{kPage.left, kPage.top, kPage.right, 480});
  const Rect inside{page.left + 1, page.top + 1, page.right - 1, page.bottom - 1};
  EXPECT_TRUE(inside.Contains(text))
      << text.left << "," << text.top << " - " << text.right << "," << text.bottom;
  const std::vector<Rect> rows = shot.TextLines(ink, page);
  ASSERT_EQ(rows.size(), words.size());
  IFont* font = game.Font("Big");
  for (size_t k = 0; k < words.size(); ++k) {
    SCOPED_TRACE(words[k]);
    const int width = font->GetTextWidth(words[k]);
    EXPECT_NEAR(rows[k].Width(), width, 4 + width / 16) << "row " << k << " is not line " << k;
    EXPECT_TRUE(ReadsUpright(shot, ink, rows[k], "Big", words[k]));
  }
}

TEST_F(TerminalPicture, AChoicePageShowsItsTitleAndEachChoiceInItsButton) {
  GSTerminal& terminal = OpenTerminal(
      1, "<Screen Name=\"Start\"><Label>Alpha control</Label>"
         "<Choice Action=\"SetVar\" Key=\"SwitchBetaLock\" Value=\"1\" Screen=\"Start\">Beta Sector unlocked</Choice>"
         "<Choice Action=\"Finale\">Release all door locks</Choice><Choice Action=\"Abort\">Log off</Choice></Screen>");
  const Picture shot = DrawFrame();
  Show(shot);
  EXPECT_EQ(shot.Count(ForeignTo(kPalette), kPage), 0);
  ASSERT_NE(terminal.TitleLabel(), nullptr);
  ASSERT_TRUE(terminal.TitleLabel()->IsVisible());
  const Rect title = Of(*terminal.TitleLabel());
  EXPECT_TRUE(kPage.Contains(title));
  EXPECT_TRUE(shot.HasText(title, OtherThan(kScreen, 24)));
  const char* choices[] = {"Beta Sector unlocked", "Release all door locks", "Log off"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(choices[i]);
    DefaultButton* button = terminal.ChoiceButton(i);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible());
    const Rect area = Of(*button);
    EXPECT_TRUE(kPage.Contains(area));
    const Rect inner{area.left + 3, area.top + 3, area.right - 3, area.bottom - 3};
    const auto ink = NearColour(0x000000, 60);
    ASSERT_TRUE(shot.HasText(inner, ink));
    const Rect caption = shot.Bounds(ink, inner);
    IFont* font = game.Font("Big");
    EXPECT_NEAR(caption.Width(), font->GetTextWidth(choices[i]), 6) << "the caption is cut off";
    EXPECT_TRUE(ReadsUpright(shot, ink, caption, "Big", choices[i]));
  }
  // The buttons not in use are not drawn.
  for (int i = 3; i < GSTerminal::kChoiceButtons; ++i) {
    DefaultButton* unused = terminal.ChoiceButton(i);
    EXPECT_TRUE(unused == nullptr || !unused->IsVisible());
  }
}

TEST_F(TerminalPicture, TheCardSlotShowsLeaveInThePagesLowerRightCornerBesideTheCards) {
  player.cards["1234"] = CardInfo{kCardKey, "1234", 0};
  player.cards["5678"] = CardInfo{kCardCash, "5678", 100};
  GSTerminal& terminal = OpenTerminal(9, "");
  const Picture shot = DrawFrame();
  Show(shot);
  const Rect leave = Of(*terminal.LeaveButton());
  EXPECT_EQ(leave.left, 500);
  EXPECT_EQ(leave.top, 490);
  EXPECT_TRUE(kPage.Contains(leave));
  const auto black = NearColour(0x000000, 60);
  const Rect inner{leave.left + 3, leave.top + 3, leave.right - 3, leave.bottom - 3};
  ASSERT_TRUE(shot.HasText(inner, black));
  const Rect caption = shot.Bounds(black, inner);
  EXPECT_NEAR(caption.CentreX(), leave.CentreX(), 3);
  EXPECT_TRUE(ReadsUpright(shot, black, caption, "Big", "Leave"));
  // The two cards lie in the first two slots, left of the button; nothing is drawn between them
  // and the button.
  const auto drawn = OtherThan(kScreen, 24);
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(shot.Count(drawn, Rect{100 + 160 * i, 500, 200 + 160 * i, 552}), 1000) << "card " << i;
  EXPECT_EQ(shot.Count(drawn, Rect{380, 480, leave.left - 2, 552}), 0);
}

}  // namespace
