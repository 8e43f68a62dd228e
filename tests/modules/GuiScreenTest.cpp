// A small screen of GUI controls drawn by the GUI manager through the real renderer plug-in,
// checked pixel by pixel in the framebuffer.
#include "engine/gui/Button.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "modules/GfxFixture.h"

namespace {

constexpr uint32_t kClear = 0xFF000000;
constexpr uint32_t kFill = 0xFF202830;         // colour 15: control backgrounds
constexpr uint32_t kOuterLit = 0xFF9CDDFE;     // colour 22
constexpr uint32_t kInnerLit = 0xFF76BAE5;     // colour 20
constexpr uint32_t kOuterShade = 0xFF2E7AAD;   // colour 21
constexpr uint32_t kInnerShade = 0xFF405060;   // colour 16
constexpr uint32_t kText = 0xFFFFFF00;         // colour 8: captions

class GuiScreen : public GfxFixture {
 protected:
  void SetUp() override {
    GfxFixture::SetUp();
    GUIManager& gui = GUIManager::Instance();
    gui.SetRenderer(*r);
    gui.SetDefaultFont(r->GetSystemFont());
    const std::pair<int, uint32_t> colours[] = {{15, kFill},     {16, kInnerShade}, {20, kInnerLit},
                                                {21, kOuterShade}, {22, kOuterLit},  {8, kText}};
    for (auto [index, argb] : colours) gui.SetColor(index, argb);
    // The button and label are reached through these pointers in the tests. TearDown removes them
    // through the manager's DestroyChildren and FlushDeletions.
    screen = new Screen(0, 0, 800, 600, 1);
    button = new DefaultButton(100, 100, 200, 40, "OK", 2, 0);
    label = new DefaultLabel(100, 200, 300, 30, "Hello there", 3);
    screen->AddChild(button);
    screen->AddChild(label);
    gui.AddChild(screen);
    // One resize and one Update run before any test draws, so the first Render works from a
    // settled screen.
    gui.OnDisplayResize(800, 600);
    gui.Update(0.05f);
  }

  void TearDown() override {
    GUIManager& gui = GUIManager::Instance();
    gui.DestroyChildren(false);
    gui.FlushDeletions();
    gui.SetDefaultFont(nullptr);
    // Detaching the fixture's renderer and font before GfxFixture::TearDown keeps the singleton
    // manager from holding them into the next test.
    gui.SetRenderer(NullRenderer::Instance());
    GfxFixture::TearDown();
  }

  void DrawFrame() {
    ClearTo(kClear);
    GUIManager::Instance().Render();
    // Waits for the GL commands to finish before the tests read pixels back.
    glFinish();
  }

  // Pixels inside the rectangle that differ from `background`.
  static int CountOtherThan(uint32_t background, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += Pixel(x, y) != (background & 0xFFFFFFu) ? 1 : 0;
    return count;
  }

  Screen* screen = nullptr;
  DefaultButton* button = nullptr;
  DefaultLabel* label = nullptr;
};

TEST_F(GuiScreen, ButtonFrameBackgroundAndCaptionLandOnTheirPixels) {
  DrawFrame();
  struct Case {
    int x, y;
    uint32_t argb;
    const char* what;
  } cases[] = {
      {100, 100, kOuterLit, "outer lit corner"},     {150, 100, kOuterLit, "outer lit top"},
      {100, 120, kOuterLit, "outer lit left"},       {101, 101, kInnerLit, "inner lit corner"},
      {299, 120, kOuterShade, "outer shade right"},  {150, 139, kOuterShade, "outer shade bottom"},
      {298, 120, kInnerShade, "inner shade right"},  {150, 138, kInnerShade, "inner shade bottom"},
      {110, 110, kFill, "background"},               {99, 100, kClear, "left of the button"},
      {100, 99, kClear, "above the button"},         {300, 120, kClear, "right of the button"},
      {150, 140, kClear, "below the button"},        {50, 50, kClear, "empty screen"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.argb & 0xFFFFFFu) << c.what;

  // The caption sits in the middle of the button: text-coloured pixels there, none near the edges.
  int caption = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 100; x < 300; ++x) caption += Near(Pixel(x, y), kText & 0xFFFFFFu, 40) ? 1 : 0;
  EXPECT_GT(caption, 10);
  // This box stays four pixels inside the frame and stops at x 160, left of where the centred
  // caption lands.
  EXPECT_EQ(CountOtherThan(kFill, 104, 104, 160, 136), 0) << "the left part of the button holds only background";
}

TEST_F(GuiScreen, LabelDrawsItsCaptionInsideItsRectangleOnly) {
  DrawFrame();
  EXPECT_GT(CountOtherThan(kClear, 100, 200, 400, 230), 30) << "the label's text";
  // Starts two rows below the label's bottom edge at y 230.
  EXPECT_EQ(CountOtherThan(kClear, 0, 232, 800, 600), 0) << "nothing below the label";
  // Covers the rows between the button's bottom (y 140) and the label's top (y 200), with a
  // two-row margin on each side.
  EXPECT_EQ(CountOtherThan(kClear, 0, 142, 800, 198), 0) << "nothing between button and label";
}

TEST_F(GuiScreen, HiddenControlsAreNotDrawn) {
  button->Show(false);
  // Show(false) takes effect in the frame only after this Update.
  GUIManager::Instance().Update(0.05f);
  DrawFrame();
  // The box reaches ten pixels past the button on every side.
  EXPECT_EQ(CountOtherThan(kClear, 90, 90, 310, 150), 0);
}

}  // namespace
