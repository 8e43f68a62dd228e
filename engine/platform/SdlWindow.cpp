// Windows and their procedures on SDL2: creation with its create callbacks and synchronous
// WM_NCCREATE / WM_CREATE, destruction, geometry, painting marks and the default procedure.
#include <algorithm>
#include <utility>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"

namespace platform {

namespace {

struct CreateCallbackEntry {
  CreateWindowCallback callback;
  void* user;
};

// Live windows in creation order; the first is the main window. Never destroyed: a plug-in
// may still ask for its window while the process ends.
std::vector<PlatformWindow*>& Windows() {
  static auto* windows = new std::vector<PlatformWindow*>;
  return *windows;
}

std::vector<CreateCallbackEntry>& CreateCallbacks() {
  static std::vector<CreateCallbackEntry> callbacks;
  return callbacks;
}

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

Borders BordersOf(const PlatformWindow* w) {
  Borders b;
  // Drivers without decorations (offscreen) report none.
  if (SDL_GetWindowBordersSize(w->sdl, &b.top, &b.left, &b.bottom, &b.right) != 0) b = Borders{};
  return b;
}

// Marks the window active or inactive and tells its procedure, once per change.
void SetActive(PlatformWindow* w, bool active) {
  if (w->active == active) return;
  w->active = active;
  SendMessage(w, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

// Frees the window record and its SDL window; the main window takes the program socket along.
void ReleaseWindow(PlatformWindow* w) {
  sdlwindow::XConfine(w, nullptr);
  w->destroying = true;
  auto& windows = Windows();
  const bool wasMain = !windows.empty() && windows.front() == w;
  windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
  // A lost display's windows went with it; nothing can reach them any more.
  if (!IsDisplayLost()) SDL_DestroyWindow(w->sdl);
  delete w;
  if (wasMain) CloseProgramSocket();
}

}  // namespace

namespace sdlwindow {

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Report(Severity::kError, "PlatformWindow::EnsureVideo SDL video cannot start: %s", SDL_GetError());
    return false;
  }
  // The pump turns text input into WM_CHAR; make sure SDL delivers it.
  SDL_StartTextInput();
  // Hold the GL library for the whole run: windows and renderers come and go (a renderer
  // can be switched at run time), and unloading the driver between them gains nothing.
  if (SDL_GL_LoadLibrary(nullptr) != 0) Report(Severity::kPlain, "PlatformWindow::EnsureVideo no GL library: %s", SDL_GetError());
  return true;
}

PlatformWindow* Find(WindowHandle window) {
  if (window == nullptr) return nullptr;
  const auto& windows = Windows();
  auto it = std::find(windows.begin(), windows.end(), window);
  return it == windows.end() || (*it)->destroying ? nullptr : *it;
}

PlatformWindow* FindBySdlId(uint32_t sdlId) {
  for (PlatformWindow* w : Windows())
    if (!w->destroying && (sdlId == 0 || w->sdlId == sdlId)) return w;
  return nullptr;
}

PlatformWindow* FirstPaintPending() {
  for (PlatformWindow* w : Windows())
    if (!w->destroying && w->paintPending) return w;
  return nullptr;
}

void CloseWindowsOfLostDisplay() {
  // The newest first, so that the main window, whose end ends the program, goes last.
  const std::vector<PlatformWindow*> windows = Windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    WindowHandle handle = *it;
    DestroyWindow(handle);
  }
}

}  // namespace sdlwindow

using sdlwindow::Find;

// ---------------------------------------------------------------- create and destroy

WindowHandle CreateAppWindow(const WindowParams& params) {
  if (!sdlwindow::EnsureVideo()) return nullptr;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if ((params.style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
  const int width = std::max(1, params.clientWidth);
  const int height = std::max(1, params.clientHeight);
  // The pixel format is fixed with the window: a renderer's context must match it later,
  // so the window is made with the depth buffer and profile that the renderer uses.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_Window* sdl = SDL_CreateWindow(params.title.c_str(), params.x, params.y, width, height, flags);
  if (sdl == nullptr) {
    Report(Severity::kError, "PlatformWindow::Create cannot create the window: %s", SDL_GetError());
    return nullptr;
  }
  sdlwindow::WatchDisplayOf(sdl);

  auto* w = new PlatformWindow;
  w->sdl = sdl;
  w->sdlId = SDL_GetWindowID(sdl);
  w->procedure = params.procedure;
  w->style = params.style;
  Windows().push_back(w);
  const bool isMain = Windows().size() == 1;

  // The create callbacks see the window before its first message, as a creation hook does.
  const auto callbacks = CreateCallbacks();
  for (const CreateCallbackEntry& entry : callbacks) entry.callback(w, entry.user);

  CreateStruct create;
  create.createParams = params.createParams;
  create.title = params.title.c_str();
  create.x = params.x;
  create.y = params.y;
  create.width = width;
  create.height = height;
  create.style = params.style;
  WindowHandle handle = w;
  if (SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    // Refused before it existed for its procedure: freed without further messages.
    if (IsWindow(handle)) ReleaseWindow(w);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;  // the procedure destroyed it already
  if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;

  SendMessage(handle, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
  if ((params.style & WS_VISIBLE) != 0) ShowWindow(handle, true);
  if (isMain && IsWindow(handle)) BindProgramSocket();
  return IsWindow(handle) ? handle : nullptr;
}

bool DestroyWindow(WindowHandle& window) {
  PlatformWindow* w = Find(window);
  if (w == nullptr || w->inDestroy) return false;
  w->inDestroy = true;
  WindowHandle handle = window;
  // The loop learns of the end through activation first, as a destroyed active window
  // loses activation before it goes.
  w->active = false;
  SendMessage(handle, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessage(handle, WM_DESTROY, 0, 0);
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  ReleaseWindow(w);
  window = nullptr;
  return true;
}

bool IsWindow(WindowHandle window) { return Find(window) != nullptr; }

WindowHandle MainWindow() { return sdlwindow::FindBySdlId(0); }

void* NativeWindow(WindowHandle window) {
  if (IsDisplayLost()) return nullptr;
  PlatformWindow* w = Find(window);
  return w != nullptr ? w->sdl : nullptr;
}

void AddCreateWindowCallback(CreateWindowCallback callback, void* user) {
  if (callback == nullptr) return;
  for (const CreateCallbackEntry& entry : CreateCallbacks())
    if (entry.callback == callback && entry.user == user) return;
  CreateCallbacks().push_back({callback, user});
}

void RemoveCreateWindowCallback(CreateWindowCallback callback, void* user) {
  auto& callbacks = CreateCallbacks();
  callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                 [&](const CreateCallbackEntry& e) { return e.callback == callback && e.user == user; }),
                  callbacks.end());
}

// ---------------------------------------------------------------- procedures and messages

WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return nullptr;
  WindowProcedure previous = w->procedure != nullptr ? w->procedure : &DefWindowProc;
  w->procedure = procedure;
  return previous;
}

WindowProcedure GetWindowProcedure(WindowHandle window) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return nullptr;
  return w->procedure != nullptr ? w->procedure : &DefWindowProc;
}

LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return 0;
  WindowProcedure procedure = w->procedure != nullptr ? w->procedure : &DefWindowProc;
  return procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM /*wParam*/, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return 1;
    case WM_CLOSE: {
      WindowHandle handle = window;
      DestroyWindow(handle);
      return 0;
    }
    case WM_PAINT:
      ValidateRect(window);
      return 0;
    case WM_ERASEBKGND: {
      Rect client;
      if (GetClientRect(window, &client)) FillWindowRect(window, client, 0x000000);
      return 1;
    }
    case WM_SETCURSOR:
      if (LoWord(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
        SetCursor(ArrowCursor());
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- geometry

bool GetClientRect(WindowHandle window, Rect* rect) {
  PlatformWindow* w = Find(window);
  if (w == nullptr || rect == nullptr) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(w->sdl, &width, &height);
  *rect = Rect{0, 0, width, height};
  return true;
}

// The client's place on the screen: the X server's word where there is one (SDL's own idea
// can be off by a window manager's frame), SDL's elsewhere.
SDL_Point ClientOrigin(const PlatformWindow* w) {
  SDL_Point origin{};
  if (sdlwindow::XClientOrigin(w->sdl, &origin)) return origin;
  SDL_GetWindowPosition(w->sdl, &origin.x, &origin.y);
  return origin;
}

bool ClientToScreen(WindowHandle window, Point* point) {
  PlatformWindow* w = Find(window);
  if (w == nullptr || point == nullptr) return false;
  const SDL_Point origin = ClientOrigin(w);
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

bool GetClientPlace(WindowHandle window, Rect* screenRect) {
  PlatformWindow* w = Find(window);
  if (w == nullptr || screenRect == nullptr) return false;
  SDL_Rect place;
  if (!sdlwindow::XClientPlace(w->sdl, &place)) {
    SDL_GetWindowPosition(w->sdl, &place.x, &place.y);
    SDL_GetWindowSize(w->sdl, &place.w, &place.h);
  }
  *screenRect = Rect{place.x, place.y, place.x + place.w, place.y + place.h};
  return true;
}

bool GetWindowRect(WindowHandle window, Rect* rect) {
  PlatformWindow* w = Find(window);
  if (w == nullptr || rect == nullptr) return false;
  int width = 0, height = 0;
  const SDL_Point origin = ClientOrigin(w);
  const int x = origin.x, y = origin.y;
  SDL_GetWindowSize(w->sdl, &width, &height);
  const Borders b = BordersOf(w);
  *rect = Rect{x - b.left, y - b.top, x + width + b.right, y + height + b.bottom};
  return true;
}

bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height, bool resize) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return false;
  const Borders b = BordersOf(w);
  if (resize && width > 0 && height > 0) SDL_SetWindowSize(w->sdl, width, height);
  SDL_SetWindowPosition(w->sdl, x + b.left, y + b.top);
  return true;
}

bool GetScreenSize(int32_t* width, int32_t* height) {
  if (!sdlwindow::EnsureVideo()) return false;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  if (width != nullptr) *width = mode.w;
  if (height != nullptr) *height = mode.h;
  return true;
}

bool CenterWindow(WindowHandle window) {
  Rect frame;
  int32_t screenWidth = 0, screenHeight = 0;
  if (!GetWindowRect(window, &frame) || !GetScreenSize(&screenWidth, &screenHeight)) return false;
  return SetWindowPos(window, (screenWidth - frame.Width()) / 2, (screenHeight - frame.Height()) / 2, 0, 0, false);
}

bool ShowWindow(WindowHandle window, bool show) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return false;
  if (show) {
    // SDL takes the window system's notices of what was done to the hidden window (its move
    // to the middle of the screen) now, while the window still stands on its own. A window
    // manager adopts the window into a frame of its own as it is shown; SDL, reading such a
    // notice only after that, adds the frame's place to the window's own and counts the window
    // twice as far from the screen's corner as it is (225,169 for 113,85 on a 1024x768 screen),
    // where it then confines the pointer: 112 pixels short of the left side, and not at all
    // at the right.
    SDL_PumpEvents();
    SDL_ShowWindow(w->sdl);
    w->visible = true;
    w->paintPending = true;
    // Drivers without focus events (offscreen) would otherwise never activate the window.
    SetActive(w, true);
  } else {
    SDL_HideWindow(w->sdl);
    w->visible = false;
    SetActive(w, false);
  }
  return true;
}

// ---------------------------------------------------------------- painting marks

bool InvalidateRect(WindowHandle window) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return false;
  w->paintPending = true;
  return true;
}

bool ValidateRect(WindowHandle window) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return false;
  w->paintPending = false;
  return true;
}

bool IsPaintPending(WindowHandle window) {
  PlatformWindow* w = Find(window);
  return w != nullptr && w->paintPending;
}

bool UpdateWindow(WindowHandle window) {
  PlatformWindow* w = Find(window);
  if (w == nullptr) return false;
  if (!w->paintPending) return true;
  // Cleared first: a procedure that never validates must not be painted again and again.
  w->paintPending = false;
  SendMessage(window, WM_PAINT, 0, 0);
  return true;
}

}  // namespace platform
