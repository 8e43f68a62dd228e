// Palettes, colour functions, the legacy image and the animation file.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Stream.h"
#include "engine/graphics/LegacyImage.h"
#include "engine/graphics/Palette.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using legacy::Animation;
using legacy::Image;

// FindNearest prefers an exact match, taking the lower index when entries repeat. Otherwise it
// accepts an entry within reach: a colour 104 off in every channel from (200, 100, 50) still maps
// to entry 1, while one 105 off is expected to give 0.
TEST(Palette, FindNearestExactFirstThenWithinReach) {
  Palette p(4);
  p.SetColor(1, 200, 100, 50);
  p.SetColor(2, 200, 100, 50);
  p.SetColor(3, 10, 10, 10);
  const struct { uint32_t color, expected; } kCases[] = {
      {0xC86432, 1},                      // exact, the first of two equal entries
      {0x0A0A0A, 3},                      // exact
      {0x0A0A0A + 0x010101 * 2, 3},       // near entry 3 rather than black
      {(200 - 104) << 16 | (100 + 104) << 8 | 154, 1},  // 104 off in each channel: reached
      {(200 - 105) << 16 | (100 + 105) << 8 | 155, 0},  // 105 off: nothing within reach
  };
  Palette far(1);
  far.SetColor(0, 200, 100, 50);
  // Entry 0 is black here, so the 104-off colour must pick entry 1 over it. White is more than 104
  // off in some channel from both entries, so the result is 0.
  Palette two(2);
  two.SetColor(1, 200, 100, 50);
  two.SetColor(0, 0, 0, 0);
  EXPECT_EQ(two.FindNearest((200 - 104) << 16 | (100 + 104) << 8 | 154), 1u);
  EXPECT_EQ(two.FindNearest(0xFFFFFF), 0u);
  // The colour is streamed in hex so that a failing case shows which packed value it was.
  for (auto c : kCases) EXPECT_EQ(p.FindNearest(c.color), c.expected) << std::hex << c.color;
}

// An index equal to the count (2 of 2) is refused and logged with both numbers. After Clear there
// are no entries, so SetColor fails and each getter returns 0, each logging under its own name.
TEST(Palette, BoundsAndMissingEntriesLog) {
  LogCapture log;
  Palette p(2);
  EXPECT_FALSE(p.SetColor(2, 1, 1, 1));
  EXPECT_TRUE(log.Contains("Palette::SetColor Index out of bounds (2>2)\n"));
  EXPECT_FALSE(p.SetColor(0xFFFFFFFF, 1, 1, 1));
  p.Clear();
  EXPECT_FALSE(p.SetColor(0, 1, 1, 1));
  EXPECT_TRUE(log.Contains("Fehler: Palette.SetColor Keine Palette da."));
  EXPECT_EQ(p.GetRed(0), 0);
  EXPECT_EQ(p.GetGreen(0), 0);
  EXPECT_EQ(p.GetBlue(0), 0);
  EXPECT_TRUE(log.Contains("Fehler: Palette.GetRed Keine Palette da."));
  EXPECT_TRUE(log.Contains("Fehler: Palette.GetGreen Keine Palette da."));
  EXPECT_TRUE(log.Contains("Fehler: Palette.GetBlue Keine Palette da."));
  EXPECT_FALSE(p.LoadAt(nullptr));
  EXPECT_TRUE(log.Contains("Fehler: Palette.LoadAt Could'nt load Palette."));
}

// LoadAt replaces the size given at construction, reading 256 RGB triples. Entry 1 comes from
// bytes 3, 4 and 5, giving 0x030405, so red lands in the high byte.
TEST(Palette, LoadAtReads768Bytes) {
  uint8_t raw[768];
  for (int i = 0; i < 768; ++i) raw[i] = static_cast<uint8_t>(i);
  MemoryStream in(raw, sizeof raw, kStreamRead);
  Palette p(3);
  ASSERT_TRUE(p.LoadAt(&in));
  EXPECT_EQ(p.Count(), 256u);
  EXPECT_EQ(p.GetRGB(1), 0x030405u);
}

// Mix and blend work on all four bytes, alpha included: 50 percent of 0x00 to 0xC8 gives 0x64, and
// a blend factor of 51 on 0xFF gives 0x33. Widen555 scales each 5-bit channel by 255/31 in
// integers, so 16 becomes 131. Widen565 gives a green of 1 as 255/63 = 4. ModulateColor multiplies
// channels over 255: 0xFF with 0x80 gives 0x80.
TEST(Color, Functions) {
  EXPECT_EQ(MixColorPercent(0x11223344, 0xFFFFFFFF, 0), 0x11223344u);
  EXPECT_EQ(MixColorPercent(0x11223344, 0xFFFFFFFF, 100), 0xFFFFFFFFu);
  EXPECT_EQ(MixColorPercent(0x00000000, 0xC8C8C8C8, 50), 0x64646464u);
  EXPECT_EQ(Widen555(0x7FFF), 0xFFFFFFu);
  EXPECT_EQ(Widen555(0x4210), (16 * 255 / 31) * 0x010101u);
  EXPECT_EQ(Widen565(0x07E0), 0x00FF00u);
  EXPECT_EQ(Widen565(0x0020), uint32_t(255 / 63) << 8);
  EXPECT_EQ(BlendColor(0x12345678, 0x12345678, 77), 0x12345678u);
  EXPECT_EQ(BlendColor(0xFF000000, 0x00FF0000, 0), 0x00FF0000u);
  EXPECT_EQ(BlendColor(0xFF000000, 0x00FF0000, 255), 0xFF000000u);
  EXPECT_EQ(BlendColor(0xFF0000FF, 0x00000000, 51), 0x33000033u);
  EXPECT_EQ(ModulateColor(0xFFFFFFFF, 0x12345678), 0x12345678u);
  EXPECT_EQ(ModulateColor(0x12345678, 0xFFFFFFFF), 0x12345678u);
  EXPECT_EQ(ModulateColor(0x80FF0000, 0xFF808080), 0x80800000u);
}

// RowBytesFor rounds width times depth bits up to whole bytes with no further padding. For example
// 4 pixels of 5 bits are 20 bits, which makes 3 bytes, and 24 pixels of 3 bits are 72 bits,
// exactly 9.
TEST(LegacyImage, RowBytesKeyAndConversionFromImageData) {
  EXPECT_EQ(Image::RowBytesFor(4, 5), 3);
  EXPECT_EQ(Image::RowBytesFor(15, 5), 10);
  EXPECT_EQ(Image::RowBytesFor(1, 9), 2);
  EXPECT_EQ(Image::RowBytesFor(24, 3), 9);

  // A 3-pixel 16-bit row is 6 bytes in the legacy image. Byte 5 of row 1 is therefore expected at
  // 6 + 5.
  ImageData data;
  ASSERT_TRUE(data.CreateData(3, 2, kFormatA1R5G5B5, 16));
  data.GetRow(1)[5] = 0x99;
  Image image;
  image.FromImageData(data);
  EXPECT_EQ(image.depth, 16);
  EXPECT_EQ(image.RowBytes(), 6);
  ASSERT_NE(image.data, nullptr);
  EXPECT_EQ(image.data[6 + 5], 0x99);

  // An A4R4G4B4 source is refused: the image data becomes null and the log names the format by its
  // number.
  LogCapture log;
  ImageData nine;
  ASSERT_TRUE(nine.CreateData(2, 2, kFormatA4R4G4B4, 0));
  image.FromImageData(nine);
  EXPECT_EQ(image.data, nullptr);
  EXPECT_TRUE(log.Contains("Cannot create image from ImageData Format 9\n"));

  // GetKeyRGB depends on depth. An 8-bit key is a palette index, looked up when a palette is given
  // and returned raw otherwise. Keys at depths 15 and 16 are widened as 555 and 565 (0xF800 is
  // full red). A 24-bit key is returned as is, even with a palette.
  Palette p(4);
  p.SetColor(2, 1, 2, 3);
  const struct { int depth; uint32_t key; const Palette* pal; uint32_t rgb; } kKeys[] = {
      {8, 2, &p, 0x010203}, {8, 2, nullptr, 2}, {15, 0x7FFF, nullptr, 0xFFFFFF}, {16, 0xF800, nullptr, 0xFF0000},
      {24, 0xABCDEF, &p, 0xABCDEF},
  };
  for (auto k : kKeys) {
    Image i;
    i.Create(1, 1, k.depth, 0, k.key);
    EXPECT_EQ(i.GetKeyRGB(k.pal), k.rgb) << k.depth;
  }
}

// An empty animation saves a 10-byte header. Byte 2 holds the frame count and byte 6 the value
// given to the constructor.
TEST(Animation, FileLayout) {
  TempFolder folder;
  Animation empty(3);
  ASSERT_TRUE(empty.Save(folder.File("empty.ani")));
  EXPECT_EQ(TempFolder::Read(folder.File("empty.ani")), std::string("\x08\x00\x00\x00\x00\x00\x03\x00\x00\x00", 10));

  Animation two(7);
  auto* a = new Image;
  a->Create(2, 1, 8, 0, 5);
  a->data[1] = 0xEE;
  // A null frame is refused.
  EXPECT_FALSE(two.AddFrame(nullptr, 1));
  ASSERT_TRUE(two.AddFrame(a, 0.5f));
  auto* b = new Image;
  b->Create(1, 1, 8, 0, 0);
  ASSERT_TRUE(two.AddFrame(b, 0.25f));
  ASSERT_TRUE(two.Save(folder.File("two.ani")));
  const std::string bytes = TempFolder::Read(folder.File("two.ani"));
  // Each frame is written as an 8-byte block starting with its float delay, then width and height
  // as 16-bit values, a 32-bit key, and the raw pixels. This gives 18 + 2 bytes for the 2x1 frame
  // and 18 + 1 for the 1x1 frame.
  ASSERT_EQ(bytes.size(), 10u + (8 + 8 + 2) + (8 + 8 + 1));
  EXPECT_EQ(bytes[0], 8);
  // Byte 1 is 0 in the empty file and 8 once 8-bit frames are added.
  EXPECT_EQ(bytes[1], 8);
  EXPECT_EQ(bytes[2], 2);
  EXPECT_EQ(bytes[6], 7);
  float delay;
  std::memcpy(&delay, bytes.data() + 10, 4);
  EXPECT_EQ(delay, 0.5f);
  EXPECT_EQ(bytes.substr(18, 10), std::string("\x02\x00\x01\x00\x05\x00\x00\x00\x00\xEE", 10));

  // Saving into a folder that does not exist fails and is logged.
  LogCapture log;
  EXPECT_FALSE(two.Save(folder.File("missing/dir/x.ani")));
  EXPECT_TRUE(log.Contains("Fehler: Animation.Save Could'nt save"));
}

}  // namespace
