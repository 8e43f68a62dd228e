// The four plug-in loaders against tiny plug-in libraries built by the tests: a file that is
// missing, a library without "GetInterface", a plug-in whose start fails, one that works.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/app/TarnixApp.h"
#include "engine/platform/Platform.h"
#include "tests/support/FakeApp.h"

namespace {

// Plug-ins loaded here are real: the application stops and unloads them itself.
using LoaderApp = fakes::FakeApp;

class EventRecorder : public EventListener<AppEvent> {
 public:
  bool OnEvent(const AppEvent& event) override {
    types.push_back(event.type);
    return false;
  }
  std::vector<int32_t> types;
};

std::string PluginPath(const std::string& variant) {
  return std::string(TEST_PLUGIN_DIR) + "/testplugin_" + variant + ".so";
}

// The calls a test plug-in library noted since `mark`, read from the loaded library itself.
class PluginCalls {
 public:
  explicit PluginCalls(const std::string& variant) {
    if (variant != "missing" && library_.Open(PluginPath(variant))) {
      read_ = reinterpret_cast<const char* (*)()>(library_.Symbol("TestPluginCalls"));
      if (read_) mark_ = std::string(read_()).size();
    }
  }
  std::string Since() const {
    if (!read_) return "";
    std::string all = read_();
    std::string tail = all.substr(mark_);
    if (!tail.empty() && tail[0] == ',') tail.erase(0, 1);
    return tail;
  }

 private:
  platform::DynamicLibrary library_;
  const char* (*read_)() = nullptr;
  size_t mark_ = 0;
};

enum Kind { kRenderer, kSound, kMusic, kInput };

struct Case {
  Kind kind;
  const char* variant;
  bool loaded;             // the interface pointer is the plug-in's object
  const char* service;     // registered under this name afterwards, or ""
  std::vector<int32_t> events;
  const char* calls;       // what the plug-in saw
};

void* Switch(LoaderApp& app, Kind kind, const char* file) {
  switch (kind) {
    case kRenderer: return app.SwitchRenderer(file);
    case kSound: return app.SwitchSound(file);
    case kMusic: return app.SwitchMusic(file);
    case kInput: return app.SwitchInput(file);
  }
  return nullptr;
}

TEST(PluginLoaderTest, EachLoaderHandlesMissingBrokenFailingAndWorkingLibraries) {
  const Case cases[] = {
      {kSound, "missing", false, "", {2}, ""},
      {kSound, "no_entry", false, "", {2}, ""},
      {kSound, "sound_initfail", false, "", {2}, "Init,Shutdown"},
      {kSound, "sound_ok", true, "Sound", {2}, "Init,Attach"},
      {kMusic, "missing", false, "", {8}, ""},
      {kMusic, "no_entry", false, "", {8}, ""},
      {kMusic, "music_initfail", false, "", {}, "Attach,Init,Shutdown,Detach"},
      {kMusic, "music_ok", true, "Music", {8}, "Attach,Init"},
      {kInput, "missing", false, "", {}, ""},
      {kInput, "input_initfail", false, "", {}, "Init,Shutdown"},
      {kInput, "input_ok", true, "Input", {3}, "Init,Attach"},
      {kRenderer, "missing", false, "", {1}, ""},
      {kRenderer, "no_entry", false, "", {1}, ""},
      {kRenderer, "renderer_ok", true, "Renderer", {1}, "Attach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    PluginCalls calls(c.variant);
    LoaderApp app;
    EventRecorder events;
    app.AppEvents().AddListener(&events);
    const std::string path = PluginPath(c.variant);
    void* result = Switch(app, c.kind, path.c_str());
    EXPECT_EQ(result != nullptr, c.loaded);
    EXPECT_EQ(events.types, c.events);
    EXPECT_EQ(calls.Since(), c.calls);
    if (*c.service) {
      EXPECT_NE(IEnvironment::Instance().GetService(c.service), nullptr);
    }
    for (const char* name : {"Renderer", "Sound", "Music", "Input"}) {
      if (std::string(name) != c.service) {
        EXPECT_EQ(IEnvironment::Instance().GetService(name), nullptr) << name;
      }
    }
    if (c.kind == kSound) {
      ASSERT_NE(app.GetSound(), nullptr);
      EXPECT_EQ(app.GetSound() == &NullSoundDevice::Instance(), !c.loaded);
    }
    const std::string printed = app.Console().Lines().front();
    EXPECT_NE(printed.find(path), std::string::npos) << printed;
    app.AppEvents().RemoveListener(&events);
  }
  for (const char* name : {"Renderer", "Sound", "Music", "Input"})
    EXPECT_EQ(IEnvironment::Instance().GetService(name), nullptr) << name;
}

TEST(PluginLoaderTest, SwitchingTheRendererOffShutsItDownReleasesItAndAnnouncesIt) {
  PluginCalls calls("renderer_ok");
  LoaderApp app;
  const std::string path = PluginPath("renderer_ok");
  ASSERT_NE(app.SwitchRenderer(path.c_str()), nullptr);
  EventRecorder events;
  app.AppEvents().AddListener(&events);
  EXPECT_EQ(app.SwitchRenderer(nullptr), nullptr);
  EXPECT_EQ(calls.Since(), "Attach,Shutdown,Release,Detach");
  EXPECT_EQ(events.types, (std::vector<int32_t>{1}));
  EXPECT_EQ(IEnvironment::Instance().GetService("Renderer"), nullptr);
  app.AppEvents().RemoveListener(&events);
}

TEST(PluginLoaderTest, PluginsStillLoadedWhenTheAppGoesAreStoppedFirst) {
  PluginCalls calls("input_ok");
  {
    LoaderApp app;
    const std::string path = PluginPath("input_ok");
    ASSERT_NE(app.SwitchInput(path.c_str()), nullptr);
  }
  EXPECT_EQ(calls.Since(), "Init,Attach,Detach,Shutdown");
  EXPECT_EQ(IEnvironment::Instance().GetService("Input"), nullptr);
}

TEST(NullSoundDeviceTest, AcceptsEveryCall) {
  ISound& sound = NullSoundDevice::Instance();
  EXPECT_TRUE(sound.Init(nullptr, nullptr, 16));
  EXPECT_TRUE(sound.Play(nullptr, 0));
  const int32_t channel = sound.PlayEx(nullptr, 100, 0, 0, true);
  EXPECT_NE(channel, 0);
  sound.StopChannel(channel);
  sound.SetChannelVolume(channel, 10);
  sound.StopAll();
  EXPECT_TRUE(sound.Shutdown());
}

}  // namespace
