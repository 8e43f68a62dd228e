// When the engine's renderer goes (Alt+Left, "SwitchRenderer", shutdown), no control keeps
// its fonts or textures: the library that made them may be unloaded next.
#include "engine/app/NullEngineContext.h"
#include "engine/gui/Button.h"
#include "gui/GuiTestSupport.h"
#include "support/FakeEngineContext.h"
#include "tests/support/ScopedService.h"

namespace {

class RendererSwitchTest : public guitest::GuiTest {};

TEST_F(RendererSwitchTest, RemovingTheRendererDropsEveryFontAndTexture) {
  FakeEngineContext engine;
  fakes::RecordingRenderer& renderer = engine.recordingRenderer;
  fakes::FakeTexture texture(64, 64, 7);
  manager.UseEngine(&engine);
  manager.SetRenderer(renderer);

  auto* panel = new DefaultButton(0, 0, 100, 100, "panel", 1, 0);
  auto* inner = new DefaultButton(10, 10, 50, 20, "inner", 2, 0);
  panel->AddChild(inner);
  manager.AddChild(panel);
  inner->SetSection(kButtonSectionNormal, ImageSection(&texture, 0, 0, 16, 16));
  ASSERT_EQ(inner->GetFont(), &font);

  engine.SwitchRendererOff();

  EXPECT_EQ(panel->GetFont(), nullptr);
  EXPECT_EQ(inner->GetFont(), nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).texture, nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).width, 16) << "the section's place is kept";
  EXPECT_EQ(manager.GetDefaultFont(), nullptr);
  EXPECT_EQ(&manager.GetRenderer(), &NullRenderer::Instance());
  manager.UseEngine(nullptr);
  manager.SetDefaultFont(&font);  // for the fixture's tear-down
}

TEST_F(RendererSwitchTest, TheEngineGoingDropsThemTooAndEndsTheObservation) {
  FakeEngineContext engine;
  manager.UseEngine(&engine);
  manager.SetRenderer(engine.recordingRenderer);
  auto* button = new DefaultButton(0, 0, 100, 100, "b", 1, 0);
  manager.AddChild(button);
  ASSERT_EQ(button->GetFont(), &font);
  ASSERT_TRUE(engine.IsObserved(&manager));
  manager.OnEngineGoing();
  EXPECT_EQ(button->GetFont(), nullptr);
  EXPECT_EQ(&manager.GetRenderer(), &NullRenderer::Instance());
  EXPECT_EQ(&manager.GetInput(), &NullInputDevice::Instance());
  EXPECT_EQ(&manager.Engine(), &NullEngineContext::Instance());
  engine.RemovePluginObserver(&manager);  // as the engine does when it goes
  manager.SetDefaultFont(&font);
}

// A GUI no engine was handed (the stand-in game context's, a tool's) draws through the
// renderer's stand-in and hears the input's: its controls are walked, nothing is visible on a
// screen of no size, and Tab still moves the focus.
TEST(GuiWithoutAnEngine, DrawsAndHearsThroughTheStandIns) {
  GUIManager& gui = GUIManager::Unseen();
  EXPECT_EQ(&gui.GetRenderer(), &NullRenderer::Instance());
  EXPECT_EQ(&gui.GetInput(), &NullInputDevice::Instance());
  EXPECT_EQ(&gui.Engine(), &NullEngineContext::Instance());
  auto* first = new DefaultButton(0, 0, 100, 40, "first", 1, 0);
  auto* second = new DefaultButton(0, 50, 100, 40, "second", 2, 0);
  gui.AddChild(first);
  gui.AddChild(second);
  first->TakeFocus();
  gui.Render();
  EXPECT_TRUE(gui.IsNothingVisible());
  InputEvent tab;
  tab.type = kInputEventKeyDown;
  tab.a = kKeyTab;
  gui.TranslateInput(tab);
  EXPECT_EQ(gui.GetFocus(), second);
  gui.Destroy(first);
  gui.Destroy(second);
  gui.FlushDeletions();
  EXPECT_TRUE(gui.Children().empty());
}

}  // namespace
