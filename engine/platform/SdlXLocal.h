// Private to the SDL window implementation on an X server (SdlXWindow.cpp, SdlFullScreen.cpp):
// the X library's functions the window code calls beside SDL, found in the library SDL has
// loaded, and the X window of an SDL window. Empty on a build without SDL's X11 driver.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>

namespace platform {
namespace sdlwindow {

// From the XFixes extension's header, which is not needed beyond these.
using XFixesCreatePointerBarrierFn = XID (*)(Display*, ::Window, int, int, int, int, int, int, int*);
using XFixesDestroyPointerBarrierFn = void (*)(Display*, XID);

struct XFunctions {
  decltype(&::XTranslateCoordinates) translateCoordinates = nullptr;
  decltype(&::XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&::XDefaultRootWindow) defaultRootWindow = nullptr;
  decltype(&::XFlush) flush = nullptr;
  decltype(&::XSync) sync = nullptr;
  decltype(&::XQueryPointer) queryPointer = nullptr;
  decltype(&::XInternAtom) internAtom = nullptr;
  decltype(&::XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&::XFree) free = nullptr;
  decltype(&::XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&::XSendEvent) sendEvent = nullptr;
  decltype(&::XAllocSizeHints) allocSizeHints = nullptr;
  decltype(&::XGetWMNormalHints) getNormalHints = nullptr;
  decltype(&::XSetWMNormalHints) setNormalHints = nullptr;
  XFixesCreatePointerBarrierFn createBarrier = nullptr;
  XFixesDestroyPointerBarrierFn destroyBarrier = nullptr;
  bool barriers = false;  // the server and the library have pointer barriers
};

struct XWindow {
  Display* display = nullptr;
  ::Window window = 0;
};

// The functions, loaded once for the display (which tells whether it has pointer barriers);
// null when the X library lacks one of them.
const XFunctions* Functions(Display* display);
// The X window of an SDL window on an X server; false on another video driver or a lost display.
bool XWindowOf(SDL_Window* sdl, XWindow* out);

}  // namespace sdlwindow
}  // namespace platform
#endif
