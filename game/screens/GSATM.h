// GSATM: the cash machine. The player picks one of his cash cards, types its four-digit code
// and withdraws the balance into his credits; the card is used up then.
//
// Handed in by the game: "PlayerData". Without it the screen logs and closes itself. Code
// entry listens to the input device's character events while the screen is open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "engine/interfaces/IInput.h"
#include "game/shell/StateNames.h"
#include "game/world/PlayerData.h"

class DefaultLabel;
class Screen;

class GSATM : public GameState, public EventListener<GUIEvent>, public InputListener {
 public:
  enum Page : int32_t { kCardPage = 0, kCodePage = 1, kAccountPage = 2, kErrorPage = 3 };
  static constexpr size_t kCodeLength = 4;

  GSATM();
  Prototype* Clone() const override { return CloneState(this, state_name::kATM); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnGUIEvent(const GUIEvent& event) override;
  bool OnEvent(const GUIEvent& event) override { return OnGUIEvent(event); }
  // Code entry: character events of the input device.
  bool OnEvent(const InputEvent& event) override;

  // The button handlers.
  void Leave();
  void Back();
  void OtherCard();
  void Withdraw();

  // The hit area of card i of n on the card page: [left, right) x [top, 560).
  struct CardArea {
    int32_t left, right, top, bottom;
  };
  CardArea CardHitArea(size_t index) const;

  int32_t CurrentPage() const { return page_; }
  const std::string& EnteredCode() const { return enteredCode_; }
  const std::vector<CardInfo>& CashCards() const { return cashCards_; }
  const std::vector<float>& CardRaise() const { return cardRaise_; }
  int32_t ChosenIndex() const { return chosenIndex_; }
  const CardInfo& ChosenCard() const { return chosenCard_; }
  DefaultLabel* CodeLabel() const { return codeLabel_; }
  DefaultLabel* MessageLabel() const { return messageLabel_; }
  Screen* PageScreen(int32_t page) const;

  // The code as the card picture shows it: first digit, a hyphen, the rest ("-" when empty).
  static std::string CardCodeText(const std::string& code);

 private:
  void ChooseCard(size_t index);
  void ShowPage(int32_t page);
  void RefreshCodeLabel();
  void CheckCode();
  IInput& Input() const;

  int32_t page_ = kCardPage;
  Screen* cardPage_ = nullptr;  // the four pages are owned by the GUI manager
  Screen* codePage_ = nullptr;
  Screen* accountPage_ = nullptr;
  Screen* errorPage_ = nullptr;
  DefaultLabel* codeLabel_ = nullptr;
  DefaultLabel* messageLabel_ = nullptr;
  std::string enteredCode_;
  PlayerData* playerData_ = nullptr;  // not owned
  CardInfo chosenCard_;
  int32_t chosenIndex_ = -1;
  std::vector<CardInfo> cashCards_;
  std::vector<float> cardRaise_;
  IInput* listenedInput_ = nullptr;
  LeaveOnce leave_;
};
