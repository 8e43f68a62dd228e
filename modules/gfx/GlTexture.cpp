// Textures: made in any image format the engine knows, stored by the driver as 32-bit BGRA,
// filled from `ImageData` of every format.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/Palette.h"
#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

uint32_t Expand(uint32_t value, int bits) {
  const uint32_t max = (1u << bits) - 1;
  return (value * 255 + max / 2) / max;
}

// The formats the engine's converter cannot turn into 32 bits, pixel by pixel.
uint32_t DecodePixel(const ImageData& image, const uint8_t* row, int x) {
  switch (image.GetFormat()) {
    case kFormatA1R5G5B5: {
      const uint32_t p = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
      return ((p & 0x8000) != 0 ? 0xFF000000u : 0) | (Expand((p >> 10) & 31, 5) << 16) |
             (Expand((p >> 5) & 31, 5) << 8) | Expand(p & 31, 5);
    }
    case kFormatA4R4G4B4: {
      const uint32_t p = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
      return (Expand(p >> 12, 4) << 24) | (Expand((p >> 8) & 15, 4) << 16) | (Expand((p >> 4) & 15, 4) << 8) |
             Expand(p & 15, 4);
    }
    case kFormatP2: {
      const uint32_t index = (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
      const Palette* palette = image.GetPalette();
      const uint32_t rgb = palette != nullptr && index < palette->Count() ? palette->GetRGB(index) : index * 0x555555u;
      return 0xFF000000u | (rgb & 0xFFFFFFu);
    }
    default:
      return 0xFF000000u;
  }
}

// The top-left w x h pixels of `image` as 0xAARRGGBB words in `out` (rows of w).
bool ToArgb(const ImageData& image, int w, int h, std::vector<uint32_t>& out) {
  out.assign(size_t(w) * size_t(h), 0);
  const int format = image.GetFormat();
  switch (format) {
    case kFormatP8: case kFormatX1R5G5B5: case kFormatR8G8B8: case kFormatX8R8G8B8: case kFormatA8R8G8B8:
    case kFormatA8: case kFormatR5G6B5: case kFormatP4: case kFormatP1: {
      // These go through the engine's converter: straight to 32 bits with alpha, or, where it
      // only knows the way to 32 bits without alpha, that way (the pixels are opaque then).
      const bool direct = format != kFormatR5G6B5 && format != kFormatP4 && format != kFormatP1;
      ImageData target;
      target.Attach(w, h, w * 4, direct ? kFormatA8R8G8B8 : kFormatX8R8G8B8, reinterpret_cast<uint8_t*>(out.data()));
      if (!image.ConvertInto(&target, false, 0)) return false;
      if (!direct)
        for (uint32_t& p : out) p |= 0xFF000000u;
      return true;
    }
    case kFormatA1R5G5B5: case kFormatA4R4G4B4: case kFormatP2:
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.GetRow(y);
        for (int x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = DecodePixel(image, row, x);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

Texture* GlRenderer::CreateTexture(int32_t width, int32_t height, int32_t format) {
  if (context_ == nullptr) {
    Log("GlRenderer::CreateTexture the renderer is not running");
    return nullptr;
  }
  if (ImageFormatBitsPerPixel(format) == 0) {
    Log("GlRenderer::CreateTexture unknown format %d", format);
    return nullptr;
  }
  const int32_t limit = std::min<int32_t>(maxTextureSize_ > 0 ? maxTextureSize_ : 2048, kMaxImageSide);
  if (width <= 0 || height <= 0 || width > limit || height > limit) {
    Log("GlRenderer::CreateTexture cannot make %dx%d", width, height);
    return nullptr;
  }
  if (!UseOwnContext()) return nullptr;
  GLuint id = 0;
  glGenTextures(1, &id);
  if (id == 0) {
    Log("GlRenderer::CreateTexture the driver gave no texture");
    return nullptr;
  }
  glBindTexture(GL_TEXTURE_2D, id);
  boundTexture_ = id;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A new texture is transparent black rather than whatever the driver's memory held.
  const std::vector<uint32_t> zeros(size_t(width) * size_t(height), 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, zeros.data());
  if (glGetError() == GL_OUT_OF_MEMORY) {
    glDeleteTextures(1, &id);
    boundTexture_ = 0;
    Log("GlRenderer::CreateTexture out of memory for %dx%d", width, height);
    return nullptr;
  }
  auto* texture = new GlTexture(id, width, height, format);
  textures_.insert(texture);
  return texture;
}

GlTexture* GlRenderer::LiveTexture(Texture* texture) const {
  // Only pointers this renderer handed out are looked at.
  auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : static_cast<GlTexture*>(*it);
}

void GlRenderer::ReleaseTexture(Texture* texture) {
  if (texture == nullptr) return;
  GlTexture* live = LiveTexture(texture);
  if (live == nullptr) {
    Log("GlRenderer::ReleaseTexture not a texture of this renderer");
    return;
  }
  if (stage0_ == live) stage0_ = nullptr;
  const GLuint id = live->Id();
  if (boundTexture_ == id) boundTexture_ = 0;
  if (glUsable_ && WindowAlive()) glDeleteTextures(1, &id);  // a dead window took it along
  textures_.erase(texture);
  delete live;
}

bool GlRenderer::UploadImage(Texture* texture, const ImageData& image) {
  GlTexture* live = texture != nullptr ? LiveTexture(texture) : nullptr;
  if (live == nullptr) {
    Log("GlRenderer::UploadImage no texture");
    return false;
  }
  if (image.GetData() == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
    Log("GlRenderer::UploadImage empty image");
    return false;
  }
  if (!UseOwnContext()) return false;
  // The part both share, from the top-left corner; the rest of the texture keeps its texels.
  const int w = std::min(image.GetWidth(), live->GetWidth());
  const int h = std::min(image.GetHeight(), live->GetHeight());
  std::vector<uint32_t> pixels;
  if (!ToArgb(image, w, h, pixels)) {
    Log("GlRenderer::UploadImage cannot convert format %d", image.GetFormat());
    return false;
  }
  if (!ImageFormatHasAlpha(live->GetFormat()))
    for (uint32_t& p : pixels) p |= 0xFF000000u;
  // The texels outside the upload keep what they had (a new texture's are transparent).
  const bool allOpaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFFu; });
  const bool coversAll = w == live->GetWidth() && h == live->GetHeight();
  live->opaqueTexels = allOpaque && (coversAll || live->opaqueTexels);
  glBindTexture(GL_TEXTURE_2D, live->Id());
  boundTexture_ = live->Id();
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // 0xAARRGGBB words are bytes B, G, R, A in memory; the top row is texture row 0 (v = 0).
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  if (gl_.GenerateMipmap != nullptr) {
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    live->hasMipmaps = true;
  }
  return true;
}

void GlRenderer::SetTexture(int32_t stage, Texture* texture) {
  if (stage != 0) return;  // one stage
  if (texture == nullptr) {
    stage0_ = nullptr;
    return;
  }
  stage0_ = LiveTexture(texture);
  if (stage0_ == nullptr) Log("GlRenderer::SetTexture not a texture of this renderer");
}

}  // namespace gfx
