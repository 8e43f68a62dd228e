// ImageData: the engine's pixel buffer (loaded images, tiles, textures to upload, the software
// pixel context's surface) and its format conversions.
//
// Depends on the debug log and Palette. The renderer plug-in reaches these objects only through
// the virtual operations, so their order is fixed: destructor, ConvertSelfTo, Attach,
// CreateData. Row and pixel addresses out of range fall back to the first row or pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/graphics/ImageFormat.h"
#include "engine/graphics/Palette.h"

class ImageData {
 public:
  ImageData();
  ImageData(const ImageData& other);
  ImageData& operator=(const ImageData&) = delete;
  virtual ~ImageData();

  // Converts the rectangle (x, y, w, h) of this image in place; w or h 0 means the whole
  // side. On failure the image keeps its buffer and format.
  virtual bool ConvertSelfTo(int format, int pitch, bool keyed, uint32_t key, int x = 0, int y = 0, int w = 0,
                             int h = 0);
  // Uses an outside buffer, which is never released by this image. Pitch 0 means row bytes.
  virtual void Attach(int width, int height, int pitch, int format, uint8_t* data);
  // Allocates a zero-filled buffer; pitch 0 means row bytes. Paletted formats get a black
  // palette of their size.
  virtual bool CreateData(int width, int height, int format, int pitch = 0);

  // Copies the rectangle of this image that starts at (x, y) into `target` from its top-left
  // pixel, converting to the target's format. The rectangle is clipped to both images.
  bool ConvertInto(ImageData* target, bool keyed, uint32_t key, int x = 0, int y = 0, int w = 0, int h = 0) const;

  uint8_t* GetData() const { return data_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetPitch() const { return pitch_; }
  int GetFormat() const { return format_; }
  Palette* GetPalette() const { return palette_; }
  uint32_t GetKeyColor() const { return keyColor_; }
  void SetKeyColor(uint32_t key) { keyColor_ = key; }
  bool OwnsData() const { return ownsData_ != 0; }

  int RowBytes() const { return rowBytes_; }
  int BitsPerPixel() const { return ImageFormatBitsPerPixel(format_); }
  int BytesPerPixel() const { return ImageFormatBytesPerPixel(format_); }
  size_t DataSize() const;
  uint8_t* GetRow(int y) const;
  uint8_t* GetPixelAddress(int x, int y) const;
  // Stores a copy of `palette`, or none for null.
  void SetPalette(const Palette* palette);

 protected:
  // Frees an owned buffer (and, with `palette`, the palette).
  void ReleaseBuffer(bool palette);

  uint8_t* data_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t pitch_ = 0;
  int32_t rowBytes_ = 0;
  uint32_t keyColor_ = 0;
  int32_t format_ = 0;
  Palette* palette_ = nullptr;
  uint8_t ownsData_ = 0;
};
