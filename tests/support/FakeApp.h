// Application objects whose plug-ins are a test's fakes (tests only).
//
// WithFakePlugins<Base> sets fake IRenderer / IInput / ISound / IMusic objects (FakePlugins.h)
// into an application class - the engine's TarnixApp or the game's GameApp - where loaded
// plug-ins would be. The test owns its fakes: the destructor takes back every fake that is
// still set before the base class would stop and release it as a plug-in of its own. A
// plug-in that the test loaded for real (Switch*) is the base's and left to it.
//
// TestClock is a frame-loop clock that stands still until the test moves it; UseTestClock
// gives it to the application. The loop takes a plain function, so there is one such clock per
// process: a test (or its fixture) sets TestClock::nowUs before it relies on a value.
//
// FakeApp is the engine application with nothing to draw or update of its own.
#pragma once

#include <cstdint>

#include "engine/app/TarnixApp.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"

namespace fakes {

// Which fake stands in for each plug-in; a null one means "no such plug-in", which leaves the
// stand-in the application installs then (NullRenderer ...).
// app.UseFakes({.renderer = &renderer, .input = &input});
struct PluginFakes {
  IRenderer* renderer = nullptr;
  IInput* input = nullptr;
  ISound* sound = nullptr;
  IMusic* music = nullptr;
};

struct TestClock {
  static uint64_t Now() { return nowUs; }
  static inline uint64_t nowUs = 1000000000;  // any start: only differences count
};

template <class Base>
class WithFakePlugins : public Base {
 public:
  using Base::Base;  // the game's application is made with its GUI
  ~WithFakePlugins() override { TakeBackFakes(); }

  // Sets all four plug-ins at once; the ones not named are none.
  void UseFakes(const PluginFakes& fakes) {
    UseRenderer(fakes.renderer);
    UseInput(fakes.input);
    UseSound(fakes.sound);
    UseMusic(fakes.music);
  }
  void UseRenderer(IRenderer* renderer) { this->renderer_ = fakes_.renderer = OrStandIn(renderer); }
  void UseInput(IInput* input) { this->input_ = fakes_.input = OrStandIn(input); }
  void UseSound(ISound* sound) { this->sound_ = fakes_.sound = OrStandIn(sound); }
  void UseMusic(IMusic* music) { this->music_ = fakes_.music = OrStandIn(music); }

  void UseTestClock() { this->SetClock(&TestClock::Now); }

 private:
  // Runs after the destructors of derived test classes, which may still use the fakes.
  void TakeBackFakes() {
    if (this->renderer_ == fakes_.renderer) this->renderer_ = &NullRenderer::Instance();
    if (this->input_ == fakes_.input) this->input_ = &NullInputDevice::Instance();
    if (this->sound_ == fakes_.sound) this->sound_ = &NullSoundDevice::Instance();
    if (this->music_ == fakes_.music) this->music_ = &NullMusicPlayer::Instance();
    fakes_ = {};
  }

  static IRenderer* OrStandIn(IRenderer* fake) { return fake != nullptr ? fake : &NullRenderer::Instance(); }
  static IInput* OrStandIn(IInput* fake) { return fake != nullptr ? fake : &NullInputDevice::Instance(); }
  static ISound* OrStandIn(ISound* fake) { return fake != nullptr ? fake : &NullSoundDevice::Instance(); }
  static IMusic* OrStandIn(IMusic* fake) { return fake != nullptr ? fake : &NullMusicPlayer::Instance(); }

  PluginFakes fakes_;
};

class FakeApp : public WithFakePlugins<TarnixApp> {
 public:
  void Render(IRenderer&) override {}
  void Update(float) override {}
};

}  // namespace fakes
