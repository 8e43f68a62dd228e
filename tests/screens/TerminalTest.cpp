// GSTerminal on a stack of its own over the fake engine: its modes and pages, code and login
// entry, the scrolling text, the tank overview, the script actions and closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/StateStack.h"
#include "engine/gui/Button.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "game/screens/GSTerminal.h"
#include "game/world/GameObject.h"
#include "game/world/objects/Player.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/FakeGameContext.h"
#include "tests/support/LogCapture.h"

namespace {

// The fixture has its own StateStack over FakeGameContext. Big is a FixedFont of 10 pixels per
// character, and the centred coordinates expected below depend on that width.
class TerminalTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The fonts are registered under the names the terminal looks up; the recorded calls name them
    // Big and Small.
    engine.fonts["Big"] = &big;
    engine.fonts["GUI.Default"] = &small;
    engine.sounds["TypeLetter"] = reinterpret_cast<SoundSample*>(&typeLetter);
    stack.SetEngine(&engine);
    // Gamma Sector is neither of the two checked sectors, so by default the generator check passes
    // and no terminal opens on the low-energy notice.
    record.location = "Gamma Sector";
  }
  void TearDown() override {
    // Popping first ends every terminal while record and data, which it points at, still exist.
    stack.PopAllStates();
    GuiTest::TearDown();
  }

  // Pushes a terminal of `kind` with `text` as the game does, by its parameters.
  GSTerminal& Open(int32_t kind, const std::string& text = std::string()) {
    // Every terminal shares the fixture's data and record, so a test can change them before or
    // after opening. The stack keeps the raw pointer as its own.
    data.param1 = kind;
    data.text = text;
    auto* terminal = new GSTerminal();
    terminal->Objects().Set("PlayerData", &record);
    terminal->Objects().Set<const Extradata>("ExtraData", &data);
    stack.PushStateAndInit(terminal);
    return *terminal;
  }
  // A character event sent through the scripted input reaches the terminal's key listener as real
  // typing would.
  void Char(int code) { engine.scriptedInput.Send(kInputEventChar, 0, 0, code); }
  void Type(const std::string& text) {
    // unsigned char keeps bytes above 127 from becoming negative codes.
    for (unsigned char c : text) Char(c);
  }
  // The "App.PopState" requests posted since the last call.
  size_t Pops() {
    // Only posts since the last call count: with three posts and two already seen it returns 1.
    // Tests use this to check that a close posts exactly one pop.
    const size_t total = engine.PostsOf(event_name::kPopState).size();
    const size_t fresh = total - popsSeen;
    popsSeen = total;
    return fresh;
  }
  // A click on a choice button as the button raises it.
  void Choose(GSTerminal& terminal, int index) {
    // HandleChoice finds its choice by the button's user value, so the event carries that value as
    // a real click would.
    DefaultButton* button = terminal.ChoiceButton(index);
    terminal.HandleChoice(GUIEvent{gui_evt::kClicked, 0, button->GetUserValue(), 0, 0, 0, button});
  }
  std::vector<std::string> Captions(GSTerminal& terminal) {
    std::vector<std::string> shown;
    for (int i = 0; i < GSTerminal::kChoiceButtons; ++i)
      if (terminal.ChoiceButton(i)->IsVisible()) shown.push_back(terminal.ChoiceButton(i)->GetCaption());
    return shown;
  }
  // The card slots are read from the polled mouse in Update, not from GUI events. The button is
  // held for one 20 ms frame and then released.
  void ClickMouseAt(GSTerminal& terminal, int x, int y) {
    engine.scriptedInput.mouseX = x;
    engine.scriptedInput.mouseY = y;
    engine.scriptedInput.pressed = {kKeyMouseButton1};
    terminal.Update(0.02f);
    engine.scriptedInput.pressed.clear();
  }
  // Every recorded Play call counts, whatever sound it plays.
  size_t Plays() const { return engine.recordingSound.calls.size(); }

  FakeGameContext engine;
  fakes::FixedFont big{10, 20, "Big"};
  fakes::FixedFont small{6, 10, "Small"};
  int typeLetter = 0;
  size_t popsSeen = 0;
  StateStack stack;
  PlayerData record;
  Extradata data;
};

// ---------------------------------------------------------------- missing parameters

TEST_F(TerminalTest, WithoutItsParametersTheTerminalLogsAndClosesItself) {
  // For each missing object the terminal posts one pop and one log line and builds no pages.
  // Update, Render and the key handler must still be callable, and the key handler still claims
  // the key.
  for (const char* missing : {"PlayerData", "ExtraData"}) {
    LogCapture log;
    auto* terminal = new GSTerminal();
    // Only the object named by missing is left out.
    if (std::string(missing) != "PlayerData") terminal->Objects().Set("PlayerData", &record);
    if (std::string(missing) != "ExtraData") terminal->Objects().Set<const Extradata>("ExtraData", &data);
    stack.PushStateAndInit(terminal);
    EXPECT_EQ(Pops(), 1u) << missing;
    EXPECT_TRUE(log.Contains(std::string("GSTerminal::Init ") + missing + " missing")) << missing;
    EXPECT_EQ(terminal->CardPage(), nullptr);
    engine.scriptedInput.pressed = {kKeyEscape, kKeyMouseButton1};
    terminal->Update(0.02f);
    terminal->Render(engine.recordingRenderer);
    EXPECT_TRUE(terminal->HandleTerminalKey(InputEvent{kInputEventChar, 0, 0, '1'}));
    engine.scriptedInput.pressed.clear();
    stack.PopAllStates();
  }
}

TEST_F(TerminalTest, ATextHandedInDirectlyNeedsNoRecord) {
  auto* terminal = new GSTerminal();
  Extradata text;
  text.param1 = 2;
  text.text = "Hello";
  // SetTerminalData supplies the text without the PlayerData or ExtraData objects, and Init then
  // posts no pop.
  terminal->SetTerminalData(text);
  stack.PushStateAndInit(terminal);
  EXPECT_EQ(Pops(), 0u);
  EXPECT_EQ(terminal->Mode(), kTerminalText);
  EXPECT_EQ(terminal->TextLines(), (std::vector<std::string>{"Hello"}));
}

// ---------------------------------------------------------------- generator check

TEST_F(TerminalTest, LowEnergyInAlphaSectorWhateverTheKind) {
  record.location = "Alpha Sector";
  record.storyVariables["Generator.1"] = "1";
  record.storyVariables["Generator.2"] = "1";
  // Generators 1 + 1 + absent = 2, not 3, so every kind opens on the low-energy notice, even the
  // tank overview (3) and the card slot (9).
  for (int32_t kind : {1, 2, 3, 9}) {
    GSTerminal& terminal = Open(kind, "<Screen Name=\"Start\"/>");
    EXPECT_EQ(terminal.Mode(), kTerminalLowEnergy) << kind;
    EXPECT_EQ(Captions(terminal), (std::vector<std::string>{"Leave"}));
    EXPECT_TRUE(terminal.ChoicePage()->IsVisible());
    EXPECT_FALSE(terminal.CardPage()->IsVisible());
    engine.recordingRenderer.ClearCalls();
    terminal.Render(engine.recordingRenderer);
    // The notice draws eight lines in the Big font.
    EXPECT_EQ(engine.recordingRenderer.Count("DrawText(Big,"), 8u);
    // Leave is the fourth choice button, index 3, as on the other pages that offer only Leave
    // below.
    Choose(terminal, 3);
    EXPECT_EQ(Pops(), 1u) << "Leave closes it";
    stack.PopAllStates();
  }
  // Now 1 + 1 + 1 = 3, so the tank overview opens.
  record.storyVariables["Generator.3"] = "1";
  EXPECT_EQ(Open(3).Mode(), kTerminalTanks);
}

TEST_F(TerminalTest, OutOfOrderShowsItsNoticeAndLeaves) {
  // Kind 0 is the out-of-order notice.
  GSTerminal& terminal = Open(0);
  EXPECT_EQ(terminal.Mode(), kTerminalOutOfOrder);
  EXPECT_EQ(Captions(terminal), (std::vector<std::string>{"Leave"}));
  terminal.Render(engine.recordingRenderer);
  const std::string line = "out of order.";
  // The line is centred on x 400: 13 characters of 10 pixels make 130, half of that is 65, so x =
  // 335.
  const int32_t x = 400 - static_cast<int32_t>(line.size()) * 10 / 2;
  EXPECT_EQ(engine.recordingRenderer.Count("DrawText(Big," + std::to_string(x) + ",300,out of order.,0xFF485648)"), 1u);
  // Abort is honoured in this mode.
  terminal.OnAbort();
  EXPECT_EQ(Pops(), 1u);
}

// ---------------------------------------------------------------- tank overview

TEST_F(TerminalTest, TankOverviewDrawsBarsAndOfflineSectors) {
  // These are the same tanks as in the TankValues unit test, so the bars read 8, 13, 0, 16, 16.
  for (int n : {1, 3}) record.storyVariables["Tank" + std::to_string(n)] = "1";
  for (int n = 12; n <= 14; ++n) record.storyVariables["Tank" + std::to_string(n)] = "1";
  record.storyVariables["Tank5"] = "1";
  GSTerminal& terminal = Open(3);
  EXPECT_EQ(terminal.TankValues(), (std::array<int32_t, 5>{8, 13, 0, 16, 16}));
  engine.recordingRenderer.ClearCalls();
  terminal.Render(engine.recordingRenderer);
  const auto& r = engine.recordingRenderer;
  // A bar is value * 200 / 16 pixels wide: 8 gives 100 and 13 gives 162 (162.5 truncated). Rows
  // start at y 150 and step by 40.
  EXPECT_EQ(r.Count("FillRect(400,150,100,30,0xFF148700)"), 1u);
  EXPECT_EQ(r.Count("FillRect(400,190,162,30,0xFF148700)"), 1u);
  // Each row has a 200-pixel frame, and the first row's top edge is green.
  EXPECT_EQ(r.Count("FillRect(400,150,200,1,0xFF00FF00)"), 1u);
  EXPECT_EQ(r.Count("FillRect(400,230,200,1,0xFF8F1A00)"), 1u) << "an empty sector's frame is red";
  // The zero row at y 230 prints Offline in red.
  EXPECT_EQ(r.Count("DrawText(Big,465,238,Offline,0xFF8F1A00)"), 1u);
  // The row at y 230 also carries the name Gamma in white.
  EXPECT_EQ(r.Count("DrawText(Big,200,235,Gamma,0xFFFFFFFF)"), 1u);
}

// ---------------------------------------------------------------- scrolling text

std::string Lines(int count) {
  // Lines are joined by the two characters '\' and 'n', not by a newline. The terminal splits the
  // text there, so Lines(20) gives line0 to line19.
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\\n" : "") + std::string("line") + std::to_string(i);
  return text;
}

// The text and the tank overview end only by Escape or "Leave", which lies below what they draw.
TEST_F(TerminalTest, TextAndTankOverviewOfferLeave) {
  // Kinds 2 and 3 both show Leave on the card page, below the 400-pixel text viewport that starts
  // at y 48.
  for (int32_t kind : {2, 3}) {
    GSTerminal& terminal = Open(kind, Lines(20));
    DefaultButton* leave = terminal.LeaveButton();
    ASSERT_TRUE(leave->IsVisible()) << kind;
    EXPECT_TRUE(terminal.CardPage()->IsVisible());
    EXPECT_GE(leave->Y, 48 + 400) << "the text's viewport ends at y 448";
    EXPECT_LE(leave->Y + leave->Height, 600 - 48) << "inside the frame";
    // Only the text has a scrollbar; where there is one, Leave must lie below it as well.
    if (FramedScrollbar* bar = terminal.TextScrollbar()) {
      EXPECT_GE(leave->Y, bar->Y + bar->Height);
    }
    // The click goes through the GUI, as a player's would, not through HandleChoice.
    Click(leave->X + 5, leave->Y + 5);
    EXPECT_EQ(Pops(), 1u) << kind;
    stack.PopAllStates();
  }
}

TEST_F(TerminalTest, ScrollRangeFollowsTheMeasuredText) {
  struct RangeCase {
    int lines;
    int32_t maximum;
    int32_t page;
  };
  // Height = 20 per line plus 10 between lines: 30 n - 10.
  const RangeCase cases[] = {{1, 0, 0}, {12, 0, 0}, {13, 10, 400}, {20, 220, 400}};
  for (const RangeCase& c : cases) {
    GSTerminal& terminal = Open(2, Lines(c.lines));
    ASSERT_NE(terminal.TextScrollbar(), nullptr);
    EXPECT_EQ(terminal.TextScrollbar()->GetMaximum(), c.maximum) << c.lines;
    // With nothing to scroll, the page size is left unchecked.
    if (c.page != 0) {
      EXPECT_EQ(terminal.TextScrollbar()->GetPage(), c.page) << c.lines;
    }
    stack.PopAllStates();
  }
}

TEST_F(TerminalTest, TheWheelScrollsOneLineAndTheOffsetPicksTheFirstLine) {
  GSTerminal& terminal = Open(2, Lines(20));
  // Wheel up adds one line of 30 (20 high plus 10 between lines), and wheel down takes it back.
  engine.scriptedInput.Send(kInputEventWheelUp, 0, 0, 0);
  EXPECT_EQ(terminal.ScrollOffset(), 30);
  engine.scriptedInput.Send(kInputEventWheelDown, 0, 0, 0);
  EXPECT_EQ(terminal.ScrollOffset(), 0);
  // The offset follows the bar directly, not only in steps of a line.
  terminal.TextScrollbar()->SetPosition(45);
  EXPECT_EQ(terminal.ScrollOffset(), 45);
  engine.recordingRenderer.ClearCalls();
  terminal.Render(engine.recordingRenderer);
  const auto& r = engine.recordingRenderer;
  // Text is clipped to the 664 by 400 viewport at 48,48.
  EXPECT_EQ(r.Count("SetViewport(48,48,664,400)"), 1u);
  // With offset 45 the first line drawn is 45 / 30 = 1, at y 45, so line0 is skipped. Each line is
  // drawn twice: dark at x 50, then lighter one pixel down and to the right.
  EXPECT_EQ(r.Count("DrawText(Big,50,45,line1,0xFF485648)"), 1u);
  EXPECT_EQ(r.Count("DrawText(Big,51,46,line1,0xFF748A73)"), 1u);
  // Fourteen lines, line1 to line14, are drawn at x 50 in the 400-pixel viewport.
  EXPECT_EQ(r.Count("DrawText(Big,50,"), 14u);
  EXPECT_EQ(r.Count("DrawText(Big,50,15,line0"), 0u);
  EXPECT_EQ(r.calls.back(), "SetViewport(0,0,800,600)") << "the viewport is restored";
}

// The bar counts pixels of the text; its arrows move it by a line, as the wheel does.
TEST_F(TerminalTest, TheArrowsMoveTheTextByALine) {
  GSTerminal& terminal = Open(2, Lines(20));
  FramedScrollbar* bar = terminal.TextScrollbar();
  ASSERT_NE(bar, nullptr);
  // Clicks through the GUI at the middle of an arrow's root rectangle.
  auto clickOn = [&](Component* arrow) {
    const Rect box = arrow->GetRootRect();
    Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  };
  // The second arrow scrolls down by a line of 30 and the first scrolls back up. Two more ups from
  // 30 stop at 0.
  clickOn(bar->SecondArrow());
  EXPECT_EQ(terminal.ScrollOffset(), 30);
  clickOn(bar->SecondArrow());
  EXPECT_EQ(terminal.ScrollOffset(), 60);
  clickOn(bar->FirstArrow());
  EXPECT_EQ(terminal.ScrollOffset(), 30);
  clickOn(bar->FirstArrow());
  clickOn(bar->FirstArrow());
  EXPECT_EQ(terminal.ScrollOffset(), 0) << "not past the top";
}

TEST_F(TerminalTest, TheWheelWithoutATextDoesNothing) {
  // Kind 3 has no text and so no scrollbar. The key handler still takes the wheel event, and the
  // offset stays 0.
  GSTerminal& terminal = Open(3);
  EXPECT_EQ(terminal.TextScrollbar(), nullptr);
  EXPECT_TRUE(terminal.HandleTerminalKey(InputEvent{kInputEventWheelUp, 0, 0, 0}));
  EXPECT_EQ(terminal.ScrollOffset(), 0);
}

// ---------------------------------------------------------------- card slot and code entry

TEST_F(TerminalTest, CardSlotsPickOnlyCardsTheRecordHolds) {
  // Two cards fill slots 0 and 1 in code order: 1111 in slot 0 and the key card 2222 in slot 1.
  record.cards["1111"] = CardInfo{kCardCash, "1111", 5};
  record.cards["2222"] = CardInfo{kCardKey, "2222", 0};
  GSTerminal& terminal = Open(9);
  EXPECT_EQ(terminal.Mode(), kTerminalCardChoice);
  // Slot 3 spans 580..679 but holds no card, so nothing is chosen.
  ClickMouseAt(terminal, 100 + 160 * 3 + 10, 510);  // slot 3 with two cards
  EXPECT_EQ(terminal.Mode(), kTerminalCardChoice);
  EXPECT_EQ(terminal.ChosenIndex(), -1);
  // x 200 is one past slot 0's last column, 199.
  ClickMouseAt(terminal, 200, 510);  // right edge of slot 0 is outside it
  EXPECT_EQ(terminal.ChosenIndex(), -1);
  // 299,559 lies inside slot 1 (260..359, 500..559). A key card leads to Invalid Card instead of
  // code entry.
  ClickMouseAt(terminal, 260 + 39, 559);  // slot 1: the key card
  EXPECT_EQ(terminal.Mode(), kTerminalMessage);
  EXPECT_EQ(terminal.MessageLabel()->GetCaption(), "Invalid Card");
  EXPECT_TRUE(terminal.MessagePage()->IsVisible());
  // Abort closes from the message page.
  terminal.OnAbort();
  EXPECT_EQ(Pops(), 1u);
}

// Slot i takes x from 100 + 160 i up to, not including, 200 + 160 i and y from 500 up to, not
// including, 560, and holds the i-th card in the order of the codes: its own code opens it.
TEST_F(TerminalTest, EachCardSlotTakesItsOwnRectangleAndTheCardOfItsPlaceInCodeOrder) {
  // The cards are inserted out of order to show that the slots follow code order, not insertion
  // order.
  for (const char* code : {"5555", "1111", "4444", "2222", "3333"}) record.cards[code] = CardInfo{kCardCash, code, 5};
  const char* const inCodeOrder[] = {"1111", "2222", "3333", "4444", "5555"};
  for (int32_t slot = 0; slot < GSTerminal::kCardSlots; ++slot) {
    const int32_t left = 100 + 160 * slot;
    struct Point {
      int32_t x, y;
      bool inside;
    };
    // The left and top edges are inside. The right and bottom edges (left + 100, y 560) and one
    // pixel before the left and top are outside.
    const Point points[] = {
        {left, 500, true},       {left + 99, 559, true},  {left - 1, 530, false},
        {left + 100, 530, false}, {left + 50, 499, false}, {left + 50, 560, false},
    };
    for (const Point& p : points) {
      SCOPED_TRACE("slot " + std::to_string(slot) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
      GSTerminal& terminal = Open(9);
      ClickMouseAt(terminal, p.x, p.y);
      if (!p.inside) {
        EXPECT_EQ(terminal.ChosenIndex(), -1);
        EXPECT_EQ(terminal.Mode(), kTerminalCardChoice);
      } else {
        EXPECT_EQ(terminal.ChosenIndex(), slot);
        ASSERT_EQ(terminal.Mode(), kTerminalCodeEntry);
        // Each slot's own code opens it.
        Type(inCodeOrder[slot]);
        EXPECT_EQ(terminal.Mode(), kTerminalChoices);
      }
      stack.PopAllStates();
    }
  }
}

// The slots take clicks only while the card page is up: not while a code is typed (the chosen
// card stays chosen) and not over a text.
TEST_F(TerminalTest, ACardSlotTakesClicksOnlyOnTheCardPage) {
  record.cards["1111"] = CardInfo{kCardCash, "1111", 5};
  record.cards["2222"] = CardInfo{kCardKey, "2222", 0};
  GSTerminal& terminal = Open(9);
  // Slot 0's cash card starts code entry.
  ClickMouseAt(terminal, 150, 530);
  ASSERT_EQ(terminal.Mode(), kTerminalCodeEntry);
  // Slot 1 is ignored while a code is typed: slot 0 stays chosen and its code still works.
  ClickMouseAt(terminal, 310, 530);  // the key card's slot
  EXPECT_EQ(terminal.Mode(), kTerminalCodeEntry);
  EXPECT_EQ(terminal.ChosenIndex(), 0);
  Type("1111");
  EXPECT_EQ(terminal.Mode(), kTerminalChoices);
  stack.PopAllStates();

  GSTerminal& text = Open(2, Lines(3));
  // Over a text, the same point picks nothing.
  ClickMouseAt(text, 150, 530);
  EXPECT_EQ(text.Mode(), kTerminalText);
  EXPECT_EQ(text.ChosenIndex(), -1);
}

TEST_F(TerminalTest, EveryPageHasItsControlsInTheirRectangles) {
  GSTerminal& terminal = Open(9);
  struct Case {
    const char* what;
    const Component* control;
    const Screen* page;
    int32_t x, y, width, height;
  };
  // Each control with its page, X, Y, width and height. The four choice buttons start at y 300 and
  // are 60 apart.
  std::vector<Case> cases = {
      {"Leave", terminal.LeaveButton(), terminal.CardPage(), 500, 490, 210, 40},
      {"code", terminal.CodeLabel(), terminal.CodePage(), 200, 310, 350, 40},
      {"message", terminal.MessageLabel(), terminal.MessagePage(), 200, 310, 350, 40},
      {"title", terminal.TitleLabel(), terminal.ChoicePage(), 190, 200, 420, 40},
  };
  for (int32_t i = 0; i < GSTerminal::kChoiceButtons; ++i)
    cases.push_back({"choice", terminal.ChoiceButton(i), terminal.ChoicePage(), 295, 300 + 60 * i, 210, 40});
  // Both Abort buttons are found by caption, one on the code page and one on the message page.
  for (const Screen* page : {terminal.CodePage(), terminal.MessagePage()})
    for (const Component* child : page->Children())
      if (child->CaptionText() == "Abort") cases.push_back({"Abort", child, page, 420, 400, 210, 40});
  // Leave, code, message, title, four choices and two Aborts make 10.
  ASSERT_EQ(cases.size(), 10u) << "an Abort on the code page and one on the message page";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + std::string(" ") + std::to_string(c.y));
    ASSERT_NE(c.control, nullptr);
    EXPECT_EQ(c.control->GetParent(), c.page);
    EXPECT_EQ(c.control->X, c.x);
    EXPECT_EQ(c.control->Y, c.y);
    EXPECT_EQ(c.control->Width, c.width);
    EXPECT_EQ(c.control->Height, c.height);
  }
  // The text and the tank overview keep "Leave" where the card slot has it.
  for (int32_t kind : {2, 3}) {
    stack.PopAllStates();
    const Component* leave = Open(kind, Lines(20)).LeaveButton();
    // For kinds 2 and 3 Leave sits at 500,490, as on the card page.
    EXPECT_EQ(leave->X, 500) << kind;
    EXPECT_EQ(leave->Y, 490) << kind;
  }
}

TEST_F(TerminalTest, AClickOnLeaveOverTheThirdCardSlotLeavesAndPicksNoCard) {
  for (const char* code : {"1111", "2222", "3333", "4444"}) record.cards[code] = CardInfo{kCardCash, code, 5};
  GSTerminal& terminal = Open(9);
  // Leave (500..710, 490..530) reaches over the top of slot 2 (420..520) and slot 3 (580..680).
  Click(600, 510);
  // The polled click at the same point picks no card either.
  ClickMouseAt(terminal, 600, 510);
  EXPECT_EQ(Pops(), 1u);
  EXPECT_EQ(terminal.Mode(), kTerminalCardChoice);
  EXPECT_EQ(terminal.ChosenIndex(), -1);
  // Below the button the slot is the card's.
  stack.PopAllStates();
  GSTerminal& again = Open(9);
  // y 545 is below Leave's bottom at 530 but inside slot 3 (580..679, 500..559), so the fourth
  // card is chosen.
  ClickMouseAt(again, 600, 545);
  EXPECT_EQ(again.ChosenIndex(), 3);
  EXPECT_EQ(again.Mode(), kTerminalCodeEntry);
}

TEST_F(TerminalTest, CodeEntryWithBackspaceAndTheWayOutAfterTheRightCode) {
  // Slot 0 holds this single cash card.
  record.cards["1345"] = CardInfo{kCardCash, "1345", 5};
  GSTerminal& terminal = Open(9);
  ClickMouseAt(terminal, 150, 530);
  ASSERT_EQ(terminal.Mode(), kTerminalCodeEntry);
  // One dash for each digit of a four-digit code.
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "----");
  Type("1");
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "1---");
  Type("2");
  // Code 8 is backspace: "12" goes back to "1".
  Char(8);
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "1---");
  // The letter and the space are dropped, leaving "1".
  Type("a ");  // not digits
  EXPECT_EQ(terminal.TypedText(), "1");
  // The fourth digit completes "1345", which matches the card.
  Type("345");
  EXPECT_EQ(terminal.Mode(), kTerminalChoices);
  EXPECT_TRUE(terminal.ChoicePage()->IsVisible());
  EXPECT_FALSE(terminal.CodePage()->IsVisible());
  // Not a page of dead buttons: one "Leave" that closes.
  EXPECT_EQ(Captions(terminal), (std::vector<std::string>{"Leave"}));
  Choose(terminal, 3);
  EXPECT_EQ(Pops(), 1u);
}

TEST_F(TerminalTest, AWrongCodeGivesTheMessagePage) {
  record.cards["1345"] = CardInfo{kCardCash, "1345", 5};
  GSTerminal& terminal = Open(9);
  ClickMouseAt(terminal, 150, 530);
  // 1344 differs from 1345 only in the last digit, and the fourth digit ends the entry.
  Type("1344");
  EXPECT_EQ(terminal.Mode(), kTerminalMessage);
  EXPECT_EQ(terminal.MessageLabel()->GetCaption(), "Wrong Code");
  // Typing goes nowhere once the message is up.
  Type("5");
  EXPECT_EQ(terminal.TypedText(), "1344") << "no retry";
}

TEST_F(TerminalTest, BackspaceOnAnEmptyEntryChangesNothing) {
  record.cards["1345"] = CardInfo{kCardCash, "1345", 5};
  GSTerminal& terminal = Open(9);
  ClickMouseAt(terminal, 150, 530);
  // With nothing to delete, no sound is played and the dashes stay.
  const size_t before = Plays();
  Char(8);
  EXPECT_EQ(Plays(), before);
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "----");
}

TEST_F(TerminalTest, CardsWithAnEmptyCodeAreDrawnWithoutItAndCannotBeMatched) {
  // The empty code sorts first, then 1000 to 1005. The five slots show "", 1000, 1001, 1002 and
  // 1003.
  record.cards[""] = CardInfo{kCardCash, "", 5};
  for (int i = 0; i < 6; ++i) record.cards[std::to_string(1000 + i)] = CardInfo{kCardCash, std::to_string(1000 + i), 0};
  // CardCodeText puts a dash after the first digit; an empty code stays empty.
  EXPECT_EQ(GSTerminal::CardCodeText(""), "");
  EXPECT_EQ(GSTerminal::CardCodeText("1345"), "1-345");
  GSTerminal& terminal = Open(9);
  engine.recordingRenderer.ClearCalls();
  terminal.Render(engine.recordingRenderer);
  const auto& r = engine.recordingRenderer;
  EXPECT_EQ(r.Count("DrawText(Small,"), 8u) << "five cards drawn, the first without a code";
  // Slot 1 starts at 260 and its code is drawn 20 pixels in, at 280. Slot 4 at 740 gives 760,
  // while x 920, where a sixth slot would be, is never drawn.
  EXPECT_EQ(r.Count("DrawText(Small,280,525,1-000"), 1u);
  EXPECT_EQ(r.Count("DrawText(Small,760,525,1-003"), 1u);
  EXPECT_EQ(r.Count("DrawText(Small,920,525"), 0u) << "the sixth card is not drawn";
  // Slot 0's card has no code, so no four digits can match it.
  ClickMouseAt(terminal, 150, 530);
  Type("0000");
  EXPECT_EQ(terminal.Mode(), kTerminalMessage);
}

// ---------------------------------------------------------------- login

TEST_F(TerminalTest, LoginTakesCapitalsAndShowsTheStartScreen) {
  // Kind 1 loads the script, and the Login element makes it ask for the word first.
  GSTerminal& terminal = Open(1, "<Login System=\"Core 7\">OPENS</Login>"
                                 "<Screen Name=\"Start\"><Choice Action=\"Abort\">Bye</Choice></Screen>");
  ASSERT_EQ(terminal.Mode(), kTerminalLogin);
  EXPECT_TRUE(terminal.CodePage()->IsVisible());
  // Five dashes for a five-letter word.
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "-----");
  terminal.Render(engine.recordingRenderer);
  // The system name is centred: 6 characters * 10 = 60, so x = 400 - 30 = 370.
  EXPECT_EQ(engine.recordingRenderer.Count("DrawText(Big,370,200,Core 7,0xFF485648)"), 1u);
  // Letters become capitals and the digit 3 is dropped, so "op3e" reads OPE.
  Type("op3e");
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "OPE--");
  Char(8);
  EXPECT_EQ(terminal.CodeLabel()->GetCaption(), "OP---");
  // OPENS matches, and the Start screen is shown.
  Type("ens");
  EXPECT_EQ(terminal.Mode(), kTerminalChoices);
  EXPECT_EQ(terminal.CurrentScreen(), "Start");
  EXPECT_EQ(Captions(terminal), (std::vector<std::string>{"Bye"}));
}

TEST_F(TerminalTest, ALoginWordOfOtherThanFiveCapitalsIsNeverMatched) {
  // Typed letters become capitals and are compared after five. So "open", the four-letter "OPEN"
  // and the six-letter "OPENSX" can never be equalled.
  for (const char* word : {"open", "OPEN", "OPENSX"}) {
    GSTerminal& terminal = Open(1, std::string("<Login>") + word + "</Login><Screen Name=\"Start\"/>");
    Type(std::string(word).substr(0, 4) + "SX");
    EXPECT_EQ(terminal.Mode(), kTerminalMessage) << word;
    EXPECT_EQ(terminal.MessageLabel()->GetCaption(), "Wrong Code");
    stack.PopAllStates();
  }
}

// ---------------------------------------------------------------- script actions

const char* kFixtureScript =
    "<Screen Name=\"Start\"><Label>Main [x=1:menu]</Label>"
    "<Choice Action=\"SetVar\" Key=\"Door.1\" Value=\"open\">Set</Choice>"
    "<Choice Action=\"ToggleVar\" Key=\"Light\">Light [Light=1:on][Light=0:off]</Choice>"
    "<Choice Action=\"Dance\" Screen=\"Second\">Dance</Choice>"
    "<Choice Action=\"ToggleVar\" Key=\"Fan\" Screen=\"Second\">Fan</Choice>"
    "<Choice Action=\"Abort\">Fifth</Choice></Screen>"
    "<Screen Name=\"Second\">"
    "<Choice Action=\"SetVar\" Key=\"X\" Value=\"1\" Screen=\"Nowhere\">Lost</Choice>"
    "<Choice Action=\"Finale\">End</Choice>"
    "<Choice Action=\"Abort\">Bye</Choice>"
    "<Choice>Nothing</Choice></Screen>"
    "<Screen Name=\"Empty\"><Label>Only a title</Label></Screen>";

TEST_F(TerminalTest, TheActionTableOnOneScript) {
  // Fan holds 2 so the test can show ToggleVar turning a non-zero value into 0.
  record.storyVariables["Fan"] = "2";
  GSTerminal& terminal = Open(1, kFixtureScript);
  ASSERT_EQ(terminal.Mode(), kTerminalChoices);
  // Only the first four of Start's five choices get buttons. Light is absent and so reads as 0,
  // which selects "off".
  EXPECT_EQ(Captions(terminal), (std::vector<std::string>{"Set", "Light off", "Dance", "Fan"}));
  EXPECT_EQ(terminal.TitleLabel()->GetCaption(), "Main [x=1:menu]") << "titles are not substituted";

  Choose(terminal, 0);  // SetVar stores the text as it stands
  EXPECT_EQ(record.storyVariables.GetString("Door.1"), "open");
  // GetInt reads the non-number "open" as 0.
  EXPECT_EQ(record.storyVariables.GetInt("Door.1"), 0);

  Choose(terminal, 1);  // ToggleVar on an absent variable, then the screen again
  EXPECT_EQ(record.storyVariables.GetString("Light"), "1");
  // The screen is shown again, so the caption is substituted anew and focus stays on the same
  // button.
  EXPECT_EQ(terminal.ChoiceButton(1)->GetCaption(), "Light on");
  EXPECT_EQ(manager.GetFocus(), terminal.ChoiceButton(1));

  {
    LogCapture log;
    Choose(terminal, 2);  // unknown action: logged, then its screen
    EXPECT_TRUE(log.Contains("Unsupported Action Dance"));
    EXPECT_EQ(terminal.CurrentScreen(), "Second");
  }
  // Back to Start to try the next choice.
  terminal.ShowScreen("Start");
  Choose(terminal, 3);  // 2 toggles to 0, then the named screen
  EXPECT_EQ(record.storyVariables.GetString("Fan"), "0");
  EXPECT_EQ(terminal.CurrentScreen(), "Second");

  {
    LogCapture log;
    Choose(terminal, 0);  // a missing target keeps the current screen
    EXPECT_EQ(record.storyVariables.GetString("X"), "1");
    EXPECT_TRUE(log.Contains("Missing screen Nowhere"));
    EXPECT_EQ(terminal.CurrentScreen(), "Second");
    Choose(terminal, 3);  // no action at all
    EXPECT_TRUE(log.Contains("Unsupported Action "));
  }
  // Nothing so far has closed the terminal.
  EXPECT_EQ(Pops(), 0u);
  // Abort on Second closes the terminal.
  Choose(terminal, 2);
  EXPECT_EQ(Pops(), 1u);
  EXPECT_EQ(record.finished, 0);
  // Finale still sets the flag while closing, but posts no second pop.
  Choose(terminal, 1);
  EXPECT_EQ(record.finished, 1);
  EXPECT_EQ(Pops(), 0u) << "already closing: one pop per terminal";

  // On a screen with only a Label, all four buttons are hidden and the title is shown.
  terminal.ShowScreen("Empty");
  EXPECT_TRUE(Captions(terminal).empty());
  EXPECT_TRUE(terminal.TitleLabel()->IsVisible());
  EXPECT_EQ(terminal.TitleLabel()->GetCaption(), "Only a title");
}

TEST_F(TerminalTest, AButtonThatHoldsNoChoiceOnlyLogs) {
  LogCapture log;
  // The broken script loads no screens, so Start is missing too.
  GSTerminal& terminal = Open(1, "not < xml");
  EXPECT_TRUE(log.Contains("Error parsing terminal script!"));
  EXPECT_TRUE(log.Contains("Missing screen Start"));
  // With no screen shown, the four buttons stay visible with the caption "xx".
  EXPECT_EQ(Captions(terminal), (std::vector<std::string>{"xx", "xx", "xx", "xx"}));
  // These buttons hold no choice, so pressing one only logs.
  Choose(terminal, 0);
  EXPECT_TRUE(log.Contains("Invalid custom button"));
  int foreign = 0;
  // A user value that is not one of the terminal's choices is not used.
  terminal.HandleChoice(GUIEvent{gui_evt::kClicked, 0, reinterpret_cast<intptr_t>(&foreign), 0, 0, 0, nullptr});
  EXPECT_EQ(Pops(), 0u) << "an address that is none of its choices is not followed";
}

// "SetVar" stores the value's text as it stands and "ToggleVar" flips the variable, whatever
// the length of the name or the value; a choice without "Key" names the variable "".
TEST_F(TerminalTest, VariableNamesAndValuesAreTakenAsTheScriptWritesThem) {
  const std::string longName(300, 'k');
  const std::string longValue(1000, 'v');
  GSTerminal& terminal = Open(1, "<Screen Name=\"Start\">"
                                 "<Choice Action=\"SetVar\" Key=\"" + longName + "\" Value=\"" + longValue + "\">A</Choice>"
                                 "<Choice Action=\"ToggleVar\" Key=\"" + longName + "x\">B</Choice>"
                                 "<Choice Action=\"ToggleVar\">C</Choice></Screen>");
  // Clicks A, B and C in turn.
  for (int i = 0; i < 3; ++i) Choose(terminal, i);
  EXPECT_EQ(record.storyVariables.GetString(longName), longValue);
  EXPECT_EQ(record.storyVariables.GetString(longName + "x"), "1");
  // With no Key attribute, the variable named "" is toggled to 1.
  EXPECT_EQ(record.storyVariables.GetString(""), "1");
}

TEST_F(TerminalTest, ASixChoiceScreenShowsFourAndAClickThroughTheGuiRunsTheChoice) {
  std::string script = "<Screen Name=\"Start\">";
  for (int i = 0; i < 6; ++i) script += "<Choice Action=\"SetVar\" Key=\"C" + std::to_string(i) + "\" Value=\"1\">c</Choice>";
  script += "</Screen>";
  GSTerminal& terminal = Open(1, script);
  // Six choices, but only four buttons.
  EXPECT_EQ(Captions(terminal).size(), 4u);
  DefaultButton* third = terminal.ChoiceButton(2);
  // A GUI click on the third button runs its SetVar.
  Click(third->X + 10, third->Y + 10);
  EXPECT_EQ(record.storyVariables.GetString("C2"), "1");
  // A bare click event with no button is not claimed.
  EXPECT_TRUE(terminal.OnGUIEvent(GUIEvent{gui_evt::kClicked}) == false);
}

// ---------------------------------------------------------------- repair

class RepairTest : public TerminalTest {
 protected:
  // The ship has health 30 out of 120 and sits in world OUTSIDE at 10,10,0, known both to the
  // record and through the object.
  void SetUp() override {
    TerminalTest::SetUp();
    ship = std::make_unique<GameObject>(2, nullptr);
    ship->localBox.Set(0, 0, 0, 2, 2, 2);
    ship->SetPosition(10, 10, 0);
    ship->SetHealth(30);
    record.shipHealth = 30;
    record.shipMaximumHealth = 120;
    record.shipWorld = "OUTSIDE";
    record.ship = ship.get();
  }
  GSTerminal& OpenRepair(const std::string& world, float x, float y, float z) {
    char position[128];
    // The pad's corner goes into the PosX, PosY and PosZ attributes; %g keeps the floats short.
    std::snprintf(position, sizeof position, "PosX=\"%g\" PosY=\"%g\" PosZ=\"%g\"", x, y, z);
    return Open(1, "<Screen Name=\"Start\"><Choice Action=\"RepairShip\" ShipWorld=\"" + world + "\" " +
                       position + ">Repair</Choice></Screen>");
  }
  std::unique_ptr<GameObject> ship;
};

TEST_F(RepairTest, RepairCases) {
  const BoundingBox bounds = ship->GetBounds();
  const Vec3 max = bounds.GetMax();
  struct Case {
    const char* world;
    float dx;  // repair corner relative to the ship's far corner
    bool shipThere;
    const char* title;   // null: unchanged and hidden
    const char* logged;  // null: nothing
    int32_t health;
  };
  // dx -1 and 0 reach the ship and repair it fully to 120. dx 0.5 leaves a gap and only sets the
  // title. A wrong world or no ship leaves health at 30 and the title hidden.
  const Case cases[] = {
      {"outside", -1.0f, true, "Ship repaired", nullptr, 120},
      {"outside", 0.0f, true, "Ship repaired", nullptr, 120},  // touching counts
      {"outside", 0.5f, true, "Ship is not inside the red repair area", nullptr, 30},
      {"Station", -1.0f, true, nullptr, "Ship is not in correct world", 30},
      {"outside", -1.0f, false, nullptr, "Ship is destroyed", 30},
  };
  for (const Case& c : cases) {
    // Each case starts again from 30, since a successful repair raised health to 120.
    record.shipHealth = 30;
    ship->SetHealth(30);
    record.ship = c.shipThere ? ship.get() : nullptr;
    LogCapture log;
    // The same dx is used on all three axes.
    GSTerminal& terminal = OpenRepair(c.world, max.x + c.dx, max.y + c.dx, max.z + c.dx);
    Choose(terminal, 0);
    EXPECT_EQ(record.shipHealth, c.health) << c.world << " " << c.dx;
    EXPECT_EQ(ship->GetHealth(), c.health);
    if (c.title != nullptr) {
      EXPECT_TRUE(terminal.TitleLabel()->IsVisible());
      EXPECT_EQ(terminal.TitleLabel()->GetCaption(), c.title);
    } else {
      EXPECT_FALSE(terminal.TitleLabel()->IsVisible());
    }
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    stack.PopAllStates();
  }
  record.shipWorld = "outside";  // a ship world in small letters never matches
  GSTerminal& terminal = OpenRepair("outside", max.x - 1, max.y - 1, max.z - 1);
  Choose(terminal, 0);
  EXPECT_EQ(record.shipHealth, 30);
}

TEST_F(RepairTest, TheTurnedShipReachesThePadWithTheBoxAroundItsTurnedCorners) {
  // Turned 45 degrees about z, the ship's 0.8 box reaches 0.4 x sqrt 2 = 0.57 to each side; its
  // own (unturned) bounds stop at 0.4. A pad from x = 0.5 beyond its centre is met only by the
  // turned corners.
  PlayerShip turned(nullptr);
  // Looking from 10,10 toward 11,11 turns the ship 45 degrees about z.
  turned.SetLookAt(Vec3(10, 10, 0), Vec3(11, 11, 0), Vec3(0, 0, 1));
  turned.SetHealth(30);
  record.ship = &turned;
  // Its unturned bounds stop short of the pad at x 10.5, so only the turned corners can reach it.
  ASSERT_LT(turned.GetBounds().GetMax().x, 10.5f);
  GSTerminal& terminal = OpenRepair("outside", 10.5f, 8.5f, -1.5f);
  Choose(terminal, 0);
  EXPECT_EQ(terminal.TitleLabel()->GetCaption(), "Ship repaired");
  EXPECT_EQ(record.shipHealth, 120);
  EXPECT_EQ(turned.GetHealth(), 120);
  stack.PopAllStates();
  // Restores the fixture's ship before the local one goes out of scope.
  record.ship = ship.get();
}

// ---------------------------------------------------------------- closing and life

TEST_F(TerminalTest, EscapeClosesEveryModeAndExitRemovesThePages) {
  GSTerminal& terminal = Open(3);
  // The tank overview builds four pages in the GUI manager.
  EXPECT_EQ(manager.Children().size(), 4u);
  // Escape is read from the polled keys in Update.
  engine.scriptedInput.pressed = {kKeyEscape};
  terminal.Update(0.02f);
  EXPECT_EQ(Pops(), 1u);
  stack.PopAllStates();
  // Pages leave on exit but are deleted only when the manager flushes.
  manager.FlushDeletions();
  EXPECT_TRUE(manager.Children().empty());
  EXPECT_TRUE(engine.scriptedInput.Listeners().empty()) << "the key listener is gone";
  EXPECT_EQ(engine.recordingRenderer.Count("SetRenderState(21,4288132246)"), 1u);
  EXPECT_EQ(engine.recordingRenderer.Count("SetRenderState(21,4278190080)"), 1u);
}

TEST_F(TerminalTest, EscapeAndAClosingButtonInOneFrameCloseOnlyTheTerminal) {
  GSTerminal& terminal = Open(0);
  // Escape, Leave and Abort come in the same frame; the first closes the terminal and the rest add
  // nothing.
  engine.scriptedInput.pressed = {kKeyEscape};
  terminal.Update(0.02f);
  Choose(terminal, 3);  // "Leave"
  terminal.OnAbort();
  EXPECT_EQ(Pops(), 1u) << "a second pop would close the game beneath";
}

TEST_F(TerminalTest, FinaleSetsTheFinishedFlagAndCloses) {
  // Finale closes the terminal even though the choice also names a screen.
  GSTerminal& terminal = Open(1, "<Screen Name=\"Start\"><Choice Action=\"Finale\" Screen=\"Start\">End</Choice></Screen>");
  Choose(terminal, 0);
  EXPECT_EQ(record.finished, 1);
  EXPECT_EQ(Pops(), 1u);
}

TEST_F(TerminalTest, AbortClosesOnlyInTheModesThatOfferIt) {
  GSTerminal& terminal = Open(1, kFixtureScript);
  terminal.OnAbort();  // the script menu has no Abort button
  EXPECT_EQ(Pops(), 0u);
  // SetMode switches without any input, here to the message mode.
  terminal.SetMode(kTerminalMessage);
  terminal.OnAbort();
  EXPECT_EQ(Pops(), 1u);
}

// "Abort" closes in the card code entry, the message, the out-of-order notice, the login entry
// and the low-energy notice, and in no other mode.
TEST_F(TerminalTest, AbortClosesInEachModeOfTheTableAndNoOther) {
  const bool closes[] = {false, true, false, true, true, true, false, false, true};
  for (int32_t mode = 0; mode < static_cast<int32_t>(std::size(closes)); ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // Kind 9 opens normally, and then the mode is forced.
    GSTerminal& terminal = Open(9);
    terminal.SetMode(mode);
    terminal.OnAbort();
    EXPECT_EQ(Pops(), closes[mode] ? 1u : 0u);
    stack.PopAllStates();
  }
}

// The code page serves both entries: its "Abort" button closes the terminal while a card's code
// is typed and while a login word is.
TEST_F(TerminalTest, TheCodePagesAbortButtonClosesInBothEntries) {
  // Slot 0's card for the code entry.
  record.cards["1345"] = CardInfo{kCardCash, "1345", 5};
  struct Case {
    const char* what;
    int32_t kind;
    const char* script;
    int32_t mode;
  };
  const Case cases[] = {
      {"card code", 9, "", kTerminalCodeEntry},
      {"login", 1, "<Login System=\"Core\">OPENS</Login><Screen Name=\"Start\"/>", kTerminalLogin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GSTerminal& terminal = Open(c.kind, c.script);
    if (c.mode == kTerminalCodeEntry) ClickMouseAt(terminal, 150, 530);
    ASSERT_EQ(terminal.Mode(), c.mode);
    ASSERT_TRUE(terminal.CodePage()->IsVisible());
    // A typed character shows that Abort closes even in the middle of an entry.
    Type("1");
    Component* abort = nullptr;
    for (Component* child : terminal.CodePage()->Children())
      if (child->CaptionText() == "Abort") abort = child;
    ASSERT_NE(abort, nullptr);
    // Raised on the button directly, as the GUI would raise it.
    abort->Notify(gui_evt::kClicked);
    EXPECT_EQ(Pops(), 1u);
    stack.PopAllStates();
  }
}

TEST_F(TerminalTest, ClickSoundAndTheFactoryName) {
  // The tank overview, with a Button sound registered after opening.
  GSTerminal& terminal = Open(3);
  engine.sounds["Button"] = reinterpret_cast<SoundSample*>(&typeLetter);
  EXPECT_FALSE(terminal.OnGUIEvent(GUIEvent{gui_evt::kClicked}));
  EXPECT_FALSE(terminal.OnGUIEvent(GUIEvent{gui_evt::kPressed}));
  // Of the click and the press, only one plays the button sound, and neither event is claimed.
  EXPECT_EQ(engine.recordingSound.calls, (std::vector<std::string>{"Play(sound,0)"}));
  // The factory builds a GSTerminal from the name alone.
  std::unique_ptr<Prototype> made = ClassFactory::Create("GSTerminal");
  ASSERT_NE(dynamic_cast<GSTerminal*>(made.get()), nullptr);
  std::unique_ptr<Prototype> copy(terminal.Clone());
  EXPECT_EQ(copy->GetName(), "GSTerminal");
  static_cast<GSTerminal*>(copy.get())->Exit();  // a copy hands back no pages of the original
  manager.FlushDeletions();
  // The original's four pages are still there.
  EXPECT_EQ(manager.Children().size(), 4u);
}

// ---------------------------------------------------------------- the game's road

TEST_F(TerminalTest, TheGamesPushTextOpensTheTerminalOnItsRecord) {
  // As the game posts it: the state's name and the two addresses as decimal text, with the two
  // objects lent beside the text.
  data.param1 = 1;
  // A single toggle choice on Gate.7.
  data.text = "<Screen Name=\"Start\"><Choice Action=\"ToggleVar\" Key=\"Gate.7\">Gate</Choice></Screen>";
  ParamMap handed;
  handed.SetPointer("PlayerData", &record);
  handed.SetPointer("ExtraData", &data);
  // Builds GSTerminal(PlayerData=...,ExtraData=...) in the map's order, with no comma right after
  // the parenthesis.
  std::string text = "GSTerminal(";
  for (const auto& [key, value] : handed) text += (text.back() == '(' ? "" : ",") + key + "=" + value;
  text += ")";
  std::string name;
  ParamMap params;
  // ParseStateText splits the text back into the name and the parameter map.
  ParseStateText(text, name, params);
  std::unique_ptr<Prototype> made = ClassFactory::Create(name);
  auto* terminal = dynamic_cast<GSTerminal*>(made.get());
  ASSERT_NE(terminal, nullptr) << text;
  // From here the stack owns the terminal.
  made.release();
  terminal->SetParams(params);
  // The objects go in as well, as the game lends them beside the text.
  terminal->Objects().Set("PlayerData", &record);
  terminal->Objects().Set<const Extradata>("ExtraData", &data);
  stack.PushStateAndInit(terminal);
  ASSERT_EQ(terminal->Mode(), kTerminalChoices);
  Choose(*terminal, 0);
  EXPECT_EQ(record.storyVariables.GetInt("Gate.7"), 1);
  // Clearing the lent text after Init must not empty the terminal's screens.
  data.text.clear();
  EXPECT_EQ(terminal->Screens().size(), 1u) << "the terminal keeps its own copy of the script";
}

TEST_F(TerminalTest, TheKeyListenerFollowsAnInputSwitch) {
  record.cards["1345"] = CardInfo{kCardCash, "1345", 5};
  GSTerminal& terminal = Open(9);
  // Code entry on slot 0, so typed digits are accepted.
  ClickMouseAt(terminal, 150, 530);
  fakes::ScriptedInput next;
  // The key listener moves to the new input, so a digit sent there is typed.
  engine.SwitchInputTo(&next);
  EXPECT_EQ(next.Listeners().size(), 1u);
  next.Send(kInputEventChar, 0, 0, '1');
  EXPECT_EQ(terminal.TypedText(), "1");
  // Switching back removes the listener from the other input.
  engine.SwitchInputTo(&engine.scriptedInput);
  EXPECT_TRUE(next.Listeners().empty());
}

}  // namespace
