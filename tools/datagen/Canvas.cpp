/*
 * Draws into an in-memory 0xAARRGGBB pixel buffer and saves it as PNG. Every primitive, from
 * rectangles to lit spheres, rings and text, reduces to per-pixel Blend calls, which clip to the
 * canvas and composite by the colour's alpha. Soft edges come from scaling that alpha with
 * WithAlpha. Text goes through SDL_ttf, initialised on first use, and WritePng encodes the buffer
 * with libpng into memory before WriteFileReplacing puts it on disk.
 */
#include "tools/datagen/Canvas.h"

#include <SDL2/SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "tools/datagen/FileOut.h"

namespace datagen {

namespace {

// Interpolates each of the four bytes on its own, alpha included, with rounding: Lerp(0xFF000000,
// 0xFFFF8000, 0.5) gives 0xFF804000.
uint32_t Lerp(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

// Scales the colour's own alpha by a factor clamped to 0..1, so callers may pass raw coverage
// values outside that range.
uint32_t WithAlpha(uint32_t colour, double alpha) {
  const double a = ((colour >> 24) & 0xFF) * std::clamp(alpha, 0.0, 1.0);
  return (colour & 0x00FFFFFF) | (static_cast<uint32_t>(std::lround(a)) << 24);
}

bool TtfReady() {
  // Initialised once, on the first call; a failed init is remembered too, so later text calls fail
  // without retrying.
  static const bool ready = TTF_Init() == 0;
  return ready;
}

}  // namespace

Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Blend(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
  // Source-over compositing: colour channels move towards the source by its alpha, and the result
  // alpha is a + under·(1 − a), so 50% over an opaque pixel stays opaque.
  const double a = ((colour >> 24) & 0xFF) / 255.0;
  const uint32_t under = p;
  // The source is made opaque so that Lerp's alpha byte is ignored; the real alpha is set on the
  // lines below.
  uint32_t mixed = Lerp(under, colour | 0xFF000000, a);
  const double outAlpha = a + ((under >> 24) & 0xFF) / 255.0 * (1 - a);
  p = (mixed & 0x00FFFFFF) | (static_cast<uint32_t>(std::lround(outAlpha * 255)) << 24);
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(i, j, colour);
}

void Canvas::FrameRect(int x, int y, int w, int h, uint32_t colour, int t) {
  FillRect(x, y, w, t, colour);
  FillRect(x, y + h - t, w, t, colour);
  // The side strips leave out the t rows already covered by the top and bottom strips, so no pixel
  // is blended twice and translucent corners match the edges.
  FillRect(x, y + t, t, h - 2 * t, colour);
  FillRect(x + w - t, y + t, t, h - 2 * t, colour);
}

void Canvas::Gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
  for (int j = 0; j < h; ++j) {
    // The first row is exactly top and the last exactly bottom; a one-row gradient uses top alone.
    const uint32_t c = Lerp(top, bottom, h > 1 ? static_cast<double>(j) / (h - 1) : 0);
    for (int i = 0; i < w; ++i) Blend(x + i, y + j, c);
  }
}

void Canvas::Disc(double cx, double cy, double r, uint32_t colour) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Coverage r + 0.5 − d is clamped to 0..1 by WithAlpha: centres within r − 0.5 are full, and
      // with r 3 a pixel centre at distance 3 gets half alpha.
      if (d <= r + 0.5) Blend(x, y, WithAlpha(colour, r + 0.5 - d));
    }
}

void Canvas::Glow(double cx, double cy, double r, uint32_t colour) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
      // Distance is normalised to the radius and the falloff is quadratic, so halfway out the
      // alpha is a quarter of the colour's.
      if (d < 1) Blend(x, y, WithAlpha(colour, (1 - d) * (1 - d)));
    }
}

void Canvas::Planet(double cx, double cy, double r, uint32_t colour, double lx, double ly, double lz) {
  const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
  lx /= len, ly /= len, lz /= len;
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
      const double d2 = nx * nx + ny * ny;
      if (d2 > 1.0) continue;
      // Rebuilds the sphere's surface normal from the pixel's place on the disc; nz is 1 at the
      // centre and 0 at the rim.
      const double nz = std::sqrt(1.0 - d2);
      const double light = std::max(0.0, nx * lx + ny * ly + nz * lz);
      // Lambert lighting with an ambient floor: unlit parts keep 8% of the colour, and light 0.5
      // gives shade 0.54.
      const double shade = 0.08 + 0.92 * light;
      const uint32_t lit = Lerp(0xFF000000, colour | 0xFF000000, shade);
      // (1 − distance) times r is the distance to the rim in pixels, so only the outermost pixel
      // fades.
      const double edge = std::min(1.0, (1.0 - std::sqrt(d2)) * r);  // soft rim
      Blend(x, y, WithAlpha(lit, edge));
    }
}

void Canvas::Ring(double cx, double cy, double rx, double ry, double t, uint32_t colour, bool front) {
  // The band's width is measured in the ellipse's own scale (ry units), so at the left and
  // right tips it reaches t * rx / ry beyond rx; the loop covers all of it.
  const double reachX = rx * (1.0 + t / ry) + 1.0;
  for (int y = static_cast<int>(cy - ry - t); y <= static_cast<int>(cy + ry + t); ++y) {
    // Rows at or below the centre are the front half, since y grows downwards; drawing each half
    // in its own call lets a planet be drawn between them.
    if (front != (y + 0.5 >= cy)) continue;
    for (int x = static_cast<int>(std::floor(cx - reachX)); x <= static_cast<int>(std::ceil(cx + reachX)); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      // Radial distance from the ellipse in normalised units, scaled back by ry; alpha falls
      // linearly from the centre line to zero at t.
      const double dist = std::fabs(std::sqrt(dx * dx + dy * dy) - 1.0) * ry;
      if (dist < t) Blend(x, y, WithAlpha(colour, 1.0 - dist / t));
    }
  }
}

void Canvas::Stars(int count, unsigned seed) {
  std::minstd_rand rng(seed);
  std::uniform_int_distribution<int> px(0, width_ - 1), py(0, height_ - 1), bright(60, 255);
  for (int i = 0; i < count; ++i) {
    const int b = bright(rng);
    // Blue is 20 above red and green, capped at 255, giving a slight blue tint; the fixed seed
    // gives the same field every run.
    const uint32_t c = 0xFF000000u | (b << 16) | (b << 8) | std::min(255, b + 20);
    Blend(px(rng), py(rng), c);
  }
}

bool Canvas::Text(const std::string& fontFile, int size, int x, int y, const std::string& text, uint32_t colour) {
  if (!TtfReady()) return false;
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
  if (font == nullptr) {
    std::fprintf(stderr, "datagen: cannot open font %s\n", fontFile.c_str());
    return false;
  }
  SDL_Color white{255, 255, 255, 255};
  // Rendered in white so only the glyph coverage counts; it becomes the alpha applied to the
  // requested colour below.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  TTF_CloseFont(font);
  if (rendered == nullptr) return false;
  // Converting to ARGB8888 puts the coverage in the top byte of each 32-bit pixel, whatever format
  // the renderer returned.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return false;
  for (int j = 0; j < argb->h; ++j) {
    // Rows are stepped by pitch, which can be wider than w pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + j * argb->pitch);
    for (int i = 0; i < argb->w; ++i) Blend(x + i, y + j, WithAlpha(colour, ((row[i] >> 24) & 0xFF) / 255.0));
  }
  SDL_FreeSurface(argb);
  return true;
}

int Canvas::TextWidth(const std::string& fontFile, int size, const std::string& text) {
  if (!TtfReady()) return 0;
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
  if (font == nullptr) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  TTF_CloseFont(font);
  return w;
}

bool Canvas::WritePng(const std::string& path, bool alpha) const {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  std::string bytes;
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 4);
  // libpng jumps back here on an encoding error raised after this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fprintf(stderr, "datagen: PNG encoding of %s failed\n", path.c_str());
    return false;
  }
  // Encoded bytes are appended to the string in memory instead of a file.
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  const int channels = alpha ? 4 : 3;
  png_set_IHDR(png, info, width_, height_, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const uint32_t c = pixels_[static_cast<size_t>(y) * width_ + x];
      // The row buffer is sized for four channels and filled with three when alpha is off.
      uint8_t* out = &row[static_cast<size_t>(x) * channels];
      // 0xAARRGGBB is unpacked into the R, G, B, A byte order PNG expects.
      out[0] = (c >> 16) & 0xFF;
      out[1] = (c >> 8) & 0xFF;
      out[2] = c & 0xFF;
      if (alpha) out[3] = (c >> 24) & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The file is only written once the whole image has encoded.
  return WriteFileReplacing(path, bytes);
}

}  // namespace datagen
