// Helpers shared by the image file formats, and the process-wide format objects.
#include "engine/graphics/ImageFileFormats.h"

#include <algorithm>
#include <limits>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageFile.h"

uint64_t StreamRemaining(Stream& in) {
  const uint64_t size = in.Size(), position = in.Tell();
  // A position the stream cannot report, or one at or past the end, counts as nothing left. For
  // example, size 100 and position 40 give 60.
  return position == kStreamNoPosition || position >= size ? 0 : size - position;
}

bool ReadExact(Stream& in, void* buffer, size_t count) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // Each chunk is capped at 2^30 bytes so it fits the uint32_t count that Read takes. A 3 GiB
    // request becomes three reads.
    const uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(count, 1u << 30));
    if (in.Read(out, chunk) != chunk) return false;
    out += chunk;
    count -= chunk;
  }
  return true;
}

bool SkipBytes(Stream& in, uint64_t count) {
  if (count == 0) return true;
  // The count is checked against what remains before seeking, so a skip past the end is refused
  // instead of attempted.
  if (count > StreamRemaining(in)) return false;
  return in.Seek(static_cast<int64_t>(count), kSeekCurrent) >= 0;
}

FrameList* ReadImageFileWith(CFormat& format, const std::string& path) {
  FileStream in(path, kStreamRead);
  if (!in.IsOpen()) return nullptr;
  // The file stream closes when `in` leaves scope, after the reader has returned.
  return format.Read(in);
}

bool WriteImageFileWith(CFormat& format, const std::string& path, const ImageData* image, const ImageData* mask,
                        size_t sizeHint) {
  ByteBuffer bytes;
  // Memory streams grow exactly; reserving the expected size keeps writing linear.
  bytes.Reserve(static_cast<uint32_t>(std::min<size_t>(sizeHint, std::numeric_limits<uint32_t>::max())));
  MemoryStream out(&bytes, kStreamWrite);
  // When the writer fails, nothing has reached the path yet, so the target file is left untouched.
  if (!format.Write(out, image, mask)) return false;
  return WriteImageFile(path, bytes);
}

CFormat& BMPFormat() {
  // A function-local static is made on the first call, and then every caller shares that one
  // object.
  static CFormatBMP format;
  return format;
}
CFormat& KVRFormat() {
  static CFormatKVR format;
  return format;
}
CFormat& TGAFormat() {
  static CFormatTGA format;
  return format;
}
CFormat& PNGFormat() {
  static CFormatPNG format;
  return format;
}
