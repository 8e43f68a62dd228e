// ImageData: format facts, buffers, addresses and the conversion table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/ImageConvert.h"
#include "engine/graphics/ImageData.h"
#include "support/LogCapture.h"

namespace {

// The key colour equals the second pixel of the 24- and 32-bit sources and palette entry 1. Keyed
// conversions compare each source pixel's colour against it.
constexpr uint32_t kKey = 0x102030;

// Only BytesPerPixel bytes are copied into a zeroed word, so for 8-, 16- and 24-bit formats the
// remaining bytes of the result stay zero.
uint32_t ReadPixel(const ImageData& image, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, image.GetPixelAddress(x, y), image.BytesPerPixel());
  return v;
}

void WritePixel(ImageData& image, int x, int y, uint32_t v) {
  std::memcpy(image.GetPixelAddress(x, y), &v, image.BytesPerPixel());
}

// A 2 x 2 source whose second pixel is the key colour (or the key's palette index).
void FillSource(ImageData& src, int format) {
  // A failing ASSERT here returns from FillSource only. The caller's later checks then fail on an
  // empty source instead.
  ASSERT_TRUE(src.CreateData(2, 2, format, 0));
  // The rows are indexed by format number and hold the four pixels in row order. Row 0 and the
  // formats with no listed row stay zero.
  static const uint32_t kPixels[14][4] = {
      {},
      {0, 1, 2, 3},
      {0xFE08, 0x0886, 0x7E08, 0x9234},
      {0x7E08, 0x0886, 0x8000, 0x1234},
      {0xFC08, 0x1106, 0xFFFF, 0x0000},
      {0xFF8040, kKey, 0, 0x12345F},
      {0xAAFF8040, 0x55102030, 0, 0x0012345F},
      {0x80FF8040, 0x55102030, 0, 0xFF12345F},
      {0, 0x80, 0xFF, 1},
  };
  // Sub-byte formats are written as whole bytes, leftmost pixel in the highest bits. 0x01 and 0x23
  // give P4 indices 0, 1, 2 and 3. 0x40 and 0xC0 give P1 indices 0, 1, 1 and 1, as the 11 -> 1 and
  // 12 -> 1 rows expect.
  if (format == kFormatP4) {
    src.GetRow(0)[0] = 0x01;
    src.GetRow(1)[0] = 0x23;
  } else if (format == kFormatP1) {
    src.GetRow(0)[0] = 0x40;
    src.GetRow(1)[0] = 0xC0;
  } else {
    for (int i = 0; i < 4; ++i) WritePixel(src, i % 2, i / 2, kPixels[format][i]);
  }
  // Only paletted formats have a palette. A one-bit palette has two entries, so entries 2 and 3
  // are set only when they exist.
  if (Palette* p = src.GetPalette()) {
    p->SetColor(0, 0xFF, 0x80, 0x40);
    p->SetColor(1, 0x10, 0x20, 0x30);
    if (p->Count() > 2) {
      p->SetColor(2, 0, 0, 0);
      p->SetColor(3, 0x12, 0x34, 0x5F);
    }
  }
}

// One row of the table: source format, target format, whether kKey is applied, and the four target
// pixels in row order after conversion.
struct ConversionCase {
  int from, to;
  bool keyed;
  uint32_t expected[4];
};

// Expected pixels worked out from the channel and key rules; the target starts as 0xAB bytes
// so that bytes a conversion leaves alone show.
const ConversionCase kConversions[] = {
    {1, 2, true, {0xFE08, 0x886, 0x8000, 0x88CB}},
    {1, 3, true, {0x7E08, 0x886, 0x0, 0x8CB}},
    {1, 4, true, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {1, 5, true, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {1, 6, true, {0xABFF8040, 0xAB102030, 0xAB000000, 0xAB12345F}},
    {1, 7, true, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {2, 2, true, {0xFE08, 0x0, 0xFE08, 0x9234}},
    {2, 3, true, {0xFE08, 0x0, 0x7E08, 0x9234}},
    {2, 4, true, {0xFC28, 0x0, 0x0, 0x2474}},
    {3, 2, true, {0xFE08, 0x886, 0x8000, 0x9234}},
    {3, 3, true, {0x7E08, 0x0, 0x8000, 0x1234}},
    {3, 4, true, {0xFC28, 0x1106, 0x0, 0x2474}},
    {3, 5, true, {0xFF8341, 0x102031, 0x0, 0x208BA4}},
    {3, 6, true, {0xFFFF8341, 0xABABAB00, 0xFF000000, 0xFF208BA4}},
    {3, 7, true, {0xFFFF8341, 0xABABAB00, 0xFF000000, 0xFF208BA4}},
    {3, 9, true, {0xFF84, 0xF123, 0xF000, 0xF28A}},
    {4, 2, true, {0xFE08, 0xABAB, 0xFFFF, 0x8000}},
    {4, 3, true, {0x7E08, 0x886, 0x7FFF, 0x0}},
    {4, 6, true, {0xFFFF8141, 0xFF102031, 0xFFFFFFFF, 0xFF000000}},
    {5, 2, true, {0xFE08, 0x886, 0x8000, 0x88CB}},
    {5, 3, true, {0x7E08, 0x886, 0x0, 0x8CB}},
    {5, 4, true, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {5, 6, true, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {5, 7, true, {0xFFFF8040, 0x102030, 0xFF000000, 0xFF12345F}},
    {6, 2, true, {0xFE08, 0x886, 0x8000, 0x88CB}},
    {6, 3, true, {0x7E08, 0x886, 0x0, 0x8CB}},
    {6, 4, true, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {6, 5, true, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {6, 7, true, {0xFFFF8040, 0x102030, 0xFF000000, 0xFF12345F}},
    {6, 8, true, {0xFF, 0x0, 0xFF, 0xFF}},
    {6, 9, true, {0xFF84, 0x123, 0xF000, 0xF135}},
    {7, 2, true, {0xFE08, 0x886, 0x8000, 0x88CB}},
    {7, 3, true, {0x7E08, 0x886, 0x0, 0x8CB}},
    {7, 4, true, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {7, 5, true, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {7, 6, true, {0x80FF8040, 0x55102030, 0x0, 0xFF12345F}},
    {7, 7, true, {0x80FF8040, 0x102030, 0x0, 0xFF12345F}},
    {7, 8, true, {0x80, 0x0, 0x0, 0xFF}},
    {7, 9, true, {0x8F84, 0x5123, 0x0, 0xF135}},
    {8, 3, true, {0x0, 0x7FFF, 0x7FFF, 0x7FFF}},
    {8, 4, true, {0x0, 0xF81F, 0xF81F, 0xF81F}},
    {8, 7, true, {0xFFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0x1FFFFFF}},
    {8, 8, true, {0x0, 0x80, 0xFF, 0x1}},
    {11, 1, true, {0x0, 0x1, 0x2, 0x3}},
    {11, 3, true, {0x7E08, 0x886, 0x0, 0x8CB}},
    {11, 4, true, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {11, 5, true, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {11, 6, true, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {12, 1, true, {0x0, 0x1, 0x1, 0x1}},
    {12, 3, true, {0x7E08, 0x886, 0x886, 0x886}},
    {12, 4, true, {0xFC08, 0x1106, 0x1106, 0x1106}},
    {12, 5, true, {0xFF8040, 0x102030, 0x102030, 0x102030}},
    {12, 6, true, {0xFFFF8040, 0xFF102030, 0xFF102030, 0xFF102030}},
    {1, 2, false, {0xFE08, 0x8886, 0x8000, 0x88CB}},
    {1, 3, false, {0x7E08, 0x886, 0x0, 0x8CB}},
    {1, 4, false, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {1, 5, false, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {1, 6, false, {0xABFF8040, 0xAB102030, 0xAB000000, 0xAB12345F}},
    {1, 7, false, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {2, 3, false, {0xFE08, 0x0, 0x7E08, 0x9234}},
    {2, 4, false, {0xFC28, 0x0, 0x0, 0x2474}},
    {3, 2, false, {0xFE08, 0x8886, 0x8000, 0x9234}},
    {3, 4, false, {0xFC28, 0x1106, 0x0, 0x2474}},
    {3, 5, false, {0xFF8341, 0x102031, 0x0, 0x208BA4}},
    {3, 6, false, {0xABFF8341, 0xAB102031, 0xAB000000, 0xAB208BA4}},
    {3, 7, false, {0xFFFF8341, 0xFF102031, 0xFF000000, 0xFF208BA4}},
    {3, 9, false, {0xFF84, 0xF123, 0xF000, 0xF28A}},
    {4, 2, false, {0xFE08, 0x8886, 0xFFFF, 0x8000}},
    {4, 3, false, {0x7E08, 0x886, 0x7FFF, 0x0}},
    {4, 6, false, {0xFFFF8141, 0xFF102031, 0xFFFFFFFF, 0xFF000000}},
    {5, 2, false, {0xFE08, 0x886, 0x8000, 0x88CB}},
    {5, 3, false, {0x7E08, 0x886, 0x0, 0x8CB}},
    {5, 4, false, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {5, 6, false, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {5, 7, false, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {6, 2, false, {0xFE08, 0x8886, 0x8000, 0x88CB}},
    {6, 3, false, {0x7E08, 0x886, 0x0, 0x8CB}},
    {6, 4, false, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {6, 5, false, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {6, 7, false, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {6, 8, false, {0xFF, 0xFF, 0xFF, 0xFF}},
    {6, 9, false, {0xFF84, 0xF123, 0xF000, 0xF135}},
    {7, 2, false, {0xFE08, 0x8886, 0x8000, 0x88CB}},
    {7, 3, false, {0x7E08, 0x886, 0x0, 0x8CB}},
    {7, 4, false, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {7, 5, false, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {7, 6, false, {0x80FF8040, 0x55102030, 0x0, 0xFF12345F}},
    {7, 8, false, {0x80, 0x55, 0x0, 0xFF}},
    {7, 9, false, {0x8F84, 0x5123, 0x0, 0xF135}},
    {8, 3, false, {0x0, 0x7FFF, 0x7FFF, 0x7FFF}},
    {8, 4, false, {0x0, 0xF81F, 0xF81F, 0xF81F}},
    {8, 7, false, {0xFFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0x1FFFFFF}},
    {11, 1, false, {0x0, 0x1, 0x2, 0x3}},
    {11, 3, false, {0x7E08, 0x886, 0x0, 0x8CB}},
    {11, 4, false, {0xFC08, 0x1106, 0x0, 0x11AB}},
    {11, 5, false, {0xFF8040, 0x102030, 0x0, 0x12345F}},
    {11, 6, false, {0xFFFF8040, 0xFF102030, 0xFF000000, 0xFF12345F}},
    {12, 1, false, {0x0, 0x1, 0x1, 0x1}},
    {12, 3, false, {0x7E08, 0x886, 0x886, 0x886}},
    {12, 4, false, {0xFC08, 0x1106, 0x1106, 0x1106}},
    {12, 5, false, {0xFF8040, 0x102030, 0x102030, 0x102030}},
    {12, 6, false, {0xFFFF8040, 0xFF102030, 0xFF102030, 0xFF102030}},
};

// Each row converts a fresh 2 x 2 source into a 2 x 2 target. Pixel i is read at (i % 2, i / 2),
// the same order FillSource wrote it in.
TEST(ImageDataConvert, EveryPairOfTheTable) {
  for (const ConversionCase& c : kConversions) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.keyed ? " keyed" : ""));
    ImageData src, dst;
    FillSource(src, c.from);
    ASSERT_TRUE(dst.CreateData(2, 2, c.to, 0));
    std::memset(dst.GetData(), 0xAB, dst.DataSize());
    ASSERT_TRUE(src.ConvertInto(&dst, c.keyed, kKey));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadPixel(dst, i % 2, i / 2), c.expected[i]) << "pixel " << i;
  }
}

// Every 565 and 555 value goes through the widening path once, and each channel must equal value *
// 255 / max with truncation. For example, 565 red 16 gives 16 * 255 / 31 = 131 (131.6 truncated).
// The 32-bit target also gets 0xFF in its top byte, and the 24-bit target has no fourth byte.
TEST(ImageDataConvert, WideningMatchesTheTruncatingRuleForEveryPixel) {
  ImageData src565, src555, dst6, dst5;
  ASSERT_TRUE(src565.CreateData(256, 256, kFormatR5G6B5, 0));
  ASSERT_TRUE(src555.CreateData(256, 128, kFormatX1R5G5B5, 0));
  // 65536 values fill the 256 x 256 image exactly, one value per pixel. The 555 image needs only
  // 128 rows.
  for (uint32_t p = 0; p < 65536; ++p) WritePixel(src565, p % 256, p / 256, p);
  for (uint32_t p = 0; p < 32768; ++p) WritePixel(src555, p % 256, p / 256, p);
  ASSERT_TRUE(dst6.CreateData(256, 256, kFormatX8R8G8B8, 0));
  ASSERT_TRUE(dst5.CreateData(256, 128, kFormatR8G8B8, 0));
  ASSERT_TRUE(src565.ConvertInto(&dst6, false, 0));
  ASSERT_TRUE(src555.ConvertInto(&dst5, false, 0));
  for (uint32_t p = 0; p < 65536; ++p) {
    const uint32_t expected = 0xFF000000u | ((p >> 11) * 255 / 31) << 16 | ((p >> 5 & 63) * 255 / 63) << 8 | (p & 31) * 255 / 31;
    ASSERT_EQ(ReadPixel(dst6, p % 256, p / 256), expected) << p;
  }
  for (uint32_t p = 0; p < 32768; ++p) {
    const uint32_t expected = ((p >> 10) * 255 / 31) << 16 | ((p >> 5 & 31) * 255 / 31) << 8 | (p & 31) * 255 / 31;
    ASSERT_EQ(ReadPixel(dst5, p % 256, p / 256), expected) << p;
  }
}

// A pair missing from the conversion table makes ConvertInto return false and log a line naming
// both format numbers. A null target is refused with its own line.
TEST(ImageDataConvert, UnlistedPairsAreRefusedWithTheirLine) {
  const struct { int from, to; bool keyed; } kMissing[] = {
      {9, 7, false}, {9, 9, true}, {4, 5, false}, {5, 5, true}, {6, 6, true}, {13, 1, false}, {0, 6, false}, {8, 6, false},
  };
  for (auto m : kMissing) {
    LogCapture log;
    ImageData src, dst;
    ASSERT_TRUE(src.CreateData(2, 2, m.from, 0));
    ASSERT_TRUE(dst.CreateData(2, 2, m.to, 0));
    EXPECT_FALSE(src.ConvertInto(&dst, m.keyed, 0));
    // 96 bytes hold the fixed message plus two small format numbers.
    char line[96];
    std::snprintf(line, sizeof line, "ImageData::ConvertInto missing conversion code from %d to %d", m.from, m.to);
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  LogCapture log;
  ImageData src;
  ASSERT_TRUE(src.CreateData(1, 1, kFormatR8G8B8, 0));
  EXPECT_FALSE(src.ConvertInto(nullptr, false, 0));
  EXPECT_TRUE(log.Contains("ImageData::ConvertInto no targetdata"));
}

// Source pixel (x, y) holds y * 4 + x + 1. The rectangle (2, 1, 10, 10) is clipped to the 2 x 3
// part left in the source and to the 3 x 2 target. Target (0, 0) gets source (2, 1) = 7, and (1,
// 1) gets (3, 2) = 12.
TEST(ImageDataConvert, RectangleIsClippedToSourceAndTarget) {
  ImageData src, dst;
  ASSERT_TRUE(src.CreateData(4, 4, kFormatX8R8G8B8, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) WritePixel(src, x, y, uint32_t(y * 4 + x + 1));
  ASSERT_TRUE(dst.CreateData(3, 2, kFormatX8R8G8B8, 0));
  // Same format (row copy) and a conversion, each from a rectangle running over both images.
  for (int format : {kFormatX8R8G8B8, kFormatR8G8B8}) {
    ImageData target;
    ASSERT_TRUE(target.CreateData(3, 2, format, 0));
    ASSERT_TRUE(src.ConvertInto(&target, false, 0, 2, 1, 10, 10));
    // The mask drops the fourth byte. The R8G8B8 target has no fourth byte, and the X8R8G8B8 copy
    // may set its own.
    EXPECT_EQ(ReadPixel(target, 0, 0) & 0xFFFFFF, 7u);
    EXPECT_EQ(ReadPixel(target, 1, 1) & 0xFFFFFF, 12u);
    // Target column 2 would need source column 4, which does not exist. It keeps the zero that
    // CreateData wrote.
    EXPECT_EQ(ReadPixel(target, 2, 0) & 0xFFFFFF, 0u);  // past the source's right edge
  }
  // A rectangle starting left of the source shifts the target point.
  ASSERT_TRUE(src.ConvertInto(&dst, false, 0, -1, 0, 3, 1));
  // Source column -1 does not exist, so the copy starts one target pixel to the right and target
  // (0, 0) keeps its zero. Targets 1 and 2 get source pixels 1 and 2.
  EXPECT_EQ(ReadPixel(dst, 0, 0), 0u);
  EXPECT_EQ(ReadPixel(dst, 1, 0), 1u);
  EXPECT_EQ(ReadPixel(dst, 2, 0), 2u);
}

TEST(ImageDataConvert, SubByteSourcesHonourTheRectangle) {
  ImageData src, dst;
  ASSERT_TRUE(src.CreateData(8, 2, kFormatP1, 0));
  // Bit 7 is pixel 0. 0x21 sets bits 5 and 0, which are pixels 2 and 7, matching the expected row.
  src.GetRow(0)[0] = 0x80;  // pixel 0 of row 0
  src.GetRow(1)[0] = 0x21;  // pixels 2 and 7 of row 1
  ASSERT_TRUE(dst.CreateData(8, 2, kFormatP8, 0));
  ASSERT_TRUE(src.ConvertInto(&dst, false, 0));
  EXPECT_EQ(std::vector<uint8_t>(dst.GetRow(0), dst.GetRow(0) + 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(dst.GetRow(1), dst.GetRow(1) + 8), (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 0, 1}));
  ImageData part;
  ASSERT_TRUE(part.CreateData(2, 1, kFormatP8, 0));
  // The rectangle (2, 1, 2, 1) takes pixels 2 and 3 of row 1, which are 1 and 0, so a start inside
  // a byte is honoured.
  ASSERT_TRUE(src.ConvertInto(&part, false, 0, 2, 1, 2, 1));
  EXPECT_EQ(part.GetRow(0)[0], 1);
  EXPECT_EQ(part.GetRow(0)[1], 0);
}

// row5 is the byte count for 5 pixels, rounded up for sub-byte formats: 4 bits gives 20 bits, so 3
// bytes, and 2 bits gives 10 bits, so 2 bytes. Sub-byte and unknown formats report 0 bytes per
// pixel.
TEST(ImageDataFormat, TableColumns) {
  const struct { int format, bits, bytes, row5; bool alpha; } kRows[] = {
      {1, 8, 1, 5, false},   {2, 16, 2, 10, true}, {3, 15, 2, 10, false}, {4, 16, 2, 10, false},
      {5, 24, 3, 15, false}, {6, 32, 4, 20, false}, {7, 32, 4, 20, true},  {8, 8, 1, 5, true},
      {9, 16, 2, 10, true},  {10, 0, 0, 0, false}, {11, 4, 0, 3, false},  {12, 1, 0, 1, false},
      {13, 2, 0, 2, false},  {0, 0, 0, 0, false},  {14, 0, 0, 0, false},
  };
  for (auto r : kRows) {
    SCOPED_TRACE(r.format);
    EXPECT_EQ(ImageFormatBitsPerPixel(r.format), r.bits);
    EXPECT_EQ(ImageFormatBytesPerPixel(r.format), r.bytes);
    EXPECT_EQ(ImageFormatRowBytes(r.format, 5), r.row5);
    EXPECT_EQ(ImageFormatHasAlpha(r.format), r.alpha);
  }
  // Depths with no format, such as 3 and 0, map to format 0.
  const int kDepths[][2] = {{1, 12}, {2, 13}, {4, 11}, {8, 1}, {15, 3}, {16, 4}, {24, 5}, {32, 6}, {3, 0}, {0, 0}};
  for (auto d : kDepths) EXPECT_EQ(FormatFromDepth(d[0]), d[1]) << d[0];
}

TEST(ImageData, CreateDataAttachAndAddresses) {
  ImageData image;
  // A 2-bit row of 5 pixels needs 10 bits, so 2 bytes, and the palette gets 2^2 = 4 entries.
  ASSERT_TRUE(image.CreateData(5, 3, kFormatP2, 0));
  EXPECT_EQ(image.RowBytes(), 2);
  ASSERT_NE(image.GetPalette(), nullptr);
  EXPECT_EQ(image.GetPalette()->Count(), 4u);
  ASSERT_TRUE(image.CreateData(10, 4, kFormatR8G8B8, 40));
  EXPECT_EQ(image.GetPitch(), 40);
  // An explicit pitch of 40 is kept, so 4 rows take 160 bytes. A format without indices drops the
  // palette.
  EXPECT_EQ(image.DataSize(), 160u);
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(image.GetRow(2), image.GetData() + 80);
  // A row index past the last row, or a negative x, is answered with the start of the buffer
  // rather than an address outside it.
  EXPECT_EQ(image.GetRow(4), image.GetData());
  // Row 1 starts at byte 40, and x 3 at 3 bytes per pixel adds 9, giving 49.
  EXPECT_EQ(image.GetPixelAddress(3, 1), image.GetData() + 49);
  EXPECT_EQ(image.GetPixelAddress(-1, 1), image.GetData());
  // CreateData zero-fills the whole buffer, including the padding between rows.
  for (uint8_t* p = image.GetData(); p < image.GetData() + image.DataSize(); ++p) ASSERT_EQ(*p, 0);

  uint8_t outside[64] = {};
  // Attaching borrows the caller's buffer. A pitch of 0 is computed from the format: 8 P4 pixels
  // take 4 bytes.
  image.Attach(8, 2, 0, kFormatP4, outside);
  EXPECT_FALSE(image.OwnsData());
  EXPECT_EQ(image.GetPitch(), 4);
  // Row 1 starts at byte 4, and x 5 is in byte 5 / 2 = 2 of the row, giving byte 6.
  EXPECT_EQ(image.GetPixelAddress(5, 1), outside + 6);

  LogCapture log;
  ImageData tooNarrow;
  // 10 pixels at 4 bytes need 40 bytes per row, more than the pitch of 8, so creation fails.
  // LogCapture keeps the logged failure out of the test output.
  EXPECT_FALSE(tooNarrow.CreateData(10, 2, kFormatX8R8G8B8, 8));
}

TEST(ImageData, CopyTakesRowBytesPaletteAndKey) {
  ImageData src;
  ASSERT_TRUE(src.CreateData(3, 2, kFormatP8, 16));
  src.GetPalette()->SetColor(7, 1, 2, 3);
  src.SetKeyColor(0x123456);
  src.GetRow(1)[2] = 7;
  // The copy takes the pixel rows but packs them: pitch 16 becomes the 3 bytes a row needs. It
  // gets its own palette object with the same colours, and the key colour.
  ImageData copy(src);
  EXPECT_EQ(copy.GetPitch(), 3);
  EXPECT_EQ(copy.GetRow(1)[2], 7);
  EXPECT_EQ(copy.GetKeyColor(), 0x123456u);
  ASSERT_NE(copy.GetPalette(), src.GetPalette());
  EXPECT_EQ(copy.GetPalette()->GetRGB(7), 0x010203u);
}

TEST(ImageDataConvertSelf, NoOpsAndFailures) {
  // Converting to the same format without a key returns true and keeps the buffer pointer, so no
  // new buffer is made.
  for (int format : {kFormatA4R4G4B4, kFormatR8G8B8}) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(4, 4, format, 0));
    uint8_t* before = image.GetData();
    EXPECT_TRUE(image.ConvertSelfTo(format, 0, false, 0));
    EXPECT_EQ(image.GetData(), before);
  }
  LogCapture log;
  ImageData image;
  ASSERT_TRUE(image.CreateData(4, 4, kFormatA4R4G4B4, 0));
  uint8_t* before = image.GetData();
  // A keyed A4R4G4B4 -> A4R4G4B4 conversion is not in the table. ConvertSelfTo reports the failed
  // ConvertInto line and then its own line with the keyed flag and the key in hex, and it leaves
  // the buffer and the format as they were.
  EXPECT_FALSE(image.ConvertSelfTo(kFormatA4R4G4B4, 0, true, 0x123));
  EXPECT_TRUE(log.Contains("ImageData::ConvertInto missing conversion code from 9 to 9"));
  EXPECT_TRUE(log.Contains("ImageData::ConvertSelfTo Unsupported Conversion 9 to 9 (1,123).\n"));
  EXPECT_EQ(image.GetData(), before);
  EXPECT_EQ(image.GetFormat(), kFormatA4R4G4B4);
}

TEST(ImageDataConvertSelf, RectangleKeyAndPalette) {
  ImageData image;
  ASSERT_TRUE(image.CreateData(100, 50, kFormatR8G8B8, 0));
  // Byte 2 of a 24-bit pixel is the red channel, as the 0xFFEE0000 expected after widening to
  // X8R8G8B8 shows.
  image.GetPixelAddress(10, 10)[2] = 0xEE;
  // The rectangle (10, 10, 20, 5) becomes the whole new image, with source (10, 10) at (0, 0). The
  // new key colour replaces the old one, and the image owns its new buffer.
  ASSERT_TRUE(image.ConvertSelfTo(kFormatX8R8G8B8, 0, false, 0x777, 10, 10, 20, 5));
  EXPECT_EQ(image.GetWidth(), 20);
  EXPECT_EQ(image.GetHeight(), 5);
  EXPECT_EQ(image.GetKeyColor(), 0x777u);
  EXPECT_TRUE(image.OwnsData());
  EXPECT_EQ(ReadPixel(image, 0, 0), 0xFFEE0000u);

  // A 4-bit picture widened to 8-bit indices keeps its colours.
  ImageData nibbles;
  // P4 -> P8 writes each nibble as a byte index and carries the palette over, so the high nibble 5
  // of 0x50 becomes index 5 with colour 0x090807.
  ASSERT_TRUE(nibbles.CreateData(2, 1, kFormatP4, 0));
  nibbles.GetPalette()->SetColor(5, 9, 8, 7);
  nibbles.GetRow(0)[0] = 0x50;
  ASSERT_TRUE(nibbles.ConvertSelfTo(kFormatP8, 0, false, 0));
  EXPECT_EQ(nibbles.GetRow(0)[0], 5);
  ASSERT_NE(nibbles.GetPalette(), nullptr);
  EXPECT_EQ(nibbles.GetPalette()->GetRGB(5), 0x090807u);
}

}  // namespace

namespace {

// The conversions the renderer meets most, as plain per-pixel rules: the fast row routines
// must give the same bytes for every width, start and target position.
uint32_t ReferencePixel(int from, const ImageData& src, int x, int y, uint32_t before) {
  // For P8 the palette supplies the colour and the target's fourth byte is kept. 565 widens with
  // truncation under 0xFF, R8G8B8 gains 0xFF on top, and a 32-bit source is copied as it is.
  const uint32_t p = ReadPixel(src, x, y);
  switch (from) {
    case kFormatP8: return (before & 0xFF000000u) | src.GetPalette()->GetRGB(p);
    case kFormatR5G6B5:
      return 0xFF000000u | ((p >> 11) * 255 / 31) << 16 | ((p >> 5 & 63) * 255 / 63) << 8 | (p & 31) * 255 / 31;
    case kFormatR8G8B8: return 0xFF000000u | p;
    default: return p;
  }
}

TEST(ImageDataConvert, FastRowsMatchThePerPixelRuleAtEveryWidthAndOffset) {
  uint32_t seed = 12345;
  // A fixed-seed linear congruential generator gives the same random bytes on every run, so a
  // failure repeats.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int from : {kFormatP8, kFormatR5G6B5, kFormatR8G8B8, kFormatA8R8G8B8}) {
    // The widths sit on and either side of 8, 16, 32 and 64 pixels, so every row length is tested
    // with whole blocks followed by a remainder.
    for (int width : {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 47, 61, 64, 65, 129}) {
      for (int x : {0, 1, 3}) {
        for (int shift : {0, 2}) {  // the rectangle starts `shift` earlier: left of the source for x < 2
          SCOPED_TRACE(testing::Message() << "from " << from << " width " << width << " x " << x << " shift " << shift);
          ImageData src, dst;
          ASSERT_TRUE(src.CreateData(width + x, 2, from, 0));
          for (int y = 0; y < 2; ++y)
            for (int i = 0; i < src.RowBytes(); ++i) src.GetRow(y)[i] = static_cast<uint8_t>(next() >> 24);
          if (Palette* palette = src.GetPalette())
            for (uint32_t i = 0; i < palette->Count(); ++i)
              palette->SetColor(i, uint8_t(next() >> 24), uint8_t(next() >> 24), uint8_t(next() >> 24));
          // The target is `shift` pixels wider than the width. A rectangle that starts left of the
          // source still has room for every pixel it places.
          ASSERT_TRUE(dst.CreateData(width + shift, 2, kFormatX8R8G8B8, 0));
          for (int y = 0; y < 2; ++y)
            for (int i = 0; i < dst.RowBytes(); ++i) dst.GetRow(y)[i] = static_cast<uint8_t>(next() >> 24);
          // A copy of the random target taken before the conversion. Pixels with no source must
          // still equal it afterwards.
          ImageData before(dst);
          // With x 0 and shift 2 the rectangle starts at -2, so the first two target pixels
          // receive nothing and the rest come from source 0 onward.
          ASSERT_TRUE(src.ConvertInto(&dst, false, 0, x - shift, 0, width + shift, 2));
          for (int y = 0; y < 2; ++y) {
            for (int t = 0; t < width + shift; ++t) {
              const uint32_t old = ReadPixel(before, t, y);
              const int sx = x - shift + t;  // the source pixel that lands on target pixel t
              const uint32_t expected = sx < 0 ? old : ReferencePixel(from, src, sx, y, old);
              ASSERT_EQ(ReadPixel(dst, t, y), expected) << "pixel " << t << " row " << y;
            }
          }
        }
      }
    }
  }
}

// Paletted rows into X8R8G8B8 on the portable routine and, where the processor has them, on
// the wider one: the whole target (rows, the bytes between them and the pixels outside the
// rectangle) must come out as a per-pixel copy through the palette that keeps each target
// pixel's fourth byte makes it. Widths go either side of the 8- and 64-pixel steps, and odd
// pitches leave rows unaligned.
TEST(ImageDataConvert, PaletteRowsMatchThePerPixelCopyOnEveryRoutine) {
  struct Layout {
    int width, srcX, srcPitchPad, dstX, dstPitchPad;
  };
  // Each layout gives the width copied, the start in the source, the start in the target, and the
  // extra bytes added to each pitch. Odd pads leave row starts unaligned.
  static const Layout kLayouts[] = {
      {1, 0, 0, 0, 0},    {5, 3, 1, 1, 3},     {63, 0, 0, 0, 0},   {64, 0, 0, 0, 0},  {64, 1, 7, 0, 1},
      {65, 0, 3, 2, 5},   {127, 5, 0, 1, 0},   {128, 0, 0, 0, 12}, {129, 7, 9, 3, 7}, {191, 2, 1, 0, 2},
      {257, 0, 0, 5, 3},  {800, 0, 0, 0, 0},   {801, 1, 5, 1, 9},
  };
  uint32_t seed = 777;
  auto next = [&] { return static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24); };
  bool wideRows[] = {false, true};
  for (bool wide : wideRows) {
    // The wide routine is switched globally and skipped where the processor lacks it.
    if (wide && !ImageConvertWideRowsSupported()) continue;
    ImageConvertUseWideRows(wide);
    for (const Layout& l : kLayouts) {
      SCOPED_TRACE(testing::Message() << "wide " << wide << " width " << l.width << " src x " << l.srcX << " dst x "
                                      << l.dstX << " pads " << l.srcPitchPad << "/" << l.dstPitchPad);
      constexpr int kRows = 3;
      ImageData src, dst;
      // The target is 2 pixels wider than the rectangle needs, so pixels to the right of it must
      // stay untouched.
      const int srcWidth = l.srcX + l.width, dstWidth = l.dstX + l.width + 2;
      ASSERT_TRUE(src.CreateData(srcWidth, kRows, kFormatP8, srcWidth + l.srcPitchPad));
      ASSERT_TRUE(dst.CreateData(dstWidth, kRows, kFormatX8R8G8B8, 4 * dstWidth + l.dstPitchPad));
      for (size_t i = 0; i < src.DataSize(); ++i) src.GetData()[i] = next();
      for (uint32_t i = 0; i < src.GetPalette()->Count(); ++i) src.GetPalette()->SetColor(i, next(), next(), next());
      for (size_t i = 0; i < dst.DataSize(); ++i) dst.GetData()[i] = next();

      // The rectangle starts dstX pixels left of srcX; where that is left of the source, the
      // target shifts right instead.
      const int fromX = l.srcX - l.dstX, count = l.dstX + l.width;
      // The expected bytes start as the whole random target, so padding, pixels outside the
      // rectangle and every fourth byte must come out unchanged. For layout {65, 0, 3, 2, 5},
      // fromX is -2 and count 67, so target pixels 0 and 1 are skipped.
      std::vector<uint8_t> expected(dst.GetData(), dst.GetData() + dst.DataSize());
      for (int y = 0; y < kRows; ++y) {
        for (int t = 0; t < count; ++t) {
          if (fromX + t < 0) continue;
          // Bytes 0 to 2 of each target pixel take the palette colour's low, middle and high
          // bytes. Byte 3 is left as it was.
          uint8_t* pixel = expected.data() + size_t(y) * dst.GetPitch() + 4 * size_t(t);
          const uint32_t rgb = src.GetPalette()->GetRGB(src.GetRow(y)[fromX + t]);
          pixel[0] = static_cast<uint8_t>(rgb);
          pixel[1] = static_cast<uint8_t>(rgb >> 8);
          pixel[2] = static_cast<uint8_t>(rgb >> 16);
        }
      }
      ASSERT_TRUE(src.ConvertInto(&dst, false, 0, fromX, 0, count, kRows));
      EXPECT_EQ(std::vector<uint8_t>(dst.GetData(), dst.GetData() + dst.DataSize()), expected);
    }
  }
  // The wide-row switch is global, so it is set back on here. Tests that run afterwards then see
  // it on, whatever the last loop pass set.
  ImageConvertUseWideRows(true);
}

}  // namespace
