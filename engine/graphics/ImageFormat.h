// Pixel format numbers of `ImageData` and the facts every part of the image library asks of
// them: bits per pixel, whole bytes per pixel, bytes of one row, alpha.
//
// Numbers are stored in files and passed to the renderer plug-in, so they never change.
// There is no format 10.
#pragma once

#include <cstddef>
#include <cstdint>

enum ImageFormat : int32_t {
  kFormatNone = 0,
  kFormatP8 = 1,        // one palette index per byte
  kFormatA1R5G5B5 = 2,  // bit 15 opaque
  kFormatX1R5G5B5 = 3,  // bit 15 carries nothing
  kFormatR5G6B5 = 4,
  kFormatR8G8B8 = 5,    // bytes blue, green, red
  kFormatX8R8G8B8 = 6,  // word 0xXXRRGGBB
  kFormatA8R8G8B8 = 7,  // word 0xAARRGGBB
  kFormatA8 = 8,
  kFormatA4R4G4B4 = 9,
  kFormatP4 = 11,       // left pixel in the high nibble
  kFormatP1 = 12,       // left pixel in the most significant bit
  kFormatP2 = 13,       // left pixel in the two most significant bits
};

// 0 for a number that is no format.
int ImageFormatBitsPerPixel(int format);
// Whole bytes per pixel; 0 for the formats below 8 bits and for unknown numbers.
int ImageFormatBytesPerPixel(int format);
// Bytes of pixel data in a row of `width` pixels; 0 for unknown formats or a negative width.
int ImageFormatRowBytes(int format, int width);
// Entries of the palette that CreateData makes for a paletted format, else 0.
int ImageFormatPaletteSize(int format);
bool ImageFormatHasAlpha(int format);
// 1 -> 12, 2 -> 13, 4 -> 11, 8 -> 1, 15 -> 3, 16 -> 4, 24 -> 5, 32 -> 6, anything else 0.
int FormatFromDepth(int bits);

// Largest side any image reader accepts; a file that claims more is refused before any
// allocation.
inline constexpr int kMaxImageSide = 16384;
// Largest pixel buffer a reader allocates (bytes).
inline constexpr size_t kMaxImageBytes = size_t(64) << 20;
// True when a reader may create an image of this size and format.
bool ImageSizeAcceptable(int64_t width, int64_t height, int format);
