// TGA: 8, 15, 16, 24 and 32 bits, raw and run-length, are read; formats 1, 3, 5, 6 and 7 are
// written (uncompressed, bottom-up, or top-down with the descriptor's top-left origin bit).
//
// A file shorter than its header is refused, a colour map is skipped by its own entry size,
// and run-length packets are clamped to the pixels that remain; a stream that ends early
// ends the decoding with the pixels placed so far. An image larger than the bytes after the
// header could ever decode to is refused before anything is allocated for it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageFileFormats.h"

namespace {

constexpr char kFooter[] = "TRUEVISION-XFILE";
constexpr uint8_t kTopLeftOrigin = 0x20;  // descriptor bit 5: the first stored row is the top one

struct TgaHeader {
  int idLength, colorMapType, imageType, mapFirst, mapLength, mapEntryBits, width, height, depth, descriptor;
};

TgaHeader ParseHeader(const uint8_t* h) {
  auto u16 = [&](int at) { return h[at] | (h[at + 1] << 8); };
  return TgaHeader{h[0], h[1], h[2], u16(3), u16(5), h[7], u16(12), u16(14), h[16], h[17]};
}

int TgaFormatFromDepth(int depth) {
  switch (depth) {
    case 8: return kFormatP8;
    case 16: return kFormatX1R5G5B5;
    case 24: return kFormatR8G8B8;
    case 32: return kFormatA8R8G8B8;
    default: return kFormatNone;
  }
}

// Reads the colour map into the palette (8-bit images) or skips it.
bool ReadColorMap(Stream& in, const TgaHeader& h, ImageData& image) {
  if (h.colorMapType != 1) return true;
  const int entryBytes = (h.mapEntryBits + 7) / 8;
  const size_t total = size_t(h.mapLength) * entryBytes;
  if (image.GetFormat() != kFormatP8 || entryBytes == 0) return SkipBytes(in, total);
  std::vector<uint8_t> raw(total);
  if (!ReadExact(in, raw.data(), total)) return false;
  Palette* palette = image.GetPalette();
  for (int i = 0; i < h.mapLength; ++i) {
    const int index = h.mapFirst + i;
    if (index >= 256) break;
    const uint8_t* e = raw.data() + size_t(i) * entryBytes;
    if (entryBytes >= 3) {
      palette->SetColor(index, e[2], e[1], e[0]);
    } else {
      const uint32_t rgb = Widen555(e[0] | (entryBytes > 1 ? e[1] << 8 : 0));
      palette->SetColor(index, rgb >> 16, rgb >> 8, rgb);
    }
  }
  return true;
}

// Bytes of the ID field and of the colour map, which come between the header and the pixels.
uint64_t HeaderFieldBytes(const TgaHeader& h) {
  const uint64_t map = h.colorMapType == 1 ? uint64_t(h.mapLength) * ((h.mapEntryBits + 7) / 8) : 0;
  return uint64_t(h.idLength) + map;
}

// The most pixels `pixelBytes` of data can give: raw rows byte for byte; run-length packets at
// best one run of 128 pixels per header byte and pixel value.
uint64_t MostPixelsIn(uint64_t pixelBytes, int bytesPerPixel, bool runLength) {
  if (runLength) return pixelBytes / (1 + uint64_t(bytesPerPixel)) * 128;
  return pixelBytes / uint64_t(bytesPerPixel);
}

// Pixels continue from the end of one row to the start of the next in the row direction.
void DecodeRle(Stream& in, ImageData& image, bool topDown, int bytes) {
  const int w = image.GetWidth(), h = image.GetHeight();
  const int64_t total = int64_t(w) * h;
  int64_t placed = 0;
  uint8_t pixels[128 * 4];
  auto target = [&](int64_t n) {
    const int row = static_cast<int>(n / w), x = static_cast<int>(n % w);
    return image.GetRow(topDown ? row : h - 1 - row) + ptrdiff_t(x) * bytes;
  };
  while (placed < total) {
    uint8_t packet;
    if (!ReadExact(in, &packet, 1)) return;
    const int64_t count = std::min<int64_t>((packet & 0x7F) + 1, total - placed);
    if (packet & 0x80) {
      if (!ReadExact(in, pixels, bytes)) return;
      for (int64_t i = 0; i < count; ++i) std::memcpy(target(placed++), pixels, bytes);
    } else {
      const int stored = (packet & 0x7F) + 1;
      const uint32_t got = in.Read(pixels, uint32_t(stored) * bytes);
      const int64_t whole = std::min<int64_t>(count, got / bytes);
      for (int64_t i = 0; i < whole; ++i) std::memcpy(target(placed++), pixels + i * bytes, bytes);
      if (got != uint32_t(stored) * bytes) return;
    }
  }
}

}  // namespace

bool CFormatTGA::CanLoad(const std::string& path) {
  FileStream in(path, kStreamRead);
  if (!in.IsOpen()) return false;
  if (PathEndsWithNoCase(path, "TGA")) return true;
  uint8_t footer[16];
  return in.Size() >= 18 && in.Seek(static_cast<int64_t>(in.Size() - 18), kSeekBegin) >= 0 &&
         ReadExact(in, footer, sizeof footer) && std::memcmp(footer, kFooter, 16) == 0;
}

bool CFormatTGA::CanSave(const ImageData* image) {
  if (image == nullptr) return false;
  switch (image->GetFormat()) {
    case kFormatP8: case kFormatX1R5G5B5: case kFormatR8G8B8: case kFormatX8R8G8B8: case kFormatA8R8G8B8: return true;
    default: return false;
  }
}

FrameList* CFormatTGA::Load(const std::string& path) { return ReadImageFileWith(*this, path); }

FrameList* CFormatTGA::Read(Stream& in) {
  uint8_t raw[18];
  if (!ReadExact(in, raw, sizeof raw)) {
    Log("CFormatTGA::Load file shorter than its header");
    return nullptr;
  }
  TgaHeader h = ParseHeader(raw);
  if (h.depth == 15) h.depth = 16;
  const int format = TgaFormatFromDepth(h.depth);
  if (format == kFormatNone) {
    Log("CFormatTGA::Load depth %d not supported", h.depth);
    return nullptr;
  }
  if (!ImageSizeAcceptable(h.width, h.height, format)) {
    Log("CFormatTGA::Load refused size %d x %d", h.width, h.height);
    return nullptr;
  }
  const bool runLength = h.imageType == 9 || h.imageType == 10 || h.imageType == 11;
  const uint64_t remaining = StreamRemaining(in);
  const uint64_t fields = HeaderFieldBytes(h);
  const uint64_t pixelBytes = remaining > fields ? remaining - fields : 0;
  if (uint64_t(h.width) * uint64_t(h.height) > MostPixelsIn(pixelBytes, ImageFormatBytesPerPixel(format), runLength)) {
    Log("CFormatTGA::Load file too short for %d x %d pixels", h.width, h.height);
    return nullptr;
  }
  auto image = std::make_unique<ImageData>();
  if (!image->CreateData(h.width, h.height, format, 0)) return nullptr;
  if (!SkipBytes(in, h.idLength) || !ReadColorMap(in, h, *image)) {
    Log("CFormatTGA::Load file ends inside its header fields");
    return nullptr;
  }
  if (format == kFormatP8 && h.colorMapType != 1) {
    const Palette grey = Palette::GreyRamp(256);
    image->SetPalette(&grey);
  }
  const bool topDown = (h.descriptor & kTopLeftOrigin) != 0;
  const int bytes = image->BytesPerPixel();
  if (runLength) {
    DecodeRle(in, *image, topDown, bytes);
  } else {
    const size_t rowBytes = size_t(h.width) * bytes;
    for (int r = 0; r < h.height; ++r) {
      if (!ReadExact(in, image->GetRow(topDown ? r : h.height - 1 - r), rowBytes)) return nullptr;
    }
  }
  auto* list = new FrameList;
  list->AddFrame(image.release(), nullptr);
  return list;
}

bool CFormatTGA::Write(Stream& out, const ImageData* image, const ImageData* mask) {
  if (!CanSave(image) || image->GetData() == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0 ||
      image->GetWidth() > 0xFFFF || image->GetHeight() > 0xFFFF) {
    Log("CFormatTGA::Save cannot write format %d", image != nullptr ? image->GetFormat() : 0);
    return false;
  }
  const int format = image->GetFormat();
  const bool withMap = format == kFormatP8 && image->GetPalette() != nullptr;
  const bool maskedRGB = format == kFormatR8G8B8 && mask != nullptr;
  int depth = 32;
  if (format == kFormatP8) depth = 8;
  if (format == kFormatX1R5G5B5) depth = 16;
  if (format == kFormatR8G8B8 && !maskedRGB) depth = 24;

  uint8_t header[18] = {};
  header[1] = withMap ? 1 : 0;
  header[2] = format == kFormatP8 ? 1 : 2;
  if (withMap) {
    header[5] = 0;  // length 256, little-endian
    header[6] = 1;
    header[7] = 24;
  }
  header[9] = 1;  // x origin 256, as the engine has always written it
  header[12] = static_cast<uint8_t>(image->GetWidth());
  header[13] = static_cast<uint8_t>(image->GetWidth() >> 8);
  header[14] = static_cast<uint8_t>(image->GetHeight());
  header[15] = static_cast<uint8_t>(image->GetHeight() >> 8);
  header[16] = static_cast<uint8_t>(depth);
  const bool topDown = origin_ == Origin::kTopLeft;
  header[17] = topDown ? kTopLeftOrigin : 0;
  bool ok = out.Write(header, sizeof header) == sizeof header;
  for (uint32_t i = 0; ok && withMap && i < 256; ++i) {
    const uint32_t c = image->GetPalette()->GetRGB(i);
    const uint8_t bgr[3] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
    ok = out.Write(bgr, 3) == 3;
  }

  // A 24-bit image with a mask goes out as 32 bits with the mask as alpha.
  std::unique_ptr<ImageData> merged;
  const ImageData* source = image;
  if (maskedRGB) {
    merged = std::make_unique<ImageData>(*image);
    if (!merged->ConvertSelfTo(kFormatX8R8G8B8, 0, false, 0)) return false;
    const bool maskBytes = mask->BytesPerPixel() == 1 && mask->GetData() != nullptr;
    for (int y = 0; y < merged->GetHeight(); ++y) {
      uint8_t* row = merged->GetRow(y);
      for (int x = 0; x < merged->GetWidth(); ++x) {
        const bool inside = maskBytes && x < mask->GetWidth() && y < mask->GetHeight();
        row[4 * x + 3] = inside ? *mask->GetPixelAddress(x, y) : 0xFF;
      }
    }
    source = merged.get();
  }
  const uint32_t rowBytes = static_cast<uint32_t>(source->GetWidth()) * (depth == 15 ? 2 : depth / 8);
  std::vector<uint8_t> row(rowBytes);
  const int rows = source->GetHeight();
  for (int i = 0; ok && i < rows; ++i) {
    std::memcpy(row.data(), source->GetRow(topDown ? i : rows - 1 - i), rowBytes);
    // The X byte of format 6 carries nothing; written out it must read back as opaque.
    if (source->GetFormat() == kFormatX8R8G8B8 && !maskedRGB) {
      for (uint32_t i = 3; i < rowBytes; i += 4) row[i] = 0xFF;
    }
    ok = out.Write(row.data(), rowBytes) == rowBytes;
  }
  return ok;
}

bool CFormatTGA::Save(const std::string& path, const ImageData* image, const ImageData* mask) {
  if (!CanSave(image)) return false;
  return WriteImageFileWith(*this, path, image, mask, 18 + 768 + size_t(image->GetWidth()) * image->GetHeight() * 4);
}
