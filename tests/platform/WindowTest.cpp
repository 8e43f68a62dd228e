// The platform window on SDL's offscreen driver: creation messages, the procedure chain,
// destruction, painting marks, and SDL events turned into messages by the pump.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"

using namespace platform;

namespace {

// One call that reached RecordingProc, kept whole so tests can check a message's parameters as
// well as its place in the order of arrival.
struct Record {
  WindowHandle window;
  uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
};

// Shared by every test in the file; ResetRecorder and the fixture's SetUp clear it, so each test
// compares only the messages its own steps caused.
std::vector<Record> g_records;
// Each WM_COPYDATA payload is copied out here, because the CopyDataStruct lives only during the
// call.
std::vector<std::string> g_copyData;
// The answer RecordingProc gives to WM_NCCREATE. With 1, creation goes on; with 0, CreateAppWindow
// gives null after that single message (RefusedCreationGivesNoWindow).
LRESULT g_ncCreateAnswer = 1;
// The answer to WM_CREATE: 0 lets the window live, while -1 makes creation fail after the window
// has been torn down with its destroy messages.
LRESULT g_createAnswer = 0;
void* g_createParams = nullptr;

// Records before answering, so messages passed on to DefWindowProc are counted too. WM_CLOSE
// answers 0 and keeps the window, where the default would destroy it (DefaultProcedureAnswers).
LRESULT RecordingProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  g_records.push_back({window, message, wParam, lParam});
  switch (message) {
    case WM_NCCREATE:
      // For WM_NCCREATE, lParam points at the CreateStruct, which is only read here while the call
      // lasts; the pointer it carries is kept.
      g_createParams = reinterpret_cast<CreateStruct*>(lParam)->createParams;
      return g_ncCreateAnswer;
    case WM_CREATE:
      return g_createAnswer;
    case WM_CLOSE:
      return 0;  // the application decides when to destroy
    case WM_COPYDATA: {
      const auto* copy = reinterpret_cast<const CopyDataStruct*>(lParam);
      // The string is built from pointer and cbData, not from a terminating NUL. Embedded or
      // trailing zero bytes therefore survive, and the datagram test compares all 15 bytes.
      g_copyData.emplace_back(static_cast<const char*>(copy->lpData), copy->cbData);
      return 1;
    }
    default:
      // Everything else takes the default path, so a WM_PAINT that reaches here clears the
      // window's paint mark, as the default does.
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Drops the parameters so that whole sequences compare with a single vector equality.
std::vector<uint32_t> MessagesOf(const std::vector<Record>& records) {
  std::vector<uint32_t> out;
  for (const Record& r : records) out.push_back(r.message);
  return out;
}

// Every message the pump has now, taken out and not dispatched.
std::vector<Message> TakeAll() {
  // PeekMessage with true removes what it returns, including a pending paint. The loop stops once
  // nothing at all is waiting. The copy-data test shows that datagrams still reach the procedure
  // while this drains.
  std::vector<Message> out;
  Message m;
  while (PeekMessage(&m, true)) out.push_back(m);
  return out;
}

// Puts the answers back to 1 and 0, so a refusal set by one case or test cannot refuse the next
// window.
void ResetRecorder() {
  g_records.clear();
  g_copyData.clear();
  g_ncCreateAnswer = 1;
  g_createAnswer = 0;
  g_createParams = nullptr;
}

// Only the title and the procedure are set. The creation test shows that the remaining defaults
// give an 800 by 600 client.
WindowParams TestParams() {
  WindowParams params;
  params.title = "Orbitane test";
  params.procedure = &RecordingProc;
  return params;
}

class PlatformWindowTest : public ::testing::Test {
 protected:
  // Each test starts with a live window, an empty queue and no records. The creation messages are
  // drained, the rest of the queue cleared, and the records forgotten last, because creation
  // itself recorded WM_NCCREATE through WM_ACTIVATE.
  void SetUp() override {
    ResetRecorder();
    window_ = CreateAppWindow(TestParams());
    ASSERT_NE(window_, nullptr);
    TakeAll();
    ClearMessageQueue();
    g_records.clear();
  }
  void TearDown() override {
    // DestroyWindow clears the handle it is given, so a test that destroyed window_ through it
    // leaves null here and nothing is destroyed twice.
    if (window_ != nullptr) DestroyWindow(window_);
    ClearMessageQueue();
  }

  // Pushed events carry this id so that the pump routes them to window_ and no other window.
  uint32_t SdlId() const { return SDL_GetWindowID(static_cast<SDL_Window*>(NativeWindow(window_))); }

  // The scancode is derived from the keycode, and a nonzero repeat marks an auto-repeated press.
  // An ASSERT inside this helper ends only the helper, not the calling test.
  void PushKey(uint32_t type, SDL_Keycode key, uint16_t mod, uint8_t repeat = 0) const {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SdlId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushWindowEvent(uint8_t event, int data1 = 0, int data2 = 0) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SdlId();
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushText(const char* utf8) const {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SdlId();
    // Copies at most size - 1 bytes into the zeroed event, so the text always ends in a NUL;
    // longer input is cut short.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  WindowHandle window_ = nullptr;
};

// The windows the creation hook saw, and how many records existed at its last call.
struct HookLog {
  std::vector<WindowHandle> windows;
  size_t recordsSeen = 0;
};

// user is the HookLog given at registration. Taking g_records' size here shows whether any message
// reached the procedure before the hook ran.
void RecordHook(WindowHandle window, void* user) {
  auto* log = static_cast<HookLog*>(user);
  log->windows.push_back(window);
  log->recordsSeen = g_records.size();
}

}  // namespace

// ---------------------------------------------------------------- creation and destruction

TEST(PlatformWindowCreate, HookRunsFirstThenCreationMessagesInOrder) {
  ResetRecorder();
  HookLog hook;
  // The hook is registered around this one creation and removed at once, so windows made by other
  // tests never call it with a HookLog that has gone out of scope.
  AddCreateWindowCallback(&RecordHook, &hook);
  WindowParams params = TestParams();
  int owner = 0;
  params.createParams = &owner;
  WindowHandle window = CreateAppWindow(params);
  RemoveCreateWindowCallback(&RecordHook, &hook);
  ASSERT_NE(window, nullptr);

  ASSERT_EQ(hook.windows.size(), 1u);
  EXPECT_EQ(hook.windows[0], window);
  EXPECT_EQ(hook.recordsSeen, 0u) << "the hook sees the window before its first message";
  EXPECT_EQ(g_createParams, &owner);
  // WM_SIZE carries the client size packed as MakeLParam(800, 600), and WM_ACTIVATE carries
  // WA_ACTIVE in wParam.
  const std::vector<uint32_t> expected = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_ACTIVATE};
  EXPECT_EQ(MessagesOf(g_records), expected);
  EXPECT_EQ(g_records[2].lParam, MakeLParam(800, 600));
  EXPECT_EQ(g_records[3].wParam, WA_ACTIVE);

  Rect client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.Width(), 800);
  EXPECT_EQ(client.Height(), 600);
  EXPECT_EQ(MainWindow(), window);
  // The first window becomes the main window and binds the program socket; destroying it unbinds
  // the socket (checked after the destruction below).
  EXPECT_TRUE(IsProgramSocketBound()) << "the main window brings the program socket";

  g_records.clear();
  // A copy is destroyed because DestroyWindow nulls its argument; the original value is kept to
  // probe the dead handle afterwards.
  WindowHandle handle = window;
  ASSERT_TRUE(DestroyWindow(handle));
  EXPECT_EQ(handle, nullptr);
  // Destruction first deactivates the window (WA_INACTIVE), then sends the two destroy messages.
  const std::vector<uint32_t> destroyed = {WM_ACTIVATE, WM_DESTROY, WM_NCDESTROY};
  EXPECT_EQ(MessagesOf(g_records), destroyed);
  EXPECT_EQ(g_records[0].wParam, WA_INACTIVE);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(DestroyWindow(window)) << "a dead handle is refused";
  // A message sent to a dead handle answers 0.
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsProgramSocketBound());
}

TEST(PlatformWindowCreate, RefusedCreationGivesNoWindow) {
  struct Case {
    LRESULT ncCreate;
    LRESULT create;
    std::vector<uint32_t> messages;
  };
  // Refusal at WM_NCCREATE stops at once. Refusal at WM_CREATE skips WM_SIZE but still deactivates
  // and destroys the half-made window.
  const Case cases[] = {
      {0, 0, {WM_NCCREATE}},
      {1, -1, {WM_NCCREATE, WM_CREATE, WM_ACTIVATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    ResetRecorder();
    g_ncCreateAnswer = c.ncCreate;
    g_createAnswer = c.create;
    EXPECT_EQ(CreateAppWindow(TestParams()), nullptr);
    EXPECT_EQ(MessagesOf(g_records), c.messages);
    EXPECT_EQ(MainWindow(), nullptr);
  }
  // Clears the -1 left by the last case so that it does not outlive the test.
  ResetRecorder();
}

TEST_F(PlatformWindowTest, CentringUsesTheScreenSize) {
  int32_t screenWidth = 0, screenHeight = 0;
  ASSERT_TRUE(GetScreenSize(&screenWidth, &screenHeight));
  ASSERT_TRUE(CenterWindow(window_));
  Rect frame;
  ASSERT_TRUE(GetWindowRect(window_, &frame));
  // With a screen 1920 wide and a frame 800 wide, for example, the left edge lands at (1920 - 800)
  // / 2 = 560.
  EXPECT_EQ(frame.left, (screenWidth - frame.Width()) / 2);
  EXPECT_EQ(frame.top, (screenHeight - frame.Height()) / 2);
  Point origin;
  ASSERT_TRUE(ClientToScreen(window_, &origin));
  // The client's origin lies inside the frame, so in screen coordinates it sits at or right of the
  // frame's left edge.
  EXPECT_GE(origin.x, frame.left);
}

// ---------------------------------------------------------------- procedure chain

namespace {
// The procedure the subclass replaced; SubclassProc forwards everything it does not consume to it,
// keeping the chain going.
WindowProcedure g_previous = nullptr;
std::vector<uint32_t> g_subclassSeen;
LRESULT SubclassProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  g_subclassSeen.push_back(message);
  // Answered here, so WM_USER + 1 never reaches RecordingProc while the subclass is in place.
  if (message == WM_USER + 1) return 77;  // consumed here
  return g_previous(window, message, wParam, lParam);
}
}  // namespace

TEST_F(PlatformWindowTest, SubclassSeesMessagesFirstAndCanBeRestored) {
  g_subclassSeen.clear();
  g_previous = SetWindowProcedure(window_, &SubclassProc);
  EXPECT_EQ(g_previous, &RecordingProc);
  EXPECT_EQ(GetWindowProcedure(window_), &SubclassProc);

  EXPECT_EQ(SendMessage(window_, WM_USER + 1, 0, 0), 77);
  SendMessage(window_, WM_USER + 2, 5, 6);
  EXPECT_EQ(g_subclassSeen, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(MessagesOf(g_records), (std::vector<uint32_t>{WM_USER + 2}));

  // SetWindowProcedure returns the procedure it replaces, so putting back g_previous hands back
  // SubclassProc.
  EXPECT_EQ(SetWindowProcedure(window_, g_previous), &SubclassProc);
  SendMessage(window_, WM_USER + 1, 0, 0);
  // The records now hold two entries: WM_USER + 2 from before and WM_USER + 1, which goes straight
  // to RecordingProc.
  EXPECT_EQ(g_subclassSeen.size(), 2u) << "restored: the subclass is out of the chain";
  EXPECT_EQ(g_records.size(), 2u);
}

TEST_F(PlatformWindowTest, DefaultProcedureAnswers) {
  EXPECT_EQ(DefWindowProc(window_, WM_NCCREATE, 0, 0), 1);
  EXPECT_EQ(DefWindowProc(window_, WM_ERASEBKGND, 0, 0), 1);
  // The low word of lParam is the hit-test code: HTCLIENT answers 1, and code 2 answers 0.
  EXPECT_EQ(DefWindowProc(window_, WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(DefWindowProc(window_, WM_SETCURSOR, 0, MakeLParam(2, WM_MOUSEMOVE)), 0);
  InvalidateRect(window_);
  // The default WM_PAINT clears the paint mark set just above.
  EXPECT_EQ(DefWindowProc(window_, WM_PAINT, 0, 0), 0);
  EXPECT_FALSE(IsPaintPending(window_));
  EXPECT_EQ(DefWindowProc(window_, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window_)) << "the default for WM_CLOSE destroys the window";
  // The window is already gone, so TearDown must not destroy it again.
  window_ = nullptr;
}

// ---------------------------------------------------------------- painting and the queue

TEST_F(PlatformWindowTest, InvalidatedWindowGetsOnePaintAfterQueuedMessages) {
  // A paint is a mark on the window, not a queued message. It comes out after the posted WM_USER
  // and only once.
  InvalidateRect(window_);
  PostMessage(window_, WM_USER, 1, 2);
  const std::vector<Message> taken = TakeAll();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_USER);
  EXPECT_EQ(taken[1].message, WM_PAINT);
  EXPECT_TRUE(TakeAll().empty());

  InvalidateRect(window_);
  Message peeked;
  // Peeking without removal returns the same pending paint twice.
  ASSERT_TRUE(PeekMessage(&peeked, false));
  ASSERT_TRUE(PeekMessage(&peeked, false));
  EXPECT_EQ(peeked.message, WM_PAINT) << "peeking leaves the paint pending";
  // UpdateWindow sends the paint to the procedure, where the default clears the mark, so no later
  // peek finds anything.
  ASSERT_TRUE(UpdateWindow(window_));
  EXPECT_EQ(MessagesOf(g_records), (std::vector<uint32_t>{WM_PAINT}));
  EXPECT_FALSE(PeekMessage(&peeked, false));
}

TEST_F(PlatformWindowTest, QuitComesAfterQueuedMessagesAndEndsGetMessage) {
  PostMessage(window_, WM_USER, 0, 0);
  // The quit is taken only after WM_USER, which was queued before it, and its wParam carries the
  // 3.
  PostQuitMessage(3);
  Message m;
  EXPECT_EQ(GetMessage(&m, 0), 1);
  EXPECT_EQ(m.message, WM_USER);
  // WM_USER passes through RecordingProc to DefWindowProc, which answers 0.
  EXPECT_EQ(DispatchMessage(m), 0);
  // GetMessage returns 0 for WM_QUIT, the signal to end a message loop.
  EXPECT_EQ(GetMessage(&m, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(GetMessage(&m, 1), 1);
  EXPECT_EQ(m.message, WM_NULL) << "an empty queue times out with WM_NULL";
}

TEST_F(PlatformWindowTest, MessagesOfADestroyedWindowAreDropped) {
  PostMessage(window_, WM_USER, 0, 0);
  // The queued WM_USER goes with the window, and window_ is null afterwards, so the later post
  // finds no window and is refused.
  DestroyWindow(window_);
  EXPECT_TRUE(TakeAll().empty());
  EXPECT_FALSE(PostMessage(window_, WM_USER, 0, 0));
}

// ---------------------------------------------------------------- SDL events

TEST_F(PlatformWindowTest, KeyEventsBecomeVirtualKeyMessagesOnce) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    uint16_t mod;
    std::vector<std::pair<uint32_t, WPARAM>> messages;
  };
  // Enter and Backspace add WM_CHAR 13 and 8 between down and up, while a letter adds none here.
  // With either Alt, keys become WM_SYSKEYDOWN and WM_SYSKEYUP and carry no character. A key with
  // no virtual key gives nothing.
  const Case cases[] = {
      {"letter", SDLK_a, KMOD_NONE, {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}},
      {"F11", SDLK_F11, KMOD_NONE, {{WM_KEYDOWN, VK_F11}, {WM_KEYUP, VK_F11}}},
      {"Enter", SDLK_RETURN, KMOD_NONE, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_KEYUP, VK_RETURN}}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}, {WM_KEYUP, VK_BACK}}},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, {{WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSKEYUP, VK_RETURN}}},
      {"Alt+Left", SDLK_LEFT, KMOD_RALT, {{WM_SYSKEYDOWN, VK_LEFT}, {WM_SYSKEYUP, VK_LEFT}}},
      {"no virtual key", SDLK_UNDO, KMOD_NONE, {}},
  };
  // Each case pushes a press and a release and drains everything before the next case, so one
  // case's messages never mix with another's.
  for (const Case& c : cases) {
    PushKey(SDL_KEYDOWN, c.key, c.mod);
    PushKey(SDL_KEYUP, c.key, c.mod);
    std::vector<std::pair<uint32_t, WPARAM>> got;
    for (const Message& m : TakeAll())
      if (m.message != WM_PAINT) {
        EXPECT_EQ(m.window, window_) << c.what;
        got.emplace_back(m.message, m.wParam);
      }
    EXPECT_EQ(got, c.messages) << c.what;
  }
}

TEST_F(PlatformWindowTest, KeyMessageBitsCarryAltRepeatAndRelease) {
  PushKey(SDL_KEYDOWN, SDLK_x, KMOD_LALT, 1);
  PushKey(SDL_KEYUP, SDLK_x, KMOD_NONE);
  const std::vector<Message> taken = TakeAll();
  ASSERT_EQ(taken.size(), 2u);
  const auto down = static_cast<uint32_t>(taken[0].lParam);
  const auto up = static_cast<uint32_t>(taken[1].lParam);
  // The down was pushed with left Alt and repeat 1, the up with no modifiers, so only the down
  // carries the Alt bit and only the up carries the release bit.
  EXPECT_NE(down & KF_ALTDOWN_BIT, 0u);
  EXPECT_NE(down & KF_REPEAT_BIT, 0u);
  EXPECT_EQ(down & KF_UP_BIT, 0u);
  EXPECT_EQ(up & KF_ALTDOWN_BIT, 0u);
  EXPECT_NE(up & KF_UP_BIT, 0u);
  // The low 16 bits of lParam hold the repeat count: 1 for this down.
  EXPECT_EQ(down & 0xFFFF, 1u) << "repeat count";
}

// Each decoded character at or below 0xFF becomes one WM_CHAR with that value; higher characters
// give no message.
TEST_F(PlatformWindowTest, TextInputArrivesAsLatin1Characters) {
  PushText("a\xC3\xA9\xE2\x82\xAC!");  // a, é, € (dropped), !
  std::vector<WPARAM> chars;
  for (const Message& m : TakeAll())
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xE9, '!'}));
}

// The pump tracks whether the window is active, so the cases depend on running in order. A second
// loss or gain gives no message, SHOWN while active gives none, and SHOWN after a minimise
// reactivates the window.
TEST_F(PlatformWindowTest, WindowEventsBecomeMessagesOnce) {
  struct Case {
    const char* what;
    std::vector<uint8_t> events;
    std::vector<std::pair<uint32_t, WPARAM>> messages;
  };
  const Case cases[] = {
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, {{WM_ACTIVATE, WA_INACTIVE}}},
      {"lost again", {SDL_WINDOWEVENT_FOCUS_LOST}, {}},
      {"gained twice", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}, {{WM_ACTIVATE, WA_ACTIVE}}},
      {"shown while active", {SDL_WINDOWEVENT_SHOWN}, {}},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {{WM_ACTIVATE, WA_INACTIVE}}},
      {"shown", {SDL_WINDOWEVENT_SHOWN}, {{WM_ACTIVATE, WA_ACTIVE}}},
      {"close", {SDL_WINDOWEVENT_CLOSE}, {{WM_CLOSE, 0}}},
      {"exposed", {SDL_WINDOWEVENT_EXPOSED}, {{WM_PAINT, 0}}},
  };
  for (const Case& c : cases) {
    for (uint8_t e : c.events) PushWindowEvent(e);
    std::vector<std::pair<uint32_t, WPARAM>> got;
    for (const Message& m : TakeAll()) got.emplace_back(m.message, m.wParam);
    EXPECT_EQ(got, c.messages) << c.what;
  }
}

TEST_F(PlatformWindowTest, SizeChangeGivesSizeThenPaint) {
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  const std::vector<Message> taken = TakeAll();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_SIZE);
  // WM_SIZE packs the new client size into lParam, which is unpacked here; a paint follows for the
  // resized client.
  EXPECT_EQ(XFromLParam(taken[0].lParam), 640);
  EXPECT_EQ(YFromLParam(taken[0].lParam), 480);
  EXPECT_EQ(taken[1].message, WM_PAINT);
}

TEST_F(PlatformWindowTest, ClosingTheLastWindowGivesOneClose) {
  // A close event followed by SDL_QUIT yields a single WM_CLOSE, not two.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  std::vector<uint32_t> got;
  for (const Message& m : TakeAll()) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<uint32_t>{WM_CLOSE}));

  ASSERT_EQ(SDL_PushEvent(&quit), 1);  // a quit on its own (a signal) closes the main window too
  got.clear();
  for (const Message& m : TakeAll()) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<uint32_t>{WM_CLOSE}));
}

TEST_F(PlatformWindowTest, MouseEventsCarryClientCoordinates) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SdlId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 12;
  e.button.y = 34;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SdlId();
  e.motion.x = 300;
  e.motion.y = 200;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  const std::vector<Message> taken = TakeAll();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_LBUTTONDOWN);
  // Button and motion positions arrive in lParam as client coordinates, packed by MakeLParam.
  EXPECT_EQ(taken[0].lParam, MakeLParam(12, 34));
  EXPECT_EQ(taken[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(taken[1].lParam, MakeLParam(300, 200));
}

TEST_F(PlatformWindowTest, DatagramsOnTheProgramSocketReachTheProcedureAsCopyData) {
  ASSERT_TRUE(IsProgramSocketBound());
  const std::string folder = RuntimeSocketFolder();
  // The process id keeps the path unique, so the program sees a distinct sender address.
  const std::string viewerPath = folder + "/test-copydata-" + std::to_string(getpid());
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, viewerPath.c_str(), sizeof(addr.sun_path) - 1);
  // Removes a file left by an earlier run at this path; bind on an existing socket path fails with
  // EADDRINUSE.
  unlink(viewerPath.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  sockaddr_un program{};
  program.sun_family = AF_UNIX;
  const std::string programPath = folder + "/" + ProgramSocketName();
  std::strncpy(program.sun_path, programPath.c_str(), sizeof(program.sun_path) - 1);
  // The explicit length of 15 keeps the trailing NUL, which the C-string constructor would stop
  // before.
  const std::string text("[set]gravity=9\0", 15);
  ASSERT_EQ(sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&program), sizeof(program)),
            static_cast<ssize_t>(text.size()));

  // The datagram arrives asynchronously, so the pump is drained up to 100 times with 10 ms sleeps
  // (about a second) until the payload shows up.
  for (int i = 0; i < 100 && g_copyData.empty(); ++i) {
    TakeAll();
    if (g_copyData.empty()) usleep(10000);
  }
  // The socket and its file are cleaned up before the asserts, so a failure leaves nothing behind
  // in the folder.
  close(fd);
  unlink(viewerPath.c_str());
  ASSERT_EQ(g_copyData.size(), 1u);
  EXPECT_EQ(g_copyData[0], text);
  EXPECT_EQ(MessagesOf(g_records), (std::vector<uint32_t>{WM_COPYDATA}));
}

// ---------------------------------------------------------------- surface, cursor, clipboard

TEST_F(PlatformWindowTest, SurfaceFillPictureAndText) {
  ASSERT_TRUE(FillWindowRect(window_, Rect{0, 0, 800, 600}, 0x000000));
  // Starts at 1 so that a read which wrote nothing could not pass as black.
  uint32_t pixel = 1;
  ASSERT_TRUE(ReadWindowPixel(window_, 10, 10, &pixel));
  EXPECT_EQ(pixel, 0x000000u);

  // A 2 by 1 picture, red then blue, stretched over the left 100 by 50.
  const uint8_t picture[] = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
  // The pitch of 6 is 2 pixels times 3 bytes. Over 100 pixels, columns 0 to 49 come from the first
  // pixel and 50 to 99 from the second; x 10 is red, x 90 blue, and x 150 is outside and stays
  // black.
  ASSERT_TRUE(StretchPicture(window_, picture, 2, 1, 6, Rect{0, 0, 100, 50}));
  ASSERT_TRUE(ReadWindowPixel(window_, 10, 25, &pixel));
  EXPECT_EQ(pixel, 0xFF0000u);
  ASSERT_TRUE(ReadWindowPixel(window_, 90, 25, &pixel));
  EXPECT_EQ(pixel, 0x0000FFu);
  ASSERT_TRUE(ReadWindowPixel(window_, 150, 25, &pixel));
  EXPECT_EQ(pixel, 0x000000u);

  // "I" centred in a box: its middle column lies on the box's centre line.
  const Rect box{200, 100, 300, 140};
  ASSERT_TRUE(DrawWindowText(window_, box, "I", 0xFFFFFF, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  // Centring puts the glyph's left edge at box.left + (100 - width) / 2; with a width of 6, for
  // example, that is 247, and the probe is at 249.
  const int x = box.left + (box.Width() - WindowTextWidth("I")) / 2 + 2;
  const int y = box.top + (box.Height() - WindowTextHeight()) / 2 + 3;
  ASSERT_TRUE(ReadWindowPixel(window_, x, y, &pixel));
  EXPECT_EQ(pixel, 0xFFFFFFu);
  ASSERT_TRUE(ReadWindowPixel(window_, x - 2, y, &pixel));
  EXPECT_EQ(pixel, 0x000000u);

  // Text is clipped to its box: nothing lands right of it.
  ASSERT_TRUE(DrawWindowText(window_, Rect{400, 300, 403, 310}, "MMMM", 0xFFFFFF, DT_LEFT));
  // The box ends at x 403, so column 405 must keep the background even though "MMMM" is wider.
  ASSERT_TRUE(ReadWindowPixel(window_, 405, 301, &pixel));
  EXPECT_EQ(pixel, 0x000000u);
  // Column 800 is one past the last column of the 800-wide client, so the read is refused.
  EXPECT_FALSE(ReadWindowPixel(window_, 800, 0, &pixel));
  // Two pixels need 6 bytes per row, so a pitch of 3 is refused.
  EXPECT_FALSE(StretchPicture(window_, picture, 2, 1, 3, Rect{0, 0, 10, 10})) << "pitch too small";
}

TEST_F(PlatformWindowTest, ClipboardKeepsLatin1Text) {
  // The 0xE9 byte round-trips unchanged through the clipboard.
  ASSERT_TRUE(SetClipboardText("caf\xE9 5"));
  EXPECT_EQ(GetClipboardText(), "caf\xE9 5");
}

TEST_F(PlatformWindowTest, ArrowExistsAndClipIsInClientCoordinates) {
  EXPECT_NE(ArrowCursor(), nullptr) << "null would mean a hidden pointer";
  Point origin;
  ClientToScreen(window_, &origin);
  // ClipCursor takes screen coordinates; SDL holds the rectangle relative to the client, so it
  // reports x 10 and width 110 - 10 = 100.
  const Rect clip{origin.x + 10, origin.y + 10, origin.x + 110, origin.y + 60};
  EXPECT_TRUE(ClipCursor(&clip));
  const SDL_Rect* applied = SDL_GetWindowMouseRect(static_cast<SDL_Window*>(NativeWindow(window_)));
  ASSERT_NE(applied, nullptr);
  EXPECT_EQ(applied->x, 10);
  EXPECT_EQ(applied->w, 100);
  // Passing null releases the pointer, and SDL then reports no rectangle.
  EXPECT_TRUE(ClipCursor(nullptr));
  EXPECT_EQ(SDL_GetWindowMouseRect(static_cast<SDL_Window*>(NativeWindow(window_))), nullptr);
}

// The X server refuses pointer barriers off the screen's coordinates (below 0, above 32767):
// the confinement laid is the part of the one asked that lies within the client and on them,
// none when nothing does, and it is laid again as the window moves.
TEST_F(PlatformWindowTest, AConfinementIsLaidOnlyWithinTheScreensCoordinates) {
  // Worked cases: a client at -1,-1 asking for all of itself spans screen -1 to 799; the part
  // below 0 is cut, leaving client x 1, width 799. At 32000, the right edge at 32800 stops at
  // 32767, giving width 767. At -300, asking 0 to 200 lies wholly below 0, so nothing is laid.
  SDL_Window* sdl = static_cast<SDL_Window*>(NativeWindow(window_));
  const struct {
    int x, y;           // the client's place on the screen
    Rect asked;         // in client coordinates
    bool laid;
    SDL_Rect expected;  // in client coordinates
  } cases[] = {
      {100, 50, {0, 0, 800, 600}, true, {0, 0, 800, 600}},
      {100, 50, {10, 20, 110, 220}, true, {10, 20, 100, 200}},
      {100, 50, {-30, -40, 900, 700}, true, {0, 0, 800, 600}},
      {-1, -1, {0, 0, 800, 600}, true, {1, 1, 799, 599}},
      {-300, 20, {0, 0, 800, 600}, true, {300, 0, 500, 600}},
      {-300, 20, {0, 0, 200, 600}, false, {}},
      {-900, 0, {0, 0, 800, 600}, false, {}},
      {32000, 0, {0, 0, 800, 600}, true, {0, 0, 767, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " asked " + std::to_string(c.asked.left) + "," +
                 std::to_string(c.asked.top) + "," + std::to_string(c.asked.right) + "," + std::to_string(c.asked.bottom));
    SDL_SetWindowPosition(sdl, c.x, c.y);
    // The asked rectangle is shifted by the client's screen place, since ClipCursor expects screen
    // coordinates.
    const Rect screen{c.asked.left + c.x, c.asked.top + c.y, c.asked.right + c.x, c.asked.bottom + c.y};
    EXPECT_TRUE(ClipCursor(&screen));
    const SDL_Rect* laid = SDL_GetWindowMouseRect(sdl);
    ASSERT_EQ(laid != nullptr, c.laid);
    if (laid == nullptr) continue;
    EXPECT_EQ(laid->x, c.expected.x);
    EXPECT_EQ(laid->y, c.expected.y);
    EXPECT_EQ(laid->w, c.expected.w);
    EXPECT_EQ(laid->h, c.expected.h);
  }
  // Moved back onto the screen, the window holds the pointer in all of the client again.
  const Rect whole{-1, -1, 799, 599};
  SDL_SetWindowPosition(sdl, -1, -1);
  ASSERT_TRUE(ClipCursor(&whole));
  SDL_SetWindowPosition(sdl, 40, 30);
  // The move is also pushed as an event and pumped, which gives the pump its chance to lay the
  // confinement again.
  PushWindowEvent(SDL_WINDOWEVENT_MOVED, 40, 30);
  TakeAll();
  const SDL_Rect* laid = SDL_GetWindowMouseRect(sdl);
  ASSERT_NE(laid, nullptr);
  EXPECT_EQ(laid->x, 0);
  EXPECT_EQ(laid->y, 0);
  EXPECT_EQ(laid->w, 800);
  EXPECT_EQ(laid->h, 600);
  EXPECT_TRUE(ClipCursor(nullptr));
  EXPECT_EQ(SDL_GetWindowMouseRect(sdl), nullptr);
}

// The pointer goes where it is put, also while it is confined, and stays confined after.
TEST_F(PlatformWindowTest, APointerIsPutAtAClientPointAlsoWhileConfined) {
  SDL_Window* sdl = static_cast<SDL_Window*>(NativeWindow(window_));
  Point origin;
  ClientToScreen(window_, &origin);
  const Rect clip{origin.x, origin.y, origin.x + 800, origin.y + 600};
  ASSERT_TRUE(ClipCursor(&clip));
  // WarpCursor takes client coordinates, and SDL_GetMouseState reports the same point relative to
  // the window.
  ASSERT_TRUE(WarpCursor(window_, 123, 456));
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  // The confinement is still in place after the warp, with its rectangle unchanged.
  const SDL_Rect* kept = SDL_GetWindowMouseRect(sdl);
  ASSERT_NE(kept, nullptr) << "the confinement was not put back";
  EXPECT_EQ(kept->x, 0);
  EXPECT_EQ(kept->w, 800);
  EXPECT_EQ(kept->h, 600);
  EXPECT_TRUE(ClipCursor(nullptr));
  ASSERT_TRUE(WarpCursor(window_, 7, 8));
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(SDL_GetWindowMouseRect(sdl), nullptr) << "an unconfined pointer stays free";
  // With no window there is no client to warp into, so the call is refused.
  EXPECT_FALSE(WarpCursor(nullptr, 1, 1));
}

TEST(PlatformDesktop, FixedSettings) {
  EXPECT_EQ(DoubleClickTime(), 500u);
  // Indices 25, 31 and -1 all answer 0, the same value as the window-text colour.
  EXPECT_EQ(SystemColor(25), 0u);
  EXPECT_EQ(SystemColor(31), 0u);
  EXPECT_EQ(SystemColor(-1), 0u);
  EXPECT_EQ(SystemColor(COLOR_WINDOWTEXT), 0x000000u);
  // Only these two named colours are checked: window text is black and the window background is
  // white.
  EXPECT_EQ(SystemColor(COLOR_WINDOW), 0xFFFFFFu);
}
