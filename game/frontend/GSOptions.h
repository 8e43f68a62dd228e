// GSOptions: the options screen. Four pages (game, sound, mouse, controls) of sliders, check
// boxes and the list of key bindings with its key capture; every control writes its setting
// into the game's settings at once (options.dat is written by the game at exit).
//
// Two variants: from the title menu it replaces the menu and leads back to it ("Main Menu",
// Escape); pushed over the game with "InGame=1" and the running game lent under "GSGame"
// (Objects(), its address in the parameters beside it) it offers "Resume Game", "Save Game"
// and "Quit Game", and Escape pops it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/StateNames.h"

class CheckBox;
class DefaultCheckBox;
class DefaultLabel;
class DefaultListCtrl;
class ImageSlider;
class MenuButton;
class PlayerData;
class Screen;

class GSOptions : public GameState, public EventListener<GUIEvent> {
 public:
  enum class Page { kGame, kSound, kMouse, kControls };

  // A slider: its page, row, caption and the setting it edits as value + offset. The two axes of
  // one mouse sensitivity share a handler: moving either writes both (`otherAxis`, the index of
  // the other one's entry, or -1).
  struct SliderEntry {
    Page page;
    int32_t y;
    const char* caption;
    int32_t maximum;
    int32_t GameSettings::*setting;
    int32_t offset;
    int32_t otherAxis;
  };
  static constexpr int32_t kSliderX = 440;
  static constexpr int32_t kSliderWidth = 320;
  static constexpr int32_t kSliderHeight = 64;
  static constexpr int32_t kLabelX = 20;
  static constexpr int32_t kLabelWidth = 410;
  static constexpr SliderEntry kSliders[] = {
      {Page::kSound, 60, "FX Volume", 100, &GameSettings::FXVolume, 0, -1},
      {Page::kSound, 140, "Music Volume", 100, &GameSettings::MusicVolume, 0, -1},
      {Page::kMouse, 60, "Walk Mouse Sensitivity X", 100, &GameSettings::MouseSensitivityWalkX, 50, 3},
      {Page::kMouse, 140, "Walk Mouse Sensitivity Y", 100, &GameSettings::MouseSensitivityWalkY, 50, 2},
      {Page::kMouse, 220, "Flight Mouse Sensitivity X", 100, &GameSettings::MouseSensitivityFlightX, 50, 5},
      {Page::kMouse, 300, "Flight Mouse Sensitivity Y", 100, &GameSettings::MouseSensitivityFlightY, 50, 4},
      {Page::kControls, 60, "Mouse Deadzone", 50, &GameSettings::MouseDeadzone, 0, -1},
  };

  // A check box of a plain switch; full screen and vertical sync also act on the renderer.
  enum class Switch { kPlain, kFullscreen, kVSync };
  struct CheckBoxEntry {
    Page page;
    int32_t y;
    const char* caption;
    bool GameSettings::*setting;
    Switch kind;
  };
  static constexpr int32_t kCheckBoxX = 60;
  static constexpr int32_t kCheckBoxWidth = 412;
  static constexpr int32_t kCheckBoxHeight = 32;
  static constexpr CheckBoxEntry kCheckBoxes[] = {
      {Page::kControls, 156, "Mouse Acceleration", &GameSettings::MouseAcceleration, Switch::kPlain},
      {Page::kControls, 236, "Invert Mouse flying", &GameSettings::InvertMouse, Switch::kPlain},
      {Page::kControls, 316, "Invert Mouse walking", &GameSettings::InvertMouseWalk, Switch::kPlain},
      {Page::kGame, 156, "Fullscreen", &GameSettings::Fullscreen, Switch::kFullscreen},
      {Page::kGame, 236, "VSync", &GameSettings::VSync, Switch::kVSync},
  };

  // The rows of the binding list and the binding each edits (its item data).
  struct BindingRow {
    const char* caption;
    int32_t action;
  };
  static constexpr BindingRow kBindingRows[] = {
      {"Walk Forward", kBindUp},  {"Walk Backward", kBindDown}, {"Strafe Left", kBindLeft},
      {"Strafe Right", kBindRight}, {"Fire/Action", kBindFire},  {"Enter Ship", kBindLand},
      {"Quick Save", kBindQuickSave}, {"Quick Load", kBindQuickLoad},
  };
  static constexpr const char* kWaitingText = "Press the wanted key/button";

  struct TabEntry {
    int32_t x;
    const char* caption;
    Page page;
  };
  static constexpr TabEntry kTabs[] = {
      {40, "Game", Page::kGame}, {220, "Sound", Page::kSound},
      {400, "Mouse", Page::kMouse}, {580, "Controls", Page::kControls},
  };

  enum class Command { kResume, kSave, kQuitGame, kMainMenu };
  struct CommandEntry {
    int32_t x;
    const char* caption;
    Command command;
    bool inGame;  // shown in the in-game variant (else in the menu variant)
  };
  static constexpr CommandEntry kCommands[] = {
      {40, "Resume Game", Command::kResume, true},
      {280, "Save Game", Command::kSave, true},
      {520, "Quit Game", Command::kQuitGame, true},
      {520, "Main Menu", Command::kMainMenu, false},
  };

  GSOptions();
  GSOptions(const GSOptions& other);
  ~GSOptions() override;

  Prototype* Clone() const override { return CloneState(this, state_name::kOptions); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnEvent(const GUIEvent& event) override { return OnGUIEvent(event); }

  bool InGame() const { return Params().GetString("InGame") == "1"; }

  // The controls' events: slider values, check-box clicks, buttons, the list's double click.
  void OnControlEvent(const GUIEvent& event);
  void ShowPage(Page page);
  void Execute(Command command);
  // Starts the capture of a binding for the selected row (what the double click does).
  void StartCapture();

  // ------------------------------------------------------------ read by tests
  bool WaitingForKey() const { return waitingForKey_; }
  Page CurrentPage() const { return currentPage_; }
  Screen* PageScreen(Page page) const { return pages_[static_cast<int>(page)]; }
  ImageSlider* SliderAt(size_t index) const { return sliders_[index]; }
  DefaultCheckBox* CheckBoxAt(size_t index) const { return checkBoxes_[index]; }
  DefaultListCtrl* BindingList() const { return bindingList_; }
  const std::vector<MenuButton*>& TabButtons() const { return tabs_; }

 private:
  GameSettings& Settings() const;
  Screen*& PageRef(Page page) { return pages_[static_cast<int>(page)]; }
  void BuildSliders();
  // The check boxes of one page.
  void BuildCheckBoxes(Page page);
  void BuildBindingList();
  void FillRows();
  void EndCapture();
  void OnSlider(size_t index, int32_t value);
  void OnCheckBox(size_t index, bool checked);
  // Alt+Enter switches the window mode while the screen is shown too: the box follows the
  // setting it wrote, so that the next click on the box switches back.
  void FollowWindowMode();
  void RestoreHealths(PlayerData& record);

  Screen* pages_[4] = {};  // owned by the GUI tree once added
  Page currentPage_ = Page::kGame;
  std::vector<MenuButton*> tabs_;
  std::vector<MenuButton*> commands_;
  std::vector<ImageSlider*> sliders_;         // by kSliders
  std::vector<DefaultLabel*> sliderLabels_;   // by kSliders
  std::vector<DefaultCheckBox*> checkBoxes_;  // by kCheckBoxes (null before its page is built)
  DefaultListCtrl* bindingList_ = nullptr;
  bool waitingForKey_ = false;
  // Escape and a button of the same frame leave once: a second pop would take the game beneath.
  LeaveOnce leave_;
  // The capture began during this frame's input events, with the first button's press in them.
  bool startingClickPending_ = false;
};
