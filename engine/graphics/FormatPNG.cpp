// PNG through libpng (1.6, asked for by its own version string). Damaged or truncated files
// jump back through libpng's error buffer and give null; sizes are limited before any row is
// allocated. Only reading is supported.
//
// The libpng part works on one plain record and allocates with malloc, so that a jump out of
// it skips no destructor.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageFileFormats.h"

namespace {

// Decodes PNG files through libpng into engine images. Read checks the signature, then DecodePng
// reads the whole image through PngRead into one zeroed block with a pointer per row, all held in
// this record; any libpng error longjmps back to its setjmp and makes it return false. BuildFrames
// turns the decoded rows into an image, plus an alpha mask for grey-alpha and RGBA, according to
// the colour type. Read then destroys the libpng structs and frees both blocks whatever the
// outcome.
struct PngDecode {
  Stream* in = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  uint8_t* pixels = nullptr;
  png_bytep* rows = nullptr;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colorType = 0;
  int bitDepth = 0;
  size_t rowBytes = 0;
  png_color palette[256] = {};
  int paletteCount = 0;
};

// Logs and jumps back to the setjmp in DecodePng; libpng requires an error handler not to return.
void PngError(png_structp png, png_const_charp message) {
  Log("CFormatPNG::Load %s", message != nullptr ? message : "libpng error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The I/O pointer is the PngDecode given to png_set_read_fn; a short read becomes a libpng error,
// so truncated files fail through the same jump.
void PngRead(png_structp png, png_bytep out, size_t count) {
  auto* d = static_cast<PngDecode*>(png_get_io_ptr(png));
  if (!ReadExact(*d->in, out, count)) png_error(png, "file ends early");
}

// Everything that may jump. False when libpng reported an error.
bool DecodePng(PngDecode& d) {
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, PngError, PngWarning);
  if (d.png == nullptr) return false;
  d.info = png_create_info_struct(d.png);
  if (d.info == nullptr) return false;
  // Every png_error after this point, including those raised by PngRead, returns here with false;
  // anything allocated so far stays in d for Read to release.
  if (setjmp(png_jmpbuf(d.png))) return false;

  // Sides above kMaxImageSide are refused while the header is read, and no single chunk may
  // allocate more than 8 MiB (8 << 20 bytes).
  png_set_user_limits(d.png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(d.png, 8u << 20);
  png_set_read_fn(d.png, &d, PngRead);
  png_set_sig_bytes(d.png, 8);
  png_read_info(d.png, d.info);

  // Output has at most 8 bits per sample; with a transparency chunk libpng also expands palette
  // and low-depth grey to 8-bit samples with alpha, which BuildFrames then sees as RGB_ALPHA or
  // GRAY_ALPHA.
  if (png_get_bit_depth(d.png, d.info) == 16) png_set_strip_16(d.png);
  if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_expand(d.png);
  png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);

  d.width = png_get_image_width(d.png, d.info);
  d.height = png_get_image_height(d.png, d.info);
  d.colorType = png_get_color_type(d.png, d.info);
  d.bitDepth = png_get_bit_depth(d.png, d.info);
  d.rowBytes = png_get_rowbytes(d.png, d.info);
  // Comparing with kMaxImageBytes / height instead of multiplying keeps the size test itself from
  // overflowing.
  if (d.width == 0 || d.height == 0 || d.rowBytes == 0 || d.rowBytes > kMaxImageBytes / d.height) {
    png_error(d.png, "image too large");
  }
  if (d.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(d.png, d.info, &entries, &count) && entries != nullptr) {
      d.paletteCount = count < 0 ? 0 : count > 256 ? 256 : count;
      std::memcpy(d.palette, entries, sizeof(png_color) * d.paletteCount);
    }
  }

  // Zeroed: libpng keeps the destination's bits past the last pixel of a packed row.
  d.pixels = static_cast<uint8_t*>(std::calloc(d.height, d.rowBytes));
  d.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * d.height));
  if (d.pixels == nullptr || d.rows == nullptr) png_error(d.png, "Visual PNG: out of memory");
  for (png_uint_32 y = 0; y < d.height; ++y) d.rows[y] = d.pixels + d.rowBytes * y;
  png_read_image(d.png, d.rows);
  // Trailing chunks are read too, so damage after the pixels also fails the load.
  png_read_end(d.png, nullptr);
  return true;
}

// Copies rows of `bytes` each from the decoded block into an image of `format`.
std::unique_ptr<ImageData> CopyRows(const PngDecode& d, int format) {
  auto image = std::make_unique<ImageData>();
  if (!image->CreateData(static_cast<int>(d.width), static_cast<int>(d.height), format, 0)) return nullptr;
  // Copies the shorter of libpng's row and the image's row, so no copy runs past either row
  // whichever is wider.
  const size_t bytes = std::min<size_t>(d.rowBytes, static_cast<size_t>(image->RowBytes()));
  for (png_uint_32 y = 0; y < d.height; ++y) std::memcpy(image->GetRow(static_cast<int>(y)), d.rows[y], bytes);
  return image;
}

// Splits interleaved samples of `channels` per pixel: the colour part goes through `color`,
// the last sample becomes a format-1 mask.
template <class F>
bool SplitAlpha(const PngDecode& d, int channels, ImageData& image, ImageData& mask, F color) {
  if (!mask.CreateData(static_cast<int>(d.width), static_cast<int>(d.height), kFormatP8, 0)) return false;
  for (png_uint_32 y = 0; y < d.height; ++y) {
    const uint8_t* s = d.rows[y];
    uint8_t* out = image.GetRow(static_cast<int>(y));
    uint8_t* m = mask.GetRow(static_cast<int>(y));
    for (png_uint_32 x = 0; x < d.width; ++x, s += channels) {
      color(s, out, x);
      m[x] = s[channels - 1];
    }
  }
  return true;
}

FrameList* BuildFrames(const PngDecode& d) {
  std::unique_ptr<ImageData> image;
  std::unique_ptr<ImageData> mask;
  const int w = static_cast<int>(d.width), h = static_cast<int>(d.height);
  switch (d.colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: {
      const int format = FormatFromDepth(d.bitDepth);
      if (d.bitDepth > 8 || format == kFormatNone) break;
      image = CopyRows(d, format);
      if (!image) break;
      Palette* palette = image->GetPalette();
      if (d.colorType == PNG_COLOR_TYPE_PALETTE) {
        // Entries stop at whichever is smaller, the file's palette or the image's.
        for (int i = 0; i < d.paletteCount && uint32_t(i) < palette->Count(); ++i) {
          palette->SetColor(i, d.palette[i].red, d.palette[i].green, d.palette[i].blue);
        }
      } else {
        // Grey below 8 bits gets an evenly spread ramp: at depth 2, top is 3 and values 0..3
        // become 0, 85, 170, 255.
        const int top = (1 << d.bitDepth) - 1;
        for (int c = 0; c <= top; ++c) {
          const uint8_t v = static_cast<uint8_t>(c * 255 / top);
          palette->SetColor(c, v, v, v);
        }
      }
      break;
    }
    case PNG_COLOR_TYPE_RGB: {
      if (d.bitDepth != 8) break;
      image = std::make_unique<ImageData>();
      if (!image->CreateData(w, h, kFormatR8G8B8, 0)) return nullptr;
      for (int y = 0; y < h; ++y) {
        const uint8_t* s = d.rows[y];
        uint8_t* out = image->GetRow(y);
        // libpng gives red, green, blue; the image stores blue, green, red, so (255, 0, 0) is
        // written as 0, 0, 255.
        for (int x = 0; x < w; ++x, s += 3, out += 3) {
          out[0] = s[2];
          out[1] = s[1];
          out[2] = s[0];
        }
      }
      break;
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
      if (d.bitDepth != 8) break;
      image = std::make_unique<ImageData>();
      mask = std::make_unique<ImageData>();
      if (!image->CreateData(w, h, kFormatP8, 0)) return nullptr;
      Palette grey = Palette::GreyRamp(256);
      image->SetPalette(&grey);
      if (!SplitAlpha(d, 2, *image, *mask, [](const uint8_t* s, uint8_t* out, png_uint_32 x) { out[x] = s[0]; })) {
        return nullptr;
      }
      break;
    }
    case PNG_COLOR_TYPE_RGB_ALPHA: {
      if (d.bitDepth != 8) break;
      image = std::make_unique<ImageData>();
      mask = std::make_unique<ImageData>();
      if (!image->CreateData(w, h, kFormatA8R8G8B8, 0)) return nullptr;
      // Alpha stays in the fourth byte of the 32-bit image and is also copied into the mask by
      // SplitAlpha.
      auto color = [](const uint8_t* s, uint8_t* out, png_uint_32 x) {
        out[4 * x] = s[2];
        out[4 * x + 1] = s[1];
        out[4 * x + 2] = s[0];
        out[4 * x + 3] = s[3];
      };
      if (!SplitAlpha(d, 4, *image, *mask, color)) return nullptr;
      break;
    }
    default: break;
  }
  // Any colour type or depth the switch does not handle, and a failed CopyRows, end here with this
  // log line.
  if (!image) {
    Log("CFormatPNG::Load colour type %d of depth %d not supported", d.colorType, d.bitDepth);
    return nullptr;
  }
  auto* list = new FrameList;
  list->AddFrame(image.release(), mask.release());
  return list;
}

}  // namespace

bool CFormatPNG::CanLoad(const std::string& path) { return PathEndsWithNoCase(path, "PNG"); }

FrameList* CFormatPNG::Load(const std::string& path) {
  if (!PathEndsWithNoCase(path, "PNG")) return nullptr;
  return ReadImageFileWith(*this, path);
}

FrameList* CFormatPNG::Read(Stream& in) {
  uint8_t signature[8];
  if (!ReadExact(in, signature, sizeof signature) || png_sig_cmp(signature, 0, sizeof signature) != 0) {
    Log("CFormatPNG::Load not a PNG file");
    return nullptr;
  }
  PngDecode d;
  d.in = &in;
  FrameList* result = DecodePng(d) ? BuildFrames(d) : nullptr;
  // Runs on success and failure alike, after BuildFrames has finished with the rows; null is
  // passed for structs that were never created.
  png_destroy_read_struct(d.png != nullptr ? &d.png : nullptr, d.info != nullptr ? &d.info : nullptr, nullptr);
  std::free(d.rows);
  std::free(d.pixels);
  return result;
}
