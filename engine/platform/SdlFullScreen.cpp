// Full screen for a window: over the whole display it stands on, and back to where it was.
//
// A window manager keeps a window's place and frame itself: a window that only loses its frame
// and moves to the display's corner is still framed and placed by it, so under a manager the
// picture sat off the display's edges behind a frame line, and the way back was placed by the
// manager's rules for a framed window rather than where the window had been. A manager that
// keeps a full-screen state is therefore asked for it; it covers the display with the client
// exactly and puts the window back itself, in its own time (the size change is told when it
// comes). Without such a manager nothing else moves the window, and it covers the display on
// its own: no frame, the display's corner, the display's size.
#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"

namespace platform {

namespace sdlwindow {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct XFunctions {
  decltype(&::XInternAtom) internAtom = nullptr;
  decltype(&::XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&::XFree) free = nullptr;
  decltype(&::XSync) sync = nullptr;
  decltype(&::XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&::XDefaultRootWindow) defaultRootWindow = nullptr;

  bool Load() {
    internAtom = reinterpret_cast<decltype(internAtom)>(X11Function("XInternAtom"));
    getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(X11Function("XGetWindowProperty"));
    free = reinterpret_cast<decltype(free)>(X11Function("XFree"));
    sync = reinterpret_cast<decltype(sync)>(X11Function("XSync"));
    setErrorHandler = reinterpret_cast<decltype(setErrorHandler)>(X11Function("XSetErrorHandler"));
    defaultRootWindow = reinterpret_cast<decltype(defaultRootWindow)>(X11Function("XDefaultRootWindow"));
    return internAtom && getWindowProperty && free && sync && setErrorHandler && defaultRootWindow;
  }
};

// A manager that ended leaves its mark on the root window behind, naming a window that is gone:
// asking that window is refused, and the refusal is the answer here, not a fault to report.
int IgnoreRefusal(Display*, XErrorEvent*) { return 0; }

// The values of a property of 32-bit items (windows, atoms) of the type asked; empty when the
// window has none or is gone.
std::vector<unsigned long> Items(const XFunctions& x, Display* display, ::Window window, const char* property,
                                 Atom type) {
  std::vector<unsigned long> items;
  Atom actualType = 0;
  int actualFormat = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom name = x.internAtom(display, property, False);
  if (x.getWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &actualFormat, &count, &after,
                          &data) == Success &&
      data != nullptr && actualType == type && actualFormat == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib widens 32-bit items to long
    items.assign(values, values + count);
  }
  if (data != nullptr) x.free(data);
  return items;
}

}  // namespace
#endif

bool ManagerKeepsFullScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  static XFunctions x;
  static const bool loaded = x.Load();
  if (!loaded) return false;
  Display* display = info.info.x11.display;
  const ::Window root = x.defaultRootWindow(display);
  // The manager's window names itself too while the manager runs.
  x.sync(display, False);  // refusals of earlier requests go to the usual handler first
  auto previous = x.setErrorHandler(&IgnoreRefusal);
  const std::vector<unsigned long> check = Items(x, display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  bool running = false;
  if (!check.empty()) {
    const std::vector<unsigned long> own = Items(x, display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    running = !own.empty() && own[0] == check[0];
  }
  x.sync(display, False);
  x.setErrorHandler(previous);
  if (!running) return false;
  const unsigned long fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  for (unsigned long atom : Items(x, display, root, "_NET_SUPPORTED", XA_ATOM))
    if (atom == fullScreen) return true;
  return false;
#else
  (void)window;
  return false;
#endif
}

}  // namespace sdlwindow

bool SetWindowFullScreen(WindowHandle window, bool on) {
  PlatformWindow* w = sdlwindow::Find(window);
  if (w == nullptr || IsDisplayLost()) return false;
  if (w->fullScreen == on) return true;
  if (on) {
    SDL_Rect display;
    const int index = SDL_GetWindowDisplayIndex(w->sdl);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
      Report(Severity::kWarning, "PlatformWindow::SetWindowFullScreen no display: %s", SDL_GetError());
      return false;
    }
    SDL_GetWindowPosition(w->sdl, &w->windowed.x, &w->windowed.y);
    SDL_GetWindowSize(w->sdl, &w->windowed.w, &w->windowed.h);
    w->fullScreenByManager = sdlwindow::ManagerKeepsFullScreen(w->sdl);
    if (w->fullScreenByManager) {
      if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Report(Severity::kWarning, "PlatformWindow::SetWindowFullScreen the manager's full screen: %s", SDL_GetError());
        return false;
      }
    } else {
      SDL_SetWindowBordered(w->sdl, SDL_FALSE);
      SDL_SetWindowPosition(w->sdl, display.x, display.y);
      SDL_SetWindowSize(w->sdl, display.w, display.h);
      SDL_RaiseWindow(w->sdl);
    }
    w->fullScreen = true;
    return true;
  }
  if (w->fullScreenByManager) {
    // The manager puts the window back where it had it.
    if (SDL_SetWindowFullscreen(w->sdl, 0) != 0) {
      Report(Severity::kWarning, "PlatformWindow::SetWindowFullScreen back from the manager's full screen: %s",
             SDL_GetError());
      return false;
    }
  } else {
    SDL_SetWindowBordered(w->sdl, SDL_TRUE);
    SDL_SetWindowSize(w->sdl, w->windowed.w, w->windowed.h);
    // The client's own place: the frame, back now, lies round it.
    SDL_SetWindowPosition(w->sdl, w->windowed.x, w->windowed.y);
  }
  w->fullScreen = false;
  w->fullScreenByManager = false;
  return true;
}

bool IsWindowFullScreen(WindowHandle window) {
  PlatformWindow* w = sdlwindow::Find(window);
  return w != nullptr && w->fullScreen;
}

}  // namespace platform
