// The cash machine.
#include "game/screens/GSATM.h"

#include <algorithm>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/PositionalFormat.h"
#include "engine/graphics/Palette.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/ScreenFrame.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"

namespace {
// Registered under kATM, so a state change by that name can create this screen.
ClassRegistrar<GSATM> g_registrar(state_name::kATM);

// The cards share 500 pixels starting at x = 100. The last card's hit area is 100 pixels wide,
// whatever the slot.
constexpr int32_t kCardsLeft = 100;
constexpr int32_t kCardsWidth = 500;
constexpr int32_t kLastCardWidth = 100;
constexpr int32_t kCardTop = 500;
constexpr int32_t kCardBottom = 560;
// A card rises at 200 pixels a second and sinks at 60, so it reaches its 50-pixel raise in 0.25 s
// and falls back in about 0.83 s.
constexpr float kMaxRaise = 50.0f;
constexpr float kRaisePerSecond = 200.0f;
constexpr float kSinkPerSecond = 60.0f;
// Character code 8, compared with the typed characters in OnEvent to take back one digit.
constexpr char kBackspace = 8;
constexpr const char* kNoCode = "----";
}  // namespace

GSATM::GSATM() { SetName(state_name::kATM); }

IInput& GSATM::Input() const { return InputOf(Engine()); }

// "1234" becomes "1-234", and an empty code becomes "-".
std::string GSATM::CardCodeText(const std::string& code) {
  if (code.empty()) return "-";
  return code.substr(0, 1) + "-" + code.substr(1);
}

// With no player data or no GUI, playerData_ is cleared and the state pops itself at once. Update
// and Render then return early on the null playerData_.
void GSATM::Init() {
  playerData_ = screen_kit::HandedObject<PlayerData>(*this, "PlayerData", "GSATM");
  chosenIndex_ = -1;
  page_ = kCardPage;
  leave_.Rearm();
  GUIManager* gui = playerData_ != nullptr ? GameContext::GUIOf(*this) : nullptr;
  if (gui == nullptr) {
    playerData_ = nullptr;
    leave_.Pop(*this);
    return;
  }
  // The input is remembered, so Exit removes the listener from the same object it was added to.
  listenedInput_ = &Input();
  listenedInput_->AddListener(this);

  // Only cash cards are copied, as copies. A withdrawal therefore erases from this list and from
  // the player's map separately. cardRaise_ stays the same length as cashCards_.
  cashCards_.clear();
  for (const auto& [code, card] : playerData_->cards)
    if (card.type == kCardCash) cashCards_.push_back(card);
  cardRaise_.assign(cashCards_.size(), 0.0f);

  // All four pages cover the whole window. Only the card page starts visible, and ShowPage
  // switches between them.
  cardPage_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  codePage_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  accountPage_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  errorPage_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  codePage_->Show(false);
  accountPage_->Show(false);
  errorPage_->Show(false);

  EngineContext* engine = Engine();
  using screen_kit::MakeButton;
  cardPage_->AddChild(MakeButton(engine, 420, 400, 210, 40, "Leave", GUIHandler(this, &GSATM::Leave)));
  codePage_->AddChild(MakeButton(engine, 420, 400, 210, 40, "Abort", GUIHandler(this, &GSATM::Back)));
  codeLabel_ = screen_kit::MakeLabel(engine, 200, 310, 350, 40, kNoCode, screen_kit::kCaption, true);
  codePage_->AddChild(codeLabel_);
  accountPage_->AddChild(MakeButton(engine, 170, 400, 210, 40, "Withdraw", GUIHandler(this, &GSATM::Withdraw)));
  accountPage_->AddChild(MakeButton(engine, 420, 400, 210, 40, "Logout", GUIHandler(this, &GSATM::Back)));
  errorPage_->AddChild(MakeButton(engine, 170, 400, 210, 40, "Other Card", GUIHandler(this, &GSATM::OtherCard)));
  errorPage_->AddChild(MakeButton(engine, 420, 400, 210, 40, "Abort", GUIHandler(this, &GSATM::Back)));
  messageLabel_ = screen_kit::MakeLabel(engine, 200, 310, 350, 40, "", screen_kit::kMessageRed, true);
  errorPage_->AddChild(messageLabel_);

  for (Screen* page : {cardPage_, codePage_, accountPage_, errorPage_}) gui->AddChild(page);
  screen_kit::UseClearColour(engine, screen_kit::kScreenClearColour);
}

// An unknown page number gives null, which ShowPage skips over.
Screen* GSATM::PageScreen(int32_t page) const {
  switch (page) {
    case kCardPage: return cardPage_;
    case kCodePage: return codePage_;
    case kAccountPage: return accountPage_;
    case kErrorPage: return errorPage_;
    default: return nullptr;
  }
}

void GSATM::ShowPage(int32_t page) {
  if (Screen* current = PageScreen(page_)) current->Show(false);
  page_ = page;
  if (Screen* next = PageScreen(page_)) next->Show(true);
}

// With three cards the slot is 500 / 3 = 166, so the left edges are 100, 266 and 432. The last
// card's right edge is 432 + 100 = 532, and each top rises by that card's current raise.
GSATM::CardArea GSATM::CardHitArea(size_t index) const {
  const int32_t count = static_cast<int32_t>(cashCards_.size());
  const int32_t slot = count > 0 ? kCardsWidth / count : 0;
  const int32_t left = kCardsLeft + static_cast<int32_t>(index) * slot;
  const bool last = static_cast<int32_t>(index) + 1 == count;
  const int32_t raise = index < cardRaise_.size() ? static_cast<int32_t>(cardRaise_[index]) : 0;
  return CardArea{left, last ? left + kLastCardWidth : left + slot, kCardTop - raise, kCardBottom};
}

void GSATM::Update(float elapsed) {
  IInput& input = Input();
  // Escape leaves from any page. Card hovering and choosing happen only on the card page.
  if (input.WasKeyPressed(kKeyEscape)) leave_.Pop(*this);
  if (page_ != kCardPage || playerData_ == nullptr) return;
  if (cashCards_.empty()) {
    chosenIndex_ = -1;
    return;
  }
  const int32_t mx = input.GetMouseX();
  const int32_t my = input.GetMouseY();
  const bool clicked = input.WasKeyPressed(kKeyMouseButton1);
  // `chosen` keeps a single click from choosing more than one card in a frame. The loop still goes
  // on raising and sinking the other cards.
  bool chosen = false;
  for (size_t i = 0; i < cashCards_.size(); ++i) {
    const CardArea area = CardHitArea(i);
    if (mx >= area.left && mx < area.right && my >= area.top && my < area.bottom) {
      if (clicked && !chosen) {
        chosen = true;
        ChooseCard(i);
      }
      // At 60 frames a second a hovered card gains about 3.3 pixels a frame, capped at kMaxRaise.
      cardRaise_[i] = std::min(kMaxRaise, cardRaise_[i] + kRaisePerSecond * elapsed);
    } else {
      cardRaise_[i] = std::max(0.0f, cardRaise_[i] - kSinkPerSecond * elapsed);
    }
  }
  // This runs only on the card page. chosenIndex_ therefore survives the code and account pages
  // that Withdraw relies on.
  if (!chosen) chosenIndex_ = -1;
}

// The card is copied and the typed code cleared before the code page is shown, so each choice
// starts from "----".
void GSATM::ChooseCard(size_t index) {
  chosenIndex_ = static_cast<int32_t>(index);
  chosenCard_ = cashCards_[index];
  enteredCode_.clear();
  if (codeLabel_ != nullptr) codeLabel_->SetCaption(kNoCode);
  ShowPage(kCodePage);
}

void GSATM::RefreshCodeLabel() {
  // The typed digits are padded with dashes and cut to kCodeLength. With a length of four, "12"
  // shows as "12--".
  if (codeLabel_ != nullptr) codeLabel_->SetCaption((enteredCode_ + kNoCode).substr(0, kCodeLength));
}

// Only typed characters on the code page count, and true is returned in every case. Digits beyond
// the full length are ignored, and the code is checked as soon as it is full.
bool GSATM::OnEvent(const InputEvent& event) {
  if (page_ != kCodePage || event.type != kInputEventChar) return true;
  const char c = static_cast<char>(event.c);
  if (c >= '0' && c <= '9' && enteredCode_.size() < kCodeLength) {
    enteredCode_ += c;
    RefreshCodeLabel();
    if (enteredCode_.size() == kCodeLength) CheckCode();
  } else if (c == kBackspace && !enteredCode_.empty()) {
    enteredCode_.pop_back();
    RefreshCodeLabel();
  }
  return true;
}

// The typed code must equal the card's code exactly. Any other code leads to the error page with
// "Wrong Code".
void GSATM::CheckCode() {
  if (enteredCode_ == chosenCard_.code) {
    ShowPage(kAccountPage);
    return;
  }
  ShowPage(kErrorPage);
  if (messageLabel_ != nullptr) messageLabel_->SetCaption("Wrong Code");
}

void GSATM::Leave() { leave_.Pop(*this); }

// From the code or account page this returns to the cards, and from the error page it leaves the
// machine. On the card page it does nothing.
void GSATM::Back() {
  if (page_ == kCodePage || page_ == kAccountPage) ShowPage(kCardPage);
  else if (page_ == kErrorPage) leave_.Pop(*this);
}

void GSATM::OtherCard() { ShowPage(kCardPage); }

// The copy's value is zeroed after it is credited, so a second Withdraw adds nothing. The balance
// shown afterwards reads 0. The card is then dropped from both parallel lists and, by its code,
// from the player's cards.
void GSATM::Withdraw() {
  if (playerData_ == nullptr || chosenCard_.value == 0) return;
  playerData_->credits += static_cast<uint32_t>(chosenCard_.value);
  chosenCard_.value = 0;
  if (chosenIndex_ >= 0 && static_cast<size_t>(chosenIndex_) < cashCards_.size()) {
    cashCards_.erase(cashCards_.begin() + chosenIndex_);
    cardRaise_.erase(cardRaise_.begin() + chosenIndex_);
  }
  playerData_->cards.erase(chosenCard_.code);
}

// Every click plays "Button", and false is returned in both cases.
bool GSATM::OnGUIEvent(const GUIEvent& event) {
  if (event.code != gui_evt::kClicked) return false;
  screen_kit::PlaySound(Engine(), "Button");
  return false;
}

void GSATM::Exit() {
  // The listener is removed only if Input() still returns the object it was added to.
  if (listenedInput_ != nullptr && listenedInput_ == &Input()) listenedInput_->RemoveListener(this);
  listenedInput_ = nullptr;
  // Pages exist only when Init found the game's GUI.
  GUIManager* gui = cardPage_ != nullptr ? GameContext::GUIOf(*this) : nullptr;
  for (Screen* page : {cardPage_, codePage_, accountPage_, errorPage_})
    if (page != nullptr && gui != nullptr) gui->Destroy(page);
  cardPage_ = codePage_ = accountPage_ = errorPage_ = nullptr;
  codeLabel_ = messageLabel_ = nullptr;
  screen_kit::UseClearColour(Engine(), screen_kit::kGameClearColour);
}

// The frame is drawn first. Only the card page goes on past the switch to draw the cards, and the
// other pages return after their text.
void GSATM::Render(IRenderer& renderer) {
  EngineContext* engine = Engine();
  if (engine == nullptr || playerData_ == nullptr) return;
  ScreenFrame::Draw(renderer, *engine);
  renderer.SetBlendMode(kBlendAlpha);
  IFont* font = engine->Font("Big");
  switch (page_) {
    case kCardPage:
      screen_kit::DrawCentredLine(renderer, font, 200, "Welcome to TechCorp ATM 2.0");
      screen_kit::DrawCentredLine(renderer, font, 300, "Please insert your credit card");
      break;
    case kCodePage:
      screen_kit::DrawCentredLine(renderer, font, 300, "Please enter your code");
      return;
    case kAccountPage:
      screen_kit::DrawCentredLine(renderer, font, 300, "Your balance is currently");
      screen_kit::DrawCentredLine(renderer, font, 340,
                                  PositionalFormat("%1% credits").Arg(chosenCard_.value).ToString(), false);
      return;
    default:
      return;
  }
  const ImageSection card = engine->Section("Card.1");
  IFont* small = engine->Font("GUI.Default");
  for (size_t i = 0; i < cashCards_.size(); ++i) {
    const CardArea area = CardHitArea(i);
    const int32_t raise = static_cast<int32_t>(cardRaise_[i]);
    renderer.SetBlendMode(kBlendOpaque);
    // The mix percentage is twice the raise, so 0 to 50 pixels maps to 0 to 100 percent. A raise
    // of 25 gives an even mix of resting and raised colour.
    const uint32_t tint =
        MixColorPercent(screen_kit::kCardResting, screen_kit::kCardRaised, static_cast<int>(2.0f * cardRaise_[i]));
    if (!card.IsEmpty()) renderer.DrawSection(area.left, kCardTop - raise, card, tint, -1, -1);
    // The card is drawn opaque and its code is then drawn over it with alpha blending.
    renderer.SetBlendMode(kBlendAlpha);
    screen_kit::DrawCardCode(renderer, small, area.left, kCardTop - raise, CardCodeText(cashCards_[i].code));
  }
}
