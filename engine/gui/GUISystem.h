// What the GUI asks of the system beyond the renderer and the input device: the tick count,
// the double-click time and the clipboard.
//
// By default these come from the platform layer; tests install their own object (a fake
// clock and clipboard) with SetGUISystem. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class IGUISystem {
 public:
  virtual ~IGUISystem() = default;
  // Milliseconds from a fixed start.
  virtual uint32_t TickCount() = 0;
  virtual uint32_t DoubleClickTime() = 0;
  virtual std::string GetClipboardText() = 0;
  virtual bool SetClipboardText(const std::string& text) = 0;
};

// The object in use: the one installed last, or the platform's.
IGUISystem& GUISystem();
// Installs `system` (not owned); null restores the platform's.
void SetGUISystem(IGUISystem* system);
