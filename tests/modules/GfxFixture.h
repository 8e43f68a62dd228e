// The renderer plug-in under test: the real gfxmodule.so, opened through the platform's
// library loader by its program name "gfxmodule.dll", running on an offscreen SDL window.
// Each test starts the renderer and shuts it down again; pixels are read straight from the
// GL framebuffer the plug-in draws into (its context is current on this thread).
#pragma once

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/interfaces/IRenderer.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"

class GfxFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  static void SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    if (library_->Open(std::string(ORBITANE_PLUGIN_DIR) + "/gfxmodule.dll")) {
      auto entry = reinterpret_cast<PluginEntry>(library_->Symbol(kPluginEntryName));
      renderer_ = entry != nullptr ? static_cast<IRenderer*>(entry()) : nullptr;
    }
    platform::WindowParams params;
    params.title = "gfx test";
    window_ = platform::CreateAppWindow(params);
  }

  static void TearDownTestSuite() {
    if (renderer_ != nullptr) {
      renderer_->Shutdown();
      renderer_->Release();
      renderer_ = nullptr;
    }
    if (window_ != nullptr) platform::DestroyWindow(window_);
    library_->Close();
    delete library_;
    library_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(renderer_, nullptr) << "gfxmodule.so did not load or has no GetInterface";
    ASSERT_NE(window_, nullptr) << "no offscreen window (SDL_VIDEODRIVER=offscreen?)";
    ASSERT_TRUE(renderer_->Init(kWidth, kHeight, 16, window_, 0, &IEnvironment::Instance()))
        << "the GL context did not start on the offscreen window";
    ASSERT_TRUE(renderer_->BeginScene());
    r = renderer_;
  }

  void TearDown() override {
    if (renderer_ == nullptr) return;
    renderer_->EndScene();
    renderer_->Shutdown();
  }

  // ---- helpers
  // The framebuffer pixel at (x, y) from the top left as 0x00RRGGBB.
  static uint32_t Pixel(int x, int y) {
    uint32_t bgra = 0;
    glFinish();
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &bgra);
    return bgra & 0xFFFFFFu;
  }

  // The whole framebuffer, BGRA rows from the bottom.
  static std::vector<uint8_t> WholeFrame() {
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glFinish();
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  static bool Near(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
      if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
  }

  void ClearTo(uint32_t argb) {
    r->SetRenderState(kRenderStateClearColour, argb);
    r->Clear(kClearColour, 1.0f);
  }

  // A texture of the given 0xAARRGGBB texels, rows from the top.
  Texture* MakeTexture(int w, int h, const std::vector<uint32_t>& texels, int format = kFormatA8R8G8B8) {
    Texture* texture = r->CreateTexture(w, h, format);
    if (texture == nullptr) return nullptr;
    ImageData image;
    image.Attach(w, h, w * 4, kFormatA8R8G8B8,
                 reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(texels.data())));
    EXPECT_TRUE(r->UploadImage(texture, image));
    return texture;
  }

  void PointFilters() {
    r->SetRenderState(kRenderStateMinFilter, kFilterPoint);
    r->SetRenderState(kRenderStateMagFilter, kFilterPoint);
  }

  // A left-handed camera at (0, 0, -5) looking at the origin, y up.
  void LookFromFront() {
    r->SetTransform(kTransformProjection, matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f));
    r->SetTransform(kTransformView, matrix4::LookAt(Vec3(0, 0, -5), Vec3(0, 0, 0), Vec3(0, 1, 0)));
    r->SetTransform(kTransformWorld, matrix4());
  }

  // Where a world point lands on the screen under the transforms of LookFromFront.
  static void Project(const Vec3& point, int& x, int& y) {
    const matrix4 all = matrix4() * matrix4::LookAt(Vec3(0, 0, -5), Vec3(0, 0, 0), Vec3(0, 1, 0)) *
                        matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f);
    const Vec3 ndc = all.TransformPoint(point);
    x = int((ndc.x + 1.0f) * 0.5f * kWidth);
    y = int((1.0f - ndc.y) * 0.5f * kHeight);
  }

  IRenderer* r = nullptr;
  static inline platform::DynamicLibrary* library_ = nullptr;
  static inline IRenderer* renderer_ = nullptr;
  static inline platform::WindowHandle window_ = nullptr;
};
