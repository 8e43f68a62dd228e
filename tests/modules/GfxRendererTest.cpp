// The renderer plug-in drawing into an offscreen window, checked pixel by pixel.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Palette.h"
#include "engine/graphics/XMesh.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "modules/GfxFixture.h"
#include "modules/ReadBackSpy.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// ---------------------------------------------------------------- life cycle

TEST(GfxModuleLifecycle, BeforeInitNothingRunsAndEveryCallIsHarmless) {
  platform::DynamicLibrary library;
  ASSERT_TRUE(library.Open(std::string(ORBITANE_PLUGIN_DIR) + "/gfxmodule.dll"));
  auto entry = reinterpret_cast<PluginEntry>(library.Symbol(kPluginEntryName));
  ASSERT_NE(entry, nullptr);
  auto* r = static_cast<IRenderer*>(entry());
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->BeginScene());
  EXPECT_EQ(r->CreateTexture(4, 4, kFormatA8R8G8B8), nullptr);
  EXPECT_EQ(r->CreateVertexBuffer(XMesh(), kVertexFormatMesh), 0);
  r->FillRect(0, 0, 10, 10, kRed);
  r->DrawText(r->GetSystemFont(), 0, 0, "text", kRed);
  r->Clear(kClearColour, 1.0f);
  r->EndScene();
  r->Present();
  EXPECT_FALSE(r->SaveScreenshot("/nonexistent/shot.tga"));
  EXPECT_FALSE(r->Init(800, 600, 16, nullptr, 0, &IEnvironment::Instance()));
  r->Shutdown();
  r->Release();
}

class GfxRenderer : public GfxFixture {};

TEST_F(GfxRenderer, ReportsItsSizeAndStopsAtShutdown) {
  EXPECT_EQ(r->GetWidth(), 800);
  EXPECT_EQ(r->GetHeight(), 600);
  Viewport vp;
  r->GetViewport(vp);
  EXPECT_EQ(vp.width, 800u);
  EXPECT_EQ(vp.height, 600u);
  EXPECT_NE(r->GetSystemFont(), nullptr);
  // The window is made with a 24-bit depth buffer, which the renderer's context shares.
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 24);
  r->Shutdown();
  EXPECT_FALSE(r->BeginScene());
  ASSERT_TRUE(r->Init(800, 600, 16, window_, 0, &IEnvironment::Instance()));
  EXPECT_TRUE(r->BeginScene());
}

TEST_F(GfxRenderer, ShutsDownAfterItsWindowWasDestroyed) {
  r->Shutdown();
  platform::WindowParams params;
  params.title = "closed early";
  platform::WindowHandle own = platform::CreateAppWindow(params);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(r->Init(800, 600, 16, own, 0, &IEnvironment::Instance()));
  Texture* texture = r->CreateTexture(8, 8, kFormatA8R8G8B8);
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(platform::DestroyWindow(own));  // as closing the window does before shutdown
  EXPECT_FALSE(r->BeginScene());
  r->ReleaseTexture(texture);
  r->FillRect(0, 0, 10, 10, kRed);
  r->Shutdown();
  ASSERT_TRUE(r->Init(800, 600, 16, window_, 0, &IEnvironment::Instance()));
  EXPECT_TRUE(r->BeginScene());
}

// ---------------------------------------------------------------- clear and viewport

TEST_F(GfxRenderer, ClearFillsTheViewportWithTheClearColour) {
  ClearTo(0xFF336699);
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) EXPECT_EQ(Pixel(x, y), 0x336699u);

  // A smaller viewport limits the clear.
  r->SetViewport(Viewport{100, 200, 50, 40, 0.0f, 1.0f});
  ClearTo(0xFFFFFFFF);
  EXPECT_EQ(Pixel(100, 200), 0xFFFFFFu);
  EXPECT_EQ(Pixel(149, 239), 0xFFFFFFu);
  EXPECT_EQ(Pixel(99, 200), 0x336699u);
  EXPECT_EQ(Pixel(150, 239), 0x336699u);
  EXPECT_EQ(Pixel(100, 240), 0x336699u);
}

TEST_F(GfxRenderer, ViewportClipsTwoDimensionalDrawing) {
  ClearTo(kBlack);
  const Viewport clip{100, 100, 50, 50, 0.0f, 1.0f};
  r->SetViewport(clip);
  Viewport back;
  r->GetViewport(back);
  EXPECT_EQ(back.x, 100u);
  EXPECT_EQ(back.height, 50u);
  r->FillRect(0, 0, 800, 600, kRed);
  struct Case {
    int x, y;
    uint32_t expected;
  } cases[] = {{100, 100, 0xFF0000}, {149, 149, 0xFF0000}, {99, 100, 0}, {100, 99, 0}, {150, 149, 0}, {149, 150, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// ---------------------------------------------------------------- 2D at exact pixels

TEST_F(GfxRenderer, SectionLandsOnExactPixels) {
  ClearTo(kBlack);
  PointFilters();
  // 4 x 4 texels, each with its own colour.
  std::vector<uint32_t> texels(16);
  for (int i = 0; i < 16; ++i) texels[size_t(i)] = 0xFF000000u | uint32_t(i * 16) << 16 | uint32_t(255 - i * 16);
  Texture* texture = MakeTexture(4, 4, texels);
  ASSERT_NE(texture, nullptr);
  r->SetBlendMode(kBlendOpaque);
  const ImageSection section(texture, 1, 1, 2, 2);
  r->DrawSection(10, 20, section);
  struct Case {
    int x, y;
    uint32_t expected;
  } natural[] = {{10, 20, texels[5]},  {11, 20, texels[6]}, {10, 21, texels[9]}, {11, 21, texels[10]},
                 {9, 20, kBlack},      {12, 20, kBlack},    {10, 19, kBlack},    {10, 22, kBlack}};
  for (const Case& c : natural) EXPECT_EQ(Pixel(c.x, c.y), c.expected & 0xFFFFFFu) << c.x << "," << c.y;

  // Stretched to 4 x 4: every texel covers 2 x 2 pixels; the colour modulates the texels.
  r->DrawSection(100, 100, section, 0xFF808080, 4, 4);
  Case stretched[] = {{100, 100, texels[5]}, {101, 101, texels[5]}, {102, 100, texels[6]},
                      {103, 103, texels[10]}, {104, 100, kBlack},    {100, 104, kBlack}};
  for (const Case& c : stretched) {
    const uint32_t t = c.expected & 0xFFFFFFu;
    const uint32_t half = ((t >> 1) & 0x7F7F7Fu);
    EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected == kBlack ? 0 : half)) << c.x << "," << c.y << " " << std::hex
                                                                         << Pixel(c.x, c.y);
  }
  r->ReleaseTexture(texture);
}

TEST_F(GfxRenderer, LinesAndGradientsCoverTheirPixels) {
  ClearTo(kBlack);
  r->SetBlendMode(kBlendOpaque);
  r->DrawLine(10, 10, 20, 10, kGreen);
  EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(19, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(20, 10), 0u);  // the end point is left out
  EXPECT_EQ(Pixel(15, 11), 0u);
  EXPECT_EQ(Pixel(15, 9), 0u);

  const uint32_t corners[4] = {kRed, kRed, kBlue, kBlue};
  r->FillRectGradient(100, 100, 10, 101, corners);
  EXPECT_TRUE(Near(Pixel(105, 100), 0xFF0000, 4));
  EXPECT_TRUE(Near(Pixel(105, 200), 0x0000FF, 4));
  EXPECT_TRUE(Near(Pixel(105, 150), 0x800080, 4));
  EXPECT_EQ(Pixel(110, 150), 0u);
}

// Every image format uploads with its colours and, where it has one, its alpha.
TEST_F(GfxRenderer, UploadsEveryImageFormat) {
  struct Case {
    int format;
    std::vector<uint8_t> pixel;  // the raw bytes of the top-left pixel
    uint32_t expected;           // drawn with alpha blending over blue
  } cases[] = {
      {kFormatP8, {1}, 0xFF0000},
      {kFormatA1R5G5B5, {0x00, 0xFC}, 0xFF0000},
      {kFormatA1R5G5B5, {0x00, 0x7C}, 0x0000FF},  // alpha bit clear: transparent
      {kFormatX1R5G5B5, {0x00, 0x7C}, 0xFF0000},
      {kFormatR5G6B5, {0x00, 0xF8}, 0xFF0000},
      {kFormatR8G8B8, {0x00, 0x00, 0xFF}, 0xFF0000},
      {kFormatX8R8G8B8, {0x00, 0x00, 0xFF, 0x00}, 0xFF0000},  // no alpha: opaque
      {kFormatA8R8G8B8, {0x00, 0x00, 0xFF, 0x80}, 0x80007F},
      {kFormatA8, {0x80}, 0x8080FF},  // white of that alpha
      {kFormatA4R4G4B4, {0x00, 0x8F}, 0x880077},
      {kFormatP4, {0x10}, 0xFF0000},
      {kFormatP1, {0x80}, 0xFF0000},
      {kFormatP2, {0x40}, 0xFF0000},
  };
  PointFilters();
  for (const Case& c : cases) {
    ClearTo(kBlue);
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, c.format));
    std::copy(c.pixel.begin(), c.pixel.end(), image.GetRow(0));
    Palette palette(ImageFormatPaletteSize(c.format) > 0 ? uint32_t(ImageFormatPaletteSize(c.format)) : 2);
    palette.SetColor(1, 255, 0, 0);
    if (ImageFormatPaletteSize(c.format) > 0) image.SetPalette(&palette);
    Texture* texture = r->CreateTexture(2, 2, c.format);
    ASSERT_NE(texture, nullptr) << c.format;
    EXPECT_EQ(texture->GetFormat(), c.format);
    ASSERT_TRUE(r->UploadImage(texture, image)) << c.format;
    r->SetBlendMode(kBlendAlpha);
    r->DrawSection(0, 0, ImageSection(texture, 0, 0, 1, 1), kColourWhite, 8, 8);
    EXPECT_TRUE(Near(Pixel(4, 4), c.expected, 3)) << "format " << c.format << " gave " << std::hex << Pixel(4, 4);
    r->ReleaseTexture(texture);
  }
}

TEST_F(GfxRenderer, RefusesTexturesItCannotMake) {
  LogCapture log;
  EXPECT_EQ(r->CreateTexture(0, 4, kFormatA8R8G8B8), nullptr);
  EXPECT_EQ(r->CreateTexture(4, -1, kFormatA8R8G8B8), nullptr);
  EXPECT_EQ(r->CreateTexture(1 << 20, 4, kFormatA8R8G8B8), nullptr);
  EXPECT_EQ(r->CreateTexture(4, 4, 10), nullptr);  // there is no format 10
  EXPECT_EQ(r->CreateTexture(4, 4, 99), nullptr);
  EXPECT_TRUE(log.Contains("GlRenderer::CreateTexture"));
  ImageData empty;
  Texture* texture = r->CreateTexture(4, 4, kFormatA8R8G8B8);
  EXPECT_FALSE(r->UploadImage(texture, empty));
  EXPECT_FALSE(r->UploadImage(nullptr, empty));
  r->ReleaseTexture(texture);
}

TEST_F(GfxRenderer, TextLandsOnTheGlyphsPixels) {
  const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* reference = TTF_OpenFont(kFontFile, 12);
  ASSERT_NE(reference, nullptr) << "the system font needs " << kFontFile;
  IFont* font = r->GetSystemFont();
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  ASSERT_EQ(TTF_GlyphMetrics(reference, 'H', &minX, &maxX, &minY, &maxY, &advance), 0);
  EXPECT_EQ(font->GetTextWidth("HH"), 2 * advance);
  EXPECT_EQ(font->GetTextHeight("H"), TTF_FontHeight(reference));
  EXPECT_EQ(font->GetTextHeight("H\nH"), 2 * TTF_FontHeight(reference));

  // White text over black: every pixel shows the glyph's coverage.
  SDL_Surface* glyph = SDL_ConvertSurfaceFormat(TTF_RenderGlyph_Blended(reference, 'H', SDL_Color{255, 255, 255, 255}),
                                                SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(glyph, nullptr);
  ClearTo(kBlack);
  r->SetBlendMode(kBlendAlpha);
  r->DrawText(font, 200, 100, "H", kColourWhite);
  int covered = 0, mismatched = 0;
  for (int y = 0; y < glyph->h; ++y) {
    for (int x = 0; x < glyph->w; ++x) {
      const uint32_t alpha = static_cast<const uint32_t*>(glyph->pixels)[y * glyph->pitch / 4 + x] >> 24;
      const uint32_t drawn = Pixel(200 + std::min(0, minX) + x, 100 + y) & 0xFF;
      if (alpha > 0) ++covered;
      if (std::abs(int(drawn) - int(alpha)) > 1) ++mismatched;
    }
  }
  EXPECT_GT(covered, 10);
  EXPECT_EQ(mismatched, 0);
  EXPECT_EQ(Pixel(199 + std::min(0, minX), 105), 0u);
  SDL_FreeSurface(glyph);
  TTF_CloseFont(reference);
  TTF_Quit();
}

// ---------------------------------------------------------------- 3D

XMesh OneTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  XMesh mesh;
  mesh.AddTriangle(a, 0, 0, b, 1, 0, c, 0, 1);
  mesh.ComputeNormals();
  return mesh;
}

TEST_F(GfxRenderer, TriangleAppearsWhereTheLeftHandedProjectionPutsIt) {
  ClearTo(kBlack);
  LookFromFront();
  r->SetRenderState(kRenderStateNoLighting, 1);
  r->SetTexture(0, nullptr);
  r->SetBlendMode(kBlendOpaque);
  // Up and to the right of the centre, clockwise as the camera sees it.
  const Vec3 a(0.5f, 1.5f, 0), b(1.5f, 1.5f, 0), c(0.5f, 0.5f, 0);
  const VertexBufferHandle front = r->CreateVertexBuffer(OneTriangle(a, b, c), kVertexFormatMesh);
  ASSERT_NE(front, 0);
  r->DrawVertexBuffer(front);
  int x = 0, y = 0;
  Project(Vec3(0.8f, 1.2f, 0), x, y);
  EXPECT_GT(x, 400);
  EXPECT_LT(y, 300);
  EXPECT_EQ(Pixel(x, y), 0xFFFFFFu);
  EXPECT_EQ(Pixel(800 - x, y), 0u) << "mirrored left and right";
  EXPECT_EQ(Pixel(x, 600 - y), 0u) << "mirrored up and down";

  // The same triangle wound the other way shows its back and is culled.
  ClearTo(kBlack);
  const VertexBufferHandle back = r->CreateVertexBuffer(OneTriangle(a, c, b), kVertexFormatMesh);
  r->DrawVertexBuffer(back);
  EXPECT_EQ(Pixel(x, y), 0u);
  r->ReleaseVertexBuffer(front);
  r->ReleaseVertexBuffer(back);
}

TEST_F(GfxRenderer, ABufferOfManyTrianglesDrawsEveryPartInTheViewAndOnlyThose) {
  // Four stretches of 64 triangles (the buffer is sent in parts by where they lie): the first
  // and third far off to the side, the second and fourth each holding one triangle in view,
  // left and right of the centre, and one more reaching across the right edge.
  ClearTo(kBlack);
  LookFromFront();
  r->SetRenderState(kRenderStateNoLighting, 1);
  r->SetTexture(0, nullptr);
  r->SetBlendMode(kBlendOpaque);
  XMesh mesh;
  auto add = [&](const Vec3& at, float size) {
    mesh.AddTriangle(at, 0, 0, at + Vec3(size, 0, 0), 1, 0, at + Vec3(0, -size, 0), 0, 1);
  };
  for (int part = 0; part < 4; ++part)
    for (int i = 0; i < 64; ++i) {
      if (part == 1 && i == 10) add(Vec3(-1.5f, 0.5f, 0), 0.5f);
      else if (part == 3 && i == 63) add(Vec3(1.0f, 0.5f, 0), 0.5f);
      else if (part == 3 && i == 0) add(Vec3(1.9f, -0.6f, 0), 20.0f);
      else add(Vec3(part % 2 == 0 ? 500.0f : -500.0f, 0, 0), 0.5f);
    }
  mesh.ComputeNormals();
  const VertexBufferHandle buffer = r->CreateVertexBuffer(mesh, kVertexFormatMesh);
  ASSERT_NE(buffer, 0);
  r->DrawVertexBuffer(buffer);
  int x = 0, y = 0;
  Project(Vec3(-1.4f, 0.4f, 0), x, y);
  EXPECT_EQ(Pixel(x, y), 0xFFFFFFu) << "left triangle";
  Project(Vec3(1.1f, 0.4f, 0), x, y);
  EXPECT_EQ(Pixel(x, y), 0xFFFFFFu) << "right triangle";
  EXPECT_EQ(Pixel(799, 590), 0xFFFFFFu) << "the big one across the corner";
  EXPECT_EQ(Pixel(400, 300), 0u);

  // Nothing of a buffer wholly behind the camera or beyond the far plane shows.
  ClearTo(kBlack);
  r->SetTransform(kTransformWorld, matrix4::Translation(0, 0, -20));
  r->DrawVertexBuffer(buffer);
  r->SetTransform(kTransformWorld, matrix4::Translation(0, 0, 200));
  r->DrawVertexBuffer(buffer);
  for (int px : {100, 400, 700})
    for (int py : {100, 300, 500}) EXPECT_EQ(Pixel(px, py), 0u) << px << "," << py;
  r->ReleaseVertexBuffer(buffer);
}

TEST_F(GfxRenderer, DepthDecidesUnlessTurnedOff) {
  LookFromFront();
  const Vec3 near = Vec3(0, 0, -1), far = Vec3(0, 0, 1);
  auto quad = [&](const Vec3& at, uint32_t argb) {
    r->DrawColoredQuad3D(at + Vec3(-1, 1, 0), at + Vec3(1, 1, 0), at + Vec3(-1, -1, 0), at + Vec3(1, -1, 0), argb);
  };
  struct Case {
    const char* name;
    uint32_t noDepth, noDepthWrite;
    bool nearFirst;
    uint32_t expected;
  } cases[] = {
      {"far then near", 0, 0, false, 0x00FF00},
      {"near then far", 0, 0, true, 0x00FF00},
      {"no depth: the last wins", 1, 0, true, 0xFF0000},
      {"no depth writes: the last wins", 0, 1, true, 0xFF0000},
  };
  r->SetBlendMode(kBlendOpaque);
  for (const Case& c : cases) {
    r->SetRenderState(kRenderStateNoDepth, 0);
    r->SetRenderState(kRenderStateNoDepthWrite, 0);
    ClearTo(kBlack);
    r->SetRenderState(kRenderStateNoDepth, c.noDepth);
    r->SetRenderState(kRenderStateNoDepthWrite, c.noDepthWrite);
    if (c.nearFirst) {
      quad(near, kGreen);
      quad(far, kRed);
    } else {
      quad(far, kRed);
      quad(near, kGreen);
    }
    EXPECT_EQ(Pixel(400, 300), c.expected) << c.name;
  }
}

TEST_F(GfxRenderer, WithoutColourWritesOnlyTheDepthIsDrawn) {
  LookFromFront();
  auto quad = [&](const Vec3& at, float half, uint32_t argb) {
    r->DrawColoredQuad3D(at + Vec3(-half, half, 0), at + Vec3(half, half, 0), at + Vec3(-half, -half, 0),
                         at + Vec3(half, -half, 0), argb);
  };
  r->SetBlendMode(kBlendOpaque);
  ClearTo(kBlack);
  // A small near quad without colour, then a large far one over all of it.
  r->SetRenderState(kRenderStateNoColourWrite, 1);
  quad(Vec3(0, 0, -1), 0.5f, kGreen);
  r->SetRenderState(kRenderStateNoColourWrite, 0);
  quad(Vec3(0, 0, 1), 2.0f, kRed);
  EXPECT_EQ(Pixel(400, 300), 0x000000u) << "the near quad's depth held the far one off, in no colour of its own";
  EXPECT_EQ(Pixel(400, 150), 0xFF0000u) << "beside it the far quad is drawn";
  // Clear still clears the colour while colour writes are off.
  r->SetRenderState(kRenderStateNoColourWrite, 1);
  ClearTo(kBlue);
  r->SetRenderState(kRenderStateNoColourWrite, 0);
  EXPECT_EQ(Pixel(400, 300), kBlue & 0xFFFFFFu);
}

TEST_F(GfxRenderer, BlendModesFollowTheTable) {
  struct Case {
    int32_t mode;
    uint32_t opaque, source, dest;  // custom-mode states
    uint32_t expected;
  } cases[] = {
      {kBlendOpaque, 0, 0, 0, 0xFF4000},
      {kBlendCustom, 1, kBlendFactorOne, kBlendFactorOne, 0xFF4000},  // state 3 = 1: opaque
      {kBlendCustom, 0, kBlendFactorOne, kBlendFactorOne, 0xFFC080},
      {kBlendCustom, 0, kBlendFactorZero, kBlendFactorSrcColour, 0x802000},
      {kBlendAlphaTest, 1, 0, 0, 0xC06040},
      {kBlendTranslucent, 1, 0, 0, 0xC06040},
      {kBlendAlpha, 1, 0, 0, 0xC06040},
      {kBlendMultiply, 1, 0, 0, 0x802000},
      {kBlendAdditive, 1, 0, 0, 0xFFA080},
  };
  for (const Case& c : cases) {
    r->SetBlendMode(kBlendOpaque);
    ClearTo(0xFF808080);
    r->SetRenderState(kRenderStateOpaque, c.opaque);
    r->SetRenderState(kRenderStateSourceBlend, c.source);
    r->SetRenderState(kRenderStateDestBlend, c.dest);
    r->SetBlendMode(c.mode);
    r->FillRect(0, 0, 10, 10, 0x80FF4000);
    EXPECT_TRUE(Near(Pixel(5, 5), c.expected, 2)) << "mode " << c.mode << " gave " << std::hex << Pixel(5, 5);
  }
}

// Under the alpha-test and the opaque mode a fully transparent texel leaves nothing behind,
// neither colour nor depth (the cut-out around a figure); under plain alpha blending it leaves
// its depth.
TEST_F(GfxRenderer, AlphaTestDiscardsTransparentTexels) {
  LookFromFront();
  Texture* clear = MakeTexture(1, 1, {0x00FFFFFFu});
  const ImageSection section(clear, 0, 0, 1, 1);
  for (auto [mode, expected] :
       {std::pair{kBlendAlphaTest, 0xFF0000u}, {kBlendOpaque, 0xFF0000u}, {kBlendAlpha, 0x000000u}}) {
    r->SetBlendMode(kBlendOpaque);
    ClearTo(kBlack);
    r->SetBlendMode(mode);
    r->DrawQuad3D(Vec3(-1, 1, -1), Vec3(1, 1, -1), Vec3(-1, -1, -1), Vec3(1, -1, -1), section);
    r->SetBlendMode(kBlendOpaque);
    r->DrawColoredQuad3D(Vec3(-1, 1, 1), Vec3(1, 1, 1), Vec3(-1, -1, 1), Vec3(1, -1, 1), kRed);
    EXPECT_EQ(Pixel(400, 300), expected) << "mode " << mode;
  }
  r->ReleaseTexture(clear);
}

// The cut-out holds wherever a texel or corner may be transparent, also for texels no upload
// has reached (a new texture's are transparent), texels a later upload made transparent and
// corners of alpha 0 over opaque texels; only where neither can be 0 is the test left out.
TEST_F(GfxRenderer, CutOutsHoldForEveryTexelAnUploadLeftOrMadeTransparent) {
  auto upload = [&](Texture* texture, int w, int h, std::vector<uint32_t> texels) {
    ImageData image;
    image.Attach(w, h, w * 4, kFormatA8R8G8B8, reinterpret_cast<uint8_t*>(texels.data()));
    EXPECT_TRUE(r->UploadImage(texture, image));
  };
  constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
  Texture* partial = r->CreateTexture(2, 1, kFormatA8R8G8B8);  // only its left texel uploaded
  upload(partial, 1, 1, {kOpaqueWhite});
  Texture* opaque = MakeTexture(1, 1, {kOpaqueWhite});
  Texture* madeClear = MakeTexture(2, 1, {kOpaqueWhite, kOpaqueWhite});  // then its left one clear
  upload(madeClear, 1, 1, {0x00FFFFFFu});
  struct Case {
    const char* name;
    Texture* texture;
    int32_t texel;
    uint32_t cornerAlpha;
    bool asBuffer;
    uint32_t expected;
  } cases[] = {
      {"a texel no upload reached", partial, 1, 0xFF, false, 0xFF0000},
      {"the same through a vertex buffer", partial, 1, 0xFF, true, 0xFF0000},
      {"a texel a later upload made clear", madeClear, 0, 0xFF, false, 0xFF0000},
      {"the same through a vertex buffer", madeClear, 0, 0xFF, true, 0xFF0000},
      {"clear corners over an opaque texel", opaque, 0, 0x00, false, 0xFF0000},
      {"an uploaded opaque texel", partial, 0, 0xFF, false, 0xFFFFFF},
      {"the same through a vertex buffer", partial, 0, 0xFF, true, 0xFFFFFF},
      {"opaque corners over an opaque texel", opaque, 0, 0xFF, false, 0xFFFFFF},
  };
  LookFromFront();
  PointFilters();
  r->SetRenderState(kRenderStateNoLighting, 1);
  for (int32_t mode : {kBlendOpaque, kBlendAlphaTest})
    for (const Case& c : cases) {
      r->SetBlendMode(kBlendOpaque);
      ClearTo(kBlack);
      r->SetBlendMode(mode);
      const ImageSection section(c.texture, c.texel, 0, 1, 1);
      if (c.asBuffer) {
        // One triangle over the centre, every corner on the middle of the texel.
        const float u = (float(c.texel) + 0.5f) / float(c.texture->GetWidth());
        XMesh mesh;
        mesh.AddTriangle(Vec3(-1, 1, -1), u, 0.5f, Vec3(2, 1, -1), u, 0.5f, Vec3(-1, -2, -1), u, 0.5f);
        mesh.ComputeNormals();
        const VertexBufferHandle buffer = r->CreateVertexBuffer(mesh, kVertexFormatMesh);
        ASSERT_NE(buffer, 0);
        r->SetTexture(0, c.texture);
        r->DrawVertexBuffer(buffer);
        r->SetTexture(0, nullptr);
        r->ReleaseVertexBuffer(buffer);
      } else {
        const uint32_t corner = (c.cornerAlpha << 24) | 0xFFFFFFu;
        const uint32_t corners[4] = {corner, corner, corner, corner};
        r->DrawQuad3D(Vec3(-1, 1, -1), Vec3(1, 1, -1), Vec3(-1, -1, -1), Vec3(1, -1, -1), section, corners);
      }
      r->SetBlendMode(kBlendOpaque);
      r->DrawColoredQuad3D(Vec3(-1, 1, 1), Vec3(1, 1, 1), Vec3(-1, -1, 1), Vec3(1, -1, 1), kRed);
      EXPECT_EQ(Pixel(400, 300), c.expected) << c.name << ", mode " << mode;
    }
  r->SetRenderState(kRenderStateNoLighting, 0);
  for (Texture* texture : {partial, opaque, madeClear}) r->ReleaseTexture(texture);
}

TEST_F(GfxRenderer, LightsAndFogColourMeshesAndQuads) {
  LookFromFront();
  r->SetBlendMode(kBlendOpaque);
  r->SetTexture(0, nullptr);
  RenderDefaults defaults;
  defaults.ambient = 0xFF000000;
  r->SetDefaults(defaults);
  const VertexBufferHandle triangle =
      r->CreateVertexBuffer(OneTriangle(Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(-1, -1, 0)), kVertexFormatMesh);
  ASSERT_NE(triangle, 0);
  int x = 0, y = 0;
  Project(Vec3(-0.5f, 0.5f, 0), x, y);
  struct LightCase {
    const char* name;
    float direction[3];
    uint32_t ambient;
    uint32_t expected;
  } lights[] = {
      {"light onto the face", {0, 0, 1}, 0xFF000000, 0xFFFFFF},
      {"light from behind", {0, 0, -1}, 0xFF000000, 0x000000},
      {"from behind with ambient", {0, 0, -1}, 0xFF404040, 0x404040},
  };
  r->SetRenderState(kRenderStateNoLighting, 0);
  for (const LightCase& c : lights) {
    ClearTo(kBlue);
    LightRecord light;
    light.kind = kLightDirectional;
    light.diffuse = 0xFFFFFFFF;
    light.ambient = c.ambient;
    std::copy(std::begin(c.direction), std::end(c.direction), light.direction);
    r->SetLight(0, light);
    r->DrawVertexBuffer(triangle);
    EXPECT_TRUE(Near(Pixel(x, y), c.expected, 3)) << c.name << " gave " << std::hex << Pixel(x, y);
  }
  r->ReleaseVertexBuffer(triangle);

  // Linear fog ending before the quad hides it in the fog colour, unless fog is off for it.
  r->SetRenderState(kRenderStateFogMode, kFogLinear);
  r->SetRenderState(kRenderStateFogColour, 0xFF00FF00);
  r->SetRenderState(kRenderStateFogStart, RenderStateFloat(0.5f));
  r->SetRenderState(kRenderStateFogEnd, RenderStateFloat(1.0f));
  for (auto [noFog, expected] : {std::pair{0u, 0x00FF00u}, {1u, 0xFF0000u}}) {
    ClearTo(kBlack);
    r->SetRenderState(kRenderStateNoFog, noFog);
    r->DrawColoredQuad3D(Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(-1, -1, 0), Vec3(1, -1, 0), kRed);
    EXPECT_TRUE(Near(Pixel(400, 300), expected, 2)) << "no fog " << noFog;
  }
}

// Linear fog as the game sets it (20 to 50, black) through a camera looking down +z: a face
// short of the start keeps its colour, one halfway between start and end is half fogged and
// one past the end is the fog colour. Unlit textured quads and lit meshes both go through it.
TEST_F(GfxRenderer, LinearFogGrowsFromStartToEnd) {
  r->SetTransform(kTransformProjection, matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f));
  r->SetTransform(kTransformView, matrix4::LookAt(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
  r->SetTransform(kTransformWorld, matrix4());
  r->SetBlendMode(kBlendOpaque);
  RenderDefaults defaults;
  defaults.ambient = 0xFF000000;
  r->SetDefaults(defaults);
  LightRecord light;
  light.kind = kLightDirectional;
  light.diffuse = 0xFFFFFFFF;
  light.ambient = 0xFF000000;
  light.direction[2] = 1.0f;  // along the view, onto the faces
  r->SetLight(0, light);
  r->SetRenderState(kRenderStateFogColour, kBlack);
  r->SetRenderState(kRenderStateFogMode, kFogLinear);
  r->SetRenderState(kRenderStateFogStart, RenderStateFloat(20.0f));
  r->SetRenderState(kRenderStateFogEnd, RenderStateFloat(50.0f));
  Texture* red = MakeTexture(1, 1, {kRed});
  ASSERT_NE(red, nullptr);
  const ImageSection section(red, 0, 0, 1, 1);

  struct FogCase {
    float distance;
    uint32_t unlitQuad, litMesh;
  } cases[] = {
      {10.0f, 0xFF0000, 0xFFFFFF},  // nearer than the start: untouched
      {35.0f, 0x800000, 0x808080},  // halfway: half the fog colour
      {60.0f, 0x000000, 0x000000},  // beyond the end: the fog colour alone
  };
  for (const FogCase& c : cases) {
    const float d = c.distance;
    ClearTo(kBlue);
    r->SetRenderState(kRenderStateNoLighting, 1);
    r->DrawQuad3D(Vec3(-d, d, d), Vec3(d, d, d), Vec3(-d, -d, d), Vec3(d, -d, d), section);
    EXPECT_TRUE(Near(Pixel(400, 300), c.unlitQuad, 4))
        << "unlit quad at " << d << " gave " << std::hex << Pixel(400, 300);

    ClearTo(kBlue);
    r->SetTexture(0, nullptr);
    r->SetRenderState(kRenderStateNoLighting, 0);
    const VertexBufferHandle mesh = r->CreateVertexBuffer(
        OneTriangle(Vec3(-d, d, d), Vec3(3 * d, d, d), Vec3(-d, -3 * d, d)), kVertexFormatMesh);
    ASSERT_NE(mesh, 0);
    r->DrawVertexBuffer(mesh);
    EXPECT_TRUE(Near(Pixel(400, 300), c.litMesh, 4))
        << "lit mesh at " << d << " gave " << std::hex << Pixel(400, 300);
    r->ReleaseVertexBuffer(mesh);
  }

  // A floor running from far behind the camera to ahead of it: the part just under the view
  // is near, however far its corners behind are.
  ClearTo(kBlue);
  r->SetRenderState(kRenderStateNoLighting, 1);
  r->DrawQuad3D(Vec3(-100, -1, 15), Vec3(100, -1, 15), Vec3(-100, -1, -100), Vec3(100, -1, -100), section);
  EXPECT_TRUE(Near(Pixel(400, 590), 0xFF0000, 4)) << "floor under the view gave " << std::hex << Pixel(400, 590);
  r->ReleaseTexture(red);
}

// What lies wholly in black fog over a frame cleared to black is left out: it would only cover
// black with black. Seen through what is drawn later without fog behind it, which the left-out
// face no longer hides; a face just short of the fog's end, or fog of another colour, still
// hides it. (The game draws nothing unfogged behind its fogged world; this only shows the cut.)
TEST_F(GfxRenderer, WhatTheBlackFogHidesIsLeftOut) {
  r->SetTransform(kTransformProjection, matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f));
  r->SetTransform(kTransformView, matrix4::LookAt(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
  r->SetTransform(kTransformWorld, matrix4());
  r->SetBlendMode(kBlendOpaque);
  r->SetRenderState(kRenderStateNoLighting, 1);
  r->SetRenderState(kRenderStateFogMode, kFogLinear);
  r->SetRenderState(kRenderStateFogStart, RenderStateFloat(49.0f));
  r->SetRenderState(kRenderStateFogEnd, RenderStateFloat(50.0f));
  Texture* red = MakeTexture(1, 1, {kRed});
  Texture* green = MakeTexture(1, 1, {kGreen});
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  auto quadAt = [&](float d, Texture* texture) {
    r->DrawQuad3D(Vec3(-d, d, d), Vec3(d, d, d), Vec3(-d, -d, d), Vec3(d, -d, d), ImageSection(texture, 0, 0, 1, 1));
  };
  auto bufferAt = [&](float d) {
    return r->CreateVertexBuffer(OneTriangle(Vec3(-d, d, d), Vec3(3 * d, d, d), Vec3(-d, -3 * d, d)), kVertexFormatMesh);
  };
  // The fogged face at `d`, by quad or by buffer, then the unfogged green one at 70 behind it.
  auto frontThenBehind = [&](float d, uint32_t fogColour, bool asBuffer) {
    r->SetRenderState(kRenderStateFogColour, fogColour);
    ClearTo(fogColour);
    r->SetRenderState(kRenderStateNoFog, 0);
    if (asBuffer) {
      const VertexBufferHandle mesh = bufferAt(d);
      r->SetTexture(0, red);
      r->DrawVertexBuffer(mesh);
      r->ReleaseVertexBuffer(mesh);
    } else {
      quadAt(d, red);
    }
    r->SetRenderState(kRenderStateNoFog, 1);
    quadAt(70.0f, green);
    return Pixel(400, 300);
  };
  for (bool asBuffer : {false, true}) {
    EXPECT_TRUE(Near(frontThenBehind(48.9f, kBlack, asBuffer), 0xFF0000, 4)) << "short of the fog, buffer " << asBuffer;
    EXPECT_TRUE(Near(frontThenBehind(50.2f, kBlack, asBuffer), 0x000000, 4)) << "at the fog's end, buffer " << asBuffer;
    EXPECT_TRUE(Near(frontThenBehind(60.0f, kBlack, asBuffer), 0x00FF00, 4)) << "past the fog, buffer " << asBuffer;
    EXPECT_TRUE(Near(frontThenBehind(60.0f, 0xFF000080, asBuffer), 0x000080, 4)) << "other fog, buffer " << asBuffer;
  }

  // A face reaching from inside the fog to past it keeps its near part.
  r->SetRenderState(kRenderStateFogColour, kBlack);
  ClearTo(kBlack);
  r->SetRenderState(kRenderStateNoFog, 0);
  r->SetRenderState(kRenderStateFogStart, RenderStateFloat(20.0f));
  r->DrawQuad3D(Vec3(-100, -1, 80), Vec3(100, -1, 80), Vec3(-100, -1, 1), Vec3(100, -1, 1),
                ImageSection(red, 0, 0, 1, 1));
  EXPECT_TRUE(Near(Pixel(400, 590), 0xFF0000, 4)) << "near part of the floor gave " << std::hex << Pixel(400, 590);

  // Drawn without fog since the clear, the frame is no longer all fog behind: nothing is cut.
  ClearTo(kBlack);
  r->SetRenderState(kRenderStateNoFog, 1);
  quadAt(90.0f, green);
  r->SetRenderState(kRenderStateNoFog, 0);
  quadAt(60.0f, red);
  EXPECT_TRUE(Near(Pixel(400, 300), 0x000000, 4)) << "after an unfogged face gave " << std::hex << Pixel(400, 300);
  r->ReleaseTexture(red);
  r->ReleaseTexture(green);
}

TEST_F(GfxRenderer, TextureTransformShiftsStageZeroCoordinates) {
  LookFromFront();
  PointFilters();
  r->SetBlendMode(kBlendOpaque);
  Texture* halves = MakeTexture(2, 1, {kRed, kGreen});
  const ImageSection left(halves, 0, 0, 1, 1);  // u 0 .. 0.5: red
  matrix4 shift;
  shift.At(2, 0) = 0.5f;  // the third row moves (u, v)
  r->SetTransform(kTransformTexture0, shift);
  for (auto [state, expected] : {std::pair{kTextureTransformOff, 0xFF0000u}, {kTextureTransformOn, 0x00FF00u}}) {
    ClearTo(kBlack);
    r->SetRenderState(kRenderStateTextureTransform, state);
    r->DrawQuad3D(Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(-1, -1, 0), Vec3(1, -1, 0), left);
    EXPECT_EQ(Pixel(400, 300), expected) << state;
  }
  r->SetRenderState(kRenderStateTextureTransform, kTextureTransformOff);
  r->ReleaseTexture(halves);
}

TEST_F(GfxRenderer, BoxesAndBoundingBoxesDraw) {
  LookFromFront();
  r->SetBlendMode(kBlendOpaque);
  ClearTo(kBlack);
  r->DrawBox(Vec3(-1, -1, -1), Vec3(2, 2, 2), kRed);
  EXPECT_EQ(Pixel(400, 300), 0xFF0000u);
  ClearTo(kBlack);
  BoundingBox box;
  box.AddPoint(Vec3(-1, -1, 0));
  box.AddPoint(Vec3(1, 1, 0));
  r->DrawBoundingBox(box, kGreen);
  EXPECT_EQ(Pixel(400, 300), 0u);  // outlines only
  int x = 0, y = 0;
  Project(Vec3(0, 1, 0), x, y);
  bool edge = false;
  for (int dy = -1; dy <= 1; ++dy) edge = edge || Pixel(x, y + dy) == 0x00FF00u;
  EXPECT_TRUE(edge);
  r->DrawBoundingBox(BoundingBox(), kRed);  // empty: nothing
}

TEST_F(GfxRenderer, VertexBuffersSkipFacesWithABadIndex) {
  LogCapture log;
  XMesh mesh = OneTriangle(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
  XMeshFace bad;
  bad.indices[0] = 0;
  bad.indices[1] = 1;
  bad.indices[2] = 7;
  mesh.AddFace(bad);
  const VertexBufferHandle buffer = r->CreateVertexBuffer(mesh, kVertexFormatMesh);
  EXPECT_NE(buffer, 0);
  EXPECT_TRUE(log.Contains("GlRenderer::CreateVertexBuffer skipped 1 faces with a bad index"));
  r->ReleaseVertexBuffer(buffer);

  XMesh onlyBad;
  onlyBad.AddVertex(Vec3(0, 0, 0));
  onlyBad.AddFace(bad);
  EXPECT_EQ(r->CreateVertexBuffer(onlyBad, kVertexFormatMesh), 0);
  EXPECT_EQ(r->CreateVertexBuffer(XMesh(), kVertexFormatMesh), 0);
  EXPECT_EQ(r->CreateVertexBuffer(mesh, 274), 0);
}

TEST_F(GfxRenderer, NullAndForeignObjectsAreHarmless) {
  ClearTo(kBlack);
  r->SetBlendMode(kBlendOpaque);
  const uint32_t corners[4] = {kRed, kRed, kRed, kRed};
  r->DrawSection(0, 0, ImageSection(), kRed, 10, 10);
  r->DrawText(nullptr, 0, 0, "text", kRed);
  r->DrawTextScaled(nullptr, 0, 0, "text", 2, 2, kRed);
  r->DrawText3D(nullptr, Vec3(), "text", Vec3(1, 1, 1), kRed);
  r->DrawVertexBuffer(0);
  r->DrawVertexBuffer(12345);
  r->ReleaseVertexBuffer(12345);
  r->FillRectGradient(0, 0, 10, 10, nullptr);
  r->DrawQuad3D(Vec3(), Vec3(), Vec3(), Vec3(), ImageSection(), nullptr);
  r->DrawColoredQuad3D(Vec3(), Vec3(), Vec3(), Vec3(), corners);
  r->ReleaseTexture(nullptr);
  int notATexture = 0;
  r->ReleaseTexture(reinterpret_cast<Texture*>(&notATexture));
  r->SetTexture(0, nullptr);
  r->SetTexture(3, nullptr);
  r->SetRenderState(4, 1);     // unsupported: warned, ignored
  r->SetRenderState(-1, 1);
  r->SetBlendMode(42);
  r->SetLight(99, LightRecord());
  EXPECT_EQ(Pixel(5, 5), 0u);
}

TEST_F(GfxRenderer, UnprojectUndoesTheProjection) {
  const Viewport viewport{0, 0, 800, 600, 0.0f, 1.0f};
  const matrix4 projection = matrix4::Perspective(45.0f, 800.0f / 600.0f, 1.0f, 100.0f);
  const matrix4 view = matrix4::LookAt(Vec3(3, -2, 5), Vec3(0, 0, 0), Vec3(0, 0, 1));
  const matrix4 world = matrix4::Translation(1, 2, 3);
  for (const Vec3& original : {Vec3(0, 0, 0), Vec3(1, -1, 0.5f), Vec3(-2, 0.5f, 1)}) {
    const Vec3 clip = (world * view * projection).TransformPoint(original);
    Vec3 screen((clip.x + 1) * 400.0f, (1 - clip.y) * 300.0f, clip.z);
    Vec3& result = r->Unproject(screen, viewport, projection, view, world);
    EXPECT_EQ(&result, &screen);
    EXPECT_NEAR(screen.x, original.x, 1e-3);
    EXPECT_NEAR(screen.y, original.y, 1e-3);
    EXPECT_NEAR(screen.z, original.z, 1e-3);
  }
  Vec3 untouched(1, 2, 3);
  r->Unproject(untouched, Viewport{0, 0, 0, 0, 0, 1}, projection, view, world);
  EXPECT_EQ(untouched, Vec3(1, 2, 3));
}

TEST_F(GfxRenderer, TransformsReadBackAsSet) {
  const matrix4 m = matrix4::Translation(1, 2, 3);
  for (int32_t kind : {kTransformWorld, kTransformProjection, kTransformView, kTransformTexture0}) {
    r->SetTransform(kind, m);
    matrix4 out = matrix4::Scaling(2, 2, 2);
    EXPECT_EQ(&r->GetTransform(out, kind), &out);
    EXPECT_EQ(out, m) << kind;
  }
}

// ---------------------------------------------------------------- screenshots

// The pixel (x, y) from the top left of the screenshot file at `path`, as 0x00RRGGBB; 1 (no
// colour a frame here is drawn in) when there is no such file.
uint32_t ShotPixel(const std::string& path, int x, int y) {
  ImageData* shot = TGAFormat().LoadImage(path);
  if (shot == nullptr) return 1;
  ImageData argb;
  uint32_t at = 1;
  if (argb.CreateData(800, 600, kFormatX8R8G8B8) && shot->ConvertInto(&argb, false, 0))
    at = reinterpret_cast<const uint32_t*>(argb.GetRow(y))[x] & 0xFFFFFFu;
  delete shot;
  return at;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Asked between frames, the shot is of the next frame presented, and its file is written then.
TEST_F(GfxRenderer, ScreenshotIsATgaOfTheNextPresentedFrame) {
  ClearTo(kBlue);  // the frame before the shot is asked for
  r->EndScene();
  r->Present();
  TempFolder folder;
  const std::string path = folder.File("shot1.tga");
  ASSERT_TRUE(r->SaveScreenshot(path));
  ASSERT_TRUE(r->BeginScene());
  ClearTo(0xFF102030);
  r->SetBlendMode(kBlendOpaque);
  r->FillRect(0, 0, 4, 2, kRed);  // top left
  r->FillRect(796, 598, 4, 2, kGreen);  // bottom right
  r->EndScene();
  EXPECT_FALSE(Exists(path)) << "written before its frame was presented";
  r->Present();
  ImageData* shot = TGAFormat().LoadImage(path);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetWidth(), 800);
  EXPECT_EQ(shot->GetHeight(), 600);
  delete shot;
  EXPECT_EQ(ShotPixel(path, 0, 0), 0xFF0000u);
  EXPECT_EQ(ShotPixel(path, 3, 1), 0xFF0000u);
  EXPECT_EQ(ShotPixel(path, 799, 599), 0x00FF00u);
  EXPECT_EQ(ShotPixel(path, 400, 300), 0x102030u);
}

// Frame after frame, each a picture of its own, the shot asked for in one of three ways: between
// frames; between frames with something drawn over the last frame before the next one; inside
// the frame, before it is all drawn. Each is the frame presented next, whole. A frame that no
// shot was asked for writes none.
TEST_F(GfxRenderer, ScreenshotIsOfTheNextFramePresentedAfterItWasAsked) {
  enum class Asked { kBetweenFrames, kBetweenFramesDrawnOver, kInsideTheFrame };
  TempFolder folder;
  const std::string path = folder.File("shot.tga");
  r->EndScene();
  r->Present();
  const uint32_t colours[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF203040, 0xFF506070};
  for (size_t i = 0; i < std::size(colours); ++i) {
    const auto asked = static_cast<Asked>(i % 3);
    SCOPED_TRACE("frame " + std::to_string(i) + ", asked in way " + std::to_string(i % 3));
    std::filesystem::remove(path);
    if (asked != Asked::kInsideTheFrame) {
      ASSERT_TRUE(r->SaveScreenshot(path));
    }
    if (asked == Asked::kBetweenFramesDrawnOver) ClearTo(kBlue);
    ASSERT_TRUE(r->BeginScene());
    ClearTo(colours[i]);
    if (asked == Asked::kInsideTheFrame) {
      ASSERT_TRUE(r->SaveScreenshot(path));
    }
    r->SetBlendMode(kBlendOpaque);
    r->FillRect(10, 500, 20, 20, kRed);
    r->EndScene();
    r->Present();
    EXPECT_EQ(ShotPixel(path, 400, 300), colours[i] & 0xFFFFFFu);
    EXPECT_EQ(ShotPixel(path, 15, 505), 0xFF0000u);
  }
  std::filesystem::remove(path);
  ASSERT_TRUE(r->BeginScene());
  ClearTo(kGreen);
  r->EndScene();
  r->Present();
  EXPECT_FALSE(Exists(path)) << "a frame nobody asked a shot of wrote one";
}

// Two shots asked before one frame are both that frame.
TEST_F(GfxRenderer, ScreenshotsAskedBeforeOneFrameAreBothOfIt) {
  TempFolder folder;
  ASSERT_TRUE(r->SaveScreenshot(folder.File("shot1.tga")));
  ClearTo(0xFF405060);
  r->SetBlendMode(kBlendOpaque);
  r->FillRect(100, 100, 50, 50, kRed);
  ASSERT_TRUE(r->SaveScreenshot(folder.File("shot2.tga")));
  r->EndScene();
  r->Present();
  const std::string first = TempFolder::Read(folder.File("shot1.tga"));
  EXPECT_EQ(first.size(), 18u + 800u * 600u * 3u);
  EXPECT_EQ(first, TempFolder::Read(folder.File("shot2.tga")));
  EXPECT_EQ(ShotPixel(folder.File("shot2.tga"), 120, 120), 0xFF0000u);
}

// The frame is read back from GL for a shot that waits for it, once, and for nothing else: a
// Present nobody asked a shot for reads nothing back, in a double-buffered window too.
TEST_F(GfxRenderer, ScreenshotReadsBackOnlyTheFrameItWaitsFor) {
  TempFolder folder;
  auto readBacksOfAFrame = [&] {
    EXPECT_TRUE(r->BeginScene());
    ClearTo(0xFF708090);
    r->SetBlendMode(kBlendOpaque);
    r->FillRect(10, 10, 100, 100, kRed);
    r->EndScene();
    const int64_t before = ReadBacksSoFar();
    r->Present();
    return ReadBacksSoFar() - before;
  };
  r->EndScene();
  r->Present();
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(readBacksOfAFrame(), 0) << "frame " << frame;
  ASSERT_TRUE(r->SaveScreenshot(folder.File("shot.tga")));
  EXPECT_EQ(readBacksOfAFrame(), 1) << "the shot's frame";
  EXPECT_EQ(ShotPixel(folder.File("shot.tga"), 50, 50), 0xFF0000u);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(readBacksOfAFrame(), 0) << "after the shot, frame " << frame;
}

// A shot that is not written is one log line naming its file and why: the file cannot be made,
// the renderer shut down before another frame, or the window went first.
TEST_F(GfxRenderer, ScreenshotNotWrittenIsOneLogLine) {
  enum class End { kPresentedIntoAMissingFolder, kRendererShutDown, kWindowGone };
  struct Case {
    End end;
    const char* why;
  };
  const Case cases[] = {{End::kPresentedIntoAMissingFolder, "cannot write"},
                        {End::kRendererShutDown, "dropped: the renderer shut down"},
                        {End::kWindowGone, "dropped: the window is gone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    const std::string path =
        folder.File(c.end == End::kPresentedIntoAMissingFolder ? "missing/folder/shot.tga" : "shot.tga");
    r->Shutdown();
    platform::WindowParams params;
    params.title = "shot";
    platform::WindowHandle own = c.end == End::kWindowGone ? platform::CreateAppWindow(params) : window_;
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(r->Init(800, 600, 16, own, 0, &IEnvironment::Instance()));
    LogCapture log;
    ASSERT_TRUE(r->SaveScreenshot(path));
    if (c.end == End::kWindowGone) {  // as closing the window does
      ASSERT_TRUE(platform::DestroyWindow(own));
    }
    if (c.end != End::kRendererShutDown) r->Present();
    r->Shutdown();
    const auto namesIt = [&](const std::string& line) { return line.find(path) != std::string::npos; };
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(), namesIt), 1);
    EXPECT_TRUE(log.Contains("GlRenderer::SaveScreenshot")) << "no line of the screenshot";
    EXPECT_TRUE(log.Contains(c.why));
    EXPECT_FALSE(Exists(path));
    if (c.end == End::kWindowGone) {
      EXPECT_FALSE(r->SaveScreenshot(path)) << "asked with no window";
    }
    // Started again, the dropped shot stays dropped.
    ASSERT_TRUE(r->Init(800, 600, 16, window_, 0, &IEnvironment::Instance()));
    ASSERT_TRUE(r->BeginScene());
    r->EndScene();
    r->Present();
    EXPECT_FALSE(Exists(path)) << "written by the next renderer's frame";
  }
  ASSERT_TRUE(r->BeginScene());
}

// Under an X server (ORBITANE_EXPECT_DOUBLE_BUFFER=1) the window must be double-buffered, so
// that the screenshot cases run the way a player's desktop takes.
TEST_F(GfxRenderer, TheWindowIsDoubleBufferedWhereExpected) {
  if (std::getenv("ORBITANE_EXPECT_DOUBLE_BUFFER") == nullptr) GTEST_SKIP() << "an offscreen window";
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  EXPECT_EQ(doubleBuffered, GL_TRUE);
}

// The file itself, byte by byte: a top-left origin in the descriptor and the screen's rows in
// reading order, so that any viewer shows what the screen showed, not only the engine's reader.
TEST_F(GfxRenderer, ScreenshotFileHoldsTheScreenTopRowFirstAndSaysSo) {
  TempFolder folder;
  const std::string path = folder.File("shot1.tga");
  ASSERT_TRUE(r->SaveScreenshot(path));
  ClearTo(0xFF102030);
  r->SetBlendMode(kBlendOpaque);
  r->FillRect(0, 0, 800, 150, kBlue);  // the top quarter
  r->FillRect(0, 0, 40, 20, kRed);     // top left
  r->FillRect(700, 560, 100, 40, kGreen);  // bottom right
  glFinish();
  std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 3);  // GL rows, the bottom one first
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_BGR, GL_UNSIGNED_BYTE, frame.data());
  r->EndScene();
  r->Present();

  const std::string file = TempFolder::Read(path);
  const size_t rowBytes = size_t(kWidth) * 3;
  ASSERT_EQ(file.size(), 18 + rowBytes * kHeight);
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(file[at]); };
  EXPECT_EQ(byte(2), 2);   // uncompressed true colour
  EXPECT_EQ(byte(16), 24);
  EXPECT_EQ(byte(17) & 0x30, 0x20) << "the descriptor does not say the first stored row is the top one";
  EXPECT_EQ(byte(12) | byte(13) << 8, kWidth);
  EXPECT_EQ(byte(14) | byte(15) << 8, kHeight);
  for (int row = 0; row < kHeight; ++row) {  // stored row `row` is the screen's row `row` from the top
    const uint8_t* screen = frame.data() + size_t(kHeight - 1 - row) * rowBytes;
    ASSERT_EQ(0, std::memcmp(file.data() + 18 + size_t(row) * rowBytes, screen, rowBytes)) << "stored row " << row;
  }
  const uint8_t* first = reinterpret_cast<const uint8_t*>(file.data()) + 18;
  EXPECT_EQ(first[2], 0xFF) << "the first stored pixel is not the red top left";
  EXPECT_EQ(first[0], 0x00);
}

// Text in space is laid out as on the screen, its rows and lines along +y; this view shows +y
// upwards, so from its position the text runs right and up.
TEST_F(GfxRenderer, TextInSpaceStartsAtItsPositionAndRunsAlongXAndY) {
  LookFromFront();
  r->SetBlendMode(kBlendAlpha);
  ClearTo(kBlack);
  r->DrawText3D(r->GetSystemFont(), Vec3(0, 0, 0), "HHHH\nHHHH", Vec3(0.02f, 0.02f, 1), kColourWhite);
  int ox = 0, oy = 0;
  Project(Vec3(0, 0, 0), ox, oy);
  int lit = 0, misplaced = 0, top = oy;
  for (int y = oy - 80; y < oy + 80; ++y) {
    for (int x = ox - 40; x < ox + 80; ++x) {
      if (Pixel(x, y) == 0) continue;
      ++lit;
      top = std::min(top, y);
      if (x < ox - 1 || y > oy + 1) ++misplaced;
    }
  }
  EXPECT_GT(lit, 40);
  EXPECT_EQ(misplaced, 0);
  int lineEnd = 0;
  Project(Vec3(0, 0.02f * float(r->GetSystemFont()->GetTextHeight("")), 0), ox, lineEnd);
  EXPECT_LT(top, lineEnd) << "the second line is not beyond the first along +y";
}

// The drawable's pixel at (x, y) from the top left, for a drawable `height` pixels high.
uint32_t DrawablePixel(int x, int y, int height) {
  uint32_t bgra = 0;
  glFinish();
  glReadPixels(x, height - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &bgra);
  return bgra & 0xFFFFFFu;
}

// The pixel under the screen's point (x, y), wherever the window's drawable puts it: a 2D draw
// leaves GL's viewport on the whole drawable.
uint32_t ScreenPixel(int x, int y, int screenWidth, int screenHeight) {
  GLint drawable[4] = {};
  glGetIntegerv(GL_VIEWPORT, drawable);
  return DrawablePixel(int((x + 0.5) * drawable[2] / screenWidth), int((y + 0.5) * drawable[3] / screenHeight),
                       drawable[3]);
}

// The program's screen keeps its size whatever the window does; the window shows all of it.
// An offscreen surface keeps the size it was made with: the case needs a window of an X server
// (modules.ScreenshotsInADoubleBufferedWindow runs it there).
TEST_F(GfxRenderer, TheScreenIsStretchedOverTheWindow) {
  if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen") GTEST_SKIP() << "the offscreen surface keeps its size";
  r->SetVSync(false);
  EXPECT_FALSE(r->GetVSync());
  EXPECT_FALSE(r->IsFullscreen());

  struct Case {
    int width, height;
  };
  for (const Case c : {Case{640, 480}, Case{1024, 768}, Case{800, 600}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_TRUE(platform::SetWindowPos(window_, 0, 0, c.width, c.height, true));
    r->ResetDisplay();
    EXPECT_EQ(r->GetWidth(), kWidth);
    EXPECT_EQ(r->GetHeight(), kHeight);
    Viewport whole;
    r->GetViewport(whole);
    EXPECT_EQ(whole.width, uint32_t(kWidth));
    ClearTo(kBlack);
    // Drawing over the whole screen inside the lower right quarter's viewport lights the
    // window's lower right quarter and nothing beside it.
    r->SetViewport(Viewport{kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, 0.0f, 1.0f});
    r->SetBlendMode(kBlendOpaque);
    r->FillRect(0, 0, kWidth, kHeight, 0xFFFF0000u);
    r->SetViewport(whole);
    const int w = c.width, h = c.height;
    EXPECT_EQ(DrawablePixel(w / 2 + 1, h / 2 + 1, h), 0xFF0000u);
    EXPECT_EQ(DrawablePixel(w * 3 / 4, h * 3 / 4, h), 0xFF0000u);
    EXPECT_EQ(DrawablePixel(w / 2 - 2, h / 2 + 1, h), 0u);
    EXPECT_EQ(DrawablePixel(w / 2 + 1, h / 2 - 2, h), 0u);
  }

  r->ToggleFullscreen();
  r->ToggleFullscreen();
  EXPECT_FALSE(r->IsFullscreen());
  EXPECT_TRUE(r->BeginScene());
}

// A window manager slow to answer (a busy machine) resizes the surface after the window's size
// change was told and handled, and its answer brings no message of its own: the next frame
// still lies over the whole window, grown or shrunk. On an X server of its own (see above).
TEST_F(GfxRenderer, AFrameFollowsTheSurfaceResizedAfterItsMessage) {
  if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen") GTEST_SKIP() << "the offscreen surface keeps its size";
  r->EndScene();
  r->ResetDisplay();  // the message, handled while the surface had its old size
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1024, 768}, Case{kWidth, kHeight}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_TRUE(platform::SetWindowPos(window_, 0, 0, c.width, c.height, true));  // and no ResetDisplay
    // The GL library takes the surface's new pixels at the swap after the change.
    ASSERT_TRUE(r->BeginScene());
    r->EndScene();
    r->Present();
    ASSERT_TRUE(r->BeginScene());
    ClearTo(kBlack);
    r->SetBlendMode(kBlendOpaque);
    r->FillRect(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, kRed);
    const int w = c.width, h = c.height;
    EXPECT_EQ(DrawablePixel(w - 1, h - 1, h), 0xFF0000u) << "the screen's lower right corner is not the window's";
    EXPECT_EQ(DrawablePixel(w / 2 + 1, h / 2 + 1, h), 0xFF0000u);
    EXPECT_EQ(DrawablePixel(w / 2 - 2, h / 2 - 2, h), 0u);
    r->EndScene();
  }
  ASSERT_TRUE(r->BeginScene());
}

// Full screen at start: the switch can leave another GL context of the video layer current
// (the one behind the window's plain surface, which showed the loading picture). Textures
// made after the switch must still be the renderer's own, not names in that other context
// that draw as whatever the renderer's textures of the same names hold.
TEST_F(GfxRenderer, TexturesMadeAfterAFullScreenSwitchAreItsOwn) {
  r->EndScene();
  platform::Rect client;
  ASSERT_TRUE(platform::GetClientRect(window_, &client));
  platform::FillWindowRect(window_, client, 0x000000);  // the loading picture's surface
  const bool wasFullscreen = r->IsFullscreen();
  r->ToggleFullscreen();
  Texture* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u));
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(r->BeginScene());
  ClearTo(kBlack);
  PointFilters();
  r->SetBlendMode(kBlendOpaque);
  r->DrawSection(10, 10, ImageSection(texture, 0, 0, 4, 4));
  EXPECT_EQ(ScreenPixel(11, 11, kWidth, kHeight), 0xFF0000u);
  r->ReleaseTexture(texture);
  r->EndScene();
  if (r->IsFullscreen() != wasFullscreen) r->ToggleFullscreen();
  ASSERT_TRUE(r->BeginScene());
}

}  // namespace
