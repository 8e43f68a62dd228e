// The input plug-in, driven by SDL events pushed into SDL's own queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/platform/PlatformWindow.h"
#include "media/MediaSupport.h"
#include "tests/support/ScopedService.h"

namespace {

using media_test::RecordingListener;

// The window the pushed events are for (the pump hands events to their window).
uint32_t g_windowId = 0;

void PushKey(SDL_Scancode scancode, bool down, uint16_t mod = 0, uint8_t repeat = 0) {
  media_test::PushKey(g_windowId, scancode, down, mod, repeat);
}

void PushMotion(int32_t x, int32_t y, int32_t xrel) { media_test::PushMotion(g_windowId, x, y, xrel); }

void PushButton(uint8_t button, bool down, int32_t x, int32_t y) {
  media_test::PushButton(0, button, down, x, y);
}

void PushWheel(int32_t y) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

void PushText(const char* utf8) { media_test::PushText(0, utf8); }

std::string Describe(const InputEvent& e) {
  return std::to_string(e.type) + ":" + std::to_string(e.a) + "," + std::to_string(e.b) + "," +
         std::to_string(e.c);
}

std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  for (const InputEvent& e : events) out.push_back(Describe(e));
  return out;
}

class InputPluginTest : public ::testing::Test {
 protected:
  // SDL's events run on as they do under the platform's window, also while the device is
  // shut down.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    input = media_test::InputPlugin();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Init(&IEnvironment::Instance(), nullptr));
    input->AddListener(&listener);
  }
  void TearDown() override {
    if (input != nullptr) {
      input->RemoveListener(&listener);
      input->SetMouseMode(-1, 1, -1);
      input->Shutdown();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  void Frame() { input->Update(0.05f); }
  // One frame of the walking state: the device's update, then its ask for the held mouse.
  void WalkingFrame() {
    Frame();
    input->SetMouseMode(-1, 1, -1);
  }

  IInput* input = nullptr;
  RecordingListener listener;
};

TEST_F(InputPluginTest, AKeyStrokeIsOnePressOneHoldAndOneRelease) {
  const struct {
    SDL_Scancode sdl;
    int32_t code;
  } cases[] = {
      {SDL_SCANCODE_A, 30},          {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_F3, 61},
      {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_0, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    PushKey(c.sdl, true);
    Frame();
    EXPECT_TRUE(input->WasKeyPressed(c.code));
    EXPECT_TRUE(input->IsKeyDown(c.code));
    EXPECT_EQ(input->GetLastPressed(), c.code);
    Frame();
    EXPECT_FALSE(input->WasKeyPressed(c.code));
    EXPECT_TRUE(input->IsKeyDown(c.code));
    EXPECT_EQ(input->GetLastPressed(), 0);
    PushKey(c.sdl, false);
    Frame();
    EXPECT_TRUE(input->WasKeyReleased(c.code));
    EXPECT_FALSE(input->IsKeyDown(c.code));
    Frame();
    EXPECT_FALSE(input->WasKeyReleased(c.code));
  }
}

// A key or button that goes down and up between two frames (a quick stroke, a click sent at
// once, a slow frame) shows as pressed and held in the next frame and as released in the one
// after it, so that whoever reads the press and whoever reads the held state both see it.
TEST_F(InputPluginTest, AStrokeBetweenTwoFramesIsPressedInTheNextFrameAndReleasedAfterIt) {
  const struct {
    const char* name;
    void (*push)(bool down);
    int32_t code;
  } strokes[] = {
      {"W", [](bool down) { PushKey(SDL_SCANCODE_W, down); }, 17},
      {"Left Shift", [](bool down) { PushKey(SDL_SCANCODE_LSHIFT, down); }, kKeyLeftShift},
      {"first button", [](bool down) { PushButton(SDL_BUTTON_LEFT, down, 10, 10); }, kKeyMouseButton1},
      {"second button", [](bool down) { PushButton(SDL_BUTTON_RIGHT, down, 10, 10); }, kKeyMouseButton2},
  };
  for (const auto& stroke : strokes) {
    SCOPED_TRACE(stroke.name);
    stroke.push(true);
    stroke.push(false);
    Frame();
    EXPECT_TRUE(input->WasKeyPressed(stroke.code));
    EXPECT_TRUE(input->IsKeyDown(stroke.code));
    EXPECT_FALSE(input->WasKeyReleased(stroke.code));
    EXPECT_EQ(input->GetLastPressed(), stroke.code);
    Frame();
    EXPECT_FALSE(input->WasKeyPressed(stroke.code));
    EXPECT_FALSE(input->IsKeyDown(stroke.code));
    EXPECT_TRUE(input->WasKeyReleased(stroke.code));
    Frame();
    EXPECT_FALSE(input->WasKeyReleased(stroke.code));
    // Struck again at once: the release of the first and the press of the second both show.
    stroke.push(true);
    stroke.push(false);
    Frame();
    stroke.push(true);
    stroke.push(false);
    Frame();
    EXPECT_TRUE(input->WasKeyReleased(stroke.code));
    EXPECT_TRUE(input->WasKeyPressed(stroke.code));
    EXPECT_TRUE(input->IsKeyDown(stroke.code));
    Frame();
    EXPECT_TRUE(input->WasKeyReleased(stroke.code));
    EXPECT_FALSE(input->IsKeyDown(stroke.code));
  }
  // Held from before, up and down again between two frames: released and pressed, still held.
  PushKey(SDL_SCANCODE_D, true);
  Frame();
  PushKey(SDL_SCANCODE_D, false);
  PushKey(SDL_SCANCODE_D, true);
  Frame();
  EXPECT_TRUE(input->WasKeyReleased(32));
  EXPECT_TRUE(input->WasKeyPressed(32));
  EXPECT_TRUE(input->IsKeyDown(32));
  Frame();
  EXPECT_TRUE(input->IsKeyDown(32));
  EXPECT_FALSE(input->WasKeyReleased(32));
}

TEST_F(InputPluginTest, KeyRepeatFiresKeyDownButIsNoNewPress) {
  PushKey(SDL_SCANCODE_DELETE, true);
  Frame();
  PushKey(SDL_SCANCODE_DELETE, true, 0, 1);
  Frame();
  EXPECT_FALSE(input->WasKeyPressed(211));
  EXPECT_TRUE(input->IsKeyDown(211));
  EXPECT_EQ(Describe(listener.events), (std::vector<std::string>{"7:211,0,0", "7:211,0,0"}));
}

TEST_F(InputPluginTest, ListenersGetTheEventsOfTheFrameInOrder) {
  PushKey(SDL_SCANCODE_V, true, KMOD_LCTRL);
  PushKey(SDL_SCANCODE_V, false, KMOD_LCTRL | KMOD_RSHIFT);
  PushKey(SDL_SCANCODE_TAB, true, KMOD_LSHIFT);
  PushText("a\xC3\xA9\xE2\x82\xAC");  // a, e acute (Latin-1 0xE9), euro sign (not Latin-1)
  PushMotion(120, 340, 5);
  PushButton(SDL_BUTTON_LEFT, true, 121, 341);
  PushButton(SDL_BUTTON_RIGHT, true, 121, 341);
  PushButton(SDL_BUTTON_LEFT, false, 122, 342);
  PushWheel(1);
  PushWheel(-2);
  EXPECT_TRUE(listener.events.empty()) << "events wait for the frame's update";
  Frame();
  EXPECT_EQ(Describe(listener.events), (std::vector<std::string>{
                                           "7:47,0,1",      // key down, Ctrl
                                           "8:47,0,3",      // key up, Ctrl + Shift
                                           "7:15,0,2",      // Shift+Tab
                                           "2:0,0,97",      // characters
                                           "2:0,0,233",
                                           "1:340,120,0",   // mouse: a y, b x, c buttons
                                           "1:341,121,1",
                                           "1:341,121,3",
                                           "1:342,122,2",
                                           "4:342,122,2",   // wheel up
                                           "3:342,122,2",   // wheel down
                                       }));
}

// The GUI moves focus, carets and list rows on characters of the arrows' scan codes.
TEST_F(InputPluginTest, ArrowKeysAlsoArriveAsCharactersOfTheirCodes) {
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_UP, true, 0, 1);  // repeat
  PushKey(SDL_SCANCODE_UP, false);
  PushKey(SDL_SCANCODE_LEFT, true);
  PushText("\xC3\x88\xC3\xA9");  // E grave is 200 in Latin-1: dropped, it would read as up
  Frame();
  EXPECT_EQ(Describe(listener.events), (std::vector<std::string>{"7:200,0,0", "2:0,0,200", "7:200,0,0",
                                                                 "2:0,0,200", "8:200,0,0", "7:203,0,0",
                                                                 "2:0,0,203", "2:0,0,233"}));
}

// The code and login fields of the terminals and the cash machine erase on the character 8.
TEST_F(InputPluginTest, BackspaceAlsoArrivesAsTheCharacter8) {
  PushText("4");
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  PushKey(SDL_SCANCODE_BACKSPACE, true, 0, 1);  // repeat
  PushKey(SDL_SCANCODE_BACKSPACE, false);
  PushText("7");
  Frame();
  EXPECT_EQ(Describe(listener.events), (std::vector<std::string>{"2:0,0,52", "7:14,0,0", "2:0,0,8", "7:14,0,0",
                                                                 "2:0,0,8", "8:14,0,0", "2:0,0,55"}));
}

// A listener reacting to a key asks the device about it: the frame is complete by then, and a
// Shift struck around the key in one go (Shift+Tab typed at once) is still down in it.
TEST_F(InputPluginTest, ListenersSeeTheFinishedFrame) {
  struct Asking : InputListener {
    bool OnEvent(const InputEvent&) override {
      pressed = input->WasKeyPressed(57);
      shift = input->IsShiftDown();
      return true;
    }
    IInput* input = nullptr;
    bool pressed = false;
    bool shift = false;
  } asking;
  asking.input = input;
  input->AddListener(&asking);
  PushKey(SDL_SCANCODE_LSHIFT, true);
  PushKey(SDL_SCANCODE_SPACE, true);
  PushKey(SDL_SCANCODE_SPACE, false);
  PushKey(SDL_SCANCODE_LSHIFT, false);
  Frame();
  input->RemoveListener(&asking);
  EXPECT_TRUE(asking.pressed);
  EXPECT_TRUE(asking.shift);
}

TEST_F(InputPluginTest, MouseButtonsAreCodes216And217WithAButtonMask) {
  PushButton(SDL_BUTTON_RIGHT, true, 10, 10);
  Frame();
  EXPECT_TRUE(input->WasKeyPressed(kKeyMouseButton2));
  EXPECT_EQ(input->GetLastPressed(), kKeyMouseButton2);
  EXPECT_EQ(input->GetButtonState(), 2);
  PushButton(SDL_BUTTON_LEFT, true, 10, 10);
  PushButton(SDL_BUTTON_MIDDLE, true, 10, 10);  // no code of its own
  Frame();
  EXPECT_TRUE(input->WasBindingPressed(input->MakeBinding(kKeyMouseButton1)));
  EXPECT_FALSE(input->WasKeyPressed(kKeyMouseButton2));
  EXPECT_TRUE(input->IsBindingDown(kKeyMouseButton2));
  EXPECT_EQ(input->GetButtonState(), 3);
  PushButton(SDL_BUTTON_LEFT, false, 10, 10);
  Frame();
  EXPECT_TRUE(input->WasKeyReleased(kKeyMouseButton1));
  EXPECT_EQ(input->GetButtonState(), 2);
}

// The walking state turns by a fixed amount in every frame it finds 212 or 213 held, so the
// codes are held for as many frames as the sideways travel asks for: one for each 10 pixels,
// a rest of half that or less waiting for more travel, whether the travel comes in one report
// or in many, in one frame or in several. The travel is the change of the reported position:
// a pointer that is placed (a tablet, a remote desktop, the window system's test extension)
// has no relative motion of its own, and SDL's relative figures do not always belong to the
// report they come with.
TEST_F(InputPluginTest, TheTurnCodesAreHeldForAsManyFramesAsTheTravelAsksFor) {
  struct Report {
    int32_t x;
    int32_t xrel;  // what SDL said besides
  };
  const struct {
    const char* name;
    std::vector<std::vector<Report>> frames;  // the reports that come before each frame
    int left, right;                          // the frames each code is held
  } cases[] = {
      {"7 right", {{{407, 0}}}, 0, 1},
      {"4 right", {{{404, 0}}}, 0, 0},
      {"5 right, half a frame's share", {{{405, 0}}}, 0, 0},
      {"6 right", {{{406, 0}}}, 0, 1},
      {"7 left", {{{393, 0}}}, 1, 0},
      {"10 left, SDL saying 12 right", {{{390, 12}}}, 1, 0},
      {"25 right", {{{425, 0}}}, 0, 2},
      {"26 right", {{{426, 0}}}, 0, 3},
      {"100 right in one jump", {{{500, 0}}}, 0, 10},
      {"100 left in ten reports in one frame",
       {{{390, 0}, {380, 0}, {370, 0}, {360, 0}, {350, 0}, {340, 0}, {330, 0}, {320, 0}, {310, 0}, {300, 0}}},
       10, 0},
      {"100 right in ten frames", {{{410, 0}}, {{420, 0}}, {{430, 0}}, {{440, 0}}, {{450, 0}},
                                   {{460, 0}}, {{470, 0}}, {{480, 0}}, {{490, 0}}, {{500, 0}}}, 0, 10},
      {"3 right in two frames", {{{403, 0}}, {{406, 0}}}, 0, 1},
      {"30 right and back in one frame", {{{430, 0}, {400, 0}}}, 0, 0},
      {"50 right and 20 back a frame later", {{{450, 0}}, {{430, 0}}}, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PushMotion(400, 300, 0);
    WalkingFrame();  // play takes the mouse: travel from before turns nothing
    int left = 0, right = 0;
    for (const auto& frame : c.frames) {
      for (const Report& report : frame) PushMotion(report.x, 300, report.xrel);
      WalkingFrame();
      left += input->IsKeyDown(kKeyMouseLeftMove);
      right += input->IsKeyDown(kKeyMouseRightMove);
      EXPECT_FALSE(input->IsKeyDown(kKeyMouseLeftMove) && input->IsKeyDown(kKeyMouseRightMove));
      EXPECT_EQ(input->GetLastPressed(), 0) << "movement is not a key to bind";
    }
    // The frames after the travel, until neither code is held; the guard is a count of frames.
    for (int frames = 0; frames < 1000 && (input->IsKeyDown(kKeyMouseLeftMove) || input->IsKeyDown(kKeyMouseRightMove));
         ++frames) {
      WalkingFrame();
      left += input->IsKeyDown(kKeyMouseLeftMove);
      right += input->IsKeyDown(kKeyMouseRightMove);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    Frame();  // play gives the mouse up
  }
}

// Only the held mouse's travel turns: what is left when play gives the mouse up, the pointer
// moved over a screen (the first frame of play after it comes before play holds the mouse
// again), and travel while the turn codes are off turn nothing.
TEST_F(InputPluginTest, OnlyTheHeldMousesTravelTurns) {
  PushMotion(400, 300, 0);
  WalkingFrame();
  PushMotion(600, 300, 0);
  WalkingFrame();
  ASSERT_TRUE(input->IsKeyDown(kKeyMouseRightMove));
  Frame();  // the last frame play asked for the mouse in
  Frame();  // a screen over the game: the hold is over
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseRightMove));
  PushMotion(150, 519, 0);  // moved over the screen to its button
  Frame();
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseLeftMove));
  WalkingFrame();  // play again
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseLeftMove));
  WalkingFrame();
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseLeftMove));
  PushMotion(350, 300, 0);
  WalkingFrame();
  ASSERT_TRUE(input->IsKeyDown(kKeyMouseRightMove));
  input->SetMouseMode(-1, 0, -1);
  Frame();
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseRightMove));
  input->SetMouseMode(-1, 1, -1);
  WalkingFrame();
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseRightMove));
}

TEST_F(InputPluginTest, MouseModeSwitchesTheTurnCodesAndMovesTheCursor) {
  input->SetMouseMode(-1, 0, -1);
  PushMotion(400, 300, 0);
  PushMotion(391, 300, 0);
  Frame();
  EXPECT_FALSE(input->IsKeyDown(kKeyMouseLeftMove));
  input->SetMouseMode(-1, 1, -1);  // what the walking state passes every frame
  PushMotion(382, 300, 0);
  Frame();
  EXPECT_TRUE(input->IsKeyDown(kKeyMouseLeftMove));
  input->SetMouseMode(250, -1, 900);
  EXPECT_EQ(input->GetMouseX(), 250);
  EXPECT_EQ(input->GetMouseY(), 599);
}

TEST_F(InputPluginTest, MousePositionStaysOnTheScreen) {
  const struct {
    int32_t x, y, wantX, wantY;
  } cases[] = {{0, 0, 0, 0}, {799, 599, 799, 599}, {-30, 700, 0, 599}, {2000, -1, 799, 0}};
  for (const auto& c : cases) {
    PushMotion(c.x, c.y, 0);
    Frame();
    InputPoint point;
    EXPECT_EQ(&input->GetMousePosition(point), &point);
    EXPECT_EQ(point.x, c.wantX) << c.x;
    EXPECT_EQ(point.y, c.wantY) << c.y;
    EXPECT_EQ(input->GetMouseX(), c.wantX);
    EXPECT_EQ(input->GetMouseY(), c.wantY);
  }
}

TEST_F(InputPluginTest, ModifierQueriesFollowEitherKey) {
  const struct {
    SDL_Scancode sdl;
    bool shift, control;
  } cases[] = {{SDL_SCANCODE_LSHIFT, true, false},
               {SDL_SCANCODE_RSHIFT, true, false},
               {SDL_SCANCODE_LCTRL, false, true},
               {SDL_SCANCODE_RCTRL, false, true},
               {SDL_SCANCODE_LALT, false, false}};
  for (const auto& c : cases) {
    PushKey(c.sdl, true);
    Frame();
    EXPECT_EQ(input->IsShiftDown(), c.shift) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(input->IsControlDown(), c.control) << SDL_GetScancodeName(c.sdl);
    PushKey(c.sdl, false);
    Frame();
    EXPECT_FALSE(input->IsShiftDown());
    EXPECT_FALSE(input->IsControlDown());
  }
}

TEST_F(InputPluginTest, KeysOutsideTheTableAreIgnored) {
  PushKey(SDL_SCANCODE_F20, true);
  PushKey(SDL_SCANCODE_AUDIOPLAY, true);
  Frame();
  EXPECT_EQ(input->GetLastPressed(), 0);
  EXPECT_TRUE(listener.events.empty());
  for (int32_t code : {0, -1, 256, 100000}) {
    EXPECT_FALSE(input->IsKeyDown(code));
    EXPECT_FALSE(input->WasKeyPressed(code));
    EXPECT_FALSE(input->WasKeyReleased(code));
  }
}

TEST_F(InputPluginTest, BindingsAreTheCodesThemselves) {
  const struct {
    int32_t code;
    bool bindable;
    const char* name;
  } cases[] = {
      {30, true, "A"},
      {17, true, "W"},
      {45, true, "X"},
      {60, true, "F2"},  // the quick-save default
      {62, true, "F4"},
      {200, true, "Up Arrow"},
      {156, true, "Num Enter"},
      {kKeyMouseButton1, true, "Mouse Button 1"},
      {kKeyMouseButton2, true, "Mouse Button 2"},
      {kKeyEscape, false, "Escape"},
      {kKeyF3, false, "F3"},
      {87, false, "F11"},
      {kKeyMouseLeftMove, false, "Mouse Left"},
      {kKeyMouseRightMove, false, "Mouse Right"},
      {0, false, "Unknown"},
      {84, false, "Unknown"},
      {255, false, "Unknown"},
      {-5, false, "Unknown"},
      {70000, false, "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(input->MakeBinding(c.code), c.code);
    EXPECT_EQ(input->IsBindable(c.code), c.bindable) << c.code;
    EXPECT_EQ(input->GetBindingName(c.code), c.name) << c.code;
  }
}

TEST_F(InputPluginTest, ShutdownAndInitAgainKeepTheListenersAndDropTheKeys) {
  PushKey(SDL_SCANCODE_D, true);
  Frame();
  ASSERT_TRUE(input->IsKeyDown(32));
  listener.events.clear();

  input->Shutdown();
  PushKey(SDL_SCANCODE_S, true);  // while the console is open: not the device's
  input->Update(0.05f);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_FALSE(input->IsKeyDown(32));

  ASSERT_TRUE(input->Init(&IEnvironment::Instance(), nullptr));
  ASSERT_TRUE(input->Init(&IEnvironment::Instance(), nullptr));  // a second start is harmless
  EXPECT_TRUE(input->HasListener(&listener));
  Frame();
  EXPECT_FALSE(input->IsKeyDown(32));
  EXPECT_FALSE(input->IsKeyDown(31)) << "a key of the shut-down time arrived";
  PushKey(SDL_SCANCODE_S, true);
  Frame();
  EXPECT_TRUE(input->WasKeyPressed(31));
  EXPECT_EQ(Describe(listener.events), (std::vector<std::string>{"7:31,0,0"}))
      << "one event: the watch is not installed twice";
}

TEST_F(InputPluginTest, TheServiceIsFoundAsAnInputInterface) {
  IEnvironment& environment = IEnvironment::Instance();
  ASSERT_EQ(environment.GetService("Input"), nullptr);
  ScopedService inputService("Input", input);
  EXPECT_EQ(environment.Get<IInput>("Input"), input);
  environment.RemoveService("Input");
}

// The platform's pump and the device both see every event; mouse positions are scaled from
// the window's client size to the 800 x 600 screen.
TEST(InputPluginWindowTest, PumpAndDeviceBothSeeEventsOnALargerWindow) {
  platform::WindowParams params;
  params.title = "input test";
  params.clientWidth = 1600;
  params.clientHeight = 1200;
  params.style = 0;  // hidden
  platform::WindowHandle window = platform::CreateAppWindow(params);
  ASSERT_NE(window, nullptr);
  platform::ClearMessageQueue();
  IInput* input = media_test::InputPlugin();
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->Init(&IEnvironment::Instance(), window));

  g_windowId = SDL_GetWindowID(static_cast<SDL_Window*>(platform::NativeWindow(window)));
  PushKey(SDL_SCANCODE_B, true);
  PushMotion(1000, 300, 3);
  g_windowId = 0;
  std::vector<uint32_t> messages;
  platform::Message message;
  while (platform::PeekMessage(&message, true)) messages.push_back(message.message);
  input->Update(0.05f);

  EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_KEYDOWN), messages.end());
  EXPECT_TRUE(input->WasKeyPressed(48));
  EXPECT_EQ(input->GetMouseX(), 500);
  EXPECT_EQ(input->GetMouseY(), 150);

  // The middle of the screen is the middle of the larger window.
  input->SetMouseMode(400, -1, 300);
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 800);
  EXPECT_EQ(y, 600);
  EXPECT_EQ(input->GetMouseX(), 400);
  EXPECT_EQ(input->GetMouseY(), 300);

  input->Shutdown();
  platform::DestroyWindow(window);
  platform::ClearMessageQueue();
}

// ---------------------------------------------------------------- the held mouse

// The device on a window of the player's: the window system's pointer is SDL's own idea of it,
// which the device's warps move and which the test moves the same way, as a mouse or a tablet
// would (without a window system SDL reports a warp at once, as a motion event of its own).
class InputPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowParams params;
    params.title = "pointer test";
    params.clientWidth = 800;
    params.clientHeight = 600;
    params.style = 0;  // hidden
    window = platform::CreateAppWindow(params);
    ASSERT_NE(window, nullptr);
    sdlWindow = static_cast<SDL_Window*>(platform::NativeWindow(window));
    input = media_test::InputPlugin();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Init(&IEnvironment::Instance(), window));
    PlaceAt(400, 300);
    Frame();
    Attend(true);
  }
  void TearDown() override {
    if (input != nullptr) {
      input->SetMouseMode(-1, 1, -1);
      input->Shutdown();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    platform::DestroyWindow(window);
    platform::ClearMessageQueue();
  }

  // The pointer over the window and the keys with it, or both gone to another program.
  void Attend(bool attending) {
    for (uint8_t what : {attending ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE,
                         attending ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST}) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.windowID = SDL_GetWindowID(sdlWindow);
      event.window.event = what;
      SDL_PushEvent(&event);
    }
  }
  SDL_Point Pointer() const {
    SDL_Point p{};
    SDL_GetMouseState(&p.x, &p.y);
    return p;
  }
  // A tablet, a remote desktop or the test extension: the pointer is put at the point.
  void PlaceAt(int x, int y) { SDL_WarpMouseInWindow(sdlWindow, x, y); }
  // A mouse: the pointer goes on from where it is and stops at the window's sides.
  void MoveBy(int dx, int dy) {
    const SDL_Point p = Pointer();
    PlaceAt(std::clamp(p.x + dx, 0, 799), std::clamp(p.y + dy, 0, 599));
  }
  // One frame of the walking state: the device's update, then its ask for the held mouse.
  void WalkingFrame() {
    Frame();
    input->SetMouseMode(-1, 1, -1);
  }
  void Frame() { input->Update(0.05f); }
  bool TurnsRight() const { return input->IsKeyDown(kKeyMouseRightMove); }
  bool TurnsLeft() const { return input->IsKeyDown(kKeyMouseLeftMove); }
  // The frames a turn code is held, this one and the walking frames after it until neither is
  // (a count of frames guards the wait).
  struct TurnFrames {
    int left = 0;
    int right = 0;
  };
  TurnFrames TurnUntilStill() {
    TurnFrames held;
    for (int frames = 0; frames < 1000 && (TurnsLeft() || TurnsRight()); ++frames) {
      held.left += TurnsLeft();
      held.right += TurnsRight();
      WalkingFrame();
    }
    return held;
  }

  platform::WindowHandle window = nullptr;
  SDL_Window* sdlWindow = nullptr;
  IInput* input = nullptr;
};

// A mouse pushed to the right for twice the window's width keeps turning the walker to the
// end: at the side the device puts the pointer back to the middle, and that warp is no
// movement of its own (it would turn the walker left): the walker turns by all the travel.
TEST_F(InputPointerTest, AHeldMouseNeverRunsOutOfSidewaysMovement) {
  input->SetMouseMode(-1, 1, -1);
  int warps = 0;
  int right = 0;
  for (int step = 0; step < 54; ++step) {
    SCOPED_TRACE(step);
    const int before = Pointer().x;
    MoveBy(30, 0);
    WalkingFrame();
    EXPECT_TRUE(TurnsRight());
    EXPECT_FALSE(TurnsLeft());
    right += TurnsRight();
    if (Pointer().x < before) ++warps;
  }
  EXPECT_GE(warps, 3) << "the pointer went back to the middle at the side each time";
  EXPECT_EQ(input->GetMouseX(), 799) << "the position stops at the screen's side";
  EXPECT_EQ(input->GetMouseY(), 300);
  WalkingFrame();
  const TurnFrames rest = TurnUntilStill();
  EXPECT_EQ(rest.left, 0);
  EXPECT_EQ(right + rest.right, 54 * 30 / 10) << "a frame for each 10 pixels of the travel";
  // Back to the left from there: the position follows the movement, not the warped pointer.
  MoveBy(-100, 0);
  WalkingFrame();
  EXPECT_TRUE(TurnsLeft());
  EXPECT_EQ(input->GetMouseX(), 699);
  const TurnFrames back = TurnUntilStill();
  EXPECT_EQ(back.left, 10);
  EXPECT_EQ(back.right, 0);
}

// Pitch and steering read the position: a placed pointer is read where it is placed, and its
// placings turn the walker as a mouse's travel does.
TEST_F(InputPointerTest, APlacedPointerTurnsAndPitchesFromItsPositions) {
  input->SetMouseMode(-1, 1, -1);
  const struct {
    int x, y;
    int left, right;  // frames held
  } placings[] = {{400, 150, 0, 0}, {400, 300, 0, 0}, {400, 450, 0, 0},
                  {600, 450, 0, 20}, {200, 450, 40, 0}, {400, 300, 0, 20}};
  for (const auto& p : placings) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    PlaceAt(p.x, p.y);
    WalkingFrame();
    EXPECT_EQ(input->GetMouseX(), p.x);
    EXPECT_EQ(input->GetMouseY(), p.y);
    const TurnFrames held = TurnUntilStill();
    EXPECT_EQ(held.left, p.left);
    EXPECT_EQ(held.right, p.right);
  }
  // Placed at the side, the pointer is put back to the middle once; placed again beside where
  // it was, it shows itself as placed: its positions stay its own and it is not warped again.
  PlaceAt(790, 300);
  WalkingFrame();
  EXPECT_EQ(Pointer().x, 400) << "put back to the middle";
  EXPECT_EQ(input->GetMouseX(), 790);
  EXPECT_EQ(TurnUntilStill().right, 39);
  PlaceAt(770, 320);
  WalkingFrame();
  EXPECT_EQ(input->GetMouseX(), 770);
  EXPECT_EQ(input->GetMouseY(), 320);
  const TurnFrames back = TurnUntilStill();
  EXPECT_EQ(back.left, 2) << "20 pixels from where it was placed, not 370 from the middle";
  EXPECT_EQ(back.right, 0);
  WalkingFrame();
  EXPECT_EQ(Pointer().x, 770) << "a placed pointer is not warped again";
  PlaceAt(500, 320);
  WalkingFrame();
  EXPECT_EQ(input->GetMouseX(), 500);
}

// Putting the pointer somewhere (play takes the mouse) sets the position at once; the warp's
// report is no movement, and a report made before the warp still is.
TEST_F(InputPointerTest, PuttingThePointerInTheMiddleIsNoMovement) {
  input->SetMouseMode(-1, 1, -1);
  PlaceAt(630, 519);  // the options screen's Resume Game
  WalkingFrame();
  int right = TurnsRight();
  PlaceAt(634, 519);  // still moving as the game takes the mouse
  input->SetMouseMode(400, -1, 300);
  EXPECT_EQ(input->GetMouseX(), 400);
  EXPECT_EQ(input->GetMouseY(), 300);
  WalkingFrame();
  EXPECT_TRUE(TurnsRight()) << "the movement before the warp";
  EXPECT_EQ(input->GetMouseX(), 400);
  EXPECT_EQ(input->GetMouseY(), 300);
  const TurnFrames held = TurnUntilStill();
  EXPECT_EQ(held.left, 0) << "the warp back to the middle turned the walker";
  EXPECT_EQ(right + held.right, 23) << "the 234 pixels moved, the warp's 234 back not";
  WalkingFrame();
  EXPECT_EQ(Pointer().x, 400);
  EXPECT_EQ(Pointer().y, 300);
  MoveBy(0, -20);
  WalkingFrame();
  EXPECT_EQ(input->GetMouseX(), 400);
  EXPECT_EQ(input->GetMouseY(), 280);
}

// A mouse's first report after a warp counts from the warp's target however far it went, also
// back the way the warp came (to the left after play took the pointer from START NEW GAME's
// (200, 417); on to the right after the pointer was put back from the side), and the pointer
// is still put back at the side after it: only a report beside where the pointer stood shows
// a placed pointer that came back.
TEST_F(InputPointerTest, AMousesFirstReportAfterAWarpGoesOnFromItsTarget) {
  const struct {
    const char* name;
    int fromX, fromY;  // where the pointer stood before the warp
    bool sideWarp;     // put back from the side (else play takes it and puts it in the middle)
    int moveX;         // the mouse's one report after the warp
  } cases[] = {{"a flick left after play took the pointer", 200, 417, false, -190},
               {"a flick right after play took the pointer", 600, 417, false, 190},
               {"a long flick right after the side", 760, 300, true, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceAt(c.fromX, c.fromY);
    Frame();
    if (c.sideWarp) {
      WalkingFrame();  // the hold begins
      WalkingFrame();
      ASSERT_EQ(Pointer().x, 400) << "put back from the side";
    } else {
      Frame();  // no hold: the pointer is a screen's cursor
      input->SetMouseMode(400, -1, 300);
      input->SetMouseMode(-1, 1, -1);
      WalkingFrame();
    }
    MoveBy(c.moveX, 0);
    WalkingFrame();
    const TurnFrames held = TurnUntilStill();
    EXPECT_EQ(c.moveX < 0 ? held.left : held.right, std::abs(c.moveX) / 10);
    EXPECT_EQ(c.moveX < 0 ? held.right : held.left, 0);
    // Pushed on to the side, the pointer is put back to the middle.
    for (int step = 0; step < 20 && Pointer().x != 400; ++step) {
      MoveBy(c.moveX < 0 ? -40 : 40, 0);
      WalkingFrame();
    }
    EXPECT_EQ(Pointer().x, 400) << "not put back at the side";
    TurnUntilStill();
    Frame();  // the hold ends
    Frame();
  }
}

// The window moved under a still pointer (Alt+Enter puts it at the display's corner, and back)
// turns nothing: the pointer's next report stands elsewhere in the window's pixels only
// because the window moved. The travel after it turns as before. An X server tells of the
// move before that report; the offscreen driver tells of none, so the test does.
TEST_F(InputPointerTest, AWindowMovedUnderAStillPointerTurnsNothing) {
  input->SetMouseMode(-1, 1, -1);
  PlaceAt(500, 300);
  WalkingFrame();
  TurnUntilStill();
  const struct {
    SDL_Point move;
    int flick;  // the travel after it
  } cases[] = {{{112, 84}, 190}, {{-112, -84}, -190}};
  for (const auto& [move, flick] : cases) {
    SCOPED_TRACE(std::to_string(move.x) + "," + std::to_string(move.y));
    const SDL_Point at = Pointer();
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_SetWindowPosition(sdlWindow, x + move.x, y + move.y);
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = SDL_GetWindowID(sdlWindow);
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    moved.window.data1 = x + move.x;
    moved.window.data2 = y + move.y;
    SDL_PushEvent(&moved);
    PlaceAt(at.x - move.x, at.y - move.y);  // where the still pointer now stands in the window
    WalkingFrame();
    const TurnFrames still = TurnUntilStill();
    EXPECT_EQ(still.left, 0);
    EXPECT_EQ(still.right, 0);
    MoveBy(flick, 0);
    WalkingFrame();
    const TurnFrames turned = TurnUntilStill();
    EXPECT_EQ(flick < 0 ? turned.left : turned.right, 19);
  }
}

// When the walking state stops asking, the pointer is put where the position says (the screens
// draw their cursor there); while the player is at another program the pointer is never moved.
TEST_F(InputPointerTest, TheHoldEndsWithThePointerAtThePositionAndNeverTakesAnothersPointer) {
  input->SetMouseMode(-1, 1, -1);
  for (int step = 0; step < 20; ++step) {
    MoveBy(40, 0);
    WalkingFrame();
  }
  ASSERT_EQ(input->GetMouseX(), 799);
  ASSERT_LT(Pointer().x, 799);
  Frame();  // no ask in the frame before
  Frame();
  EXPECT_EQ(Pointer().x, 799);
  EXPECT_EQ(input->GetMouseX(), 799);
  PlaceAt(300, 300);
  Frame();
  EXPECT_EQ(input->GetMouseX(), 300) << "without the hold the position is the pointer's";

  Attend(false);
  input->SetMouseMode(-1, 1, -1);
  for (int step = 0; step < 20; ++step) {
    MoveBy(40, 0);
    WalkingFrame();
  }
  EXPECT_EQ(Pointer().x, 799) << "not warped back while the player is elsewhere";
}

// A window manager's change can come while the pointer is not the program's to move (the
// window had lost the pointer or the keys for a moment): the pointer is put where the position
// says once the player is back at the window, not left for good where it stood.
TEST_F(InputPointerTest, AfterAWindowChangeThePointerIsPutRightOnceThePlayerIsBack) {
  SDL_SetWindowPosition(sdlWindow, 112, 84);
  input->SetMouseMode(400, 0, 300);  // free: the ship's steering and the screens' cursor
  Frame();
  Frame();
  Attend(false);
  SDL_SetWindowPosition(sdlWindow, 0, 0);
  SDL_SetWindowSize(sdlWindow, 1024, 768);
  Frame();
  Frame();
  EXPECT_EQ(input->GetMouseX(), 400);
  EXPECT_EQ(Pointer().x, 400) << "not moved while the player is elsewhere";
  Attend(true);
  Frame();
  EXPECT_EQ(Pointer().x, 512);
  EXPECT_EQ(Pointer().y, 384);
  Frame();
  EXPECT_EQ(input->GetMouseX(), 400);
  EXPECT_EQ(input->GetMouseY(), 300);
  SDL_SetWindowPosition(sdlWindow, 0, 0);
  SDL_SetWindowSize(sdlWindow, 800, 600);
}

// Full screen and back move the window and change its size while the pointer stands still:
// the position stays where it was on the 800 x 600 screen (the walking view's pitch, the ship's
// steering and the screens' cursor read it), the standing pointer's report at its window
// coordinates now is no movement, and the pointer is put where the position says in the
// window as it is now. A held mouse then steers on from there.
TEST_F(InputPointerTest, AWindowThatMovesAndChangesItsSizeKeepsThePositionOnTheScreen) {
  const struct {
    int x, y, width, height;  // the client's place and size
  } windows[] = {{0, 0, 1024, 768}, {112, 84, 800, 600}, {0, 0, 1600, 1200}, {112, 84, 800, 600}};
  for (const bool held : {true, false}) {
    SDL_SetWindowPosition(sdlWindow, 112, 84);
    SDL_SetWindowSize(sdlWindow, 800, 600);
    Frame();
    input->SetMouseMode(400, held ? 1 : 0, 300);  // the pointer put in the middle
    held ? WalkingFrame() : Frame();
    TurnUntilStill();
    for (const auto& w : windows) {
      SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height) + (held ? " held" : " free"));
      SDL_SetWindowPosition(sdlWindow, w.x, w.y);
      SDL_SetWindowSize(sdlWindow, w.width, w.height);
      held ? WalkingFrame() : Frame();
      EXPECT_EQ(input->GetMouseX(), 400);
      EXPECT_EQ(input->GetMouseY(), 300);
      PlaceAt(Pointer().x, Pointer().y);  // reported where it stands
      held ? WalkingFrame() : Frame();
      EXPECT_EQ(input->GetMouseX(), 400);
      EXPECT_EQ(input->GetMouseY(), 300);
      EXPECT_FALSE(TurnsLeft() || TurnsRight());
      EXPECT_EQ(TurnUntilStill().right, 0);
      EXPECT_EQ(Pointer().x, 400 * w.width / 800) << "put where the position says";
      EXPECT_EQ(Pointer().y, 300 * w.height / 600);
    }
  }
  // A held mouse moved a hundred pixels to the right on the larger window turns the walker.
  SDL_SetWindowPosition(sdlWindow, 0, 0);
  SDL_SetWindowSize(sdlWindow, 1024, 768);
  input->SetMouseMode(-1, 1, -1);
  WalkingFrame();
  PlaceAt(Pointer().x, Pointer().y);
  WalkingFrame();
  TurnUntilStill();
  WalkingFrame();
  PlaceAt(Pointer().x + 100, Pointer().y);
  WalkingFrame();
  EXPECT_TRUE(TurnsRight());
  EXPECT_EQ(TurnUntilStill().right, 10) << "a frame for each 10 pixels of the travel";
  SDL_SetWindowPosition(sdlWindow, 0, 0);
  SDL_SetWindowSize(sdlWindow, 800, 600);
}

// A mouse moved just before the window changed, with both told in one frame: the movement
// counts in the window it was made in. Read against the window as it is after the change, the
// report before it counted the difference of the two windows' coordinates as travel, or, as
// here, where the pointer goes along with the window, lost the travel.
TEST_F(InputPointerTest, MovementJustBeforeTheWindowChangedCountsInTheWindowItWasMadeIn) {
  SDL_SetWindowPosition(sdlWindow, 112, 84);
  input->SetMouseMode(400, 1, 300);
  WalkingFrame();
  PlaceAt(400, 300);
  WalkingFrame();
  TurnUntilStill();
  WalkingFrame();
  PlaceAt(440, 300);  // in the 800 x 600 window
  SDL_SetWindowPosition(sdlWindow, 0, 0);
  SDL_SetWindowSize(sdlWindow, 1024, 768);
  WalkingFrame();
  EXPECT_TRUE(TurnsRight());
  EXPECT_EQ(TurnUntilStill().right, 4) << "a frame for each 10 pixels of the travel";
  EXPECT_EQ(input->GetMouseX(), 440);
  SDL_SetWindowPosition(sdlWindow, 0, 0);
  SDL_SetWindowSize(sdlWindow, 800, 600);
}

}  // namespace
