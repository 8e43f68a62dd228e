/*
 * Answers the per-format questions of ImageFormat.h by switching on the format number. It also
 * maps bit depths to formats and decides whether a reader may allocate an image of a given size
 * and format. Row bytes build on bytes per pixel, and the size check builds on bits per pixel and
 * row bytes. An unknown number therefore gives 0 or false from each format query.
 */
#include "engine/graphics/ImageFormat.h"

int ImageFormatBitsPerPixel(int format) {
  switch (format) {
    case kFormatP8: return 8;
    case kFormatA1R5G5B5: return 16;
    // The 15-bit answer makes FormatFromDepth(15) lead back to this format. A1R5G5B5 reports 16
    // bits, which FormatFromDepth maps to R5G6B5 instead.
    case kFormatX1R5G5B5: return 15;
    case kFormatR5G6B5: return 16;
    case kFormatR8G8B8: return 24;
    case kFormatX8R8G8B8: return 32;
    case kFormatA8R8G8B8: return 32;
    case kFormatA8: return 8;
    case kFormatA4R4G4B4: return 16;
    // The formats below 8 bits have no case in ImageFormatBytesPerPixel, so ImageFormatRowBytes
    // handles them on their own.
    case kFormatP4: return 4;
    case kFormatP1: return 1;
    case kFormatP2: return 2;
    default: return 0;
  }
}

int ImageFormatBytesPerPixel(int format) {
  switch (format) {
    case kFormatP8:
    case kFormatA8: return 1;
    case kFormatA1R5G5B5:
    case kFormatX1R5G5B5:
    case kFormatR5G6B5:
    case kFormatA4R4G4B4: return 2;
    case kFormatR8G8B8: return 3;
    case kFormatX8R8G8B8:
    case kFormatA8R8G8B8: return 4;
    default: return 0;
  }
}

int ImageFormatRowBytes(int format, int width) {
  if (width < 0) return 0;
  // The width is widened to 64 bits so that width times bytes per pixel cannot overflow before the
  // INT32_MAX check.
  int64_t w = width;
  switch (format) {
    // Packed rows round up to whole bytes. For example, P4 at width 5 needs 3 bytes and P1 at
    // width 10 needs 2.
    case kFormatP4: return static_cast<int>((w + 1) / 2);
    case kFormatP1: return static_cast<int>((w + 7) / 8);
    case kFormatP2: return static_cast<int>((w + 3) / 4);
    default: {
      int64_t bytes = w * ImageFormatBytesPerPixel(format);
      // A row too long for int gives 0, the same answer as an unknown format.
      return bytes > INT32_MAX ? 0 : static_cast<int>(bytes);
    }
  }
}

int ImageFormatPaletteSize(int format) {
  switch (format) {
    // Each paletted format gets 2^bits entries.
    case kFormatP8: return 256;
    case kFormatP4: return 16;
    case kFormatP2: return 4;
    case kFormatP1: return 2;
    default: return 0;
  }
}

bool ImageFormatHasAlpha(int format) {
  return format == kFormatA1R5G5B5 || format == kFormatA8R8G8B8 || format == kFormatA8 || format == kFormatA4R4G4B4;
}

int FormatFromDepth(int bits) {
  switch (bits) {
    case 1: return kFormatP1;
    case 2: return kFormatP2;
    case 4: return kFormatP4;
    case 8: return kFormatP8;
    case 15: return kFormatX1R5G5B5;
    case 16: return kFormatR5G6B5;
    case 24: return kFormatR8G8B8;
    case 32: return kFormatX8R8G8B8;
    default: return kFormatNone;
  }
}

bool ImageSizeAcceptable(int64_t width, int64_t height, int format) {
  // Sizes are refused before any row arithmetic, so the int cast below always holds a width of at
  // most 16384.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // An unknown format number is refused here.
  if (ImageFormatBitsPerPixel(format) == 0) return false;
  size_t rowBytes = static_cast<size_t>(ImageFormatRowBytes(format, static_cast<int>(width)));
  // The check uses <=, so 4096 x 4096 at 4 bytes (16384 x 4096 = exactly 64 MiB) passes. At 16384
  // x 16384 the same format would need 1 GiB and is refused.
  return rowBytes * static_cast<size_t>(height) <= kMaxImageBytes;
}
