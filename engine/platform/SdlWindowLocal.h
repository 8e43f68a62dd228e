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

}  // namespace sdlwindow
}  // namespace platform
