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
//
// The manager is asked here, not through the video layer's own full-screen switch: that one
// puts the pointer back at the window coordinates it last saw, after the switch, and once the
// manager has given the window its other size and place those coordinates lie elsewhere on the
// screen (the pointer jumped from the display's middle by the window's offset, and what it
// steers followed). Only the person moves the pointer across a switch.
#include <SDL.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"
#include "engine/platform/SdlXLocal.h"

namespace platform {

namespace sdlwindow {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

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

// A window of a fixed size says so to the manager by equal smallest and largest sizes, which a
// manager may hold it to in full screen as well: they are lifted for full screen and laid
// again, at the windowed size, for the way back.
void SetFixedSize(const XFunctions& x, Display* display, ::Window window, const SDL_Rect* size) {
  XSizeHints* hints = x.allocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  x.getNormalHints(display, window, hints, &supplied);
  if (size == nullptr) {
    hints->flags &= ~(PMinSize | PMaxSize);
  } else {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = size->w;
    hints->min_height = hints->max_height = size->h;
  }
  x.setNormalHints(display, window, hints);
  x.free(hints);
}

}  // namespace
#endif

bool AskManagerForFullScreen(PlatformWindow* w, bool on) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindow xw;
  if (!XWindowOf(w->sdl, &xw)) return false;
  const XFunctions* x = Functions(xw.display);
  if (x == nullptr) return false;
  Display* display = xw.display;
  const ::Window window = xw.window;
  if ((SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_RESIZABLE) == 0)
    SetFixedSize(*x, display, window, on ? nullptr : &w->windowed);
  constexpr long kRemove = 0, kAdd = 1, kFromAnApplication = 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x->internAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? kAdd : kRemove;
  event.xclient.data.l[1] = static_cast<long>(x->internAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = kFromAnApplication;
  const Status sent = x->sendEvent(display, x->defaultRootWindow(display), False,
                                   SubstructureNotifyMask | SubstructureRedirectMask, &event);
  x->flush(display);
  return sent != 0;
#else
  (void)w;
  (void)on;
  return false;
#endif
}

bool ManagerKeepsFullScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindow xw;
  if (!XWindowOf(window, &xw)) return false;
  const XFunctions* functions = Functions(xw.display);
  if (functions == nullptr) return false;
  const XFunctions& x = *functions;
  Display* display = xw.display;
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
      if (!sdlwindow::AskManagerForFullScreen(w, true)) {
        Report(Severity::kWarning, "PlatformWindow::SetWindowFullScreen the window manager could not be asked");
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
    if (!sdlwindow::AskManagerForFullScreen(w, false)) {
      Report(Severity::kWarning, "PlatformWindow::SetWindowFullScreen the window manager could not be asked");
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
