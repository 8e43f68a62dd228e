// Fonts: TrueType files rasterised for Latin-1 with SDL2_ttf into one glyph atlas each, and
// text drawn from it as one batch of quads, flat on the screen or in space.
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Vec3.h"
#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

// The atlas is always 512 texels wide and only its height depends on the glyphs, so a cell wider
// than 510 (the width less a padding texel on each side) can never be placed.
constexpr int32_t kAtlasWidth = 512;
constexpr int32_t kPadding = 1;  // empty texels between cells, so that scaled text does not bleed

}  // namespace

GlFont::~GlFont() {
  // Deleting a texture needs a current GL context, so without one the texture name is left alone.
  if (atlas_ != 0 && SDL_GL_GetCurrentContext() != nullptr) glDeleteTextures(1, &atlas_);
  // This matches the single TTF_Init that Build makes for this object.
  if (ttfStarted_) TTF_Quit();
}

bool GlFont::Build(const std::string& path, int32_t pixelSize) {
  // Sizes are accepted from 1 to 512 pixels.
  if (pixelSize <= 0 || pixelSize > 512) {
    Log("GlFont::Build size %d of %s is out of range", pixelSize, path.c_str());
    return false;
  }
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      Log("GlFont::Build TrueType cannot start: %s", TTF_GetError());
      return false;
    }
    ttfStarted_ = true;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (font == nullptr) {
    Log("GlFont::Build cannot open %s: %s", path.c_str(), TTF_GetError());
    return false;
  }
  // GetTextHeight stacks lines at this height.
  lineHeight_ = TTF_FontHeight(font);

  // Rasterise every glyph first, then pack them row by row.
  std::vector<SDL_Surface*> cells(256, nullptr);
  const SDL_Color white = {255, 255, 255, 255};
  // Codes 32 to 255 are tried as Unicode code points, and for Latin-1 these equal the byte values.
  for (int c = 32; c < 256; ++c) {
    if (c >= 127 && c < 160) continue;  // no printable characters there
    if (TTF_GlyphIsProvided(font, Uint16(c)) == 0) continue;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics(font, Uint16(c), &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
    Glyph& glyph = glyphs_[size_t(c)];
    glyph.advance = advance;
    // The offset is clamped to at most 0: a minX of 2 gives 0, and a minX of -1 gives -1.
    glyph.offsetX = std::min(0, minX);
    SDL_Surface* rendered = TTF_RenderGlyph_Blended(font, Uint16(c), white);
    // If rendering fails, the advance is already set but the glyph never becomes present, so both
    // measuring and drawing skip it.
    if (rendered == nullptr) continue;
    // With ARGB8888, the copy below reads each texel as one 32-bit word with alpha in its top
    // byte. If the conversion fails, the cell stays null and the glyph is skipped.
    cells[size_t(c)] = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
  }
  TTF_CloseFont(font);

  // Cells are packed on shelves, left to right. For example, at x 500 a cell 20 wide needs 500 +
  // 20 + 1 = 521 > 512, so it starts a new row at x 1, one padding below the tallest cell of the
  // row before.
  int32_t x = kPadding, y = kPadding, rowHeight = 0;
  for (int c = 0; c < 256; ++c) {
    SDL_Surface* cell = cells[size_t(c)];
    if (cell == nullptr) continue;
    if (cell->w + 2 * kPadding > kAtlasWidth) continue;
    if (x + cell->w + kPadding > kAtlasWidth) {
      x = kPadding;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    Glyph& glyph = glyphs_[size_t(c)];
    glyph.present = true;
    glyph.atlasX = x;
    glyph.atlasY = y;
    glyph.width = cell->w;
    glyph.height = cell->h;
    x += cell->w + kPadding;
    rowHeight = std::max(rowHeight, cell->h);
  }
  atlasWidth_ = kAtlasWidth;
  // The height is rounded up to a multiple of 4, and is at least 4. With y 40 and a last row 18
  // high: 40 + 18 + 1 = 59, and (59 + 3) & ~3 = 60.
  atlasHeight_ = std::max<int32_t>(4, (y + rowHeight + kPadding + 3) & ~3);

  // White texels carrying the coverage in alpha: the drawing colour modulates them.
  std::vector<uint32_t> pixels(size_t(atlasWidth_) * size_t(atlasHeight_), 0x00FFFFFFu);
  for (int c = 0; c < 256; ++c) {
    SDL_Surface* cell = cells[size_t(c)];
    if (cell == nullptr) continue;
    const Glyph& glyph = glyphs_[size_t(c)];
    // Pixels may only be read while the surface is locked. If locking fails, the glyph is still
    // marked present but its texels stay fully transparent.
    if (glyph.present && SDL_LockSurface(cell) == 0) {
      for (int row = 0; row < cell->h; ++row) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cell->pixels) + row * cell->pitch);
        uint32_t* dst = &pixels[size_t(glyph.atlasY + row) * size_t(atlasWidth_) + size_t(glyph.atlasX)];
        for (int col = 0; col < cell->w; ++col) dst[col] = (src[col] & 0xFF000000u) | 0x00FFFFFFu;
      }
      SDL_UnlockSurface(cell);
    }
    // Every converted cell is freed here, including those too wide to be placed.
    SDL_FreeSurface(cell);
  }

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A row length of 0 makes GL take rows exactly atlasWidth_ texels long, whatever unpack state
  // was set earlier.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // On a little-endian machine, each 0xAARRGGBB word lies in memory as B, G, R, A, which is the
  // layout that GL_BGRA with GL_UNSIGNED_BYTE reads.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasWidth_, atlasHeight_, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  return true;
}

// Each line's width is the sum of advance plus spacing_ over its present glyphs. With advances 8,
// 9 and 10 and spacing 1, "ab\nc" gives lines of 19 and 11, and the result is 19.
int32_t GlFont::GetTextWidth(const std::string& text) {
  int32_t widest = 0, line = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    if (glyphs_[c].present) line += glyphs_[c].advance + spacing_;
  }
  return std::max(widest, line);
}

int32_t GlFont::GetTextHeight(const std::string& text) {
  // An empty string still counts as one line, and a trailing newline adds a line.
  const int32_t lines = 1 + int32_t(std::count(text.begin(), text.end(), '\n'));
  return lines * lineHeight_;
}

void GlFont::Bounds(const std::string& text, float* left, float* top, float* right, float* bottom) const {
  *left = *top = 0.0f;
  *right = *bottom = 0.0f;
  // The first cell sets the box instead of being joined with the zeros. Text with no present glyph
  // leaves all four values at 0.
  bool any = false;
  ForEachCell(text, [&](const Glyph&, float l, float t, float r, float b) {
    *left = any ? std::min(*left, l) : l;
    *right = any ? std::max(*right, r) : r;
    *top = any ? std::min(*top, t) : t;
    *bottom = any ? std::max(*bottom, b) : b;
    any = true;
  });
}

// ---------------------------------------------------------------- drawing text

void GlRenderer::DrawTextQuads(GlFont* font, float x, float y, const std::string& text, float scaleX, float scaleY,
                               uint32_t argb) {
  // A font whose atlas has not been built has id 0 and draws nothing.
  if (font == nullptr || font->AtlasId() == 0 || text.empty()) return;
  // The reciprocals turn texel positions into 0..1 coordinates: atlasX 100 on a width of 512 gives
  // u ≈ 0.195.
  const float iw = 1.0f / float(font->AtlasWidth()), ih = 1.0f / float(font->AtlasHeight());
  const uint32_t colour = ToGlColour(argb);
  scratch_.clear();
  font->ForEachCell(text, [&](const Glyph& g, float l, float t, float r, float b) {
    const float u0 = float(g.atlasX) * iw, u1 = float(g.atlasX + g.width) * iw;
    const float v0 = float(g.atlasY) * ih, v1 = float(g.atlasY + g.height) * ih;
    // In space as on the screen, a glyph's rows and the lines after it run along +y.
    const GlVertex ul{x + l * scaleX, y + t * scaleY, 0, u0, v0, colour};
    const GlVertex ur{x + r * scaleX, y + t * scaleY, 0, u1, v0, colour};
    const GlVertex ll{x + l * scaleX, y + b * scaleY, 0, u0, v1, colour};
    const GlVertex lr{x + r * scaleX, y + b * scaleY, 0, u1, v1, colour};
    // Each cell becomes two triangles, ul-ur-ll and ll-ur-lr, and all cells are sent in a single
    // draw.
    scratch_.insert(scratch_.end(), {ul, ur, ll, ll, ur, lr});
  });
  if (scratch_.empty()) return;
  BindAtlas(font->AtlasId());
  DrawVertices(GL_TRIANGLES, scratch_.data(), scratch_.size());
}

IFont* GlRenderer::GetSystemFont() {
  // Every later call returns this same object.
  if (systemFont_ == nullptr) systemFont_ = new GlFont;  // an empty font until Init builds one
  return systemFont_;
}

void GlRenderer::DrawText(IFont* font, int32_t x, int32_t y, const std::string& text, uint32_t argb) {
  DrawTextScaled(font, x, y, text, 1.0f, 1.0f, argb);
}

void GlRenderer::DrawTextScaled(IFont* font, int32_t x, int32_t y, const std::string& text, float scaleX,
                                float scaleY, uint32_t argb) {
  if (context_ == nullptr || font == nullptr) return;
  // Fonts that are not GlFont are ignored without drawing anything.
  auto* glFont = dynamic_cast<GlFont*>(font);
  if (glFont == nullptr) return;
  if (DepthClearWaits()) {
    float l = 0, t = 0, r = 0, b = 0;
    glFont->Bounds(text, &l, &t, &r, &b);
    // The min and max keep the rectangle ordered under negative scales. With scaleX -1, l 0 and r
    // 50, the rectangle spans x - 50 to x.
    ClearDepthWithin(ScreenReach(float(x) + std::min(l * scaleX, r * scaleX), float(y) + std::min(t * scaleY, b * scaleY),
                                 float(x) + std::max(l * scaleX, r * scaleX), float(y) + std::max(t * scaleY, b * scaleY)));
  }
  Begin2D();
  DrawTextQuads(glFont, float(x), float(y), text, scaleX, scaleY, argb);
}

void GlRenderer::DrawText3D(IFont* font, const Vec3& position, const std::string& text, const Vec3& scale,
                            uint32_t argb) {
  if (context_ == nullptr || font == nullptr) return;
  auto* glFont = dynamic_cast<GlFont*>(font);
  if (glFont == nullptr) return;
  // Text placed in space has no screen rectangle known here, so the whole viewport's depth is
  // cleared.
  if (DepthClearWaits()) ClearDepthWithin(ViewportPixels());
  Begin3D(false, false);
  // The quads are built at z 0 relative to the position: put the position in the world matrix.
  glPushMatrix();
  glTranslatef(position.x, position.y, position.z);
  // scale.z is not used, because the quads are flat.
  DrawTextQuads(glFont, 0.0f, 0.0f, text, scale.x, scale.y, argb);
  // Popping restores the matrix so the translation does not carry into later draws.
  glPopMatrix();
}

}  // namespace gfx
