// GSTerminal: the computer terminal pushed over the game when the player uses a Terminal
// object. Its kind (param 1 of the object's extradata, Terminal::Kind in
// game/world/objects/Stations.h) decides what it shows: an out-of-order notice, a menu driven
// by a terminal script (TerminalScript.h), a long scrolling text, the energy tanks of the five
// sectors, or else a card slot where a cash card's four-digit code is typed.
// In "Alpha Sector" and "Beta Sector" it first checks the generators and otherwise reports
// low energy. Script actions change the progress record (PlayerData) at once.
//
// Lent objects: the record under "PlayerData" and the terminal's extradata under "ExtraData"
// (Objects(); GSGame lends both, their addresses stand in the parameters beside them); a
// terminal made in code may take its extradata with SetTerminalData instead. Without what it needs the
// terminal logs and closes itself.
//
// Split over files: GSTerminal.cpp (life, pages, modes, input), GSTerminalScript.cpp (the
// script's screens and actions), GSTerminalRender.cpp (drawing).
//
// Depends on: engine/app, engine/gui, game/world (PlayerData, Extradata, Terminal::Kind), ScreenFrame,
// TerminalScript, TerminalEnergy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "engine/interfaces/IInput.h"
#include "game/screens/TerminalEnergy.h"
#include "game/screens/TerminalScript.h"
#include "game/shell/StateNames.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"

class Component;
class DefaultButton;
class DefaultLabel;
class FramedScrollbar;
class IFont;
class Screen;

enum TerminalMode : int32_t {
  kTerminalCardChoice = 0,
  kTerminalCodeEntry = 1,
  kTerminalChoices = 2,
  kTerminalMessage = 3,
  kTerminalOutOfOrder = 4,
  kTerminalLogin = 5,
  kTerminalText = 6,
  kTerminalTanks = 7,
  kTerminalLowEnergy = 8,
};

// What a copy of a terminal carries over: its mode, its script, the pages of the original (named,
// not owned: the GUI owns them, and only the terminal that built them hands them back in Exit),
// the record it works on and what has been typed and shown.
struct TerminalSession {
  static constexpr int32_t kChoiceButtons = 4;

  int32_t mode = kTerminalCardChoice;
  TerminalScreens screens;
  Screen* cardPage = nullptr;
  Screen* codePage = nullptr;
  Screen* choicePage = nullptr;
  Screen* messagePage = nullptr;
  DefaultLabel* codeLabel = nullptr;
  DefaultLabel* messageLabel = nullptr;
  std::array<DefaultButton*, kChoiceButtons> choiceButtons{};
  DefaultButton* leaveButton = nullptr;
  DefaultLabel* titleLabel = nullptr;
  std::array<int32_t, terminal_energy::kSectorCount> tankValues{};
  FramedScrollbar* textScrollbar = nullptr;
  std::string typedText;
  PlayerData* playerData = nullptr;
  CardInfo chosenCard;
  int32_t chosenIndex = -1;
  Extradata terminalData;
  bool terminalDataGiven = false;
  std::string loginWord;
  std::string systemName;
  std::string currentScreen;
  std::vector<std::string> textLines;
  int32_t scrollOffset = 0;
};

class GSTerminal : public GameState,
                   public EventListener<GUIEvent>,
                   public InputListener,
                   public PluginObserver,
                   private TerminalSession {
 public:
  static constexpr int32_t kCardSlots = 5;
  static constexpr int32_t kCodeLength = 4;
  static constexpr int32_t kLoginLength = 5;
  static constexpr int32_t kTextLinePitch = 30;
  static constexpr int32_t kTextRows = 14;
  using TerminalSession::kChoiceButtons;

  GSTerminal();
  GSTerminal(const GSTerminal& other);
  GSTerminal& operator=(const GSTerminal&) = delete;
  ~GSTerminal() override;

  Prototype* Clone() const override { return CloneState(this, state_name::kTerminal); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnGUIEvent(const GUIEvent& event) override;

  // The GUI's events (the application forwards them to OnGUIEvent too).
  bool OnEvent(const GUIEvent& event) override { return OnGUIEvent(event); }
  // The input device's events: typed characters and the wheel.
  bool OnEvent(const InputEvent& event) override { return HandleTerminalKey(event); }
  bool HandleTerminalKey(const InputEvent& event);

  // PluginObserver: the key listener follows input switches.
  void OnInputGoing(IInput* input) override;
  void OnInputCame(IInput* input) override;
  void OnEngineGoing() override;

  // A terminal made in code (not pushed by text) may be handed its extradata directly.
  void SetTerminalData(const Extradata& data);

  void SetMode(int32_t mode);
  void OnCardChosen();
  void OnAbort();
  void OnLeave();
  void OnScroll();

  // ---- what the screen holds (tests read it)
  int32_t Mode() const { return mode; }
  const std::string& TypedText() const { return typedText; }
  const std::array<int32_t, terminal_energy::kSectorCount>& TankValues() const { return tankValues; }
  const std::vector<std::string>& TextLines() const { return textLines; }
  int32_t ScrollOffset() const { return scrollOffset; }
  FramedScrollbar* TextScrollbar() const { return textScrollbar; }
  DefaultButton* ChoiceButton(int32_t index) const { return choiceButtons[index]; }
  DefaultButton* LeaveButton() const { return leaveButton; }
  DefaultLabel* CodeLabel() const { return codeLabel; }
  DefaultLabel* TitleLabel() const { return titleLabel; }
  DefaultLabel* MessageLabel() const { return messageLabel; }
  Screen* CardPage() const { return cardPage; }
  Screen* CodePage() const { return codePage; }
  Screen* ChoicePage() const { return choicePage; }
  Screen* MessagePage() const { return messagePage; }
  const std::string& CurrentScreen() const { return currentScreen; }
  const TerminalScreens& Screens() const { return screens; }
  int32_t ChosenIndex() const { return chosenIndex; }

  // The card's code as the card slot writes it: its first character, '-', the rest; empty
  // for an empty code.
  static std::string CardCodeText(const std::string& code);

  // ---------------- script (GSTerminalScript.cpp)
  // Parses the script text into `screens`; a "Login" element switches to the login entry.
  void LoadScript(const std::string& text);
  void ShowScreen(const std::string& name);
  // The click of a choice button; p1 is the button's user value, its choice's address.
  void HandleChoice(const GUIEvent& event);
  // The "RepairShip" action of one choice.
  void RepairShip(const ParamMap& choice);

 private:
  // ---------------- life and pages (GSTerminal.cpp)
  void BuildPages();
  void ShowOnly(Screen* page);
  void ShowFinalNotice(int32_t finalMode);
  void StartText();
  void StartTanks();
  void AttachInput(IInput& input);
  void DetachInput();
  // Code or login entry: one accepted character, or a backspace.
  void TypeCharacter(char ch, int32_t maximum);
  void EraseCharacter(int32_t maximum);
  void CheckEntry();
  void ShowWrongCode();
  // The card slot's terminal after the right code: a page with a way out.
  void ShowCardAccepted();
  // The choice whose address a button holds, when it is one of this terminal's.
  ParamMap* FindChoice(intptr_t address);

  // ---------------- drawing (GSTerminalRender.cpp)
  void DrawCardChoice(IRenderer& renderer, IFont* big);
  void DrawText(IRenderer& renderer, IFont* big);
  void DrawTanks(IRenderer& renderer);

  // Set once Init built the pages; a terminal that closed itself at once has none.
  bool ready = false;
  LeaveOnce leave_;
  IInput* attachedInput = nullptr;
  EngineContext* observedEngine = nullptr;
};
