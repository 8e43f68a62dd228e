// GSMenu: the title screen. Title music, a 3D title word of letter meshes over the menu
// background, the version label, two credit blocks and four menu buttons; developer keys
// jump straight to other states. It changes the running state only by posting the
// application's state events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/GUITypes.h"
#include "game/world/Extradata.h"

class Deco;
class MenuButton;
class PlayerData;
class Screen;
class DefaultLabel;

class GSMenu : public GameState, public EventListener<GUIEvent> {
 public:
  // What a button or a developer key does.
  enum class Action {
    kNewGame,       // fade the music out, the intro
    kContinue,      // the load screen
    kOptions,       // the options screen; the menu goes inert until replaced or uncovered
    kQuit,          // end the program
    kQuitAtOnce,    // end the program and stop the music without a fade
    kGameOver,      // the game-over sequence
    kEditor,        // the world editor
    kExtro,         // the end sequence
    kTestTerminal,  // a scrolling-text terminal over the menu
  };

  struct ButtonEntry {
    int32_t y;
    const char* caption;
    Action action;
  };
  struct KeyEntry {
    int32_t code;
    Action action;
  };
  static constexpr int32_t kButtonX = 70;
  static constexpr int32_t kButtonWidth = 260;
  static constexpr int32_t kButtonHeight = 35;
  static constexpr ButtonEntry kButtons[] = {
      {400, "START NEW GAME", Action::kNewGame},
      {440, "CONTINUE GAME", Action::kContinue},
      {480, "OPTIONS", Action::kOptions},
      {520, "QUIT GAME", Action::kQuit},
  };
  // In the order they are tested; every key that went down this frame acts.
  static constexpr KeyEntry kKeys[] = {
      {kKeyP, Action::kNewGame},  {kKeyG, Action::kGameOver},       {kKeyE, Action::kEditor},
      {kKeyO, Action::kOptions},  {kKeyEscape, Action::kQuitAtOnce}, {kKeyX, Action::kExtro},
      {kKeyT, Action::kTestTerminal},
  };
  static constexpr const char* kTitleWord = "ORBITANE";
  static constexpr float kLetterSpacing = 1.4f;
  static constexpr const char* kMusic = "Title.ogg";

  GSMenu();
  GSMenu(const GSMenu& other);
  ~GSMenu() override;

  Prototype* Clone() const override;
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  // Under the test terminal the menu is out of sight and out of reach: it neither draws nor
  // takes keys, and its buttons are hidden from the GUI.
  void OnCovered() override;
  void OnUncovered() override;
  bool OnEvent(const GUIEvent& event) override { return OnGUIEvent(event); }

  // Carries out one action (a button's click or a developer key).
  void Perform(Action action);

  // The version caption "V<major>.<minor>.<release>.<build>".
  static std::string VersionCaption(int32_t major, int32_t minor, int32_t release, int32_t build);

  // ------------------------------------------------------------ read by tests
  bool OptionsRequested() const { return optionsRequested_; }
  bool Covered() const { return covered_; }
  Screen* GetScreen() const { return screen_; }
  DefaultLabel* VersionLabel() const { return versionLabel_; }
  const std::vector<MenuButton*>& Buttons() const { return buttons_; }
  const std::vector<std::unique_ptr<Deco>>& TitleLetters() const { return titleLetters_; }
  const std::vector<std::unique_ptr<Deco>>& TitleLetters2() const { return titleLetters2_; }
  const PlayerData* TestRecord() const { return testRecord_.get(); }

 private:
  void OnButtonClicked(const GUIEvent& event);
  void Post(const char* eventName, const std::string& text);
  void PlayMusic(const std::string& name);
  bool OpenTestTerminal();
  void BuildTitle();
  void DrawCredits(IRenderer& renderer);

  std::vector<std::unique_ptr<Deco>> titleLetters2_;
  std::vector<std::unique_ptr<Deco>> titleLetters_;
  Camera camera_;
  bool optionsRequested_ = false;
  bool covered_ = false;
  // Every developer key of a frame acts, and changes asked for together replace one another.
  // The test terminal alone must come by itself: it lives on the menu's record and page, which
  // go with the menu when a change of the same frame replaces it first.
  LeaveOnce leave_;
  Screen* screen_ = nullptr;  // owned by the GUI tree once added
  DefaultLabel* versionLabel_ = nullptr;
  std::vector<MenuButton*> buttons_;
  // The test terminal's record and page: the terminal is pushed over the menu (so that its way
  // out, a pop, leads back here), so both outlive it and go with the menu.
  std::unique_ptr<PlayerData> testRecord_;
  std::unique_ptr<Extradata> testPage_;
};
