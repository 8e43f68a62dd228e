// Desktop facilities on SDL2: the pointer (shape, visibility, confinement), the clipboard,
// and the fixed GUI settings (double-click time, system colours, tick count).
#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"

namespace platform {

// ---------------------------------------------------------------- cursor

namespace {
// Stands for the arrow where the driver has no cursors (offscreen): null means "hidden".
char g_noSystemArrow;
}  // namespace

CursorHandle ArrowCursor() {
  static SDL_Cursor* arrow = nullptr;
  if (arrow == nullptr && sdlwindow::EnsureVideo()) arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return arrow != nullptr ? static_cast<CursorHandle>(arrow) : &g_noSystemArrow;
}

void SetCursor(CursorHandle cursor) {
  if (!sdlwindow::EnsureVideo()) return;
  if (cursor == nullptr) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (cursor != &g_noSystemArrow) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
}

void ShowCursor(bool show) {
  if (!sdlwindow::EnsureVideo()) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool ClipCursor(const Rect* screenRect) {
  PlatformWindow* w = sdlwindow::FindBySdlId(0);
  if (w == nullptr) return false;
  w->confined = screenRect != nullptr && !IsRectEmpty(*screenRect);
  if (!w->confined) {
    if (sdlwindow::XConfine(w, nullptr)) return true;
    return SDL_SetWindowMouseRect(w->sdl, nullptr) == 0;
  }
  // SDL confines within the window, in client coordinates.
  Point origin;
  ClientToScreen(w, &origin);
  w->confinement = SDL_Rect{screenRect->left - origin.x, screenRect->top - origin.y, screenRect->Width(),
                            screenRect->Height()};
  sdlwindow::LayConfinement(w);
  return true;
}

namespace sdlwindow {

// On an X server the barriers are laid from the server's own word on the window's place
// (SdlXWindow.cpp). Elsewhere SDL lays the confinement, at its idea of the window's position
// plus the rectangle, which is cut the same way: to the client and to screen coordinates from
// 0 to 32767, the only ones an X server takes for a barrier.
void LayConfinement(PlatformWindow* w) {
  if (w == nullptr || !w->confined || IsDisplayLost()) return;
  if (XConfine(w, &w->confinement)) return;
  constexpr int kLargestCoordinate = 32767;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w->sdl, &x, &y);
  SDL_GetWindowSize(w->sdl, &width, &height);
  const SDL_Rect& asked = w->confinement;
  const int left = std::max({asked.x, -x, 0});
  const int top = std::max({asked.y, -y, 0});
  const int right = std::min({asked.x + asked.w, width, kLargestCoordinate - x});
  const int bottom = std::min({asked.y + asked.h, height, kLargestCoordinate - y});
  if (right <= left || bottom <= top) {
    // Nothing of it lies where the pointer can be held.
    SDL_SetWindowMouseRect(w->sdl, nullptr);
    return;
  }
  const SDL_Rect laid{left, top, right - left, bottom - top};
  const SDL_Rect* now = SDL_GetWindowMouseRect(w->sdl);
  if (now != nullptr && SDL_RectEquals(now, &laid)) return;
  SDL_SetWindowMouseRect(w->sdl, &laid);
}

}  // namespace sdlwindow

bool GetCursorPos(Point* screenPoint) {
  if (screenPoint == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0 || IsDisplayLost()) return false;
  SDL_Point at;
  if (sdlwindow::XPointer(&at)) {
    *screenPoint = Point{at.x, at.y};
    return true;
  }
  // Without a window system SDL knows the pointer only in its window's coordinates.
  PlatformWindow* w = sdlwindow::FindBySdlId(0);
  if (w == nullptr) return false;
  Point point;
  SDL_GetMouseState(&point.x, &point.y);
  ClientToScreen(w, &point);
  *screenPoint = point;
  return true;
}

bool WarpCursor(WindowHandle window, int32_t x, int32_t y) {
  if (!IsWindow(window) || window->sdl == nullptr) return false;
  // SDL's X11 driver leaves the pointer where it is while the window's mouse rectangle holds
  // it (it takes its pointer barriers for a warp of their own): the rectangle is lifted for
  // the warp and put back at once.
  const SDL_Rect* confined = SDL_GetWindowMouseRect(window->sdl);
  const SDL_Rect kept = confined != nullptr ? *confined : SDL_Rect{};
  if (confined != nullptr) SDL_SetWindowMouseRect(window->sdl, nullptr);
  SDL_WarpMouseInWindow(window->sdl, x, y);
  if (confined != nullptr) SDL_SetWindowMouseRect(window->sdl, &kept);
  return true;
}

// ---------------------------------------------------------------- clipboard

bool SetClipboardText(const std::string& latin1) {
  if (!sdlwindow::EnsureVideo()) return false;
  if (SDL_SetClipboardText(Latin1ToUtf8(latin1).c_str()) != 0) {
    Report(Severity::kWarning, "PlatformWindow::SetClipboardText failed: %s", SDL_GetError());
    return false;
  }
  return true;
}

std::string GetClipboardText() {
  if (!sdlwindow::EnsureVideo()) return {};
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string latin1 = Utf8ToLatin1(text);
  SDL_free(text);
  return latin1;
}

// ---------------------------------------------------------------- GUI settings

uint32_t DoubleClickTime() { return 500; }

uint32_t TickCount() {
  static const uint64_t start = MonotonicMicroseconds();
  return static_cast<uint32_t>((MonotonicMicroseconds() - start) / 1000u);
}

uint32_t SystemColor(int index) {
  // A plain grey desktop look; index 25 has no colour.
  static constexpr uint32_t kColors[31] = {
      0xC8C8C8,  //  0 scroll bar
      0x3A6EA5,  //  1 background
      0x0A246A,  //  2 active caption
      0x808080,  //  3 inactive caption
      0xD4D0C8,  //  4 menu
      0xFFFFFF,  //  5 window
      0x000000,  //  6 window frame
      0x000000,  //  7 menu text
      0x000000,  //  8 window text
      0xFFFFFF,  //  9 caption text
      0xD4D0C8,  // 10 active border
      0xD4D0C8,  // 11 inactive border
      0x808080,  // 12 application workspace
      0x0A246A,  // 13 highlight
      0xFFFFFF,  // 14 highlight text
      0xD4D0C8,  // 15 button face
      0x808080,  // 16 button shadow
      0x808080,  // 17 grey text
      0x000000,  // 18 button text
      0xD4D0C8,  // 19 inactive caption text
      0xFFFFFF,  // 20 button highlight
      0x404040,  // 21 dark shadow 3D
      0xD4D0C8,  // 22 light 3D
      0x000000,  // 23 info text
      0xFFFFE1,  // 24 info background
      0x000000,  // 25 (none)
      0x0000FF,  // 26 hot light
      0xA6CAF0,  // 27 gradient active caption
      0xC0C0C0,  // 28 gradient inactive caption
      0x316AC5,  // 29 menu highlight
      0xD4D0C8,  // 30 menu bar
  };
  if (index < 0 || index >= 31) return 0;
  return kColors[index];
}

}  // namespace platform
