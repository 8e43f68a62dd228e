// When the renderer service goes (Alt+Left, "SwitchRenderer"), no control keeps its fonts or
// textures: the library that made them may be unloaded next.
#include "engine/gui/Button.h"
#include "gui/GuiTestSupport.h"
#include "tests/support/ScopedService.h"

namespace {

class RendererSwitchTest : public guitest::GuiTest {};

TEST_F(RendererSwitchTest, RemovingTheRendererDropsEveryFontAndTexture) {
  fakes::RecordingRenderer renderer;
  fakes::FakeTexture texture(64, 64, 7);
  ScopedService rendererService("Renderer", &renderer);
  manager.SetRenderer(&renderer);

  auto* panel = new DefaultButton(0, 0, 100, 100, "panel", 1, 0);
  auto* inner = new DefaultButton(10, 10, 50, 20, "inner", 2, 0);
  panel->AddChild(inner);
  manager.AddChild(panel);
  inner->SetSection(kButtonSectionNormal, ImageSection(&texture, 0, 0, 16, 16));
  ASSERT_EQ(inner->GetFont(), &font);

  IEnvironment::Instance().RemoveService("Renderer");

  EXPECT_EQ(panel->GetFont(), nullptr);
  EXPECT_EQ(inner->GetFont(), nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).texture, nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).width, 16) << "the section's place is kept";
  EXPECT_EQ(manager.GetDefaultFont(), nullptr);
  EXPECT_EQ(manager.GetRenderer(), nullptr);
  manager.SetDefaultFont(&font);  // for the fixture's tear-down
}

}  // namespace
