// BMP: 1, 4, 8, 16, 24 and 32 bits, RLE8, RLE4 and 16-bit bit fields are read; formats 1, 3,
// 5, 6, 11 and 12 are written (uncompressed, bottom-up).
//
// The information header's own size and the data offset are honoured, an unknown compression
// is refused, palette counts are clamped to the palette, and run-length packets and deltas
// are clamped to the pixels that remain; a stream without its end marker ends at the end of
// the file.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageFileFormats.h"

namespace {

// Reads little-endian values. The top byte is widened to uint32_t before the shift by 24, so a set
// high bit lands in bit 31 of an unsigned value and not in the sign of an int.
inline uint32_t U32At(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
inline uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Maps the stored bit count to an engine format. 16 bits defaults to X1R5G5B5, and Read switches
// to R5G6B5 only when the bit-field masks say so. kFormatNone makes Read refuse the file.
int BmpFormatFromBits(int bits) {
  switch (bits) {
    case 1: return kFormatP1;
    case 4: return kFormatP4;
    case 8: return kFormatP8;
    case 16: return kFormatX1R5G5B5;
    case 24: return kFormatR8G8B8;
    case 32: return kFormatX8R8G8B8;
    default: return kFormatNone;
  }
}

// The reverse mapping, used for writing. A result of 0 marks a format that cannot be written, and
// CanSave and Write both test for it.
int BmpBitsFromFormat(int format) {
  switch (format) {
    case kFormatP1: return 1;
    case kFormatP4: return 4;
    case kFormatP8: return 8;
    case kFormatX1R5G5B5: return 16;
    case kFormatR8G8B8: return 24;
    case kFormatX8R8G8B8: return 32;
    default: return 0;
  }
}

// Places decoded run-length pixels in stored-row order, clamped to the image.
class RleCursor {
 public:
  // x_ and row_ count in stored order, so for a bottom-up image row_ 0 is the image's last row.
  RleCursor(ImageData& image, bool bottomUp) : image_(image), bottomUp_(bottomUp) {}
  bool Done() const { return row_ >= image_.GetHeight(); }
  int Left() const { return image_.GetWidth() - x_; }
  // Pixels past the end of the row or after the last row are dropped; they never wrap to the next
  // row. In 4-bit images an even x takes the high nibble. For example, x_ 3 writes the low nibble
  // of byte 1 and keeps its high nibble.
  void Put(uint32_t index) {
    if (Done() || x_ >= image_.GetWidth()) return;
    uint8_t* row = image_.GetRow(bottomUp_ ? image_.GetHeight() - 1 - row_ : row_);
    if (image_.GetFormat() == kFormatP8) {
      row[x_] = static_cast<uint8_t>(index);
    } else {
      uint8_t& b = row[x_ / 2];
      b = (x_ % 2 == 0) ? static_cast<uint8_t>((b & 0x0F) | (index << 4)) : static_cast<uint8_t>((b & 0xF0) | (index & 15));
    }
    ++x_;
  }
  void EndOfLine() {
    x_ = 0;
    ++row_;
  }
  // x is clamped to the width so Left() never goes negative. dy is not clamped: a row past the
  // height just makes Done() true. Both values come from bytes, so they are never negative.
  void Delta(int dx, int dy) {
    x_ = std::min(x_ + dx, image_.GetWidth());
    row_ += dy;
  }

 private:
  ImageData& image_;
  bool bottomUp_;
  int x_ = 0;
  int row_ = 0;
};

// RLE8 (bits 8) and RLE4 (bits 4): encoded runs, absolute runs padded to 16 bits, end of
// line, end of bitmap, delta.
void DecodeRle(Stream& in, ImageData& image, bool bottomUp, int bits) {
  RleCursor cursor(image, bottomUp);
  uint8_t pair[2];
  // Each packet is two bytes. A nonzero count repeats value count times. A zero count is an
  // escape, where value 0 ends the line, 1 ends the bitmap, 2 is a delta, and a larger value
  // starts an absolute run of that many pixels.
  while (!cursor.Done() && ReadExact(in, pair, 2)) {
    const int count = pair[0], value = pair[1];
    if (count > 0) {
      // A run is cut at the end of the current row. An RLE4 run alternates the high and low nibble
      // of value: count 5 with value 0x12 gives 1,2,1,2,1.
      const int n = std::min(count, cursor.Left());
      for (int i = 0; i < n; ++i) cursor.Put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
      continue;
    }
    if (value == 0) {
      cursor.EndOfLine();
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      uint8_t delta[2];
      if (!ReadExact(in, delta, 2)) return;
      cursor.Delta(delta[0], delta[1]);
    } else {
      // An absolute run takes one byte per pixel in RLE8 and half a byte in RLE4, rounded up, then
      // one pad byte to an even length. For example, RLE4 with value 5 needs 3 bytes and reads 4.
      // The largest case, 255 bytes, pads to 256, which still fits run.
      const int bytes = bits == 8 ? value : (value + 1) / 2;
      uint8_t run[256];
      const int padded = bytes + (bytes & 1);
      if (!ReadExact(in, run, padded)) return;
      // All the padded bytes were read even though only n pixels are placed, so the next packet
      // starts where it should.
      const int n = std::min(value, cursor.Left());
      for (int i = 0; i < n; ++i) cursor.Put(bits == 8 ? run[i] : (i % 2 == 0 ? run[i / 2] >> 4 : run[i / 2] & 15));
    }
  }
}

}  // namespace

// Checks only the two-byte 'BM' signature.
bool CFormatBMP::CanLoad(const std::string& path) {
  FileStream in(path, kStreamRead);
  uint8_t magic[2];
  return in.IsOpen() && ReadExact(in, magic, 2) && magic[0] == 'B' && magic[1] == 'M';
}

bool CFormatBMP::CanSave(const ImageData* image) { return image != nullptr && BmpBitsFromFormat(image->GetFormat()); }

FrameList* CFormatBMP::Load(const std::string& path) { return ReadImageFileWith(*this, path); }

FrameList* CFormatBMP::Read(Stream& in) {
  // The offsets in the file header count from the start of the BMP, which need not be position 0
  // of the stream.
  const uint64_t start = in.Tell();
  uint8_t file[14], info[40];
  if (!ReadExact(in, file, sizeof file) || file[0] != 'B' || file[1] != 'M' || !ReadExact(in, info, sizeof info)) {
    Log("CFormatBMP::Load not a BMP file or too short");
    return nullptr;
  }
  const uint32_t dataOffset = U32At(file + 10);
  const uint32_t headerSize = U32At(info);
  // Width and height are signed 32-bit fields. They are widened to 64 bits so that negating a
  // height of INT32_MIN cannot overflow.
  const int64_t width = static_cast<int32_t>(U32At(info + 4));
  const int64_t rawHeight = static_cast<int32_t>(U32At(info + 8));
  const int bits = U16At(info + 14);
  const uint32_t compression = U32At(info + 16);
  const uint32_t colorsUsed = U32At(info + 32);
  int format = BmpFormatFromBits(bits);
  if (format == kFormatNone) {
    Log("CFormatBMP::Load  biBitCount %d not supported yet.\n", bits);
    return nullptr;
  }
  if (headerSize < 40) {
    Log("CFormatBMP::Load information header of %u bytes not supported", headerSize);
    return nullptr;
  }
  // Bit fields are accepted for 16 and 32 bits, RLE8 only with 8 bits and RLE4 only with 4 bits.
  const bool bitFields = compression == 3 && (bits == 16 || bits == 32);
  const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
  if (compression != 0 && !bitFields && !rle) {
    Log("CFormatBMP::Load compression %u not supported for %d bits", compression, bits);
    return nullptr;
  }
  // A positive height means the rows are stored from the bottom up; a negative one means top down.
  const bool bottomUp = rawHeight > 0;
  const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (!ImageSizeAcceptable(width, height, format)) {
    Log("CFormatBMP::Load refused size %lld x %lld", static_cast<long long>(width), static_cast<long long>(height));
    return nullptr;
  }

  // Bit-field masks follow a 40-byte header and sit inside any longer one: either way right here.
  bool read565 = false;
  if (bitFields) {
    uint8_t masks[12];
    if (!ReadExact(in, masks, sizeof masks)) return nullptr;
    // A red mask of 0xF800 marks 5-6-5 pixels. Any other 16-bit mask is read as 5-5-5.
    read565 = bits == 16 && U32At(masks) == 0xF800;
  }
  const int paletteSize = ImageFormatPaletteSize(format);
  // The palette follows the information header (and the masks after a 40-byte one).
  const uint64_t paletteStart = start + 14 + uint64_t(headerSize) + (bitFields && headerSize == 40 ? 12 : 0);
  if (paletteStart > in.Size() || in.Seek(static_cast<int64_t>(paletteStart), kSeekBegin) < 0) {
    Log("CFormatBMP::Load information header of %u bytes runs past the file", headerSize);
    return nullptr;
  }

  // Uncompressed rows must all be in the file: a file far too short is refused before its
  // image is allocated. (Run-length data may leave pixels out with deltas and end markers, so
  // its size says nothing about the image's.)
  const size_t storedRowBytes = (static_cast<size_t>(ImageFormatRowBytes(format, static_cast<int>(width))) + 3) & ~size_t(3);
  if (!rle && storedRowBytes * size_t(height) > StreamRemaining(in)) {
    Log("CFormatBMP::Load file too short for %lld rows", static_cast<long long>(height));
    return nullptr;
  }

  auto image = std::make_unique<ImageData>();
  if (!image->CreateData(static_cast<int>(width), static_cast<int>(height), read565 ? kFormatR5G6B5 : format, 0)) {
    return nullptr;
  }
  if (paletteSize > 0) {
    // A colour count of 0, or one above the palette size, means the full palette. Entries are
    // stored as blue, green, red, reserved, which is why the bytes are reversed when set.
    uint32_t entries = colorsUsed == 0 || colorsUsed > uint32_t(paletteSize) ? paletteSize : colorsUsed;
    std::vector<uint8_t> raw(size_t(entries) * 4);
    if (!ReadExact(in, raw.data(), raw.size())) {
      Log("CFormatBMP::Load file ends inside the palette");
      return nullptr;
    }
    for (uint32_t i = 0; i < entries; ++i) image->GetPalette()->SetColor(i, raw[4 * i + 2], raw[4 * i + 1], raw[4 * i]);
  }
  // The data offset wins when it points past what was read so far.
  if (dataOffset > 0 && start + dataOffset > in.Tell()) {
    if (start + dataOffset > in.Size() || in.Seek(static_cast<int64_t>(start + dataOffset), kSeekBegin) < 0) {
      Log("CFormatBMP::Load data offset %u lies outside the file", dataOffset);
      return nullptr;
    }
  }

  if (rle) {
    DecodeRle(in, *image, bottomUp, bits);
  } else {
    const size_t rowBytes = static_cast<size_t>(image->RowBytes());
    const size_t stored = (rowBytes + 3) & ~size_t(3);
    // Checked again now that the palette and any seek have been consumed, using the row size of
    // the image actually created.
    if (stored * size_t(height) > StreamRemaining(in)) {
      Log("CFormatBMP::Load file too short for %lld rows", static_cast<long long>(height));
      return nullptr;
    }
    std::vector<uint8_t> row(stored);
    for (int64_t r = 0; r < height; ++r) {
      if (!ReadExact(in, row.data(), stored)) return nullptr;
      // Only rowBytes are copied, so the padding is dropped. Stored row r goes to image row
      // height-1-r when the image is bottom-up.
      std::memcpy(image->GetRow(static_cast<int>(bottomUp ? height - 1 - r : r)), row.data(), rowBytes);
    }
  }
  // Converts a 5-6-5 image to the X1R5G5B5 format that 16 bits otherwise maps to. A failed
  // conversion fails the load.
  if (read565 && !image->ConvertSelfTo(kFormatX1R5G5B5, 0, false, 0)) return nullptr;
  auto* list = new FrameList;
  list->AddFrame(image.release(), nullptr);
  return list;
}

bool CFormatBMP::Write(Stream& out, const ImageData* image, const ImageData*) {
  if (image == nullptr) return false;
  const int bits = BmpBitsFromFormat(image->GetFormat());
  if (bits == 0 || image->GetData() == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
    Log("CFormatBMP::Save cannot write format %d", image->GetFormat());
    return false;
  }
  const int entries = bits <= 8 ? ImageFormatPaletteSize(image->GetFormat()) : 0;
  const uint32_t rowBytes = static_cast<uint32_t>(image->RowBytes());
  const uint32_t stored = (rowBytes + 3) & ~3u;
  // 54 is the 14-byte file header plus the 40-byte information header, and each palette entry
  // takes 4 bytes. An 8-bit image with 256 entries starts its data at 1078.
  const uint32_t dataOffset = 54 + 4 * entries;
  const uint64_t fileSize = dataOffset + uint64_t(stored) * image->GetHeight();
  // The BMP file-size field is 32 bits wide, so a larger image is refused.
  if (fileSize > 0xFFFFFFFFu) return false;

  // The header fields not set below stay zero: no compression, and colour counts of 0, which mean
  // the full palette.
  uint8_t header[54] = {'B', 'M'};
  auto put32 = [&](int at, uint32_t v) { std::memcpy(header + at, &v, 4); };
  put32(2, static_cast<uint32_t>(fileSize));
  put32(10, dataOffset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(image->GetWidth()));
  // A positive height declares bottom-up storage, so the loop below writes the last row first.
  put32(22, static_cast<uint32_t>(image->GetHeight()));
  header[26] = 1;
  header[28] = static_cast<uint8_t>(bits);
  bool ok = out.Write(header, sizeof header) == sizeof header;
  // An image without a palette is written with a grey ramp.
  const Palette grey = Palette::GreyRamp(entries);
  const Palette* palette = image->GetPalette() != nullptr ? image->GetPalette() : &grey;
  for (int i = 0; ok && i < entries; ++i) {
    const uint32_t c = palette->GetRGB(i);
    const uint8_t bgr0[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
    ok = out.Write(bgr0, 4) == 4;
  }
  // The buffer is zeroed once. Each row overwrites only rowBytes, so the padding bytes always stay
  // zero.
  std::vector<uint8_t> row(stored, 0);
  for (int y = image->GetHeight() - 1; ok && y >= 0; --y) {
    std::memcpy(row.data(), image->GetRow(y), rowBytes);
    ok = out.Write(row.data(), stored) == stored;
  }
  return ok;
}

bool CFormatBMP::Save(const std::string& path, const ImageData* image, const ImageData* mask) {
  if (image == nullptr || !CanSave(image)) return false;
  // The size hint is an upper bound: the header, a palette of at most 1024 bytes, and each row
  // with up to 3 padding bytes.
  return WriteImageFileWith(*this, path, image, mask, 54 + 1024 + (size_t(image->RowBytes()) + 3) * image->GetHeight());
}
