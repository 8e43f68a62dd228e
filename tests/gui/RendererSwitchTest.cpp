// When the engine's renderer goes (Alt+Left, "SwitchRenderer", shutdown), no control keeps
// its fonts or textures: the library that made them may be unloaded next. When another renderer
// has started in its place, the controls and the GUI's defaults get back the same assets, made
// by the new one.
#include "engine/gui/Button.h"
#include "gui/GuiTestSupport.h"
#include "support/FakeEngineContext.h"
#include "tests/support/ScopedService.h"

namespace {

// Fixture whose base supplies manager and font; each test gives the manager the default font back
// before it ends.
class RendererSwitchTest : public guitest::GuiTest {};

TEST_F(RendererSwitchTest, RemovingTheRendererDropsEveryFontAndTexture) {
  FakeEngineContext engine;
  fakes::RecordingRenderer& renderer = engine.recordingRenderer;
  fakes::FakeTexture texture(64, 64, 7);
  manager.UseEngine(&engine);
  manager.SetRenderer(&renderer);

  auto* panel = new DefaultButton(0, 0, 100, 100, "panel", 1, 0);
  auto* inner = new DefaultButton(10, 10, 50, 20, "inner", 2, 0);
  panel->AddChild(inner);
  manager.AddChild(panel);
  inner->SetSection(kButtonSectionNormal, ImageSection(&texture, 0, 0, 16, 16));
  // inner was given no font of its own yet reports the fixture's font, so there is a font for the
  // switch to drop.
  ASSERT_EQ(inner->GetFont(), &font);

  // Switched off without asset names, so nothing here can be given back later.
  engine.SwitchRendererOff();

  EXPECT_EQ(panel->GetFont(), nullptr);
  EXPECT_EQ(inner->GetFont(), nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).texture, nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).width, 16) << "the section's place is kept";
  EXPECT_EQ(manager.GetDefaultFont(), nullptr);
  EXPECT_EQ(manager.GetRenderer(), nullptr);
  // Detached before the local engine goes out of scope.
  manager.UseEngine(nullptr);
  manager.SetDefaultFont(&font);  // for the fixture's tear-down
}

TEST_F(RendererSwitchTest, ARendererThatComesGivesBackTheSameAssetsMadeByIt) {
  FakeEngineContext engine;
  fakes::FixedFont oldBig(8, 14, "old Big"), newBig(8, 14, "new Big"), oldDefault(8, 14, "old GUI.Default"),
      newDefault(8, 14, "new GUI.Default"), ownFont(8, 14, "the screen's own");
  fakes::FakeTexture oldSkin(64, 64, 7), newSkin(64, 64, 7), oldBack(32, 32, 7), newBack(32, 32, 7), ownTexture(8, 8, 7);
  manager.UseEngine(&engine);
  manager.SetDefaultFont(&oldDefault);
  // Entry 3 of the manager's default sections uses an asset texture, so the defaults are checked
  // as well as the controls.
  manager.DefaultSectionMap()[3] = ImageSection(&oldBack, 0, 0, 32, 32);

  auto* panel = new DefaultButton(0, 0, 100, 100, "panel", 1, 0);
  auto* inner = new DefaultButton(10, 10, 50, 20, "inner", 2, 0);
  auto* doomed = new DefaultButton(10, 40, 50, 20, "doomed", 3, 0);
  panel->AddChild(inner);
  panel->AddChild(doomed);
  manager.AddChild(panel);
  panel->SetFont(&oldBig);
  inner->SetFont(&ownFont);
  inner->SetSection(kButtonSectionNormal, ImageSection(&oldSkin, 4, 8, 16, 16));
  // A standard section is restored by its name, just as an ordinary section is.
  inner->SetStandardSection(16, ImageSection(&oldBack, 0, 0, 32, 32));
  inner->SetSection(kButtonSectionPressed, ImageSection(&ownTexture, 0, 0, 8, 8));
  // doomed holds an asset font but is destroyed before the new renderer comes, so the restore must
  // not reach it.
  doomed->SetFont(&oldBig);

  // Maps each old asset's pointer to its name, so the new renderer's asset of that name can
  // replace it.
  RendererAssetNames names;
  names.AddFont(&oldBig, "Big");
  names.AddFont(&oldDefault, "GUI.Default");
  names.AddTexture(&oldSkin, "Skin");
  names.AddTexture(&oldBack, "Back");
  // Alt+Left, then a name that does not load: two renderers go before one comes.
  engine.SwitchRendererOff(names);
  // The second switch brings no names, but the restore below still finds Big and Skin, so an empty
  // set must not replace the names already kept.
  engine.SwitchRendererOff(RendererAssetNames());
  EXPECT_EQ(panel->GetFont(), nullptr);
  EXPECT_EQ(inner->GetSection(kButtonSectionNormal).texture, nullptr);
  manager.Destroy(doomed);
  manager.FlushDeletions();

  // The new renderer's assets, looked up by the names kept at the switch: old Big becomes newBig,
  // and so on.
  engine.fonts = {{"Big", &newBig}, {"GUI.Default", &newDefault}};
  engine.textures = {{"Skin", &newSkin}, {"Back", &newBack}};
  engine.SwitchRendererOn(&engine.recordingRenderer);
  EXPECT_EQ(panel->GetFont(), &newBig);
  EXPECT_EQ(inner->GetFont(), nullptr) << "a font that is no asset stays gone";
  const ImageSection skin = inner->GetSection(kButtonSectionNormal);
  EXPECT_EQ(skin.texture, &newSkin);
  EXPECT_EQ(skin.x, 4) << "the section's place is kept";
  EXPECT_EQ(skin.height, 16);
  EXPECT_EQ(inner->GetStandardSection(16).texture, &newBack);
  EXPECT_EQ(inner->GetSection(kButtonSectionPressed).texture, nullptr) << "a texture that is no asset stays gone";
  EXPECT_EQ(manager.GetDefaultFont(), &newDefault);
  EXPECT_EQ(manager.DefaultSectionMap()[3].texture, &newBack);

  // Given back once: a later renderer that comes finds nothing left to give.
  panel->SetFont(&ownFont);
  // The names were used up by the first restore, so panel keeps the font it was given by hand.
  engine.SwitchRendererOn(&engine.recordingRenderer);
  EXPECT_EQ(panel->GetFont(), &ownFont);
  // Cleared because newBack is local to this test and must not stay in the manager's map.
  manager.DefaultSectionMap().clear();
  manager.UseEngine(nullptr);
  manager.SetDefaultFont(&font);
}

TEST_F(RendererSwitchTest, TheEngineGoingDropsThemTooAndEndsTheObservation) {
  FakeEngineContext engine;
  manager.UseEngine(&engine);
  manager.SetRenderer(&engine.recordingRenderer);
  auto* button = new DefaultButton(0, 0, 100, 100, "b", 1, 0);
  manager.AddChild(button);
  ASSERT_EQ(button->GetFont(), &font);
  // The manager watches the engine from UseEngine on; the engine ending that watch is done by hand
  // below.
  ASSERT_TRUE(engine.IsObserved(&manager));
  // Drops the fonts, as a renderer switch does, and also clears the manager's renderer, input and
  // engine.
  manager.OnEngineGoing();
  EXPECT_EQ(button->GetFont(), nullptr);
  EXPECT_EQ(manager.GetRenderer(), nullptr);
  EXPECT_EQ(manager.GetInput(), nullptr);
  EXPECT_EQ(manager.Engine(), nullptr);
  engine.RemovePluginObserver(&manager);  // as the engine does when it goes
  manager.SetDefaultFont(&font);
}

}  // namespace
