// The title menu as a person sees it: the title word's letters whole inside the screen, above
// the menu's buttons, and each letter standing apart from the next, so that the word reads.
#include <cstdint>
#include <string>

#include "engine/graphics/Matrix4.h"
#include "game/frontend/GSMenu.h"
#include "game/world/objects/Scenery.h"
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

// Between each two letters of the word no letter shows: at the middle of the gap between them,
// on the level of the front letters' faces, for nearly all of the glyph's seven rows, there is
// the backdrop or the letters' dark shadow. Letters whose side walls fill the gaps run
// together into one block.
TEST_F(TitlePictures, EachLetterOfTheTitleStandsApartFromTheNext) {
  GSMenu& menu = Open(new GSMenu);
  RunFrames(1);
  DrawFrame();
  const Picture shot = DrawFrame();
  matrix4 view, projection;
  r->GetTransform(view, kTransformView);
  r->GetTransform(projection, kTransformProjection);
  const auto& letters = menu.TitleLetters();
  ASSERT_EQ(letters.size(), 8u);
  const std::string word = GSMenu::kTitleWord;
  // As the menu places the front letters: stretched along z, lifted towards the camera.
  const matrix4 placing = matrix4::Scaling(1.0f, 1.0f, 2.0f) * matrix4::Translation(0.0f, 0.2f, 0.0f);
  for (size_t i = 0; i + 1 < letters.size(); ++i) {
    SCOPED_TRACE(word.substr(i, 2));
    const BoundingBox glyph = game.MeshBounds(std::string("Title.") + word[i]);
    ASSERT_FALSE(glyph.IsEmpty());
    const float top = glyph.GetMax().z, bottom = glyph.GetMin().z;
    int clear = 0;
    for (int row = 0; row < 7; ++row) {
      // Half way to the next letter, in the letter's own frame.
      const Vec3 gap(0.5f * GSMenu::kLetterSpacing, glyph.GetMax().y, top - (float(row) + 0.5f) * (top - bottom) / 7.0f);
      const Vec3 ndc = (placing * letters[i]->GetTransform() * view * projection).TransformPoint(gap);
      const int x = int((ndc.x + 1.0f) * 0.5f * kWidth), y = int((1.0f - ndc.y) * 0.5f * kHeight);
      ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "the gap is off the screen at row " << row;
      const uint32_t seen = shot.At(x, y);
      if (!LetterInk(seen)) ++clear;
    }
    EXPECT_GE(clear, 6) << "the gap is clear of letters at only " << clear << " of 7 rows";
  }
}

}  // namespace
