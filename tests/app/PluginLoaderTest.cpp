// The four plug-in loaders against tiny plug-in libraries built by the tests: a file that is
// missing, a library without "GetInterface", a plug-in whose start fails, one that works, a
// library of another kind or contract version, and one whose object is no plug-in at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/app/EngineContext.h"
#include "engine/app/TarnixApp.h"
#include "engine/graphics/XMesh.h"
#include "engine/interfaces/PluginInterface.h"
#include "engine/platform/Platform.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"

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
  // Calls from now on only.
  void Mark() {
    if (read_) mark_ = std::string(read_()).size();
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
  const char* reason;      // the one log line of a refusal holds this; "" when it loads
};

// The interface the application holds for `kind` now, and the stand-in it holds without one.
const void* Held(const LoaderApp& app, Kind kind) {
  switch (kind) {
    case kRenderer: return &app.GetRenderer();
    case kSound: return &app.GetSound();
    case kMusic: return &app.GetMusic();
    case kInput: return &app.GetInput();
  }
  return nullptr;
}
const void* StandIn(Kind kind) {
  switch (kind) {
    case kRenderer: return &NullRenderer::Instance();
    case kSound: return &NullSoundDevice::Instance();
    case kMusic: return &NullMusicPlayer::Instance();
    case kInput: return &NullInputDevice::Instance();
  }
  return nullptr;
}
PluginKind KindOf(Kind kind) {
  switch (kind) {
    case kRenderer: return PluginKind::kRenderer;
    case kSound: return PluginKind::kSound;
    case kMusic: return PluginKind::kMusic;
    case kInput: return PluginKind::kInput;
  }
  return PluginKind::kRenderer;
}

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
  const char* kSilent = "; the silent sound device stands in";
  const Case cases[] = {
      {kSound, "missing", false, "", {2}, "", "cannot open shared object file"},
      {kSound, "no_entry", false, "", {2}, "", "no GetInterface"},
      {kSound, "sound_initfail", false, "", {2}, "Init,Shutdown", "Init failed"},
      {kSound, "sound_ok", true, "Sound", {2}, "Init,Attach", ""},
      {kSound, "renderer_ok", false, "", {2}, "", "a renderer plug-in, not a sound plug-in"},
      {kSound, "foreign", false, "", {2}, "", "not a plug-in of this engine"},
      {kMusic, "missing", false, "", {8}, "", "cannot open shared object file"},
      {kMusic, "no_entry", false, "", {8}, "", "no GetInterface"},
      {kMusic, "music_initfail", false, "", {}, "Attach,Init,Shutdown,Detach", "Init failed"},
      {kMusic, "music_ok", true, "Music", {8}, "Attach,Init", ""},
      {kMusic, "input_ok", false, "", {8}, "", "an input plug-in, not a music plug-in"},
      {kInput, "missing", false, "", {}, "", "cannot open shared object file"},
      {kInput, "input_initfail", false, "", {}, "Init,Shutdown", "Init failed"},
      {kInput, "input_ok", true, "Input", {3}, "Init,Attach", ""},
      {kInput, "music_ok", false, "", {}, "", "a music plug-in, not an input plug-in"},
      {kRenderer, "missing", false, "", {1}, "", "cannot open shared object file"},
      {kRenderer, "no_entry", false, "", {1}, "", "no GetInterface"},
      {kRenderer, "renderer_ok", true, "Renderer", {1}, "Attach", ""},
      // The sound library copied over the renderer's file: refused before anything in it runs.
      {kRenderer, "sound_ok", false, "", {1}, "", "a sound plug-in, not a renderer plug-in"},
      {kRenderer, "renderer_newer", false, "", {1}, "", "contract version 2, not 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " as kind " + std::to_string(c.kind));
    PluginCalls calls(c.variant);
    LogCapture log;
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
    // What is missing, refused or fails to start leaves the stand-in.
    EXPECT_EQ(Held(app, c.kind) == StandIn(c.kind), !c.loaded);
    EXPECT_EQ(app.PluginRuns(KindOf(c.kind)), c.loaded);
    const std::string printed = app.Console().Lines().front();
    EXPECT_NE(printed.find(path), std::string::npos) << printed;
    if (*c.reason) {
      ASSERT_EQ(log.Lines().size(), 1u);
      const std::string& line = log.Lines().front();
      EXPECT_NE(line.find("TarnixApp::Switch"), std::string::npos) << line;
      EXPECT_NE(line.find(path), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      EXPECT_EQ(line.find(kSilent) != std::string::npos, c.kind == kSound) << line;
    } else {
      EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    // An unload puts the stand-in back.
    Switch(app, c.kind, nullptr);
    EXPECT_EQ(Held(app, c.kind), StandIn(c.kind));
    EXPECT_FALSE(app.PluginRuns(KindOf(c.kind)));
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

// The loader reads the identity header at the very start of whatever object a library
// hands out, so it must sit there for each of the four interfaces.
TEST(PluginInterfaceTest, EveryInterfaceStartsWithItsIdentity) {
  fakes::RecordingRenderer renderer;
  fakes::ScriptedInput input;
  fakes::RecordingSound sound;
  fakes::RecordingMusic music;
  struct Case {
    const void* object;
    const PluginInterface* identity;
    PluginKind kind;
    uint32_t version;
  } cases[] = {
      {&renderer, &renderer, PluginKind::kRenderer, kRendererContractVersion},
      {&input, &input, PluginKind::kInput, kInputContractVersion},
      {&sound, &sound, PluginKind::kSound, kSoundContractVersion},
      {&music, &music, PluginKind::kMusic, kMusicContractVersion},
      {&NullSoundDevice::Instance(), &NullSoundDevice::Instance(), PluginKind::kSound, kSoundContractVersion},
      {&NullRenderer::Instance(), &NullRenderer::Instance(), PluginKind::kRenderer, kRendererContractVersion},
      {&NullInputDevice::Instance(), &NullInputDevice::Instance(), PluginKind::kInput, kInputContractVersion},
      {&NullMusicPlayer::Instance(), &NullMusicPlayer::Instance(), PluginKind::kMusic, kMusicContractVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PluginKindName(static_cast<uint32_t>(c.kind)));
    EXPECT_EQ(static_cast<const void*>(c.identity), c.object);
    EXPECT_EQ(c.identity->Identity().magic, kPluginMagic);
    EXPECT_EQ(c.identity->Identity().kind, static_cast<uint32_t>(c.kind));
    EXPECT_EQ(c.identity->Identity().version, c.version);
    const PluginIdentity copied = PluginInterface::IdentityAt(c.object);
    EXPECT_EQ(copied.magic, kPluginMagic);
    EXPECT_EQ(copied.kind, static_cast<uint32_t>(c.kind));
    EXPECT_EQ(copied.version, c.version);
  }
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

TEST(NullRendererTest, DrawsAndMakesNothingOnAScreenOfNoSize) {
  IRenderer& renderer = NullRenderer::Instance();
  EXPECT_FALSE(renderer.BeginScene()) << "no frame is drawn through it";
  EXPECT_FALSE(renderer.Init(800, 600, 16, nullptr, 0, nullptr));
  EXPECT_EQ(renderer.GetWidth(), 0);
  EXPECT_EQ(renderer.GetHeight(), 0);
  EXPECT_EQ(renderer.CreateTexture(64, 64, 6), nullptr);
  EXPECT_EQ(renderer.CreateVertexBuffer(XMesh(), kVertexFormatMesh), 0);
  EXPECT_EQ(renderer.GetSystemFont(), nullptr);
  EXPECT_FALSE(renderer.SaveScreenshot("shot1.tga"));
  // What is handed in comes back as the caller made it.
  Vec3 point(3.0f, 4.0f, 0.5f);
  EXPECT_EQ(&renderer.Unproject(point, Viewport(), matrix4(), matrix4(), matrix4()), &point);
  EXPECT_EQ(point.x, 3.0f);
  EXPECT_EQ(point.z, 0.5f);
}

TEST(NullRendererTest, ReportsTheDisplayModeItWasLastAskedFor) {
  IRenderer& renderer = NullRenderer::Instance();
  const struct {
    bool fullscreen, vsync;
  } asked[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& a : asked) {
    if (renderer.IsFullscreen() != a.fullscreen) renderer.ToggleFullscreen();
    renderer.SetVSync(a.vsync);
    EXPECT_EQ(renderer.IsFullscreen(), a.fullscreen);
    EXPECT_EQ(renderer.GetVSync(), a.vsync);
  }
}

TEST(NullInputDeviceTest, HoldsNothingAndRestsTheMouseInTheMiddle) {
  IInput& input = NullInputDevice::Instance();
  input.Update(0.05f);
  const int32_t codes[] = {kKeyEscape, kKeyF3, kKeyMouseButton1, kKeyMouseButton2, 30};
  for (int32_t code : codes) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(input.IsKeyDown(code));
    EXPECT_FALSE(input.WasKeyPressed(code));
    EXPECT_FALSE(input.WasKeyReleased(code));
    EXPECT_FALSE(input.IsBindingDown(code));
    EXPECT_FALSE(input.WasBindingPressed(code));
    // A binding is its code, and without a device to name it, it shows as that code.
    EXPECT_EQ(input.MakeBinding(code), code);
    EXPECT_EQ(input.GetBindingName(code), std::to_string(code));
  }
  EXPECT_EQ(input.GetLastPressed(), 0);
  EXPECT_FALSE(input.IsShiftDown());
  EXPECT_FALSE(input.IsControlDown());
  EXPECT_EQ(input.GetButtonState(), 0);
  InputPoint point;
  input.GetMousePosition(point);
  EXPECT_EQ(point.x, 400);
  EXPECT_EQ(point.y, 300);
  EXPECT_EQ(input.GetMouseX(), 400);
  EXPECT_EQ(input.GetMouseY(), 300);
}

TEST(NullMusicPlayerTest, OpensNoTrack) {
  IMusic& music = NullMusicPlayer::Instance();
  EXPECT_TRUE(music.Init(nullptr, nullptr));
  EXPECT_FALSE(music.Load("data/Title.ogg"));
  music.SetVolume(50);
  music.Play(1);
  music.Stop();
  music.Shutdown();
}

}  // namespace

namespace {

// What the engine tells its plug-in observers, with whether the plug-in's library was still
// loaded (its service registered) at that moment.
class ObserverRecord : public PluginObserver {
 public:
  void OnRendererGoing(IRenderer* r, const RendererAssetNames&) override { Note("RendererGoing", r != nullptr, "Renderer"); }
  void OnInputGoing(IInput* i) override { Note("InputGoing", i != nullptr, "Input"); }
  void OnInputCame(IInput* i) override { Note("InputCame", i != nullptr, "Input"); }
  void OnEngineGoing() override { notes.push_back("EngineGoing"); }
  std::vector<std::string> notes;

 private:
  void Note(const char* what, bool given, const char* service) {
    const bool registered = IEnvironment::Instance().GetService(service) != nullptr;
    notes.push_back(std::string(what) + (given ? "" : "(null)") + (registered ? " registered" : " gone"));
  }
};

TEST(PluginObserverTest, ObserversHearOfSwitchesWhileThePlugInIsStillThere) {
  ObserverRecord record;
  {
    LoaderApp app;
    EngineContext* engine = app.Engine();
    ASSERT_NE(engine, nullptr);
    engine->AddPluginObserver(&record);
    engine->AddPluginObserver(&record);  // once is enough
    const std::string renderer = PluginPath("renderer_ok");
    const std::string input = PluginPath("input_ok");
    ASSERT_NE(app.SwitchRenderer(renderer.c_str()), nullptr);
    ASSERT_NE(app.SwitchInput(input.c_str()), nullptr);
    EXPECT_EQ(&engine->Input(), &app.GetInput());
    app.SwitchRenderer(nullptr);
    app.SwitchInput(nullptr);
    ASSERT_NE(app.SwitchInput(input.c_str()), nullptr);
  }
  EXPECT_EQ(record.notes, (std::vector<std::string>{"InputCame registered", "RendererGoing registered",
                                                     "InputGoing registered", "InputCame registered",
                                                     "InputGoing registered", "EngineGoing"}));
}

TEST(PluginObserverTest, ARemovedObserverHearsNothing) {
  ObserverRecord record;
  LoaderApp app;
  app.Engine()->AddPluginObserver(&record);
  app.Engine()->RemovePluginObserver(&record);
  const std::string input = PluginPath("input_ok");
  ASSERT_NE(app.SwitchInput(input.c_str()), nullptr);
  app.SwitchInput(nullptr);
  EXPECT_TRUE(record.notes.empty());
}

// ---------------------------------------------------------------- a renderer switched in at run time

// What the states, the observers and the application hear of a renderer switch, each with the
// calls the plug-in had had by then.
class SwitchNotes {
 public:
  explicit SwitchNotes(const PluginCalls& calls) : calls_(calls) {}
  void Note(const std::string& what) { notes.push_back(what + " [" + calls_.Since() + "]"); }
  std::vector<std::string> notes;

 private:
  const PluginCalls& calls_;
};

class SwitchNotingState : public GameState {
 public:
  explicit SwitchNotingState(SwitchNotes& notes) : notes_(notes) {}
  Prototype* Clone() const override { return CloneState(this, "SwitchNoting"); }
  void Render(IRenderer&) override {}
  void OnRendererGoing(IRenderer&) override { notes_.Note("StateGoing"); }
  void OnRendererCame(IRenderer& renderer) override {
    notes_.Note(std::string("StateCame") + (renderer.IsFullscreen() ? " in full screen" : ""));
  }

 private:
  SwitchNotes& notes_;
};

class SwitchNotingObserver : public PluginObserver {
 public:
  explicit SwitchNotingObserver(SwitchNotes& notes) : notes_(notes) {}
  void OnRendererGoing(IRenderer*, const RendererAssetNames&) override { notes_.Note("ObserverGoing"); }
  void OnRendererCame(IRenderer*) override { notes_.Note("ObserverCame"); }

 private:
  SwitchNotes& notes_;
};

class RestartingApp : public LoaderApp {
 public:
  explicit RestartingApp(SwitchNotes& notes) : notes_(notes) {}

 protected:
  void RendererRestarted(IRenderer&) override { notes_.Note("Restarted"); }

 private:
  SwitchNotes& notes_;
};

// Made before the application and gone after it, which tells the states and the observers of
// its last renderer as it goes.
struct RuntimeSwitch {
  explicit RuntimeSwitch(const std::string& variant) : calls(variant), notes(calls), observer(notes), app(notes) {
    app.Engine()->AddPluginObserver(&observer);
    app.PushState(new SwitchNotingState(notes));
  }
  // The first renderer, loaded and started as start-up does it.
  void StartUp() {
    IRenderer* first = app.SwitchRenderer(PluginPath("renderer_ok").c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(app.StartRenderer(*first, 800, 600, 16));
    calls.Mark();
    notes.notes.clear();
  }
  PluginCalls keep{"renderer_ok"};  // the first renderer's library stays loaded with its record
  PluginCalls calls;
  SwitchNotes notes;
  SwitchNotingObserver observer;
  RestartingApp app;
};

TEST(RuntimeRendererSwitchTest, ARendererLoadedAfterStartUpStartsOnTheSameScreenInTheSameWindowMode) {
  RuntimeSwitch run("renderer_ok");
  run.StartUp();
  run.app.GetRenderer().ToggleFullscreen();
  run.calls.Mark();
  EventRecorder events;
  run.app.AppEvents().AddListener(&events);

  const std::string path = PluginPath("renderer_ok");
  IRenderer* next = run.app.SwitchRenderer(path.c_str());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(&run.app.GetRenderer(), next);
  EXPECT_TRUE(next->IsFullscreen());
  // The states give back their objects and the observers note their assets while the renderer
  // still runs (back in the window, so that the next one finds the window as it was); the next
  // one starts on the same screen and in full screen again before anybody takes its objects.
  const std::string started = "ToggleFullscreen,Shutdown,Release,Detach,Attach,Init(800,600,16,0),ToggleFullscreen";
  EXPECT_EQ(run.notes.notes, (std::vector<std::string>{"StateGoing [ToggleFullscreen]", "ObserverGoing [ToggleFullscreen]",
                                                         "Restarted [" + started + "]", "ObserverCame [" + started + "]",
                                                         "StateCame in full screen [" + started + "]"}));
  EXPECT_EQ(events.types, (std::vector<int32_t>{1}));
  EXPECT_EQ(run.app.Console().Lines().back(), "SwitchRenderer " + path);
  run.app.AppEvents().RemoveListener(&events);
}

TEST(RuntimeRendererSwitchTest, ANameThatDoesNotLoadOrStartLeavesNoRendererSaysSoAndTheConsoleAnswers) {
  struct Case {
    const char* variant;
    const char* said;   // the console line after "SwitchRenderer <path> "
    const char* calls;  // what the refused library saw
  };
  const Case cases[] = {
      {"missing", "not loaded, no renderer runs: ", ""},
      {"sound_ok", "not loaded, no renderer runs: a sound plug-in, not a renderer plug-in", ""},
      {"renderer_initfail", "does not start, no renderer runs", "Attach,Init(800,600,16,0),Shutdown,Release,Detach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    RuntimeSwitch run(c.variant);
    run.StartUp();
    EventRecorder events;
    run.app.AppEvents().AddListener(&events);
    LogCapture log;

    const std::string path = PluginPath(c.variant);
    EXPECT_EQ(run.app.SwitchRenderer(path.c_str()), nullptr);
    EXPECT_FALSE(run.app.PluginRuns(PluginKind::kRenderer));
    EXPECT_EQ(&run.app.GetRenderer(), &NullRenderer::Instance());
    EXPECT_EQ(IEnvironment::Instance().GetService("Renderer"), nullptr);
    const std::string line = run.app.Console().Lines().back();
    EXPECT_EQ(line.rfind("SwitchRenderer " + path + " " + c.said, 0), 0u) << line;
    EXPECT_EQ(run.calls.Since(), c.calls);
    EXPECT_TRUE(log.Contains("TarnixApp::SwitchRenderer refused"));
    for (const std::string& note : run.notes.notes) EXPECT_EQ(note.find("Came"), std::string::npos) << note;
    EXPECT_EQ(events.types, (std::vector<int32_t>{1}));

    // The console still answers, and a name that loads brings a started renderer back.
    run.app.OnAppEvent(AppEvent(kAppEventConsoleLine, "a=1", 0, 0));
    EXPECT_EQ(run.app.Console().Lines().back(), "a set to 1");
    run.keep.Mark();
    ASSERT_NE(run.app.SwitchRenderer(PluginPath("renderer_ok").c_str()), nullptr);
    EXPECT_EQ(run.keep.Since(), "Attach,Init(800,600,16,0)");
    run.app.AppEvents().RemoveListener(&events);
  }
}

}  // namespace
