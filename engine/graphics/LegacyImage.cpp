/*
 * Implements the legacy Image and the Animation. The Image is a block of pixel rows at a bit
 * depth, with a key colour. The Animation owns a list of images and writes them as one file.
 * FromImageData converts an ImageData through Create, which resets the image and allocates zeroed
 * rows. SaveAt writes one image record, and SaveTo writes the records after an animation header.
 * Save builds the whole file in memory and hands it to WriteImageFile only once that succeeds.
 */
#include "engine/graphics/LegacyImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageFile.h"

namespace legacy {

int Image::RowBytesFor(int depth, int width) {
  if (width <= 0 || depth <= 0) return 0;
  // Depth 15 takes two bytes per pixel. Other depths round their bits up to whole bytes; for
  // example, depth 4 at width 5 gives (20 + 7) / 8 = 3.
  if (depth == 15) return 2 * width;
  return (depth * width + 7) / 8;
}

void Image::Reset() {
  // No heap handle is ever made here, so releasing one cannot fail.
  memoryHandle = 0;
  // Deleting a null array does nothing, so Reset also works on an image that was never created.
  // The destructor and Create both rely on this.
  delete[] data;
  data = nullptr;
  depth = 0;
  width = height = 0;
  value1 = value2 = 0;
}

bool Image::Create(int w, int h, int d, uint32_t value, uint32_t key) {
  Reset();
  // These casts keep only the low bits, so sizes above 65535 or a depth above 255 wrap.
  // FromImageData checks the size limit before calling.
  depth = static_cast<uint8_t>(d);
  width = static_cast<uint16_t>(w);
  height = static_cast<uint16_t>(h);
  value2 = value;
  keyColor = key;
  // The size comes from the narrowed fields. A zero size leaves data null and still counts as
  // success.
  const size_t size = size_t(height) * size_t(RowBytes());
  if (size > 0) {
    // The trailing () zeroes the rows. With nothrow, a failed allocation returns null instead of
    // throwing.
    data = new (std::nothrow) uint8_t[size]();
    if (data == nullptr) {
      Log("Fehler: Image.Create Could'nt allocate %d bytes.", static_cast<int>(size));
      return false;
    }
  }
  return true;
}

void Image::FromImageData(const ImageData& image) {
  Reset();
  switch (image.GetFormat()) {
    // Every ImageFormat number except 9 (A4R4G4B4) is accepted. Number 9 and unknown numbers leave
    // the image empty.
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 11: case 12: case 13: break;
    default:
      Log("Cannot create image from ImageData Format %d\n", image.GetFormat());
      return;
  }
  // The legacy fields hold 16-bit sizes.
  if (image.GetWidth() > 0xFFFF || image.GetHeight() > 0xFFFF) {
    Log("Cannot create image from ImageData Format %d\n", image.GetFormat());
    return;
  }
  // The depth comes from the format's bits per pixel. A1R5G5B5 becomes depth 16 and X1R5G5B5
  // becomes 15, and both give 2 x width bytes per row.
  if (!Create(image.GetWidth(), image.GetHeight(), image.BitsPerPixel(), 0, 0)) return;
  // An image of zero size has no rows to copy.
  if (data == nullptr || image.GetData() == nullptr) return;
  // Only the shorter row length is copied from each row. The source rows are stepped by pitch,
  // which may be longer than their pixel bytes.
  const int bytes = std::min(RowBytes(), image.RowBytes());
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + size_t(y) * RowBytes(), image.GetData() + size_t(y) * image.GetPitch(), bytes);
  }
}

bool Image::SaveAt(Stream* file) const {
  if (file == nullptr || !file->IsOpen()) {
    Log("Fehler: Image.SaveAt Could'nt save Image.");
    return false;
  }
  const uint32_t size = uint32_t(height) * uint32_t(RowBytes());
  // Each write is compared with its byte count, and && stops at the first short write.
  bool ok = file->WriteU16(width) == 2 && file->WriteU16(height) == 2 && file->WriteU32(keyColor) == 4;
  // An image with no rows writes only the 8-byte header.
  if (size > 0) ok = ok && file->Write(data, size) == size;
  return ok;
}

uint32_t Image::GetKeyRGB(const Palette* palette) const {
  switch (depth) {
    case 1: case 2: case 4: case 8:
      // At these depths the key is a palette index, looked up when a palette is given and returned
      // as it is otherwise.
      return palette != nullptr ? palette->GetRGB(keyColor) : keyColor;
    case 15: return Widen555(keyColor);
    case 16: return Widen565(keyColor);
    default: return keyColor;
  }
}

// ---------------------------------------------------------------- Animation

bool Animation::AddFrame(Image* image, float delay) {
  // Refusing null lets SaveTo dereference every frame's image.
  if (image == nullptr) return false;
  frames_.push_back(Frame{image, delay});
  return true;
}

void Animation::Clear() {
  // The frames own their images, so clearing deletes them.
  for (Frame& f : frames_) delete f.image;
  frames_.clear();
}

bool Animation::SaveTo(Stream& file) const {
  // The 10-byte header is byte 8, then the depth, then a u32 frame count and a u32 header value.
  // After it, each frame writes a float delay, a u32 0 and its image record.
  bool ok = file.WriteU8(8) == 1;
  // Only the first frame's depth is recorded; an empty animation writes depth 0.
  ok = ok && file.WriteU8(frames_.empty() ? 0 : frames_.front().image->depth) == 1;
  ok = ok && file.WriteU32(static_cast<uint32_t>(frames_.size())) == 4;
  ok = ok && file.WriteU32(headerValue_) == 4;
  for (const Frame& f : frames_) {
    // Once ok is false, && skips every later write.
    ok = ok && file.WriteFloat(f.delay) == 4 && file.WriteU32(0) == 4 && f.image->SaveAt(&file);
  }
  return ok;
}

bool Animation::Save(const std::string& path) const {
  ByteBuffer bytes;
  MemoryStream out(&bytes, kStreamWrite);
  // SaveTo must succeed before WriteImageFile runs, so a partly built buffer never reaches the
  // path.
  if (!SaveTo(out) || !WriteImageFile(path, bytes)) {
    Log("Fehler: Animation.Save Could'nt save %s.", path.c_str());
    return false;
  }
  return true;
}

}  // namespace legacy
