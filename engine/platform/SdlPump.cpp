// The message pump: a queue of posted messages fed from SDL events and from the program's
// datagram socket, handed out in the order the application's loop expects (posted
// messages, then WM_QUIT, then one WM_PAINT for a window marked for painting).
#include <deque>
#include <set>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlWindowLocal.h"

namespace platform {

namespace {

// The quit request and its exit code are kept apart from the queue, so WM_QUIT is handed out only
// once every queued message has been taken, whenever it was posted.
struct PumpState {
  std::deque<Message> queue;
  bool quitPosted = false;
  int exitCode = 0;
};

// A function-local static, built on first use and shared by every pump function below: one queue
// serves all windows.
PumpState& Pump() {
  static PumpState state;
  return state;
}

// Message times are TickCount's milliseconds, counted from its first call and kept in 32 bits.
uint32_t Now() { return TickCount(); }

// A null window drops the message silently, so event converters can pass whatever their lookup
// found.
void Post(PlatformWindow* w, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (w == nullptr) return;
  Pump().queue.push_back(Message{w, message, wParam, lParam, Now()});
}

// Activation follows the window's state, so repeated focus or show events give one message.
void PostActivation(PlatformWindow* w, bool active) {
  if (w == nullptr || w->active == active) return;
  w->active = active;
  Post(w, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

// Button bits come from the mask passed in, but Shift and Control are read from the keyboard state
// now, not at the event's time; Alt is never reported. Left button held with Shift gives
// MK_LBUTTON | MK_SHIFT.
WPARAM MouseKeyFlags(uint32_t buttons) {
  WPARAM flags = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) flags |= MK_LBUTTON;
  if ((buttons & SDL_BUTTON_RMASK) != 0) flags |= MK_RBUTTON;
  if ((buttons & SDL_BUTTON_MMASK) != 0) flags |= MK_MBUTTON;
  const SDL_Keymod mod = SDL_GetModState();
  if ((mod & KMOD_SHIFT) != 0) flags |= MK_SHIFT;
  if ((mod & KMOD_CTRL) != 0) flags |= MK_CONTROL;
  return flags;
}

void ConvertWindowEvent(const SDL_WindowEvent& e, std::set<PlatformWindow*>* closed) {
  PlatformWindow* w = sdlwindow::FindBySdlId(e.windowID);
  // FindBySdlId(0) stands for the main window elsewhere in this file, so an event carrying no
  // window ID is dropped rather than handed to it.
  if (w == nullptr || e.windowID == 0) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      PostActivation(w, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      PostActivation(w, false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The confinement is cut to the client size, so it is laid again for the new size before the
      // size message is posted.
      sdlwindow::LayConfinement(w);
      Post(w, WM_SIZE, SIZE_RESTORED, MakeLParam(e.data1, e.data2));
      w->paintPending = true;  // the class redraws on every size change
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      w->paintPending = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
      // The laid confinement depends on the window's screen position, because coordinates are
      // capped at 32767 minus it, so a move lays it again.
      sdlwindow::LayConfinement(w);
      Post(w, WM_MOVE, 0, MakeLParam(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_ENTER:
      // wParam carries the window itself and lParam HTCLIENT with WM_MOUSEMOVE, so the procedure
      // can set its cursor as the pointer enters.
      Post(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Post(w, WM_CLOSE, 0, 0);
      // Recorded so that an SDL_QUIT in the same drain does not post a second WM_CLOSE for this
      // window.
      closed->insert(w);
      break;
    default:
      break;
  }
}

void ConvertKeyEvent(const SDL_KeyboardEvent& e) {
  PlatformWindow* w = sdlwindow::FindBySdlId(e.windowID);
  // Key events for a window ID not found go to the main window; keys with no virtual-key code (0)
  // are dropped.
  if (w == nullptr) w = sdlwindow::FindBySdlId(0);
  const uint32_t vk = VirtualKeyFromSdlKeycode(e.keysym.sym);
  if (w == nullptr || vk == 0) return;
  const bool down = e.type == SDL_KEYDOWN;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  // Repeat count 1 in the low word and the scancode's low 8 bits in bits 16 to 23: scancode 40
  // gives 0x00280001. Releases get the repeat and up bits, and auto-repeated presses get the
  // repeat bit.
  uint32_t bits = 1u | ((static_cast<uint32_t>(e.keysym.scancode) & 0xFF) << 16);
  if (alt) bits |= KF_ALTDOWN_BIT;
  if (!down || e.repeat != 0) bits |= KF_REPEAT_BIT;
  if (!down) bits |= KF_UP_BIT;
  const LPARAM lParam = static_cast<LPARAM>(bits);
  // Alt held turns any key into the system-key pair of messages.
  const uint32_t message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  Post(w, message, vk, lParam);
  // Enter and Backspace make no text input event, but the console reads them as characters.
  if (down && !alt) {
    if (vk == VK_RETURN) Post(w, WM_CHAR, 13, lParam);
    if (vk == VK_BACK) Post(w, WM_CHAR, 8, lParam);
  }
}

void ConvertTextEvent(const SDL_TextInputEvent& e) {
  PlatformWindow* w = sdlwindow::FindBySdlId(e.windowID);
  if (w == nullptr) w = sdlwindow::FindBySdlId(0);
  if (w == nullptr) return;
  // SDL's text is a fixed array, NUL-terminated within it; strnlen keeps the copy inside the
  // array. Each Latin-1 byte is posted as unsigned, so bytes above 127 do not turn negative.
  const std::string text(e.text, strnlen(e.text, sizeof(e.text)));
  for (char c : Utf8ToLatin1(text)) Post(w, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void ConvertEvent(const SDL_Event& event, std::set<PlatformWindow*>* closed) {
  switch (event.type) {
    case SDL_QUIT: {
      // Closing the last window sends both its close event and quit: one WM_CLOSE only.
      PlatformWindow* main = sdlwindow::FindBySdlId(0);
      if (main != nullptr && closed->count(main) == 0) {
        Post(main, WM_CLOSE, 0, 0);
        closed->insert(main);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      ConvertWindowEvent(event.window, closed);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ConvertKeyEvent(event.key);
      break;
    case SDL_TEXTINPUT:
      ConvertTextEvent(event.text);
      break;
    case SDL_MOUSEMOTION:
      // Motion keeps client coordinates and takes its buttons from the event's own state.
      if (PlatformWindow* w = sdlwindow::FindBySdlId(event.motion.windowID))
        Post(w, WM_MOUSEMOVE, MouseKeyFlags(event.motion.state), MakeLParam(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PlatformWindow* w = sdlwindow::FindBySdlId(event.button.windowID);
      if (w == nullptr) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message = 0;
      // Only left, right and middle map; any other button leaves message at 0 and is dropped. The
      // flags are read after the event, from SDL_GetMouseState.
      if (event.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      if (event.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      if (event.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      if (message != 0)
        Post(w, message, MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
             MakeLParam(event.button.x, event.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      PlatformWindow* w = sdlwindow::FindBySdlId(event.wheel.windowID);
      // Events with no vertical part, horizontal scrolling only, are dropped.
      if (w == nullptr || event.wheel.y == 0) break;
      int y = event.wheel.y;
      // Flipped devices report inverted steps; negating gives one sign for the same physical
      // direction.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      int mx = 0, my = 0;
      const uint32_t buttons = SDL_GetMouseState(&mx, &my);
      Point screen{mx, my};
      ClientToScreen(w, &screen);
      // The step times WHEEL_DELTA is kept as its 16-bit two's-complement pattern in the high
      // word, so a step of -1 gives 0x10000 minus WHEEL_DELTA there. The position, unlike the
      // other mouse messages, is in screen coordinates, taken from the current pointer.
      const WPARAM wParam =
          (static_cast<WPARAM>(static_cast<uint16_t>(y * WHEEL_DELTA)) << 16) | MouseKeyFlags(buttons);
      Post(w, WM_MOUSEWHEEL, wParam, MakeLParam(screen.x, screen.y));
      break;
    }
    default:
      break;
  }
}

void DrainSdlEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // The closed set lives for one drain only, so the WM_CLOSE de-duplication holds for events taken
  // in the same pass.
  std::set<PlatformWindow*> closed;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) ConvertEvent(event, &closed);
  // A window manager moves and sizes the window when it gets to it, and SDL does not tell of
  // every such change: the confinement is laid for where the window stands now.
  sdlwindow::LayConfinement(sdlwindow::FindBySdlId(0));
}

// Datagrams are sent, not queued, as a cross-process WM_COPYDATA is: the procedure runs
// inside the pump and the data is valid only during the call.
void DeliverDatagrams() {
  constexpr int kMaxPerPass = 64;  // a flood must not starve the window's own messages
  std::vector<uint8_t> data;
  // A datagram taken while there is no main window is dropped, and still counts toward the limit;
  // the buffer is reused across passes.
  for (int i = 0; i < kMaxPerPass && ReceiveProgramDatagram(&data); ++i) {
    WindowHandle main = MainWindow();
    if (main == nullptr) continue;
    CopyDataStruct copy;
    copy.cbData = static_cast<uint32_t>(data.size());
    // An empty datagram is delivered with cbData 0 and a null lpData.
    copy.lpData = data.empty() ? nullptr : data.data();
    SendMessage(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  }
}

}  // namespace

// ---------------------------------------------------------------- posting

bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = sdlwindow::Find(window);
  // Fails only for an unknown window; PeekMessage checks the window again before handing the
  // message out.
  if (w == nullptr) return false;
  Post(w, message, wParam, lParam);
  return true;
}

void PostQuitMessage(int exitCode) {
  // Only a flag: several calls give one WM_QUIT, carrying the last exit code.
  Pump().quitPosted = true;
  Pump().exitCode = exitCode;
}

void ClearMessageQueue() {
  // Paint marks live on the windows and are not cleared here.
  Pump().queue.clear();
  Pump().quitPosted = false;
  Pump().exitCode = 0;
}

// ---------------------------------------------------------------- taking messages

bool PeekMessage(Message* message, bool remove) {
  // Datagrams are delivered first, on every peek, even one that does not remove; then a lost
  // display closes the windows instead of polling SDL.
  DeliverDatagrams();
  if (IsDisplayLost())
    sdlwindow::CloseWindowsOfLostDisplay();
  else
    DrainSdlEvents();
  PumpState& pump = Pump();
  // Messages of windows destroyed since they were posted are dropped.
  while (!pump.queue.empty() && sdlwindow::Find(pump.queue.front().window) == nullptr) pump.queue.pop_front();
  if (!pump.queue.empty()) {
    // A null message only asks whether anything is waiting.
    if (message != nullptr) *message = pump.queue.front();
    if (remove) pump.queue.pop_front();
    return true;
  }
  if (pump.quitPosted) {
    // WM_QUIT has no window and carries the exit code in wParam; it stays pending when not
    // removed.
    if (message != nullptr) *message = Message{nullptr, WM_QUIT, static_cast<WPARAM>(pump.exitCode), 0, Now()};
    if (remove) pump.quitPosted = false;
    return true;
  }
  // One WM_PAINT for the first window marked for painting; taking it clears the mark, so a
  // procedure that never validates is not painted in an endless loop.
  if (PlatformWindow* w = sdlwindow::FirstPaintPending(); w != nullptr) {
    if (message != nullptr) *message = Message{w, WM_PAINT, 0, 0, Now()};
    if (remove) w->paintPending = false;
    return true;
  }
  return false;
}

int GetMessage(Message* message, int timeoutMs) {
  Message taken;
  if (!PeekMessage(&taken, true)) {
    // A timeout of 0 or less never waits; otherwise one wait of at most timeoutMs, which leaves
    // any event in SDL's queue for the second peek.
    if (timeoutMs > 0) {
      if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !IsDisplayLost())
        SDL_WaitEventTimeout(nullptr, timeoutMs);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }
    // Nothing after the wait yields WM_NULL, so the caller's loop goes on; only WM_QUIT returns 0.
    if (!PeekMessage(&taken, true)) taken = Message{nullptr, WM_NULL, 0, 0, Now()};
  }
  if (message != nullptr) *message = taken;
  return taken.message == WM_QUIT ? 0 : 1;
}

LRESULT DispatchMessage(const Message& message) {
  // WM_QUIT and WM_NULL have no window and give 0 without a call.
  if (message.window == nullptr) return 0;
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

// ---------------------------------------------------------------- virtual keys

uint32_t VirtualKeyFromSdlKeycode(int32_t key) {
  // Letters map to upper-case ASCII and digits to ASCII digits: SDLK_c gives 'C'. Each range
  // relies on SDL numbering its keys consecutively.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
  // SDL numbers keypad 1 to 9 in a row, with keypad 0 after them, so 0 is mapped on its own below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    // Keypad Enter also gives VK_RETURN, so it also produces WM_CHAR 13.
    case SDLK_KP_ENTER: return VK_RETURN;
    // Left and right modifiers are not told apart.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    // Unlisted keys give 0, which ConvertKeyEvent drops.
    default: return 0;
  }
}

}  // namespace platform
