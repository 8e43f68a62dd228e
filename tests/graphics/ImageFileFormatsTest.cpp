// The BMP, KVR and TGA files: round trips, hand-built run-length streams, layouts the engine
// relies on, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/graphics/ImageFileFormats.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::string;

// Appends the low 16 bits of v in little-endian order, low byte first: Put16(b, 0x1234) adds 0x34
// then 0x12.
void Put16(Bytes& b, uint32_t v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }
// Two Put16 calls, low half first, so Put32(b, 0x11223344) adds 44 33 22 11; negative ints passed
// as uint32_t come out in two's complement.
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// Wraps the bytes in a read-mode MemoryStream and takes ownership of whatever Read returns, so a
// refused stream shows up as a null unique_ptr.
std::unique_ptr<FrameList> ReadWith(CFormat& format, const Bytes& bytes) {
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  return std::unique_ptr<FrameList>(format.Read(in));
}

// A picture whose every byte differs, in the given format.
std::unique_ptr<ImageData> Pattern(int format, int w, int h) {
  auto image = std::make_unique<ImageData>();
  EXPECT_TRUE(image->CreateData(w, h, format, 0));
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < image->RowBytes(); ++i) image->GetRow(y)[i] = static_cast<uint8_t>(y * 31 + i * 7 + 1);
  // Only paletted formats get colours; entry i becomes red i, green 255 - i, blue 3i (truncated to
  // 8 bits).
  if (Palette* p = image->GetPalette())
    for (uint32_t i = 0; i < p->Count(); ++i) p->SetColor(i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
  return image;
}

// Builds the 14-byte file header (signature, size 0, reserved 0, data offset) and the 40-byte info
// header (size, width, height, one plane, bits, compression, three zero fields, colours used,
// important colours), 54 bytes in all, which is why the tests put pixels at 54 + palette size.
Bytes BmpHeader(int width, int height, int bits, uint32_t compression, uint32_t colorsUsed, uint32_t dataOffset) {
  Bytes b = "BM";
  Put32(b, 0), Put32(b, 0), Put32(b, dataOffset);
  Put32(b, 40), Put32(b, uint32_t(width)), Put32(b, uint32_t(height));
  Put16(b, 1), Put16(b, bits), Put32(b, compression), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, colorsUsed);
  Put32(b, 0);
  return b;
}

// Builds the 18-byte header: id length, colour map type, image type, first map index, map length,
// map entry bits, x and y origin, width, height, pixel depth and descriptor; 0x20 in the
// descriptor marks top-down rows.
Bytes TgaHeader(int type, int depth, int width, int height, int descriptor, int mapType = 0, int mapLength = 0,
                int mapBits = 0, int idLength = 0) {
  Bytes b;
  b += char(idLength), b += char(mapType), b += char(type);
  Put16(b, 0), Put16(b, mapLength), b += char(mapBits);
  Put16(b, 0), Put16(b, 0), Put16(b, width), Put16(b, height);
  b += char(depth), b += char(descriptor);
  return b;
}

// ---------------------------------------------------------------- round trips

TEST(ImageFiles, WriteReadRoundTripForEveryWritableFormat) {
  TempFolder folder;
  // Each case saves with one format and reloads by path through the shared loader; readsAs differs
  // from the saved format only for KVR, where A8R8G8B8 comes back as X8R8G8B8.
  const struct { CFormat* format; const char* ext; int from, readsAs; } kCases[] = {
      {&BMPFormat(), "bmp", kFormatP8, kFormatP8},           {&BMPFormat(), "bmp", kFormatX1R5G5B5, kFormatX1R5G5B5},
      {&BMPFormat(), "bmp", kFormatR8G8B8, kFormatR8G8B8},   {&BMPFormat(), "bmp", kFormatX8R8G8B8, kFormatX8R8G8B8},
      {&BMPFormat(), "bmp", kFormatP4, kFormatP4},           {&BMPFormat(), "bmp", kFormatP1, kFormatP1},
      {&KVRFormat(), "kvr", kFormatP8, kFormatP8},           {&KVRFormat(), "kvr", kFormatX1R5G5B5, kFormatX1R5G5B5},
      {&KVRFormat(), "kvr", kFormatR5G6B5, kFormatR5G6B5},   {&KVRFormat(), "kvr", kFormatR8G8B8, kFormatR8G8B8},
      {&KVRFormat(), "kvr", kFormatX8R8G8B8, kFormatX8R8G8B8}, {&KVRFormat(), "kvr", kFormatA8R8G8B8, kFormatX8R8G8B8},
      {&TGAFormat(), "tga", kFormatP8, kFormatP8},           {&TGAFormat(), "tga", kFormatX1R5G5B5, kFormatX1R5G5B5},
      {&TGAFormat(), "tga", kFormatR8G8B8, kFormatR8G8B8},   {&TGAFormat(), "tga", kFormatA8R8G8B8, kFormatA8R8G8B8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.ext << " format " << c.from);
    auto image = Pattern(c.from, 13, 5);
    const std::string path = folder.File("picture." + std::string(c.ext));
    ASSERT_TRUE(c.format->CanSave(image.get()));
    ASSERT_TRUE(c.format->Save(path, image.get(), nullptr));
    CFormat* used = nullptr;
    // The loader reports through used which format produced the image, so the test also proves the
    // file was claimed by the format that wrote it.
    std::unique_ptr<ImageData> back(ImageLoader::Instance().Load(path, &used));
    ASSERT_TRUE(back);
    EXPECT_EQ(used, c.format);
    EXPECT_EQ(back->GetFormat(), c.readsAs);
    ASSERT_EQ(back->GetWidth(), 13);
    ASSERT_EQ(back->GetHeight(), 5);
    // Only RowBytes of the source row are compared, so any padding the reader keeps after a row is
    // not checked.
    for (int y = 0; y < 5; ++y)
      EXPECT_EQ(0, std::memcmp(back->GetRow(y), image->GetRow(y), image->RowBytes())) << "row " << y;
    if (image->GetPalette()) {
      ASSERT_NE(back->GetPalette(), nullptr);
      EXPECT_EQ(back->GetPalette()->GetRGB(9), image->GetPalette()->GetRGB(9));
    }
  }
}

TEST(ImageFiles, TgaFromFormat6IsOpaqueAndFromMaskedRgbCarriesTheMask) {
  auto x888 = Pattern(kFormatX8R8G8B8, 3, 2);
  ByteBuffer bytes;
  {
    MemoryStream out(&bytes, kStreamWrite);
    ASSERT_TRUE(TGAFormat().Write(out, x888.get(), nullptr));
  }
  // Offset 16 of the header is the pixel depth: X8R8G8B8 goes out as 32 bits.
  EXPECT_EQ(bytes.Data()[16], 32);
  // Pixel data starts at 18 because there is no id field; offsets 3 and 7 are the alpha bytes of
  // the first two pixels, which the writer sets to 0xFF.
  EXPECT_EQ(bytes.Data()[18 + 3], 0xFF);
  EXPECT_EQ(bytes.Data()[18 + 7], 0xFF);

  auto rgb = Pattern(kFormatR8G8B8, 3, 2);
  ImageData mask;
  ASSERT_TRUE(mask.CreateData(3, 2, kFormatP8, 0));
  mask.GetRow(0)[1] = 0x42;
  ByteBuffer masked;
  {
    MemoryStream out(&masked, kStreamWrite);
    // An R8G8B8 image with a P8 mask is written as 32 bits, each mask byte becoming the alpha of
    // its pixel.
    ASSERT_TRUE(TGAFormat().Write(out, rgb.get(), &mask));
  }
  EXPECT_EQ(masked.Data()[16], 32);
  // Rows go out last first: row 0 is the second stored row.
  const uint8_t* row0 = masked.Data() + 18 + 12;
  // Pixel 1 of row 0 carries the one mask byte set to 0x42; pixel 0 reads alpha 0 from the mask
  // byte left unset.
  EXPECT_EQ(row0[4 + 3], 0x42);
  EXPECT_EQ(row0[3], 0x00);
  // The three colour bytes of pixel 1 come straight from source bytes 3 to 5, in the same order,
  // before the alpha byte.
  EXPECT_EQ(0, std::memcmp(row0 + 4, rgb->GetRow(0) + 3, 3));
}

TEST(ImageFiles, TgaHeaderFieldsOfPalettedWrites) {
  auto withPalette = Pattern(kFormatP8, 2, 2);
  ImageData without;
  // Shares the paletted image's pixels without a palette, so one loop covers both the mapped and
  // the unmapped header.
  without.Attach(2, 2, 0, kFormatP8, withPalette->GetData());
  for (const ImageData* image : {static_cast<const ImageData*>(withPalette.get()), static_cast<const ImageData*>(&without)}) {
    ByteBuffer bytes;
    MemoryStream out(&bytes, kStreamWrite);
    ASSERT_TRUE(TGAFormat().Write(out, image, nullptr));
    const bool map = image->GetPalette() != nullptr;
    EXPECT_EQ(bytes.Data()[1], map ? 1 : 0);
    EXPECT_EQ(bytes.Data()[2], 1);
    EXPECT_EQ(bytes.Data()[9], 1);
    // 768 is 256 map entries of 3 bytes; the four 8-bit pixels follow, and without a palette the
    // map is left out while the image type stays 1.
    EXPECT_EQ(bytes.Size(), 18u + (map ? 768 : 0) + 4);
  }
}

TEST(ImageFiles, KvrFramesAndTypes) {
  TempFolder folder;
  FrameList one;
  one.AddFrame(Pattern(kFormatR8G8B8, 4, 3).release(), nullptr);
  ASSERT_TRUE(KVRFormat().SaveFrames(folder.File("one.kvr"), &one));
  // A one-frame KVR file starts with type byte 1, while the two-frame file starts with 8.
  EXPECT_EQ(TempFolder::Read(folder.File("one.kvr"))[0], 1);
  FrameList two;
  two.AddFrame(Pattern(kFormatP8, 4, 3).release(), nullptr, 250);
  two.AddFrame(Pattern(kFormatP8, 4, 3).release(), nullptr, 500);
  ASSERT_TRUE(KVRFormat().SaveFrames(folder.File("two.kvr"), &two));
  const Bytes anim = TempFolder::Read(folder.File("two.kvr"));
  EXPECT_EQ(anim[0], 8);
  EXPECT_EQ(anim[2], 2);
  EXPECT_EQ(anim[6], 3);
  float delay;
  std::memcpy(&delay, anim.data() + 10, 4);
  // The 250 passed to AddFrame is stored as a float of 0.25 at offset 10.
  EXPECT_FLOAT_EQ(delay, 0.25f);
  EXPECT_FALSE(KVRFormat().SaveFrames(folder.File("x.kvr"), nullptr));

  // Type 7 reads like type 6, palette included; type 5 skips its extra block.
  auto image = Pattern(kFormatP8, 2, 2);
  ByteBuffer six;
  {
    MemoryStream out(&six, kStreamWrite);
    ASSERT_TRUE(KVRFormat().Write(out, image.get(), nullptr));
  }
  Bytes seven(reinterpret_cast<const char*>(six.Data()), six.Size());
  ASSERT_EQ(seven[0], 6);
  // Only the type byte changes; the reader must still find the palette that the type 6 writer put
  // after the pixels.
  seven[0] = 7;
  auto list = ReadWith(KVRFormat(), seven);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Get(0, 0)->GetPalette()->GetRGB(9), image->GetPalette()->GetRGB(9));
  // Keeps the 14 header bytes and the four pixels and drops the palette, then appends a length of
  // 3 and three bytes for type 5 to skip.
  Bytes five = seven.substr(0, 14 + 4);
  five[0] = 5;
  Put32(five, 3);
  five += "abc";
  list = ReadWith(KVRFormat(), five);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Get(0, 0)->GetPalette(), nullptr);

  // A file only read by its name: KVR accepts the first byte, TGA then reads it.
  Bytes tga = TgaHeader(2, 24, 1, 1, 0);
  // The byte that gives TGA a one-byte id field is the same value KVR reads as its type, so KVR's
  // CanLoad accepts the file by its first byte.
  tga[0] = 1;  // identification field of one byte, also KVR type 1
  tga += 'i';
  tga += "\x03\x02\x01";
  const std::string path = folder.Write("looks.tga", tga);
  EXPECT_TRUE(KVRFormat().CanLoad(path));
  // KVR refuses the content, and the loader must go on to TGA rather than stop at the first format
  // that accepted the name.
  EXPECT_EQ(KVRFormat().Load(path), nullptr);
  CFormat* used = nullptr;
  std::unique_ptr<ImageData> read(ImageLoader::Instance().Load(path, &used));
  ASSERT_TRUE(read);
  EXPECT_EQ(used, &TGAFormat());
  // The stored pixel bytes 03 02 01 are kept in file order, so byte 0 is 3.
  EXPECT_EQ(read->GetRow(0)[0], 3);
}

// ---------------------------------------------------------------- BMP specifics

TEST(ImageFiles, BmpRowsPaletteAndBitFields) {
  // 8 bits, colours-used 0: 256 entries before the pixels; negative height: top-down.
  Bytes b = BmpHeader(2, -2, 8, 0, 0, 54 + 1024);
  // Palette entries are 4 bytes (blue, green, red, reserved); entry 255 has blue 255 and red 0,
  // which GetRGB packs as 0x0000FF with red in the high byte.
  for (int i = 0; i < 256; ++i) b += char(i), b += char(0), b += char(255 - i), b += char(0);
  // Each 2-pixel row is padded to 4 bytes; with top-down rows the first stored row is row 0 (1, 2)
  // and the second is row 1 (3, 4).
  b += Bytes("\x01\x02\0\0\x03\x04\0\0", 8);
  auto list = ReadWith(BMPFormat(), b);
  ASSERT_TRUE(list);
  const ImageData* image = list->Get(0, 0);
  EXPECT_EQ(image->GetRow(0)[0], 1);
  EXPECT_EQ(image->GetRow(1)[1], 4);
  EXPECT_EQ(image->GetPalette()->GetRGB(255), 0x0000FFu);

  // 16-bit bit fields with a red mask of 0xF800 are 565 and end as 555.
  Bytes f = BmpHeader(1, 1, 16, 3, 0, 0);
  // Red, green and blue masks follow the info header; with data offset 0 the pixels are expected
  // right after the masks.
  Put32(f, 0xF800), Put32(f, 0x07E0), Put32(f, 0x001F);
  // Red at its 565 maximum 0xF800, then two pad bytes; as 555 full red is 0x7C00.
  Put16(f, 0xF800), Put16(f, 0);
  list = ReadWith(BMPFormat(), f);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Get(0, 0)->GetFormat(), kFormatX1R5G5B5);
  uint16_t pixel;
  std::memcpy(&pixel, list->Get(0, 0)->GetData(), 2);
  EXPECT_EQ(pixel, 0x7C00);

  // A data offset past the palette is honoured.
  Bytes gap = BmpHeader(1, 1, 24, 0, 0, 54 + 6);
  // Six filler bytes sit between the header and the pixels; the offset of 60 must skip them.
  gap += "XXXXXX";
  // One 24-bit pixel plus a pad byte; byte 2 of the row is the third stored byte, 0x0C.
  gap += Bytes("\x0A\x0B\x0C\0", 4);
  list = ReadWith(BMPFormat(), gap);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Get(0, 0)->GetRow(0)[2], 0x0C);
}

TEST(ImageFiles, BmpRunLengthStreams) {
  // RLE8, bottom-up 4 x 3: a run, an absolute run, end of line, a delta, end of bitmap.
  Bytes p8 = BmpHeader(4, 3, 8, 1, 2, 54 + 8);
  p8 += Bytes("\0\0\0\0\0\0\0\0", 8);
  // Bottom-up, so decoding starts on row 2: a run of 2 sevens, then an absolute run 1, 2, 3 with a
  // pad byte, of which 3 falls past the width; end of line moves to row 1; delta (1, 1) jumps to x
  // = 1 of row 0, leaving row 1 zero; the run of 9 fives fills only the 3 pixels left.
  p8 += Bytes("\x02\x07" "\x00\x03\x01\x02\x03\x00" "\x00\x00" "\x00\x02\x01\x01" "\x09\x05" "\x00\x01", 18);
  auto list = ReadWith(BMPFormat(), p8);
  ASSERT_TRUE(list);
  const ImageData* image = list->Get(0, 0);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(2)), 4), Bytes("\x07\x07\x01\x02", 4));
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(1)), 4), Bytes("\x00\x00\x00\x00", 4));
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(0)), 4), Bytes("\x00\x05\x05\x05", 4));  // run clamped

  // RLE4, top-down 5 x 2: alternating nibbles, an absolute run of 3, end of line; no end marker.
  Bytes p4 = BmpHeader(5, -2, 4, 2, 16, 0);
  for (int i = 0; i < 16; ++i) p4 += Bytes("\0\0\0\0", 4);
  // A run of 5 takes nibbles 1, 2, 1, 2, 1, packed as 0x12 0x12 0x10; after end of line the
  // absolute run gives A, B, C; the stream then simply runs out.
  p4 += Bytes("\x05\x12" "\x00\x00" "\x00\x03\xAB\xC0", 8);
  list = ReadWith(BMPFormat(), p4);
  ASSERT_TRUE(list);
  image = list->Get(0, 0);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(0)), 3), Bytes("\x12\x12\x10", 3));
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(1)), 3), Bytes("\xAB\xC0\x00", 3));
}

// ---------------------------------------------------------------- TGA specifics

TEST(ImageFiles, TgaRunLengthColourMapAndRowOrder) {
  // Type 9 with a 24-bit colour map: packets run on across rows; bottom-up.
  Bytes t = TgaHeader(9, 8, 3, 2, 0, 1, 2, 24, 2);
  // The two id bytes must be skipped before the colour map.
  t += "id";
  // Two map entries stored blue, green, red, so entry 1 reads back as 0x605040.
  t += "\x10\x20\x30" "\x40\x50\x60";
  // 0x83 has the run bit set with count 3 + 1; the first three ones fill bottom row 1, and the
  // fourth spills into row 0 ahead of the raw 0 and 1.
  t += Bytes("\x83\x01" "\x01\x00\x01", 5);  // 4 x index 1, then raw 0, 1
  auto list = ReadWith(TGAFormat(), t);
  ASSERT_TRUE(list);
  const ImageData* image = list->Get(0, 0);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(1)), 3), Bytes("\x01\x01\x01", 3));
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(image->GetRow(0)), 3), Bytes("\x01\x00\x01", 3));
  EXPECT_EQ(image->GetPalette()->GetRGB(1), 0x605040u);

  // Type 10, 32 bits, top-down: a run longer than what remains is clamped.
  Bytes r = TgaHeader(10, 32, 2, 1, 0x20);
  // 0xFF is a run of 128 pixels; only the two pixels of the image are written, with the four bytes
  // kept in file order.
  r += Bytes("\xFF\x01\x02\x03\x04", 5);
  list = ReadWith(TGAFormat(), r);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Get(0, 0)->GetFormat(), kFormatA8R8G8B8);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(list->Get(0, 0)->GetRow(0)), 8), Bytes("\x01\x02\x03\x04\x01\x02\x03\x04", 8));

  // A 24-bit image with a colour map skips it by its entry size; 16-bit run-length decodes.
  Bytes m = TgaHeader(2, 24, 1, 1, 0, 1, 2, 32);
  // Two 32-bit map entries, 8 bytes, are skipped because a 24-bit image does not use them.
  m += "12345678";
  m += "\x0A\x0B\x0C";
  list = ReadWith(TGAFormat(), m);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Get(0, 0)->GetRow(0)[0], 0x0A);
  Bytes s = TgaHeader(10, 16, 3, 1, 0);
  // 0x82 repeats the little-endian 16-bit pixel 34 92 three times.
  s += Bytes("\x82\x34\x92", 3);
  list = ReadWith(TGAFormat(), s);
  ASSERT_TRUE(list);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(list->Get(0, 0)->GetRow(0)), 6), Bytes("\x34\x92\x34\x92\x34\x92", 6));
}

// ---------------------------------------------------------------- damaged files

TEST(ImageFiles, DamagedFilesGiveNull) {
  // No palette and a data offset of 0, shared by the header-only and missing-palette cases.
  const Bytes bmp8 = BmpHeader(4, 4, 8, 0, 0, 0);
  // A 14-byte KVR stream with no pixel bytes after it.
  Bytes hugeKvr("\x01\x20\x01\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0", 14);
  // Every case must return null; "bmp height int min" uses the one height whose negation does not
  // fit an int, and "bmp header size past end" overwrites bytes 14 and 15, the start of the info
  // header size.
  const struct { const char* what; CFormat* format; Bytes bytes; } kCases[] = {
      {"empty bmp", &BMPFormat(), ""},
      {"bmp header only", &BMPFormat(), bmp8.substr(0, 30)},
      {"bmp bit count 2", &BMPFormat(), BmpHeader(4, 4, 2, 0, 0, 0) + Bytes(64, '\0')},
      {"bmp unknown compression", &BMPFormat(), BmpHeader(4, 4, 24, 7, 0, 0) + Bytes(64, '\0')},
      {"bmp rle8 on 24 bits", &BMPFormat(), BmpHeader(4, 4, 24, 1, 0, 0) + Bytes(64, '\0')},
      {"bmp width 0", &BMPFormat(), BmpHeader(0, 4, 24, 0, 0, 0) + Bytes(64, '\0')},
      {"bmp height int min", &BMPFormat(), BmpHeader(4, int(0x80000000), 24, 0, 0, 0) + Bytes(64, '\0')},
      {"bmp huge", &BMPFormat(), BmpHeader(100000, 100000, 24, 0, 0, 0)},
      {"bmp pixels missing", &BMPFormat(), BmpHeader(64, 64, 24, 0, 0, 0) + Bytes(100, '\0')},
      {"bmp palette missing", &BMPFormat(), bmp8 + Bytes(10, '\0')},
      {"bmp offset past end", &BMPFormat(), BmpHeader(1, 1, 24, 0, 0, 5000) + Bytes(4, '\0')},
      {"bmp header size past end", &BMPFormat(), [] { Bytes b = BmpHeader(1, 1, 24, 0, 0, 0); b[14] = char(0xF0); b[15] = char(0xFF); return b; }()},
      {"tga shorter than header", &TGAFormat(), TgaHeader(2, 24, 1, 1, 0).substr(0, 17)},
      {"tga depth 12", &TGAFormat(), TgaHeader(2, 12, 1, 1, 0) + Bytes(8, '\0')},
      {"tga width 0", &TGAFormat(), TgaHeader(2, 24, 0, 1, 0) + Bytes(8, '\0')},
      {"tga raw pixels missing", &TGAFormat(), TgaHeader(2, 32, 100, 100, 0) + Bytes(8, '\0')},
      {"tga colour map missing", &TGAFormat(), TgaHeader(1, 8, 2, 2, 0, 1, 256, 24) + Bytes(8, '\0')},
      {"tga id missing", &TGAFormat(), TgaHeader(2, 8, 1, 1, 0, 0, 0, 0, 200)},
      {"kvr short", &KVRFormat(), Bytes("\x01\x18\x01\0\0\0\x02", 7)},
      {"kvr depth 12", &KVRFormat(), Bytes("\x01\x0C\x01\0\0\0\x01\0\x01\0\0\0\0\0....", 18)},
      {"kvr type 3", &KVRFormat(), Bytes("\x03\x18\x01\0\0\0\x01\0\x01\0\0\0\0\0...", 17)},
      {"kvr pixels missing", &KVRFormat(), hugeKvr},
      {"png garbage", &PNGFormat(), "\x89PNG\r\n\x1A\n garbage"},
      {"png wrong signature", &PNGFormat(), "GIF89a..."},
  };
  // Holds the log lines the failing readers write during the loop.
  LogCapture log;
  for (const auto& c : kCases) EXPECT_EQ(ReadWith(*c.format, c.bytes), nullptr) << c.what;
}

TEST(ImageFiles, TruncatedRunLengthStreamsKeepWhatArrived) {
  // A 3 x 1 RLE8 image with one palette entry and data offset 0.
  Bytes bmp = BmpHeader(3, 1, 8, 1, 1, 0);
  bmp += Bytes("\0\0\0\0", 4);
  bmp += Bytes("\x00\x09\x01", 3);  // absolute run of 9 that the file cuts short
  auto list = ReadWith(BMPFormat(), bmp);
  ASSERT_TRUE(list);
  // The absolute run promises 9 bytes but one arrives; the read still succeeds, and that lone byte
  // is not written to the pixel.
  EXPECT_EQ(list->Get(0, 0)->GetRow(0)[0], 0);

  Bytes tga = TgaHeader(10, 24, 4, 1, 0x20);
  // Header 0x01 is a raw packet of 2 pixels: 01 02 03 forms one pixel, and the lone 04 cannot
  // finish the second.
  tga += Bytes("\x01\x01\x02\x03\x04", 5);  // two raw pixels promised, one and a third present
  list = ReadWith(TGAFormat(), tga);
  ASSERT_TRUE(list);
  // Only the complete pixel is kept; the partial one and the rest of the row stay zero.
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(list->Get(0, 0)->GetRow(0)), 6), Bytes("\x01\x02\x03\0\0\0", 6));
}

// Run-length data can at best give 128 pixels per packet of one header byte and one pixel;
// an image larger than that for the bytes present is refused before it is allocated.
TEST(ImageFiles, RunLengthImageBoundedByItsBytes) {
  // One packet is the 0xFF header (run of 128) plus one 3-byte pixel, 4 bytes in all.
  const Bytes run24("\xFF\x01\x02\x03", 4);  // one run packet: 128 pixels of 24 bits
  const struct { const char* what; Bytes bytes; bool accepted; } kCases[] = {
      {"a run fills 128 pixels", TgaHeader(10, 24, 128, 1, 0x20) + run24, true},
      {"129 pixels cannot come from one packet", TgaHeader(10, 24, 129, 1, 0x20) + run24, false},
      {"two packets reach 256", TgaHeader(10, 24, 16, 16, 0x20) + run24 + run24, true},
      {"a tiny file claims a huge 8-bit image", TgaHeader(9, 8, 12937, 2560, 0) + Bytes("\x81\x07", 2), false},
      {"raw pixels are counted before allocating", TgaHeader(2, 8, 12937, 2560, 0) + Bytes(20, '\0'), false},
      {"the id field is not pixel data", TgaHeader(10, 24, 128, 1, 0x20, 0, 0, 0, 4) + run24, false},
  };
  for (const auto& c : kCases) {
    LogCapture log;
    auto list = ReadWith(TGAFormat(), c.bytes);
    EXPECT_EQ(list != nullptr, c.accepted) << c.what;
    // Each refusal must log this exact message.
    if (!c.accepted) { EXPECT_TRUE(log.Contains("CFormatTGA::Load file too short")) << c.what; }
  }
}

// ---------------------------------------------------------------- registry

class FakeFormat : public CFormat {
 public:
  // Claims every path, so the loader always tries this format.
  bool CanLoad(const std::string&) override { return true; }
  bool AcceptsFrameCount(int) override { return false; }
  bool CanSave(const ImageData*) override { return false; }
  std::string GetName() override { return "Fake"; }
  std::string GetFileMask() override { return "*.*"; }
  // Counts each call; with empty set it returns a list with no frames instead of one 1 x 1 image.
  FrameList* Load(const std::string&) override {
    ++loads;
    if (empty) return new FrameList;
    auto* list = new FrameList;
    auto* image = new ImageData;
    image->CreateData(1, 1, kFormatA8, 0);
    list->AddFrame(image, nullptr);
    return list;
  }
  bool SaveFrames(const std::string&, const FrameList*) override { return false; }
  bool Save(const std::string&, const ImageData*, const ImageData*) override { return false; }
  FrameList* Read(Stream&) override { return nullptr; }
  bool Write(Stream&, const ImageData*, const ImageData*) override { return false; }
  int loads = 0;
  bool empty = false;
};

TEST(ImageLoader, RegistryOrderReplacementAndFallThrough) {
  ImageLoader loader;
  std::vector<std::string> names;
  for (auto& [name, format] : loader.Formats()) names.push_back(name);
  // The default loader holds four formats, and Formats lists them in name order.
  EXPECT_EQ(names, (std::vector<std::string>{"BMP Image", "KVR Image", "PNG Image", "TGA Image"}));
  EXPECT_EQ(loader.Find("KVR Image")->GetFileMask(), "*.kvr");

  FakeFormat first, second;
  loader.Register("A", &first);
  // Registering a second format under the same name replaces the first.
  loader.Register("A", &second);
  EXPECT_EQ(loader.Find("A"), &second);
  // A format that accepts but delivers nothing does not end the walk.
  FakeFormat empty;
  empty.empty = true;
  // "0" comes before "A" and the built-in names, so this format is tried first.
  loader.Register("0", &empty);
  CFormat* used = nullptr;
  std::unique_ptr<ImageData> image(loader.Load("anything", &used));
  ASSERT_TRUE(image);
  // The empty format was asked once and skipped; the walk then stopped at "A", so the replaced
  // format was never called.
  EXPECT_EQ(used, &second);
  EXPECT_EQ(empty.loads, 1);
  EXPECT_EQ(first.loads, 0);

  LogCapture log;
  ImageLoader plain;
  // A path that does not exist gives null.
  EXPECT_EQ(plain.Load("/no/such/file.png"), nullptr);
}

TEST(FrameList, TakeAndGet) {
  FrameList list;
  auto* image = new ImageData;
  auto* mask = new ImageData;
  list.AddFrame(image, mask);
  EXPECT_EQ(list.Get(0, 0), image);
  EXPECT_EQ(list.GetMask(0, 0), mask);
  // Indices with no frame or image give null instead of failing.
  EXPECT_EQ(list.Get(1, 0), nullptr);
  EXPECT_EQ(list.Take(0, 1), nullptr);
  // Take hands ownership of the image to the caller and leaves null in its slot.
  std::unique_ptr<ImageData> taken(list.Take(0, 0));
  EXPECT_EQ(taken.get(), image);
  EXPECT_EQ(list.Get(0, 0), nullptr);
  // KVR accepts two frames but not zero; TGA does not accept two.
  EXPECT_TRUE(KVRFormat().AcceptsFrameCount(2));
  EXPECT_FALSE(KVRFormat().AcceptsFrameCount(0));
  EXPECT_FALSE(TGAFormat().AcceptsFrameCount(2));
}

}  // namespace
