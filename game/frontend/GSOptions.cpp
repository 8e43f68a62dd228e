// The options screen.
#include "game/frontend/GSOptions.h"

#include <algorithm>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/app/StateStack.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/gui/Button.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "game/shell/SaveGameAccess.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/GameObject.h"
#include "game/world/PlayerData.h"

namespace {
ClassRegistrar<GSOptions> g_registrar(state_name::kOptions);

constexpr int32_t kTabWidth = 180;
constexpr int32_t kTabHeight = 30;
constexpr int32_t kTabY = 20;
constexpr int32_t kCommandY = 500;
constexpr int32_t kCommandWidth = screen_kit::kMenuButtonWidth;
constexpr int32_t kCommandHeight = screen_kit::kMenuButtonHeight;
constexpr int32_t kFullHealth = 100;
// The slider captions: centred and shadowed.
constexpr uint32_t kCaptionAlignment = gui_align::kHCentre | gui_align::kVCentre | gui_align::kShadow;

}  // namespace

GSOptions::GSOptions() { SetName(state_name::kOptions); }

// Controls belong to the state whose Init built them; a copy builds its own.
GSOptions::GSOptions(const GSOptions& other)
    : GameState(other), EventListener<GUIEvent>(), currentPage_(other.currentPage_) {}

GSOptions::~GSOptions() = default;

GameSettings& GSOptions::Settings() const { return GameContext::Of(*this).Settings(); }

void GSOptions::Init() {
  waitingForKey_ = false;
  leave_.Rearm();
  sliders_.clear();
  sliderLabels_.clear();
  checkBoxes_.clear();
  tabs_.clear();
  commands_.clear();
  GUIManager& gui = GameContext::GUIOf(*this);
  for (Screen*& page : pages_) page = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);

  checkBoxes_.assign(std::size(kCheckBoxes), nullptr);
  BuildSliders();
  BuildCheckBoxes(Page::kControls);
  BuildBindingList();
  gui.AddChild(PageRef(Page::kSound));
  gui.AddChild(PageRef(Page::kMouse));
  gui.AddChild(PageRef(Page::kControls));

  EngineContext& engine = Engine();
  auto makeButton = [&](int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, intptr_t value) {
    MenuButton* button =
        screen_kit::MakeMenuButton(engine, x, y, w, h, caption, GUIHandler(this, &GSOptions::OnControlEvent));
    button->SetUserValue(value);
    PageRef(Page::kGame)->AddChild(button);
    return button;
  };
  for (size_t i = 0; i < std::size(kTabs); ++i)
    tabs_.push_back(makeButton(kTabs[i].x, kTabY, kTabWidth, kTabHeight, kTabs[i].caption, static_cast<intptr_t>(i)));
  gui.AddChild(PageRef(Page::kGame));
  const bool inGame = InGame();
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    if (kCommands[i].inGame != inGame) continue;
    commands_.push_back(makeButton(kCommands[i].x, kCommandY, kCommandWidth, kCommandHeight,
                                   kCommands[i].caption, static_cast<intptr_t>(i)));
  }
  // The game page in the order Tab walks it: the tabs, the commands, then its check boxes.
  BuildCheckBoxes(Page::kGame);

  tabs_[0]->Enable(false);
  PageRef(Page::kControls)->Show(false);
  PageRef(Page::kSound)->Show(false);
  PageRef(Page::kMouse)->Show(false);
  currentPage_ = Page::kGame;
}

void GSOptions::BuildSliders() {
  EngineContext& engine = Engine();
  const GameSettings& settings = Settings();
  for (size_t i = 0; i < std::size(kSliders); ++i) {
    const SliderEntry& entry = kSliders[i];
    DefaultLabel* label = screen_kit::MakeBackdropLabel(engine, kLabelX, entry.y, kLabelWidth, kSliderHeight,
                                                        entry.caption, kCaptionAlignment);
    PageRef(entry.page)->AddChild(label);
    sliderLabels_.push_back(label);

    auto* slider = new ImageSlider(kSliderX, entry.y, kSliderWidth, kSliderHeight, 0x80000000u, 0);
    screen_kit::ShowBackdropThrough(*slider);
    slider->SetSection(9, engine.Section("Scrollbar.Bar"));
    slider->SetRange(entry.maximum, 64);
    // The setting is kept as options.dat holds it, which may lie far outside the slider
    // (a sensitivity of -2147483648 has no room for the offset in 32 bits): the slider
    // shows the nearest value it has, and the setting changes only when the player moves it.
    slider->SetValue(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{settings.*entry.setting} - entry.offset, 0, entry.maximum)));
    // After the first value, so that showing the setting does not write it back.
    slider->AddHandler(gui_evt::kSliderValue, this, &GSOptions::OnControlEvent);
    PageRef(entry.page)->AddChild(slider);
    sliders_.push_back(slider);
  }
}

void GSOptions::BuildCheckBoxes(Page page) {
  EngineContext& engine = Engine();
  IFont* big = engine.Font("Big");
  GameContext& game = GameContext::Of(*this);
  const GameSettings& settings = game.Settings();
  for (size_t i = 0; i < std::size(kCheckBoxes); ++i) {
    const CheckBoxEntry& entry = kCheckBoxes[i];
    if (entry.page != page) continue;
    auto* box = new DefaultCheckBox(kCheckBoxX, entry.y, kCheckBoxWidth, kCheckBoxHeight, entry.caption, 0, 2);
    box->SetSection(7, engine.Section("GUI.CheckBox.Checked"));
    box->SetSection(6, engine.Section("GUI.CheckBox.Unchecked"));
    screen_kit::ShowBackdropThrough(*box);
    if (big != nullptr) box->SetFont(big);
    box->SetTextAlignment(box->TextAlignment | gui_align::kShadow);
    box->SetColor(gui_color::kWindowText, screen_kit::kBackdropText);
    // Each box shows the player's choice, the setting. Alt+Enter keeps "Fullscreen" in step with
    // the screen (GameApp); a renderer that cannot sync keeps vertical sync stored, and a box
    // showing its "off" would tell the player the choice was not made.
    const bool checked = settings.*entry.setting;
    box->SetChecked(checked);
    box->AddHandler(gui_evt::kClicked, this, &GSOptions::OnControlEvent);
    PageRef(entry.page)->AddChild(box);
    checkBoxes_[i] = box;
  }
}

void GSOptions::BuildBindingList() {
  EngineContext& engine = Engine();
  bindingList_ = new DefaultListCtrl(80, 380, 610, 140, 7, 0);
  if (IFont* big = engine.Font("Big")) bindingList_->SetFont(big);
  bindingList_->AddColumn("Action", 290, screen_kit::kListColumnAlignment);
  bindingList_->AddColumn("Bound Control", -1, screen_kit::kListColumnAlignment);
  screen_kit::UsePaleListLook(*bindingList_);
  bindingList_->AddHandler(gui_evt::kListDoubleClick, this, &GSOptions::OnControlEvent);
  FillRows();
  PageRef(Page::kControls)->AddChild(bindingList_);
}

void GSOptions::FillRows() {
  if (bindingList_ == nullptr) return;
  bindingList_->ClearRows();
  IInput& input = Engine().Input();
  const GameSettings& settings = Settings();
  for (const BindingRow& row : kBindingRows) {
    const int32_t index = bindingList_->AddRow(row.caption, row.action);
    const int32_t code = settings.bindings[row.action];
    bindingList_->SetCellText(index, 1, input.GetBindingName(code));
  }
}

void GSOptions::Exit() {
  // Only a built screen has pages or waits for a key, and it was built in the game's GUI.
  if (PageRef(Page::kGame) != nullptr) {
    GUIManager& gui = GameContext::GUIOf(*this);
    if (waitingForKey_) gui.SetInputEnabled(true);
    for (Screen* page : pages_)
      if (page != nullptr) gui.Destroy(page);
  }
  waitingForKey_ = false;
  for (Screen*& page : pages_) page = nullptr;
  sliders_.clear();
  sliderLabels_.clear();
  checkBoxes_.clear();
  tabs_.clear();
  commands_.clear();
  bindingList_ = nullptr;
}

void GSOptions::Render(IRenderer& renderer) {
  screen_kit::DrawBackdrop(renderer, Engine());
}

// Every control of the screen reports here; the sender says which one it is.
void GSOptions::OnControlEvent(const GUIEvent& event) {
  const Prototype* sender = event.sender;
  if (sender == nullptr) return;
  if (sender == bindingList_) {
    if (event.code == gui_evt::kListDoubleClick) StartCapture();
    return;
  }
  for (size_t i = 0; i < sliders_.size(); ++i)
    if (sender == sliders_[i]) return OnSlider(i, sliders_[i]->GetValue());
  for (size_t i = 0; i < checkBoxes_.size(); ++i)
    if (sender == checkBoxes_[i]) return OnCheckBox(i, checkBoxes_[i]->IsChecked());
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (sender == tabs_[i]) return ShowPage(kTabs[i].page);
  for (MenuButton* button : commands_) {
    const auto index = static_cast<size_t>(button->GetUserValue());
    if (sender == button && index < std::size(kCommands)) return Execute(kCommands[index].command);
  }
}

void GSOptions::ShowPage(Page page) {
  Screen* from = PageRef(currentPage_);
  Screen* to = PageRef(page);
  if (from == nullptr || to == nullptr) return;
  from->Show(false);
  to->Show(true);
  if (from != to) {
    for (MenuButton* tab : tabs_) {
      from->RemoveChild(tab);
      to->AddChild(tab);
    }
  }
  currentPage_ = page;
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->Enable(kTabs[i].page != page);
  screen_kit::PlaySelectSound(Engine());
}

void GSOptions::OnSlider(size_t index, int32_t value) {
  GameSettings& settings = Settings();
  const SliderEntry& entry = kSliders[index];
  settings.*entry.setting = value + entry.offset;
  // A setting that the other axis's slider could not show (options.dat may hold any number)
  // takes that slider's value here too.
  const auto other = static_cast<size_t>(entry.otherAxis);
  if (entry.otherAxis >= 0 && other < sliders_.size())
    settings.*kSliders[other].setting = sliders_[other]->GetValue() + kSliders[other].offset;
  EngineContext& engine = Engine();
  if (entry.setting == &GameSettings::FXVolume)
    engine.SoundDevice().SetVolume(value, 1);
  else if (entry.setting == &GameSettings::MusicVolume)
    engine.Music().SetVolume(value);
}

void GSOptions::OnCheckBox(size_t index, bool checked) {
  GameContext& game = GameContext::Of(*this);
  GameSettings& settings = game.Settings();
  const CheckBoxEntry& entry = kCheckBoxes[index];
  switch (entry.kind) {
    case Switch::kPlain:
      settings.*entry.setting = checked;
      break;
    case Switch::kFullscreen:
      if (checked == settings.Fullscreen) break;
      settings.Fullscreen = checked;
      game.Display().SetFullscreen(checked);
      break;
    case Switch::kVSync:
      if (checked == settings.VSync) break;
      settings.VSync = checked;
      game.Display().SetVSync(checked);
      break;
  }
}

void GSOptions::FollowWindowMode() {
  const bool fullscreen = Settings().Fullscreen;
  for (size_t i = 0; i < checkBoxes_.size(); ++i)
    if (kCheckBoxes[i].kind == Switch::kFullscreen && checkBoxes_[i] != nullptr) checkBoxes_[i]->SetChecked(fullscreen);
}

void GSOptions::StartCapture() {
  if (bindingList_ == nullptr) return;
  const int32_t row = bindingList_->GetSelected();
  if (row < 0 || row >= bindingList_->GetRowCount()) return;
  waitingForKey_ = true;
  // The GUI raises the double click while the input device hands out the frame's events, before
  // the states' update of that frame: the click's press still counts as "went down this frame"
  // there and would bind the first button at once.
  startingClickPending_ = Engine().Input().WasKeyPressed(kKeyMouseButton1);
  GameContext::GUIOf(*this).SetInputEnabled(false);
  bindingList_->SetCellText(row, 1, kWaitingText);
}

void GSOptions::EndCapture() {
  waitingForKey_ = false;
  GameContext::GUIOf(*this).SetInputEnabled(true);
  const int32_t row = bindingList_ != nullptr ? bindingList_->GetSelected() : -1;
  FillRows();
  if (row >= 0) bindingList_->Select(row);
}

void GSOptions::Update(float /*elapsed*/) {
  FollowWindowMode();
  IInput& input = Engine().Input();
  if (input.WasKeyPressed(kKeyEscape)) {
    if (waitingForKey_) {
      EndCapture();  // the binding stays as it was
      return;
    }
    if (InGame())
      leave_.Pop(*this);
    else
      leave_.Change(*this, state_name::kMenu);
    return;
  }
  if (waitingForKey_) {
    const int32_t code = input.GetLastPressed();
    // The click that started the capture is not taken for the first button: it needs a new one,
    // in a later frame than the double click.
    const bool startingClick = startingClickPending_;
    startingClickPending_ = false;
    const bool fresh = code != kKeyMouseButton1 || (input.WasKeyPressed(kKeyMouseButton1) && !startingClick);
    if (code != 0 && input.IsBindable(code) && fresh) {
      const int32_t row = bindingList_ != nullptr ? bindingList_->GetSelected() : -1;
      if (row >= 0) {
        const int32_t action = bindingList_->GetCellData(row, 0);
        if (action >= 0 && action < kBindingCount) Settings().bindings[action] = code;
      }
      EndCapture();
    }
  }
  if (InGame() && input.IsKeyDown(kKeyC)) {
    // Through the game itself: the save screen hands "GSGame" back, nothing else.
    GameState* game = Objects().Get<GameState>("GSGame");
    PlayerData* record = game != nullptr ? GameContext::SaveGamesOf(*this).Progress(*game) : nullptr;
    if (record != nullptr) RestoreHealths(*record);
  }
}

// The developer's heal key of the in-game variant.
void GSOptions::RestoreHealths(PlayerData& record) {
  record.playerHealth = kFullHealth;
  record.shipHealth = record.shipMaximumHealth;
  if (record.ship != nullptr) record.ship->SetHealth(record.shipHealth);
  if (record.player != nullptr) record.player->SetHealth(kFullHealth);
}

void GSOptions::Execute(Command command) {
  switch (command) {
    case Command::kResume:
      leave_.Pop(*this);
      break;
    case Command::kSave: {
      // The save screen is made by name and takes the parameters its text names; the game is
      // lent to it beside its address there.
      QueueEvent event;
      event.text = state_name::kSaveGame;
      LendOn<GameState>(Params(), Objects(), "GSGame", event.params, event.objects);
      event.params.SetInt("InGame", Params().GetInt("InGame"));
      event.text = FormatStateText(event.text, event.params);
      leave_.Change(*this, event);
      break;
    }
    case Command::kQuitGame:
      // The pop and the change are one way out: the change then replaces the game.
      leave_.Take([this] {
        EngineContext& engine = Engine();
        return engine.Events().Post(event_name::kPopState, "") &&
               engine.Events().Post(event_name::kChangeState, state_name::kMenu);
      });
      break;
    case Command::kMainMenu:
      if (leave_.Change(*this, state_name::kMenu)) screen_kit::PlaySelectSound(Engine());
      break;
  }
}

