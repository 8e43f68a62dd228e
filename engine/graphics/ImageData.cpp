// ImageData buffer management. The conversions live in ImageConvert.cpp.
#include "engine/graphics/ImageData.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/Log.h"

ImageData::ImageData() = default;

// Builds a fresh owned buffer with the source's width, height and format at tight pitch, then
// copies the palette, key colour and rows; if the allocation fails the copy stays empty.
ImageData::ImageData(const ImageData& other) {
  if (!CreateData(other.width_, other.height_, other.format_, 0)) return;
  if (other.palette_ != nullptr) SetPalette(other.palette_);
  keyColor_ = other.keyColor_;
  // A source with no pixels, such as one attached to a null buffer, leaves this copy zero-filled.
  if (data_ == nullptr || other.data_ == nullptr) return;
  // Each row copies at most our row bytes, and less when the source pitch is positive but shorter.
  const int bytes = std::min(rowBytes_, other.pitch_ > 0 ? other.pitch_ : rowBytes_);
  for (int y = 0; y < height_; ++y) {
    std::memcpy(data_ + size_t(y) * pitch_, other.data_ + size_t(y) * other.pitch_, bytes);
  }
}

ImageData::~ImageData() {
  // The palette is the image's own even over an attached buffer.
  ReleaseBuffer(true);
  // ReleaseBuffer drops the palette only for an owned buffer, so an attached image's palette is
  // freed here.
  delete palette_;
  palette_ = nullptr;
}

// The palette is tied to buffer ownership: with an attached buffer it survives even when `palette`
// is true.
void ImageData::ReleaseBuffer(bool palette) {
  if (ownsData_) {
    delete[] data_;
    if (palette) {
      delete palette_;
      palette_ = nullptr;
    }
  }
  data_ = nullptr;
  ownsData_ = 0;
}

bool ImageData::CreateData(int width, int height, int format, int pitch) {
  ReleaseBuffer(true);
  width_ = width;
  height_ = height;
  format_ = format;
  rowBytes_ = ImageFormatRowBytes(format, width);
  pitch_ = pitch != 0 ? pitch : rowBytes_;
  ownsData_ = 1;
  // The check runs after the fields are set, so on failure they are zeroed and data_ stays null,
  // but format_ keeps the new value.
  if (width < 0 || height < 0 || pitch_ < rowBytes_) {
    LogError("ImageData::CreateData invalid size %d x %d pitch %d", width, height, pitch);
    width_ = height_ = pitch_ = rowBytes_ = 0;
    return false;
  }
  const size_t size = size_t(height) * size_t(pitch_);
  // A zero width or height allocates nothing and still succeeds with a null data_.
  if (size > 0) {
    data_ = new (std::nothrow) uint8_t[size];
    if (data_ == nullptr) {
      LogError("ImageData::CreateData new failed to alloc %d bytes", static_cast<int>(size));
      width_ = height_ = pitch_ = rowBytes_ = 0;
      return false;
    }
    std::memset(data_, 0, size);
  }
  if (int entries = ImageFormatPaletteSize(format); entries > 0) {
    delete palette_;
    palette_ = new Palette(static_cast<uint32_t>(entries));
  }
  return true;
}

void ImageData::Attach(int width, int height, int pitch, int format, uint8_t* data) {
  // An owned buffer is freed but the palette is kept. No size check is made here.
  ReleaseBuffer(false);
  width_ = width;
  height_ = height;
  format_ = format;
  rowBytes_ = ImageFormatRowBytes(format, width);
  pitch_ = pitch != 0 ? pitch : rowBytes_;
  data_ = data;
  ownsData_ = 0;
}

size_t ImageData::DataSize() const {
  if (pitch_ <= 0 || height_ <= 0) return 0;
  return size_t(pitch_) * size_t(height_);
}

uint8_t* ImageData::GetRow(int y) const {
  if (y < 0 || y >= height_) return data_;
  return data_ + ptrdiff_t(y) * pitch_;
}

uint8_t* ImageData::GetPixelAddress(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return data_;
  const int bits = BitsPerPixel();
  if (bits >= 8) return data_ + ptrdiff_t(y) * pitch_ + ptrdiff_t(x) * BytesPerPixel();
  // For sub-byte formats this is the byte holding the pixel: at 4 bits, x = 5 gives 20 / 8 = byte
  // 2.
  return data_ + ptrdiff_t(y) * pitch_ + ptrdiff_t(x) * bits / 8;
}

void ImageData::SetPalette(const Palette* palette) {
  delete palette_;
  palette_ = palette != nullptr ? new Palette(*palette) : nullptr;
}

bool ImageData::ConvertSelfTo(int format, int pitch, bool keyed, uint32_t key, int x, int y, int w, int h) {
  // The same format with no keying into alpha is treated as done, whatever rectangle was asked
  // for.
  if (format == format_ && (!keyed || !ImageFormatHasAlpha(format))) return true;
  const int targetPitch = pitch != 0 ? pitch : ImageFormatRowBytes(format, width_);
  if (w == 0) w = width_;
  if (h == 0) h = height_;

  ImageData temporary;
  if (!temporary.CreateData(w, h, format, std::max(targetPitch, ImageFormatRowBytes(format, w)))) return false;
  // A paletted source converted to 8-bit indices keeps its colours.
  if (format == kFormatP8 && temporary.palette_ != nullptr &&
      (format_ == kFormatP4 || format_ == kFormatP1 || format_ == kFormatP2)) {
    const int count = ImageFormatPaletteSize(format_);
    for (int i = 0; i < count; ++i) {
      // Without a source palette a grey ramp is used: entry 2 becomes 0x020202.
      uint32_t c = palette_ != nullptr ? palette_->GetRGB(i) : uint32_t(i) * 0x010101u;
      temporary.palette_->SetColor(i, c >> 16, c >> 8, c);
    }
  }
  if (!ConvertInto(&temporary, keyed, key, x, y, w, h)) {
    Log("ImageData::ConvertSelfTo Unsupported Conversion %d to %d (%d,%x).\n", format_, format, keyed ? 1 : 0, key);
    return false;
  }

  // The palette is deleted again here because ReleaseBuffer leaves it for an attached buffer; the
  // image owns its buffer afterwards.
  ReleaseBuffer(true);
  delete palette_;
  palette_ = nullptr;
  format_ = format;
  rowBytes_ = temporary.rowBytes_;
  pitch_ = temporary.pitch_;
  width_ = temporary.width_;
  height_ = temporary.height_;
  // The key is stored even when `keyed` is false.
  keyColor_ = key;
  // The temporary's zero-filled, converted buffer becomes ours as it is.
  data_ = std::exchange(temporary.data_, nullptr);
  temporary.ownsData_ = 0;
  ownsData_ = 1;
  // Only an 8-bit indexed result keeps a palette; every other format ends with none.
  if (format == kFormatP8) palette_ = std::exchange(temporary.palette_, nullptr);
  return true;
}
