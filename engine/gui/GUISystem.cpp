// The platform's answers to the GUI's system questions, and the switch to a replacement.
#include "engine/gui/GUISystem.h"

#include "engine/platform/PlatformWindow.h"

namespace {

// Forwards each question unchanged to the platform layer; GUISystem falls back on it when nothing
// is installed.
class PlatformGUISystem : public IGUISystem {
 public:
  uint32_t TickCount() override { return platform::TickCount(); }
  uint32_t DoubleClickTime() override { return platform::DoubleClickTime(); }
  std::string GetClipboardText() override { return platform::GetClipboardText(); }
  bool SetClipboardText(const std::string& text) override { return platform::SetClipboardText(text); }
};

// A function-local static, built on the first call rather than at program start.
PlatformGUISystem& PlatformSystem() {
  static PlatformGUISystem system;
  return system;
}

// Not owned; null means the platform's object answers.
IGUISystem* g_installed = nullptr;

}  // namespace

IGUISystem& GUISystem() { return g_installed != nullptr ? *g_installed : PlatformSystem(); }

void SetGUISystem(IGUISystem* system) { g_installed = system; }
