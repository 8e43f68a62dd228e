// The terminal: life, pages, modes and input.
#include "game/screens/GSTerminal.h"

#include "engine/app/ClassFactory.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/Log.h"
#include "engine/gui/Button.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/TextWrap.h"
#include "engine/interfaces/IRenderer.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/objects/Stations.h"

namespace {
// Registers GSTerminal with the class factory under state_name::kTerminal, the name Clone uses.
ClassRegistrar<GSTerminal> g_registrar(state_name::kTerminal);

// The card page's "Leave" in its lower right corner, for the card slot, the text and the
// tank overview alike. It reaches over the top of the third and fourth card slots: a click
// there leaves, and a terminal on its way out picks no card.
constexpr int32_t kLeaveX = 500;
// At width 210 and height 40, Leave spans x 500 to 710 and y 490 to 530. That covers part of slot
// 2 (x 420 to 520) and slot 3 (x 580 to 680) in Update's card row (y 500 to 560).
constexpr int32_t kLeaveY = 490;
// The choice buttons are centred under the title, which is twice as wide.
constexpr int32_t kChoiceX = 295;
// kChoiceX is kTitleX + (kTitleWidth - kChoiceWidth) / 2, that is 190 + 105 = 295.
constexpr int32_t kChoiceWidth = 210;
constexpr int32_t kTitleX = 190;
constexpr int32_t kTitleWidth = 420;

// The text page's bar counts pixels of the text: an arrow moves it by a line, as the wheel
// does, where one position (a row of a list's bar) would be a single pixel.
class LineScrollbar : public FramedScrollbar {
 public:
  using FramedScrollbar::FramedScrollbar;
  bool OnEvent(const GUIEvent& event) override {
    if (event.code == gui_evt::kClicked && event.sender != nullptr &&
        (event.sender == FirstArrow() || event.sender == SecondArrow())) {
      // An arrow click scrolls by a line pitch and returns false without reaching the base
      // handler. All other events go to FramedScrollbar.
      ScrollBy(event.sender == FirstArrow() ? -GSTerminal::kTextLinePitch : GSTerminal::kTextLinePitch);
      return false;
    }
    return FramedScrollbar::OnEvent(event);
  }
};
}  // namespace

GSTerminal::GSTerminal() { SetName(state_name::kTerminal); }

// Listener and observer registrations belong to the original; the copy starts without them
// and is ready only once its own Init ran.
GSTerminal::GSTerminal(const GSTerminal& other)
    : GameState(other), EventListener<GUIEvent>(), InputListener(), PluginObserver(), TerminalSession(other) {}

// Drops the input listener and the plugin observer in case Exit did not run before destruction.
GSTerminal::~GSTerminal() {
  DetachInput();
  if (observedEngine != nullptr) observedEngine->RemovePluginObserver(this);
}

void GSTerminal::SetTerminalData(const Extradata& data) {
  terminalData = data;
  // The flag tells a record that was handed in apart from the default terminalData.
  terminalDataGiven = true;
}

// ---------------------------------------------------------------- life

void GSTerminal::Init() {
  EngineContext* engine = Engine();
  playerData = Objects().Get<PlayerData>("PlayerData");
  // A handed "ExtraData" replaces any record set earlier through SetTerminalData; without one,
  // that earlier record stays.
  if (const Extradata* given = Objects().Get<const Extradata>("ExtraData")) SetTerminalData(*given);
  chosenIndex = -1;
  scrollOffset = 0;
  mode = kTerminalCardChoice;
  leave_.Rearm();
  // A text needs no record (the title menu shows one without a game); everything else reads
  // or changes it.
  const bool needsRecord = !(terminalDataGiven && terminalData.param1 == Terminal::kScrollingText);
  // Closes without a record, and without PlayerData unless the record is a scrolling text.
  if (!terminalDataGiven || (needsRecord && playerData == nullptr)) {
    LogError("GSTerminal::Init %s missing: the terminal closes",
             terminalDataGiven ? "PlayerData" : "ExtraData");
    leave_.Pop(*this);
    return;
  }
  GUIManager* gui = GameContext::GUIOf(*this);
  if (gui == nullptr) {
    // Without a GUI no pages are built and ready stays false, so Update, SetMode and the key
    // handling do nothing.
    leave_.Pop(*this);
    return;
  }

  if (engine != nullptr) {
    observedEngine = engine;
    // Registering as a plugin observer lets OnInputGoing, OnInputCame and OnEngineGoing drop or
    // renew the input listener.
    engine->AddPluginObserver(this);
    IInput& input = engine->Input();
    AttachInput(input);
    // The GUI learns where the mouse is, with the button taken as held, so that the use click
    // that opened the terminal does not also press a control of it.
    InputEvent mouse;
    mouse.type = kInputEventMouse;
    mouse.b = static_cast<int16_t>(input.GetMouseX());
    mouse.a = static_cast<int16_t>(input.GetMouseY());
    // OR-ing 1 sets bit 0, so the first button counts as held.
    mouse.c = input.GetButtonState() | 1;
    gui->TranslateInput(mouse);
  }
  BuildPages();
  // Set only once the pages exist; SetMode, Update and the key handler depend on it.
  ready = true;

  // With no player data, the energy check is skipped and the generators count as running.
  const bool generatorsRun =
      playerData == nullptr || terminal_energy::GeneratorsRunning(playerData->location, playerData->storyVariables);
  if (!generatorsRun) {
    ShowFinalNotice(kTerminalLowEnergy);
  } else {
    switch (terminalData.param1) {
      case Terminal::kOutOfOrder:
        ShowFinalNotice(kTerminalOutOfOrder);
        break;
      case Terminal::kScript:
        LoadScript(terminalData.text);
        // LoadScript may have switched to login mode, in which case the code page stays up instead
        // of the "Start" screen.
        if (mode != kTerminalLogin) {
          ShowScreen("Start");
          SetMode(kTerminalChoices);
        }
        break;
      case Terminal::kScrollingText:
        StartText();
        break;
      case Terminal::kTankOverview:
        StartTanks();
        break;
      default:
        break;  // the card slot, Terminal::kCardSlot and every kind without a name
    }
  }
  screen_kit::UseClearColour(engine, screen_kit::kScreenClearColour);
}

void GSTerminal::Exit() {
  DetachInput();
  if (observedEngine != nullptr) {
    observedEngine->RemovePluginObserver(this);
    observedEngine = nullptr;
  }
  // Pages exist only when ready was set; all four are handed to the GUI's DestroyChildLater.
  if (ready) {
    if (GUIManager* gui = GameContext::GUIOf(*this))
      for (Screen* page : {cardPage, codePage, choicePage, messagePage}) gui->DestroyChildLater(page);
    cardPage = codePage = choicePage = messagePage = nullptr;
    // The scrollbar was a child of cardPage and goes with it.
    textScrollbar = nullptr;
    ready = false;
  }
  screen_kit::UseClearColour(Engine(), screen_kit::kGameClearColour);
}

void GSTerminal::BuildPages() {
  EngineContext* engine = Engine();
  cardPage = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  codePage = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  choicePage = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  messagePage = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  // All four pages are full screen, and the card page starts as the only visible one.
  codePage->Show(false);
  choicePage->Show(false);
  messagePage->Show(false);

  using screen_kit::MakeButton;
  using screen_kit::MakeLabel;
  leaveButton = MakeButton(engine, kLeaveX, kLeaveY, 210, 40, "Leave", GUIHandler(this, &GSTerminal::OnLeave));
  cardPage->AddChild(leaveButton);

  codePage->AddChild(MakeButton(engine, 420, 400, 210, 40, "Abort", GUIHandler(this, &GSTerminal::OnAbort)));
  codeLabel = MakeLabel(engine, 200, 310, 350, 40, "----", screen_kit::kGreyCaption, true);
  codePage->AddChild(codeLabel);

  for (int32_t i = 0; i < kChoiceButtons; ++i) {
    // Choice button i sits at y = 300 + 60 i, giving 300, 360, 420 and so on.
    choiceButtons[i] = MakeButton(engine, kChoiceX, 300 + 60 * i, kChoiceWidth, 40, "xx",
                                  GUIHandler(this, &GSTerminal::HandleChoice));
    choicePage->AddChild(choiceButtons[i]);
  }
  // The title wears the buttons' colours.
  titleLabel = MakeLabel(engine, kTitleX, 200, kTitleWidth, 40, "xx", screen_kit::kCaption, true);
  titleLabel->SetColor(gui_color::kDarkShadow3D, screen_kit::kButtonEdge);
  titleLabel->SetColor(gui_color::kHighlightText, screen_kit::kGreyCaption);
  choicePage->AddChild(titleLabel);

  messagePage->AddChild(MakeButton(engine, 420, 400, 210, 40, "Abort", GUIHandler(this, &GSTerminal::OnAbort)));
  messageLabel = MakeLabel(engine, 200, 310, 350, 40, "", screen_kit::kMessageRed, true);
  messagePage->AddChild(messageLabel);

  // Init made sure of the GUI before it built the pages.
  if (GUIManager* gui = GameContext::GUIOf(*this))
    for (Screen* page : {cardPage, codePage, choicePage, messagePage}) gui->AddChild(page);
}

// ---------------------------------------------------------------- modes and pages

void GSTerminal::ShowOnly(Screen* page) {
  for (Screen* p : {cardPage, codePage, choicePage, messagePage})
    if (p != nullptr) p->Show(p == page);
}

void GSTerminal::SetMode(int32_t newMode) {
  // The mode is stored even when the terminal is not ready; only the page switch is skipped.
  mode = newMode;
  if (!ready) return;
  switch (newMode) {
    case kTerminalChoices:
      ShowOnly(choicePage);
      break;
    case kTerminalMessage:
      ShowOnly(messagePage);
      messageLabel->SetCaption("Wrong Code");
      break;
    case kTerminalLogin:
      codeLabel->SetCaption("-----");
      ShowOnly(codePage);
      break;
    default:
      break;
  }
}

// Out of order and low energy: a page with a single way out, "Leave", run as a script choice.
void GSTerminal::ShowFinalNotice(int32_t finalMode) {
  // All choice buttons are hidden with user value 0, and the title is hidden; then only the last
  // button is brought back.
  mode = finalMode;
  ShowOnly(choicePage);
  for (DefaultButton* button : choiceButtons) {
    button->Show(false);
    button->SetUserValue(0);
  }
  titleLabel->Show(false);
  TerminalScreen& dummy = screens["Dummy"];
  dummy = TerminalScreen();
  dummy.name = "Dummy";
  // The "Dummy" entry in screens is rebuilt with one choice, Action=Abort. The button keeps that
  // choice's address, so the entry must stay untouched while the page shows.
  dummy.choices.push_back(ParamMap{{"Action", "Abort"}});
  DefaultButton* leave = choiceButtons[kChoiceButtons - 1];
  leave->SetCaption("Leave");
  leave->SetUserValue(reinterpret_cast<intptr_t>(&dummy.choices.front()));
  leave->Show(true);
}

void GSTerminal::ShowCardAccepted() {
  // Reuses the single-button page in mode kTerminalChoices and adds the title.
  ShowFinalNotice(kTerminalChoices);
  titleLabel->SetCaption("Code accepted");
  titleLabel->Show(true);
}

void GSTerminal::StartText() {
  SetMode(kTerminalText);
  EngineContext* engine = Engine();
  IFont* big = engine != nullptr ? engine->Font("Big") : nullptr;
  // Wraps at a width of 600; the height of 100000 leaves the line count effectively unbounded.
  WrapText(big, terminalData.text, Rect{0, 0, 600, 100000}, textLines);
  const int32_t count = static_cast<int32_t>(textLines.size());
  const int32_t fontHeight = big != nullptr ? big->GetTextHeight("") : 0;
  int64_t height = static_cast<int64_t>(count) * fontHeight;
  // Lines sit kTextLinePitch apart and the last one is a font height tall. For example, 10 lines,
  // font 20 and pitch 30 give 200 + 10 * 9 = 290.
  if (count >= 2) height += static_cast<int64_t>(kTextLinePitch - fontHeight) * (count - 1);
  textScrollbar = new LineScrollbar(708, 52, 40, 400, 0, 0);
  // If the text plus 30 fits in the 400-pixel bar, there is nothing to scroll. Otherwise the
  // maximum is height - 370; for example, a height of 1000 gives 630.
  if (height + 30 < 400) {
    textScrollbar->SetRange(0, 0, 0);
  } else {
    const int64_t maximum = height - 370;
    // The maximum is clamped so that a very long text does not overflow int32_t.
    textScrollbar->SetRange(0, static_cast<int32_t>(maximum > INT32_MAX ? INT32_MAX : maximum), 400);
  }
  if (textScrollbar->Thumb() != nullptr) {
    textScrollbar->Thumb()->SetEdge(screen_kit::kBareEdge, 0);
    textScrollbar->Thumb()->SetColor(gui_color::kDarkShadow3D, screen_kit::kButtonEdge);
  }
  for (DefaultButton* arrow : {textScrollbar->FirstArrow(), textScrollbar->SecondArrow()})
    if (arrow != nullptr) arrow->SetColor(gui_color::kDarkShadow3D, screen_kit::kButtonEdge);
  textScrollbar->AddHandler(gui_evt::kScrollPosition, this, &GSTerminal::OnScroll);
  // SetMode leaves kTerminalText on the card page, so the bar sits there next to Leave.
  cardPage->AddChild(textScrollbar);
  titleLabel->Show(false);
}

void GSTerminal::StartTanks() {
  SetMode(kTerminalTanks);
  // playerData is not null here, since Init closes a non-text terminal without it.
  tankValues = terminal_energy::TankValues(playerData->storyVariables);
}

// ---------------------------------------------------------------- per frame

void GSTerminal::Update(float) {
  if (!ready) return;
  IInput& input = InputOf(Engine());
  if (input.WasKeyPressed(kKeyEscape)) leave_.Pop(*this);
  // A terminal that is leaving picks no card.
  if (leave_.Left()) return;
  if (mode != kTerminalCardChoice || !input.WasKeyPressed(kKeyMouseButton1)) return;
  InputPoint mouse;
  input.GetMousePosition(mouse);
  bool chosen = false;
  // The card row is y 500 to 559, and slot i covers x from 100 + 160 i up to 200 + 160 i.
  if (mouse.y >= 500 && mouse.y < 560) {
    for (int32_t i = 0; i < kCardSlots && playerData != nullptr; ++i) {
      if (mouse.x < 100 + 160 * i || mouse.x >= 200 + 160 * i) continue;
      // A slot beyond the player's card count ends the search.
      if (static_cast<int32_t>(playerData->cards.size()) < i + 1) break;
      auto card = playerData->cards.begin();
      // The i-th card is taken in the iteration order of cards.
      std::advance(card, i);
      chosenIndex = i;
      chosenCard = card->second;
      chosen = true;
      OnCardChosen();
      break;
    }
  }
  // A click that hits no card clears any earlier choice.
  if (!chosen) chosenIndex = -1;
}

void GSTerminal::OnCardChosen() {
  if (chosenIndex == -1 || !ready) return;
  // Only cash cards go to code entry; any other type shows "Invalid Card".
  if (chosenCard.type == kCardCash) {
    mode = kTerminalCodeEntry;
    codeLabel->SetCaption("----");
    typedText.clear();
    ShowOnly(codePage);
  } else {
    mode = kTerminalMessage;
    ShowOnly(messagePage);
    messageLabel->SetCaption("Invalid Card");
  }
}

void GSTerminal::OnAbort() {
  // Abort leaves only in these modes and is ignored in all others.
  switch (mode) {
    case kTerminalCodeEntry:
    case kTerminalMessage:
    case kTerminalOutOfOrder:
    case kTerminalLogin:
    case kTerminalLowEnergy:
      leave_.Pop(*this);
      break;
    default:
      break;
  }
}

void GSTerminal::OnLeave() { leave_.Pop(*this); }

void GSTerminal::OnScroll() {
  if (textScrollbar != nullptr) scrollOffset = textScrollbar->GetPosition();
}

bool GSTerminal::OnGUIEvent(const GUIEvent& event) {
  if (event.code == gui_evt::kClicked) screen_kit::PlaySound(Engine(), "Button");
  return false;
}

// ---------------------------------------------------------------- keys

bool GSTerminal::HandleTerminalKey(const InputEvent& event) {
  // Returns true in every case, whether or not the event was used.
  if (!ready) return true;
  switch (event.type) {
    case kInputEventChar: {
      // Only the low byte is taken as the character, while the backspace test below compares the
      // whole value with 8.
      const char ch = static_cast<char>(event.c & 0xFF);
      if (mode != kTerminalLogin && mode != kTerminalCodeEntry) break;
      const int32_t maximum = mode == kTerminalLogin ? kLoginLength : kCodeLength;
      if (event.c == 8) EraseCharacter(maximum);
      else TypeCharacter(ch, maximum);
      break;
    }
    case kInputEventWheelUp:
      // The wheel scrolls by one line pitch per notch, as the arrows do.
      if (textScrollbar != nullptr) textScrollbar->ScrollBy(kTextLinePitch);
      break;
    case kInputEventWheelDown:
      if (textScrollbar != nullptr) textScrollbar->ScrollBy(-kTextLinePitch);
      break;
    default:
      break;
  }
  return true;
}

void GSTerminal::TypeCharacter(char ch, int32_t maximum) {
  if (mode == kTerminalLogin) {
    // Login takes letters only, turning lower case to upper; code entry takes digits only.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch < 'A' || ch > 'Z') return;
  } else if (ch < '0' || ch > '9') {
    return;
  }
  // Once the entry is full, further characters are ignored.
  if (static_cast<int32_t>(typedText.size()) >= maximum) return;
  screen_kit::PlaySound(Engine(), "TypeLetter");
  typedText += ch;
  // Pads with dashes up to the maximum. With a maximum of 4 and "12" typed, "12-----".substr(0, 4)
  // gives "12--".
  codeLabel->SetCaption((typedText + "-----").substr(0, maximum));
  // Typing the last character checks the entry at once, with no confirm key.
  if (static_cast<int32_t>(typedText.size()) == maximum) CheckEntry();
}

void GSTerminal::EraseCharacter(int32_t maximum) {
  if (typedText.empty()) return;
  screen_kit::PlaySound(Engine(), "TypeLetter");
  typedText.pop_back();
  std::string shown = typedText;
  // Pads with dashes up to the maximum, as TypeCharacter does.
  shown.resize(maximum, '-');
  codeLabel->SetCaption(shown);
}

void GSTerminal::CheckEntry() {
  if (mode == kTerminalLogin) {
    // A matching login word opens the "Start" screen of the script.
    if (typedText == loginWord) {
      ShowScreen("Start");
      mode = kTerminalChoices;
      ShowOnly(choicePage);
    } else {
      ShowWrongCode();
    }
    return;
  }
  // The code is compared with the chosen card's code; a match shows "Code accepted" with a single
  // Leave button.
  if (typedText == chosenCard.code) ShowCardAccepted();
  else ShowWrongCode();
}

void GSTerminal::ShowWrongCode() {
  screen_kit::PlaySound(Engine(), "WrongCode");
  mode = kTerminalMessage;
  ShowOnly(messagePage);
  messageLabel->SetCaption("Wrong Code");
}

// ---------------------------------------------------------------- helpers

std::string GSTerminal::CardCodeText(const std::string& code) {
  // An empty code gives an empty string; "1234" gives "1-234".
  if (code.empty()) return std::string();
  return code.substr(0, 1) + "-" + code.substr(1);
}


void GSTerminal::AttachInput(IInput& input) {
  // Detaching first drops any earlier input, so the terminal listens to one input at most.
  DetachInput();
  input.AddListener(this);
  attachedInput = &input;
}

void GSTerminal::DetachInput() {
  if (attachedInput != nullptr) attachedInput->RemoveListener(this);
  attachedInput = nullptr;
}

void GSTerminal::OnInputGoing(IInput* input) {
  // Only the input this terminal listens to is dropped.
  if (input == attachedInput) DetachInput();
}

void GSTerminal::OnInputCame(IInput* input) {
  // A new input is attached only when the pages exist.
  if (ready) AttachInput(*input);
}

void GSTerminal::OnEngineGoing() {
  DetachInput();
  // Nulled so that Exit and the destructor do not reach into an engine that is going away.
  observedEngine = nullptr;
}
