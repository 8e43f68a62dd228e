// The application on a real (offscreen) window: the console overlay with and without a
// renderer, the loading picture, the asset project read at window creation, a window refused
// while it is made, and the mouse confinement across Alt+Enter.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/TarnixApp.h"
#include "engine/assets/AssetLoader.h"
#include "engine/platform/Platform.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace platform;

class WindowApp : public fakes::WithFakePlugins<TarnixApp> {
 public:
  ~WindowApp() override {
    DiscardWindow();
    ClearMessageQueue();
  }
  void UseProject(const std::string& path) { SetProjectPath(path); }
  void Render(IRenderer&) override {}
  void Update(float) override { ++updates; }
  void Tick() override { ++ticks; }
  int updates = 0;
  int ticks = 0;
  bool Open() { return CreateAppWindow(0x10480000, 800, 600, "Orbitane", 0, 106, 0); }
};

// Pixels of the window surface inside `box` that are white.
int WhitePixels(WindowHandle window, const Rect& box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      uint32_t rgb = 0;
      if (ReadWindowPixel(window, x, y, &rgb) && rgb == 0xFFFFFF) ++count;
    }
  return count;
}

// The console's rows on the 600-pixel client: the newest line, the one before it, the
// input line, and a row that no line reaches with only two lines printed.
const Rect kNewestRow{0, 570, 800, 584};
const Rect kOlderRow{0, 556, 800, 570};
const Rect kInputRow{0, 465, 800, 479};
const Rect kEmptyRow{0, 300, 800, 314};

TEST(AppWindowTest, ConsoleWithoutARendererIsDrawnOnTheBareWindow) {
  WindowApp app;
  ASSERT_TRUE(app.Open());
  WindowHandle window = app.GetWindow();
  app.Console().Clear();
  app.Console().Print("older line");
  app.Console().Print("newest line");
  ValidateRect(window);

  app.WindowProc(WM_KEYDOWN, VK_F11, 0);
  ASSERT_TRUE(app.IsConsoleOpen());
  EXPECT_TRUE(IsPaintPending(window)) << "without a renderer the window is asked to repaint";
  app.WindowProc(WM_CHAR, 'a', 0);
  app.WindowProc(WM_PAINT, 0, 0);
  EXPECT_FALSE(IsPaintPending(window));
  EXPECT_GT(WhitePixels(window, kNewestRow), 0);
  EXPECT_GT(WhitePixels(window, kOlderRow), 0);
  EXPECT_GT(WhitePixels(window, kInputRow), 0);
  EXPECT_EQ(WhitePixels(window, kEmptyRow), 0);

  // Closed again, a paint leaves the client black.
  app.WindowProc(WM_KEYDOWN, VK_F11, 0);
  app.WindowProc(WM_PAINT, 0, 0);
  EXPECT_EQ(WhitePixels(window, kNewestRow), 0);
  EXPECT_EQ(WhitePixels(window, kInputRow), 0);
}

TEST(AppWindowTest, LoadingPictureIsTheCentredText) {
  WindowApp app;
  ASSERT_TRUE(app.Open());
  app.PaintLoadingScreen();
  const int32_t width = WindowTextWidth("loading...");
  const int32_t height = WindowTextHeight();
  const Rect text{(800 - width) / 2, (600 - height) / 2, (800 + width) / 2 + 1, (600 + height) / 2 + 1};
  EXPECT_GT(WhitePixels(app.GetWindow(), text), 0);
  EXPECT_EQ(WhitePixels(app.GetWindow(), Rect{0, 0, 800, text.top}), 0);
  EXPECT_EQ(WhitePixels(app.GetWindow(), Rect{0, text.bottom, 800, 600}), 0);
}

TEST(AppWindowTest, ConsoleOverlayWithARendererFetchesItsFontFirstAndStacksLinesUpward) {
  fakes::RecordingRenderer renderer;
  WindowApp app;
  ASSERT_TRUE(app.Open());
  app.UseRenderer(&renderer);
  app.Console().Clear();
  for (int i = 1; i <= 49; ++i) app.Console().Print("line %d", i);
  app.ToggleConsole();
  app.WindowProc(WM_CHAR, 'x', 0);

  // The first call only fetches the font: nothing is drawn before the next frame.
  app.DrawConsole();
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"GetSystemFont()"}));

  renderer.ClearCalls();
  app.DrawConsole();
  std::vector<std::string> expected{"SetBlendMode(3)"};
  // Newest first from 570 upward in steps of 14, until a line would start above -14; the line
  // that would cover the typed line's row (465 to 479) stands above it, at 451, and the rest
  // go on from there.
  int y = 570;
  for (int line = 49; line >= 1 && y >= -14; --line, y -= 14) {
    if (y == 472) y = 451;
    expected.push_back("DrawText(System,4," + std::to_string(y) + ",line " + std::to_string(line) + ",0xFFFFFFFF)");
  }
  expected.push_back("DrawText(System,4,465,x_,0xFFFFFFFF)");
  EXPECT_EQ(renderer.calls, expected);
  EXPECT_EQ(expected.size(), 1u + 41u + 1u) << "41 of the 49 lines fit";

  // A display reset drops the font: it is fetched again before anything is drawn.
  app.WindowProc(WM_SIZE, 0, 0);
  renderer.ClearCalls();
  app.DrawConsole();
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"GetSystemFont()"}));
}

// However much the console holds and whatever is typed, the typed line shows: no output line
// is drawn on its row, and a line wider than the screen shows its end with the caret.
struct TypedLineCase {
  const char* what;
  size_t printed;
  std::string typed;
};
const std::string kWideLine = std::string(150, 'a') + "END";
const TypedLineCase kTypedLineCases[] = {
    {"a full console", 49, "set"},
    {"a line wider than the screen", 3, kWideLine},
};

// The app with `printed` console lines and `typed` typed into the open console.
void FillConsole(WindowApp& app, size_t printed, const std::string& typed) {
  app.Console().Clear();
  for (size_t i = 1; i <= printed; ++i) app.Console().Print("line %zu", i);
  app.ToggleConsole();
  for (char ch : typed) app.WindowProc(WM_CHAR, static_cast<unsigned char>(ch), 0);
}

TEST(AppWindowTest, TheTypedLineAlwaysShowsOverARenderer) {
  for (const TypedLineCase& c : kTypedLineCases) {
    SCOPED_TRACE(c.what);
    fakes::RecordingRenderer renderer;
    WindowApp app;
    ASSERT_TRUE(app.Open());
    app.UseRenderer(&renderer);
    FillConsole(app, c.printed, c.typed);
    app.DrawConsole();  // fetches the font
    renderer.ClearCalls();
    app.DrawConsole();
    std::string input;
    for (const std::string& call : renderer.calls) {
      int x = 0, y = 0;
      char text[400] = {};
      if (std::sscanf(call.c_str(), "DrawText(System,%d,%d,%399[^,]", &x, &y, text) != 3) continue;
      if (y == 465)
        input = text;
      else
        EXPECT_TRUE(y + 14 <= 465 || y >= 479) << "an output line on the typed line's row: " << call;
    }
    // The system font is 8 pixels a character; the line starts 4 pixels in.
    EXPECT_LE(input.size() * 8, 800u - 8u) << input;
    if (c.typed.size() * 8 > 800) {
      EXPECT_GE(input.size() * 8, 800u - 16u) << "as much as fits: " << input;
    }
    const std::string end = c.typed.substr(c.typed.size() - std::min<size_t>(c.typed.size(), 5));
    EXPECT_EQ(input.substr(input.size() - end.size() - 1), end + "_") << "the end being typed shows";
  }
}

// The typed line's row on the bare window, white or not pixel by pixel.
std::vector<bool> TypedRow(WindowHandle window) {
  std::vector<bool> row;
  for (int y = 465; y < 479; ++y)
    for (int x = 0; x < 800; ++x) {
      uint32_t rgb = 0;
      row.push_back(ReadWindowPixel(window, x, y, &rgb) && rgb == 0xFFFFFF);
    }
  return row;
}

TEST(AppWindowTest, TheTypedLineAlwaysShowsOnTheBareWindow) {
  for (const TypedLineCase& c : kTypedLineCases) {
    SCOPED_TRACE(c.what);
    WindowApp app;
    ASSERT_TRUE(app.Open());
    // The row shows what the console without output shows for the longest end of the line
    // that fits the window: no output line covers it.
    std::string fits = c.typed;
    while (WindowTextWidth(fits + "_") > 800) fits.erase(0, 1);
    FillConsole(app, 0, fits);
    app.WindowProc(WM_PAINT, 0, 0);
    const std::vector<bool> expected = TypedRow(app.GetWindow());
    EXPECT_GT(std::count(expected.begin(), expected.end(), true), 0);

    for (size_t i = 0; i < fits.size(); ++i) app.WindowProc(WM_CHAR, 8, 0);
    for (size_t i = 1; i <= c.printed; ++i) app.Console().Print("line %zu", i);
    for (char ch : c.typed) app.WindowProc(WM_CHAR, static_cast<unsigned char>(ch), 0);
    app.WindowProc(WM_PAINT, 0, 0);
    EXPECT_TRUE(TypedRow(app.GetWindow()) == expected);
    if (c.printed > 7) {
      EXPECT_GT(WhitePixels(app.GetWindow(), Rect{0, 451, 800, 465}), 0) << "older lines stand above it";
    }
  }
}

// The renderer's screen is stretched over the client: the console stands on the screen, so that
// in a larger client (full screen) its newest lines do not fall below the screen's bottom.
TEST(AppWindowTest, TheConsoleStandsOnTheRenderersScreen) {
  fakes::RecordingRenderer renderer;
  renderer.height = 400;
  WindowApp app;
  ASSERT_TRUE(app.Open());
  app.UseRenderer(&renderer);
  app.Console().Clear();
  app.Console().Print("newest");
  app.ToggleConsole();
  app.DrawConsole();
  renderer.ClearCalls();
  app.DrawConsole();
  EXPECT_EQ(renderer.Count("DrawText(System,4,370,newest,0xFFFFFFFF)"), 1u);
}

TEST(AppWindowTest, WindowCreationReadsTheAssetProject) {
  TempFolder folder;
  const std::string project = folder.Write("game.assetproject",
                                           "<AssetProject><AssetGroup Type=\"Font\">"
                                           "<Font Name=\"Big\" File=\"big.ttf\"/></AssetGroup></AssetProject>");
  {
    WindowApp app;
    app.UseProject(project);
    ASSERT_TRUE(app.Open());
    EXPECT_NE(AssetLoader::Instance().FindEntry(kAssetFont, "Big"), nullptr);
  }
  AssetLoader::Instance().ReleaseAll();

  WindowApp app;
  app.UseProject(folder.File("missing.assetproject"));
  LogCapture log;
  EXPECT_TRUE(app.Open()) << "a missing project does not stop the window";
  EXPECT_TRUE(log.Contains("TarnixApp::CreateAppWindow Cannot read the asset project"));
  EXPECT_TRUE(AssetLoader::Instance().AllEntries().empty());
}

// A window refused while it is made (WM_NCCREATE answered 0) leaves no handle behind, so the
// loop does not run on a dead window.
TEST(AppWindowTest, AWindowRefusedDuringCreationLeavesNoHandle) {
  class RefusingApp : public WindowApp {
   public:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_NCCREATE) return 0;
      return WindowApp::WindowProc(message, wParam, lParam);
    }
  };
  RefusingApp app;
  EXPECT_FALSE(app.Open());
  EXPECT_EQ(app.GetWindow(), nullptr);
  EXPECT_EQ(app.Run(), 0);
}

// While the window is inactive the loop only waits for messages: no step, no update.
TEST(AppWindowTest, AnInactiveWindowRunsNoFrameUntilItCloses) {
  WindowApp app;
  ASSERT_TRUE(app.Open());
  app.WindowProc(WM_ACTIVATE, WA_INACTIVE, 0);
  ASSERT_FALSE(app.IsActive());
  PostMessage(app.GetWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.GetWindow(), nullptr);
  EXPECT_EQ(app.updates, 0);
  EXPECT_EQ(app.ticks, 0);
}

TEST(AppWindowTest, AltEnterTogglesFullScreenAndRecomputesTheMouseConfinement) {
  fakes::RecordingRenderer renderer;
  WindowApp app;
  ASSERT_TRUE(app.Open());
  WindowHandle window = app.GetWindow();
  Point origin;
  ClientToScreen(window, &origin);

  app.SetCursorClip(Rect{10, 20, 110, 220});
  const Rect clip = app.CursorClip();
  EXPECT_EQ(clip.left, 10 + origin.x);
  EXPECT_EQ(clip.top, 20 + origin.y);
  EXPECT_EQ(clip.Width(), 100);
  EXPECT_EQ(clip.Height(), 200);

  // Without a renderer Alt+Enter does nothing.
  app.WindowProc(WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(app.CursorClip().left, clip.left);

  // With one, the screen mode changes and the confinement is laid anew over the client at its
  // new place, keeping its size.
  app.UseRenderer(&renderer);
  SetWindowPos(window, 40, 30, 0, 0, false);
  Point moved;
  ClientToScreen(window, &moved);
  app.WindowProc(WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"ToggleFullscreen()"}));
  EXPECT_EQ(app.CursorClip().left, moved.x);
  EXPECT_EQ(app.CursorClip().top, moved.y);
  EXPECT_EQ(app.CursorClip().Width(), 100);
  EXPECT_EQ(app.CursorClip().Height(), 200);

  // An empty rectangle frees the mouse, and Alt+Enter then leaves it free.
  app.SetCursorClip(Rect{});
  renderer.ClearCalls();
  app.WindowProc(WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(IsRectEmpty(app.CursorClip()));
}

// Full screen on a larger display stretches the renderer's 800 x 600 screen over the whole
// client, and the confinement the game asks on the screen is stretched with it; Alt+Enter back
// into the window lays it again at the size asked, not at the stretched one.
TEST(AppWindowTest, TheMouseConfinementIsStretchedAsTheScreenIsOverTheClient) {
  fakes::RecordingRenderer renderer;
  WindowApp app;
  ASSERT_TRUE(app.Open());
  app.UseRenderer(&renderer);
  WindowHandle window = app.GetWindow();
  ASSERT_TRUE(SetWindowPos(window, 0, 0, 1024, 768, true));
  Point origin;
  ClientToScreen(window, &origin);

  app.SetCursorClip(Rect{100, 150, 500, 450});
  EXPECT_EQ(app.CursorClip().left, origin.x + 128);
  EXPECT_EQ(app.CursorClip().top, origin.y + 192);
  EXPECT_EQ(app.CursorClip().right, origin.x + 640);
  EXPECT_EQ(app.CursorClip().bottom, origin.y + 576);

  app.SetCursorClip(Rect{0, 0, 800, 600});
  EXPECT_EQ(app.CursorClip().Width(), 1024);
  EXPECT_EQ(app.CursorClip().Height(), 768);

  ASSERT_TRUE(SetWindowPos(window, 0, 0, 800, 600, true));
  app.WindowProc(WM_SYSKEYDOWN, VK_RETURN, 0);
  ClientToScreen(window, &(origin = Point{}));
  EXPECT_EQ(app.CursorClip().left, origin.x);
  EXPECT_EQ(app.CursorClip().Width(), 800);
  EXPECT_EQ(app.CursorClip().Height(), 600);
}

// A window manager gives the client its new size when it gets to it, after the switch that
// asked for it: the size change lays the confinement again over the client as it is then; an
// inactive window's pointer stays free, and its activation lays it where the window is now.
TEST(AppWindowTest, TheMouseConfinementFollowsTheClientsSizeAndPlace) {
  fakes::RecordingRenderer renderer;
  WindowApp app;
  ASSERT_TRUE(app.Open());
  app.UseRenderer(&renderer);
  WindowHandle window = app.GetWindow();
  app.SetCursorClip(Rect{0, 0, 800, 600});
  ASSERT_TRUE(SetWindowPos(window, 0, 0, 1024, 768, true));
  app.WindowProc(WM_SIZE, SIZE_RESTORED, MakeLParam(1024, 768));
  EXPECT_EQ(app.CursorClip().Width(), 1024);
  EXPECT_EQ(app.CursorClip().Height(), 768);

  app.WindowProc(WM_ACTIVATE, WA_INACTIVE, 0);
  SDL_Window* sdl = static_cast<SDL_Window*>(NativeWindow(window));
  EXPECT_EQ(SDL_GetWindowMouseRect(sdl), nullptr) << "the pointer of an inactive window is free";
  ASSERT_TRUE(SetWindowPos(window, 30, 20, 800, 600, true));
  app.WindowProc(WM_ACTIVATE, WA_ACTIVE, 0);
  Point origin;
  ClientToScreen(window, &origin);
  EXPECT_EQ(app.CursorClip().left, origin.x);
  EXPECT_EQ(app.CursorClip().top, origin.y);
  EXPECT_EQ(app.CursorClip().Width(), 800);
  ASSERT_NE(SDL_GetWindowMouseRect(sdl), nullptr);
  app.SetCursorClip(Rect{});
}

}  // namespace
