// The cash machine's pages as the player reads them: each page's lines and where they stand,
// the cards with their codes, the buttons and labels of every page, and where each button
// leads ("Abort" on the code page goes back to the cards, on the error page it closes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/GSATM.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

constexpr uint32_t kShadow = 0xFF748A73;
constexpr uint32_t kInk = 0xFF485648;

class AtmScreenText : public ScreenTest {
 protected:
  AtmScreenText() {
    game.fonts["Big"] = &big;
    game.fonts["GUI.Default"] = &small;
    game.sections["Card.1"] = ImageSection(&cardTexture, 0, 0, 90, 56);
  }
  // Cards are keyed by their code, so adding a second card with a code already held replaces it
  // rather than adding one.
  void AddCash(const std::string& code, int32_t value) { player.cards[code] = CardInfo{kCardCash, code, value}; }
  void Type(const std::string& text) {
    // Each character goes in as a char event; the cast through unsigned char keeps a character
    // above 127 from arriving as a negative value.
    for (char c : text) game.scriptedInput.Send(kInputEventChar, 0, 0, static_cast<unsigned char>(c));
  }
  // Opens a machine for the player's one card, code 1789 with 250 credits, and brings it onto `page`.
  void OpenOn(GSATM& machine, int32_t page) {
    // Clearing first makes this card the only one, so it lies in the first slot where the click
    // below lands.
    player.cards.clear();
    AddCash("1789", 250);
    Open(machine);
    // The card page is where a machine opens, so it needs no click.
    if (page == GSATM::kCardPage) return;
    // A click on the one card, which lies from x 100 to 200 and y 500 to 560.
    game.scriptedInput.mouseX = 150;
    game.scriptedInput.mouseY = 550;
    // The press is taken by one Update and then cleared, so the click counts once and the typing
    // that follows starts on the code page.
    game.scriptedInput.Press(kKeyMouseButton1);
    machine.Update(0.0f);
    game.scriptedInput.pressed.clear();
    // The card's own code leads to the balance and a wrong one to the error page; the code page
    // needs only the click.
    if (page == GSATM::kAccountPage) Type("1789");
    if (page == GSATM::kErrorPage) Type("0000");
    ASSERT_EQ(machine.CurrentPage(), page);
  }
  // The renderer's calls of one Render that begin with `prefix`.
  std::vector<std::string> RenderedCalls(const std::string& prefix) { return RenderedCalls(atm, prefix); }
  std::vector<std::string> RenderedCalls(GSATM& machine, const std::string& prefix) {
    // Clearing first leaves only the calls of this one Render to be filtered.
    game.recordingRenderer.ClearCalls();
    machine.Render(*game.renderer);
    std::vector<std::string> found;
    for (const std::string& call : game.recordingRenderer.calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  // A line centred on x 400 in the "Big" font (8 pixels a character), its shadow first.
  static void AddLine(std::vector<std::string>& calls, int32_t y, const std::string& text, bool shadow = true) {
    // The width in pixels is halved and taken from the centre; for "Please enter your code", 22
    // characters, x = 400 - 176 / 2 = 312.
    const int32_t x = 400 - static_cast<int32_t>(text.size()) * 8 / 2;
    auto call = [&](int32_t atX, int32_t atY, uint32_t colour) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08X", colour);
      return "DrawText(Big," + std::to_string(atX) + "," + std::to_string(atY) + "," + text + "," + hex + ")";
    };
    // The shadow is one pixel right and down and comes first, so the line is drawn over it.
    if (shadow) calls.push_back(call(x + 1, y + 1, kShadow));
    calls.push_back(call(x, y, kInk));
  }
  // Only the children of one page are searched, so "Abort" on the code page and on the error page
  // are told apart; gives null when no caption matches.
  static Component* Find(const Screen* page, const std::string& caption) {
    for (Component* child : page->Children())
      if (child->CaptionText() == caption) return child;
    return nullptr;
  }

  fakes::FixedFont big{8, 14, "Big"};
  fakes::FixedFont small{6, 10, "Small"};
  fakes::FakeTexture cardTexture{128, 64, 6};
  GSATM atm;
};

TEST_F(AtmScreenText, EachPageDrawsItsLinesCentredWithTheirShadows) {
  struct Case {
    int32_t page;
    std::vector<std::string> lines;
  };
  // The error page's case keeps an empty list: none of its lines is drawn in the "Big" font by
  // Render.
  std::vector<Case> cases(4);
  cases[0].page = GSATM::kCardPage;
  AddLine(cases[0].lines, 200, "Welcome to TechCorp ATM 2.0");
  AddLine(cases[0].lines, 300, "Please insert your credit card");
  cases[1].page = GSATM::kCodePage;
  AddLine(cases[1].lines, 300, "Please enter your code");
  cases[2].page = GSATM::kAccountPage;
  AddLine(cases[2].lines, 300, "Your balance is currently");
  // The balance figure alone is drawn without a shadow.
  AddLine(cases[2].lines, 340, "250 credits", false);
  cases[3].page = GSATM::kErrorPage;  // only the message label speaks there
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // A fresh machine for each case, so a page reached in one case cannot show through in the
    // next.
    GSATM machine;
    OpenOn(machine, c.page);
    EXPECT_EQ(RenderedCalls(machine, "DrawText(Big,"), c.lines);
    machine.Exit();
  }
}

TEST_F(AtmScreenText, ThereIsAGreetingWithoutAnyCard) {
  Open(atm);
  std::vector<std::string> lines;
  AddLine(lines, 200, "Welcome to TechCorp ATM 2.0");
  AddLine(lines, 300, "Please insert your credit card");
  EXPECT_EQ(RenderedCalls("DrawText("), lines);
  // The renderer's calls of the machine with no card must hold no section at all.
  EXPECT_EQ(RenderedCalls("DrawSection(").size(), 0u) << "no card (and no frame: the fake project has no frame sections)";
  atm.Exit();
}

TEST_F(AtmScreenText, CardsLieInTheirSlotsAndRiseWithTheirCodes) {
  AddCash("1789", 5);
  AddCash("2468", 7);
  Open(atm);
  struct Case {
    float hoverSeconds;  // over the first card before the frame is drawn
    int32_t raise;       // of the first card
    const char* tint;    // of the first card
  };
  // Unhovered, the first card stays at 500; after a second under the pointer it stands 50 higher,
  // at 450, and takes the other tint.
  const Case cases[] = {{0.0f, 0, "0xFF808080"}, {1.0f, 50, "0xFFFFFFFF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raise);
    // x 150 is over the first card, which spans x 100 to 200; x 700 is over neither.
    game.scriptedInput.mouseX = c.hoverSeconds > 0.0f ? 150 : 700;
    game.scriptedInput.mouseY = 550;
    atm.Update(c.hoverSeconds);
    // Moving away after the Update but before the Render leaves the drawn frame showing the raised
    // card.
    game.scriptedInput.mouseX = 700;  // away again: the next frame would let it sink
    std::vector<std::string> cards;
    for (const std::string& call : RenderedCalls("DrawSection("))
      if (call.find(",tex,0,0,90,56,") != std::string::npos) cards.push_back(call);
    // w = 500 / 2: the cards at x 100 and 350, natural size.
    EXPECT_EQ(cards, (std::vector<std::string>{
                         "DrawSection(100," + std::to_string(500 - c.raise) + ",tex,0,0,90,56," + c.tint + ",-1,-1)",
                         "DrawSection(350,500,tex,0,0,90,56,0xFF808080,-1,-1)"}));
    // The code's shadow is drawn at card top + 26 and the code one pixel up and left of it, so a
    // raise of 50 puts them at 476 and 475; the second card is never hovered and stays at 526 and
    // 525.
    const std::string y1 = std::to_string(526 - c.raise), y2 = std::to_string(525 - c.raise);
    EXPECT_EQ(RenderedCalls("DrawText(Small,"),
              (std::vector<std::string>{"DrawText(Small,121," + y1 + ",1-789,0xFF000000)",
                                        "DrawText(Small,120," + y2 + ",1-789,0xFFFFFFFF)",
                                        "DrawText(Small,371,526,2-468,0xFF000000)",
                                        "DrawText(Small,370,525,2-468,0xFFFFFFFF)"}));
  }
  atm.Exit();
}

TEST_F(AtmScreenText, EveryPageHasItsButtonsAndLabelsInPlace) {
  AddCash("1789", 250);
  Open(atm);
  struct Case {
    int32_t page;
    const char* caption;
    int32_t x, y, width, height;
  };
  const Case buttons[] = {
      {GSATM::kCardPage, "Leave", 420, 400, 210, 40},       {GSATM::kCodePage, "Abort", 420, 400, 210, 40},
      {GSATM::kAccountPage, "Withdraw", 170, 400, 210, 40}, {GSATM::kAccountPage, "Logout", 420, 400, 210, 40},
      {GSATM::kErrorPage, "Other Card", 170, 400, 210, 40}, {GSATM::kErrorPage, "Abort", 420, 400, 210, 40},
  };
  for (const Case& c : buttons) {
    SCOPED_TRACE(c.caption);
    auto* button = dynamic_cast<DefaultButton*>(Find(atm.PageScreen(c.page), c.caption));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->X, c.x);
    EXPECT_EQ(button->Y, c.y);
    EXPECT_EQ(button->Width, c.width);
    EXPECT_EQ(button->Height, c.height);
    // Only the highest bit of the style is checked; any other bits may vary.
    EXPECT_EQ(button->Style & 0x80000000u, 0x80000000u);
    EXPECT_EQ(button->GetFont(), &big);
    EXPECT_EQ(button->GetColor(21), 0xFF000000u);
    EXPECT_EQ(button->GetColor(8), 0xFF000000u);
    EXPECT_EQ(button->GetColor(14), 0xFF808080u);
  }
  struct LabelCase {
    DefaultLabel* label;
    int32_t page;
    const char* caption;
    uint32_t colour;
  };
  // Both labels share one place and size but sit on different pages; the message label starts
  // empty.
  const LabelCase labels[] = {{atm.CodeLabel(), GSATM::kCodePage, "----", 0xFF000000u},
                              {atm.MessageLabel(), GSATM::kErrorPage, "", 0xFFAF3636u}};
  for (const LabelCase& c : labels) {
    SCOPED_TRACE(c.caption);
    ASSERT_NE(c.label, nullptr);
    EXPECT_EQ(c.label->GetParent(), atm.PageScreen(c.page));
    EXPECT_EQ(c.label->X, 200);
    EXPECT_EQ(c.label->Y, 310);
    EXPECT_EQ(c.label->Width, 350);
    EXPECT_EQ(c.label->Height, 40);
    EXPECT_EQ(c.label->CaptionText(), c.caption);
    EXPECT_EQ(c.label->GetColor(8), c.colour);
    EXPECT_EQ(c.label->GetFont(), &big);
  }
  atm.Exit();
}

TEST_F(AtmScreenText, EachButtonLeadsWhereItShould) {
  struct Case {
    int32_t page;
    const char* caption;
    // When the machine asks to close, the page it was on stays the current one.
    int32_t after;  // the page shown afterwards (the machine stays open)
    size_t pops;    // or the machine asks to close
  };
  const Case cases[] = {
      {GSATM::kCardPage, "Leave", GSATM::kCardPage, 1},
      {GSATM::kCodePage, "Abort", GSATM::kCardPage, 0},
      {GSATM::kAccountPage, "Logout", GSATM::kCardPage, 0},
      {GSATM::kAccountPage, "Withdraw", GSATM::kAccountPage, 0},
      {GSATM::kErrorPage, "Other Card", GSATM::kCardPage, 0},
      {GSATM::kErrorPage, "Abort", GSATM::kErrorPage, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.caption);
    GSATM machine;
    OpenOn(machine, c.page);
    // Counting from the pops already made leaves only those caused by this one click.
    const size_t popsBefore = Pops();
    Component* button = Find(machine.PageScreen(c.page), c.caption);
    ASSERT_NE(button, nullptr);
    // The click is sent straight to the button, so the pointer's place plays no part.
    button->Notify(gui_evt::kClicked);
    EXPECT_EQ(machine.CurrentPage(), c.after);
    EXPECT_EQ(Pops() - popsBefore, c.pops);
    // After each click exactly one page is visible, the one the case expects to be current.
    for (int32_t page = GSATM::kCardPage; page <= GSATM::kErrorPage; ++page)
      EXPECT_EQ(machine.PageScreen(page)->IsVisible(), page == c.after) << "page " << page;
    machine.Exit();
  }
}

}  // namespace
