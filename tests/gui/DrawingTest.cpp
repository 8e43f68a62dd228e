// Control drawing and the manager's draw walk with its clip sequence.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Control.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

// A control that records when and where it is drawn.
class Panel : public Control {
 public:
  Panel(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<std::string>* log, std::string name)
      : Control(x, y, w, h, 0), log(log), name(std::move(name)) {
    SetEdge(gui_edge::kNoBackground, gui_edge::kNoBackground);
  }
  void DrawAt(IRenderer&, int32_t x, int32_t y) override {
    log->push_back(name + "@" + std::to_string(x) + "," + std::to_string(y));
  }
  Prototype* Clone() const override { return nullptr; }
  std::vector<std::string>* log;
  std::string name;
};

class DrawTest : public GuiTest {
 protected:
  std::vector<std::string> Viewports() const {
    std::vector<std::string> v;
    for (const std::string& c : renderer.calls)
      if (c.rfind("SetViewport", 0) == 0) v.push_back(c);
    return v;
  }
  fakes::RecordingRenderer renderer;
  std::vector<std::string> drawn;
};

TEST_F(DrawTest, ClipSequenceOfNestedPanelsKeepsTheViewportDepths) {
  renderer.viewport = Viewport{0, 0, 800, 600, 0.25f, 0.75f};
  auto* page = new Panel(-50, 500, 200, 200, &drawn, "page");  // partly off screen
  auto* inner = new Panel(10, 10, 300, 50, &drawn, "inner");   // wider than its parent
  auto* sibling = new Panel(10, 70, 50, 20, &drawn, "sibling");
  page->AddChild(inner);
  page->AddChild(sibling);
  manager.AddChild(page);
  manager.SetRenderer(renderer);
  manager.Render();
  EXPECT_EQ(Viewports(), (std::vector<std::string>{
                             "SetViewport(0,500,150,100)",  // page frame, cut at the screen
                             "SetViewport(0,500,150,100)",  // page client
                             "SetViewport(0,510,150,50)",   // inner frame, cut at the page
                             "SetViewport(0,510,150,50)",   // inner client
                             "SetViewport(0,510,150,50)",   // inner's own child walk ends
                             "SetViewport(0,570,10,20)",    // sibling, clipped to the page again
                             "SetViewport(0,570,10,20)",
                             "SetViewport(0,570,10,20)",
                             "SetViewport(0,500,150,100)",  // back to the page's clip
                             "SetViewport(0,0,800,600)",    // the whole screen at the end
                         }));
  EXPECT_EQ(drawn, (std::vector<std::string>{"page@-50,500", "inner@-40,510", "sibling@-40,570"}));
  EXPECT_FLOAT_EQ(renderer.viewport.minZ, 0.25f);
  EXPECT_FLOAT_EQ(renderer.viewport.maxZ, 0.75f);
  EXPECT_EQ(manager.ClipDepth(), 0u);
}

TEST_F(DrawTest, AComponentOffScreenDrawsNothingNorDoItsChildren) {
  auto* page = new Panel(900, 100, 100, 100, &drawn, "page");
  page->AddChild(new Panel(0, 0, 10, 10, &drawn, "child"));
  manager.AddChild(page);
  manager.SetRenderer(renderer);
  manager.Render();
  EXPECT_TRUE(drawn.empty());
  EXPECT_TRUE(manager.IsNothingVisible() || Viewports().back() == "SetViewport(0,0,800,600)");
}

// A control that writes down each update it gets, with its time.
class Ticker : public Panel {
 public:
  Ticker(int32_t x, int32_t y, std::vector<std::string>* log, std::string name) : Panel(x, y, 50, 50, log, name) {}
  void DrawAt(IRenderer&, int32_t, int32_t) override {}
  void Update(float seconds) override {
    char at[16];
    std::snprintf(at, sizeof at, "%.2f", seconds);
    log->push_back(name + "@" + at);
  }
};

// The update walk reaches every component, parents before their children, hidden ones too; the
// draw walk updates again with the same time each one it comes to, so the components that count
// time count it twice a drawn frame.
TEST_F(DrawTest, EveryComponentIsUpdatedParentFirstOnceByTheUpdateAndAgainByTheDrawWalk) {
  auto* top = new Ticker(0, 0, &drawn, "top");
  auto* child = new Ticker(10, 10, &drawn, "child");
  auto* grandchild = new Ticker(5, 5, &drawn, "grandchild");
  auto* hidden = new Ticker(20, 20, &drawn, "hidden");
  auto* underHidden = new Ticker(1, 1, &drawn, "underHidden");
  top->AddChild(child);
  child->AddChild(grandchild);
  top->AddChild(hidden);
  hidden->AddChild(underHidden);
  hidden->Show(false);
  manager.AddChild(top);
  manager.SetRenderer(renderer);
  manager.Update(0.25f);
  EXPECT_EQ(drawn, (std::vector<std::string>{"top@0.25", "child@0.25", "grandchild@0.25", "hidden@0.25",
                                             "underHidden@0.25"}));
  drawn.clear();
  manager.Render();
  EXPECT_EQ(drawn, (std::vector<std::string>{"top@0.25", "child@0.25", "grandchild@0.25", "hidden@0.25"}));
  manager.SetRenderer(NullRenderer::Instance());
}

TEST_F(DrawTest, RenderWithoutARendererDoesNothing) {
  manager.AddChild(new Panel(0, 0, 10, 10, &drawn, "p"));
  manager.Render();
  EXPECT_TRUE(drawn.empty());
}

TEST_F(DrawTest, FramesByEdgeBits) {
  struct Case {
    uint32_t edge;
    int border;
    std::vector<std::string> calls;
  };
  const uint32_t c20 = manager.GetColor(20) | 0xFF000000u, c22 = manager.GetColor(22) | 0xFF000000u;
  const uint32_t c16 = manager.GetColor(16) | 0xFF000000u, c21 = manager.GetColor(21) | 0xFF000000u;
  auto fill = [](int x, int y, int w, int h, uint32_t c) {
    return "FillRect(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h) + "," + fakes::Hex(c) + ")";
  };
  const Case cases[] = {
      {gui_edge::kRaised, 2,
       {"SetBlendMode(6)", "SetTexture(0,null)", fill(0, 0, 19, 1, c22), fill(0, 0, 1, 9, c22),
        fill(1, 1, 18, 1, c20), fill(1, 1, 1, 8, c20), fill(18, 2, 1, 8, c16), fill(2, 8, 18, 1, c16),
        fill(19, 1, 1, 9, c21), fill(1, 9, 19, 1, c21)}},
      // Sunken: the same lines with the lit and the shaded side's colours exchanged.
      {gui_edge::kSunken, 2,
       {"SetBlendMode(6)", "SetTexture(0,null)", fill(0, 0, 19, 1, c21), fill(0, 0, 1, 9, c21),
        fill(1, 1, 18, 1, c16), fill(1, 1, 1, 8, c16), fill(18, 2, 1, 8, c22), fill(2, 8, 18, 1, c22),
        fill(19, 1, 1, 9, c20), fill(1, 9, 19, 1, c20)}},
      {gui_edge::kFlat, 1, {}},
  };
  for (const Case& k : cases) {
    DefaultLabel label(0, 0, 20, 10, "", 0);
    manager.AddChild(&label);  // the 3D lines are in the colours of the GUI the label is in
    label.SetEdge(k.edge, 0xFF);
    EXPECT_EQ(label.GetBorderWidth(3), k.border);
    EXPECT_EQ(label.GetClientOrigin().x, k.border);
    renderer.ClearCalls();
    label.DrawFrame(renderer, label.Edge, Rect{0, 0, 20, 10});
    if (!k.calls.empty()) {
      EXPECT_EQ(renderer.calls, k.calls);
    }
  }
  DefaultLabel flat(0, 0, 20, 10, "", 0);
  manager.AddChild(&flat);
  flat.SetEdge(gui_edge::kFlat, 0xFF);
  flat.SetColor(21, 0xFF123456);
  renderer.ClearCalls();
  flat.DrawFrame(renderer, flat.Edge, Rect{0, 0, 20, 10});
  EXPECT_EQ(renderer.Count("FillRect("), 4u);
  for (const std::string& c : renderer.calls)
    if (c.rfind("FillRect", 0) == 0) {
      EXPECT_NE(c.find("0xFF123456"), std::string::npos) << c;
    }
}

TEST_F(DrawTest, BackgroundFillFollowsEdgeAndAlpha) {
  DefaultLabel label(0, 0, 20, 10, "", 0);
  label.SetEdge(gui_edge::kRaised | gui_edge::kNoBackground, 0xFF);
  renderer.ClearCalls();
  label.DrawBackgroundAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("FillRect(2,2"), 0u);  // frame only, no fill
  EXPECT_EQ(renderer.Count("FillRect("), 8u);

  DefaultLabel veil(0, 0, 20, 10, "", 0);
  veil.SetColor(15, 0x80FFFFFF);
  renderer.ClearCalls();
  veil.DrawBackgroundAt(renderer, 5, 5);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SetBlendMode(6)", "SetBlendMode(4)",
                                                      "SetTexture(0,null)",
                                                      "FillRect(5,5,20,10,0x80FFFFFF)",
                                                      "SetBlendMode(6)"}));
}

// A shadow is the text once more in black, a pixel right and down, drawn first; a block of lines
// set to the right or the bottom puts each line's end at the right edge and the block's foot 20
// pixels a line above the bottom, the lines a font's height apart.
TEST_F(DrawTest, ShadowsAndBlocksSetToTheRightOrTheBottom) {
  DefaultLabel label(0, 0, 200, 100, "", 0);
  label.SetFont(&font);  // 8 x 16
  struct Case {
    uint32_t bits;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1 | 4 | gui_align::kShadow, {"DrawText(Fixed,11,21,ab,0xFF000000)", "DrawText(Fixed,10,20,ab,0xFFFFFFFF)"}},
      {gui_align::kMultiLine | 2 | 4, {"DrawText(Fixed,194,20,ab,0xFFFFFFFF)", "DrawText(Fixed,178,36,cdef,0xFFFFFFFF)"}},
      {gui_align::kMultiLine | 1 | 8, {"DrawText(Fixed,10,80,ab,0xFFFFFFFF)", "DrawText(Fixed,10,96,cdef,0xFFFFFFFF)"}},
  };
  for (const Case& c : cases) {
    renderer.ClearCalls();
    const Rect r{10, 20, 210, 120};
    label.DrawText(renderer, 0, 0, (c.bits & gui_align::kMultiLine) != 0 ? "ab\\ncdef" : "ab", c.bits, 0xFFFFFFFF, &r);
    std::vector<std::string> texts;
    for (const std::string& call : renderer.calls)
      if (call.rfind("DrawText(", 0) == 0) texts.push_back(call);
    EXPECT_EQ(texts, c.calls) << c.bits;
  }
}

// A label writes its caption in its colour 8 inside its client area less its margins.
TEST_F(DrawTest, ALabelWritesItsCaptionInsideItsMargins) {
  DefaultLabel label(0, 0, 100, 40, "ab", 0);
  manager.AddChild(&label);
  label.SetMargins(5, 6, 7, 8);
  label.SetTextAlignment(gui_align::kRight | gui_align::kBottom);
  label.SetColor(gui_color::kWindowText, 0xFF112233);
  label.SetColor(gui_color::kHighlightText, 0xFF445566);
  renderer.ClearCalls();
  label.DrawAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("DrawText("), 1u);
  EXPECT_EQ(renderer.Count("DrawText(Fixed,77,16,ab,0xFF112233)"), 1u);  // (100 - 7 - 16, 40 - 8 - 16)
}

TEST_F(DrawTest, BlockOfLinesIsCentredByTwentyPixelsPerLine) {
  DefaultLabel label(0, 0, 200, 100, "", 0);
  label.SetFont(&font);  // 16 pixels high, yet the block counts 20 per line
  renderer.ClearCalls();
  label.DrawText(renderer, 0, 0, "ab\\ncd", 0x10 | 12 | 1, 0xFFFFFFFF, nullptr);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SetBlendMode(6)",
                                                      "DrawText(Fixed,0,30,ab,0xFFFFFFFF)",
                                                      "DrawText(Fixed,0,46,cd,0xFFFFFFFF)"}));
  DefaultLabel mute(0, 0, 200, 100, "", 0);
  mute.SetFont(nullptr);
  renderer.ClearCalls();
  mute.DrawText(renderer, 0, 0, "x", 15, 0xFFFFFFFF, nullptr);
  EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(DrawTest, CheckBoxSixteenHighDrawsATwelvePixelBox) {
  DefaultCheckBox box(0, 0, 100, 16, "Sound", 0, 0);
  renderer.ClearCalls();
  box.DrawAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("FillRect(2,2,12,12,"), 1u);
}

// The box is the height less 4, at most 20, centred in the height; the caption starts 4 pixels
// after it, or at the left with the box on the right; a tick is the box's two diagonals.
TEST_F(DrawTest, CheckBoxPlacesItsBoxCaptionAndTick) {
  struct Case {
    const char* what;
    int32_t height;
    uint32_t style;
    const char* box;      // the box's fill, the first rectangle drawn
    const char* caption;  // colours left out
    std::vector<std::string> tick;
  };
  const Case cases[] = {
      {"16 high", 16, 0, "FillRect(2,2,12,12,", "DrawText(Fixed,18,0,Sound,", {}},
      {"30 high: the box stops at 20", 30, 0, "FillRect(5,5,20,20,", "DrawText(Fixed,29,7,Sound,", {}},
      {"box on the right", 16, checkbox_style::kBoxOnRight, "FillRect(90,2,12,12,", "DrawText(Fixed,0,0,Sound,", {}},
      {"checked", 16, checkbox_style::kChecked, "FillRect(2,2,12,12,", "DrawText(Fixed,18,0,Sound,",
       {"DrawLine(2,2,13,13,", "DrawLine(2,13,13,2,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefaultCheckBox box(0, 0, 100, c.height, "Sound", 0, c.style);
    manager.AddChild(&box);  // for the GUI's font
    renderer.ClearCalls();
    box.DrawAt(renderer, 0, 0);
    std::string fill;
    std::vector<std::string> captions, tick;
    for (const std::string& call : renderer.calls) {
      const std::string head = call.substr(0, call.rfind(',') + 1);
      if (call.rfind("FillRect(", 0) == 0 && fill.empty()) fill = head;
      if (call.rfind("DrawText(", 0) == 0) captions.push_back(head);
      if (call.rfind("DrawLine(", 0) == 0) tick.push_back(head);
    }
    EXPECT_EQ(fill, c.box);
    EXPECT_EQ(captions, std::vector<std::string>{c.caption});
    EXPECT_EQ(tick, c.tick);
  }
}

TEST_F(DrawTest, ImageSliderDrawsCapsAndWholeMiddlePieces) {
  for (auto [width, sections] : {std::pair{320, 6u}, std::pair{100, 2u}}) {
    ImageSlider slider(0, 0, width, 64, slider_style::kHorizontal, 0);
    renderer.ClearCalls();
    slider.DrawBackgroundAt(renderer, 0, 0);
    EXPECT_EQ(renderer.Count("DrawSection("), sections) << width;
  }
  // Left cap, right cap, then the middle pieces every 64 pixels, all 16 below the top.
  ImageSlider slider(0, 0, 320, 64, slider_style::kHorizontal, 0);
  renderer.ClearCalls();
  slider.DrawBackgroundAt(renderer, 10, 100);
  std::vector<std::string> places;
  for (const std::string& call : renderer.calls)
    if (call.rfind("DrawSection(", 0) == 0) places.push_back(call.substr(12, call.find(",null") - 12));
  EXPECT_EQ(places, (std::vector<std::string>{"10,116", "298,116", "42,116", "106,116", "170,116", "234,116"}));
}

TEST_F(DrawTest, MenuButtonGlowsOnlyWhileHovered) {
  MenuButton button(0, 0, 200, 40, "Play", 0, 0);
  manager.AddChild(&button);  // for the GUI's font
  EXPECT_EQ(button.Edge & gui_edge::kNoBackground, gui_edge::kNoBackground);
  renderer.ClearCalls();
  button.DrawAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("DrawText(Fixed"), 2u);  // shadow and caption
  EXPECT_EQ(renderer.Count("DrawText(Fixed,85,13,Play,0xFF000000)"), 1u);
  EXPECT_EQ(renderer.calls.back(), "DrawText(Fixed,84,12,Play,0xFF4AA6D5)");
  button.Flags |= gui_flag::kHovered;
  renderer.ClearCalls();
  button.DrawAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("DrawText(Fixed"), 7u);
  EXPECT_EQ(renderer.Count("DrawText(Fixed,85,13,Play,0xFF000000)"), 1u);
  EXPECT_EQ(renderer.calls.back(), "DrawText(Fixed,84,12,Play,0xFFFFFFFF)");
  // Disabled: white, without the shadow.
  button.Flags &= ~gui_flag::kHovered;
  button.Enable(false);
  renderer.ClearCalls();
  button.DrawAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("DrawText(Fixed"), 1u);
  EXPECT_EQ(renderer.calls.back(), "DrawText(Fixed,84,12,Play,0xFFFFFFFF)");
}

// The glow's copies of the caption, as "x,y", in the order drawn.
std::vector<std::string> GlowOf(const std::vector<std::string>& calls) {
  const std::string head = "DrawText(Fixed,", tail = ",Play,0x80808080)";
  std::vector<std::string> glow;
  for (const std::string& call : calls)
    if (call.rfind(head, 0) == 0 && call.size() > head.size() + tail.size() &&
        call.compare(call.size() - tail.size(), tail.size(), tail) == 0)
      glow.push_back(call.substr(head.size(), call.size() - head.size() - tail.size()));
  return glow;
}

// A kept frame compares byte for byte with the same frame drawn in another run only when the
// glow falls alike in every run; it still moves from frame to frame within its ranges.
TEST_F(DrawTest, MenuButtonGlowIsAlikeInEveryRunAndMovesEveryFrame) {
  std::vector<std::vector<std::string>> runs;
  for (int run = 0; run < 2; ++run) {
    MenuButton button(0, 0, 200, 40, "Play", 0, 0);
    manager.AddChild(&button);
    button.Flags |= gui_flag::kHovered;
    std::vector<std::string> frames;
    for (int frame = 0; frame < 20; ++frame) {
      renderer.ClearCalls();
      button.DrawAt(renderer, 0, 0);
      const std::vector<std::string> glow = GlowOf(renderer.calls);
      ASSERT_EQ(glow.size(), 5u);
      std::string joined;
      for (const std::string& at : glow) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(at.c_str(), "%d,%d", &x, &y), 2) << at;
        EXPECT_TRUE(x >= 84 - 10 && x <= 84 + 10 && y >= 12 - 5 && y <= 12 + 5) << at;
        joined += at + ";";
      }
      frames.push_back(joined);
    }
    runs.push_back(frames);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][0], runs[0][1]);
}

TEST_F(DrawTest, SetClipRectKeepsTheClipOnTheScreen) {
  manager.SetRenderer(renderer);
  struct Case {
    int x, y, w, h;
    Rect clip;            // the current clip afterwards
    const char* viewport;  // the viewport set, or null when nothing is visible
  };
  const Case cases[] = {
      {10, 20, 100, 50, {10, 20, 110, 70}, "SetViewport(10,20,100,50)"},
      {-30, -10, 100, 50, {0, 0, 70, 40}, "SetViewport(0,0,70,40)"},
      {750, 580, 100, 50, {750, 580, 800, 600}, "SetViewport(750,580,50,20)"},
      {10, 550, 100, 50, {10, 550, 110, 600}, "SetViewport(10,550,100,50)"},
      {900, 10, 50, 50, {800, 10, 800, 60}, nullptr},
      {10, 10, 0, 50, {10, 10, 10, 60}, nullptr},
      {-200, 10, 100, 50, {0, 10, 0, 60}, nullptr},
  };
  for (const Case& c : cases) {
    renderer.ClearCalls();
    manager.SetClipRect(c.x, c.y, c.w, c.h);
    const Rect& clip = manager.GetCurrentClip();
    EXPECT_EQ((std::vector<int>{clip.left, clip.top, clip.right, clip.bottom}),
              (std::vector<int>{c.clip.left, c.clip.top, c.clip.right, c.clip.bottom}))
        << c.x << "," << c.y;
    EXPECT_EQ(manager.IsNothingVisible(), c.viewport == nullptr) << c.x << "," << c.y;
    // Without a visible rectangle the renderer keeps its old clip.
    const std::vector<std::string> expected =
        c.viewport != nullptr ? std::vector<std::string>{c.viewport} : std::vector<std::string>{};
    EXPECT_EQ(Viewports(), expected) << c.x << "," << c.y;
  }
  // Popping an empty stack changes nothing and reads nothing.
  int32_t x = 1, y = 2, w = 3, h = 4, ox = 5, oy = 6;
  manager.GetClip(x, y, w, h, ox, oy);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h, ox, oy}), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  renderer.ClearCalls();
  manager.PopClip();
  EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(DrawTest, ASkinFramesTheControlAndSetsItsBorders) {
  // Sizes per section: corners and edges of differing widths so that each rule shows.
  const int sizes[8][2] = {{4, 4}, {1, 3}, {5, 4}, {3, 1}, {5, 1}, {4, 6}, {1, 6}, {5, 6}};
  DefaultLabel label(0, 0, 40, 30, "", 0);
  auto* part = new DefaultLabel(0, 0, 10, 10, "", 0);
  label.AddChild(part);
  manager.AddChild(&label);  // its colour 30 tints the sections
  for (int i = 0; i < 8; ++i) {
    label.SetStandardSection(i, ImageSection(nullptr, i, 0, sizes[i][0], sizes[i][1]));
    label.SetStandardSection(8 + i, ImageSection(nullptr, 8 + i, 0, sizes[i][0], sizes[i][1]));
  }
  EXPECT_EQ(part->GetStandardSection(7).x, 7);  // a skin reaches the parts
  EXPECT_EQ(label.GetBorderWidth(3), 3);        // without edge bits: the side's section
  EXPECT_EQ(label.GetClientRect().right, 40);
  label.SetEdge(gui_edge::kRaised, 0xFF);
  EXPECT_EQ(label.GetBorderWidth(3), 3);
  EXPECT_EQ(label.GetBorderWidth(4), 5);
  EXPECT_EQ(label.GetBorderHeight(1), 3);
  EXPECT_EQ(label.GetBorderHeight(6), 6);
  EXPECT_EQ(label.GetClientOrigin().x, 4);  // the client area lies inside corners 0 and 7
  EXPECT_EQ(label.GetClientOrigin().y, 4);
  EXPECT_EQ(label.GetClientRect().right, 31);
  EXPECT_EQ(label.GetClientRect().bottom, 20);
  label.ResizeOuter(31, 20);
  EXPECT_EQ(label.Width, 40);
  EXPECT_EQ(label.Height, 30);

  auto section = [](int x, int y, int tag, int w, int h, int sw, int sh) {
    return "DrawSection(" + std::to_string(x) + "," + std::to_string(y) + ",null," + std::to_string(tag) +
           ",0," + std::to_string(w) + "," + std::to_string(h) + ",0xFFFFFFFF," + std::to_string(sw) +
           "," + std::to_string(sh) + ")";
  };
  for (const int first : {0, 8}) {
    renderer.ClearCalls();
    label.DrawFrame(renderer, first == 0 ? gui_edge::kRaised | gui_edge::kSunken : gui_edge::kSunken,
                    Rect{10, 20, 50, 50});
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{
                  "SetBlendMode(6)",
                  section(10, 20, first + 0, 4, 4, -1, -1),
                  section(14, 20, first + 1, 1, 3, 31, -1),
                  section(45, 20, first + 2, 5, 4, -1, -1),
                  section(10, 24, first + 3, 3, 1, -1, 24),
                  section(45, 24, first + 4, 5, 1, -1, 24),
                  section(10, 44, first + 5, 4, 6, -1, -1),
                  section(14, 44, first + 6, 1, 6, 31, -1),
                  section(45, 44, first + 7, 5, 6, -1, -1),
              }))
        << "sections from " << first;
  }
}

TEST_F(DrawTest, ScaledTextWrapsTheCaptionIntoItsRectangle) {
  DefaultLabel label(0, 0, 100, 60, "one two three", 0);  // 104 pixels in one line
  label.SetFont(&font);
  label.SetTextAlignment(gui_align::kMultiLine);
  label.SetStyle(kLabelStyleScaled, kLabelStyleScaled);
  label.scale = 2.0f;
  renderer.ClearCalls();
  label.DrawAt(renderer, 5, 5);
  EXPECT_EQ(renderer.Count("DrawTextScaled(Fixed,5,5,one two,"), 1u);
  EXPECT_EQ(renderer.Count("DrawTextScaled(Fixed,5,37,three,"), 1u);  // 16-pixel lines, doubled
  EXPECT_EQ(renderer.Count("DrawText(Fixed"), 0u);
}

TEST_F(DrawTest, DefaultButtonPicksItsImageByStateAndMovesWhilePressed) {
  DefaultButton button(0, 0, 80, 24, "OK", 0, 0);
  manager.AddChild(&button);
  for (int32_t id : {kButtonSectionNormal, kButtonSectionHover, kButtonSectionPressed, kButtonSectionIcon})
    button.SetSection(id, ImageSection(nullptr, id, 0, 16, 16));
  struct Case {
    bool pressed, hovered;
    int image;
    const char* icon;  // where the icon goes
    const char* caption;
  };
  button.SetColor(gui_color::kWindowText, 0xFF0000AA);
  button.SetColor(gui_color::kHighlightText, 0xFF00AA00);
  button.SetColor(gui_color::kBackground, 0xFFAA0000);
  const Case cases[] = {
      {false, false, 10, "DrawSection(0,0,null,10000", "DrawText(Fixed,30,2,OK,0xFF0000AA)"},
      {false, true, 11, "DrawSection(0,0,null,10000", "DrawText(Fixed,30,2,OK,0xFF00AA00)"},
      {true, true, 12, "DrawSection(1,1,null,10000", "DrawText(Fixed,31,3,OK,0xFF00AA00)"},
  };
  for (const Case& c : cases) {
    button.Style = c.pressed ? button_style::kPressed : 0;
    button.Flags = c.hovered ? (button.Flags | gui_flag::kHovered) : (button.Flags & ~gui_flag::kHovered);
    renderer.ClearCalls();
    button.DrawAt(renderer, 0, 0);
    EXPECT_EQ(renderer.Count("DrawSection(0,0,null," + std::to_string(c.image) + ","), 1u) << c.image;
    EXPECT_EQ(renderer.Count(c.icon), 1u) << c.image;
    EXPECT_EQ(renderer.Count(c.caption), 1u) << c.image;
    EXPECT_EQ(button.Edge & gui_edge::kBorderMask, c.pressed ? gui_edge::kSunken : gui_edge::kRaised);
    EXPECT_EQ(renderer.Count("FillRect("), 0u) << "no focus, no outline";
  }
  // Focused: the caption in the hover colour and the outline one pixel inside the client area
  // (76 x 20 inside the raised edge).
  button.Style = 0;
  button.Flags = (button.Flags & ~gui_flag::kHovered) | gui_flag::kFocused;
  renderer.ClearCalls();
  button.DrawAt(renderer, 0, 0);
  EXPECT_EQ(renderer.Count("DrawText(Fixed,30,2,OK,0xFF00AA00)"), 1u);
  std::vector<std::string> outline;
  for (const std::string& call : renderer.calls)
    if (call.rfind("FillRect(", 0) == 0) outline.push_back(call);
  EXPECT_EQ(outline, (std::vector<std::string>{"FillRect(1,1,1,18,0xFFAA0000)", "FillRect(1,1,74,1,0xFFAA0000)",
                                               "FillRect(74,1,1,18,0xFFAA0000)", "FillRect(1,18,74,1,0xFFAA0000)"}));
}

}  // namespace
