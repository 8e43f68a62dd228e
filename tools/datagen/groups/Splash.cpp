// The splash picture: a planet rising over a pale horizon in deep space, with the title.
// The game writes "Press any key to continue" in dark grey at y 565, so the bottom stays light.
#include <string>

#include "tools/datagen/Canvas.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateSplash(DataSet& data) {
  Canvas c(800, 600);
  c.Gradient(0, 0, 800, 600, 0xFF02030A, 0xFF101A3A);
  c.Stars(700, 7);
  c.Glow(560, 260, 250, 0x5040A0FF);
  c.Ring(560, 260, 250, 46, 5, 0x9090C8F0, false);
  c.Planet(560, 260, 150, 0xFF3A78C8, -0.6, -0.5, 0.6);
  c.Ring(560, 260, 250, 46, 5, 0xB0A0D8FF, true);
  c.Ring(560, 260, 228, 40, 2, 0x8070A0D0, true);
  c.Gradient(0, 520, 800, 80, 0x00C8D8E8, 0xFFD8E4F0);  // the horizon band
  const std::string bold = std::string(kFontFolder) + "/" + kSansBoldFile;
  const std::string sans = std::string(kFontFolder) + "/" + kSansFile;
  c.Text(bold, 72, 64, 92, "ORBITANE", 0xFF0A1A40);
  c.Text(bold, 72, 60, 88, "ORBITANE", 0xFFE8F0FF);
  c.Text(sans, 20, 66, 180, "a voyage to the station", 0xFF9CDDFE);
  if (!c.WritePng(data.Path("images/splash800x600.png"))) data.Fail("splash picture not written");
}

}  // namespace datagen
