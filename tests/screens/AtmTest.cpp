/*
 * Tests the cash machine screen through the fixture's scripted input. Cash cards are laid into the
 * player's record and the machine is opened through ScreenTest::Open. Mouse clicks then pick a
 * card and typed characters enter its code. Withdrawing moves the card's balance into the player's
 * credits and takes the card away. Closings are counted by the pop-state posts the fake game
 * records, and ClickCard runs the machine's update before the input device's.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/gui/Label.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/GSATM.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class AtmTest : public ScreenTest {
 protected:
  // Cards are keyed by code, so laying a second card with the same code replaces the first.
  void AddCash(const std::string& code, int32_t value) { player.cards[code] = CardInfo{kCardCash, code, value}; }
  void Type(const std::string& text) {
    // Each character is sent as a char event; the cast to unsigned char keeps bytes above 127 from
    // going negative.
    for (char c : text) game.scriptedInput.Send(kInputEventChar, 0, 0, static_cast<unsigned char>(c));
  }
  // Moves the mouse over card i of `machine` (the fixture's by default) and clicks.
  void ClickCard(size_t i) { ClickCard(atm, i); }
  // Points one pixel above the area's bottom edge at its left edge, so the pointer lies inside the
  // card's area.
  void ClickCard(GSATM& machine, size_t i) {
    const GSATM::CardArea area = machine.CardHitArea(i);
    game.scriptedInput.mouseX = area.left;
    game.scriptedInput.mouseY = area.bottom - 1;
    game.scriptedInput.Press(kKeyMouseButton1);
    // The machine reads the press in its update, and only then does the input device's update end
    // the frame.
    machine.Update(0.05f);
    game.scriptedInput.Update(0.05f);
  }
  GSATM atm;
};

// One card spans 100 to 200. Three cash cards step their left edges by 166 (100, 266, 432), and
// the last ends 100 past its left edge, at 532.
TEST_F(AtmTest, HitAreasOfOneAndThreeCards) {
  AddCash("1111", 5);
  Open(atm);
  EXPECT_EQ(atm.CardHitArea(0).left, 100);
  EXPECT_EQ(atm.CardHitArea(0).right, 200);
  atm.Exit();
  AddCash("2222", 5);
  AddCash("3333", 5);
  // A key card, which CashCards leaves out, as the size of three shows.
  player.cards["9999"] = CardInfo{kCardKey, "9999", 0};
  GSATM three;
  Open(three);
  ASSERT_EQ(three.CashCards().size(), 3u);
  EXPECT_EQ(three.CardHitArea(0).left, 100);
  EXPECT_EQ(three.CardHitArea(0).right, 266);
  EXPECT_EQ(three.CardHitArea(1).left, 266);
  EXPECT_EQ(three.CardHitArea(2).left, 432);
  EXPECT_EQ(three.CardHitArea(2).right, 532);
  three.Exit();
}

// With the pointer at 150,550 over card 0, the raise is 20 after 0.1 s and stops at 50 after a
// further second. With the pointer away, 0.5 s brings it back down to 20.
TEST_F(AtmTest, HoveredCardRisesAndSinks) {
  AddCash("1111", 5);
  Open(atm);
  game.scriptedInput.mouseX = 150;
  game.scriptedInput.mouseY = 550;
  atm.Update(0.1f);
  EXPECT_FLOAT_EQ(atm.CardRaise()[0], 20.0f);
  atm.Update(1.0f);
  EXPECT_FLOAT_EQ(atm.CardRaise()[0], 50.0f);
  game.scriptedInput.mouseX = 700;
  atm.Update(0.5f);
  EXPECT_FLOAT_EQ(atm.CardRaise()[0], 20.0f);
  // Hovering alone chooses no card.
  EXPECT_EQ(atm.ChosenIndex(), -1);
}

// The 'a' is ignored, backspace drops the last digit and the caption shows a dash for each missing
// digit. The fourth digit of the right code opens the account page, and a digit typed there leaves
// the code as it was.
TEST_F(AtmTest, CodeEntryWithBackspaceAndIgnoredCharacters) {
  AddCash("1789", 250);
  Open(atm);
  ClickCard(0);
  ASSERT_EQ(atm.CurrentPage(), GSATM::kCodePage);
  EXPECT_EQ(atm.CodeLabel()->GetCaption(), "----");
  Type("1a2");
  EXPECT_EQ(atm.CodeLabel()->GetCaption(), "12--");
  Type("\b");
  EXPECT_EQ(atm.EnteredCode(), "1");
  Type("789");
  EXPECT_EQ(atm.CurrentPage(), GSATM::kAccountPage);
  Type("5");
  EXPECT_EQ(atm.EnteredCode(), "1789");
}

TEST_F(AtmTest, WrongCodeShowsErrorAndAbortCloses) {
  AddCash("1789", 250);
  Open(atm);
  ClickCard(0);
  Type("0000");
  EXPECT_EQ(atm.CurrentPage(), GSATM::kErrorPage);
  EXPECT_EQ(atm.MessageLabel()->GetCaption(), "Wrong Code");
  // OtherCard leads from the error page back to the card choice.
  atm.OtherCard();
  EXPECT_EQ(atm.CurrentPage(), GSATM::kCardPage);
  ClickCard(0);
  Type("1111");
  // 1111 is wrong for this card too, so Back is pressed on the error page, and it closes the
  // machine.
  atm.Back();
  EXPECT_EQ(Pops(), 1u);
}

// Withdrawing adds 250 to the 10 credits and removes the card from the record and the machine's
// list. The chosen card is left with value 0, so a second Withdraw adds nothing, and Back from the
// account page returns to the card page.
TEST_F(AtmTest, WithdrawMovesBalanceAndTakesCard) {
  player.credits = 10;
  AddCash("1789", 250);
  AddCash("5555", 7);
  Open(atm);
  ClickCard(0);
  Type("1789");
  atm.Withdraw();
  EXPECT_EQ(player.credits, 260u);
  EXPECT_EQ(player.cards.count("1789"), 0u);
  EXPECT_EQ(atm.CashCards().size(), 1u);
  EXPECT_EQ(atm.ChosenCard().value, 0);
  atm.Withdraw();
  EXPECT_EQ(player.credits, 260u);
  atm.Back();
  EXPECT_EQ(atm.CurrentPage(), GSATM::kCardPage);
}

// The balance is added as an unsigned 32-bit number: the record's credits take every bit of it.
TEST_F(AtmTest, WithdrawAddsTheBalanceReadAsUnsigned) {
  // Read as unsigned, -1 is 4294967295 and INT32_MIN is 2147483648, so neither is taken away from
  // the credits.
  const struct {
    int32_t value;
    uint64_t credits;
  } cases[] = {
      {1, 11u},
      {INT32_MAX, 10u + 2147483647ull},
      {-1, 10u + 4294967295ull},
      {INT32_MIN, 10u + 2147483648ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    player.credits = 10;
    player.cards.clear();
    AddCash("1789", c.value);
    // Each case lays the card afresh, opens a new machine over it and exits that machine at the
    // end.
    GSATM machine;
    Open(machine);
    ClickCard(machine, 0);
    Type("1789");
    ASSERT_EQ(machine.CurrentPage(), GSATM::kAccountPage);
    machine.Withdraw();
    EXPECT_EQ(player.credits, c.credits);
    EXPECT_EQ(player.cards.count("1789"), 0u);
    machine.Exit();
  }
}

// A zero balance leaves the card in both the record and the machine's list.
TEST_F(AtmTest, EmptyBalanceIsNotWithdrawn) {
  AddCash("1789", 0);
  Open(atm);
  ClickCard(0);
  Type("1789");
  atm.Withdraw();
  EXPECT_EQ(player.cards.count("1789"), 1u);
  EXPECT_EQ(atm.CashCards().size(), 1u);
}

// A dash follows the first character of the code; an empty code gives the dash alone.
TEST(AtmCardText, CodeTextTable) {
  EXPECT_EQ(GSATM::CardCodeText("1789"), "1-789");
  EXPECT_EQ(GSATM::CardCodeText("7"), "7-");
  EXPECT_EQ(GSATM::CardCodeText(""), "-");
}

TEST_F(AtmTest, RenderShowsEmptyCodeCardWithoutFault) {
  // A card whose code is empty still renders, its text being the lone dash found between commas in
  // a recorded call.
  AddCash("", 3);
  Open(atm);
  game.recordingRenderer.ClearCalls();
  atm.Render(*game.renderer);
  bool hyphen = false;
  for (const std::string& call : game.recordingRenderer.calls)
    if (call.find(",-,") != std::string::npos) hyphen = true;
  EXPECT_TRUE(hyphen);
}

TEST_F(AtmTest, EscapeAndAClosingButtonInOneFrameCloseOnlyTheMachine) {
  AddCash("1111", 5);
  Open(atm);
  atm.Leave();  // the GUI raises the click in the input device's update, before the states'
  game.scriptedInput.Press(kKeyEscape);
  atm.Update(0.05f);
  EXPECT_EQ(Pops(), 1u) << "a second pop would close the game beneath";
  atm.Exit();
  Open(atm);  // opened again: "Abort" on the error page closes it once
  ClickCard(0);
  // 9999 is wrong for card 1111, which leads to the error page.
  Type("9999");
  ASSERT_EQ(atm.CurrentPage(), GSATM::kErrorPage);
  atm.Back();
  game.scriptedInput.Press(kKeyEscape);
  atm.Update(0.05f);
  // Back and Escape in one frame add a single pop to the earlier one.
  EXPECT_EQ(Pops(), 2u);
}

// After Exit, typed characters no longer reach the machine, so the entered code stays as it was.
TEST_F(AtmTest, ListensForCodesOnlyWhileOpen) {
  AddCash("1111", 5);
  Open(atm);
  ClickCard(0);  // the code page, where typed digits count
  Type("1");
  EXPECT_EQ(atm.EnteredCode(), "1");
  atm.Exit();
  Type("234");  // would reach a deleted state if the listener stayed
  EXPECT_EQ(atm.EnteredCode(), "1");
}

// Without the player's record, Init logs and posts one pop, and the later calls still run through.
TEST_F(AtmTest, WithoutPlayerDataLogsAndCloses) {
  atm.SetOwner(&stack);
  LogCapture log;
  atm.Init();
  atm.Update(0.05f);
  atm.Render(*game.renderer);
  atm.Withdraw();
  atm.Exit();
  EXPECT_EQ(Pops(), 1u);
  EXPECT_TRUE(log.Contains("GSATM::Init no PlayerData"));
}

}  // namespace
