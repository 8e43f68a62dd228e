// TiledImage: a picture larger than one texture (the 800 x 600 splash picture), cut into tiles
// of a fixed size, one renderer texture per tile, drawn side by side.
//
// Depends on the renderer interface, the image loader and the pixel context. It listens to
// the application's events: after a display reset (4) it uploads its pixels again, at
// shutdown (7) it gives its textures back. Without a renderer it neither loads, uploads nor
// frees anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EventBroadcaster.h"
#include "engine/graphics/ImageSection.h"

class IRenderer;
class ImageData;

class TiledImage : public EventListener<AppEvent> {
 public:
  explicit TiledImage(IRenderer* renderer = nullptr, EventBroadcaster<AppEvent>* source = nullptr);
  // Copies share the texture handles and do not register with the event source; only
  // pictures without tiles are copied (state prototypes).
  TiledImage(const TiledImage& other);
  TiledImage& operator=(const TiledImage&) = delete;
  ~TiledImage() override;

  void Attach(IRenderer* renderer, EventBroadcaster<AppEvent>* source);
  bool Load(const std::string& path, int tileWidth, int tileHeight);
  void Draw(IRenderer* renderer, int x, int y) const;
  // Copies the picture's pixels into the existing tile textures.
  bool UploadTiles(const ImageData& image);
  void ReleaseTextures();
  bool OnEvent(const AppEvent& event) override;

  const std::vector<ImageSection>& Tiles() const { return tiles_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  // Width and height of the tile in column c, row r of a picture of `width` x `height`.
  int TileWidth(int column, int width) const;
  int TileHeight(int row, int height) const;

  std::vector<ImageSection> tiles_;  // column by column: tile (c, r) is entry r + c * rows
  IRenderer* renderer_ = nullptr;
  EventBroadcaster<AppEvent>* source_ = nullptr;
  std::string fileName_;
  int32_t tileWidth_ = 0;
  int32_t tileHeight_ = 0;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
};
