// The input plug-in (ctlmodule.so): keyboard and mouse from SDL events.
//
// An SDL event watch copies the input events as SDL queues them, so the platform's message
// pump still receives every event for the window procedure. The copies wait under a lock
// (a watch may run on whichever thread queued the event) until the per-frame Update, which
// runs on the main thread: it applies them to the key arrays, ends the frame there, and only
// then hands the listener events out, so that a listener asking IsKeyDown sees the whole
// frame. Positions are on the 800 x 600 screen whatever the window's size.
//
// Mouse mode (SetMouseMode(x, turn codes, y)): an x and y of 0 or more move the cursor
// there; turn codes 0 stops reporting 212 and 213, any other value reports them (the
// default); -1 leaves the part unchanged. The walking state passes (-1, 1, -1).
// A turn-codes value above 0 also captures the mouse for the frame: the device takes SDL's
// relative motion, so the sideways movement behind 212 and 213 never runs out at the window's
// edge, while the position (what pitch, the ship's steering and the screens' cursor read)
// still stops there. The capture lasts while the caller asks for it every frame; an update
// with no such call since the one before gives the mouse back (visible again where the
// position says). Without relative motion (no window system that offers it) the device logs
// once and goes on with plain motion.
//
// Does not: read joysticks, keep key repeat as presses (repeats only fire key-down events),
// or bind the mouse movement codes.
//
// Depends on: engine/interfaces/IInput.h, engine/platform (window size, UTF-8 text), SDL2.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"
#include "modules/ctl/KeyState.h"
#include "modules/ctl/ScanCodes.h"

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// Events kept between two frames; beyond it mouse moves are dropped (keys and buttons never,
// so that nothing stays held by mistake).
constexpr size_t kPendingLimit = 4096;

constexpr int32_t kModifierCtrl = 1;
constexpr int32_t kModifierShift = 2;

bool IsInputEvent(uint32_t type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

int32_t MouseButtonCode(uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return kKeyMouseButton1;
  if (sdlButton == SDL_BUTTON_RIGHT) return kKeyMouseButton2;
  return 0;
}

int32_t Modifiers(uint16_t mod) {
  int32_t bits = 0;
  if (mod & KMOD_CTRL) bits |= kModifierCtrl;
  if (mod & KMOD_SHIFT) bits |= kModifierShift;
  return bits;
}

InputEvent MakeEvent(int32_t type, int32_t a, int32_t b, int32_t c) {
  InputEvent event;
  event.type = type;
  event.a = static_cast<int16_t>(a);
  event.b = static_cast<int16_t>(b);
  event.c = c;
  return event;
}

class InputDevice final : public IInput {
 public:
  ~InputDevice() override {
    // The library may be unloaded without a Shutdown; SDL must not call into it then.
    if (running_) SDL_DelEventWatch(&InputDevice::Watch, this);
    Capture(false);
  }

  bool Init(IEnvironment* /*registry*/, platform::PlatformWindow* window) override {
    if (running_) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      LogError("InputDevice::Init cannot start SDL events: %s", SDL_GetError());
      return false;
    }
    window_ = window;
    captureRefused_ = false;
    keys_.Clear();
    lastPressed_ = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
    }
    ReadWindowSize();
    StartMousePosition();
    SDL_AddEventWatch(&InputDevice::Watch, this);
    running_ = true;
    return true;
  }

  // The listeners stay: the console shuts the device down and starts it again.
  void Shutdown() override {
    if (!running_) return;
    SDL_DelEventWatch(&InputDevice::Watch, this);
    running_ = false;
    Capture(false);
    captureAsked_ = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
    }
    keys_.Clear();
    lastPressed_ = 0;
    buttons_ = 0;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  void Update(float /*elapsedSeconds*/) override {
    if (!running_) return;
    if (!captureAsked_) Capture(false);
    captureAsked_ = false;
    std::vector<SDL_Event> events;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events.swap(pending_);
    }
    ReadWindowSize();
    lastPressed_ = 0;
    int32_t motionX = 0;
    std::vector<InputEvent> out;
    for (const SDL_Event& event : events) Apply(event, &motionX, &out);
    keys_.SetHeld(kKeyMouseLeftMove, turnCodes_ && motionX < 0);
    keys_.SetHeld(kKeyMouseRightMove, turnCodes_ && motionX > 0);
    keys_.EndFrame();
    for (const InputEvent& event : out) Fire(event);
  }

  void SetMouseMode(int32_t x, int32_t turnCodes, int32_t y) override {
    if (turnCodes >= 0) turnCodes_ = turnCodes != 0;
    if (turnCodes >= 0 && running_) {
      captureAsked_ = turnCodes > 0;
      Capture(captureAsked_);
    }
    if (x < 0 && y < 0) return;
    mouseX_ = x >= 0 ? std::min(x, kScreenWidth - 1) : mouseX_;
    mouseY_ = y >= 0 ? std::min(y, kScreenHeight - 1) : mouseY_;
    if (auto* sdlWindow = static_cast<SDL_Window*>(platform::NativeWindow(window_)))
      SDL_WarpMouseInWindow(sdlWindow, mouseX_ * windowWidth_ / kScreenWidth,
                            mouseY_ * windowHeight_ / kScreenHeight);
  }

  int32_t GetLastPressed() override { return lastPressed_; }
  bool IsKeyDown(int32_t code) override { return keys_.Held(code); }
  bool WasKeyReleased(int32_t code) override { return keys_.Released(code); }
  bool WasKeyPressed(int32_t code) override { return keys_.Pressed(code); }

  int32_t MakeBinding(int32_t code) override { return code; }
  bool IsBindingDown(int32_t binding) override { return keys_.Held(binding); }
  bool WasBindingPressed(int32_t binding) override { return keys_.Pressed(binding); }
  // Escape leaves screens, F3 takes screenshots and F11 opens the console: binding them
  // would make an action of those keys as well.
  bool IsBindable(int32_t code) override {
    if (code == kKeyMouseButton1 || code == kKeyMouseButton2) return true;
    if (code == kKeyEscape || code == kKeyF3 || code == kKeyF11) return false;
    return ctl::KeyName(code) != nullptr;
  }
  std::string GetBindingName(int32_t binding) override { return ctl::CodeName(binding); }

  bool IsShiftDown() override { return keys_.Held(kKeyLeftShift) || keys_.Held(kKeyRightShift); }
  bool IsControlDown() override { return keys_.Held(kKeyLeftCtrl) || keys_.Held(kKeyRightCtrl); }

  int32_t GetMouseX() override { return mouseX_; }
  int32_t GetMouseY() override { return mouseY_; }
  InputPoint& GetMousePosition(InputPoint& point) override {
    point.x = mouseX_;
    point.y = mouseY_;
    return point;
  }
  int32_t GetButtonState() override { return buttons_; }

 private:
  static int SDLCALL Watch(void* self, SDL_Event* event) {
    if (event != nullptr && IsInputEvent(event->type)) static_cast<InputDevice*>(self)->Queue(*event);
    return 1;
  }

  void Queue(const SDL_Event& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.size() >= kPendingLimit && event.type == SDL_MOUSEMOTION) return;
    pending_.push_back(event);
  }

  void ReadWindowSize() {
    windowWidth_ = kScreenWidth;
    windowHeight_ = kScreenHeight;
    auto* sdlWindow = static_cast<SDL_Window*>(platform::NativeWindow(window_));
    if (sdlWindow == nullptr) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    if (w > 0 && h > 0) {
      windowWidth_ = w;
      windowHeight_ = h;
    }
  }

  // Where SDL last saw the mouse, or the centre of the screen while no window has it (a
  // walking player turns by the distance from the centre).
  void StartMousePosition() {
    buttons_ = 0;
    if (SDL_GetMouseFocus() == nullptr) {
      mouseX_ = kScreenWidth / 2;
      mouseY_ = kScreenHeight / 2;
      return;
    }
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SetMouseFromWindow(x, y);
  }

  void SetMouseFromWindow(int32_t x, int32_t y) {
    const int64_t sx = static_cast<int64_t>(x) * kScreenWidth / windowWidth_;
    const int64_t sy = static_cast<int64_t>(y) * kScreenHeight / windowHeight_;
    mouseX_ = static_cast<int32_t>(std::clamp<int64_t>(sx, 0, kScreenWidth - 1));
    mouseY_ = static_cast<int32_t>(std::clamp<int64_t>(sy, 0, kScreenHeight - 1));
  }

  // Relative motion on or off. SDL hides the cursor while it is on and puts it back at the
  // position when it goes off.
  void Capture(bool on) {
    if (on == captured_) return;
    if (!on) {
      SDL_SetRelativeMouseMode(SDL_FALSE);
      captured_ = false;
      return;
    }
    if (captureRefused_) return;
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
      captureRefused_ = true;
      LogWarning("InputDevice::SetMouseMode no relative mouse motion, turning stops at the window's edge: %s",
                 SDL_GetError());
      return;
    }
    captured_ = true;
  }

  static bool IsArrowCode(int32_t code) { return code == 200 || code == 203 || code == 205 || code == 208; }

  InputEvent MouseEvent(int32_t type) const { return MakeEvent(type, mouseY_, mouseX_, buttons_); }

  void Apply(const SDL_Event& event, int32_t* motionX, std::vector<InputEvent>* out) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        const int32_t code = ctl::ScanCodeFromSdl(event.key.keysym.scancode);
        if (code == 0) return;
        if (event.key.repeat == 0) {
          keys_.Down(code);
          lastPressed_ = code;
        }
        out->push_back(MakeEvent(kInputEventKeyDown, code, 0, Modifiers(event.key.keysym.mod)));
        // The GUI takes the arrow keys as characters of their scan codes (focus moves,
        // list and caret keys), so each stroke and repeat is also such a character.
        if (IsArrowCode(code)) out->push_back(MakeEvent(kInputEventChar, 0, 0, code));
        return;
      }
      case SDL_KEYUP: {
        const int32_t code = ctl::ScanCodeFromSdl(event.key.keysym.scancode);
        if (code == 0) return;
        keys_.Up(code);
        out->push_back(MakeEvent(kInputEventKeyUp, code, 0, Modifiers(event.key.keysym.mod)));
        return;
      }
      case SDL_TEXTINPUT: {
        // SDL_TEXTINPUTEVENT_TEXT_SIZE bytes at most, terminated inside the event.
        const std::string text(event.text.text, strnlen(event.text.text, sizeof event.text.text));
        // Latin-1 letters whose codes are the arrows' (È, Ë, Í, Ð) would read as arrow keys.
        for (unsigned char ch : platform::Utf8ToLatin1(text))
          if (!IsArrowCode(ch)) out->push_back(MakeEvent(kInputEventChar, 0, 0, ch));
        return;
      }
      case SDL_MOUSEMOTION:
        *motionX += event.motion.xrel;
        SetMouseFromWindow(event.motion.x, event.motion.y);
        out->push_back(MouseEvent(kInputEventMouse));
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int32_t code = MouseButtonCode(event.button.button);
        if (code == 0) return;
        const int32_t bit = code == kKeyMouseButton1 ? 1 : 2;
        SetMouseFromWindow(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          keys_.Down(code);
          lastPressed_ = code;
          buttons_ |= bit;
        } else {
          keys_.Up(code);
          buttons_ &= ~bit;
        }
        out->push_back(MouseEvent(kInputEventMouse));
        return;
      }
      case SDL_MOUSEWHEEL: {
        int32_t steps = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps != 0) out->push_back(MouseEvent(steps > 0 ? kInputEventWheelUp : kInputEventWheelDown));
        return;
      }
      default:
        return;
    }
  }

  bool running_ = false;
  platform::PlatformWindow* window_ = nullptr;
  int32_t windowWidth_ = kScreenWidth;
  int32_t windowHeight_ = kScreenHeight;

  std::mutex mutex_;
  std::vector<SDL_Event> pending_;

  ctl::KeyState keys_;
  int32_t lastPressed_ = 0;
  int32_t buttons_ = 0;
  int32_t mouseX_ = kScreenWidth / 2;
  int32_t mouseY_ = kScreenHeight / 2;
  bool turnCodes_ = true;
  bool captureAsked_ = false;    // since the last update
  bool captured_ = false;        // SDL's relative motion is on
  bool captureRefused_ = false;  // SDL has none to offer
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IInput* GetInterface() {
  static InputDevice device;
  return &device;
}
