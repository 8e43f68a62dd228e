// The in-game screens' pictures: the 48-pixel screen frame, the cash card, the sold-out
// stamp, the shop's item pictures and the button click.
#include <string>

#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {
namespace {

constexpr uint32_t kFrameDark = 0xFF2F3A2F;
constexpr uint32_t kFrameLight = 0xFF8FA58E;
constexpr const char* kStampText = "SOLD OUT";
constexpr int kStampTextSize = 18;

Clip ButtonClick() {
  Clip clip;
  Mix(clip, {Wave::Square, 1200, 900, 0.04, 0.5, 0.001, 0.03}, 0.0);
  Normalise(clip, 0.6);
  return clip;
}

}  // namespace

void GenerateShops(DataSet& data) {
  Canvas c(256, 256, 0x00000000);
  // Frame: four corners (0..191, 0..47), the horizontal edge piece (192, 0) and the vertical
  // one (0, 48); edges are stretched along the screen by the drawing call.
  for (int i = 0; i < 4; ++i) {
    c.Gradient(i * 48, 0, 48, 48, kFrameLight, kFrameDark);
    c.FrameRect(i * 48 + 4, 4, 40, 40, 0xFFC9D8C8);
  }
  c.Gradient(192, 0, 48, 48, kFrameLight, kFrameDark);
  c.Gradient(0, 48, 48, 48, kFrameDark, kFrameLight);
  // Cash card 96 x 60 with a magnetic stripe.
  c.Gradient(48, 48, 96, 60, 0xFFE0C060, 0xFFA07820);
  c.FillRect(48, 92, 96, 8, 0xFF202020);
  c.FrameRect(48, 48, 96, 60, 0xFF604810);
  // Sold-out stamp 128 x 32: a red bar with a white frame and the words in white.
  c.FillRect(0, 112, 128, 32, 0xC0B02020);
  c.FrameRect(0, 112, 128, 32, 0xFFFFFFFF, 2);
  const std::string bold = std::string(kFontFolder) + "/" + kSansBoldFile;
  const int stampWidth = Canvas::TextWidth(bold, kStampTextSize, kStampText);
  c.Text(bold, kStampTextSize, (128 - stampWidth) / 2, 112 + 4, kStampText, 0xFFFFFFFF);
  // Item pictures 64 x 64.
  c.Gradient(128, 112, 64, 64, 0xFF60A0E0, 0xFF204080);
  c.FillRect(148, 132, 24, 24, 0xFFFFE040);
  c.Gradient(192, 112, 64, 64, 0xFF60E0A0, 0xFF208040);
  c.FrameRect(204, 124, 40, 40, 0xFFFFFFFF);
  if (!c.WritePng(data.Path("images/screens.png"))) data.Fail("screen atlas not written");
  data.AddImage("Screens", "images/screens.png");
  data.AddSection("Screen.Corner.LO", "Screens", 0, 0, 48, 48);
  data.AddSection("Screen.Corner.RO", "Screens", 48, 0, 48, 48);
  data.AddSection("Screen.Corner.LU", "Screens", 96, 0, 48, 48);
  data.AddSection("Screen.Corner.RU", "Screens", 144, 0, 48, 48);
  data.AddSection("Screen.Top", "Screens", 192, 0, 48, 48);
  data.AddSection("Screen.Bottom", "Screens", 192, 0, 48, 48);
  data.AddSection("Screen.Left", "Screens", 0, 48, 48, 48);
  data.AddSection("Screen.Right", "Screens", 0, 48, 48, 48);
  data.AddSection("Card.1", "Screens", 48, 48, 96, 60);
  data.AddSection("SoldOut", "Screens", 0, 112, 128, 32);
  data.AddSection("Item.Handgun.Booster", "Screens", 128, 112, 64, 64);
  data.AddSection("Item.Ship.ShieldBooster", "Screens", 192, 112, 64, 64);

  AddSoundAsset(data, "Button", ButtonClick());
}

}  // namespace datagen
