// The log book as the player reads it: the book, and its lines written in green before it,
// upright, top to bottom in the text's order, inside the book's page.
#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/GSLog.h"
#include "game/world/Extradata.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;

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
  std::vector<std::string> InkedLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : static_cast<GSLog*>(stack.TopState())->Lines())
      if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    return lines;
  }
  Extradata record;
};

TEST_F(LogBookPicture, LinesAreUprightInOrderAndInsideThePage) {
  const struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"the PIN log",
       "Log - R. Castell, stores\n\nThe AI shut the generators\ndown and locked every door.\n"
       "The generator room takes\nthe old key card 1234.\n\nOur cash card lies on the\n"
       "table here. The ATM wants\nits PIN: 4711\n\nBeta is sealed until\nAlpha control unlocks it."},
      {"a short note", "Login word: VIRGO"},
      {"a long log", [] {
         std::string text;
         for (int k = 1; k <= 20; ++k) text += "Entry " + std::to_string(k) + " of the log\\n";
         return text;
       }()},
  };
  const auto green = NearColour(kGreen, 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The book alone: a log book without text.
    const Rect page = Read("").Bounds(OtherThan(kBackground));
    ASSERT_GT(page.Width(), 200);
    const Picture shot = Read(c.text);
    const std::vector<std::string> words = InkedLines();
    const Rect ink = shot.Bounds(green);
    EXPECT_TRUE(page.Contains(ink)) << "text " << ink.left << "," << ink.top << " - " << ink.right << "," << ink.bottom
                                    << " page " << page.left << "," << page.top << " - " << page.right << ","
                                    << page.bottom;
    // Every line stands apart from the next: as many rows of text as lines with letters.
    const std::vector<Rect> rows = shot.TextLines(green, shot.Whole());
    ASSERT_EQ(rows.size(), words.size()) << "lines overlap or are missing";
    IFont* font = game.Font("Big");
    const double scale = double(rows[0].Width()) / font->GetTextWidth(words[0]);
    for (size_t k = 0; k < words.size(); ++k) {
      SCOPED_TRACE(words[k]);
      // The row k from the top is the text's line k: its width is the line's at one scale.
      EXPECT_NEAR(rows[k].Width() / scale, font->GetTextWidth(words[k]), 0.12 * font->GetTextWidth(words[0]) + 6);
      EXPECT_TRUE(ReadsUpright(shot, green, rows[k], "Big", words[k]));
      EXPECT_GE(rows[k].Height(), 9) << "too small to read";
    }
    Show(shot, std::string("-") + c.what);
  }
}

TEST_F(LogBookPicture, TheTextSwaysWithTheBookAndStaysOnItsPage) {
  // Nine seconds on, the view has turned by nearly its full five degrees.
  constexpr int kFrames = 180;
  const Rect page = Read("", kFrames).Bounds(OtherThan(kBackground));
  const Picture shot = Read("Log - R. Castell, stores\n\nThe generator room takes\nthe old key card 1234.", kFrames);
  const Rect ink = shot.Bounds(NearColour(kGreen, 60));
  ASSERT_FALSE(ink.Empty());
  EXPECT_TRUE(page.Contains(ink));
}

}  // namespace
