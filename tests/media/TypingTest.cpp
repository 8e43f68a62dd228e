// Typing reaches every field that takes it, in order, when all of it comes between two frames
// (fast fingers, the window system's test extension, a slow frame): the terminals' login and
// card code, the cash machine's PIN and the save screen's name read the program's own input
// plug-in, and the console the window's characters while the plug-in is shut down. A click sent
// at once counts as the press those screens read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/app/StateStack.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/Service.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"
#include "game/frontend/GSSaveGame.h"
#include "game/screens/GSATM.h"
#include "game/screens/GSTerminal.h"
#include "media/MediaSupport.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakeGameContext.h"
#include "tests/support/FakePlugins.h"

namespace {

using media_test::PushKey;

// Text as a keyboard types it: each character's key goes down, its text comes, the key goes up.
void PushTyped(uint32_t windowId, const std::string& text) {
  for (char c : text) {
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(static_cast<unsigned char>(c)));
    const char utf8[] = {c, '\0'};
    PushKey(windowId, scancode, true);
    media_test::PushText(windowId, utf8);
    PushKey(windowId, scancode, false);
  }
}

void PushBackspace(uint32_t windowId = 0) {
  PushKey(windowId, SDL_SCANCODE_BACKSPACE, true);
  PushKey(windowId, SDL_SCANCODE_BACKSPACE, false);
}

void PushClickAt(int32_t x, int32_t y) {
  media_test::PushMotion(0, x, y);
  for (bool down : {true, false}) media_test::PushButton(0, SDL_BUTTON_LEFT, down, x, y);
}

// The game the save screen saves, which it reaches only as a state.
class StandInGame : public GameState {
 public:
  Prototype* Clone() const override { return CloneState(this, "GSGame"); }
  void Render(IRenderer&) override {}
};

// The screens over the plug-in, as the game has them: the one GUI manager listens to it and each
// code field adds its own listener.
class TypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    input = media_test::InputPlugin();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Init(&IEnvironment::Instance(), nullptr));
    game.input = input;
    game.fonts["Big"] = &font;
    game.fonts["GUI.Default"] = &font;
    game.sounds["TypeLetter"] = reinterpret_cast<SoundSample*>(&typeLetter);
    stack.SetEngine(&game);
    GUIManager::Instance().UseEngine(&game);
  }
  void TearDown() override {
    stack.PopAllStates();
    GUIManager& gui = GUIManager::Instance();
    gui.SetFocus(nullptr);
    gui.DestroyChildren(false);
    gui.FlushDeletions();
    gui.UseEngine(nullptr);
    if (input != nullptr) input->Shutdown();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  GSTerminal& OpenTerminal(int32_t kind, const std::string& text = std::string()) {
    terminalData.param1 = kind;
    terminalData.text = text;
    auto* terminal = new GSTerminal();
    terminal->Objects().Set("PlayerData", &record);
    terminal->Objects().Set<const Extradata>("ExtraData", &terminalData);
    stack.PushStateAndInit(terminal);
    return *terminal;
  }
  // One frame of the program: the poll, then the top state's update.
  void Frame() {
    input->Update(0.05f);
    if (GameState* top = stack.TopState()) top->Update(0.05f);
  }

  IInput* input = nullptr;
  FakeGameContext game;
  fakes::FixedFont font{10, 20, "Big"};
  int typeLetter = 0;
  StateStack stack;
  PlayerData record;
  Extradata terminalData;
};

TEST_F(TypingTest, ALoginTypedBetweenTwoFramesLogsIn) {
  GSTerminal& terminal = OpenTerminal(1, "<Login System=\"Core 7\">OPENS</Login>"
                                         "<Screen Name=\"Start\"><Choice Action=\"Abort\">Bye</Choice></Screen>");
  ASSERT_EQ(terminal.Mode(), kTerminalLogin);
  PushTyped(0, "op3q");  // a digit the login does not take, a letter typed by mistake
  PushBackspace();
  PushTyped(0, "ens");
  Frame();
  EXPECT_EQ(terminal.Mode(), kTerminalChoices);
  EXPECT_EQ(terminal.CurrentScreen(), "Start");
}

TEST_F(TypingTest, ACardClickedAtOnceAndItsCodeTypedBetweenTwoFramesOpenTheTerminal) {
  record.cards["1345"] = CardInfo{kCardCash, "1345", 5};
  GSTerminal& terminal = OpenTerminal(9);
  PushClickAt(150, 530);
  Frame();
  ASSERT_EQ(terminal.Mode(), kTerminalCodeEntry);
  PushTyped(0, "12");
  PushBackspace();
  PushTyped(0, "345");
  Frame();
  EXPECT_EQ(terminal.Mode(), kTerminalChoices);
}

TEST_F(TypingTest, ACardClickedAtOnceAndItsPinTypedBetweenTwoFramesOpenTheAccount) {
  record.cards["4711"] = CardInfo{kCardCash, "4711", 1000};
  GSATM atm;
  atm.SetOwner(&stack);
  atm.Objects().Set("PlayerData", &record);
  atm.Init();
  const GSATM::CardArea area = atm.CardHitArea(0);
  PushClickAt(area.left + 10, area.bottom - 1);
  input->Update(0.05f);
  atm.Update(0.05f);
  ASSERT_EQ(atm.CurrentPage(), GSATM::kCodePage);
  PushTyped(0, "479");
  PushBackspace();
  PushTyped(0, "11");
  input->Update(0.05f);
  atm.Update(0.05f);
  EXPECT_EQ(atm.EnteredCode(), "4711");
  EXPECT_EQ(atm.CurrentPage(), GSATM::kAccountPage);
  atm.Exit();
}

TEST_F(TypingTest, ASaveNameTypedBetweenTwoFramesArrivesWhole) {
  StandInGame running;
  auto* screen = new GSSaveGame();
  screen->Objects().Set<GameState>("GSGame", &running);
  screen->Params().SetString("InGame", "1");
  stack.PushStateAndInit(screen);
  ASSERT_TRUE(screen->NameEdit()->HasFocus());
  PushTyped(0, "My Gamf");
  PushBackspace();
  PushTyped(0, "e_1");
  Frame();
  EXPECT_EQ(screen->NameEdit()->GetCaption(), "My Game_1");
}

// ---------------------------------------------------------------- the console

// The application on a window of its own with the plug-in as its input, as the program has it.
class ConsoleApp : public fakes::WithFakePlugins<TarnixApp> {
 public:
  ~ConsoleApp() override {
    DiscardWindow();
    platform::ClearMessageQueue();
  }
  // The window, and the application listening to its own notifications as its run does.
  bool Open() {
    AppEvents().AddListener(this);
    return CreateAppWindow(0x10480000, 800, 600, "Orbitane", 0, 106, 0);
  }
  void Render(IRenderer&) override {}
  void Update(float) override {}
  // The window's messages as the main loop takes them between two frames; the frame after them
  // hands the console's lines on.
  void PumpAndRunFrame() {
    platform::Message message;
    while (platform::PeekMessage(&message, true))
      if (message.message != platform::WM_QUIT) platform::DispatchMessage(message);
    RunFrame();
  }
};

TEST(ConsoleTypingTest, ALineTypedWithTheConsoleKeyBetweenTwoFramesIsTakenWhole) {
  ConsoleApp app;
  ASSERT_TRUE(app.Open());
  platform::ClearMessageQueue();
  IInput* input = media_test::InputPlugin();
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->Init(&IEnvironment::Instance(), app.GetWindow()));
  app.UseInput(input);
  const uint32_t window = SDL_GetWindowID(static_cast<SDL_Window*>(platform::NativeWindow(app.GetWindow())));
  app.Console().Clear();

  PushKey(window, SDL_SCANCODE_F11, true);
  PushKey(window, SDL_SCANCODE_F11, false);
  PushTyped(window, "abd");
  PushBackspace(window);
  PushTyped(window, "c=1");
  PushKey(window, SDL_SCANCODE_RETURN, true);
  PushKey(window, SDL_SCANCODE_RETURN, false);
  PushTyped(window, "set");
  PushKey(window, SDL_SCANCODE_RETURN, true);
  PushKey(window, SDL_SCANCODE_RETURN, false);
  app.PumpAndRunFrame();

  EXPECT_TRUE(app.IsConsoleOpen());
  const auto& lines = app.Console().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "abc set to 1");
  EXPECT_EQ(lines[1], "abc=1");
  app.ToggleConsole();  // the device starts again
  app.UseInput(nullptr);
  input->Shutdown();
}

}  // namespace
