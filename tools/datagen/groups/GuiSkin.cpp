// The GUI's own image atlas and the sections cut from it.
#include "tools/datagen/Canvas.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateGuiSkin(DataSet& data) {
  Canvas c(256, 256, 0x00000000);
  // Volume slider of the options screen: two 32-pixel caps and a 64-pixel middle, 16 high.
  c.Gradient(0, 0, 32, 16, 0xFF2E7AAD, 0xFF174060);
  c.Gradient(32, 0, 64, 16, 0xFF76BAE5, 0xFF2E7AAD);
  c.Gradient(96, 0, 32, 16, 0xFF2E7AAD, 0xFF174060);
  c.FrameRect(0, 0, 32, 16, 0xFF9CDDFE);
  c.FrameRect(96, 0, 32, 16, 0xFF9CDDFE);
  if (!c.WritePng(data.Path("images/gui.png"))) data.Fail("GUI atlas not written");
  data.AddImage("GUI", "images/gui.png");
  data.AddSection("Slider.Left", "GUI", 0, 0, 32, 16);
  data.AddSection("Slider.Middle", "GUI", 32, 0, 64, 16);
  data.AddSection("Slider.Right", "GUI", 96, 0, 32, 16);
}

}  // namespace datagen
