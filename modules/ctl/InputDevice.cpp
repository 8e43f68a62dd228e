// The input plug-in (ctlmodule.so): keyboard and mouse from SDL events.
//
// An SDL event watch copies the input events as SDL queues them, so the platform's message
// pump still receives every event for the window procedure. The copies wait under a lock
// (a watch may run on whichever thread queued the event) until the per-frame Update, which
// runs on the main thread: it applies them to the key arrays, ends the frame there, and only
// then hands the listener events out, so that a listener asking IsKeyDown sees the whole
// frame. Positions are on the 800 x 600 screen whatever the window's size.
//
// Mouse mode (SetMouseMode(x, turn codes, y)): an x and y of 0 or more put the pointer there
// (the position reads it at once); turn codes 0 stops reporting 212 and 213, any other value
// reports them (the default); -1 leaves the part unchanged. The walking state passes
// (-1, 1, -1) every frame. A turn-codes value above 0 also holds the mouse for the frame: the
// position then moves by the pointer's movement, and a pointer that comes to the window's
// left or right side is put back to the middle, so that the sideways movement behind 212 and
// 213 never runs out while the position (what pitch, the ship's steering and the screens'
// cursor read) keeps its 800 x 600 bounds (PointerMotion.h). The hold lasts while the caller
// asks for it every frame; an update with no such call since the one before ends it and puts
// the pointer where the position says. Of its own accord (at the sides, at the hold's end)
// the device moves the pointer only while it is over the window and the window has the
// keyboard, so that another program's pointer is never taken.
//
// 212 and 213 are held for as many frames as the sideways travel asks for, one frame for each
// kPixelsPerTurnFrame pixels (IInput.h), however the travel came (TurnBudget.h): the walking state turns by a fixed
// amount for each frame it finds one held, so a frame held for any movement at all turned a
// flick by a few degrees and lost steps that came several to a frame. Only the held mouse's
// travel counts: the pointer moved over a screen, or what is left when the hold ends, turns
// nothing (the first frame of play after a screen would turn by the screen's travel).
//
// Movement is the change between the pointer's reported positions, never SDL's relative
// motion: a pointer that is placed rather than moved (a tablet, a remote desktop, input sent
// through the window system's test extension) has no relative motion, and SDL's relative
// figures around a warp belong to the wrong reports.
//
// Does not: read joysticks, keep key repeat as presses (repeats only fire key-down events),
// or bind the mouse movement codes.
//
// Depends on: engine/interfaces/IInput.h, engine/platform (window, pointer warp, UTF-8 text), SDL2.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScreenSize.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"
#include "modules/ctl/KeyState.h"
#include "modules/ctl/PointerMotion.h"
#include "modules/ctl/SdlKeyTable.h"
#include "modules/ctl/TurnBudget.h"

namespace {

// Events kept between two frames; beyond it mouse moves are dropped (keys and buttons never,
// so that nothing stays held by mistake).
constexpr size_t kPendingLimit = 4096;

constexpr int32_t kBackspaceCharacter = 8;

constexpr int32_t kModifierCtrl = 1;
constexpr int32_t kModifierShift = 2;

// The window events that say whether the pointer is over a window and which has the keys.
bool IsPointerWindowEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return true;
    default:
      return false;
  }
}

// The window moved or took another size: the pointer's reports after it are in the window's
// new coordinates, those before it in the old ones. The window system tells both in the order
// they happened, which a look at the window's geometry at the frame's start cannot give.
bool IsWindowGeometryEvent(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT &&
         (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

bool IsInputEvent(const SDL_Event& event) {
  if (IsPointerWindowEvent(event) || IsWindowGeometryEvent(event)) return true;
  switch (event.type) {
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
  }

  bool Init(IEnvironment* /*registry*/, platform::PlatformWindow* window) override {
    if (running_) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      LogError("InputDevice::Init cannot start SDL events: %s", SDL_GetError());
      return false;
    }
    window_ = window;
    keys_.Clear();
    turn_.Drop();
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
    Hold(false);
    captureAsked_ = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
    }
    keys_.Clear();
    turn_.Drop();
    lastPressed_ = 0;
    buttons_ = 0;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  void Update(float /*elapsedSeconds*/) override {
    if (!running_) return;
    if (!captureAsked_) Hold(false);
    captureAsked_ = false;
    std::vector<SDL_Event> events;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events.swap(pending_);
    }
    lastPressed_ = 0;
    int32_t motionX = 0;
    std::vector<InputEvent> out;
    for (const SDL_Event& event : events) Apply(event, &motionX, &out);
    // A change that no event told of (a window manager's answer the video layer let pass).
    ReadWindowSize();
    if (turnCodes_ && pointer_.Held()) turn_.Add(motionX);
    else turn_.Drop();
    const int32_t way = turn_.Spend();
    keys_.SetHeld(kKeyMouseLeftMove, way < 0);
    keys_.SetHeld(kKeyMouseRightMove, way > 0);
    keys_.EndFrame();
    pointer_.EndFrame();
    ctl::WindowPoint to;
    // After the window changed, the pointer stands where the position says in it, as on the
    // screen before: the screens' cursor and the ship's steering read it. A change that came
    // while the pointer was not the device's to move waits until it is.
    if (MayMovePointer() && (pointer_.RealignTarget(&to) || pointer_.RecentreTarget(&to))) WarpPointer(to);
    for (const InputEvent& event : out) Fire(event);
  }

  void SetMouseMode(int32_t x, int32_t turnCodes, int32_t y) override {
    if (turnCodes >= 0) turnCodes_ = turnCodes != 0;
    if (turnCodes >= 0 && running_) {
      captureAsked_ = turnCodes > 0;
      Hold(captureAsked_);
    }
    if (x < 0 && y < 0) return;
    const ctl::WindowPoint now = pointer_.Position();
    const ctl::WindowPoint to{x >= 0 ? ToWindow(std::min(x, kScreenWidth - 1), windowWidth_, kScreenWidth) : now.x,
                              y >= 0 ? ToWindow(std::min(y, kScreenHeight - 1), windowHeight_, kScreenHeight) : now.y};
    pointer_.MoveTo(to);
    WarpPointer(to);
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

  int32_t GetMouseX() override { return ScreenX(); }
  int32_t GetMouseY() override { return ScreenY(); }
  InputPoint& GetMousePosition(InputPoint& point) override {
    point.x = ScreenX();
    point.y = ScreenY();
    return point;
  }
  int32_t GetButtonState() override { return buttons_; }

 private:
  static int SDLCALL Watch(void* self, SDL_Event* event) {
    if (event != nullptr && IsInputEvent(*event)) static_cast<InputDevice*>(self)->Queue(*event);
    return 1;
  }

  void Queue(const SDL_Event& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.size() >= kPendingLimit && event.type == SDL_MOUSEMOTION) return;
    pending_.push_back(event);
  }

  SDL_Window* SdlWindow() const { return static_cast<SDL_Window*>(platform::NativeWindow(window_)); }

  // A window that changed its size (full screen and back) keeps the position where it was on
  // the 800 x 600 screen: the walking view's pitch and the ship's steering read it, and the
  // same window pixel lies elsewhere on the screen stretched over another size. Where the
  // pointer stands in the window's new coordinates is asked of the window system, as are the
  // size and place: a window manager's answer can bring them later than the request, and the
  // pointer's reports are in the window's coordinates as it stands.
  void ReadWindowSize() {
    int32_t width = kScreenWidth, height = kScreenHeight;
    platform::Point origin{origin_.x, origin_.y};
    platform::Rect place;
    if (SdlWindow() != nullptr && platform::GetClientPlace(window_, &place) && place.Width() > 0 && place.Height() > 0) {
      width = place.Width();
      height = place.Height();
      origin = platform::Point{place.left, place.top};
    }
    if (width == windowWidth_ && height == windowHeight_ && origin.x == origin_.x && origin.y == origin_.y) {
      pointer_.SetWindowSize(width, height);
      return;
    }
    const int32_t screenX = ScreenX(), screenY = ScreenY();
    windowWidth_ = width;
    windowHeight_ = height;
    origin_ = ctl::WindowPoint{origin.x, origin.y};
    platform::Point pointer;
    if (!platform::GetCursorPos(&pointer)) pointer = platform::Point{origin.x + width / 2, origin.y + height / 2};
    pointer_.WindowChanged(width, height,
                           ctl::WindowPoint{ToWindow(screenX, width, kScreenWidth), ToWindow(screenY, height, kScreenHeight)},
                           ctl::WindowPoint{pointer.x - origin.x, pointer.y - origin.y});
  }

  // Where SDL last saw the mouse, or the centre of the screen while no window has it (a
  // walking player turns by the distance from the centre).
  void StartMousePosition() {
    buttons_ = 0;
    SDL_Window* sdlWindow = SdlWindow();
    SDL_Window* mouseFocus = SDL_GetMouseFocus();
    pointerOver_ = sdlWindow != nullptr && mouseFocus == sdlWindow;
    keyboardFocus_ = sdlWindow != nullptr && SDL_GetKeyboardFocus() == sdlWindow;
    pointer_.Forget(ctl::WindowPoint{windowWidth_ / 2, windowHeight_ / 2});
    if (mouseFocus == nullptr) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    pointer_.StartAt(ctl::WindowPoint{x, y});
  }

  // The smallest window pixel that lies at the screen coordinate, so that it reads back as it.
  static int32_t ToWindow(int32_t screen, int32_t windowSize, int32_t screenSize) {
    return static_cast<int32_t>((static_cast<int64_t>(screen) * windowSize + screenSize - 1) / screenSize);
  }
  static int32_t ToScreen(int32_t window, int32_t windowSize, int32_t screenSize) {
    const int64_t s = static_cast<int64_t>(window) * screenSize / windowSize;
    return static_cast<int32_t>(std::clamp<int64_t>(s, 0, screenSize - 1));
  }
  int32_t ScreenX() const { return ToScreen(pointer_.Position().x, windowWidth_, kScreenWidth); }
  int32_t ScreenY() const { return ToScreen(pointer_.Position().y, windowHeight_, kScreenHeight); }

  // Only while the player is at the window: the pointer of another program is not taken.
  bool MayMovePointer() const { return SdlWindow() != nullptr && pointerOver_ && keyboardFocus_; }

  void WarpPointer(ctl::WindowPoint to) {
    if (platform::WarpCursor(window_, to.x, to.y)) pointer_.Warped(to);
  }

  // The end of a hold leaves the pointer where the position says.
  void Hold(bool on) {
    if (on == pointer_.Held()) return;
    pointer_.Hold(on);
    ctl::WindowPoint to;
    if (!on && MayMovePointer() && pointer_.ReturnTarget(&to)) WarpPointer(to);
  }

  static bool IsArrowCode(int32_t code) { return code == 200 || code == 203 || code == 205 || code == 208; }

  InputEvent MouseEvent(int32_t type) const { return MakeEvent(type, ScreenY(), ScreenX(), buttons_); }

  void ReportPointer(int32_t x, int32_t y, int32_t* motionX) {
    *motionX += pointer_.Report(ctl::WindowPoint{x, y}).x;
  }

  void ApplyWindowEvent(const SDL_WindowEvent& event) {
    SDL_Window* sdlWindow = SdlWindow();
    if (sdlWindow == nullptr || event.windowID != SDL_GetWindowID(sdlWindow)) return;
    switch (event.event) {
      case SDL_WINDOWEVENT_ENTER: pointerOver_ = true; return;
      case SDL_WINDOWEVENT_LEAVE: pointerOver_ = false; return;
      case SDL_WINDOWEVENT_FOCUS_GAINED: keyboardFocus_ = true; return;
      case SDL_WINDOWEVENT_FOCUS_LOST: keyboardFocus_ = false; return;
      default: return;
    }
  }

  void Apply(const SDL_Event& event, int32_t* motionX, std::vector<InputEvent>* out) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        if (IsWindowGeometryEvent(event)) ReadWindowSize();
        else ApplyWindowEvent(event.window);
        return;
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
        // Backspace types the character 8, which the code and login fields erase by; SDL's
        // text input has no character for it.
        if (code == kKeyBackspace) out->push_back(MakeEvent(kInputEventChar, 0, 0, kBackspaceCharacter));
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
        ReportPointer(event.motion.x, event.motion.y, motionX);
        out->push_back(MouseEvent(kInputEventMouse));
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int32_t code = MouseButtonCode(event.button.button);
        if (code == 0) return;
        const int32_t bit = code == kKeyMouseButton1 ? 1 : 2;
        ReportPointer(event.button.x, event.button.y, motionX);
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
  ctl::WindowPoint origin_;  // the client's place on the screen

  std::mutex mutex_;
  std::vector<SDL_Event> pending_;

  ctl::KeyState keys_;
  int32_t lastPressed_ = 0;
  int32_t buttons_ = 0;
  ctl::PointerMotion pointer_;
  ctl::TurnBudget turn_;
  bool pointerOver_ = false;    // the pointer is over the window
  bool keyboardFocus_ = false;  // the window has the keyboard
  bool turnCodes_ = true;
  bool captureAsked_ = false;  // since the last update
};

}  // namespace

PluginInterface* GetInterface() {
  static InputDevice device;
  return &device;
}
