// Shared fixture of the GUI tests: the one manager with a recording renderer, a fixed-width
// font, a scripted input device, a fake clock and clipboard, and a recorder of every
// GUIEvent that reaches the root.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISystem.h"
#include "support/FakePlugins.h"

namespace guitest {

// The clock only moves when a test adds to `now`, so click spacing is exact; the double-click gap
// is fixed at 500 and the clipboard is a plain string whose writes always succeed.
class FakeSystem : public IGUISystem {
 public:
  uint32_t TickCount() override { return now; }
  uint32_t DoubleClickTime() override { return 500; }
  std::string GetClipboardText() override { return clipboard; }
  bool SetClipboardText(const std::string& text) override {
    clipboard = text;
    return true;
  }
  uint32_t now = 10000;
  std::string clipboard;
};

struct Recorded {
  int32_t code;
  int32_t id;
  intptr_t p1;
  intptr_t p2;
  Prototype* sender;
};

class EventRecorder : public EventListener<GUIEvent> {
 public:
  // Copies the fields the tests compare into a Recorded entry and returns false for every event.
  bool OnEvent(const GUIEvent& e) override {
    events.push_back(Recorded{e.code, e.senderId, e.p1, e.p2, e.sender});
    return false;
  }
  // Codes in order, optionally only those of one sender.
  std::vector<int32_t> Codes(const Component* from = nullptr) const {
    std::vector<int32_t> codes;
    for (const Recorded& r : events)
      if (from == nullptr || r.sender == from) codes.push_back(r.code);
    return codes;
  }
  // The events with `code`, in order.
  std::vector<Recorded> With(int32_t code) const {
    std::vector<Recorded> out;
    for (const Recorded& r : events)
      if (r.code == code) out.push_back(r);
    return out;
  }
  // Builds the whole filtered list on each call, then counts it.
  size_t Count(int32_t code) const { return With(code).size(); }
  void Clear() { events.clear(); }
  std::vector<Recorded> events;
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system goes in before the manager is touched, and the recorder listens from the first
    // event on.
    SetGUISystem(&system);
    manager.SetDefaultFont(&font);
    manager.AddListener(&recorder);
  }
  void TearDown() override {
    // The manager is one instance shared by every test, so focus, capture, modal state and input
    // are reset before the children go, and deferred deletions are flushed.
    manager.SetFocus(nullptr);
    manager.ReleaseCapture();
    manager.SetModal(nullptr);
    manager.SetInputEnabled(true);
    manager.DestroyChildren(false);
    manager.FlushDeletions();
    // Moving the pointer far off with no button held leaves the next test with nothing under the
    // pointer and no button down.
    Mouse(-1000, -1000, 0);
    manager.RemoveListener(&recorder);
    manager.SetRenderer(NullRenderer::Instance());
    manager.SetDefaultFont(nullptr);
    SetGUISystem(nullptr);
  }

  // The input device's events, as the plug-in fires them.
  void Mouse(int x, int y, int buttons) {
    InputEvent e;
    e.type = kInputEventMouse;
    // Row goes in `a` and column in `b`, each cut to 16 bits.
    e.a = static_cast<int16_t>(y);
    e.b = static_cast<int16_t>(x);
    e.c = buttons;
    manager.TranslateInput(e);
  }
  void Click(int x, int y) {
    // A move with no button first, then press and release at the same point: three events.
    Mouse(x, y, 0);
    Mouse(x, y, 1);
    Mouse(x, y, 0);
  }
  void Key(uint16_t scan, int modifiers = 0) {
    InputEvent e;
    e.type = kInputEventKeyDown;
    e.a = static_cast<int16_t>(scan);
    e.c = modifiers;
    manager.TranslateInput(e);
  }
  void KeyUp(uint16_t scan, int modifiers = 0) {
    InputEvent e;
    e.type = kInputEventKeyUp;
    e.a = static_cast<int16_t>(scan);
    e.c = modifiers;
    manager.TranslateInput(e);
  }
  void Char(int code) {
    InputEvent e;
    e.type = kInputEventChar;
    e.c = code;
    manager.TranslateInput(e);
  }
  void Type(const std::string& text) {
    // Through unsigned char, bytes above 127 arrive as 128 to 255, not as negative codes.
    for (unsigned char c : text) Char(c);
  }
  void Wheel(int x, int y, int direction) {
    InputEvent e;
    // Only a positive direction scrolls up; zero or negative scrolls down.
    e.type = direction > 0 ? kInputEventWheelUp : kInputEventWheelDown;
    e.a = static_cast<int16_t>(y);
    e.b = static_cast<int16_t>(x);
    manager.TranslateInput(e);
  }

  GUIManager& manager = GUIManager::Instance();
  // Tests count 8 pixels per character and 16 per line, e.g. a tip "Start" is 5 x 8 + 4 wide.
  fakes::FixedFont font{8, 16, "Fixed"};
  FakeSystem system;
  EventRecorder recorder;
};

}  // namespace guitest
