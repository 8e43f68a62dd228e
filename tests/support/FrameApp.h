// The game's application running whole frames in the main loop's own order, over fake
// plug-ins (tests only).
//
// In a frame the input device's update hands the frame's events to its listeners (the GUI
// raises its clicks there, a screen's key listener takes typed characters), then the states
// update and read the keys that went down, the GUI updates, and the requests posted meanwhile
// are carried out one after the other at the dispatch. What the next frame brings is
// scripted beforehand, in the order the device is to hand it out:
//
//   FrameApp app;                          the one GUI manager, on the frame's input
//   app.PushStateAndInit(new GSOptions);
//   app.next.Click(*resume);               the press and the release over a control
//   app.next.Press(kKeyEscape);            and a key that goes down
//   app.Frame();
//   EXPECT_EQ(app.StateNames(), (std::vector<std::string>{"GSGame"}));
//   EXPECT_EQ(app.requests.size(), 1u);     what the frame asked for, in order
//
// The application is the game's (GameApp, its game context with settings and savegames) with
// nothing drawn; its states pop while it still stands, and the GUI is left empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/shell/GameApp.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"

namespace fakes {

// An input device whose update clears the last frame's edges and then hands out what the test
// scripted for this frame, as the device does with the events that arrived meanwhile.
class FrameInput : public ScriptedInput {
 public:
  // A key that goes down: held, pressed this frame, its key-down event.
  void Press(int32_t code) {
    script_.push_back([this, code] { ScriptedInput::Press(code); });
  }
  // A typed character.
  void Type(char ch) {
    script_.push_back([this, ch] { Send(kInputEventChar, 0, 0, static_cast<unsigned char>(ch)); });
  }
  // The pointer moves to (x, y) and the first button goes down and up there.
  void Click(int32_t x, int32_t y) {
    script_.push_back([this, x, y] {
      mouseX = x;
      mouseY = y;
      Send(kInputEventMouse, static_cast<int16_t>(y), static_cast<int16_t>(x), buttons);
      buttons |= 1;
      pressed.insert(kKeyMouseButton1);
      lastPressed = kKeyMouseButton1;
      Send(kInputEventMouse, static_cast<int16_t>(y), static_cast<int16_t>(x), buttons);
      buttons &= ~1;
      Send(kInputEventMouse, static_cast<int16_t>(y), static_cast<int16_t>(x), buttons);
    });
  }
  // The same over the middle of a control.
  void Click(Component& control) {
    const Rect box = control.GetRootRect();
    Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }

  void Update(float elapsed) override {
    ScriptedInput::Update(elapsed);
    std::vector<std::function<void()>> now;
    now.swap(script_);
    for (const auto& step : now) step();
  }

 private:
  std::vector<std::function<void()>> script_;
};

class FrameApp : public WithFakePlugins<GameApp> {
 public:
  static constexpr uint64_t kFrameMicroseconds = 50000;

  // A request the frame posted: its name and text (empty for a state object handed over).
  struct Request {
    std::string name;
    std::string text;
    bool operator==(const Request&) const = default;
  };

  explicit FrameApp(SaveGameAccess& saveGames = NullSaveGameAccess::Instance())
      : WithFakePlugins(GUIManager::Instance(), saveGames) {
    UseTestClock();
    SetDrawing(false);
    UseFakes({.input = &next, .sound = &sound, .music = &music});
    GUIManager& gui = GUIManager::Instance();
    GameApp::UseGameLooks(gui, *Engine());
    gui.AddListener(this);
    CEventQueue::Instance().AddListener(&recorder_);
    ResetClocks();
  }
  ~FrameApp() override {
    PopAllStates();
    CEventQueue::Instance().RemoveListener(&recorder_);
    GUIManager& gui = GUIManager::Instance();
    gui.RemoveListener(this);
    gui.SetFocus(nullptr);
    gui.ReleaseCapture();
    gui.SetModal(nullptr);
    gui.SetInputEnabled(true);
    gui.DestroyChildren(false);
    gui.FlushDeletions();
    gui.SetDefaultFont(nullptr);
    gui.UseEngine(nullptr);
  }

  // One frame of one fixed step.
  void Frame() {
    requests.clear();
    TestClock::nowUs += kFrameMicroseconds;
    RunFrame();
  }

  // The states on the stack by name, bottom first.
  std::vector<std::string> StateNames() const {
    std::vector<std::string> names;
    for (const GameState* state : States()) names.push_back(state->GetName());
    return names;
  }

  FrameInput next;
  RecordingSound sound;
  RecordingMusic music;
  // The state requests of the last frame.
  std::vector<Request> requests;

 private:
  struct Recorder : QueueListener {
    explicit Recorder(FrameApp& app) : app(app) {}
    void OnEvent(const QueueEvent& event) override {
      CEventQueue& queue = CEventQueue::Instance();
      for (const char* name : {event_name::kChangeState, event_name::kPushState, event_name::kPopState})
        if (event.id == queue.FindEvent(name)) app.requests.push_back({name, event.text});
    }
    FrameApp& app;
  };
  Recorder recorder_{*this};
};

}  // namespace fakes
