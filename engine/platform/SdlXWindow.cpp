// What the X server itself says of a window, and the pointer's confinement laid with it.
//
// SDL keeps its own idea of where a window stands, from the requests it made and the events it
// saw. Under a window manager that frames its windows that idea can be wrong: a window placed
// before it was shown (centred as it is made) is reported at its place plus the frame's, and
// stays so until the next move SDL asks for itself. SDL lays its confinement's pointer barriers
// at that idea, so they held the pointer in a rectangle beside the window, and at a client left
// of or above the screen they lay at negative coordinates, which the server refuses. So the
// window's place on the screen is asked of the server, and the barriers are laid here, from it,
// only where the server takes them (screen coordinates from 0 to 32767).
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"
#include "engine/platform/SdlXLocal.h"

namespace platform {
namespace sdlwindow {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using XFixesQueryVersionFn = int (*)(Display*, int*, int*);
constexpr int kBarrierPositiveX = 1 << 0;
constexpr int kBarrierPositiveY = 1 << 1;
constexpr int kBarrierNegativeX = 1 << 2;
constexpr int kBarrierNegativeY = 1 << 3;
constexpr int kLargestCoordinate = 32767;

template <typename F>
bool Find(F* function, const char* name) {
  *function = reinterpret_cast<F>(X11Function(name));
  return *function != nullptr;
}

bool Load(XFunctions& x, Display* display) {
  const bool all = Find(&x.translateCoordinates, "XTranslateCoordinates") &&
                   Find(&x.getWindowAttributes, "XGetWindowAttributes") &&
                   Find(&x.defaultRootWindow, "XDefaultRootWindow") && Find(&x.flush, "XFlush") &&
                   Find(&x.sync, "XSync") && Find(&x.queryPointer, "XQueryPointer") &&
                   Find(&x.internAtom, "XInternAtom") && Find(&x.getWindowProperty, "XGetWindowProperty") &&
                   Find(&x.free, "XFree") && Find(&x.setErrorHandler, "XSetErrorHandler") &&
                   Find(&x.sendEvent, "XSendEvent") && Find(&x.allocSizeHints, "XAllocSizeHints") &&
                   Find(&x.getNormalHints, "XGetWMNormalHints") && Find(&x.setNormalHints, "XSetWMNormalHints");
  if (!all) return false;
  static auto* fixes = new DynamicLibrary;  // kept for the run, as the X library is
  std::string error;
  if (!fixes->Open("libXfixes.so.3", &error)) return true;
  auto queryVersion = reinterpret_cast<XFixesQueryVersionFn>(fixes->Symbol("XFixesQueryVersion"));
  x.createBarrier = reinterpret_cast<XFixesCreatePointerBarrierFn>(fixes->Symbol("XFixesCreatePointerBarrier"));
  x.destroyBarrier = reinterpret_cast<XFixesDestroyPointerBarrierFn>(fixes->Symbol("XFixesDestroyPointerBarrier"));
  int major = 5, minor = 0;  // the version asked for; the server answers with its own
  x.barriers = queryVersion != nullptr && x.createBarrier != nullptr && x.destroyBarrier != nullptr &&
               queryVersion(display, &major, &minor) != 0 && major >= 5;
  return true;
}

void DestroyBarriers(const XFunctions& x, Display* display, PlatformWindow* w) {
  for (int i = 0; i < w->barrierCount; ++i) x.destroyBarrier(display, w->barriers[i]);
  w->barrierCount = 0;
  w->barrierRect = SDL_Rect{};
}

}  // namespace

const XFunctions* Functions(Display* display) {
  static XFunctions functions;
  static const bool loaded = Load(functions, display);
  return loaded ? &functions : nullptr;
}

bool XWindowOf(SDL_Window* sdl, XWindow* out) {
  if (sdl == nullptr || IsDisplayLost()) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  out->display = info.info.x11.display;
  out->window = info.info.x11.window;
  return true;
}
#endif

bool XClientOrigin(SDL_Window* sdl, SDL_Point* origin) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindow xw;
  if (!XWindowOf(sdl, &xw)) return false;
  const XFunctions* x = Functions(xw.display);
  if (x == nullptr) return false;
  ::Window child = 0;
  return x->translateCoordinates(xw.display, xw.window, x->defaultRootWindow(xw.display), 0, 0, &origin->x,
                                 &origin->y, &child) != 0;
#else
  (void)sdl;
  (void)origin;
  return false;
#endif
}

bool XClientPlace(SDL_Window* sdl, SDL_Rect* place) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindow xw;
  if (!XWindowOf(sdl, &xw)) return false;
  const XFunctions* x = Functions(xw.display);
  if (x == nullptr) return false;
  XWindowAttributes attributes;
  if (x->getWindowAttributes(xw.display, xw.window, &attributes) == 0) return false;
  int screenX = 0, screenY = 0;
  ::Window child = 0;
  if (x->translateCoordinates(xw.display, xw.window, x->defaultRootWindow(xw.display), 0, 0, &screenX, &screenY,
                              &child) == 0)
    return false;
  *place = SDL_Rect{screenX, screenY, attributes.width, attributes.height};
  return true;
#else
  (void)sdl;
  (void)place;
  return false;
#endif
}

bool XPointer(SDL_Point* at) {
#if defined(SDL_VIDEO_DRIVER_X11)
  PlatformWindow* main = FindBySdlId(0);
  XWindow xw;
  if (main == nullptr || !XWindowOf(main->sdl, &xw)) return false;
  const XFunctions* x = Functions(xw.display);
  if (x == nullptr) return false;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int mask = 0;
  if (x->queryPointer(xw.display, x->defaultRootWindow(xw.display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask) == 0)
    return false;
  *at = SDL_Point{rootX, rootY};
  return true;
#else
  (void)at;
  return false;
#endif
}

bool XConfine(PlatformWindow* w, const SDL_Rect* client) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindow xw;
  if (w == nullptr || !XWindowOf(w->sdl, &xw)) return false;
  const XFunctions* x = Functions(xw.display);
  if (x == nullptr || !x->barriers) return false;
  SDL_Rect place;
  if (client == nullptr || !XClientPlace(w->sdl, &place)) {
    if (w->barrierCount > 0) {
      DestroyBarriers(*x, xw.display, w);
      x->flush(xw.display);
    }
    return true;
  }
  // The confinement on the screen, cut to the client and to what the server takes.
  const int left = std::max({place.x + client->x, place.x, 0});
  const int top = std::max({place.y + client->y, place.y, 0});
  const int right = std::min({place.x + client->x + client->w, place.x + place.w, kLargestCoordinate});
  const int bottom = std::min({place.y + client->y + client->h, place.y + place.h, kLargestCoordinate});
  const SDL_Rect laid{left, top, right - left, bottom - top};
  if (w->barrierCount > 0 && SDL_RectEquals(&laid, &w->barrierRect)) return true;
  DestroyBarriers(*x, xw.display, w);
  // A barrier of no length is refused too: nothing is laid for a confinement a pixel wide.
  if (right - left >= 2 && bottom - top >= 2) {
    // Each edge lets the pointer in and not out.
    w->barriers[0] = x->createBarrier(xw.display, xw.window, left, top, left, bottom, kBarrierPositiveX, 0, nullptr);
    w->barriers[1] = x->createBarrier(xw.display, xw.window, right, top, right, bottom, kBarrierNegativeX, 0, nullptr);
    w->barriers[2] = x->createBarrier(xw.display, xw.window, left, top, right, top, kBarrierPositiveY, 0, nullptr);
    w->barriers[3] = x->createBarrier(xw.display, xw.window, left, bottom, right, bottom, kBarrierNegativeY, 0, nullptr);
    w->barrierCount = 4;
    w->barrierRect = laid;
  }
  x->flush(xw.display);
  return true;
#else
  (void)w;
  (void)client;
  return false;
#endif
}

}  // namespace sdlwindow
}  // namespace platform
