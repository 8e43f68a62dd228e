/*
 * Turns input codes into SDL events pushed onto SDL's queue for the main window, so the input
 * plug-in reads them as real input. A key code is found by scanning the plug-in's own SDL-to-code
 * table backwards, and the two mouse button codes become the left and right buttons. held_ records
 * which codes are down, so Hold skips repeats and ReleaseAll can lift everything; mouseX_ and
 * mouseY_ keep the last pointer position for relative motion and for click positions.
 */
#include "tests/story/InputFeeder.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/interfaces/ScanCodes.h"
#include "engine/platform/PlatformWindow.h"
#include "modules/ctl/SdlKeyTable.h"

namespace story {

namespace {

// The SDL scancode the input plug-in reads as the code (its own table, read backwards).
SDL_Scancode ScancodeOf(int32_t code) {
  // Linear scan over every scancode; the first one that maps to the code wins.
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (ctl::ScanCodeFromSdl(static_cast<SDL_Scancode>(s)) == code) return static_cast<SDL_Scancode>(s);
  return SDL_SCANCODE_UNKNOWN;
}

uint8_t MouseButtonOf(int32_t code) {
  if (code == kKeyMouseButton1) return SDL_BUTTON_LEFT;
  if (code == kKeyMouseButton2) return SDL_BUTTON_RIGHT;
  return 0;
}

}  // namespace

uint32_t InputFeeder::WindowId() const {
  auto* window = static_cast<SDL_Window*>(platform::NativeWindow(platform::MainWindow()));
  // With no window the events carry ID 0.
  return window != nullptr ? SDL_GetWindowID(window) : 0;
}

void InputFeeder::Hold(int32_t code, bool down) {
  // Pressing a held code or releasing a free one pushes nothing.
  if (Held(code) == down) return;
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  if (const uint8_t button = MouseButtonOf(code)) {
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = mouseX_;
    event.button.y = mouseY_;
  } else {
    const SDL_Scancode scancode = ScancodeOf(code);
    // An unmapped code is reported and dropped, and held_ is left unchanged.
    if (scancode == SDL_SCANCODE_UNKNOWN) {
      std::fprintf(stderr, "story: no key makes code %d\n", code);
      return;
    }
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  }
  SDL_PushEvent(&event);
  if (down) held_.insert(code);
  else held_.erase(code);
}

void InputFeeder::ReleaseAll() {
  // Copied because each Hold(code, false) erases from held_ while the loop runs.
  const std::set<int32_t> held = held_;
  for (int32_t code : held) Hold(code, false);
}

void InputFeeder::MoveMouse(int32_t x, int32_t y) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = WindowId();
  event.motion.x = x;
  event.motion.y = y;
  // Relative motion is taken from the last position this feeder sent, which starts at whatever
  // mouseX_ and mouseY_ hold.
  event.motion.xrel = x - mouseX_;
  event.motion.yrel = y - mouseY_;
  // Held buttons go into the motion's button state so a drag reads as one.
  if (Held(kKeyMouseButton1)) event.motion.state |= SDL_BUTTON_LMASK;
  if (Held(kKeyMouseButton2)) event.motion.state |= SDL_BUTTON_RMASK;
  mouseX_ = x;
  mouseY_ = y;
  SDL_PushEvent(&event);
}

void InputFeeder::Type(const std::string& text) {
  for (char c : text) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    // One event per byte; the memset leaves the rest of the text zero, so each event is a
    // terminated one-character string.
    event.text.text[0] = c;
    SDL_PushEvent(&event);
  }
}

}  // namespace story
