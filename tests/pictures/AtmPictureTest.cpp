// The cash machine as the player sees it: the greeting over the cards in their slots, a raised
// card brighter than the others, the code page's prompt over the code typed so far, and the
// error page's red message.
#include <string>
#include <vector>

#include "engine/gui/Label.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/GSATM.h"
#include "game/screenkit/ScreenLook.h"
#include "pictures/PictureFixture.h"

namespace {

using namespace pictures;
using pictures::Rect;  // not the GUI's

constexpr uint32_t kScreen = screen_kit::kScreenClearColour & 0xFFFFFFu;
constexpr uint32_t kInk = screen_kit::kTextColour & 0xFFFFFFu;
constexpr uint32_t kMessageRed = 0xAF3636;
constexpr Rect kPage{48, 48, 752, 552};
// Card i of three lies from x 100 + 166 i, 96 by 60, its top at 500 less its lift.
Rect CardSlot(int i, int lift = 0) { return Rect{100 + 166 * i, 500 - lift, 196 + 166 * i, 560 - lift}; }

class AtmPicture : public PictureFixture {
 protected:
  GSATM& OpenAtm() {
    for (const char* code : {"1789", "2345", "3456"}) player.cards[code] = CardInfo{kCardCash, code, 250};
    GSATM& atm = Open(new GSATM);
    RunFrames(2);
    return atm;
  }
  void Type(const std::string& text) {
    for (char c : text) game.scriptedInput.Send(kInputEventChar, 0, 0, static_cast<unsigned char>(c));
  }
  // Clicks card i, as the player's mouse does.
  void ClickCard(GSATM& atm, int i) {
    const GSATM::CardArea area = atm.CardHitArea(static_cast<size_t>(i));
    game.scriptedInput.mouseX = area.left + 10;
    game.scriptedInput.mouseY = area.bottom - 5;
    // The frame's device update comes before the states': the press must outlast it once.
    game.scriptedInput.keepEdges = true;
    game.scriptedInput.Press(kKeyMouseButton1);
    RunFrames(1);
    game.scriptedInput.keepEdges = false;
    game.scriptedInput.pressed.clear();
  }
};

TEST_F(AtmPicture, TheGreetingStandsCentredOverTheCardsInTheirSlots) {
  GSATM& atm = OpenAtm();
  // Rest the mouse on the middle card until it is raised all the way.
  game.scriptedInput.mouseX = 300;
  game.scriptedInput.mouseY = 550;
  RunFrames(8);
  ASSERT_FLOAT_EQ(atm.CardRaise()[1], 50.0f);
  const Picture shot = DrawFrame();
  Show(shot);
  // The frame closes around the screen.
  for (const Rect& edge : {Rect{0, 0, 800, 48}, Rect{0, 552, 800, 600}, Rect{0, 0, 48, 600}, Rect{752, 0, 800, 600}})
    EXPECT_GT(shot.Count(OtherThan(kScreen, 12), edge), edge.Width() * edge.Height() / 2) << edge.left << "," << edge.top;
  // Two lines of ink above the cards, centred, upright.
  const auto ink = NearColour(kInk, 30);
  const std::vector<Rect> lines = shot.TextLines(ink, Rect{kPage.left, kPage.top, kPage.right, 380});
  ASSERT_EQ(lines.size(), 2u);
  const char* words[] = {"Welcome to TechCorp ATM 2.0", "Please insert your credit card"};
  const int tops[] = {200, 300};
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(words[k]);
    EXPECT_NEAR(lines[k].CentreX(), 400, 3);
    EXPECT_NEAR(lines[k].top, tops[k], 8);
    EXPECT_TRUE(ReadsUpright(shot, ink, lines[k], "Big", words[k]));
  }
  // Each card fills its slot; the raised one stands 50 higher and brighter, its code in white.
  const auto white = NearColour(0xFFFFFF, 30);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Rect slot = CardSlot(i, i == 1 ? 50 : 0);
    EXPECT_GT(shot.Count(OtherThan(kScreen, 12), slot), slot.Width() * slot.Height() * 3 / 4);
    EXPECT_TRUE(shot.HasText(Rect{slot.left + 18, slot.top + 22, slot.right, slot.top + 45}, white));
  }
  auto brightness = [&](const Rect& area) {
    long sum = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const uint32_t c = shot.At(x, y);
        sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
      }
    return sum / (area.Width() * area.Height());
  };
  EXPECT_GT(brightness(CardSlot(1, 50)), brightness(CardSlot(0)) + 40) << "the raised card is lit up";
  // Below the raised card its old place shows the screen again, down to the frame.
  EXPECT_LT(shot.Count(OtherThan(kScreen, 12), Rect{266, 512, 362, 552}), 96 * 40 / 10);
}

TEST_F(AtmPicture, TheCodePageAsksForTheCodeAndTheErrorPageSaysItInRed) {
  GSATM& atm = OpenAtm();
  ClickCard(atm, 0);
  ASSERT_EQ(atm.CurrentPage(), GSATM::kCodePage);
  Type("17");
  RunFrames(1);
  const Picture code = DrawFrame();
  Show(code, "-code");
  Type("00");
  RunFrames(1);
  ASSERT_EQ(atm.CurrentPage(), GSATM::kErrorPage);
  // Both pages are drawn before any reference text is (that leaves the clear colour black).
  const Picture error = DrawFrame();
  Show(error, "-error");

  const auto ink = NearColour(kInk, 30);
  const Rect prompt = code.Bounds(ink, Rect{kPage.left, 280, kPage.right, 330});
  EXPECT_NEAR(prompt.CentreX(), 400, 3);
  // The code label below it shows the two digits and two hyphens in black.
  EXPECT_TRUE(code.HasText(Rect{200, 310, 550, 350}, NearColour(0x000000, 30)));
  EXPECT_FALSE(code.Has(NearColour(kMessageRed, 30), kPage));
  // No card is drawn on the code page.
  EXPECT_EQ(code.Count(ForeignTo({kScreen, kInk, 0x748A73, 0x000000, 0x808080}), Rect{48, 480, 752, 552}), 0);

  // The error page: the screen's colour behind the red message and the two buttons' frames.
  EXPECT_GT(error.Count(NearColour(kScreen, 12), kPage), kPage.Width() * kPage.Height() * 9 / 10);
  const Rect message = error.Bounds(NearColour(kMessageRed, 30), kPage);
  ASSERT_FALSE(message.Empty()) << "no red message";
  const Rect messageLabel{200, 310, 550, 350};
  EXPECT_TRUE(messageLabel.Contains(message)) << message.left << "," << message.top;
  EXPECT_FALSE(error.Has(ink, Rect{kPage.left, 180, kPage.right, 330})) << "the error page has no prompt";
  for (const Rect& button : {Rect{170, 400, 380, 440}, Rect{420, 400, 630, 440}})
    EXPECT_TRUE(error.HasText(button, NearColour(0x000000, 30))) << button.left;

  EXPECT_TRUE(ReadsUpright(code, ink, prompt, "Big", "Please enter your code"));
  EXPECT_TRUE(ReadsUpright(error, NearColour(kMessageRed, 30), message, "Big", "Wrong Code"));
}

}  // namespace
