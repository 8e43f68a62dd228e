// The software pixel context: buffer operations, clipping and the per-depth routines.
#include "engine/graphics/ContextDescriptor.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/LegacyImage.h"
#include "engine/graphics/Palette.h"

namespace {

// Loads and stores go through memcpy so that a pixel at any byte address can be accessed without
// alignment or aliasing trouble; values are in the machine's byte order.
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// ---------------------------------------------------------------- channel layouts per depth

// Channels of one pixel at their own widths, and the widths to widen them by.
struct Channels {
  int c[3];
};

// Per-depth layout: byte size, channel count, each channel's largest value, and reads and writes
// of the channels at their stored widths.
template <int kDepth>
struct Px;

template <>
struct Px<8> {
  static constexpr int kBytes = 1, kCount = 1;
  static constexpr int kMax[3] = {255, 0, 0};
  static Channels Get(const uint8_t* p) { return {{p[0], 0, 0}}; }
  static void Set(uint8_t* p, const Channels& c) { p[0] = static_cast<uint8_t>(c.c[0]); }
};
template <>
struct Px<15> {
  // 15 bits are 5-5-5 with the top bit spare; `Set` below keeps whatever that bit held.
  static constexpr int kBytes = 2, kCount = 3;
  static constexpr int kMax[3] = {31, 31, 31};
  static Channels Get(const uint8_t* p) {
    uint32_t v = Load16(p);
    return {{int(v >> 10 & 31), int(v >> 5 & 31), int(v & 31)}};
  }
  static void Set(uint8_t* p, const Channels& c) {
    uint32_t old = Load16(p) & 0x8000;
    Store16(p, old | (c.c[0] << 10) | (c.c[1] << 5) | c.c[2]);
  }
};
template <>
struct Px<16> {
  static constexpr int kBytes = 2, kCount = 3;
  // 16 bits are 5-6-5, so green has twice the range of red and blue.
  static constexpr int kMax[3] = {31, 63, 31};
  static Channels Get(const uint8_t* p) {
    uint32_t v = Load16(p);
    return {{int(v >> 11 & 31), int(v >> 5 & 63), int(v & 31)}};
  }
  static void Set(uint8_t* p, const Channels& c) { Store16(p, (c.c[0] << 11) | (c.c[1] << 5) | c.c[2]); }
};
template <>
struct Px<24> {
  static constexpr int kBytes = 3, kCount = 3;
  static constexpr int kMax[3] = {255, 255, 255};
  static Channels Get(const uint8_t* p) { return {{p[0], p[1], p[2]}}; }
  static void Set(uint8_t* p, const Channels& c) {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(c.c[i]);
  }
};
// 32 bits: the first three bytes blend; the fourth is left alone.
template <>
struct Px<32> {
  static constexpr int kBytes = 4, kCount = 3;
  static constexpr int kMax[3] = {255, 255, 255};
  static Channels Get(const uint8_t* p) { return {{p[0], p[1], p[2]}}; }
  static void Set(uint8_t* p, const Channels& c) {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(c.c[i]);
  }
};

// `Widen` scales a channel to 0-255 and `Narrow` scales it back. A 6-bit green of 63 widens to 63
// × 255 / 63 = 255, and 255 narrows back to 63.
inline int Widen(int c, int max) { return max == 255 ? c : c * 255 / max; }
inline int Narrow(int c8, int max) { return max == 255 ? c8 : c8 * max / 255; }

// ---------------------------------------------------------------- pixel access per depth

int BytesOf(int depth) { return depth == 15 ? 2 : depth / 8; }

template <int kBits>
uint32_t SubGet(const uint8_t* row, int x) {
  // Sub-byte pixels are packed from the top bit down. For 4 bits, pixel 2 is the high nibble of
  // byte 1 (shift 4) and pixel 3 its low nibble (shift 0); for 1 bit, pixel 0 is bit 7.
  constexpr int perByte = 8 / kBits;
  return (row[x / perByte] >> (8 - kBits * (x % perByte + 1))) & ((1u << kBits) - 1);
}
template <int kBits>
void SubSet(uint8_t* row, int x, uint32_t v) {
  constexpr int perByte = 8 / kBits;
  constexpr uint32_t mask = (1u << kBits) - 1;
  const int shift = 8 - kBits * (x % perByte + 1);
  // Only this pixel's bits are cleared and replaced; its neighbours in the same byte keep their
  // values.
  row[x / perByte] = static_cast<uint8_t>((row[x / perByte] & ~(mask << shift)) | ((v & mask) << shift));
}

uint32_t RawGet(const ContextDescriptor& c, int x, int y) {
  const uint8_t* row = c.GetData() + ptrdiff_t(y) * c.GetPitch();
  switch (c.Depth()) {
    case 1: return SubGet<1>(row, x);
    case 4: return SubGet<4>(row, x);
    case 8: return row[x];
    case 15:
    case 16: return Load16(row + 2 * x);
    // 24-bit pixels are assembled with byte 0 as the lowest byte, the same order `RawPut` writes.
    case 24: return row[3 * x] | (uint32_t(row[3 * x + 1]) << 8) | (uint32_t(row[3 * x + 2]) << 16);
    case 32: return Load32(row + 4 * x);
    default: return 0;
  }
}

void RawPut(ContextDescriptor& c, int x, int y, uint32_t v) {
  uint8_t* row = c.GetData() + ptrdiff_t(y) * c.GetPitch();
  switch (c.Depth()) {
    // A 1-bit pixel is set for any non-zero value.
    case 1: SubSet<1>(row, x, v != 0); break;
    case 4: SubSet<4>(row, x, v); break;
    case 8: row[x] = static_cast<uint8_t>(v); break;
    case 15:
    case 16: Store16(row + 2 * x, v); break;
    case 24:
      row[3 * x] = static_cast<uint8_t>(v);
      row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      break;
    case 32: Store32(row + 4 * x, v); break;
    default: break;
  }
}

void PutPixelRawAny(ContextDescriptor& c, int x, int y, uint32_t v) { RawPut(c, x, y, v); }

uint32_t GetPixelRGBAny(const ContextDescriptor& c, int x, int y) {
  uint32_t v = RawGet(c, x, y);
  switch (c.Depth()) {
    case 1:
    case 4:
    // Paletted depths return 0 when no palette is attached.
    case 8: return c.GetPalette() != nullptr ? c.GetPalette()->GetRGB(v) : 0;
    case 15: return Widen555(v);
    case 16: return Widen565(v);
    default: return v;
  }
}

void HLineAny(ContextDescriptor& c, int x1, int x2, int y, uint32_t color) {
  const uint32_t native = c.ToNative(color);
  if (c.Depth() == 8) {
    // At 8 bits each pixel is one byte, so the whole span is a single memset of x2 - x1 + 1 bytes.
    std::memset(c.GetData() + ptrdiff_t(y) * c.GetPitch() + x1, static_cast<int>(native & 0xFF), size_t(x2 - x1 + 1));
    return;
  }
  for (int x = x1; x <= x2; ++x) RawPut(c, x, y, native);
}

template <int kBytes>
void CopyPixelN(uint8_t* t, const uint8_t* s) { std::memcpy(t, s, kBytes); }
template <int kBytes>
void MaskedCopyPixelN(uint8_t* t, const uint8_t* s, const uint8_t* m) {
  if (*m != 0) std::memcpy(t, s, kBytes);
}

template <int kDepth>
void BlendPixelT(uint8_t* t, const uint8_t* s, int alpha) {
  using P = Px<kDepth>;
  Channels ts = P::Get(t), ss = P::Get(s);
  // Blending is done at the stored channel width, with no widening. At 15 bits with alpha 128, a
  // source of 31 over a target of 0 gives 31 × 128 / 255 = 15.
  for (int i = 0; i < P::kCount; ++i) ts.c[i] = (ss.c[i] * alpha + ts.c[i] * (255 - alpha)) / 255;
  P::Set(t, ts);
}

// ---------------------------------------------------------------- rows and areas

void CopyRowAny(const ContextDescriptor& s, int x, int y, int count, int tx, int ty, ContextDescriptor& t) {
  const int depth = s.Depth();
  if (depth == 1 || depth == 4) {
    const uint8_t* srow = s.GetData() + ptrdiff_t(y) * s.GetPitch();
    uint8_t* trow = t.GetData() + ptrdiff_t(ty) * t.GetPitch();
    const int perByte = 8 / depth;
    // When both ends start on a byte boundary, whole bytes move at once and only the tail goes
    // pixel by pixel. At 4 bits with count 5, two bytes carry pixels 0 to 3 and pixel 4 is copied
    // alone.
    if (x % perByte == 0 && tx % perByte == 0) {
      const int whole = count / perByte;
      std::memmove(trow + tx / perByte, srow + x / perByte, size_t(whole));
      for (int i = whole * perByte; i < count; ++i) RawPut(t, tx + i, ty, RawGet(s, x + i, y));
      return;
    }
    // Different bit positions: pixel by pixel, in the direction that survives an overlap.
    if (&s == &t && ty == y && tx > x) {
      for (int i = count - 1; i >= 0; --i) RawPut(t, tx + i, ty, RawGet(s, x + i, y));
    } else {
      for (int i = 0; i < count; ++i) RawPut(t, tx + i, ty, RawGet(s, x + i, y));
    }
    return;
  }
  const int bytes = BytesOf(depth);
  // memmove keeps overlapping rows within one buffer correct.
  std::memmove(t.PixelAt(tx, ty), s.PixelAt(x, y), size_t(count) * bytes);
}

void CopyRowKeyedAny(const ContextDescriptor& s, int x, int y, int count, int tx, int ty, uint32_t key,
                     ContextDescriptor& t) {
  // `RawGet` returns only 24 bits at depth 24, so the key's top byte is ignored there. The key is
  // compared against the stored value as given, without conversion.
  const uint32_t mask = s.Depth() == 24 ? 0xFFFFFF : 0xFFFFFFFF;
  for (int i = 0; i < count; ++i) {
    uint32_t v = RawGet(s, x + i, y);
    if ((v & mask) != (key & mask)) RawPut(t, tx + i, ty, v);
  }
}

template <int kDepth>
void AreaBlendT(ContextDescriptor& s, int x, int y, int w, int h, int tx, int ty, int alpha, ContextDescriptor* t) {
  for (int r = 0; r < h; ++r) {
    for (int i = 0; i < w; ++i) BlendPixelT<kDepth>(t->PixelAt(tx + i, ty + r), s.PixelAt(x + i, y + r), alpha);
  }
}

void AreaBlendGeneral(ContextDescriptor& s, int x, int y, int w, int h, int tx, int ty, int alpha,
                      ContextDescriptor* t) {
  AlphaCopyArea(s, x, y, w, h, tx, ty, alpha, t);
}

template <int kDepth>
void MaskBlendRowsT(const ContextDescriptor& s, int x, int y, int w, int h, int tx, int ty, int alpha,
                    const ContextDescriptor& mask, ContextDescriptor& t) {
  using P = Px<kDepth>;
  for (int r = 0; r < h; ++r) {
    const uint8_t* m = mask.GetData() + ptrdiff_t(y + r) * mask.GetPitch() + x;
    for (int i = 0; i < w; ++i) {
      // The mask byte scales the caller's alpha: alpha 255 with a mask value of 128 gives 128. A
      // result of 0 skips the pixel and 255 copies it unchanged.
      const int a = alpha * m[i] / 255;
      if (a == 0) continue;
      uint8_t* tp = t.PixelAt(tx + i, ty + r);
      const uint8_t* sp = s.PixelAt(x + i, y + r);
      if (a >= 255) {
        std::memcpy(tp, sp, P::kBytes);
        continue;
      }
      Channels tc = P::Get(tp), sc = P::Get(sp);
      for (int k = 0; k < P::kCount; ++k) {
        // Channels are widened to 0-255 before blending and narrowed afterwards, so channels of
        // different widths are weighted alike.
        int t8 = Widen(tc.c[k], P::kMax[k]), s8 = Widen(sc.c[k], P::kMax[k]);
        tc.c[k] = Narrow((a * s8 + (255 - a) * t8) / 255, P::kMax[k]);
      }
      P::Set(tp, tc);
    }
  }
}

template <int kDepth>
void ScaledMaskBlitT(const ContextDescriptor& s, int sw, int sh, int tx, int ty, int tw, int th, int alpha,
                     const ContextDescriptor& mask, ContextDescriptor& t) {
  using P = Px<kDepth>;
  // The steps are 16.16 fixed-point source advances per target pixel: a source width of 64 drawn
  // across 128 pixels gives 32768, which is half a source pixel per target pixel.
  const int64_t stepX = static_cast<int64_t>(65536.0 * sw / tw);
  const int64_t stepY = static_cast<int64_t>(65536.0 * sh / th);
  int x0 = tx, y0 = ty, x1 = tx + tw - 1, y1 = ty + th - 1;
  int64_t startU = 0, startV = 0;
  // A target start left of or above the clip moves the starting source coordinate forward by the
  // skipped pixels × step, so the visible part still lines up with the source.
  if (x0 < t.ClipLeft()) {
    startU = int64_t(t.ClipLeft() - x0) * stepX;
    x0 = t.ClipLeft();
  }
  if (y0 < t.ClipTop()) {
    startV = int64_t(t.ClipTop() - y0) * stepY;
    y0 = t.ClipTop();
  }
  x1 = std::min(x1, t.ClipRight());
  y1 = std::min(y1, t.ClipBottom());
  int64_t v = startV;
  for (int ty2 = y0; ty2 <= y1; ++ty2, v += stepY) {
    const int sy = static_cast<int>(v >> 16);
    if (sy < 0 || sy >= sh) continue;
    int64_t u = startU;
    for (int tx2 = x0; tx2 <= x1; ++tx2, u += stepX) {
      const int sx = static_cast<int>(u >> 16);
      if (sx < 0 || sx >= sw) continue;
      const int m = mask.GetData()[ptrdiff_t(sy) * mask.GetPitch() + sx];
      // Alpha here runs from 0 to 32, not 255: alpha 32 with a mask value of 255 gives a = 32, and
      // the blend below then takes the source pixel wholly.
      const int a = alpha * m / 255;
      uint8_t* tp = t.PixelAt(tx2, ty2);
      Channels tc = P::Get(tp), sc = P::Get(s.PixelAt(sx, sy));
      for (int k = 0; k < P::kCount; ++k) tc.c[k] = (a * sc.c[k] + (32 - a) * tc.c[k]) / 32;
      P::Set(tp, tc);
    }
  }
}

template <int kDepth>
void KeyedBlendRowsT(const ContextDescriptor& s, int x, int y, int w, int h, int tx, int ty, int alpha, uint32_t key,
                     ContextDescriptor& t) {
  using P = Px<kDepth>;
  const uint32_t native = s.ToNative(key);
  // At 32 bits alpha runs from 0 to 32 and divides by 32; at other depths it runs from 0 to 255.
  // The front end clamps to the same ranges.
  const int scale = kDepth == 32 ? 32 : 255;
  for (int r = 0; r < h; ++r) {
    for (int i = 0; i < w; ++i) {
      // The key is converted with the source's own `ToNative`, so it is matched against stored
      // source values.
      if (RawGet(s, x + i, y + r) == native) continue;
      uint8_t* tp = t.PixelAt(tx + i, ty + r);
      const uint8_t* sp = s.PixelAt(x + i, y + r);
      if (kDepth != 32 && alpha >= 255) {
        std::memcpy(tp, sp, P::kBytes);
        continue;
      }
      Channels tc = P::Get(tp), sc = P::Get(sp);
      for (int k = 0; k < P::kCount; ++k) tc.c[k] = (alpha * sc.c[k] + (scale - alpha) * tc.c[k]) / scale;
      P::Set(tp, tc);
    }
  }
}

template <int kDepth>
void FillBlendT(ContextDescriptor& c, int x, int y, int w, int h, uint32_t color, int alpha) {
  uint8_t pixel[4] = {};
  const uint32_t native = c.ToNative(color);
  // The native colour's first bytes in memory become the pixel to blend in. On a little-endian
  // machine this gives the byte order that `RawPut` writes for 24 bits.
  std::memcpy(pixel, &native, Px<kDepth>::kBytes);
  for (int r = 0; r < h; ++r) {
    for (int i = 0; i < w; ++i) BlendPixelT<kDepth>(c.PixelAt(x + i, y + r), pixel, alpha);
  }
}

// Clips a rectangle of `source` at (x, y) bound for (tx, ty) of `target` against both clip
// rectangles; false when nothing is left.
bool ClipBoth(const ContextDescriptor& source, int& x, int& y, int& w, int& h, int& tx, int& ty,
              const ContextDescriptor& target) {
  // The rectangle is first cut to the source clip, and every cut moves the target offset by the
  // same amount. Example: source clip 0-99 with x = -10, w = 30 and tx = 5 becomes x = 0, w = 20
  // and tx = 15.
  if (source.ClipRight() < x || source.ClipBottom() < y || source.ClipLeft() >= x + w || source.ClipTop() >= y + h) {
    return false;
  }
  if (x < source.ClipLeft()) {
    int d = source.ClipLeft() - x;
    x += d, w -= d, tx += d;
  }
  if (y < source.ClipTop()) {
    int d = source.ClipTop() - y;
    y += d, h -= d, ty += d;
  }
  w = std::min(w, source.ClipRight() - x + 1);
  h = std::min(h, source.ClipBottom() - y + 1);
  // The rectangle is then cut to the target clip, with the matching source shift.
  if (target.ClipRight() < tx || target.ClipBottom() < ty || target.ClipLeft() >= tx + w ||
      target.ClipTop() >= ty + h) {
    return false;
  }
  if (tx < target.ClipLeft()) {
    int d = target.ClipLeft() - tx;
    x += d, w -= d, tx += d;
  }
  if (ty < target.ClipTop()) {
    int d = target.ClipTop() - ty;
    y += d, h -= d, ty += d;
  }
  w = std::min(w, target.ClipRight() - tx + 1);
  h = std::min(h, target.ClipBottom() - ty + 1);
  return w > 0 && h > 0;
}

// True when both contexts have pixels, are ready and share a depth with routines.
bool Drawable(const ContextDescriptor& c) { return c.IsReady() && c.GetData() != nullptr && c.Routines().CopyRow; }

}  // namespace

// ---------------------------------------------------------------- buffer operations

void ContextDescriptor::FullClip() {
  // The clip becomes the whole buffer, with inclusive right and bottom edges.
  clipLeft_ = 0;
  clipTop_ = 0;
  clipRight_ = width_ - 1;
  clipBottom_ = height_ - 1;
}

void ContextDescriptor::SetClip(int left, int top, int right, int bottom) {
  // The clip never reaches outside the buffer, whatever a caller or a view asks for.
  clipLeft_ = std::max(left, 0);
  clipTop_ = std::max(top, 0);
  clipRight_ = std::min(right, width_ - 1);
  clipBottom_ = std::min(bottom, height_ - 1);
}

void ContextDescriptor::Attach(int width, int height, int pitch, int format, uint8_t* data) {
  ImageData::Attach(width, height, pitch, format, data);
  depth_ = BitsPerPixel();
  FullClip();
  notReady_ = 0;
  SetupRoutines();
  // `SetupRoutines` resets pitch_ to the packed row size, so a caller-given pitch has to be stored
  // after it.
  if (pitch != 0) pitch_ = pitch;
}

// Here pitch_ ends at the packed row size set by `SetupRoutines`.
bool ContextDescriptor::CreateData(int width, int height, int format, int pitch) {
  if (!ImageData::CreateData(width, height, format, pitch)) return false;
  depth_ = BitsPerPixel();
  FullClip();
  notReady_ = 0;
  SetupRoutines();
  return true;
}

bool ContextDescriptor::ConvertSelfTo(int format, int pitch, bool keyed, uint32_t key, int x, int y, int w, int h) {
  if (!ImageData::ConvertSelfTo(format, pitch, keyed, key, x, y, w, h)) return false;
  const int savedPitch = pitch_;
  depth_ = BitsPerPixel();
  SetupRoutines();
  // The pitch may not drop below the one the conversion produced. The clip is then clamped again
  // to the converted buffer.
  pitch_ = std::max(pitch_, savedPitch);
  SetClip(clipLeft_, clipTop_, clipRight_, clipBottom_);
  return true;
}

bool ContextDescriptor::AttachImage(const legacy::Image* image, const Palette* palette) {
  if (image == nullptr) return false;
  ReleaseBuffer(true);
  notReady_ = 0;
  data_ = image->data;
  ownsData_ = 0;
  width_ = image->width;
  height_ = image->height;
  depth_ = image->depth;
  // A palette is kept only for depths of 8 bits or fewer.
  SetPalette(depth_ <= 8 ? palette : nullptr);
  FullClip();
  format_ = FormatFromDepth(depth_);
  rowBytes_ = pitch_ = legacy::Image::RowBytesFor(depth_, width_);
  SetupRoutines();
  if (image->data != nullptr) {
    // At 15 and 16 bits the image's stored key is widened to an RGB colour.
    keyColor_ = depth_ == 15 ? Widen555(image->keyColor) : depth_ == 16 ? Widen565(image->keyColor) : image->keyColor;
  }
  return true;
}

bool ContextDescriptor::AttachView(const SurfaceView* view, const Palette* palette) {
  if (view == nullptr) return false;
  ReleaseBuffer(true);
  notReady_ = 0;
  data_ = view->data;
  ownsData_ = 0;
  width_ = view->width;
  height_ = view->height;
  depth_ = view->depth;
  SetPalette(depth_ <= 8 ? palette : nullptr);
  format_ = FormatFromDepth(depth_);
  rowBytes_ = ImageFormatRowBytes(format_, width_);
  SetupRoutines();
  // The view's pitch replaces the packed row size that `SetupRoutines` just set.
  pitch_ = view->pitch;
  SetClip(view->clipLeft, view->clipTop, view->clipRight, view->clipBottom);
  if (view->x == 0 && view->y == 0) return true;
  // A view that starts outside its surface has nothing to draw into.
  if (view->x < 0 || view->y < 0 || view->x >= width_ || view->y >= height_ ||
      view->y + height_ < clipTop_ || view->x + width_ < clipLeft_ || depth_ < 8) {
    notReady_ = 1;
    return true;
  }
  // The clip is moved into the view's own coordinates. For a view at x = 10 with clip 0-99, left
  // becomes -10 (clamped to 0 by `SetClip`) and right becomes 89.
  int left = clipLeft_ - view->x, top = clipTop_ - view->y;
  int right = clipRight_ - view->x, bottom = clipBottom_ - view->y;
  width_ -= view->x;
  height_ -= view->y;
  // A row of the view ends where the surface's row does: writers copy RowBytes() per row.
  rowBytes_ = ImageFormatRowBytes(format_, width_);
  // The data pointer moves to the view's first pixel. This needs whole bytes per pixel, which is
  // why depths below 8 were turned away above.
  data_ += ptrdiff_t(view->y) * pitch_ + ptrdiff_t(view->x) * BytesOf(depth_);
  SetClip(left, top, right, bottom);
  // A clip that ends up empty leaves the context not ready, so drawing through it does nothing.
  if (clipRight_ < clipLeft_ || clipBottom_ < clipTop_) notReady_ = 1;
  return true;
}

void ContextDescriptor::SetupRoutines() {
  // All routines start out null. A front end whose routine stays null for the current depth
  // returns without drawing, and an unknown depth keeps only `AreaBlendGeneral`.
  routines_ = ContextRoutines{};
  routines_.AreaBlend = AreaBlendGeneral;
  int minimum = -1;
  switch (depth_) {
    // These are packed row sizes in bytes: 1 bit at width 10 needs 2 bytes, and 4 bits at width 5
    // needs 3 bytes.
    case 1: minimum = (width_ + 7) / 8; break;
    case 4: minimum = (width_ + 1) / 2; break;
    case 8: minimum = width_; break;
    case 15:
    case 16: minimum = 2 * width_; break;
    case 24: minimum = 3 * width_; break;
    case 32: minimum = 4 * width_; break;
    default: return;
  }
  rowBytes_ = pitch_ = std::max(minimum, 0);
  routines_.PutPixelRaw = PutPixelRawAny;
  routines_.HLine = HLineAny;
  routines_.GetPixelRGB = GetPixelRGBAny;
  routines_.CopyRow = CopyRowAny;
  if (depth_ != 1) routines_.CopyRowKeyed = CopyRowKeyedAny;
  switch (depth_) {
    case 8:
      routines_.CopyPixel = CopyPixelN<1>;
      routines_.MaskedCopyPixel = MaskedCopyPixelN<1>;
      routines_.MaskBlendRows = MaskBlendRowsT<8>;
      break;
    case 15:
      routines_.CopyPixel = CopyPixelN<2>;
      routines_.MaskedCopyPixel = MaskedCopyPixelN<2>;
      routines_.BlendPixel = BlendPixelT<15>;
      routines_.AreaBlend = AreaBlendT<15>;
      routines_.MaskBlendRows = MaskBlendRowsT<15>;
      routines_.ScaledMaskBlit = ScaledMaskBlitT<15>;
      routines_.KeyedBlendRows = KeyedBlendRowsT<15>;
      routines_.FillBlend = FillBlendT<15>;
      break;
    case 16:
      routines_.CopyPixel = CopyPixelN<2>;
      routines_.MaskedCopyPixel = MaskedCopyPixelN<2>;
      routines_.BlendPixel = BlendPixelT<16>;
      routines_.AreaBlend = AreaBlendT<16>;
      routines_.MaskBlendRows = MaskBlendRowsT<16>;
      routines_.KeyedBlendRows = KeyedBlendRowsT<16>;
      routines_.FillBlend = FillBlendT<16>;
      break;
    case 24:
      routines_.CopyPixel = CopyPixelN<3>;
      routines_.MaskedCopyPixel = MaskedCopyPixelN<3>;
      routines_.BlendPixel = BlendPixelT<24>;
      routines_.AreaBlend = AreaBlendT<24>;
      routines_.MaskBlendRows = MaskBlendRowsT<24>;
      routines_.ScaledMaskBlit = ScaledMaskBlitT<24>;
      routines_.KeyedBlendRows = KeyedBlendRowsT<24>;
      break;
    case 32:
      routines_.CopyPixel = CopyPixelN<4>;
      routines_.MaskedCopyPixel = MaskedCopyPixelN<4>;
      routines_.BlendPixel = BlendPixelT<32>;
      routines_.AreaBlend = AreaBlendT<32>;
      routines_.MaskBlendRows = MaskBlendRowsT<32>;
      routines_.ScaledMaskBlit = ScaledMaskBlitT<32>;
      routines_.KeyedBlendRows = KeyedBlendRowsT<32>;
      break;
    default: break;
  }
}

uint32_t ContextDescriptor::ToNative(uint32_t color) const {
  switch (depth_) {
    case 1:
    case 4:
    case 8: return palette_ != nullptr ? palette_->FindNearest(color) : 0;
    // The top 5 bits of each 8-bit channel are kept: 0xFF8040 becomes 0x7C00 | 0x200 | 0x8 =
    // 0x7E08.
    case 15: return ((color >> 16 & 0xF8) << 7) | ((color >> 8 & 0xF8) << 2) | ((color & 0xFF) >> 3);
    // Green keeps 6 bits here, masked with 0xFC.
    case 16: return ((color >> 16 & 0xF8) << 8) | ((color >> 8 & 0xFC) << 3) | ((color & 0xFF) >> 3);
    case 24: return color & 0xFFFFFF;
    default: return color;
  }
}

// ---------------------------------------------------------------- pixels

void ContextDescriptor::PutPixel(int x, int y, uint32_t color) {
  if (data_ == nullptr || notReady_ || routines_.PutPixelRaw == nullptr) return;
  // Writes are limited to the clip rectangle, and the colour is converted to the stored form.
  if (x < clipLeft_ || x > clipRight_ || y < clipTop_ || y > clipBottom_) return;
  routines_.PutPixelRaw(*this, x, y, ToNative(color));
}

uint32_t ContextDescriptor::GetPixel(int x, int y) const {
  if (data_ == nullptr || notReady_ || routines_.GetPixelRGB == nullptr) return 0;
  // A pixel outside the clip reads as 0, the same value as black.
  if (x < clipLeft_ || x > clipRight_ || y < clipTop_ || y > clipBottom_) return 0;
  return routines_.GetPixelRGB(*this, x, y);
}

void ContextDescriptor::PutDirectPixel(int x, int y, uint32_t value) {
  switch (depth_) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: break;
    default:
      Log("ContextDescriptor::PutDirectPixel unsupported depth %d\n", depth_);
      return;
  }
  // Direct access checks against the whole buffer rather than the clip, and it stores or returns
  // the raw value with no colour conversion.
  if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  RawPut(*this, x, y, value);
}

uint32_t ContextDescriptor::GetDirectPixel(int x, int y) const {
  switch (depth_) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: break;
    default:
      Log("ContextDescriptor::GetDirectPixel unsupported depth %d\n", depth_);
      return 0;
  }
  if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return RawGet(*this, x, y);
}

// ---------------------------------------------------------------- checked routine front ends

void ContextDescriptor::HLine(int x1, int x2, int y, uint32_t color) {
  if (routines_.HLine == nullptr || data_ == nullptr || notReady_ || y < 0 || y >= height_) return;
  if (x1 > x2) std::swap(x1, x2);
  // The span is limited to the buffer width, not to the clip rectangle.
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  if (x1 <= x2) routines_.HLine(*this, x1, x2, y, color);
}

void ContextDescriptor::FillBlend(int x, int y, int w, int h, uint32_t color, int alpha) {
  if (routines_.FillBlend == nullptr || data_ == nullptr || notReady_) return;
  int tx = x, ty = y;
  // The context is both source and target here; tx and ty only satisfy `ClipBoth`.
  if (!ClipBoth(*this, x, y, w, h, tx, ty, *this)) return;
  routines_.FillBlend(*this, x, y, w, h, color, std::clamp(alpha, 0, 255));
}

void ContextDescriptor::CopyRowKeyedTo(int x, int y, int count, int tx, int ty, uint32_t key,
                                       ContextDescriptor& target) const {
  if (routines_.CopyRowKeyed == nullptr || !Drawable(*this) || !Drawable(target) || target.depth_ != depth_) return;
  // One row is clipped as a rectangle of height 1.
  int h = 1;
  if (!ClipBoth(*this, x, y, count, h, tx, ty, target)) return;
  routines_.CopyRowKeyed(*this, x, y, count, tx, ty, key, target);
}

void ContextDescriptor::AreaBlend(int x, int y, int w, int h, int tx, int ty, int alpha, ContextDescriptor* target) {
  if (target == nullptr) target = this;
  // Depths without a specialised blend go through `AlphaCopyArea`, which converts formats and
  // blends colour by colour.
  if (routines_.AreaBlend == AreaBlendGeneral || routines_.AreaBlend == nullptr) {
    AlphaCopyArea(*this, x, y, w, h, tx, ty, alpha, target);
    return;
  }
  if (!Drawable(*this) || !Drawable(*target) || target->format_ != format_) return;
  if (!ClipBoth(*this, x, y, w, h, tx, ty, *target)) return;
  routines_.AreaBlend(*this, x, y, w, h, tx, ty, std::clamp(alpha, 0, 255), target);
}

void ContextDescriptor::MaskBlendRows(int x, int y, int w, int h, int tx, int ty, int alpha,
                                      const ContextDescriptor& mask, ContextDescriptor& target) const {
  if (routines_.MaskBlendRows == nullptr || !Drawable(*this) || !Drawable(target) || target.depth_ != depth_) return;
  if (mask.depth_ != 8 || mask.data_ == nullptr) return;
  // The mask is read at the source position, so it limits the source rectangle too.
  w = std::min(w, mask.width_ - x);
  h = std::min(h, mask.height_ - y);
  if (!ClipBoth(*this, x, y, w, h, tx, ty, target)) return;
  // This is checked again after clipping, since the mask has its own size.
  if (x + w > mask.width_ || y + h > mask.height_) return;
  routines_.MaskBlendRows(*this, x, y, w, h, tx, ty, std::clamp(alpha, 0, 255), mask, target);
}

void ContextDescriptor::ScaledMaskBlit(int sourceWidth, int sourceHeight, int tx, int ty, int targetWidth,
                                       int targetHeight, int alpha, const ContextDescriptor& mask,
                                       ContextDescriptor& target) {
  if (mask.depth_ != 8 || mask.data_ == nullptr || mask.width_ != width_ || mask.height_ != height_) return;
  // The source is converted in place to the target's format before the routine is chosen, so its
  // own format can change.
  if (target.format_ != format_ && !ConvertSelfTo(target.format_, 0, false, 0)) return;
  if (routines_.ScaledMaskBlit == nullptr || !Drawable(*this) || !Drawable(target)) return;
  if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  sourceWidth = std::min(sourceWidth, width_);
  sourceHeight = std::min(sourceHeight, height_);
  // Alpha is clamped to 0-32 because the routine divides by 32. Clipping happens inside the
  // routine, against the target clip only.
  routines_.ScaledMaskBlit(*this, sourceWidth, sourceHeight, tx, ty, targetWidth, targetHeight,
                           std::clamp(alpha, 0, 32), mask, target);
}

void ContextDescriptor::KeyedBlendRows(int x, int y, int w, int h, int tx, int ty, int alpha, uint32_t key,
                                       ContextDescriptor& target) const {
  if (routines_.KeyedBlendRows == nullptr || !Drawable(*this) || !Drawable(target) || target.depth_ != depth_) return;
  if (!ClipBoth(*this, x, y, w, h, tx, ty, target)) return;
  routines_.KeyedBlendRows(*this, x, y, w, h, tx, ty, std::clamp(alpha, 0, depth_ == 32 ? 32 : 255), key, target);
}

// ---------------------------------------------------------------- area copies

void CopyArea(ContextDescriptor& source, int x, int y, int w, int h, int tx, int ty, ContextDescriptor* target) {
  if (target == nullptr) target = &source;
  if (target->GetFormat() != source.GetFormat()) {
    // The source buffer itself is converted to the target's format, and the source keeps that new
    // format afterwards.
    if (!source.ConvertSelfTo(target->GetFormat(), 0, false, 0)) {
      Log("CopyArea: ConvertSelfTo failed");
      Log("Format not matching  (%d != %d)", source.GetFormat(), target->GetFormat());
      return;
    }
  }
  if (!Drawable(source) || !Drawable(*target) || target->Depth() != source.Depth()) return;
  if (!ClipBoth(source, x, y, w, h, tx, ty, *target)) return;
  // Copying downward within one buffer goes bottom-up so that no row is read after it was overwritten.
  const bool bottomUp = target == &source && ty > y;
  for (int r = 0; r < h; ++r) {
    const int row = bottomUp ? h - 1 - r : r;
    // Overlap within a row is handled inside `CopyRow`.
    source.Routines().CopyRow(source, x, y + row, w, tx, ty + row, *target);
  }
}

void AlphaCopyArea(ContextDescriptor& source, int x, int y, int w, int h, int tx, int ty, int alpha,
                   ContextDescriptor* target) {
  if (target == nullptr) target = &source;
  if (target->GetFormat() != source.GetFormat() && !source.ConvertSelfTo(target->GetFormat(), 0, false, 0)) return;
  if (!source.IsReady() || alpha <= 0) return;
  // A full alpha becomes a plain copy; zero or less draws nothing.
  if (alpha >= 255) {
    CopyArea(source, x, y, w, h, tx, ty, target);
    return;
  }
  if (!Drawable(source) || !Drawable(*target)) return;
  if (!ClipBoth(source, x, y, w, h, tx, ty, *target)) return;
  for (int r = 0; r < h; ++r) {
    for (int i = 0; i < w; ++i) {
      // `GetPixel` and `PutPixel` convert through RGB and apply each context's clip again.
      uint32_t s = source.GetPixel(x + i, y + r);
      uint32_t t = target->GetPixel(tx + i, ty + r);
      target->PutPixel(tx + i, ty + r, BlendColor(s, t, alpha));
    }
  }
}
