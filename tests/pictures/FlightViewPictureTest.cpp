// The view from the ship's seat high over the ground, through the real renderer: the game's
// outdoor fog (linear from 20 to 50) is all that may hide the ground. Where the ground lies
// nearer than the fog's end it shows through the cockpit's window; past the end it is black.
// Neither the far plane nor the renderer's leave-out of what the black fog hides may take
// away ground the fog leaves.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/play/PlayView.h"
#include "game/play/WorldChange.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "pictures/OutdoorScene.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr float kHalfFieldOfView = 22.5f * 3.14159265f / 180.0f;

class FlightViewPicture : public PictureFixture {
 protected:
  // Flat ground (Square blocks with their top at 0) under 8 by 8 sectors around the origin.
  void LayGround(PlayScene& scene) {
    for (int32_t x = -64; x < 64; ++x) {
      for (int32_t y = -64; y < 64; ++y) {
        Block block(0.0f, -1.0f, kShapeSquare);
        block.ceilingSection = "Ground.Grass";
        for (std::string& wall : block.wallSections) wall = "Block.Wall";
        const TilePos tile = GridToTilePos(x, y);
        scene.world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY)->AddBlock(block);
      }
    }
    scene.world.BuildGeometry(*r);
  }

  // The eye depth of the flat ground seen through the screen row `row` of the middle column,
  // from `height` with the view's axis `down` radians below the horizon; negative where the
  // row looks above the horizon.
  static float GroundDepth(int row, float height, float down) {
    const float ndcY = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / static_cast<float>(kHeight);
    const float below = std::atan(-ndcY * std::tan(kHalfFieldOfView));  // from the axis
    const float slope = down + below;
    if (slope <= 0.0f) return -1.0f;
    return height / std::sin(slope) * std::cos(below);
  }
};

// High over the ground with the nose down, so that the window looks at ground from well inside
// the fog to past its end: every row of the window's middle column whose ground lies nearer
// than the fog's end shows it, every row past the end is black.
TEST_F(FlightViewPicture, AboveHeightTenTheGroundShowsWhereverTheFogLeavesIt) {
  OutdoorScene outdoors(game, *r);
  LayGround(outdoors.scene);
  outdoors.UseAtmosphere();
  ASSERT_TRUE(outdoors.scene.Outdoor());
  constexpr float kFogEnd = 50.0f;
  // The window's middle column, clear of the cockpit, the gun sight left out.
  constexpr int kColumn = 400, kFirstRow = 70, kLastRow = 420;
  for (float height : {12.0f, 16.0f, 24.0f}) {
    SCOPED_TRACE("height " + std::to_string(int(height)));
    // The middle of the view meets the ground 35 units ahead.
    const float down = std::atan2(height, 35.0f);
    outdoors.Fly(Vec3(0.0f, 0.0f, height), Vec3(35.0f, 0.0f, 0.0f));
    ViewReadings readings;
    readings.throttle = 50.0f;
    outdoors.Draw(readings);
    const Picture shot = Picture::Read(kWidth, kHeight);
    int shown = 0, hidden = 0;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      if (row >= 294 && row <= 306) continue;
      const float depth = GroundDepth(row, height, down);
      const uint32_t seen = shot.At(kColumn, row);
      const int brightest = int(std::max({seen >> 16 & 0xFF, seen >> 8 & 0xFF, seen & 0xFF}));
      if (depth > 0.0f && depth < kFogEnd - 8.0f) {
        ++shown;
        EXPECT_GE(brightest, 5) << "no ground at row " << row << ", " << depth << " ahead";
      } else if (depth > kFogEnd + 2.0f || depth < 0.0f) {
        ++hidden;
        EXPECT_LE(brightest, 2) << "row " << row << " past the fog shows " << std::hex << seen;
      }
    }
    // Both kinds of rows are there to be looked at.
    EXPECT_GT(shown, 60);
    EXPECT_GT(hidden, 20);
    Show(shot, "-" + std::to_string(int(height)));
  }
}

}  // namespace
