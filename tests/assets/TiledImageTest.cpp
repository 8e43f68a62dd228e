// TiledImage against the recording renderer: tiling, sections, uploads, events.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/assets/TiledImage.h"
#include "engine/graphics/ImageFileFormats.h"
#include "support/FakePlugins.h"
#include "support/TempFolder.h"

namespace {

// Textures of the next power of two, as many renderers allocate them; the pixels of every
// upload are kept.
class PowerOfTwoRenderer : public fakes::RecordingRenderer {
 public:
  Texture* CreateTexture(int32_t w, int32_t h, int32_t format) override {
    if (refuseAfter >= 0 && created++ >= refuseAfter) return nullptr;
    return RecordingRenderer::CreateTexture(Next(w), Next(h), format);
  }
  bool UploadImage(Texture* texture, const ImageData& image) override {
    uploads.push_back({texture, std::make_unique<ImageData>(image)});
    return RecordingRenderer::UploadImage(texture, image);
  }
  static int Next(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
  }
  struct Upload {
    Texture* texture;
    std::unique_ptr<ImageData> pixels;
  };
  std::vector<Upload> uploads;
  int refuseAfter = -1;
  int created = 0;
};

std::string WritePicture(const TempFolder& folder, int w, int h) {
  ImageData image;
  EXPECT_TRUE(image.CreateData(w, h, kFormatR8G8B8, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.GetPixelAddress(x, y);
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x >> 8 | (y >> 8) << 4);
    }
  const std::string path = folder.File("picture.bmp");
  EXPECT_TRUE(BMPFormat().Save(path, &image, nullptr));
  return path;
}

TEST(TiledImage, SplashPictureInTilesOf256) {
  TempFolder folder;
  const std::string path = WritePicture(folder, 800, 600);
  PowerOfTwoRenderer renderer;
  EventBroadcaster<AppEvent> app;
  {
    TiledImage picture(&renderer, &app);
    ASSERT_TRUE(picture.Load(path, 256, 256));
    EXPECT_EQ(picture.Columns(), 4);
    EXPECT_EQ(picture.Rows(), 3);
    ASSERT_EQ(picture.Tiles().size(), 12u);
    EXPECT_EQ(renderer.Count("CreateTexture(256,256,5)"), 6u);
    EXPECT_EQ(renderer.Count("CreateTexture(256,128,5)"), 3u);  // last row: 88 high
    EXPECT_EQ(renderer.Count("CreateTexture(32,256,5)"), 2u);   // last column: 32 wide
    EXPECT_EQ(renderer.Count("CreateTexture(32,128,5)"), 1u);
    const ImageSection& corner = picture.Tiles()[2 + 3 * 3];
    EXPECT_EQ(corner.width, 32);
    EXPECT_EQ(corner.height, 88);
    EXPECT_FLOAT_EQ(corner.u1, 1.0f);
    EXPECT_FLOAT_EQ(corner.v1, 88.0f / 128.0f);
    EXPECT_FLOAT_EQ(picture.Tiles()[0].u1, 1.0f);

    // Every tile got the picture's pixels at its place: tile (3, 2) starts at (768, 512).
    ASSERT_EQ(renderer.uploads.size(), 12u);
    const ImageData& last = *renderer.uploads[11].pixels;
    EXPECT_EQ(last.GetWidth(), 32);
    EXPECT_EQ(last.GetHeight(), 128);
    EXPECT_EQ(last.GetPixelAddress(0, 0)[0], uint8_t(768));
    EXPECT_EQ(last.GetPixelAddress(0, 0)[1], uint8_t(512));
    EXPECT_EQ(last.GetPixelAddress(31, 87)[0], uint8_t(799));
    EXPECT_EQ(last.GetPixelAddress(0, 88)[1], 0);  // below the picture: zero

    renderer.ClearCalls();
    picture.Draw(&renderer, 10, 20);
    ASSERT_EQ(renderer.Count("DrawSection("), 12u);
    EXPECT_EQ(renderer.calls[1], "DrawSection(10,276,tex,0,0,256,256,0xFFFFFFFF,-1,-1)");
    EXPECT_EQ(renderer.calls[11], "DrawSection(778,532,tex,0,0,32,88,0xFFFFFFFF,-1,-1)");

    // A display reset uploads again into the same textures.
    renderer.uploads.clear();
    EXPECT_TRUE(app.Fire(AppEvent(kAppEventWindowResized, 0, 0)));
    EXPECT_EQ(renderer.uploads.size(), 12u);
    EXPECT_EQ(renderer.uploads[0].texture, picture.Tiles()[0].texture);

    renderer.ClearCalls();
    EXPECT_FALSE(app.Fire(AppEvent(kAppEventShuttingDown, 0, 0)));
    EXPECT_EQ(renderer.Count("ReleaseTexture()"), 12u);
    EXPECT_EQ(renderer.liveTextures, 0);
    renderer.ClearCalls();
    picture.Draw(&renderer, 0, 0);
    EXPECT_TRUE(renderer.calls.empty());
  }
  // The destroyed picture left the broadcaster.
  EXPECT_FALSE(app.Fire(AppEvent(kAppEventWindowResized, 0, 0)));
}

// The tiles are kept column by column (column c, row r is entry r + c x rows), uploaded in
// that order, and each is drawn at its own place: a list kept row by row, or a draw that picks
// its entries row by row, puts pieces of the splash in each other's places.
TEST(TiledImage, TilesGoColumnByColumnAndEachIsDrawnAtItsPlace) {
  TempFolder folder;
  const std::string path = WritePicture(folder, 800, 600);
  PowerOfTwoRenderer renderer;
  TiledImage picture(&renderer, nullptr);
  ASSERT_TRUE(picture.Load(path, 256, 256));
  ASSERT_EQ(picture.Tiles().size(), 12u);
  ASSERT_EQ(renderer.uploads.size(), 12u);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 3; ++r) {
      SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
      const size_t entry = size_t(r + c * 3);
      const ImageSection& tile = picture.Tiles()[entry];
      EXPECT_EQ(tile.width, c == 3 ? 32 : 256);
      EXPECT_EQ(tile.height, r == 2 ? 88 : 256);
      // Its upload holds the picture from (256 c, 256 r) on.
      const ImageData& pixels = *renderer.uploads[entry].pixels;
      EXPECT_EQ(renderer.uploads[entry].texture, tile.texture);
      EXPECT_EQ(pixels.GetPixelAddress(1, 2)[0], uint8_t(256 * c + 1));
      EXPECT_EQ(pixels.GetPixelAddress(1, 2)[2], uint8_t(c | r << 4));
    }
  }
  renderer.ClearCalls();
  picture.Draw(&renderer, 0, 0);
  ASSERT_EQ(renderer.Count("DrawSection("), 12u);
  EXPECT_EQ(renderer.calls[2], "DrawSection(0,512,tex,0,0,256,88,0xFFFFFFFF,-1,-1)");
  EXPECT_EQ(renderer.calls[9], "DrawSection(768,0,tex,0,0,32,256,0xFFFFFFFF,-1,-1)");
}

TEST(TiledImage, ExactWidthsFailuresAndNoRenderer) {
  TempFolder folder;
  const std::string path = WritePicture(folder, 512, 10);
  PowerOfTwoRenderer renderer;
  TiledImage picture(&renderer, nullptr);
  ASSERT_TRUE(picture.Load(path, 256, 256));
  EXPECT_EQ(picture.Columns(), 2);
  EXPECT_EQ(picture.Rows(), 1);
  // Loading again gives the earlier textures back first.
  ASSERT_TRUE(picture.Load(path, 256, 256));
  EXPECT_EQ(renderer.liveTextures, 2);

  PowerOfTwoRenderer refusing;
  refusing.refuseAfter = 1;
  TiledImage broken(&refusing, nullptr);
  EXPECT_FALSE(broken.Load(path, 256, 256));
  EXPECT_TRUE(broken.Tiles().empty());
  EXPECT_EQ(refusing.liveTextures, 0);

  TiledImage none;
  EXPECT_FALSE(none.Load(path, 256, 256));
  EXPECT_FALSE(picture.Load(folder.File("missing.png"), 256, 256));
  EXPECT_FALSE(picture.Load(path, 0, 256));

  // A copy shares the handles and does not listen.
  TiledImage prototype(nullptr, nullptr);
  TiledImage copy(prototype);
  EXPECT_TRUE(copy.Tiles().empty());
}

}  // namespace
