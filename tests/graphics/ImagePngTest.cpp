// PNG reading, against files made here with libpng across colour types and depths.
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/graphics/ImageFileFormats.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// colorType and depth come first, so {type, depth} leaves a 3 x 2 image with no tRNS and no
// interlacing.
struct PngLayout {
  int colorType, depth;
  int width = 3, height = 2;
  bool trns = false;
  bool interlaced = false;
};

// libpng write callback: the io pointer is the std::string given to png_set_write_fn, and each
// block is appended to it.
void AppendBytes(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// Nothing to flush when writing into a string.
void NoFlush(png_structp) {}

// Samples per pixel; grey and palette images have one.
int Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// Sample s of pixel (x, y): small values that fit every depth.
int Sample(const PngLayout& s, int x, int y, int c) { return ((x + 2 * y + c) % 4) & ((1 << s.depth) - 1); }

std::string MakePng(const PngLayout& s) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on any error; the empty string tells the caller, and each test asserts
  // it is not empty.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
  // A 1-bit index can only address 2 entries; other depths get 4, enough for sample values 0 to 3.
  if (s.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, s.depth == 1 ? 2 : 4);
  png_byte alphas[4] = {0, 128, 255, 64};
  png_color_16 grey{};
  grey.gray = 1;
  // Palette images get one alpha per entry; grey images instead mark grey value 1 as the
  // transparent colour.
  if (s.trns) png_set_tRNS(png, info, alphas, 4, s.colorType == PNG_COLOR_TYPE_PALETTE ? nullptr : &grey);
  png_write_info(png, info);
  const int channels = Channels(s.colorType);
  // Rounds bits up to whole bytes: 3 grey pixels of 2 bits are 6 bits, one byte; 3 RGB pixels of
  // 16 bits are 18 bytes.
  const size_t rowBytes = (size_t(s.width) * channels * s.depth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(s.height, std::vector<png_byte>(rowBytes));
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const int v = Sample(s, x, y, c);
        const size_t bit = (size_t(x) * channels + c) * s.depth;
        // 16-bit samples are big-endian, so v goes in the high byte and 0x80 in the low byte.
        if (s.depth == 16) {
          rows[y][bit / 8] = static_cast<png_byte>(v);
          rows[y][bit / 8 + 1] = 0x80;
        } else {
          // Packs samples from the most significant bit down: at depth 2, pixel 1 starts at bit 2
          // and is shifted left by 8 - 2 - 2 = 4.
          rows[y][bit / 8] |= static_cast<png_byte>(v << (8 - s.depth - bit % 8));
        }
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::unique_ptr<FrameList> ReadPng(const std::string& bytes) {
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  return std::unique_ptr<FrameList>(PNGFormat().Read(in));
}

TEST(ImagePng, ColourTypesAndDepths) {
  // Grey and RGB at 16 bits come back at 8 bits per channel; tRNS turns a palette into A8R8G8B8
  // with a mask, and grey with tRNS stays P8 but gains a mask; the last case is interlaced at 9 x
  // 9.
  const struct { PngLayout layout; int format; bool mask; } kCases[] = {
      {{PNG_COLOR_TYPE_GRAY, 1}, kFormatP1, false},      {{PNG_COLOR_TYPE_GRAY, 2}, kFormatP2, false},
      {{PNG_COLOR_TYPE_GRAY, 4}, kFormatP4, false},      {{PNG_COLOR_TYPE_GRAY, 8}, kFormatP8, false},
      {{PNG_COLOR_TYPE_GRAY, 16}, kFormatP8, false},     {{PNG_COLOR_TYPE_PALETTE, 1}, kFormatP1, false},
      {{PNG_COLOR_TYPE_PALETTE, 2}, kFormatP2, false},   {{PNG_COLOR_TYPE_PALETTE, 4}, kFormatP4, false},
      {{PNG_COLOR_TYPE_PALETTE, 8}, kFormatP8, false},   {{PNG_COLOR_TYPE_RGB, 8}, kFormatR8G8B8, false},
      {{PNG_COLOR_TYPE_RGB, 16}, kFormatR8G8B8, false},  {{PNG_COLOR_TYPE_GRAY_ALPHA, 8}, kFormatP8, true},
      {{PNG_COLOR_TYPE_RGB_ALPHA, 8}, kFormatA8R8G8B8, true}, {{PNG_COLOR_TYPE_RGB_ALPHA, 16}, kFormatA8R8G8B8, true},
      {{PNG_COLOR_TYPE_PALETTE, 8, 3, 2, true}, kFormatA8R8G8B8, true},
      {{PNG_COLOR_TYPE_PALETTE, 2, 3, 2, true}, kFormatA8R8G8B8, true},
      {{PNG_COLOR_TYPE_GRAY, 8, 3, 2, true}, kFormatP8, true},
      {{PNG_COLOR_TYPE_RGB, 8, 9, 9, false, true}, kFormatR8G8B8, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "colour type " << c.layout.colorType << " depth " << c.layout.depth
                                    << (c.layout.trns ? " tRNS" : "") << (c.layout.interlaced ? " interlaced" : ""));
    const std::string bytes = MakePng(c.layout);
    ASSERT_FALSE(bytes.empty());
    auto list = ReadPng(bytes);
    ASSERT_TRUE(list);
    const ImageData* image = list->Get(0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), c.format);
    EXPECT_EQ(image->GetWidth(), c.layout.width);
    EXPECT_EQ(image->GetHeight(), c.layout.height);
    EXPECT_EQ(list->GetMask(0, 0) != nullptr, c.mask);
  }
}

TEST(ImagePng, PixelsPalettesAndMasks) {
  // Palette, 8 bits: indices as stored, the file's colours.
  auto list = ReadPng(MakePng({PNG_COLOR_TYPE_PALETTE, 8}));
  ASSERT_TRUE(list);
  const ImageData* p8 = list->Get(0, 0);
  // Pixel (1, 1) holds sample (1 + 2) % 4 = 3, kept as the index.
  EXPECT_EQ(p8->GetRow(1)[1], Sample({PNG_COLOR_TYPE_PALETTE, 8}, 1, 1, 0));
  // Entry 2 is {70, 80, 90}, 0x46505A.
  EXPECT_EQ(p8->GetPalette()->GetRGB(2), 0x46505Au);

  // Grey of 2 bits: packed rows, a ramp of c * 255 / 3.
  list = ReadPng(MakePng({PNG_COLOR_TYPE_GRAY, 2}));
  ASSERT_TRUE(list);
  // Row 0 holds samples 0, 1, 2 at 2 bits each, 00 01 10 00, with the last slot unused.
  EXPECT_EQ(list->Get(0, 0)->GetRow(0)[0], 0b00011000);
  // 1 * 255 / 3 is 85, 0x55 in each channel.
  EXPECT_EQ(list->Get(0, 0)->GetPalette()->GetRGB(1), 0x555555u);

  // RGB: red and blue swapped into blue, green, red.
  list = ReadPng(MakePng({PNG_COLOR_TYPE_RGB, 8}));
  ASSERT_TRUE(list);
  // Samples of pixel 1 are red 1, green 2, blue 3; stored blue first, byte 0 is 3 and byte 2 is 1.
  const uint8_t* rgb = list->Get(0, 0)->GetRow(0) + 3;  // pixel 1: samples 1, 2, 3
  EXPECT_EQ(rgb[0], 3);
  EXPECT_EQ(rgb[2], 1);

  // Palette with tRNS: colours of the entries, alpha from the table, mask of the alphas.
  list = ReadPng(MakePng({PNG_COLOR_TYPE_PALETTE, 8, 3, 2, true}));
  ASSERT_TRUE(list);
  const ImageData* argb = list->Get(0, 0);
  // Pixel 1 of row 0 has index 1: entry {40, 50, 60} with alpha 128, stored blue, green, red,
  // alpha.
  const uint8_t* px = argb->GetRow(0) + 4;  // index 1
  EXPECT_EQ(px[0], 60);
  EXPECT_EQ(px[2], 40);
  EXPECT_EQ(px[3], 128);
  EXPECT_EQ(list->GetMask(0, 0)->GetRow(0)[1], 128);
  // Index 0 has alpha 0 in the tRNS table, so its mask byte is 0.
  EXPECT_EQ(list->GetMask(0, 0)->GetRow(0)[0], 0);
}

TEST(ImagePng, DamagedFilesGiveNull) {
  const std::string good = MakePng({PNG_COLOR_TYPE_RGB, 8, 40, 40});
  std::string badCrc = good;
  // The 8-byte signature and 8 bytes of chunk length and type put byte 20 inside IHDR's data, so
  // its CRC no longer matches.
  badCrc[20] ^= 0x55;  // inside IHDR
  std::string badData = good;
  // Flips every seventh byte from 60 on, leaving the last 20 bytes untouched.
  for (size_t i = 60; i < badData.size() - 20; i += 7) badData[i] ^= 0x33;
  // A file this small must still be refused for its 20000-pixel width.
  const std::string huge = MakePng({PNG_COLOR_TYPE_GRAY, 1, 20000, 1});
  LogCapture log;
  for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, 8), good.substr(0, 30), badCrc,
                                   badData, huge}) {
    EXPECT_EQ(ReadPng(bytes), nullptr) << bytes.size();
  }
}

TEST(ImagePng, LoadsByNameThroughTheRegistry) {
  TempFolder folder;
  const std::string path = folder.Write("splash.PNG", MakePng({PNG_COLOR_TYPE_RGB_ALPHA, 8}));
  // The extension check ignores case, accepting .PNG; .pn is refused.
  EXPECT_TRUE(PNGFormat().CanLoad(path));
  EXPECT_FALSE(PNGFormat().CanLoad(folder.File("splash.pn")));
  CFormat* used = nullptr;
  std::unique_ptr<ImageData> image(ImageLoader::Instance().Load(path, &used));
  ASSERT_TRUE(image);
  EXPECT_EQ(used, &PNGFormat());
  EXPECT_EQ(image->GetFormat(), kFormatA8R8G8B8);
  // PNG reads only: saving is refused.
  EXPECT_FALSE(PNGFormat().CanSave(image.get()));
  EXPECT_FALSE(PNGFormat().Save(folder.File("x.png"), image.get(), nullptr));
}

}  // namespace
