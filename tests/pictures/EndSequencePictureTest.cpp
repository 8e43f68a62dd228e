// The end sequence as a person sees it: the man standing in the lit doorway once the text
// scrolls, and the colours the next state clears with after the sequence has gone.
#include "game/frontend/GSExtro.h"
#include "game/frontend/GSIntro.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr uint32_t kLit = 0xFFFFFF;       // the doorway
constexpr uint32_t kMagenta = 0xFF00FF;   // the sequence's own clear colour

class EndSequencePictures : public PictureFixture {
 protected:
  // Frames until the text starts to scroll, 8 seconds into the sequence.
  void RunToTheScroll(const GSExtro& extro) {
    for (int frame = 0; extro.GetPhase() != GSExtro::kScrolling; ++frame) {
      ASSERT_LT(frame, 400) << "the text never started to scroll";
      RunFrames(1);
    }
  }
};

// The man's picture stands on the quad (-0.7, -1.5) to (0.7, 2) of the wall, which the
// sequence's camera puts at x 316 to 484 from y 240 down past the bottom of the frame. Around
// the figure (beside the head, beside the legs) the doorway's light shows through; the figure
// itself is dark.
TEST_F(EndSequencePictures, TheManStandsInTheLitDoorwayWithoutABox) {
  ASSERT_NO_FATAL_FAILURE(RunToTheScroll(Open(new GSExtro)));
  const Picture shot = DrawFrame();
  const auto lit = NearColour(kLit, 30);
  const struct {
    Rect area;
    const char* what;
  } around[] = {
      {{320, 244, 350, 280}, "left of the head"},  {{450, 244, 480, 280}, "right of the head"},
      {{320, 500, 350, 560}, "left of the legs"},  {{450, 500, 480, 560}, "right of the legs"},
  };
  for (const auto& a : around)
    EXPECT_EQ(shot.Count(lit, a.area), a.area.Width() * a.area.Height()) << a.what << " is not lit";
  const Rect torso{370, 360, 430, 440};
  EXPECT_EQ(shot.Count(NearColour(0x101418, 30), torso), torso.Width() * torso.Height()) << "the figure is missing";
}

// The sequence clears with magenta; the state after it (here the intro, whose first frame
// shows the clear colour around its sky band) clears with the program's own colour.
TEST_F(EndSequencePictures, TheNextStateClearsWithoutTheSequencesColour) {
  ASSERT_NO_FATAL_FAILURE(RunToTheScroll(Open(new GSExtro)));
  DrawFrame();
  stack.PopState();
  Open(new GSIntro);
  RunFrames(1);
  const Picture shot = DrawFrame();
  EXPECT_EQ(shot.Count(NearColour(kMagenta, 40)), 0);
  EXPECT_GT(shot.Count(NearColour(kBackground, 4)), 800 * 100) << "the intro's frame shows no clear colour";
}

}  // namespace
