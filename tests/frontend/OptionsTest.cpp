// The options screen: sliders and their settings, the two variants, the binding capture and
// the display switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EventNames.h"
#include "engine/gui/Button.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/frontend/GSOptions.h"
#include "game/world/PlayerData.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

class OptionsTest : public frontendtest::ScreenFixture {
 protected:
  GSOptions* Open(bool inGame) {
    auto* options = new GSOptions();
    if (inGame) options->Params().SetInt("InGame", 1);
    stack.PushStateAndInit(options);
    return options;
  }
  fakes::ScriptedInput& Input() { return game.scriptedInput; }
  void Frame(GSOptions* options) {
    options->Update(0.02f);
    Input().Update(0.02f);
  }
};

TEST_F(OptionsTest, SlidersShowTheirSettingsAndWriteThemBack) {
  struct Case {
    const char* caption;
    int32_t y;
    int32_t GameSettings::*setting;
    int32_t stored;     // before
    int32_t shown;      // the slider's first value
    int32_t moveTo;
    int32_t expected;   // stored after the move
  };
  const Case cases[] = {
      {"FX Volume", 60, &GameSettings::FXVolume, 80, 80, 30, 30},
      {"Music Volume", 140, &GameSettings::MusicVolume, 50, 50, 100, 100},
      {"Walk Mouse Sensitivity X", 60, &GameSettings::MouseSensitivityWalkX, 50, 0, 100, 150},
      {"Walk Mouse Sensitivity Y", 140, &GameSettings::MouseSensitivityWalkY, 120, 70, 10, 60},
      {"Flight Mouse Sensitivity X", 220, &GameSettings::MouseSensitivityFlightX, 100, 50, 0, 50},
      {"Flight Mouse Sensitivity Y", 300, &GameSettings::MouseSensitivityFlightY, 75, 25, 40, 90},
      {"Mouse Deadzone", 60, &GameSettings::MouseDeadzone, 10, 10, 50, 50},
  };
  for (const Case& c : cases) game.settings.*c.setting = c.stored;
  GSOptions* options = Open(false);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ImageSlider* slider = options->SliderAt(i);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->X, 440);
    EXPECT_EQ(slider->Y, c.y) << c.caption;
    EXPECT_EQ(slider->Width, 320);
    EXPECT_EQ(slider->GetValue(), c.shown) << c.caption;
    ASSERT_NE(FindByCaption(options->PageScreen(GSOptions::kSliders[i].page), c.caption), nullptr) << c.caption;
    slider->SetValue(c.moveTo);
    EXPECT_EQ(game.settings.*c.setting, c.expected) << c.caption;
  }
  EXPECT_EQ(game.recordingSound.calls.back().find("SetVolume(30,1)") != std::string::npos ||
                std::count(game.recordingSound.calls.begin(), game.recordingSound.calls.end(), "SetVolume(30,1)") == 1,
            true);
  EXPECT_EQ(game.recordingMusic.volumes.back(), 100);
}

// options.dat keeps whatever number the player wrote; a slider shows the nearest value it
// has (without overflowing on the way) and the setting stays as it was until the slider moves.
TEST_F(OptionsTest, SettingsOutsideASlidersRangeAreShownAsNearAsItCanAndKept) {
  struct Case {
    int32_t GameSettings::*setting;
    int32_t stored;
    int32_t shown;
  };
  const Case cases[] = {
      {&GameSettings::FXVolume, 300, 100},
      {&GameSettings::MusicVolume, -1, 0},
      {&GameSettings::MouseSensitivityWalkX, 300, 100},
      {&GameSettings::MouseSensitivityWalkY, -5, 0},
      {&GameSettings::MouseSensitivityFlightX, INT32_MIN, 0},
      {&GameSettings::MouseSensitivityFlightY, INT32_MAX, 100},
      {&GameSettings::MouseDeadzone, 10, 10},
  };
  ASSERT_EQ(std::size(cases), std::size(GSOptions::kSliders));
  for (const Case& c : cases) game.settings.*c.setting = c.stored;
  GSOptions* options = Open(false);
  for (int i = 0; i < 3; ++i) Frame(options);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(GSOptions::kSliders[i].caption);
    EXPECT_EQ(options->SliderAt(i)->GetValue(), cases[i].shown);
    EXPECT_EQ(game.settings.*cases[i].setting, cases[i].stored);
  }
  // Moving the slider is the player's choice: from then on the setting is the slider's. One
  // handler serves both axes of a sensitivity, so the other axis takes its slider's value too;
  // the other sensitivity stays as it was.
  options->SliderAt(2)->SetValue(40);
  EXPECT_EQ(game.settings.MouseSensitivityWalkX, 90);
  EXPECT_EQ(game.settings.MouseSensitivityWalkY, 50);
  EXPECT_EQ(game.settings.MouseSensitivityFlightX, INT32_MIN);
  EXPECT_EQ(game.settings.MouseSensitivityFlightY, INT32_MAX);
  options->SliderAt(5)->SetValue(30);
  EXPECT_EQ(game.settings.MouseSensitivityFlightY, 80);
  EXPECT_EQ(game.settings.MouseSensitivityFlightX, 50);
  EXPECT_EQ(game.settings.FXVolume, 300);
  EXPECT_EQ(game.settings.MusicVolume, -1);
}

// Tab walks the game page as it is built: the tab buttons, the variant's commands, then the
// two check boxes, and round to the first tab that can take the focus.
TEST_F(OptionsTest, TabWalksTheGamePageTabsFirstThenTheCommandsThenTheCheckBoxes) {
  struct Case {
    bool inGame;
    std::vector<std::string> walk;  // from "Sound", Tab after Tab
  };
  const Case cases[] = {
      {true,
       {"Mouse", "Controls", "Resume Game", "Save Game", "Quit Game", "Fullscreen", "VSync", "Sound", "Mouse"}},
      {false, {"Mouse", "Controls", "Main Menu", "Fullscreen", "VSync", "Sound", "Mouse"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inGame ? "in the game" : "from the menu");
    GSOptions* options = Open(c.inGame);
    GUIManager& gui = GUIManager::Instance();
    options->TabButtons()[1]->TakeFocus();
    ASSERT_EQ(gui.GetFocus(), options->TabButtons()[1]);
    std::vector<std::string> walked;
    for (size_t i = 0; i < c.walk.size(); ++i) {
      InputEvent tab;
      tab.type = kInputEventKeyDown;
      tab.a = static_cast<int16_t>(kKeyTab);
      gui.TranslateInput(tab);
      Component* focus = gui.GetFocus();
      walked.push_back(focus != nullptr ? focus->GetCaption() : "(none)");
    }
    EXPECT_EQ(walked, c.walk);
    stack.PopState();
    GUIManager::Instance().Update(0.0f);
  }
}

TEST_F(OptionsTest, TheVariantsOfferTheirOwnButtons) {
  struct Case {
    bool inGame;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {false, {"Main Menu"}, {"Resume Game", "Save Game", "Quit Game"}},
      {true, {"Resume Game", "Save Game", "Quit Game"}, {"Main Menu"}},
  };
  for (const Case& c : cases) {
    GSOptions* options = Open(c.inGame);
    Screen* page = options->PageScreen(GSOptions::Page::kGame);
    for (const std::string& caption : c.shown) EXPECT_NE(FindByCaption(page, caption), nullptr) << caption;
    for (const std::string& caption : c.absent) EXPECT_EQ(FindByCaption(page, caption), nullptr) << caption;
    stack.PopState();
  }
}

TEST_F(OptionsTest, EscapeAndTheButtonsLeaveByTheVariantsWay) {
  GSOptions* menuForm = Open(false);
  Input().Press(kKeyEscape);
  Frame(menuForm);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), std::vector<std::string>{"GSMenu"});
  // C restores the healths only over a game: the menu variant leaves a record it is handed alone.
  PlayerData untouched;
  untouched.playerHealth = 5;
  menuForm->Objects().Set("PlayerData", &untouched);
  Input().held.insert(kKeyC);
  Frame(menuForm);
  Input().held.erase(kKeyC);
  EXPECT_EQ(untouched.playerHealth, 5);
  stack.PopState();

  // The heal key reaches the record through the game, the one parameter that the save screen's
  // "Back" hands on besides "InGame".
  frontendtest::StandInGame running;
  PlayerData record;
  record.playerHealth = 5;
  record.shipHealth = 3;
  frontendtest::FakeSaveAccess access;
  access.records[&running] = &record;
  game.saveGames = &access;
  auto* inGame = new GSOptions();
  inGame->Params().SetInt("InGame", 1);
  inGame->Objects().Set<GameState>("GSGame", &running);
  stack.PushStateAndInit(inGame);
  Input().Press(kKeyEscape);
  Frame(inGame);
  EXPECT_EQ(game.PostsOf(event_name::kPopState).size(), 1u);
  Input().held.insert(kKeyC);
  Frame(inGame);
  game.saveGames = nullptr;
  EXPECT_EQ(record.playerHealth, 100);
  EXPECT_EQ(record.shipHealth, record.shipMaximumHealth);

  // Opened again over the game: "Quit Game" pops it and replaces the game with the menu.
  stack.PopState();
  auto* again = new GSOptions();
  again->Params().SetInt("InGame", 1);
  stack.PushStateAndInit(again);
  FindByCaption(again->PageScreen(GSOptions::Page::kGame), "Quit Game")->Notify(gui_evt::kClicked);
  EXPECT_EQ(game.PostsOf(event_name::kPopState).size(), 2u);
  EXPECT_EQ(game.PostsOf(event_name::kChangeState), (std::vector<std::string>{"GSMenu", "GSMenu"}));
}

// The save screen is made by name; the game goes to it lent as the state it is, beside its name.
TEST_F(OptionsTest, SaveGameLendsTheGameToTheSaveScreen) {
  frontendtest::StandInGame running;
  GSOptions* inGame = Open(true);
  inGame->Params().SetString("GSGame", "1234");
  inGame->Objects().Set<GameState>("GSGame", &running);
  FindByCaption(inGame->PageScreen(GSOptions::Page::kGame), "Save Game")->Notify(gui_evt::kClicked);
  const std::vector<QueueEvent> changes = game.EventsOf(event_name::kChangeState);
  ASSERT_EQ(changes.size(), 1u);
  // A state made by name takes the parameters its text names.
  EXPECT_EQ(changes[0].text, "GSSaveGame(GSGame=1234,InGame=1)");
  EXPECT_EQ(changes[0].objects.Get<GameState>("GSGame"), &running);
}

TEST_F(OptionsTest, TabsShowOnePageAndTravelWithIt) {
  GSOptions* options = Open(false);
  EXPECT_EQ(options->CurrentPage(), GSOptions::Page::kGame);
  EXPECT_FALSE(options->TabButtons()[0]->IsEnabled());
  options->TabButtons()[3]->Notify(gui_evt::kClicked);
  EXPECT_EQ(options->CurrentPage(), GSOptions::Page::kControls);
  EXPECT_TRUE(options->PageScreen(GSOptions::Page::kControls)->IsVisible());
  EXPECT_FALSE(options->PageScreen(GSOptions::Page::kGame)->IsVisible());
  EXPECT_TRUE(options->PageScreen(GSOptions::Page::kControls)->HasChild(options->TabButtons()[0]));
  EXPECT_TRUE(options->TabButtons()[0]->IsEnabled());
  EXPECT_FALSE(options->TabButtons()[3]->IsEnabled());
}

TEST_F(OptionsTest, BindingRowsNameTheirCodes) {
  game.settings.bindings[kBindUp] = 17;
  GSOptions* options = Open(false);
  DefaultListCtrl* list = options->BindingList();
  const std::pair<const char*, int32_t> rows[] = {
      {"Walk Forward", kBindUp},     {"Walk Backward", kBindDown}, {"Strafe Left", kBindLeft},
      {"Strafe Right", kBindRight},  {"Fire/Action", kBindFire},   {"Enter Ship", kBindLand},
      {"Quick Save", kBindQuickSave}, {"Quick Load", kBindQuickLoad},
  };
  ASSERT_EQ(list->GetRowCount(), 8);
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(list->GetCellText(i, 0), rows[i].first);
    EXPECT_EQ(list->GetCellData(i, 0), rows[i].second);
    EXPECT_EQ(list->GetCellText(i, 1), "Key" + std::to_string(game.settings.bindings[rows[i].second]));
  }
}

TEST_F(OptionsTest, BindingListHasThePaleListLook) {
  frontendtest::ExpectPaleListLook(*Open(false)->BindingList());
}

TEST_F(OptionsTest, CaptureTakesABindableCodeAndEscapeCancelsOnlyTheCapture) {
  GSOptions* options = Open(false);
  DefaultListCtrl* list = options->BindingList();
  const int32_t before = game.settings.bindings[kBindDown];

  // Escape during a capture: the binding stays, the screen stays.
  list->Select(1);
  options->StartCapture();
  EXPECT_TRUE(options->WaitingForKey());
  EXPECT_FALSE(GUIManager::Instance().IsInputEnabled());
  EXPECT_EQ(list->GetCellText(1, 1), "Press the wanted key/button");
  Input().Press(kKeyEscape);
  Frame(options);
  EXPECT_FALSE(options->WaitingForKey());
  EXPECT_TRUE(GUIManager::Instance().IsInputEnabled());
  EXPECT_EQ(game.settings.bindings[kBindDown], before);
  EXPECT_EQ(list->GetSelected(), 1);
  EXPECT_TRUE(game.PostsOf(event_name::kChangeState).empty());

  // Nothing pressed, then a refused code: still waiting. Then a key: taken.
  options->StartCapture();
  Frame(options);
  Input().unbindable.insert(kKeyF);
  Input().Press(kKeyF);
  Frame(options);
  EXPECT_TRUE(options->WaitingForKey());
  Input().Press(kKeyQ);
  Frame(options);
  EXPECT_FALSE(options->WaitingForKey());
  EXPECT_EQ(game.settings.bindings[kBindDown], kKeyQ);
  EXPECT_EQ(list->GetCellText(1, 1), "Key" + std::to_string(kKeyQ));
}

TEST_F(OptionsTest, TheFirstMouseButtonNeedsAFreshClick) {
  GSOptions* options = Open(false);
  options->BindingList()->Select(4);
  options->StartCapture();
  Input().lastPressed = kKeyMouseButton1;  // the double click that started the capture
  Frame(options);
  EXPECT_TRUE(options->WaitingForKey());
  Input().Press(kKeyMouseButton1);
  Frame(options);
  EXPECT_FALSE(options->WaitingForKey());
  EXPECT_EQ(game.settings.bindings[kBindFire], kKeyMouseButton1);
}

// The binding as a person makes it in the running program. Each frame the input device updates
// first and hands its events to the GUI, which raises the list's double click there; then the
// states update, then the GUI.
class BindingByHandTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    SetGUISystem(&clock);
    GUIManager::Instance().UseEngine(&game);
  }
  void TearDown() override {
    OptionsTest::TearDown();
    GUIManager::Instance().UseEngine(nullptr);
    SetGUISystem(nullptr);
  }
  // One frame: what the device saw (in the order it saw it), then the states and the GUI.
  template <class DeviceEvents>
  void Frame(GSOptions* options, DeviceEvents deviceEvents) {
    Input().Update(0.02f);
    deviceEvents();
    options->Update(0.02f);
    GUIManager::Instance().Update(0.02f);
    clock.now += 20;
  }
  void Button(bool down, int x, int y) {
    if (down) {
      Input().held.insert(kKeyMouseButton1);
      Input().pressed.insert(kKeyMouseButton1);
      Input().lastPressed = kKeyMouseButton1;
    } else {
      Input().held.erase(kKeyMouseButton1);
      Input().released.insert(kKeyMouseButton1);
    }
    Input().buttons = down ? 1 : 0;
    Input().Send(kInputEventMouse, static_cast<int16_t>(y), static_cast<int16_t>(x), Input().buttons);
  }

  guitest::FakeSystem clock;
};

TEST_F(BindingByHandTest, ADoubleClickThenAKeyOrAFreshClickBinds) {
  struct Case {
    const char* what;
    bool quickSecondClick;  // the double click's second press and release in one frame
    int32_t code;           // pressed after the double click
  };
  const Case cases[] = {
      {"a key", false, kKeyQ},
      {"a key after a quick double click", true, kKeyQ},
      {"a fresh click", false, kKeyMouseButton1},
      {"a fresh click after a quick double click", true, kKeyMouseButton1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.settings.bindings[kBindFire] = kKeyLeftCtrl;
    GSOptions* options = Open(false);
    options->ShowPage(GSOptions::Page::kControls);
    DefaultListCtrl* list = options->BindingList();
    const int x = list->X + 100;
    const int y = list->Y + 2 + list->GetHeaderHeight() + 4 * list->GetRowHeight() + list->GetRowHeight() / 2;
    Frame(options, [&] { Button(true, x, y); });
    Frame(options, [&] { Button(false, x, y); });
    ASSERT_EQ(list->GetSelected(), 4) << "Fire/Action";
    Frame(options, [&] {
      Button(true, x, y);
      if (c.quickSecondClick) Button(false, x, y);
    });
    ASSERT_TRUE(options->WaitingForKey()) << "the double click starts the capture and binds nothing";
    EXPECT_EQ(game.settings.bindings[kBindFire], kKeyLeftCtrl);
    if (!c.quickSecondClick) Frame(options, [&] { Button(false, x, y); });
    Frame(options, [] {});
    EXPECT_TRUE(options->WaitingForKey());
    Frame(options, [&] {
      if (c.code == kKeyMouseButton1) {
        Button(true, x, y);
        Button(false, x, y);
      } else {
        Input().Press(c.code);
      }
    });
    EXPECT_FALSE(options->WaitingForKey());
    EXPECT_EQ(game.settings.bindings[kBindFire], c.code);
    EXPECT_EQ(list->GetCellText(4, 1), "Key" + std::to_string(c.code));
    stack.PopState();
    GUIManager::Instance().Update(0.0f);
  }
}

TEST_F(OptionsTest, FullscreenToggleFollowsTheRendererAndReturns) {
  game.settings.Fullscreen = false;
  game.recordingRenderer.fullscreen = false;
  GSOptions* options = Open(false);
  DefaultCheckBox* box = options->CheckBoxAt(3);
  ASSERT_EQ(box->CaptionText(), "Fullscreen");
  EXPECT_FALSE(box->IsChecked());

  box->SetChecked(true);
  box->Notify(gui_evt::kClicked);
  EXPECT_TRUE(game.settings.Fullscreen);
  EXPECT_TRUE(game.recordingRenderer.fullscreen);
  box->SetChecked(false);
  box->Notify(gui_evt::kClicked);
  EXPECT_FALSE(game.settings.Fullscreen);
  EXPECT_FALSE(game.recordingRenderer.fullscreen);
  EXPECT_EQ(game.recordingRenderer.Count("ToggleFullscreen"), 2u);

  // The renderer already in the new mode: the setting follows, no toggle.
  game.recordingRenderer.fullscreen = true;
  box->SetChecked(true);
  box->Notify(gui_evt::kClicked);
  EXPECT_TRUE(game.settings.Fullscreen);
  EXPECT_EQ(game.recordingRenderer.Count("ToggleFullscreen"), 2u);
}

// The box shows the player's choice, which Alt+Enter keeps in step with the screen: shown as
// the renderer's state while a setting said otherwise, a click on it did nothing.
TEST_F(OptionsTest, TheFullscreenBoxShowsTheStoredChoiceAndAClickSwitches) {
  for (const bool fullscreen : {true, false}) {
    SCOPED_TRACE(fullscreen ? "full screen" : "window");
    game.settings.Fullscreen = fullscreen;
    game.recordingRenderer.fullscreen = fullscreen;
    game.recordingRenderer.ClearCalls();
    GSOptions* options = Open(false);
    DefaultCheckBox* box = options->CheckBoxAt(3);
    ASSERT_EQ(box->CaptionText(), "Fullscreen");
    EXPECT_EQ(box->IsChecked(), fullscreen);
    box->SetChecked(!fullscreen);
    box->Notify(gui_evt::kClicked);
    EXPECT_EQ(game.settings.Fullscreen, !fullscreen);
    EXPECT_EQ(game.recordingRenderer.fullscreen, !fullscreen);
    EXPECT_EQ(game.recordingRenderer.Count("ToggleFullscreen"), 1u);
    stack.PopState();
    GUIManager::Instance().Update(0.0f);
  }
  // A renderer that could not take the stored full screen: the box still shows the choice.
  game.settings.Fullscreen = true;
  game.recordingRenderer.fullscreen = false;
  GSOptions* options = Open(false);
  EXPECT_TRUE(options->CheckBoxAt(3)->IsChecked());
  stack.PopState();
  GUIManager::Instance().Update(0.0f);
}

// Alt+Enter while the screen is shown writes the setting (GameApp): the box follows it in the
// next frame, and a click on the box then switches back. A box left as it was matched the new
// setting when clicked, and nothing switched.
TEST_F(OptionsTest, TheFullscreenBoxFollowsAltEnterWhileShown) {
  game.settings.Fullscreen = false;
  game.recordingRenderer.fullscreen = false;
  GSOptions* options = Open(false);
  DefaultCheckBox* box = options->CheckBoxAt(3);
  game.recordingRenderer.fullscreen = true;  // Alt+Enter
  game.settings.Fullscreen = true;
  options->Update(0.02f);
  EXPECT_TRUE(box->IsChecked());
  box->SetChecked(false);
  box->Notify(gui_evt::kClicked);
  options->Update(0.02f);
  EXPECT_FALSE(box->IsChecked());
  EXPECT_FALSE(game.settings.Fullscreen);
  EXPECT_FALSE(game.recordingRenderer.fullscreen);
  stack.PopState();
  GUIManager::Instance().Update(0.0f);
}

TEST_F(OptionsTest, PlainSwitchesWriteTheirSettings) {
  game.settings.MouseAcceleration = true;
  game.settings.InvertMouse = false;
  game.settings.InvertMouseWalk = false;
  GSOptions* options = Open(false);
  bool GameSettings::*settings[] = {&GameSettings::MouseAcceleration, &GameSettings::InvertMouse,
                                    &GameSettings::InvertMouseWalk};
  for (size_t i = 0; i < 3; ++i) {
    DefaultCheckBox* box = options->CheckBoxAt(i);
    EXPECT_EQ(box->IsChecked(), game.settings.*settings[i]);
    box->SetChecked(!box->IsChecked());
    box->Notify(gui_evt::kClicked);
    EXPECT_EQ(game.settings.*settings[i], box->IsChecked());
  }
}

}  // namespace
