// The intro's, end sequence's and game-over sequence's own assets: the man standing in the
// lit doorway of the end sequence ("Extro.Man"), a dark figure against the light. The texts of
// the sequences use the font "Big" (Fonts.cpp); the game-over letters are the title letter
// meshes (Menu.cpp).
#include "tools/datagen/Canvas.h"
#include "tools/datagen/DataSet.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {
namespace {

// 128 x 320, transparent around the figure; drawn on the quad 1.4 wide and 3.5 high.
Canvas DoorwayMan() {
  constexpr uint32_t kFigure = 0xFF101418;
  constexpr uint32_t kRim = 0xFF3A4652;
  Canvas c(128, 320, 0x00000000);
  c.Disc(64, 46, 22, kRim);
  c.Disc(64, 46, 20, kFigure);
  c.FillRect(58, 64, 12, 14, kFigure);       // neck
  c.FillRect(34, 76, 60, 110, kRim);         // coat, outline
  c.FillRect(36, 78, 56, 108, kFigure);
  c.FillRect(22, 84, 14, 96, kFigure);       // arms
  c.FillRect(92, 84, 14, 96, kFigure);
  c.FillRect(38, 186, 22, 126, kFigure);     // legs
  c.FillRect(68, 186, 22, 126, kFigure);
  c.FillRect(32, 306, 30, 10, kFigure);      // boots
  c.FillRect(66, 306, 30, 10, kFigure);
  return c;
}

}  // namespace

void GenerateSequences(DataSet& data) {
  const std::string file = "images/sequences/man.png";
  if (!DoorwayMan().WritePng(data.Path(file), true)) data.Fail(file + " not written");
  data.AddImage("Extro.ManImage", file);
  data.AddSection("Extro.Man", "Extro.ManImage", 0, 0, 128, 320);
}

}  // namespace datagen
