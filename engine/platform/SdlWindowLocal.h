// Private to the SDL window implementation (SdlWindow*.cpp): the window record and the
// shared helpers of its files. Nothing outside engine/platform includes this.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/PlatformWindow.h"

namespace platform {

struct PlatformWindow {
  SDL_Window* sdl = nullptr;
  uint32_t sdlId = 0;
  WindowProcedure procedure = nullptr;
  uint32_t style = 0;
  bool active = false;
  bool visible = false;
  bool paintPending = false;
  bool inDestroy = false;   // DestroyWindow is sending its last messages
  bool destroying = false;  // being freed: no longer a live handle
  // The pointer's confinement as asked, in client coordinates; laid again, cut to what the X
  // server takes, whenever the window moves or changes its size.
  bool confined = false;
  SDL_Rect confinement{};
  unsigned long barriers[4] = {};  // the X server's pointer barriers laid for it
  int barrierCount = 0;
  SDL_Rect barrierRect{};          // on the screen
  bool fullScreen = false;
  bool fullScreenByManager = false;  // the window manager's full-screen state holds it
  SDL_Rect windowed{};               // the client's place and size before full screen
};

namespace sdlwindow {

// Starts SDL's video layer once; false (one log line) when it cannot start.
bool EnsureVideo();
// The live window record of a handle, or null.
PlatformWindow* Find(WindowHandle window);
// The live window of an SDL window id (0: the main window), or null.
PlatformWindow* FindBySdlId(uint32_t sdlId);
// The first live window marked for painting, or null.
PlatformWindow* FirstPaintPending();
// Has the video layer report a lost display to DisplayLost instead of ending the process
// (SdlDisplay.cpp); the first window made tells which display. Once per run.
void WatchDisplayOf(SDL_Window* window);
// Destroys every window as DestroyWindow does, without the video layer (SdlWindow.cpp).
void CloseWindowsOfLostDisplay();
// Lays the window's pointer confinement for where the window stands now (SdlDesktop.cpp).
void LayConfinement(PlatformWindow* w);
// The client's place and size on the screen as the X server has them (SDL's own idea can be
// wrong under a window manager); false on another video driver (SdlXWindow.cpp).
bool XClientPlace(SDL_Window* window, SDL_Rect* place);
bool XClientOrigin(SDL_Window* window, SDL_Point* origin);
// The pointer's place on the screen as the X server has it; false on another video driver.
bool XPointer(SDL_Point* at);
// Lays the pointer barriers that hold the pointer in `client` (client coordinates, cut to the
// client and the screen), or takes them away for null; false on another video driver or a
// server without barriers, which then leaves the confinement to SDL.
bool XConfine(PlatformWindow* w, const SDL_Rect* client);
// A function of the X library SDL uses, or null (another video driver, no such function).
void* X11Function(const char* name);
// True when a window manager runs on the window's X display that keeps windows in a
// full-screen state of its own (SdlFullScreen.cpp).
bool ManagerKeepsFullScreen(SDL_Window* window);
// Asks the window manager to hold the window in its full-screen state, or to let it go back;
// false when it cannot be asked (another video driver).
bool AskManagerForFullScreen(PlatformWindow* w, bool on);

}  // namespace sdlwindow
}  // namespace platform
