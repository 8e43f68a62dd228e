// The title menu as a person sees it: the title word's letters whole inside the screen, above
// the menu's buttons.
#include <cstdint>

#include "game/frontend/GSMenu.h"
#include "pictures/PictureFixture.h"

namespace {

using TitlePictures = PictureFixture;

// The letters' texture is brown and grey; the background, its stars and planet, the buttons
// and the credits are blue, white or grey.
bool LetterInk(uint32_t rgb) {
  const int red = int((rgb >> 16) & 0xFF), blue = int(rgb & 0xFF);
  return red - blue > 16;
}

TEST_F(TitlePictures, EveryLetterOfTheTitleIsWholeInsideTheScreen) {
  Open(new GSMenu);
  RunFrames(1);
  // The second frame, as the menu is seen: the title is drawn over the background without a
  // depth test, which the GUI's drawing of the frame before turns off.
  DrawFrame();
  const Picture shot = DrawFrame();
  const Rect title = shot.Bounds(LetterInk);
  ASSERT_FALSE(title.Empty()) << "no title letters";
  // The word runs from the left part of the screen to the right: all eight letters are there.
  EXPECT_LT(title.left, 200);
  EXPECT_GT(title.right, 600);
  // None of them reaches an edge of the screen, where it would be cut.
  EXPECT_FALSE(shot.Has(LetterInk, Rect{0, 0, shot.Width(), 4})) << "letters cut by the top edge";
  EXPECT_FALSE(shot.Has(LetterInk, Rect{0, 0, 4, shot.Height()})) << "letters cut by the left edge";
  EXPECT_FALSE(shot.Has(LetterInk, Rect{shot.Width() - 4, 0, shot.Width(), shot.Height()}))
      << "letters cut by the right edge";
  EXPECT_LT(title.bottom, 400) << "the title reaches down to the buttons";
}

}  // namespace
