/*
 * Cuts a loaded picture into a grid of tiles of a fixed size, makes one renderer texture per tile
 * and copies the picture's pixels into them, so the picture can be drawn as tiles placed side by
 * side. Load works out the grid, creates every texture and then calls UploadTiles. Draw places
 * each tile at its grid offset. Every step that uses tiles_ walks the grid column by column,
 * matching the order in which Load pushes tiles. OnEvent re-reads the same file to upload it again
 * after a display reset, and gives the textures back at shutdown.
 */
#include "engine/assets/TiledImage.h"

#include <algorithm>
#include <memory>

#include "engine/interfaces/IRenderer.h"
#include "engine/core/Log.h"
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/ImageLoader.h"

TiledImage::TiledImage(IRenderer* renderer, EventBroadcaster<AppEvent>* source) : renderer_(renderer), source_(source) {
  if (source_ != nullptr) source_->AddListener(this);
}

// The listener base starts fresh, and no AddListener call is made for the copy.
TiledImage::TiledImage(const TiledImage& other)
    : EventListener<AppEvent>(),
      tiles_(other.tiles_),
      renderer_(other.renderer_),
      source_(other.source_),
      fileName_(other.fileName_),
      tileWidth_(other.tileWidth_),
      tileHeight_(other.tileHeight_),
      columns_(other.columns_),
      rows_(other.rows_),
      imageWidth_(other.imageWidth_),
      imageHeight_(other.imageHeight_) {}

// Textures go back only while a renderer is set; the listener then leaves its source.
TiledImage::~TiledImage() {
  ReleaseTextures();
  if (source_ != nullptr) source_->RemoveListener(this);
}

// Tiles already loaded are kept; any later release goes through the new renderer.
void TiledImage::Attach(IRenderer* renderer, EventBroadcaster<AppEvent>* source) {
  if (source_ != nullptr) source_->RemoveListener(this);
  renderer_ = renderer;
  source_ = source;
  if (source_ != nullptr) source_->AddListener(this);
}

// Full tile size except in the last column, which gets the remainder: width 800 and tile 256 give
// column 3 a width of min(256, 800 - 768) = 32.
int TiledImage::TileWidth(int column, int width) const { return std::min(tileWidth_, width - column * tileWidth_); }
int TiledImage::TileHeight(int row, int height) const { return std::min(tileHeight_, height - row * tileHeight_); }

bool TiledImage::Load(const std::string& path, int tileWidth, int tileHeight) {
  if (renderer_ == nullptr) return false;
  if (tileWidth <= 0 || tileHeight <= 0) {
    Log("TiledImage::Load tile size %d x %d refused", tileWidth, tileHeight);
    return false;
  }
  std::unique_ptr<ImageData> image(ImageLoader::Instance().Load(path));
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) return false;
  // Tiles of an earlier picture are given back before the new ones are made.
  ReleaseTextures();
  fileName_ = path;
  tileWidth_ = tileWidth;
  tileHeight_ = tileHeight;
  imageWidth_ = image->GetWidth();
  imageHeight_ = image->GetHeight();
  // Ceiling division, safe because the size was checked to be above zero: (800 - 1) / 256 + 1 = 4
  // columns.
  columns_ = (imageWidth_ - 1) / tileWidth + 1;
  rows_ = (imageHeight_ - 1) / tileHeight + 1;
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      const int w = TileWidth(c, imageWidth_), h = TileHeight(r, imageHeight_);
      Texture* texture = renderer_->CreateTexture(w, h, image->GetFormat());
      // On failure all textures made so far are released and the grid is zeroed, so Draw and
      // UploadTiles then do nothing.
      if (texture == nullptr) {
        Log("TiledImage::Load no texture of %d x %d for %s", w, h, path.c_str());
        ReleaseTextures();
        columns_ = rows_ = 0;
        return false;
      }
      ImageSection s;
      s.texture = texture;
      s.width = w;
      s.height = h;
      // Fraction of the texture the tile covers, for a texture larger than asked: a tile 32 wide
      // in a texture 64 wide gives 0.5; a zero texture size gives 0.
      s.u1 = texture->GetWidth() > 0 ? float(w) / float(texture->GetWidth()) : 0.0f;
      s.v1 = texture->GetHeight() > 0 ? float(h) / float(texture->GetHeight()) : 0.0f;
      tiles_.push_back(s);
    }
  }
  UploadTiles(*image);
  return true;
}

bool TiledImage::UploadTiles(const ImageData& image) {
  if (renderer_ == nullptr) return false;
  ContextDescriptor picture;
  picture.Attach(image.GetWidth(), image.GetHeight(), image.GetPitch(), image.GetFormat(), image.GetData());
  if (image.GetPalette() != nullptr) picture.SetPalette(image.GetPalette());
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      // Tile (c, r) sits at r + c * rows, the order Load pushed them in; the size check ends the
      // walk if tiles_ is shorter than the grid.
      const size_t index = size_t(r) + size_t(c) * rows_;
      if (index >= tiles_.size()) return false;
      const ImageSection& s = tiles_[index];
      ContextDescriptor tile;
      // The buffer has the texture's size, not the tile's, so the upload fills the whole texture
      // while only its top-left tile area receives pixels.
      if (!tile.CreateData(s.texture->GetWidth(), s.texture->GetHeight(), image.GetFormat(), 0)) return false;
      if (image.GetPalette() != nullptr) tile.SetPalette(image.GetPalette());
      CopyArea(picture, c * tileWidth_, r * tileHeight_, TileWidth(c, image.GetWidth()), TileHeight(r, image.GetHeight()),
               0, 0, &tile);
      renderer_->UploadImage(s.texture, tile);
    }
  }
  return true;
}

// Uses the renderer passed in, not the stored one, and draws each tile at its grid offset from (x,
// y).
void TiledImage::Draw(IRenderer* renderer, int x, int y) const {
  if (renderer == nullptr) return;
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      const size_t index = size_t(r) + size_t(c) * rows_;
      if (index >= tiles_.size()) return;
      renderer->DrawSection(x + c * tileWidth_, y + r * tileHeight_, tiles_[index], 0xFFFFFFFFu, -1, -1);
    }
  }
}

void TiledImage::ReleaseTextures() {
  if (renderer_ == nullptr) return;
  for (const ImageSection& s : tiles_) renderer_->ReleaseTexture(s.texture);
  tiles_.clear();
}

bool TiledImage::OnEvent(const AppEvent& event) {
  if (event.type == kAppEventWindowResized) {
    // No tiles means nothing was loaded, so there is nothing to upload again.
    if (tiles_.empty()) return false;
    std::unique_ptr<ImageData> image(ImageLoader::Instance().Load(fileName_));
    // A picture that changed size since it was cut no longer fits its tiles.
    if (!image || image->GetWidth() != imageWidth_ || image->GetHeight() != imageHeight_) return false;
    // Pixels go into the existing textures; no texture is created or released here.
    UploadTiles(*image);
    return true;
  }
  if (event.type == kAppEventShuttingDown) {
    ReleaseTextures();
    // A zero grid makes Draw and UploadTiles do nothing afterwards.
    columns_ = rows_ = 0;
  }
  return false;
}
