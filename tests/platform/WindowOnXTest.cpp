// The platform window on a real X server (platform.WindowOnAnXServer runs these cases under an
// X server of their own; elsewhere they skip): a request the server refuses is a log line and
// the program goes on, and the pointer's confinement holds it in the client where the server
// has the window, also at the screen's corner.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"
#include "tests/support/LogCapture.h"

using namespace platform;

namespace {

LRESULT PlainProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class PlatformOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowParams params;
    params.title = "Orbitane X test";
    params.procedure = &PlainProc;
    window_ = CreateAppWindow(params);
    ASSERT_NE(window_, nullptr);
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "needs an X server";
    sdl_ = static_cast<SDL_Window*>(NativeWindow(window_));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdl_, &info));
    display_ = info.info.x11.display;
    ASSERT_TRUE(x11_.Open("libX11.so.6"));
    sync_ = reinterpret_cast<decltype(&::XSync)>(x11_.Symbol("XSync"));
    ASSERT_NE(sync_, nullptr);
  }
  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
    ClearMessageQueue();
  }

  WindowHandle window_ = nullptr;
  SDL_Window* sdl_ = nullptr;
  Display* display_ = nullptr;
  DynamicLibrary x11_;
  decltype(&::XSync) sync_ = nullptr;
};

TEST_F(PlatformOnX, ARefusedRequestIsALogLineAndTheProgramGoesOn) {
  auto destroy = reinterpret_cast<decltype(&::XDestroyWindow)>(x11_.Symbol("XDestroyWindow"));
  ASSERT_NE(destroy, nullptr);
  LogCapture log;
  destroy(display_, 0x1FFFFFFF);  // no such window
  sync_(display_, False);
  EXPECT_TRUE(log.Contains("PlatformWindow::OnXError The X server refused request 4.0 (BadWindow, error 3"));
  // Still talking to the server.
  EXPECT_TRUE(ShowWindow(window_, true));
  sync_(display_, False);
}

// The pointer pushed far to the right and down, as a mouse moves it (relative motion, which
// barriers stop; a placed pointer they do not), comes to rest at the screen point given back.
SDL_Point PushedFarFrom(DynamicLibrary& x11, DynamicLibrary& xtest, Display* display, int fromX, int fromY) {
  auto root = reinterpret_cast<decltype(&::XDefaultRootWindow)>(x11.Symbol("XDefaultRootWindow"))(display);
  auto warp = reinterpret_cast<decltype(&::XWarpPointer)>(x11.Symbol("XWarpPointer"));
  auto query = reinterpret_cast<decltype(&::XQueryPointer)>(x11.Symbol("XQueryPointer"));
  auto sync = reinterpret_cast<decltype(&::XSync)>(x11.Symbol("XSync"));
  using FakeRelativeMotion = int (*)(Display*, int, int, unsigned long);
  auto move = reinterpret_cast<FakeRelativeMotion>(xtest.Symbol("XTestFakeRelativeMotionEvent"));
  warp(display, 0, root, 0, 0, 0, 0, fromX, fromY);
  for (int step = 0; step < 40; ++step) move(display, 50, 50, 0);
  sync(display, False);
  ::Window rootReturn = 0, child = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned int mask = 0;
  query(display, root, &rootReturn, &child, &x, &y, &windowX, &windowY, &mask);
  return SDL_Point{x, y};
}

// The confinement holds the pointer in the client where the X server has it. A window manager's
// frame round a client at the screen's corner, or a window dragged partly off, puts the client
// left of or above the screen: SDL's barriers at the window's position plus the rectangle were
// refused there (BadValue), and refused, the default handler of the X library ended the
// process. And SDL's idea of the position, which its barriers follow, can be off by a frame.
TEST_F(PlatformOnX, TheConfinementHoldsThePointerInTheClientAlsoAtTheScreensCorner) {
  DynamicLibrary xtest;
  ASSERT_TRUE(xtest.Open("libXtst.so.6"));
  for (const SDL_Point at : {SDL_Point{100, 50}, SDL_Point{-1, -1}, SDL_Point{-300, 20}}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    ASSERT_TRUE(SetWindowPos(window_, at.x, at.y, 0, 0, false));
    LogCapture log;
    Point origin;
    ClientToScreen(window_, &origin);
    ASSERT_EQ(origin.x, at.x);
    ASSERT_EQ(origin.y, at.y);
    const Rect client{origin.x, origin.y, origin.x + 800, origin.y + 600};
    EXPECT_TRUE(ClipCursor(&client));
    sync_(display_, False);
    const SDL_Point rest = PushedFarFrom(x11_, xtest, display_, std::max(at.x, 0) + 10, std::max(at.y, 0) + 10);
    EXPECT_FALSE(log.Contains("OnXError")) << (log.Lines().empty() ? std::string() : log.Lines().front());
    EXPECT_GE(rest.x, std::max(at.x, 0));
    EXPECT_LE(rest.x, at.x + 800);
    EXPECT_GE(rest.y, std::max(at.y, 0));
    EXPECT_LE(rest.y, at.y + 600);
    EXPECT_TRUE(ClipCursor(nullptr));
    const SDL_Point free = PushedFarFrom(x11_, xtest, display_, 10, 10);
    EXPECT_GT(free.x, at.x + 800) << "released, the pointer goes on to the screen's side";
  }
}

}  // namespace

// ---------------------------------------------------------------- under a window manager

// The same window under a window manager (platform.WindowUnderAWindowManager starts evilwm
// beside the server and says so with ORBITANE_WINDOW_MANAGER; elsewhere these cases skip).
class PlatformUnderAManager : public PlatformOnX {
 protected:
  void SetUp() override {
    if (std::getenv("ORBITANE_WINDOW_MANAGER") == nullptr) GTEST_SKIP() << "needs a window manager";
    PlatformOnX::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    root_ = reinterpret_cast<decltype(&::XDefaultRootWindow)>(x11_.Symbol("XDefaultRootWindow"))(display_);
    warp_ = reinterpret_cast<decltype(&::XWarpPointer)>(x11_.Symbol("XWarpPointer"));
    query_ = reinterpret_cast<decltype(&::XQueryPointer)>(x11_.Symbol("XQueryPointer"));
    ASSERT_TRUE(warp_ && query_);
    // The manager may still be starting beside the test.
    ASSERT_TRUE(PumpUntil([] { return ManagerNamesItself(); })) << "no window manager came";
    ASSERT_TRUE(ShowWindow(window_, true));
  }

  // The manager's mark on the root window names its own window.
  static bool ManagerNamesItself() {
    return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
  }

  // Pumps the window's messages until `done` holds; false only at the hang guard, which a
  // loaded machine never comes near.
  template <typename Done>
  bool PumpUntil(Done done) {
    for (int polls = 0; polls < 6000; ++polls) {
      sync_(display_, False);
      Message message;
      while (PeekMessage(&message, true)) DispatchMessage(message);
      if (done()) return true;
      SDL_Delay(10);
    }
    return false;
  }

  bool ClientAt(const Rect& wanted) {
    Rect now;
    return GetClientPlace(window_, &now) && now.left == wanted.left && now.top == wanted.top &&
           now.right == wanted.right && now.bottom == wanted.bottom;
  }

  SDL_Point Pointer() {
    ::Window rootReturn = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    query_(display_, root_, &rootReturn, &child, &x, &y, &windowX, &windowY, &mask);
    return SDL_Point{x, y};
  }

  ::Window root_ = 0;
  decltype(&::XWarpPointer) warp_ = nullptr;
  decltype(&::XQueryPointer) query_ = nullptr;
};

// Full screen and back leaves the pointer where it stood on the screen: nothing but the person
// moves it. A pointer put back at the window coordinates it had in the window's other size
// landed elsewhere on the screen once the manager had placed the window, and what the pointer
// steers followed it there.
TEST_F(PlatformUnderAManager, FullScreenAndBackLeaveThePointerWhereItStands) {
  // Where the program puts its window: the middle of the screen.
  ASSERT_TRUE(CenterWindow(window_));
  Rect windowed;
  ASSERT_TRUE(PumpUntil([&] { return GetClientPlace(window_, &windowed) && windowed.Width() == 800 && windowed.left > 100; }));
  const SDL_Point at{windowed.left + 300, windowed.top + 200};
  warp_(display_, 0, root_, 0, 0, 0, 0, at.x, at.y);
  // The video layer knows the pointer over the window, at its window coordinates.
  ASSERT_TRUE(PumpUntil([&] {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return SDL_GetMouseFocus() == sdl_ && x == 300 && y == 200;
  }));
  int32_t width = 0, height = 0;
  ASSERT_TRUE(GetScreenSize(&width, &height));
  LogCapture log;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(SetWindowFullScreen(window_, true));
    ASSERT_TRUE(PumpUntil([&] { return ClientAt(Rect{0, 0, width, height}); }));
    sync_(display_, False);
    EXPECT_EQ(Pointer().x, at.x);
    EXPECT_EQ(Pointer().y, at.y);
    ASSERT_TRUE(SetWindowFullScreen(window_, false));
    ASSERT_TRUE(PumpUntil([&] { return ClientAt(windowed); }));
    sync_(display_, False);
    EXPECT_EQ(Pointer().x, at.x);
    EXPECT_EQ(Pointer().y, at.y);
  }
  EXPECT_FALSE(log.Contains("OnXError"));
}
