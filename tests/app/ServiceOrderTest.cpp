// The order in which the application registers its core services, and the order in which its
// shutdown takes the states, the plug-ins and the asset project down, seen by a service that
// every registration and removal is announced to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/Service.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/ScopedService.h"

namespace {

std::vector<std::string> g_order;

class ProbeService : public Service {
 public:
  void OnServiceAdded(const std::string& name, Service*) override { g_order.push_back("added " + name); }
  void OnServiceRemoved(const std::string& name, Service*) override { g_order.push_back("removed " + name); }
};

class NotingState : public GameState {
 public:
  Prototype* Clone() const override { return CloneState(this, "Noting"); }
  void Render(IRenderer&) override {}
  void Exit() override { g_order.push_back("state Exit"); }
};

class ShutdownListener : public EventListener<AppEvent> {
 public:
  bool OnEvent(const AppEvent& event) override {
    g_order.push_back("AppEvent " + std::to_string(event.type));
    return false;
  }
};

using OrderApp = fakes::FakeApp;

class ServiceOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_order.clear();
    IEnvironment::Instance().SetService("ServiceOrderProbe", &probe);
  }
  void TearDown() override { IEnvironment::Instance().RemoveService("ServiceOrderProbe"); }
  ProbeService probe;
};

TEST_F(ServiceOrderTest, CoreServicesComeInTheirOrderAndGoWithTheApplication) {
  {
    OrderApp app;
    EXPECT_EQ(g_order, (std::vector<std::string>{"added GlobalRegistry", "added GlobalQueue", "added ImageLoader",
                                                  "added SubclassManager", "added AssetLoader", "added Logger"}));
    g_order.clear();
  }
  // The logger is a member of the application: it leaves the registry with it.
  EXPECT_EQ(g_order, (std::vector<std::string>{"removed GlobalRegistry", "removed GlobalQueue", "removed ImageLoader",
                                                "removed SubclassManager", "removed AssetLoader", "removed Logger"}));
}

TEST_F(ServiceOrderTest, ShutdownAnnouncesPopsThenUnloadsRendererSoundMusicInputAndTheAssetProject) {
  fakes::RecordingRenderer renderer;
  fakes::RecordingSound sound;
  fakes::RecordingMusic music;
  fakes::ScriptedInput input;
  ShutdownListener listener;
  OrderApp app;
  app.UseFakes({.renderer = &renderer, .input = &input, .sound = &sound, .music = &music});
  IEnvironment& environment = IEnvironment::Instance();
  ScopedService inputService("Input", static_cast<Service*>(&input));
  ScopedService musicService("Music", &music);
  ScopedService soundService("Sound", &sound);
  ScopedService rendererService("Renderer", &renderer);
  app.AppEvents().AddListener(&listener);
  app.PushState(new NotingState());
  g_order.clear();

  app.RunShutdownSequence();
  EXPECT_EQ(g_order, (std::vector<std::string>{"AppEvent 7", "state Exit", "removed Renderer", "removed Sound",
                                                "removed Music", "removed Input", "removed AssetLoader"}));
  // The renderer is stopped before it is released, and both before its service goes.
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"Shutdown()", "Release()"}));
  for (const char* name : {"Renderer", "Sound", "Music", "Input", "AssetLoader"})
    EXPECT_EQ(environment.GetService(name), nullptr) << name;
  app.AppEvents().RemoveListener(&listener);
}

}  // namespace
