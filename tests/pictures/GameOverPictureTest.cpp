// The game-over scene as a person sees it once the words have flown in: "GAME" above "OVER",
// each word four letters that read as letters, whole inside the frame; and so after a death in
// the outdoor world, the scene drawn after the walking view as the program draws its frames,
// however long those frames take.
#include <string>
#include <vector>

#include "game/frontend/GSGameOver.h"
#include "pictures/OutdoorScene.h"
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

// Both words whole inside the frame, one above the other, each of four letters; their letters,
// top word first (none when there are not two words).
std::vector<std::vector<Rect>> ExpectBothWords(const Picture& shot) {
  const auto white = NearColour(0xFFFFFF, 60);
  const std::vector<Rect> lines = shot.TextLines(white, shot.Whole(), 20);
  EXPECT_EQ(lines.size(), 2u) << "two words one above the other";
  if (lines.size() != 2u) return {};
  const Rect inside{1, 1, shot.Width() - 1, shot.Height() - 1};
  std::vector<std::vector<Rect>> words;
  for (const Rect& word : lines) {
    EXPECT_TRUE(inside.Contains(word)) << "a word touches the edge of the frame: " << word.left << "," << word.top
                                       << " to " << word.right << "," << word.bottom;
    words.push_back(Letters(shot, white, word));
    EXPECT_EQ(words.back().size(), 4u) << "a word of four letters, from y " << word.top;
  }
  EXPECT_LT(lines[0].bottom, lines[1].top);
  return words;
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
  for (const std::vector<Rect>& letters : ExpectBothWords(shot)) {
    for (const Rect& letter : letters) {
      // Upright glyphs taller than wide, with holes and gaps in them: not the flat slabs of
      // letters seen edge-on.
      EXPECT_GT(letter.Height(), letter.Width()) << "at x " << letter.left << ", y " << letter.top;
      EXPECT_LT(shot.Count(white, letter), letter.Width() * letter.Height() * 3 / 4) << "a slab at x " << letter.left;
    }
  }
}

// The player dies on foot in the outdoor world: the last frames of play are the walking view
// and the death second's fade, drawn by the game's own view, and the game-over scene follows
// on the same renderer with whatever they left set. Its frames come as fast as the machine
// draws them: a software renderer in a window under load gives frames of a few tenths of a
// second, and one slow frame may fall on the fly-in's start. Every frame is drawn; the last
// one, long after the words stopped, must show them.
TEST_F(GameOverPictures, AfterADeathOutdoorsTheWordsStandWhateverTheFrameSteps) {
  OutdoorScene outdoors(game, *r);
  ASSERT_TRUE(outdoors.Load()) << "the data set's outdoor world";
  const struct Case {
    const char* what;
    float step;       // seconds a frame takes
    float hitch;      // the one frame that starts the fly-in takes this long (0: none)
  } cases[] = {
      {"quick frames", 0.05f, 0.0f},
      {"slow frames", 0.3f, 0.0f},
      {"a slow frame as the words fly in", 0.05f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stack.PopAllStates();
    // On the grass north of the station, looking along it, as the player was when he died.
    const Vec3 eye(8.4f, 6.6f, 0.6f);
    outdoors.Walk(eye, eye + Vec3(0.7f, -0.7f, 0.0f));
    outdoors.Draw();
    if (&c == &cases[0]) Show(Picture::Read(kWidth, kHeight), "-walking");
    outdoors.Die(1.0f);
    for (float left = 1.0f; left > 0.0f; left -= 0.25f) {
      outdoors.scene.deathTimer = left;
      outdoors.Draw();
    }
    GSGameOver& over = Open(new GSGameOver);
    DrawFrame();
    float seconds = 0.0f;
    while (seconds < GSGameOver::kSweepSeconds + GSGameOver::kFlyInSeconds + 1.0f) {
      const bool hitch = c.hitch > 0.0f && over.GetPhase() == GSGameOver::kSweep &&
                         seconds + c.step >= GSGameOver::kSweepSeconds;
      const float step = hitch ? c.hitch : c.step;
      RunFrames(1, step);
      seconds += step;
      RenderFrame();
    }
    ASSERT_EQ(over.GetPhase(), GSGameOver::kFlyIn);
    const Picture shot = DrawFrame();
    ExpectBothWords(shot);
    Show(shot, std::string("-") + c.what);
  }
}

}  // namespace
