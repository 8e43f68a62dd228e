// The input plug-in interface (service "Input") and the events it fires.
//
// The input library ("ctlmodule.dll", ctlmodule.so here) keeps its own held and pressed key
// arrays. Key codes are DirectInput set-1 scan codes (extended keys + 128); 216 and 217 are
// the first and second mouse buttons; 212 and 213 report mouse movement to the left and
// right, each held for as many frames as the sideways travel asks for (one frame for each
// kPixelsPerTurnFrame pixels of the window), since the walking state turns by a fixed amount
// in each frame it finds one held. A binding is the code it was made from (`MakeBinding(code) == code`), which is how
// options.dat keeps bindings across runs.
//
// Plug-in lifecycle:
//   1. the application loads the library and calls `GetInterface()` (PluginInterface.h) for its IInput;
//      an object that is not an input plug-in of kInputContractVersion (PluginInterface.h)
//      is refused;
//   2. `Init(registry, window)`; only when it succeeds is the object registered as "Input"
//      (through its `Service` part);
//   3. per frame `Update(elapsed)`; the GUI and states add `InputListener`s and receive
//      every `InputEvent` the plug-in fires;
//   4. `Shutdown` releases the device: when the console opens (Init follows when it closes),
//      on a switch and at exit; then the service is removed and the library freed.
//
// When no input plug-in runs the application installs `NullInputDevice`: nothing is held or
// pressed, the mouse rests in the middle of the screen, and no event is ever fired, so no caller
// tests for a missing device.
//
// Depends on: engine/core/EventBroadcaster.h, engine/core/Service.h,
// engine/interfaces/PluginInterface.h, engine/interfaces/ScreenSize.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/interfaces/ScanCodes.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/core/Service.h"
#include "engine/interfaces/PluginInterface.h"
#include "engine/interfaces/ScreenSize.h"

namespace platform {
struct PlatformWindow;
}

inline constexpr int32_t kInputEventMouse = 1;      // c buttons, b x, a y
inline constexpr int32_t kInputEventChar = 2;       // c character code
inline constexpr int32_t kInputEventWheelDown = 3;
inline constexpr int32_t kInputEventWheelUp = 4;
inline constexpr int32_t kInputEventKeyDown = 7;    // a scan code, c modifiers (1 Ctrl, 2 Shift)
inline constexpr int32_t kInputEventKeyUp = 8;

struct InputEvent {
  int32_t type = 0;
  int16_t a = 0;
  int16_t b = 0;
  int32_t c = 0;
};

using InputListener = EventListener<InputEvent>;

// The per-frame poll, a base of its own so that it can be driven without the rest.
class IInputUpdate {
 public:
  virtual ~IInputUpdate() = default;
  virtual void Update(float elapsedSeconds) = 0;
};

struct InputPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Raised whenever the table of operations below changes.
inline constexpr uint32_t kInputContractVersion = 1;

// The sideways pixels of the window that one frame of a held turn code (212, 213) stands for.
// Play turns the walker by a fixed angle in each frame it finds one held, so this share and
// that angle together make the turn a pixel of the mouse.
inline constexpr int32_t kPixelsPerTurnFrame = 10;

// PluginInterface comes first: its header must be at the start of the object.
class IInput : public PluginInterface, public EventBroadcaster<InputEvent>, public IInputUpdate,
               public Service {
 public:
  explicit IInput(uint32_t contractVersion = kInputContractVersion)
      : PluginInterface(PluginKind::kInput, contractVersion) {}

  virtual bool Init(IEnvironment* registry, platform::PlatformWindow* window) = 0;
  virtual void Shutdown() = 0;
  // Sets the mouse mode; -1 leaves a part as it is. a and c of 0 or more put the pointer at
  // that x and y of the 800 x 600 screen: the position reads it at once, and the move itself
  // is no movement (play puts the pointer in the middle when it takes the mouse). b 0 stops the
  // turn codes 212 and 213; above 0 reports them and holds the mouse for the frame: the
  // walking state passes -1, 1, -1 every frame, and while it does the position moves by the
  // pointer's movement, which never runs out at the window's sides, whatever kind of device
  // moves or places the pointer; the position stays inside the 800 x 600 screen.
  virtual void SetMouseMode(int32_t a, int32_t b, int32_t c) = 0;

  // The code that went down last this frame, or 0.
  virtual int32_t GetLastPressed() = 0;
  virtual bool IsKeyDown(int32_t code) = 0;
  virtual bool WasKeyReleased(int32_t code) = 0;  // went up this frame
  virtual bool WasKeyPressed(int32_t code) = 0;   // went down this frame

  virtual int32_t MakeBinding(int32_t code) = 0;  // the code itself
  virtual bool IsBindingDown(int32_t binding) = 0;
  virtual bool WasBindingPressed(int32_t binding) = 0;
  // False for codes that cannot be bound (unknown codes, Escape, F-keys the engine uses).
  virtual bool IsBindable(int32_t code) = 0;
  virtual std::string GetBindingName(int32_t binding) = 0;

  virtual bool IsShiftDown() = 0;
  virtual bool IsControlDown() = 0;

  // Mouse on the 800 x 600 screen.
  virtual int32_t GetMouseX() = 0;
  virtual int32_t GetMouseY() = 0;
  virtual InputPoint& GetMousePosition(InputPoint& point) = 0;
  virtual int32_t GetButtonState() = 0;  // bit 0 first button, bit 1 second
};

// The stand-in when no input plug-in runs; one process-wide object, never registered as a
// service. Listeners may join it; it never fires.
class NullInputDevice final : public IInput {
 public:
  static NullInputDevice& Instance();

  void Update(float) override {}
  bool Init(IEnvironment*, platform::PlatformWindow*) override { return true; }
  void Shutdown() override {}
  void SetMouseMode(int32_t, int32_t, int32_t) override {}
  int32_t GetLastPressed() override { return 0; }
  bool IsKeyDown(int32_t) override { return false; }
  bool WasKeyReleased(int32_t) override { return false; }
  bool WasKeyPressed(int32_t) override { return false; }
  int32_t MakeBinding(int32_t code) override { return code; }
  bool IsBindingDown(int32_t) override { return false; }
  bool WasBindingPressed(int32_t) override { return false; }
  bool IsBindable(int32_t) override { return false; }
  // Without a device to name them, a binding is shown as its code.
  std::string GetBindingName(int32_t binding) override { return std::to_string(binding); }
  bool IsShiftDown() override { return false; }
  bool IsControlDown() override { return false; }
  // The middle of the screen, where play puts the pointer when it takes the mouse: a resting
  // mouse turns and steers nothing.
  int32_t GetMouseX() override { return kScreenCentreX; }
  int32_t GetMouseY() override { return kScreenCentreY; }
  InputPoint& GetMousePosition(InputPoint& point) override {
    point.x = kScreenCentreX;
    point.y = kScreenCentreY;
    return point;
  }
  int32_t GetButtonState() override { return 0; }
};
