// The pixel context's keyed row copies, blends at 15, 16 and 24 bits, lines over sub-byte rows
// and the in-place conversion of a context.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/ContextDescriptor.h"

namespace {

TEST(ContextRoutines, KeyedRowCopySkipsKeyPixelsAtEveryDepth) {
  // Source row A K B K, target filled with T: only A and B arrive. At 24 bits the key is three
  // bytes, so a pixel that differs from it only above them still counts as the key; at 32 bits
  // the whole word counts.
  const struct {
    int format;
    uint32_t a, key, b, target, keyArgument;
  } kCases[] = {
      {kFormatP4, 0x3, 0x9, 0xC, 0x5, 0x9},
      {kFormatP8, 0x11, 0x22, 0x33, 0x44, 0x22},
      {kFormatR5G6B5, 0x1234, 0xF81F, 0x4321, 0x0F0F, 0xF81F},
      {kFormatR8G8B8, 0x102030, 0xFF00FF, 0x405060, 0x0A0B0C, 0x77FF00FF},
      {kFormatX8R8G8B8, 0x10203040, 0x00FF00FF, 0x50607080, 0x0A0B0C0D, 0x00FF00FF},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    ContextDescriptor src, dst;
    ASSERT_TRUE(src.CreateData(4, 1, c.format, 0));
    ASSERT_TRUE(dst.CreateData(5, 1, c.format, 0));
    ASSERT_NE(src.Routines().CopyRowKeyed, nullptr);
    const uint32_t row[4] = {c.a, c.key, c.b, c.key};
    for (int x = 0; x < 4; ++x) src.PutDirectPixel(x, 0, row[x]);
    for (int x = 0; x < 5; ++x) dst.PutDirectPixel(x, 0, c.target);
    src.CopyRowKeyedTo(0, 0, 4, 1, 0, c.keyArgument, dst);
    const uint32_t expected[5] = {c.target, c.a, c.target, c.b, c.target};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.GetDirectPixel(x, 0), expected[x]) << x;
  }

  // A whole-word key with other top bits does not match a 32-bit pixel.
  ContextDescriptor src, dst;
  ASSERT_TRUE(src.CreateData(1, 1, kFormatX8R8G8B8, 0));
  ASSERT_TRUE(dst.CreateData(1, 1, kFormatX8R8G8B8, 0));
  src.PutDirectPixel(0, 0, 0x00FF00FF);
  src.CopyRowKeyedTo(0, 0, 1, 0, 0, 0xFFFF00FF, dst);
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0x00FF00FFu);

  // One bit per pixel has no keyed copy: nothing is written.
  ContextDescriptor bits, bitsTarget;
  ASSERT_TRUE(bits.CreateData(8, 1, kFormatP1, 0));
  ASSERT_TRUE(bitsTarget.CreateData(8, 1, kFormatP1, 0));
  EXPECT_EQ(bits.Routines().CopyRowKeyed, nullptr);
  bits.GetData()[0] = 0xFF;
  bits.CopyRowKeyedTo(0, 0, 8, 0, 0, 0, bitsTarget);
  EXPECT_EQ(bitsTarget.GetData()[0], 0);
}

// White blended over black at 565 with an effective alpha of 128: each channel is widened to
// 8 bits (255), blended to 128 and narrowed back: red and blue 128 * 31 / 255 = 15, green
// 128 * 63 / 255 = 31.
constexpr uint32_t kHalfWhite565 = (15u << 11) | (31u << 5) | 15u;

TEST(ContextRoutines, MaskBlendScalesTheAlphaByTheMaskAndBlendsAtEightBits) {
  const struct {
    int alpha, mask;
    uint32_t expected;
  } kCases[] = {
      {255, 255, 0xFFFF},         // copies
      {255, 0, 0x0000},           // leaves the target
      {255, 128, kHalfWhite565},  // a = 128
      {128, 255, kHalfWhite565},  // a = 128 the other way round
      {0, 255, 0x0000},
  };
  for (const auto& c : kCases) {
    ContextDescriptor src, dst, mask;
    ASSERT_TRUE(src.CreateData(1, 1, kFormatR5G6B5, 0));
    ASSERT_TRUE(dst.CreateData(1, 1, kFormatR5G6B5, 0));
    ASSERT_TRUE(mask.CreateData(1, 1, kFormatA8, 0));
    src.PutDirectPixel(0, 0, 0xFFFF);
    mask.GetData()[0] = static_cast<uint8_t>(c.mask);
    src.MaskBlendRows(0, 0, 1, 1, 0, 0, c.alpha, mask, dst);
    EXPECT_EQ(dst.GetDirectPixel(0, 0), c.expected) << c.alpha << " " << c.mask;
  }
}

TEST(ContextRoutines, KeyedBlendAtSixteenAndTwentyFourBits) {
  // Source: a key pixel and a full-red one; the target starts black. Alpha 255 copies, other
  // values blend at the channel's own width on a 0..255 scale.
  const struct {
    int format, alpha;
    uint32_t key, red, expected;
  } kCases[] = {
      {kFormatR8G8B8, 255, 0x00FF00, 0xFF0000, 0xFF0000},
      {kFormatR8G8B8, 51, 0x00FF00, 0xFF0000, 0x330000},  // 51 * 255 / 255
      {kFormatR5G6B5, 255, 0x00FF00, 0xF800, 0xF800},
      {kFormatR5G6B5, 128, 0x00FF00, 0xF800, 15u << 11},  // 128 * 31 / 255
      {kFormatX1R5G5B5, 128, 0x00FF00, 0x7C00, 15u << 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.format << " alpha " << c.alpha);
    ContextDescriptor src, dst;
    ASSERT_TRUE(src.CreateData(2, 1, c.format, 0));
    ASSERT_TRUE(dst.CreateData(2, 1, c.format, 0));
    src.PutPixel(0, 0, c.key);
    src.PutDirectPixel(1, 0, c.red);
    dst.PutDirectPixel(0, 0, 0x1F);  // must survive: the key pixel is skipped
    src.KeyedBlendRows(0, 0, 2, 1, 0, 0, c.alpha, c.key, dst);
    EXPECT_EQ(dst.GetDirectPixel(0, 0), 0x1Fu);
    EXPECT_EQ(dst.GetDirectPixel(1, 0), c.expected);
  }
}

TEST(ContextRoutines, FillBlendAtSixteenBitsBlendsEachChannelAtItsWidth) {
  ContextDescriptor c;
  ASSERT_TRUE(c.CreateData(3, 2, kFormatR5G6B5, 0));
  c.FillBlend(1, 0, 5, 1, 0xFFFFFF, 128);  // clipped to the context
  EXPECT_EQ(c.GetDirectPixel(0, 0), 0u);
  EXPECT_EQ(c.GetDirectPixel(1, 0), kHalfWhite565);
  EXPECT_EQ(c.GetDirectPixel(2, 0), kHalfWhite565);
  EXPECT_EQ(c.GetDirectPixel(1, 1), 0u);
  // The 32-bit blend leaves the fourth byte alone.
  ContextDescriptor src, dst;
  ASSERT_TRUE(src.CreateData(1, 1, kFormatX8R8G8B8, 0));
  ASSERT_TRUE(dst.CreateData(1, 1, kFormatX8R8G8B8, 0));
  src.PutDirectPixel(0, 0, 0x00FFFFFF);
  dst.PutDirectPixel(0, 0, 0xAB000000);
  src.Routines().BlendPixel(dst.GetData(), src.GetData(), 255);
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0xABFFFFFFu);
}

TEST(ContextRoutines, HLineOverOneBitRowsFillsPartialAndWholeBytesAlike) {
  ContextDescriptor c;
  ASSERT_TRUE(c.CreateData(24, 1, kFormatP1, 0));
  c.GetPalette()->SetColor(1, 255, 255, 255);
  c.HLine(3, 20, 0, 0xFFFFFF);
  EXPECT_EQ(c.GetData()[0], 0x1F);
  EXPECT_EQ(c.GetData()[1], 0xFF);
  EXPECT_EQ(c.GetData()[2], 0xF8);
  // A colour whose nearest entry is black clears the whole run, whatever its lowest bit.
  c.HLine(0, 23, 0, 0x000001);
  EXPECT_EQ(c.GetData()[0], 0);
  EXPECT_EQ(c.GetData()[1], 0);
  EXPECT_EQ(c.GetData()[2], 0);
}

TEST(ContextRoutines, ConvertSelfToChoosesTheNewDepthsRoutinesAndKeepsTheClip) {
  ContextDescriptor c;
  ASSERT_TRUE(c.CreateData(4, 3, kFormatR8G8B8, 0));
  c.SetClip(1, 1, 2, 2);
  c.PutPixel(1, 1, 0x123456);
  ASSERT_TRUE(c.ConvertSelfTo(kFormatX8R8G8B8, 0, false, 0));
  EXPECT_EQ(c.Depth(), 32);
  EXPECT_EQ(c.GetPitch(), 16);
  EXPECT_EQ(c.ClipLeft(), 1);
  EXPECT_EQ(c.ClipTop(), 1);
  EXPECT_EQ(c.ClipRight(), 2);
  EXPECT_EQ(c.ClipBottom(), 2);
  EXPECT_NE(c.Routines().ScaledMaskBlit, nullptr);
  EXPECT_EQ(c.Routines().FillBlend, nullptr);
  EXPECT_EQ(c.GetDirectPixel(1, 1), 0xFF123456u);
  EXPECT_EQ(c.GetPixel(0, 0), 0u);  // outside the kept clip
  c.PutPixel(2, 2, 0xABCDEF);
  EXPECT_EQ(c.GetDirectPixel(2, 2), 0xABCDEFu);

  // A rectangle conversion shrinks the context; the clip then stays inside it.
  ASSERT_TRUE(c.ConvertSelfTo(kFormatR5G6B5, 0, false, 0, 1, 1, 2, 1));
  EXPECT_EQ(c.Depth(), 16);
  EXPECT_EQ(c.GetWidth(), 2);
  EXPECT_EQ(c.GetHeight(), 1);
  EXPECT_LE(c.ClipRight(), 1);
  EXPECT_LE(c.ClipBottom(), 0);
  EXPECT_NE(c.Routines().FillBlend, nullptr);
}

}  // namespace
