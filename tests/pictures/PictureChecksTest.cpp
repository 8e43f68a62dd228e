// The fixture's own checks on pictures whose content is known: the renderer's flat text and
// rectangles, and copies of them turned over.
#include <string>
#include <vector>

#include "pictures/PictureFixture.h"

namespace {

// The picture turned upside down (rows) or mirrored (columns).
Picture Turned(const Picture& picture, bool rows, bool columns) {
  // Each output pixel takes the source pixel at the mirrored column and/or row, so the size is
  // unchanged.
  std::vector<uint32_t> rgb;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      rgb.push_back(picture.At(columns ? picture.Width() - 1 - x : x, rows ? picture.Height() - 1 - y : y));
  return Picture(picture.Width(), picture.Height(), std::move(rgb));
}

using PictureChecks = PictureFixture;

TEST_F(PictureChecks, BoundsCountAndColourOfARectangle) {
  ClearTo(0xFF000000);
  r->SetBlendMode(kBlendOpaque);
  // The arguments are x, y, width and height, so the box expected is 100,50 to 130,70, with 600
  // pixels off the background.
  r->FillRect(100, 50, 30, 20, 0xFFFF0000);
  const Picture shot = Picture::Read(kWidth, kHeight);
  const Rect box = shot.Bounds(NearColour(0xFF0000));
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 50);
  EXPECT_EQ(box.right, 130);
  EXPECT_EQ(box.bottom, 70);
  EXPECT_EQ(shot.Count(OtherThan(kBackground)), 30 * 20);
  EXPECT_FALSE(shot.Has(NearColour(0x00FF00)));
  EXPECT_TRUE(shot.Bounds(NearColour(0x00FF00)).Empty());
}

TEST_F(PictureChecks, ForeignColoursAreThoseNoBlendOfThePaletteGives) {
  ClearTo(0xFF97B496);
  r->SetBlendMode(kBlendAlpha);
  r->DrawText(game.Font("Big"), 40, 40, "Smooth edges", 0xFF485648);
  r->SetBlendMode(kBlendOpaque);
  r->FillRect(300, 300, 10, 10, 0xFFFF00FF);
  const Picture shot = Picture::Read(kWidth, kHeight);
  // The 10×10 magenta square is exactly the 100 pixels that are neither the background, the text
  // colour, nor a blend of the two.
  EXPECT_EQ(shot.Count(ForeignTo({0x97B496, 0x485648})), 100);
  // The text's smoothed edges fall between its colour and the background, so with both in the
  // palette none of its pixels is foreign.
  EXPECT_EQ(shot.Count(ForeignTo({0x97B496, 0x485648}), Rect{0, 0, 800, 200}), 0) << "the text's smoothed edges";
  // With only the background in the palette, the text's own pixels become foreign.
  EXPECT_GT(shot.Count(ForeignTo({0x97B496}), Rect{0, 0, 800, 200}), 50);
}

TEST_F(PictureChecks, TextLinesAreFoundTopDownWithTheirWidths) {
  const std::vector<std::string> words = {"Short", "A much longer line", "Middle one"};
  ClearTo(0xFF000000);
  r->SetBlendMode(kBlendAlpha);
  IFont* font = game.Font("Big");
  for (size_t k = 0; k < words.size(); ++k)
    r->DrawText(font, 40, 40 + 40 * int(k), words[k], 0xFFFFFFFF);
  const Picture shot = Picture::Read(kWidth, kHeight);
  const std::vector<Rect> lines = shot.TextLines(OtherThan(kBackground), shot.Whole());
  ASSERT_EQ(lines.size(), words.size());
  for (size_t k = 0; k < words.size(); ++k) {
    // Each line box must match the font's measured width within 4 pixels, and lines are expected
    // top-down in drawing order.
    EXPECT_NEAR(lines[k].Width(), font->GetTextWidth(words[k]), 4) << words[k];
    EXPECT_TRUE(shot.HasText(lines[k], OtherThan(kBackground)));
  }
  // The test expects none of the lines, drawn from x = 40, to reach the right half of the screen.
  EXPECT_FALSE(shot.HasText(Rect{400, 0, 800, 600}, OtherThan(kBackground)));
}

TEST_F(PictureChecks, OrientationTellsUprightTextFromTurnedText) {
  const Picture reference = ReferenceText("Big", "Login word: VIRGO");
  const auto ink = OtherThan(kBackground);
  const Rect line = reference.Bounds(ink);
  ASSERT_FALSE(line.Empty());
  struct Case {
    bool rows, columns;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    const Picture turned = Turned(reference, c.rows, c.columns);
    const auto seen = turned.Orientation(ink, turned.Whole(), reference, ink);
    // Upside down must read as not upright whatever the columns do, and mirroring must show only
    // in `mirrored`.
    EXPECT_EQ(seen.upright, !c.rows) << c.rows << c.columns << " rows " << seen.rowMatch << " flipped " << seen.rowFlipped;
    EXPECT_EQ(seen.mirrored, c.columns) << c.rows << c.columns;
  }
}

}  // namespace
