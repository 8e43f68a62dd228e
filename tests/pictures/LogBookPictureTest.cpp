// The log book as the player reads it: the book, and its lines written in green before it,
// upright, top to bottom in the text's order, at the viewer's fixed place, size and pitch,
// inside the book's page (the data set's page, font and logs are made for them). A log longer
// than the page is written all the same, on past the page's bottom.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "game/screens/GSLog.h"
#include "game/world/Extradata.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;

// Where a point of the viewer's text plane lands on the 800 x 600 screen: the eye, 0.4 above
// the book, looks at the plane 24.4 away through a view 45 degrees high, the plane's x running
// to the right from 8 left of the middle and its y down from the middle.
struct ScreenPoint {
  double x, y;
};
ScreenPoint OnScreen(double u, double v) {
  const double pixelsPerUnit = 300.0 / std::tan(22.5 * 3.14159265358979 / 180.0) / 24.4;
  return {400.0 + (u - 8.0) * pixelsPerUnit, 300.0 + v * pixelsPerUnit};
}
// The green pass of line k starts at (2.1 - 0.1, -8.7 - 0.1 + 0.6 k) of the plane.
constexpr double kGreenLeft = 2.0, kGreenTop = -8.8, kPitch = 0.6;

// How alike the ink of `box` in `shot` is to the ink of `refBox` in `ref`, over a grid of cells
// laid on both boxes (the share of inked pixels in each), as a correlation; with `flipRows` and
// `flipColumns` the reference is read bottom up and right to left.
double GridLikeness(const Picture& shot, const pictures::Ink& ink, const Rect& box, const Picture& ref,
                    const pictures::Ink& refInk, const Rect& refBox, bool flipRows, bool flipColumns) {
  constexpr int kRows = 8, kColumns = 48;
  auto cells = [](const Picture& p, const pictures::Ink& in, const Rect& b, bool rowsBack, bool columnsBack) {
    std::vector<double> out;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const int rr = rowsBack ? kRows - 1 - r : r, cc = columnsBack ? kColumns - 1 - c : c;
        const Rect cell{b.left + b.Width() * cc / kColumns, b.top + b.Height() * rr / kRows,
                        b.left + b.Width() * (cc + 1) / kColumns, b.top + b.Height() * (rr + 1) / kRows};
        const int area = std::max(1, cell.Width() * cell.Height());
        out.push_back(double(p.Count(in, cell)) / area);
      }
    return out;
  };
  const std::vector<double> a = cells(shot, ink, box, false, false), b = cells(ref, refInk, refBox, flipRows, flipColumns);
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i] / a.size(), mb += b[i] / b.size();
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

class LogBookPicture : public PictureFixture {
 protected:
  // The frame of a log book with `text`, after a few frames of swaying.
  Picture Read(const std::string& text, int frames = 2) {
    stack.PopAllStates();
    record.text = text;
    Open(new GSLog, {{"ExtraData", &record}});
    RunFrames(frames);
    return DrawFrame();
  }
  // The lines with letters, each with its index among all the log's lines.
  struct InkedLine {
    std::string text;
    size_t index;
  };
  std::vector<InkedLine> InkedLines() const {
    std::vector<InkedLine> inked;
    const std::vector<std::string>& lines = static_cast<GSLog*>(stack.TopState())->Lines();
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].find_first_not_of(' ') != std::string::npos) inked.push_back({lines[k], k});
    return inked;
  }
  // Whether the ink of `line` reads as `text` drawn flat in the font "Big": more like it than
  // like it turned upside down, mirrored or turned half round.
  ::testing::AssertionResult Upright(const Picture& shot, const pictures::Ink& ink, const Rect& line,
                                     const std::string& text) {
    const Picture ref = ReferenceText("Big", text);
    const pictures::Ink refInk = OtherThan(0x000000);
    const Rect refBox = ref.Bounds(refInk);
    const Rect box = shot.Bounds(ink, line);
    const double upright = GridLikeness(shot, ink, box, ref, refInk, refBox, false, false);
    const double upsideDown = GridLikeness(shot, ink, box, ref, refInk, refBox, true, false);
    const double mirrored = GridLikeness(shot, ink, box, ref, refInk, refBox, false, true);
    const double turned = GridLikeness(shot, ink, box, ref, refInk, refBox, true, true);
    if (upright > std::max({upsideDown, mirrored, turned})) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" reads upright " << upright << ", upside down "
                                         << upsideDown << ", mirrored " << mirrored << ", turned " << turned;
  }
  Extradata record;
};

std::string Entries(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += "Entry " + std::to_string(k) + " of the log\\n";
  return text;
}

TEST_F(LogBookPicture, LinesAreUprightInOrderAtTheirPlaceAndInsideThePage) {
  const struct Case {
    const char* what;
    std::string text;
    bool fitsThePage;
  } cases[] = {
      {"the PIN log",
       "Log - R. Castell, stores\n\nThe AI shut the generators\ndown and locked every door.\n"
       "The generator room takes\nthe old key card 1234.\n\nOur cash card lies on the\n"
       "table here. The ATM wants\nits PIN: 4711\n\nBeta is sealed until\nAlpha control unlocks it.",
       true},
      {"a short note", "Login word: VIRGO", true},
      {"a long log", Entries(20), true},
      {"a log longer than the page", Entries(40), false},
  };
  const auto green = NearColour(kGreen, 60);
  // The book alone: a log book without text.
  const Rect page = Read("").Bounds(OtherThan(kBackground));
  ASSERT_GT(page.Width(), 200);
  const double pitch = OnScreen(0, kPitch).y - OnScreen(0, 0).y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture shot = Read(c.text);
    const std::vector<InkedLine> words = InkedLines();
    const Rect ink = shot.Bounds(green);
    // Every line stands apart from the next: as many rows of text as lines with letters.
    std::vector<Rect> rows = shot.TextLines(green, shot.Whole());
    if (c.fitsThePage) {
      EXPECT_TRUE(page.Contains(ink)) << "text " << ink.left << "," << ink.top << " - " << ink.right << ","
                                      << ink.bottom << " page " << page.left << "," << page.top << " - "
                                      << page.right << "," << page.bottom;
      ASSERT_EQ(rows.size(), words.size()) << "lines overlap or are missing";
    } else {
      // The page reaches nearly to the screen's bottom: the lines run on past both, and the
      // one the screen's edge cuts is not read.
      EXPECT_GE(ink.bottom, shot.Height() - 1) << "a longer log is not written on past the page";
      if (!rows.empty() && rows.back().bottom >= shot.Height() - 1) rows.pop_back();
      ASSERT_FALSE(rows.empty());
      ASSERT_LT(rows.size(), words.size());
    }
    // The first line where the viewer writes it, and each line one pitch below the one before,
    // however many there are.
    const ScreenPoint first = OnScreen(kGreenLeft, kGreenTop);
    EXPECT_NEAR(rows[0].top, first.y + 3.0, 3.5);
    IFont* font = game.Font("Big");
    const double scale = double(rows[0].Width()) / font->GetTextWidth(words[0].text);
    for (size_t j = 0; j < rows.size(); ++j) {
      SCOPED_TRACE(words[j].text);
      EXPECT_NEAR(rows[j].left, first.x + 1.0, 2.5) << "not at the lines' left edge";
      EXPECT_NEAR(rows[j].top, rows[0].top + pitch * double(words[j].index - words[0].index), 4.0) << "out of step";
      // The row j from the top is the text's line j: its width is the line's at one scale.
      EXPECT_NEAR(rows[j].Width() / scale, font->GetTextWidth(words[j].text),
                  0.12 * font->GetTextWidth(words[0].text) + 6);
      EXPECT_TRUE(Upright(shot, green, rows[j], words[j].text));
      EXPECT_GE(rows[j].Height(), 9) << "too small to read";
    }
    Show(shot, std::string("-") + c.what);
  }
}

// The log books of the data set's worlds, each as the player opens it.
std::vector<std::string> DataSetLogs() {
  std::vector<std::string> logs;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ORBITANE_PLUGIN_DIR) + "/data")) {
    if (entry.path().extension() != ".dat") continue;
    World world;
    FileStream in;
    if (!in.Open(entry.path().string(), kStreamRead) || !world.Load(in)) {
      ADD_FAILURE() << entry.path() << " does not load";
      continue;
    }
    world.ForEachSectorObject([&](Sector&, GameObject& object) {
      if (object.type == kObjectDiary) logs.push_back(world.GetExtradata(object.extradataId).text);
    });
    world.Clear();
  }
  return logs;
}

// Every log of the data set fits its page at the viewer's size and pitch: all its lines,
// upright and in order, inside the book's page.
TEST_F(LogBookPicture, EveryLogOfTheDataSetFitsItsPage) {
  const std::vector<std::string> logs = DataSetLogs();
  ASSERT_GE(logs.size(), 4u) << "the ship's log and the three station logs";
  const auto green = NearColour(kGreen, 60);
  const Rect page = Read("").Bounds(OtherThan(kBackground));
  for (size_t n = 0; n < logs.size(); ++n) {
    SCOPED_TRACE(logs[n].substr(0, 24));
    const Picture shot = Read(logs[n]);
    const std::vector<InkedLine> words = InkedLines();
    const Rect ink = shot.Bounds(green);
    EXPECT_TRUE(page.Contains(ink)) << "text " << ink.left << "," << ink.top << " - " << ink.right << ","
                                    << ink.bottom << " page " << page.left << "," << page.top << " - " << page.right
                                    << "," << page.bottom;
    const std::vector<Rect> rows = shot.TextLines(green, shot.Whole());
    ASSERT_EQ(rows.size(), words.size()) << "lines overlap or are missing";
    for (size_t j = 0; j < words.size(); ++j) EXPECT_TRUE(Upright(shot, green, rows[j], words[j].text));
    Show(shot, "-" + std::to_string(n + 1));
  }
}

TEST_F(LogBookPicture, TheTextSwaysWithTheBookAndStaysOnItsPage) {
  // Nine seconds on, the view has turned by nearly its full five degrees.
  constexpr int kFrames = 180;
  const Rect page = Read("", kFrames).Bounds(OtherThan(kBackground));
  for (const std::string& text : {std::string("Log - R. Castell, stores\n\nThe generator room takes\nthe old key card 1234."),
                                  Entries(20)}) {
    const Picture shot = Read(text, kFrames);
    const Rect ink = shot.Bounds(NearColour(kGreen, 60));
    ASSERT_FALSE(ink.Empty());
    EXPECT_TRUE(page.Contains(ink)) << text.substr(0, 20);
  }
}

}  // namespace
