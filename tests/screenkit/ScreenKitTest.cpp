// The screens' kit: the perspective every screen draws with, the fonts its controls take and
// the sounds it plays.
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/NullEngineContext.h"
#include "engine/graphics/Matrix4.h"
#include "engine/gui/Button.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenRequests.h"
#include "tests/support/FakeEngineContext.h"

namespace {

void ExpectSameMatrix(const matrix4& seen, const matrix4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << "element " << i;
}

// A renderer that reports no height (a minimised window) keeps the window's 4:3 in every
// screen, the editor's view and the log book included.
TEST(ScreenKit, PerspectiveTakesTheRenderersShapeOrTheWindowsWithoutAHeight) {
  struct Case {
    int32_t width, height;
    float aspect;
  };
  const Case cases[] = {{800, 600, 4.0f / 3.0f}, {1280, 720, 16.0f / 9.0f}, {800, 0, 4.0f / 3.0f},
                        {1920, 0, 4.0f / 3.0f}, {0, 0, 4.0f / 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    fakes::RecordingRenderer renderer;
    renderer.width = c.width;
    renderer.height = c.height;
    EXPECT_FLOAT_EQ(screen_kit::AspectOf(renderer), c.aspect);
    screen_kit::UsePerspective(renderer);
    matrix4 projection;
    renderer.GetTransform(projection, kTransformProjection);
    ExpectSameMatrix(projection, matrix4::Perspective(45.0f, c.aspect, 0.1f, 100.0f));
  }
}

// A control built where the project has no "Big" font takes the GUI's font when it joins
// instead of keeping none, which would draw no caption at all.
TEST(ScreenKit, ControlsWithoutTheBigFontTakeTheGuisFont) {
  FakeEngineContext engine;
  fakes::FixedFont guiFont{8, 14};
  GUIManager& gui = GUIManager::Instance();
  gui.SetDefaultFont(&guiFont);
  const GUIHandler nothing(nullptr, GUIEventCallback(nullptr));
  const std::pair<const char*, std::function<Component*()>> controls[] = {
      {"menu button", [&] { return screen_kit::MakeMenuButton(engine, 0, 0, 220, 40, "Back", nothing); }},
      {"backdrop label", [&] { return screen_kit::MakeBackdropLabel(engine, 0, 0, 100, 40, "Name:", 0); }},
      {"screen button", [&] { return screen_kit::MakeButton(engine, 0, 0, 210, 40, "Leave", nothing); }},
      {"big label", [&] { return screen_kit::MakeLabel(engine, 0, 0, 350, 40, "----", 0, true); }},
  };
  for (const auto& [name, make] : controls) {
    SCOPED_TRACE(name);
    Component* control = make();
    gui.AddChild(control);
    EXPECT_EQ(control->GetFont(), &guiFont);
    gui.Destroy(control);
  }
  gui.FlushDeletions();
  gui.SetDefaultFont(nullptr);
}

TEST(ScreenKit, PlaysOnlyASampleTheProjectHasThroughADevice) {
  FakeEngineContext engine;
  SoundSample* click = reinterpret_cast<SoundSample*>(static_cast<intptr_t>(64));  // the fake never reads it
  engine.sounds["Button"] = click;
  screen_kit::PlaySound(engine, "Button");
  screen_kit::PlaySound(engine, "Missing");
  screen_kit::PlaySelectSound(engine);  // "Menu.Select" is missing too
  EXPECT_EQ(engine.recordingSound.calls, (std::vector<std::string>{"Play(sound,0)"}));
  engine.sound = &NullSoundDevice::Instance();
  screen_kit::PlaySound(engine, "Button");
  screen_kit::PlaySound(NullEngineContext::Instance(), "Button");
  EXPECT_EQ(engine.recordingSound.calls.size(), 1u);
}

}  // namespace
