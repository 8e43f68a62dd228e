// Window helper: binds window objects of any module of the process to their windows as the
// windows are created, and routes those windows' messages to the objects.
//
// A create-window callback (the platform's stand-in for a creation hook) takes the object
// waiting in the process-wide pending slot, records the pair in the shared window map and
// installs SharedWindowProc as the window's procedure. Modules find the pending slot
// through the environment variable "QDCWnd-CreatingWnd" and the map through the shared
// mapping "QD_CWND_HELPER_<pid in hex>". Both are trusted only when this process made
// them: an inherited variable or a foreign mapping is never dereferenced.
//
// No window object of the engine waits for a window; the machinery serves windows that
// other modules create on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/PlatformWindow.h"

inline constexpr const char* kCreatingWindowVariable = "QDCWnd-CreatingWnd";
inline constexpr const char* kWindowHelperVariable = "QDCWnd-WNDHELPER";

// The window object base the helper serves.
class WrappedWindow {
 public:
  struct MessageRecord {
    platform::WindowHandle window = nullptr;
    uint32_t message = 0;
    platform::WPARAM wParam = 0;
    platform::LPARAM lParam = 0;
    uintptr_t time = 0;
    intptr_t x = 0, y = 0;
  };

  // Leaves the pending slot and the shared map, so no message reaches a dead object.
  virtual ~WrappedWindow();
  // Gets the window's messages once bound.
  virtual platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

  platform::WindowHandle window = nullptr;
  MessageRecord currentMessage;
  MessageRecord previousMessage;
  platform::WindowProcedure previousProcedure = nullptr;
};

// The shared map from window handle to object: nodes in one list, added at its end.
class SharedWindowMapData {
 public:
  struct Node {
    Node* previous = nullptr;
    Node* next = nullptr;
    platform::WindowHandle window = nullptr;
    WrappedWindow* object = nullptr;
  };
  struct List {
    Node* first = nullptr;
    Node* last = nullptr;
  };

  ~SharedWindowMapData();
  // Binds: an existing node of the window gets the object; else a node is appended.
  void Set(platform::WindowHandle window, WrappedWindow* object);
  // The node of the window, or null.
  Node* Find(platform::WindowHandle window) const;
  // Unlinks and frees the node of the window, if any.
  void Remove(platform::WindowHandle window);
  // Unlinks and frees every node bound to the object.
  void RemoveObject(const WrappedWindow* object);
  // Frees every node of both lists.
  void Clear();

  List lists[2];  // only the first is used
};

// Address of the process-wide pending slot; the first module to ask publishes its own.
WrappedWindow** PendingWindowSlot();
// The process-wide map, created (with its mapping) on first need; null when the mapping
// can be neither opened nor made.
SharedWindowMapData* SharedWindowMap();
// The procedure the helper installs in a bound window.
platform::LRESULT SharedWindowProc(platform::WindowHandle window, uint32_t message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);
// The create-window callback: binds the pending object, if any, to the new window.
void CreateWindowHook(platform::WindowHandle window, void* user);

// Static-initialisation work of the helper, callable again by tests: clears both
// environment variables and installs the create-window callback once.
void InitWindowHelper();
// Process-exit work: removes the callback, closes the mapping, frees the nodes.
void ShutdownWindowHelper();
// The shared mapping's name for this process: "QD_CWND_HELPER_%0x" with the pid.
std::string WindowHelperMappingName();
