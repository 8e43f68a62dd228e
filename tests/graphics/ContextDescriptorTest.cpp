// The software pixel context: buffer operations, clipping, pixels and area copies per depth.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/LegacyImage.h"
#include "support/LogCapture.h"

namespace {

// A descriptor with no buffer is not ready, and PutPixel on it writes nothing.
TEST(ContextDescriptor, BufferOperationsSetDepthPitchAndClip) {
  ContextDescriptor fresh;
  EXPECT_FALSE(fresh.IsReady());
  fresh.PutPixel(0, 0, 1);  // no data, not ready: nothing happens
  EXPECT_EQ(fresh.GetPixel(0, 0), 0u);

  ContextDescriptor c;
  ASSERT_TRUE(c.CreateData(100, 10, kFormatR8G8B8, 400));
  // The pitch comes out as 100 pixels times 3 bytes, 300, not the 400 passed; the clip edges are
  // inclusive, width and height minus one.
  EXPECT_EQ(c.GetPitch(), 300);
  EXPECT_EQ(c.RowBytes(), 300);
  EXPECT_EQ(c.Depth(), 24);
  EXPECT_EQ(c.ClipRight(), 99);
  EXPECT_EQ(c.ClipBottom(), 9);

  static uint8_t buffer[1024 * 2];
  ContextDescriptor a;
  a.Attach(256, 2, 1024, kFormatX8R8G8B8, buffer);
  EXPECT_EQ(a.GetPitch(), 1024);
  EXPECT_TRUE(a.IsReady());

  const struct { int format, depth; bool routines; } kDepths[] = {
      {kFormatA1R5G5B5, 16, true}, {kFormatX1R5G5B5, 15, true}, {kFormatA4R4G4B4, 16, true}, {kFormatA8, 8, true},
      {kFormatP1, 1, true},        {kFormatP2, 2, false},       {kFormatNone, 0, false},
  };
  // Each format maps to a depth. P2 and no format get no row routines, yet AreaBlend is set for
  // every format listed.
  for (auto d : kDepths) {
    ContextDescriptor x;
    ASSERT_TRUE(x.CreateData(8, 2, d.format, 0));
    EXPECT_EQ(x.Depth(), d.depth) << d.format;
    EXPECT_EQ(x.Routines().CopyRow != nullptr, d.routines) << d.format;
    EXPECT_NE(x.Routines().AreaBlend, nullptr);
  }
}

TEST(ContextDescriptor, PixelsPerDepth) {
  const struct { int format; uint32_t color, stored; } kCases[] = {
      {kFormatX1R5G5B5, 0xFF0000, 0x7C00}, {kFormatR5G6B5, 0x00FF00, 0x07E0}, {kFormatR8G8B8, 0xAB123456, 0x123456},
      {kFormatX8R8G8B8, 0xAB123456, 0xAB123456},
  };
  // PutPixel packs 0xRRGGBB into the format: full red becomes the 5-bit field 0x7C00 and full
  // green the 6-bit field 0x07E0; 24 bits drop the top byte and 32 bits keep it.
  for (auto c : kCases) {
    ContextDescriptor ctx;
    ASSERT_TRUE(ctx.CreateData(3, 3, c.format, 0));
    ctx.PutPixel(1, 2, c.color);
    EXPECT_EQ(ctx.GetDirectPixel(1, 2), c.stored) << c.format;
    EXPECT_EQ(ctx.GetDirectPixel(0, 2), 0u);
  }
  ContextDescriptor w;
  ASSERT_TRUE(w.CreateData(2, 1, kFormatR5G6B5, 0));
  w.PutDirectPixel(0, 0, 0x0020);
  // Reading back expands the 6-bit green value 1 by 255/63 in integer arithmetic, which is 4,
  // giving 0x400.
  EXPECT_EQ(w.GetPixel(0, 0), uint32_t(255 / 63) << 8);

  // Palette depths: the nearest entry; without a palette index 0.
  ContextDescriptor p;
  ASSERT_TRUE(p.CreateData(4, 1, kFormatP8, 0));
  p.GetPalette()->SetColor(5, 250, 0, 0);
  // PutPixel picks the nearest palette entry, 5, and GetPixel returns that entry's colour,
  // 0xFA0000, rather than the colour written.
  p.PutPixel(2, 0, 0xFF0000);
  EXPECT_EQ(p.GetDirectPixel(2, 0), 5u);
  EXPECT_EQ(p.GetPixel(2, 0), 0xFA0000u);
  p.SetPalette(nullptr);
  p.PutDirectPixel(1, 0, 9);
  // With no palette, PutPixel stores index 0 over the 9 written directly, and GetPixel reads 0.
  p.PutPixel(1, 0, 0xFF0000);
  EXPECT_EQ(p.GetDirectPixel(1, 0), 0u);
  EXPECT_EQ(p.GetPixel(1, 0), 0u);

  ContextDescriptor bits;
  ASSERT_TRUE(bits.CreateData(10, 1, kFormatP1, 0));
  // One bit per pixel, first pixel in the high bit: pixel 9 is bit 0x40 of byte 1, and the value 7
  // is stored as 1.
  bits.PutDirectPixel(9, 0, 7);
  EXPECT_EQ(bits.GetData()[1], 0x40);
  EXPECT_EQ(bits.GetDirectPixel(9, 0), 1u);
  ContextDescriptor nib;
  ASSERT_TRUE(nib.CreateData(3, 1, kFormatP4, 0));
  // Two pixels per byte, the first in the high nibble, so pixel 1 lands in the low nibble.
  nib.PutDirectPixel(1, 0, 0xC);
  EXPECT_EQ(nib.GetData()[0], 0x0C);

  LogCapture log;
  ContextDescriptor two;
  ASSERT_TRUE(two.CreateData(4, 1, kFormatP2, 0));
  // Depth 2 has no direct accessors: the write is dropped, the read gives 0, and both log the
  // depth.
  two.PutDirectPixel(0, 0, 1);
  EXPECT_EQ(two.GetDirectPixel(0, 0), 0u);
  EXPECT_TRUE(log.Contains("ContextDescriptor::PutDirectPixel unsupported depth 2\n"));
  EXPECT_TRUE(log.Contains("ContextDescriptor::GetDirectPixel unsupported depth 2\n"));
  two.PutPixel(0, 0, 0xFFFFFF);  // no routines: nothing, no crash
  two.HLine(0, 3, 0, 0xFFFFFF);
}

TEST(ContextDescriptor, ClipLimitsPixelsAndHLineStaysInTheBuffer) {
  ContextDescriptor c;
  ASSERT_TRUE(c.CreateData(8, 2, kFormatP8, 0));
  c.SetClip(2, 0, 5, 1);
  // The clip spans x 2 to 5. PutDirectPixel ignores it, while GetPixel and PutPixel outside it
  // read 0 and write nothing.
  c.PutDirectPixel(1, 0, 3);
  EXPECT_EQ(c.GetPixel(1, 0), 0u);  // outside the clip
  c.PutPixel(1, 0, 0xFFFFFF);
  EXPECT_EQ(c.GetDirectPixel(1, 0), 3u);
  c.GetPalette()->SetColor(4, 255, 255, 255);
  // HLine is clamped to the buffer's 8 pixels, not to the clip, since pixels 0 and 1 change too.
  c.HLine(-5, 100, 1, 0xFFFFFF);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(c.GetDirectPixel(x, 1), 4u) << x;

  ContextDescriptor n;
  ASSERT_TRUE(n.CreateData(5, 1, kFormatP4, 0));
  n.GetPalette()->SetColor(7, 255, 255, 255);
  // At 4 bits a pixel, pixels 0 to 4 fill bytes 0 and 1 and the high nibble of byte 2, leaving its
  // low nibble 0.
  n.HLine(0, 4, 0, 0xFFFFFF);
  EXPECT_EQ(n.GetData()[0], 0x77);
  EXPECT_EQ(n.GetData()[2], 0x70);
}

TEST(CopyArea, ClipsToSourceAndTarget) {
  ContextDescriptor src, dst;
  ASSERT_TRUE(src.CreateData(10, 10, kFormatX8R8G8B8, 0));
  ASSERT_TRUE(dst.CreateData(20, 20, kFormatX8R8G8B8, 0));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) src.PutDirectPixel(x, y, uint32_t(100 + y * 10 + x));
  // A source rectangle starting at -5 is clipped to the source, and the target position moves by
  // the same amount: source (0,0), value 100, lands at (5,5), and source (4,4), value 144, at
  // (9,9).
  CopyArea(src, -5, -5, 10, 10, 0, 0, &dst);
  EXPECT_EQ(dst.GetDirectPixel(5, 5), 100u);
  EXPECT_EQ(dst.GetDirectPixel(9, 9), 144u);
  EXPECT_EQ(dst.GetDirectPixel(10, 10), 0u);
  EXPECT_EQ(dst.GetDirectPixel(4, 5), 0u);

  ContextDescriptor small;
  ASSERT_TRUE(small.CreateData(4, 4, kFormatX8R8G8B8, 0));
  small.SetClip(1, 1, 2, 2);
  // The copy is also clipped to the target's inclusive clip, 1 to 2, so only (1,1) and (2,2)
  // receive the source values 111 and 122.
  CopyArea(src, 0, 0, 10, 10, 0, 0, &small);
  EXPECT_EQ(small.GetDirectPixel(1, 1), 111u);
  EXPECT_EQ(small.GetDirectPixel(2, 2), 122u);
  EXPECT_EQ(small.GetDirectPixel(3, 3), 0u);
  EXPECT_EQ(small.GetDirectPixel(0, 0), 0u);

  // Within one buffer, overlapping downward.
  CopyArea(src, 0, 0, 10, 5, 0, 1, nullptr);
  EXPECT_EQ(src.GetDirectPixel(3, 1), 103u);
  EXPECT_EQ(src.GetDirectPixel(3, 5), 143u);
}

TEST(CopyArea, SubByteRowsCopyEveryPixel) {
  for (int format : {kFormatP1, kFormatP4}) {
    SCOPED_TRACE(format);
    ContextDescriptor src, dst;
    ASSERT_TRUE(src.CreateData(24, 1, format, 0));
    ASSERT_TRUE(dst.CreateData(24, 1, format, 0));
    for (int x = 0; x < 24; ++x) src.PutDirectPixel(x, 0, x % 3 == 0 ? 1 : 0);
    // Source offset 3 and target offset 1 shift pixels within their bytes, so each combination
    // covers a different bit alignment; the pixel after the 20 copied must stay 0.
    for (int from : {0, 3}) {
      for (int to : {0, 1}) {
        std::memset(dst.GetData(), 0, dst.DataSize());
        CopyArea(src, from, 0, 20, 1, to, 0, &dst);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(dst.GetDirectPixel(to + i, 0), src.GetDirectPixel(from + i, 0)) << i;
        EXPECT_EQ(dst.GetDirectPixel(to + 20, 0), 0u);
      }
    }
  }
}

TEST(CopyArea, OtherFormatConvertsTheSourceOrLogs) {
  ContextDescriptor src, dst;
  ASSERT_TRUE(src.CreateData(2, 1, kFormatR8G8B8, 0));
  src.PutPixel(0, 0, 0x123456);
  ASSERT_TRUE(dst.CreateData(2, 1, kFormatX8R8G8B8, 0));
  // A source in another format is converted in place to the target's format before the copy, which
  // also sets the alpha byte to 0xFF.
  CopyArea(src, 0, 0, 2, 1, 0, 0, &dst);
  EXPECT_EQ(src.GetFormat(), kFormatX8R8G8B8);
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0xFF123456u);

  LogCapture log;
  ContextDescriptor nine;
  ASSERT_TRUE(nine.CreateData(2, 1, kFormatA4R4G4B4, 0));
  // When that conversion fails, the log holds both the failure and the format mismatch, with the
  // numbers 9 and 6.
  CopyArea(nine, 0, 0, 2, 1, 0, 0, &dst);
  EXPECT_TRUE(log.Contains("CopyArea: ConvertSelfTo failed"));
  EXPECT_TRUE(log.Contains("Format not matching  (9 != 6)"));
}

TEST(AlphaCopyArea, BlendsEachPixelFromItsOwnSource) {
  ContextDescriptor src, dst;
  ASSERT_TRUE(src.CreateData(4, 1, kFormatR8G8B8, 0));
  ASSERT_TRUE(dst.CreateData(4, 1, kFormatR8G8B8, 0));
  for (int x = 0; x < 4; ++x) src.PutPixel(x, 0, uint32_t(x * 60) << 16);
  // With alpha 128 over a black target each red value becomes x*60*128/255, so 180 gives 90.
  AlphaCopyArea(src, 0, 0, 4, 1, 0, 0, 128, &dst);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.GetPixel(x, 0), uint32_t(x * 60 * 128 / 255) << 16) << x;
  AlphaCopyArea(src, 0, 0, 4, 1, 0, 0, 0, &dst);  // alpha 0 changes nothing
  EXPECT_EQ(dst.GetPixel(3, 0), uint32_t(180 * 128 / 255) << 16);
  AlphaCopyArea(src, 0, 0, 4, 1, 0, 0, 255, &dst);
  EXPECT_EQ(dst.GetPixel(3, 0), 180u << 16);
}

TEST(ContextDescriptor, BlendRoutines) {
  ContextDescriptor src, dst, mask;
  ASSERT_TRUE(src.CreateData(2, 1, kFormatX8R8G8B8, 0));
  ASSERT_TRUE(dst.CreateData(2, 1, kFormatX8R8G8B8, 0));
  ASSERT_TRUE(mask.CreateData(2, 1, kFormatA8, 0));
  src.PutDirectPixel(0, 0, 0x00FF00FF);
  src.PutDirectPixel(1, 0, 0x00FF00FF);
  mask.GetData()[0] = 255;
  mask.GetData()[1] = 0;
  // Mask value 255 copies the pixel fully; mask 0 leaves the target's 0.
  src.MaskBlendRows(0, 0, 2, 1, 0, 0, 255, mask, dst);
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0x00FF00FFu);
  EXPECT_EQ(dst.GetDirectPixel(1, 0), 0u);

  dst.PutDirectPixel(0, 0, 0);
  // Pixels equal to the key are skipped; at level 16, red 0x40 over black lands as 0x20, half of
  // it.
  src.KeyedBlendRows(0, 0, 2, 1, 0, 0, 16, 0xFF00FF, dst);  // both pixels are the key
  EXPECT_EQ(dst.GetDirectPixel(0, 0), 0u);
  src.PutDirectPixel(1, 0, 0x00400000);
  src.KeyedBlendRows(0, 0, 2, 1, 0, 0, 16, 0xFF00FF, dst);
  EXPECT_EQ(dst.GetDirectPixel(1, 0), 0x00200000u);

  ContextDescriptor s15;
  ASSERT_TRUE(s15.CreateData(2, 2, kFormatX1R5G5B5, 0));
  // The fill is clipped to the 2 by 2 buffer, and full white at alpha 255 sets all 15 bits.
  s15.FillBlend(-1, -1, 10, 10, 0xFFFFFF, 255);
  EXPECT_EQ(s15.GetDirectPixel(1, 1), 0x7FFFu);

  // Scaled: a 1 x 1 source blown up to 3 x 3, half of it clipped away.
  ContextDescriptor one, oneMask, big;
  ASSERT_TRUE(one.CreateData(1, 1, kFormatR8G8B8, 0));
  ASSERT_TRUE(oneMask.CreateData(1, 1, kFormatA8, 0));
  ASSERT_TRUE(big.CreateData(4, 4, kFormatR8G8B8, 0));
  one.PutPixel(0, 0, 0x0000FF);
  oneMask.GetData()[0] = 255;
  big.SetClip(0, 0, 1, 1);
  one.ScaledMaskBlit(1, 1, 0, 0, 3, 3, 32, oneMask, big);
  // At level 32 the drawn pixel gets the full source colour, while (2,2), outside the clip, stays
  // 0.
  EXPECT_EQ(big.GetPixel(1, 1), 0x0000FFu);
  EXPECT_EQ(big.GetDirectPixel(2, 2), 0u);
  ContextDescriptor wrongMask;
  ASSERT_TRUE(wrongMask.CreateData(2, 2, kFormatA8, 0));
  big.SetClip(0, 0, 3, 3);
  one.ScaledMaskBlit(1, 1, 0, 0, 4, 4, 32, wrongMask, big);
  // With a 2 by 2 mask that does not match the 1 by 1 source, pixel (3,3) stays 0.
  EXPECT_EQ(big.GetDirectPixel(3, 3), 0u);
}

TEST(ContextDescriptor, AttachImageAndView) {
  legacy::Image image;
  ASSERT_TRUE(image.Create(3, 2, 15, 0, 0x7C00));
  ContextDescriptor c;
  EXPECT_FALSE(c.AttachImage(nullptr, nullptr));
  ASSERT_TRUE(c.AttachImage(&image, nullptr));
  EXPECT_EQ(c.GetFormat(), kFormatX1R5G5B5);
  // A 15-bit image 3 pixels wide has pitch 6, and its key 0x7C00 is reported as the colour
  // 0xFF0000.
  EXPECT_EQ(c.GetPitch(), 6);
  EXPECT_EQ(c.GetKeyColor(), 0xFF0000u);
  c.PutPixel(2, 1, 0xFFFFFF);
  // Pixel (2,1) starts at byte 10, the row offset 6 plus two 2-byte pixels, which holds 0xFF of
  // the stored white.
  EXPECT_EQ(image.data[6 + 4], 0xFF);

  static uint8_t surface[8 * 8 * 4];
  SurfaceView view{surface, 2, 3, 32, 8, 8, 32, 0, 0, 7, 7};
  ContextDescriptor v;
  ASSERT_TRUE(v.AttachView(&view, nullptr));
  EXPECT_TRUE(v.IsReady());
  // The view starts at column 2, row 3 of an 8 by 8 surface, so it is 6 by 5, and its pixel (0,0)
  // is surface byte 3*32 + 2*4.
  EXPECT_EQ(v.GetWidth(), 6);
  EXPECT_EQ(v.GetHeight(), 5);
  v.PutPixel(0, 0, 0x11223344);
  uint32_t at;
  std::memcpy(&at, surface + 3 * 32 + 2 * 4, 4);
  EXPECT_EQ(at, 0x11223344u);
  v.PutPixel(5, 4, 1);  // the view's last pixel is the surface's last
  v.PutPixel(6, 4, 1);  // past it: clipped
  // An offset past the surface's width leaves the descriptor not ready.
  SurfaceView outside{surface, 9, 0, 32, 8, 8, 32, 0, 0, 7, 7};
  ASSERT_TRUE(v.AttachView(&outside, nullptr));
  EXPECT_FALSE(v.IsReady());
}

// A view at an offset is narrower than its surface: each of its rows ends at the surface row's
// end, so a writer that copies RowBytes() per row stays inside the buffer (the surface is
// allocated to the byte, so AddressSanitizer sees any read past it).
TEST(ContextDescriptor, OffsetViewWritesOnlyItsOwnPixels) {
  const struct { const char* name; CFormat* format; } kWriters[] = {{"bmp", &BMPFormat()}, {"kvr", &KVRFormat()}};
  constexpr int kSide = 7, kPitch = kSide * 4;
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    std::vector<uint8_t> surface(size_t(kPitch) * kSide);
    // The bytes get varied values from i*5+1, so a misplaced read shows up in the comparison.
    for (size_t i = 0; i < surface.size(); ++i) surface[i] = static_cast<uint8_t>(i * 5 + 1);
    SurfaceView view{surface.data(), 3, 2, 32, kSide, kSide, kPitch, 0, 0, kSide - 1, kSide - 1};
    ContextDescriptor v;
    ASSERT_TRUE(v.AttachView(&view, nullptr));
    ASSERT_TRUE(v.IsReady());
    // Offset 3 in a 7-pixel row leaves 4 pixels, 16 bytes at 32 bits, and offset 2 leaves 5 rows.
    EXPECT_EQ(v.GetWidth(), 4);
    EXPECT_EQ(v.RowBytes(), 16);

    MemoryStream out;
    ASSERT_TRUE(out.OpenMemory(nullptr, 0, kStreamWrite));
    ASSERT_TRUE(writer.format->Write(out, &v, nullptr));
    const ByteBuffer& file = out.OwnBuffer();
    MemoryStream in(file.Data(), file.Size(), kStreamRead);
    std::unique_ptr<FrameList> back(writer.format->Read(in));
    ASSERT_TRUE(back);
    const ImageData* image = back->Get(0, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 4);
    ASSERT_EQ(image->GetHeight(), 5);
    for (int y = 0; y < 5; ++y) {
      // Row y of the file must match surface row y+2, starting at column 3.
      const uint8_t* expected = surface.data() + size_t(y + 2) * kPitch + 3 * 4;
      for (int x = 0; x < 4 * 4; ++x) {
        if (x % 4 == 3) continue;  // the X byte of format 6 carries nothing
        EXPECT_EQ(image->GetRow(y)[x], expected[x]) << "row " << y << " byte " << x;
      }
    }
  }
}

}  // namespace
