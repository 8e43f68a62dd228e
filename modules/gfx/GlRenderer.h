// The OpenGL renderer plug-in: its texture, font and vertex-buffer objects and the renderer.
//
// Fixed-function OpenGL (compatibility profile) on the program's SDL window. The engine's
// matrices are row-major with row vectors, which is the memory layout glLoadMatrixf takes, so
// transforms go to the driver unchanged; projections are left-handed with depth 0..1 (clip
// control, or a depth remap folded into the projection where that is missing); front faces
// are clockwise and back faces are culled in 3D.
//
// 2D drawing works in pixels from the top left of the whole screen; the current viewport
// clips it (a scissor that is always the viewport). 3D drawing goes into the viewport.
// The screen is the size Init was asked for, whatever the window's drawable is: the screen is
// stretched over the drawable, as the input plug-in stretches the pointer's window positions
// onto the screen, so that a bigger window (full screen on a larger display) still shows the
// whole picture and the pointer lands where it points. Screenshots hold the drawable, read
// from the next frame presented after they are asked for (GlScreenshots.h).
// Full screen is the window without its frame over the whole display it is on, and back the
// framed window where and as large as it was. The video layer's own full-screen switch asks
// the window manager, and without one it reports the display's size for a window that stays
// as it was, so the picture would be laid out for a size the window does not have.
//
// Depends on: engine/interfaces/IRenderer.h, engine/graphics (images, meshes, math),
// engine/assets, SDL2, SDL2_ttf, OpenGL. Private to modules/gfx: nothing outside this folder
// includes it.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/interfaces/IRenderer.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Viewport.h"
#include "modules/gfx/GlDepthCover.h"
#include "modules/gfx/GlPendingDepthClear.h"
#include "modules/gfx/GlScreenshots.h"

class AssetLoader;
class AssetObject;

namespace gfx {

// ---------------------------------------------------------------- GL entry points above 1.1
struct GlFunctions {
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLGENERATEMIPMAPPROC GenerateMipmap = nullptr;
  PFNGLCLIPCONTROLPROC ClipControl = nullptr;
  // Fog by the eye-plane depth of each point (NV_fog_distance) rather than the driver's choice.
  bool eyePlaneFog = false;

  // False when buffer objects are missing (the renderer cannot work without them).
  bool Load();
};

// ---------------------------------------------------------------- textures
class GlTexture : public Texture {
 public:
  GlTexture(GLuint id, int32_t width, int32_t height, int32_t format)
      : id_(id), width_(width), height_(height), format_(format) {}
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  int32_t GetFormat() const override { return format_; }
  GLuint Id() const { return id_; }

  // The filters last given to the driver for this texture (GL keeps them per texture).
  GLint minFilter = GL_LINEAR;
  GLint magFilter = GL_LINEAR;
  bool hasMipmaps = false;
  // Every texel has full alpha: the alpha test can reject nothing drawn with this texture.
  bool opaqueTexels = false;

 private:
  GLuint id_;
  int32_t width_, height_, format_;
};

// ---------------------------------------------------------------- fonts
// One glyph of a font atlas: its cell in the atlas and where it sits relative to the pen.
struct Glyph {
  bool present = false;
  int32_t atlasX = 0, atlasY = 0, width = 0, height = 0;
  int32_t offsetX = 0;  // cell left relative to the pen position
  int32_t advance = 0;
};

class GlFont : public IFont {
 public:
  GlFont() = default;
  ~GlFont() override;
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  int32_t GetTextWidth(const std::string& text) override;
  int32_t GetTextHeight(const std::string& text) override;
  int32_t GetSpacing() override { return spacing_; }
  // The rectangle the glyph cells of `text` cover, in the font's pixels from its top left.
  void Bounds(const std::string& text, float* left, float* top, float* right, float* bottom) const;

  // Rasterises Latin-1 (32..255) of the TrueType file at `pixelSize` into one atlas texture.
  // False (one log line) when the file cannot be opened or the atlas cannot be made.
  bool Build(const std::string& path, int32_t pixelSize);

  // Calls each(glyph, left, top, right, bottom) for the cell of every glyph of `text` that the
  // font has, in the font's pixels from the text's top left: how drawing lays the text out.
  template <typename Each>
  void ForEachCell(const std::string& text, Each each) const {
    float penX = 0.0f, penY = 0.0f;
    for (unsigned char c : text) {
      if (c == '\n') {
        penX = 0.0f;
        penY += float(lineHeight_);
        continue;
      }
      const Glyph& g = glyphs_[c];
      if (!g.present) continue;
      const float left = penX + float(g.offsetX);
      each(g, left, penY, left + float(g.width), penY + float(g.height));
      penX += float(g.advance + spacing_);
    }
  }
  GLuint AtlasId() const { return atlas_; }
  int32_t AtlasWidth() const { return atlasWidth_; }
  int32_t AtlasHeight() const { return atlasHeight_; }

 private:
  std::array<Glyph, 256> glyphs_{};
  int32_t lineHeight_ = 0;
  int32_t spacing_ = 0;
  GLuint atlas_ = 0;
  int32_t atlasWidth_ = 0, atlasHeight_ = 0;
  bool ttfStarted_ = false;
};

// ---------------------------------------------------------------- vertex buffers
// Interleaved vertex of a mesh buffer: position, normal, texture coordinates.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// A run of consecutive triangles of a buffer and the box around their corners (model space).
struct GlVertexRun {
  GLint first = 0;
  GLsizei count = 0;
  float min[3] = {0.0f, 0.0f, 0.0f};
  float max[3] = {0.0f, 0.0f, 0.0f};
};

struct GlVertexBuffer {
  GLuint vbo = 0;
  GLsizei vertexCount = 0;
  // The buffer cut into runs in its own order: a draw sends only the runs that can reach the
  // view, as few calls as there are unbroken stretches of them, so the triangles that are
  // drawn keep their order.
  std::vector<GlVertexRun> runs;
  // The corners' positions (x, y, z each), and, from the first time the buffer is drawn laying
  // depth that hides what comes after (GlMask.cpp), for each triangle's edge k (corner k to the
  // next) the triangle of the buffer that has the same edge the other way round, or -1.
  std::vector<float> corners;
  std::vector<int32_t> edgePartners;
};

// A vertex of the renderer's own 2D and 3D primitives (client-side arrays).
struct GlVertex {
  float x, y, z;
  float u, v;
  uint32_t rgba;  // bytes R, G, B, A in memory
};

// 0xAARRGGBB to bytes R, G, B, A in memory.
inline uint32_t ToGlColour(uint32_t argb) {
  return ((argb >> 16) & 0xFFu) | (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16);
}

// ---------------------------------------------------------------- the renderer
class GlRenderer : public IRenderer {
 public:
  GlRenderer();
  ~GlRenderer() override;

  bool Init(int32_t width, int32_t height, int32_t bits, platform::PlatformWindow* window, int32_t flags,
            IEnvironment* registry) override;
  void Shutdown() override;
  void Release() override;
  void ResetDisplay() override;

  bool BeginScene() override;
  void EndScene() override;
  void Present() override;
  void Clear(uint32_t flags, float depth) override;
  bool SaveScreenshot(const std::string& path) override;

  void ToggleFullscreen() override;
  bool IsFullscreen() override { return fullscreen_; }
  bool GetVSync() override { return vsync_; }
  void SetVSync(bool on) override;
  int32_t GetWidth() override { return width_; }
  int32_t GetHeight() override { return height_; }

  void SetRenderState(int32_t state, uint32_t value) override;
  void SetBlendMode(int32_t mode) override;
  void SetDefaults(const RenderDefaults& defaults) override;
  void SetLight(int32_t index, const LightRecord& light) override;
  void SetTransform(int32_t kind, const matrix4& matrix) override;
  matrix4& GetTransform(matrix4& out, int32_t kind) override;
  void SetViewport(const Viewport& viewport) override;
  void GetViewport(Viewport& out) override { out = viewport_; }
  Vec3& Unproject(Vec3& point, const Viewport& viewport, const matrix4& projection, const matrix4& view,
                  const matrix4& world) override;

  Texture* CreateTexture(int32_t width, int32_t height, int32_t format) override;
  void ReleaseTexture(Texture* texture) override;
  bool UploadImage(Texture* texture, const ImageData& image) override;
  void SetTexture(int32_t stage, Texture* texture) override;

  VertexBufferHandle CreateVertexBuffer(const XMesh& mesh, uint32_t format) override;
  void ReleaseVertexBuffer(VertexBufferHandle buffer) override;
  void DrawVertexBuffer(VertexBufferHandle buffer) override;

  IFont* GetSystemFont() override;
  void DrawText(IFont* font, int32_t x, int32_t y, const std::string& text, uint32_t argb) override;
  void DrawTextScaled(IFont* font, int32_t x, int32_t y, const std::string& text, float scaleX, float scaleY,
                      uint32_t argb) override;
  void DrawText3D(IFont* font, const Vec3& position, const std::string& text, const Vec3& scale,
                  uint32_t argb) override;

  void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) override;
  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb) override;
  void FillRectGradient(int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t cornerArgb[4]) override;
  void DrawSection(int32_t x, int32_t y, const ImageSection& section, uint32_t argb, int32_t width,
                   int32_t height) override;

  void DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr, const ImageSection& section,
                  const uint32_t cornerArgb[4]) override;
  void DrawColoredQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                         const uint32_t cornerArgb[4]) override;
  void DrawBoundingBox(const BoundingBox& box, uint32_t argb) override;
  void DrawBox(const Vec3& origin, const Vec3& size, uint32_t argb) override;

  using IRenderer::DrawColoredQuad3D;
  using IRenderer::DrawQuad3D;
  using IRenderer::DrawSection;

 private:
  enum class Mode { kNone, k2D, k3D };

  // ---- state application (GlState.cpp)
  void ResetStateToDefaults();
  void ApplyStartState();
  void ApplyDepthState();
  void ApplyColourWrite();
  void ApplyBlendState();
  // The alpha test of the blend mode for the draw at hand, left off when no point of the draw
  // can have alpha 0: without a test that may reject, the driver can test depth before shading.
  void ApplyAlphaTest(bool alphaMayBeZero);
  void ApplyTextureOps();
  void ApplyGlViewport();
  // The window's drawable now, kept while it has no pixels (minimised); false then.
  bool ReadDrawableSize();
  // Before a frame: the drawable read again while it is not at the window's size.
  void FollowWindowSize();
  // A screen rectangle in the drawable's pixels, counted from the bottom as GL counts.
  void ScreenToDrawable(int64_t x, int64_t y, int64_t width, int64_t height, GLint* gx, GLint* gy, GLsizei* gw,
                        GLsizei* gh) const;
  // Enters 2D (screen pixels, unlit, unfogged, no culling) or 3D (the transforms, fog and,
  // with `lit`, the lights) unless already there.
  void Begin2D();
  void Begin3D(bool lit, bool cull);
  void LoadProjection(const matrix4& projection);
  void LoadLightPositions();
  // Binds a texture of stage 0 (null: texturing off) with the current filters.
  void BindTexture(GlTexture* texture);
  void BindAtlas(GLuint id);
  void EnableCap(GLenum cap, bool on, bool& cached);
  // Whether the box (model space) may reach the clip volume under the current world, view and
  // projection; false only when all its corners lie outside one of the volume's planes.
  bool BoxMayBeVisible(const matrix4& toClip, const float min[3], const float max[3]) const;
  // Also where it can show beside the masks (ReachBesideMasks) and where it can reach at all
  // (ScreenBox::Reach); false when nowhere.
  bool QuadMayBeVisible(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, PixelRect* reach,
                        PixelRect* boxReach) const;
  // The eye depth past which every point the next 3D draw makes is the colour behind it anyway:
  // fog has turned it wholly into the fog colour, which is what the frame was cleared to and
  // all that was drawn since lies under the same fog. Infinite when that does not hold.
  float FogClipDepth() const;
  // Whether the box (model space) lies wholly past `depth` under `toEye` (world times view).
  static bool BoxBeyondDepth(const matrix4& toEye, const float min[3], const float max[3], float depth);
  void ApplyFogClip(float depth);
  void DrawVertices(GLenum primitive, const GlVertex* vertices, size_t count, bool alphaMayBeZero = true);
  // DrawVertices scissored to `reach` (inside the viewport).
  void DrawVerticesWithin(const PixelRect& reach, GLenum primitive, const GlVertex* vertices, size_t count,
                          bool alphaMayBeZero = true);

  // ---- what depth-only masks hide (GlMask.cpp)
  // The viewport's rectangle in the drawable's pixels: the scissor of 3D drawing.
  PixelRect ViewportPixels() const;
  // A model-space point under `toClip` in the drawable's pixels and window depth; false when
  // it lies on or behind the eye plane.
  // Where window coordinates come from: the viewport's rectangle and depth range.
  struct WindowPlace {
    PixelRect view;
    float minZ = 0.0f, maxZ = 1.0f;
  };
  WindowPlace CurrentWindowPlace() const;
  bool ToWindow(const matrix4& toClip, const WindowPlace& place, float x, float y, float z, WindowPoint* out) const;
  struct ClipPoint {
    float x, y, z, w;
  };
  static bool ClipToWindow(const ClipPoint& clip, const WindowPlace& place, WindowPoint* out);
  // Cuts the triangle polygon[0..2] at the near plane; the corners left (0, 3 or 4).
  static int ClipAtNearPlane(ClipPoint polygon[4]);
  // The rectangle of `view` that the box (model space) can reach, a pixel more each way, and
  // its nearest window depth; false when a corner lies on or behind the eye plane.
  bool BoxOnScreen(const matrix4& toClip, const WindowPlace& place, const float min[3], const float max[3],
                   PixelRect* reach, float* nearest) const;
  // BoxOnScreen's answer for a box, worked out once for the tests a draw of it asks.
  struct ScreenBox {
    bool placed = false;  // no corner on or behind the eye plane
    PixelRect rect;
    float nearest = 0.0f;
    PixelRect view;
    // Where a draw of the box can reach: its rectangle, or the viewport's when not placed.
    PixelRect Reach() const { return placed ? rect : view; }
  };
  ScreenBox PlaceBox(const matrix4& toClip, const WindowPlace& place, const float min[3], const float max[3]) const;
  // Where the next depth-tested draw of the box can show when it lies wholly behind every
  // mask laid since the depth buffer was cleared: the rectangle around what the masks leave
  // uncovered, cut to the box's own window rectangle. The viewport's rectangle when it does
  // not lie behind them.
  PixelRect ReachBesideMasks(const ScreenBox& box) const;
  // Whether the draw at hand lays depth only (colour writes off, no alpha test): a mask.
  bool DrawsMask(bool alphaTest) const;
  // Whether every fragment the draw at hand makes writes its depth where it passes the depth
  // test (depth tested and written, no alpha test): what it covers hides what lies behind.
  bool DrawsOccluder(bool alphaTest) const;
  // Whether a depth-tested draw of the box lies wholly behind what the draws before it
  // covered since the depth buffer was cleared, where the box reaches on the screen.
  bool BoxHidden(const ScreenBox& box);
  // A draw of a buffer's runs as the driver lays them, with what of the state at the time
  // decides where its depth went: a cover can take it in later.
  struct CoverDraw {
    GlVertexBuffer* buffer = nullptr;
    std::vector<std::pair<GLint, GLsizei>> stretches;
    matrix4 toClip, toEye;
    PixelRect clip;  // the scissor
    WindowPlace place;
    bool fogClipOn = false;
    float fogClipDepth = 0.0f;
  };
  // Adds the front faces that the draw laid to `cover`.
  void AddCover(GlDepthCover& cover, const CoverDraw& draw);
  // Adds the depth-writing draws made since the occluders were last asked to their cover.
  void LayPendingOccluders();
  // Finds the buffer's shared edges once.
  static void KnowEdges(GlVertexBuffer& buffer);
  void SetScissor(const PixelRect& rect);

  // ---- the depth-only clear kept back (GlPendingDepthClear.h; GlRenderer.cpp)
  // Notes that a draw comes; whether a kept-back clear must reach its pixels first (it tests
  // or writes depth).
  bool DepthClearWaits();
  // Clears what the kept-back clear has not yet cleared of `reach`.
  void ClearDepthWithin(const PixelRect& reach);
  // Clears all that is left of it: before the depth buffer passes to another renderer or
  // the drawable changes.
  void FinishDepthClear();
  void ClearDepthPieces(const std::vector<PixelRect>& pieces);
  // Where a draw can reach in the drawable, a pixel more each way, inside the viewport: of
  // a quad under the current transforms, and of a rectangle of screen pixels from the top left.
  PixelRect QuadReach(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const;
  PixelRect ScreenReach(float left, float top, float right, float bottom) const;

  void DrawTextQuads(GlFont* font, float x, float y, const std::string& text, float scaleX, float scaleY,
                     uint32_t argb);

  // ---- textures and assets (GlTexture.cpp, GlAssets.cpp)
  GlTexture* LiveTexture(Texture* texture) const;
  void BuildAssets(IEnvironment* registry);
  void ReleaseAssets();
  void ReleaseEverything();
  std::string ResolvePath(const std::string& file) const;

  platform::PlatformWindow* window_ = nullptr;
  SDL_Window* sdlWindow_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlFunctions gl_;
  bool WindowAlive() const;
  // Makes the renderer's context current if another is; false when it cannot be.
  bool UseOwnContext();

  bool clipControl_ = false;
  bool glUsable_ = true;  // false while shutting down after the window died
  bool fullscreen_ = false;
  bool vsync_ = true;
  int32_t width_ = 0, height_ = 0;                  // the screen
  int32_t drawableWidth_ = 0, drawableHeight_ = 0;  // the window's pixels it is stretched over
  GLint maxTextureSize_ = 0;

  // render states by number and what they stand for
  uint32_t states_[64] = {};
  std::set<int32_t> warnedStates_;
  int32_t blendMode_ = kBlendOpaque;
  RenderDefaults defaults_;
  std::array<LightRecord, 8> lights_{};
  std::array<bool, 8> lightOn_{};
  matrix4 world_, view_, projection_, texture0_;
  Viewport viewport_;

  // what the driver holds now
  Mode mode_ = Mode::kNone;
  bool transformsDirty_ = true;  // all three driver matrices (after 2D drawing)
  bool projectionDirty_ = true, textureDirty_ = true, modelViewDirty_ = true;
  bool lightsDirty_ = true;
  GlTexture* stage0_ = nullptr;   // what SetTexture chose
  GLuint boundTexture_ = 0;
  GlScreenshots shots_;  // asked for, taken at the next Present
  bool texturing_ = false, lighting_ = false, fog_ = false, culling_ = false, textureMatrix_ = false;
  bool alphaTestOfMode_ = false, alphaTesting_ = false;
  bool fogClipOn_ = false;
  float fogClipDepth_ = 0.0f;  // of the clip plane the driver holds
  GlPendingDepthClear depthClear_;
  bool drawnSinceColourClear_ = true;  // only then is a depth-only clear kept back
  GlDepthCover masks_;  // what depth-only draws covered since the depth buffer was cleared
  GlDepthCover occluders_;  // what every depth-writing draw covered since then
  // Depth-writing draws not yet laid into the occluders' cover: it is laid only when a draw
  // asks whether it lies behind, so draws that nothing follows (the hand gun) cost nothing.
  std::vector<CoverDraw> pendingOccluders_;
  void ForgetMasks() {
    masks_.Reset(drawableWidth_, drawableHeight_);
    occluders_.Reset(drawableWidth_, drawableHeight_);
    pendingOccluders_.clear();
  }
  // The triangles a draw lays into a cover, kept for their storage.
  struct LaidTriangle {
    WindowPoint corner[3];
    int32_t triangle;  // in the buffer; -1 for a part of one cut at the near plane
    uint32_t shared;   // bit k: the edge from corner k to the next is shared
  };
  std::vector<LaidTriangle> laid_;
  std::vector<uint8_t> laidFlags_;  // per triangle of the buffer at hand: laid whole
  // The colour of the last colour clear, and whether anything was drawn without fog since.
  uint32_t clearedColour_ = 0;
  bool unfoggedSinceClear_ = true;

  std::unordered_set<Texture*> textures_;  // as handed out: looked up before any cast
  std::unordered_set<GlVertexBuffer*> buffers_;
  std::vector<GlFont*> fonts_;  // fonts of the assets, deleted at shutdown
  GlFont* systemFont_ = nullptr;

  struct BuiltAsset {
    int32_t type;
    std::string name;
    AssetObject* object;
  };
  AssetLoader* assets_ = nullptr;
  std::vector<BuiltAsset> built_;
  std::vector<GlVertex> scratch_;
  std::vector<std::pair<GLint, GLsizei>> stretches_;  // of the draw at hand, kept for its storage
  std::vector<std::pair<const GlVertexRun*, PixelRect>> runsInView_;  // likewise
};

}  // namespace gfx
