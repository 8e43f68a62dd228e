// The X connection's failures under the running program.
//
// A display that goes away (the X server ends, or the connection to it breaks) makes Xlib call
// its I/O error handlers, whose default ends the process with exit() from deep inside whatever
// call noticed: the plug-ins are still loaded then, and the program's and libraries' static
// objects are destroyed under them. Here Xlib is told to let the program go on instead; every
// later call on the dead connection returns at once, and the pump closes the windows without
// the video layer so that the program ends through its own shutdown.
//
// A request that the X server refuses ends the process the same way by default, from inside
// the call whose reply or sync brought the refusal. Here it becomes one log line naming the
// refused request, and the program goes on: a refusal leaves the server's state as it was
// before the request, which the program survives (a pointer confinement not laid, say).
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
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);

// Replaces Xlib's own report (a line on stderr) with ours.
int OnXIOError(Display*) {
  DisplayLost();
  return 0;
}

// Returning (instead of exit()) marks the connection dead and lets the caller go on.
void OnXIOErrorExit(Display*, void*) { DisplayLost(); }

// The core protocol's error names; an extension's own errors are numbered above them.
const char* XErrorName(int code) {
  static constexpr const char* kNames[] = {
      "Success",   "BadRequest", "BadValue",  "BadWindow",         "BadPixmap", "BadAtom",
      "BadCursor", "BadFont",    "BadMatch",  "BadDrawable",       "BadAccess", "BadAlloc",
      "BadColor",  "BadGC",      "BadIDChoice", "BadName",         "BadLength", "BadImplementation"};
  if (code >= 0 && code < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[code];
  return "an extension's error";
}

// Called by Xlib for every refused request that no caller catches itself. It may not talk to
// the server (Xlib is inside a call on the same connection), so the request is named by its
// numbers: the major opcode of an extension is the one the server gave it.
int OnXError(Display*, XErrorEvent* error) {
  if (error == nullptr) return 0;
  Report(Severity::kError,
         "PlatformWindow::OnXError The X server refused request %u.%u (%s, error %u, resource 0x%lx, serial %lu); "
         "the program goes on",
         unsigned{error->request_code}, unsigned{error->minor_code}, XErrorName(error->error_code),
         unsigned{error->error_code}, static_cast<unsigned long>(error->resourceid), error->serial);
  return 0;
}
#endif

}  // namespace

namespace sdlwindow {

void* X11Function(const char* name) {
#if defined(SDL_VIDEO_DRIVER_X11)
  static auto* library = new DynamicLibrary;  // kept for the run: its handlers stay installed
  if (!library->IsOpen()) {
    // SDL has loaded the library already; this only finds it.
    std::string error;
    if (!library->Open("libX11.so.6", &error)) return nullptr;
  }
  return library->Symbol(name);
#else
  (void)name;
  return nullptr;
#endif
}

void WatchDisplayOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  static bool watching = false;
  if (watching || window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watching = true;
  // Process-wide in Xlib. SDL's own handler, replaced here, only passes a refusal on to Xlib's
  // default after putting back display modes, which this program never changes; the handlers
  // that SDL and the GL driver set around a call of their own put this one back afterwards.
  if (auto setErrorHandler = reinterpret_cast<XSetErrorHandlerFn>(X11Function("XSetErrorHandler")))
    setErrorHandler(&OnXError);
  auto setHandler = reinterpret_cast<XSetIOErrorHandlerFn>(X11Function("XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<XSetIOErrorExitHandlerFn>(X11Function("XSetIOErrorExitHandler"));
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
