// KVR: the engine's own raw image layout. No magic; the first byte selects the layout:
//   u8 type (1 plain, 5 extra block, 6/7 palette block), u8 bits (8, 15, 16, 24, 32),
//   u32 1, u16 width, u16 height, u32 0, rows of the format's row bytes, top row first;
//   type 5: u32 n and n skipped bytes; types 6, 7: one byte, then 256 x (red, green, blue).
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageFileFormats.h"
#include "engine/graphics/LegacyImage.h"

namespace {

// Reads and writes KVR images: a 14-byte header, raw rows with the top row first, then a block
// chosen by the type byte. Read checks type, bits and size in that order and refuses rows the
// stream cannot hold before allocating anything, then returns a one-frame list. Write emits type 6
// with a palette block when the image has a palette, and type 1 otherwise. Several frames are
// saved through a legacy animation instead.
int KvrFormatFromBits(int bits) {
  switch (bits) {
    case 8: return kFormatP8;
    case 15: return kFormatX1R5G5B5;
    case 16: return kFormatR5G6B5;
    case 24: return kFormatR8G8B8;
    case 32: return kFormatX8R8G8B8;
    default: return kFormatNone;
  }
}

int KvrBitsFromFormat(int format) {
  switch (format) {
    case kFormatP8: return 8;
    case kFormatX1R5G5B5: return 15;
    case kFormatR5G6B5: return 16;
    case kFormatR8G8B8: return 24;
    case kFormatX8R8G8B8:
    case kFormatA8R8G8B8: return 32;
    default: return 0;
  }
}

bool IsKvrType(int type) { return type == 1 || type == 5 || type == 6 || type == 7; }

}  // namespace

bool CFormatKVR::CanLoad(const std::string& path) {
  FileStream in(path, kStreamRead);
  // Only the type byte is checked, not the extension, so this accepts files that Load still
  // refuses unless the path ends in KVR.
  return in.IsOpen() && IsKvrType(in.ReadU8()) && !in.IsEOF();
}

bool CFormatKVR::CanSave(const ImageData* image) { return image != nullptr && KvrBitsFromFormat(image->GetFormat()); }

FrameList* CFormatKVR::Load(const std::string& path) {
  if (!PathEndsWithNoCase(path, "KVR")) return nullptr;
  return ReadImageFileWith(*this, path);
}

FrameList* CFormatKVR::Read(Stream& in) {
  uint8_t header[14];
  if (!ReadExact(in, header, sizeof header)) {
    Log("CFormatKVR::Load file too short for its header");
    return nullptr;
  }
  const int type = header[0];
  const int format = KvrFormatFromBits(header[1]);
  // Width and height are little-endian u16 at bytes 6-7 and 8-9; bytes 0x40 0x01 give 320.
  const int width = header[6] | (header[7] << 8);
  const int height = header[8] | (header[9] << 8);
  if (!IsKvrType(type)) {
    Log("CFormatKVR::Load unknown type %d", type);
    return nullptr;
  }
  if (format == kFormatNone) {
    Log("CFormatKVR::Load %d bits per pixel not supported", header[1]);
    return nullptr;
  }
  if (!ImageSizeAcceptable(width, height, format)) {
    Log("CFormatKVR::Load refused size %d x %d", width, height);
    return nullptr;
  }
  const size_t rowBytes = static_cast<size_t>(ImageFormatRowBytes(format, width));
  // Refuses before allocating when the rows alone need more bytes than the stream has left, so an
  // oversized header cannot force a large allocation.
  if (rowBytes * height > StreamRemaining(in)) {
    Log("CFormatKVR::Load file too short for %d x %d pixels", width, height);
    return nullptr;
  }
  auto image = std::make_unique<ImageData>();
  if (!image->CreateData(width, height, format, 0)) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Rows are read straight into the image at the format's row bytes, leaving any pitch padding
    // as created; one short row drops the whole image.
    if (!ReadExact(in, image->GetRow(y), rowBytes)) return nullptr;
  }
  if (type == 5) {
    SkipBytes(in, in.ReadU32());
  } else if (type == 6 || type == 7) {
    in.ReadU8();
    uint8_t rgb[768];
    // The palette is filled only when all 768 bytes arrive; a short block still returns the image,
    // with the palette it was created with.
    if (ReadExact(in, rgb, sizeof rgb) && image->GetPalette() != nullptr) {
      for (uint32_t i = 0; i < 256; ++i) image->GetPalette()->SetColor(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
  }
  // Types 1 and 5 drop the palette, so an 8-bit image keeps one only for types 6 and 7.
  if (type != 6 && type != 7) image->SetPalette(nullptr);
  auto* list = new FrameList;
  list->AddFrame(image.release(), nullptr);
  return list;
}

bool CFormatKVR::Write(Stream& out, const ImageData* image, const ImageData*) {
  if (image == nullptr) return false;
  const int bits = KvrBitsFromFormat(image->GetFormat());
  if (bits == 0 || image->GetData() == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0 ||
      image->GetWidth() > 0xFFFF || image->GetHeight() > 0xFFFF) {
    Log("CFormatKVR::Save cannot write format %d of %d x %d", image->GetFormat(), image->GetWidth(),
        image->GetHeight());
    return false;
  }
  const Palette* palette = image->GetPalette();
  // The reader takes the palette block only for types 6 and 7, so a palette makes this type 6.
  bool ok = out.WriteU8(palette != nullptr ? 6 : 1) == 1;
  ok = ok && out.WriteU8(static_cast<uint8_t>(bits)) == 1 && out.WriteU32(1) == 4;
  ok = ok && out.WriteU16(static_cast<uint16_t>(image->GetWidth())) == 2;
  ok = ok && out.WriteU16(static_cast<uint16_t>(image->GetHeight())) == 2 && out.WriteU32(0) == 4;
  // Rows of the format's row bytes, as the reader expects them, whatever the pitch.
  const uint32_t rowBytes = static_cast<uint32_t>(image->RowBytes());
  for (int y = 0; ok && y < image->GetHeight(); ++y) ok = out.Write(image->GetRow(y), rowBytes) == rowBytes;
  if (ok && palette != nullptr) {
    ok = out.WriteU8(0) == 1;
    for (uint32_t i = 0; ok && i < 256; ++i) {
      const uint32_t c = palette->GetRGB(i);
      const uint8_t rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
      ok = out.Write(rgb, 3) == 3;
    }
  }
  return ok;
}

bool CFormatKVR::Save(const std::string& path, const ImageData* image, const ImageData* mask) {
  if (image == nullptr) return false;
  return WriteImageFileWith(*this, path, image, mask, 14 + image->DataSize() + 769);
}

bool CFormatKVR::SaveFrames(const std::string& path, const FrameList* frames) {
  if (path.empty() || frames == nullptr) return false;
  // One frame is saved as plain KVR; more frames, or none, go through a legacy animation whose
  // display times are converted from milliseconds to seconds (40 becomes 0.04), skipping null
  // frames.
  if (frames->FrameCount() == 1) return Save(path, frames->Get(0, 0), nullptr);
  legacy::Animation animation(3);
  for (size_t i = 0; i < frames->FrameCount(); ++i) {
    const ImageData* image = frames->Get(i, 0);
    if (image == nullptr) continue;
    auto* frame = new legacy::Image;
    frame->FromImageData(*image);
    animation.AddFrame(frame, static_cast<float>(frames->DisplayTime(i) * 0.001));
  }
  return animation.Save(path);
}
