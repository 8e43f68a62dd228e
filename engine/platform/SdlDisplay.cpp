// Losing the display under the running program. An X server that ends (or a broken
// connection to it) makes Xlib call its I/O error handlers, whose default ends the process
// with exit() from deep inside whatever call noticed: the plug-ins are still loaded then, and
// the program's and libraries' static objects are destroyed under them. Here Xlib is told to
// let the program go on instead; every later call on the dead connection returns at once, and
// the pump closes the windows without the video layer so that the program ends through its
// own shutdown.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"

namespace platform {

namespace {

bool g_displayLost = false;

#if defined(SDL_VIDEO_DRIVER_X11)
using XIOErrorHandlerFn = int (*)(Display*);
using XSetIOErrorHandlerFn = XIOErrorHandlerFn (*)(XIOErrorHandlerFn);
using XIOErrorExitHandlerFn = void (*)(Display*, void*);
using XSetIOErrorExitHandlerFn = void (*)(Display*, XIOErrorExitHandlerFn, void*);

// Replaces Xlib's own report (a line on stderr) with ours.
int OnXIOError(Display*) {
  DisplayLost();
  return 0;
}

// Returning (instead of exit()) marks the connection dead and lets the caller go on.
void OnXIOErrorExit(Display*, void*) { DisplayLost(); }

DynamicLibrary& X11Library() {
  static auto* library = new DynamicLibrary;  // kept for the run: its handlers stay installed
  return *library;
}
#endif

}  // namespace

namespace sdlwindow {

void WatchDisplayOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  static bool watching = false;
  if (watching || window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watching = true;
  // SDL has loaded the library already; this only finds it.
  std::string error;
  if (!X11Library().Open("libX11.so.6", &error)) return;
  auto setHandler = reinterpret_cast<XSetIOErrorHandlerFn>(X11Library().Symbol("XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<XSetIOErrorExitHandlerFn>(X11Library().Symbol("XSetIOErrorExitHandler"));
  // Without the exit handler (an Xlib before 1.7) Xlib still ends the process; its report
  // stays the only one then.
  if (setHandler == nullptr || setExitHandler == nullptr) return;
  setHandler(&OnXIOError);
  setExitHandler(info.info.x11.display, &OnXIOErrorExit, nullptr);
#else
  (void)window;
#endif
}

}  // namespace sdlwindow

void DisplayLost() {
  if (g_displayLost) return;
  g_displayLost = true;
  Report(Severity::kError, "PlatformWindow::DisplayLost The display is gone: the windows close and the program ends");
}

bool IsDisplayLost() { return g_displayLost; }

}  // namespace platform
