// The game-over scene as a person sees it once the words have flown in: "GAME" above "OVER",
// each word four letters that read as letters, whole inside the frame.
#include <vector>

#include "game/frontend/GSGameOver.h"
#include "pictures/PictureFixture.h"

namespace {

using GameOverPictures = PictureFixture;

// The boxes of the runs of columns with ink inside `line`: the letters of a word.
std::vector<Rect> Letters(const Picture& shot, const pictures::Ink& ink, const Rect& line) {
  std::vector<Rect> letters;
  const std::vector<int> columns = shot.ColumnProfile(ink, line);
  for (int x = 0; x < int(columns.size()); ++x) {
    if (columns[size_t(x)] == 0) continue;
    int end = x;
    while (end < int(columns.size()) && columns[size_t(end)] != 0) ++end;
    letters.push_back(shot.Bounds(ink, Rect{line.left + x, line.top, line.left + end, line.bottom}));
    x = end;
  }
  return letters;
}

TEST_F(GameOverPictures, BothWordsStandWholeOneAboveTheOtherAsLetters) {
  GSGameOver& over = Open(new GSGameOver);
  // The sweep takes 5 seconds and the fly-in 2; at the fixture's 0.05 s steps the last step
  // carries the words a unit further than 40, which they must stand too.
  RunFrames(int((GSGameOver::kSweepSeconds + GSGameOver::kFlyInSeconds) / kStep) + 4);
  ASSERT_EQ(over.GetPhase(), GSGameOver::kFlyIn);
  ASSERT_EQ(over.Fade(), 0.0f);
  const Picture shot = DrawFrame();
  const auto white = NearColour(0xFFFFFF, 60);
  const std::vector<Rect> lines = shot.TextLines(white, shot.Whole(), 20);
  ASSERT_EQ(lines.size(), 2u) << "two words one above the other";
  const Rect inside{1, 1, shot.Width() - 1, shot.Height() - 1};
  for (const Rect& word : lines) {
    EXPECT_TRUE(inside.Contains(word)) << "a word touches the edge of the frame: " << word.left << "," << word.top
                                       << " to " << word.right << "," << word.bottom;
    const std::vector<Rect> letters = Letters(shot, white, word);
    ASSERT_EQ(letters.size(), 4u) << "a word of four letters, from y " << word.top;
    for (const Rect& letter : letters) {
      // Upright glyphs taller than wide, with holes and gaps in them: not the flat slabs of
      // letters seen edge-on.
      EXPECT_GT(letter.Height(), letter.Width()) << "at x " << letter.left << ", y " << letter.top;
      EXPECT_LT(shot.Count(white, letter), letter.Width() * letter.Height() * 3 / 4) << "a slab at x " << letter.left;
    }
  }
  EXPECT_LT(lines[0].bottom, lines[1].top);
}

}  // namespace
