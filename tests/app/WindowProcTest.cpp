// The application's window procedure fed with synthetic messages, the console lines, the
// command line, and one real (offscreen) window run from creation to the loop's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Platform.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedService.h"

namespace {

using namespace platform;

class ProcApp : public fakes::WithFakePlugins<TarnixApp> {
 public:
  void Render(IRenderer&) override { ++renders; }
  void Update(float) override {}
  void Shutdown() override { ++shutdowns; }
  bool Init() override { return true; }
  int renders = 0;
  int shutdowns = 0;
};

template <class E>
class Recorder : public EventListener<E> {
 public:
  bool OnEvent(const E& event) override {
    events.push_back(event);
    return false;
  }
  std::vector<E> events;
};

void Type(TarnixApp& app, const std::string& text) {
  for (unsigned char c : text) app.WindowProc(WM_CHAR, c, 0);
}

TEST(WindowProcTest, ConsoleLinesSetListAndIgnore) {
  ProcApp app;
  app.AppEvents().AddListener(&app);  // as Run does
  app.WindowProc(WM_KEYDOWN, VK_F11, 0);
  ASSERT_TRUE(app.IsConsoleOpen());
  Type(app, "a=1\r");
  ASSERT_FALSE(app.Console().Lines().empty());
  EXPECT_EQ(app.Console().Lines().back(), "a set to 1");
  EXPECT_EQ(app.Registry().Get("a"), "1");

  // "set x=5" is an assignment of "set x", not a listing.
  Type(app, "set x=5\r");
  EXPECT_EQ(app.Registry().Get("set x"), "5");
  const size_t before = app.Console().Lines().size();
  Type(app, "=b\r");
  Type(app, "nothing here\r");
  EXPECT_EQ(app.Console().Lines().size(), before);

  Type(app, "set\r");
  const auto& lines = app.Console().Lines();
  EXPECT_EQ(lines[lines.size() - 2], "a=1");
  EXPECT_EQ(lines.back(), "set x=5");

  Type(app, "quit\r");
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.ExitCode(), 0);
}

TEST(WindowProcTest, ConsoleInputEditing) {
  struct Case {
    std::vector<uint32_t> characters;
    std::string input;
  };
  const Case cases[] = {
      {{8}, ""},                     // Backspace on an empty line
      {{'a', 'b', 8}, "a"},
      {{'a', 1, 9, 27, 'b'}, "ab"},  // control characters are ignored
      {{0xE9, 0xFF}, "\xE9\xFF"},    // Latin-1 letters are kept
      {{0x141}, ""},                 // beyond Latin-1
  };
  for (const Case& c : cases) {
    ProcApp app;
    app.ToggleConsole();
    for (uint32_t ch : c.characters) app.WindowProc(WM_CHAR, ch, 0);
    EXPECT_EQ(app.ConsoleInput(), c.input);
  }
  // With the console closed characters do not edit.
  ProcApp closed;
  closed.WindowProc(WM_CHAR, 'a', 0);
  EXPECT_EQ(closed.ConsoleInput(), "");
}

TEST(WindowProcTest, ConsoleReleasesAndRestartsTheInputDevice) {
  fakes::ScriptedInput input;
  ProcApp app;
  app.UseFakes({.input = &input});
  app.ToggleConsole();
  app.ToggleConsole();
  EXPECT_EQ(input.calls, (std::vector<std::string>{"Shutdown", "Init"}));
}

TEST(WindowProcTest, CopyDataSetsOnlyWellFormedVariables) {
  struct Case {
    std::string bytes;  // as sent, zero included
    std::string name;
    std::string value;
  };
  const Case cases[] = {
      {std::string("[set]speed=12\0", 14), "speed", "12"},
      {std::string("[set]speed=a=b\0", 15), "speed", "a=b"},
      {std::string("[set]speed\0", 11), "", ""},
      {std::string("[get]speed=3\0", 13), "", ""},
      {std::string("[set]speed=7", 12), "speed", "7"},  // no terminator: taken whole
      {std::string(""), "", ""},
  };
  for (const Case& c : cases) {
    ProcApp app;
    CopyDataStruct data;
    data.cbData = static_cast<uint32_t>(c.bytes.size());
    data.lpData = c.bytes.empty() ? nullptr : c.bytes.data();
    EXPECT_EQ(app.WindowProc(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
    if (c.name.empty())
      EXPECT_TRUE(app.Registry().Variables().empty()) << c.bytes;
    else
      EXPECT_EQ(app.Registry().Get(c.name), c.value) << c.bytes;
  }
}

// The log viewer's socket is outside input: a flood of distinct names stops at the
// registry's bound instead of growing it for ever, and the message is still answered.
TEST(WindowProcTest, CopyDataFloodStopsAtTheRegistryBound) {
  ProcApp app;
  LogCapture log;
  const size_t sent = GlobalRegistry::kMaxVariables + 10;
  for (size_t i = 0; i < sent; ++i) {
    const std::string text = "[set]flood" + std::to_string(i) + "=x";
    CopyDataStruct data;
    data.cbData = static_cast<uint32_t>(text.size() + 1);
    data.lpData = text.c_str();
    EXPECT_EQ(app.WindowProc(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
  }
  EXPECT_EQ(app.Registry().Variables().size(), GlobalRegistry::kMaxVariables);
  EXPECT_EQ(log.Lines().size(), sent - GlobalRegistry::kMaxVariables);

  const std::string huge = "[set]big=" + std::string(GlobalRegistry::kMaxValueLength + 1, 'x');
  CopyDataStruct data;
  data.cbData = static_cast<uint32_t>(huge.size());
  data.lpData = huge.data();
  EXPECT_EQ(app.WindowProc(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
  EXPECT_FALSE(app.Registry().Has("big"));
}

TEST(WindowProcTest, ResizeResetsTheRendererAndAnnouncesTheSize) {
  fakes::RecordingRenderer renderer;
  renderer.width = 1024;
  renderer.height = 768;
  ProcApp app;
  app.UseFakes({.renderer = &renderer});
  Recorder<DeviceEvent> devices;
  Recorder<AppEvent> appEvents;
  app.DeviceEvents().AddListener(&devices);
  app.AppEvents().AddListener(&app);
  app.AppEvents().AddListener(&appEvents);
  app.WindowProc(WM_SIZE, 0, 0);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"ResetDisplay()"}));
  ASSERT_EQ(devices.events.size(), 2u);
  EXPECT_EQ(devices.events[0].type, 1);
  EXPECT_EQ(devices.events[0].a, 1024);
  EXPECT_EQ(devices.events[0].b, 768);
  EXPECT_EQ(devices.events[1].type, 3);
  ASSERT_EQ(appEvents.events.size(), 1u);
  EXPECT_EQ(appEvents.events[0].type, 4);
}

TEST(WindowProcTest, MessageResults) {
  fakes::RecordingRenderer renderer;
  ProcApp app;
  EXPECT_EQ(app.WindowProc(WM_GETICON, 0, 0), 0);
  EXPECT_EQ(app.WindowProc(WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(app.QuitRequested());
  app.UseFakes({.renderer = &renderer});
  EXPECT_EQ(app.WindowProc(WM_ERASEBKGND, 0, 0), 1);
  app.WindowProc(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(app.IsActive());
  app.WindowProc(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(app.IsActive());
  app.WindowProc(WM_PAINT, 0, 0);
  EXPECT_EQ(app.renders, 1);
}

TEST(WindowProcTest, AltLeftShutsTheRendererDownBeforeReleasingIt) {
  fakes::RecordingRenderer renderer;
  ProcApp app;
  app.UseFakes({.renderer = &renderer});
  ScopedService rendererService("Renderer", &renderer);
  Recorder<AppEvent> appEvents;
  app.AppEvents().AddListener(&appEvents);
  EXPECT_EQ(app.WindowProc(WM_SYSKEYDOWN, VK_LEFT, 0), 0);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"Shutdown()", "Release()"}));
  EXPECT_EQ(&app.GetRenderer(), &NullRenderer::Instance());
  EXPECT_EQ(IEnvironment::Instance().GetService("Renderer"), nullptr);
  ASSERT_EQ(appEvents.events.size(), 1u);
  EXPECT_EQ(appEvents.events[0].type, 1);
  EXPECT_EQ(app.Console().Lines().back(), "SwitchRenderer (none)");
}

TEST(WindowProcTest, SwitchRendererFromTheConsoleTakesOnlyAPlainFileName) {
  const char* refused[] = {"/tmp/evil.so", "../gfxmodule.dll", "sub/gfx.dll", "..\\gfx.dll", ".."};
  for (const char* name : refused) {
    ProcApp app;
    LogCapture log;
    app.OnAppEvent(AppEvent(6, std::string("SwitchRenderer ") + name, 0, 0));
    EXPECT_EQ(app.Console().Lines().back(), "SwitchRenderer takes a file name of the program folder") << name;
    EXPECT_TRUE(log.Contains("TarnixApp::OnAppEvent SwitchRenderer refused")) << name;
  }
  ProcApp app;
  app.OnAppEvent(AppEvent(6, "SwitchRenderer no-such-renderer.dll", 0, 0));
  EXPECT_EQ(app.Console().Lines().back(), std::string("SwitchRenderer ") + ProgramFolder() + "no-such-renderer.dll");
  EXPECT_EQ(&app.GetRenderer(), &NullRenderer::Instance());
}

TEST(WindowProcTest, CommandLineArgumentsAndLogChannels) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> arguments;
    std::vector<std::string> channels;
  };
  const Case cases[] = {
      {{"orbitane", "with blank", "/log:gfx,ai"}, {"orbitane", "with blank", "/log:gfx,ai"}, {"ai", "gfx"}},
      {{"orbitane", "/log:gfx,ai", "with blank"}, {"orbitane", "/log:gfx,ai", "with blank"}, {}},
      {{"orbitane"}, {"orbitane"}, {}},
  };
  for (const Case& c : cases) {
    SetCommandLineArguments(static_cast<int>(c.argv.size()), c.argv.data());
    ProcApp app;
    app.ParseCommandLine();
    EXPECT_EQ(app.Arguments(), c.arguments);
    std::vector<std::string> on;
    for (const auto& [name, enabled] : app.GetLogger().Channels())
      if (enabled) on.push_back(name);
    EXPECT_EQ(on, c.channels);
  }
}

// A real offscreen window: created through the platform, centred, closed by WM_CLOSE, and the
// loop ends with the window destroyed once.
TEST(WindowProcTest, RunEndsAfterTheWindowIsClosed) {
  ProcApp app;
  ASSERT_TRUE(app.CreateAppWindow(0x10480000, 800, 600, "Orbitane", 0, 106, 0));
  ASSERT_NE(app.GetWindow(), nullptr);
  EXPECT_EQ(TarnixApp::Current(), &app);
  Rect client;
  GetClientRect(app.GetWindow(), &client);
  EXPECT_EQ(client.Width(), 800);
  EXPECT_EQ(client.Height(), 600);
  PostMessage(app.GetWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.GetWindow(), nullptr);
  EXPECT_EQ(app.shutdowns, 1);
}

}  // namespace
