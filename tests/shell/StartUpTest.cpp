// GameApp's start-up with the tiny test plug-ins of the app suite: the renderer is started
// and set up, a missing sound library leaves the silent device, a missing music library no
// music, the GUI gets its colours and the splash screen is pushed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/core/StringUtil.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Platform.h"
#include "game/shell/GameApp.h"
#include "tests/support/LogCapture.h"

namespace {

// The test plug-ins are built beside the suites, in plugins/ of the test folder.
std::string TestPlugin(const std::string& variant) {
  return ProgramFolder() + "plugins/testplugin_" + variant + ".so";
}

class PluginApp : public GameApp {
 public:
  PluginApp() : GameApp(GUIManager::Instance()) {}

 protected:
  std::string PluginFile(const char* fileName) const override {
    const std::string name = fileName;
    if (name == "gfxmodule.dll") return TestPlugin("renderer_ok");
    if (name == "ctlmodule.dll") return TestPlugin("input_ok");
    return TestPlugin("missing_" + name);  // no sound, no music
  }
};

// What a test plug-in noted since this object was made (the library's own record).
class NotedCalls {
 public:
  explicit NotedCalls(const std::string& variant) {
    if (library_.Open(TestPlugin(variant)))
      read_ = reinterpret_cast<const char* (*)()>(library_.Symbol("TestPluginCalls"));
    if (read_ != nullptr) mark_ = std::string(read_()).size();
  }
  bool Available() const { return read_ != nullptr; }
  std::string Since() const {
    std::string tail = std::string(read_()).substr(mark_);
    if (!tail.empty() && tail[0] == ',') tail.erase(0, 1);
    return tail;
  }

 private:
  platform::DynamicLibrary library_;
  const char* (*read_)() = nullptr;
  size_t mark_ = 0;
};

TEST(StartUpTest, InitStartsTheRendererFallsBackForMissingPluginsAndPushesTheSplash) {
  if (!std::filesystem::exists(TestPlugin("renderer_ok")) || !std::filesystem::exists(TestPlugin("input_ok")))
    GTEST_SKIP() << "the app suite's test plug-ins are not built";
  NotedCalls renderer("renderer_ok");
  NotedCalls input("input_ok");
  ASSERT_TRUE(renderer.Available() && input.Available());

  PluginApp app;
  LogCapture log;
  ASSERT_TRUE(app.Init());

  std::string expected = "Attach,Init(800,600,16,0),SetRenderState(22,26),SetRenderState(23,26),"
                         "SetRenderState(27,0),SetDefaults(0," + std::to_string(0xFF808080u) + ")";
  // The test renderer starts windowed without vertical sync; the settings decide the rest.
  if (app.Settings().Fullscreen) expected += ",ToggleFullscreen";
  if (app.Settings().VSync) expected += ",SetVSync(1)";
  EXPECT_EQ(renderer.Since(), expected);
  EXPECT_EQ(input.Since(), "Init,Attach");

  EXPECT_EQ(&app.GetSound(), &NullSoundDevice::Instance());
  EXPECT_EQ(&app.GetMusic(), &NullMusicPlayer::Instance());
  EXPECT_TRUE(log.Contains("GameApp::Init No music plug-in"));

  GUIManager& gui = GUIManager::Instance();
  EXPECT_EQ(gui.GetColor(15), 0xFF76BAE5u);
  EXPECT_EQ(gui.GetColor(20), 0xFF76BAE5u);
  EXPECT_EQ(gui.GetColor(21), 0xFF2E7AADu);
  EXPECT_EQ(gui.GetColor(22), 0xFF9CDDFEu);

  ASSERT_EQ(app.States().size(), 1u);
  EXPECT_EQ(app.TopState()->GetName(), "GSSplashScreen");
}

// A renderer switched in at run time gets what start-up set on the first one and the settings'
// vertical sync, but the window mode the player had: Alt+Enter changes it without the settings.
TEST(StartUpTest, ARendererSwitchedInAtRunTimeGetsTheGamesRenderingInTheWindowModeItFinds) {
  if (!std::filesystem::exists(TestPlugin("renderer_ok")) || !std::filesystem::exists(TestPlugin("input_ok")))
    GTEST_SKIP() << "the app suite's test plug-ins are not built";
  NotedCalls keep("renderer_ok");
  ASSERT_TRUE(keep.Available());
  for (const bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "in full screen" : "in the window");
    PluginApp app;
    ASSERT_TRUE(app.Init());
    if (app.GetRenderer().IsFullscreen() != fullscreen) app.GetRenderer().ToggleFullscreen();
    app.Settings().Fullscreen = !fullscreen;
    app.Settings().VSync = true;
    NotedCalls calls("renderer_ok");

    ASSERT_NE(app.SwitchRenderer(TestPlugin("renderer_ok").c_str()), nullptr);
    const std::string toggle = fullscreen ? "ToggleFullscreen," : "";
    EXPECT_EQ(calls.Since(), toggle + "Shutdown,Release,Detach,Attach,Init(800,600,16,0)," + toggle +
                                 "SetRenderState(22,26),SetRenderState(23,26),SetRenderState(27,0),SetDefaults(0," +
                                 std::to_string(0xFF808080u) + "),SetVSync(1)");
    EXPECT_EQ(app.GetRenderer().IsFullscreen(), fullscreen);
    EXPECT_EQ(app.Settings().Fullscreen, !fullscreen) << "the setting is the player's";
  }
}

}  // namespace
