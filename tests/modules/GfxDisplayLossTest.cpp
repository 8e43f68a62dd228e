// The display goes away under the running program (the X server ends and the video layer tells
// the platform so, from inside a frame): the windows close, the renderer draws no more and
// stops without its dead window, the application's shutdown runs (the game saves its options
// there), and the process ends without touching freed memory. The loss lasts for the rest of
// a run, so the program runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/interfaces/IRenderer.h"
#include "engine/core/Service.h"
#include "engine/graphics/ImageFormat.h"
#include "engine/platform/PlatformWindow.h"
#include "tests/support/FakeApp.h"
#include "tests/support/LogCapture.h"

namespace {

class LosingApp : public fakes::FakeApp {
 public:
  bool Init() override {
    IRenderer* renderer = SwitchRenderer((std::string(ORBITANE_PLUGIN_DIR) + "/gfxmodule.dll").c_str());
    if (renderer == nullptr || !renderer->Init(800, 600, 16, GetWindow(), 0, &IEnvironment::Instance()))
      return false;
    texture_ = renderer->CreateTexture(4, 4, kFormatA8R8G8B8);
    return texture_ != nullptr;
  }
  void Update(float) override {
    ++frames_;
    if (frames_ == kLossFrame) platform::DisplayLost();
    if (frames_ > kLossFrame + 100) RequestQuit(1);  // hang guard: the loss went unnoticed
  }
  void Render(IRenderer&) override {
    if (frames_ >= kLossFrame) ++drawnAfterLoss;
  }
  // As the game's: its states give their textures back here.
  void Shutdown() override {
    shutdownRan = true;
    GetRenderer().ReleaseTexture(texture_);
  }

  static constexpr int kLossFrame = 3;
  int frames_ = 0;
  int drawnAfterLoss = 0;
  bool shutdownRan = false;

 private:
  ::Texture* texture_ = nullptr;
};

// Exit code 0 only when the program ended as it should; the process end itself must be clean
// too (the sanitizers fail it otherwise).
[[noreturn]] void RunUntilTheDisplayIsLost() {
  // Destroyed at process exit, as the program's own application object is.
  static LosingApp app;
  LogCapture log;
  if (!app.CreateAppWindow(0x10480000, 800, 600, "display loss", 0, 0, 0)) std::_Exit(2);
  app.Run();
  const bool clean = app.shutdownRan && app.drawnAfterLoss == 0 && app.GetWindow() == nullptr &&
                     app.ExitCode() == 0 && log.Contains("PlatformWindow::DisplayLost");
  std::exit(clean ? 0 : 3);
}

TEST(GfxDisplayLoss, TheProgramEndsThroughItsShutdownAndTouchesNoFreedMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no GL state of this one
  EXPECT_EXIT(RunUntilTheDisplayIsLost(), testing::ExitedWithCode(0), "");
}

}  // namespace
