// The renderer plug-in interface (service "Renderer") and its font objects.
//
// The renderer lives in its own library beside the program ("gfxmodule.dll", mapped by the
// platform's library loader to gfxmodule.so) and is reached only through this interface.
// This header is the one place that fixes what every render-state number and blend mode
// means: callers (GUI, world, game screens) and the renderer both follow the tables below.
//
// Plug-in lifecycle:
//   1. the application loads the library and calls its exported
//      `GetInterface()` (PluginInterface.h) for its IRenderer; the object belongs to the library; an object
//      whose identity (PluginInterface.h) is not a renderer of kRendererContractVersion is
//      refused as a missing library is;
//   2. the application registers it as the service "Renderer" (it is its own `Service`);
//   3. start-up calls `Init` once with the window and the service registry; the renderer
//      builds the texture, section, font and mesh assets of the "AssetLoader" then;
//   4. per frame: BeginScene, drawing, EndScene, Present; ResetDisplay only between frames;
//   5. at exit or on a switch: Shutdown (the renderer releases its assets and sets their
//      entries back to null), then Release, the service is removed, and only then is the
//      library freed. Nobody keeps a pointer into the library after that.
//
// When no renderer runs (its library is missing or refused, or it was unloaded) the application
// installs `NullRenderer` in its place: it draws nothing, makes nothing and answers every
// question with a neutral value, so no caller tests for a missing renderer. Only start-up and
// the frame loop ask the application whether a real one runs.
//
// Depends on: engine/core/Service.h, engine/interfaces/PluginInterface.h, and names the plain
// graphics types it passes (vectors, matrices, boxes, meshes, images, sections), which lie in
// engine/graphics below this folder; types passed by reference only are declared here.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Service.h"
#include "engine/interfaces/PluginInterface.h"

struct Vec3;
struct matrix4;
struct Viewport;
class BoundingBox;
class XMesh;
class ImageData;
class Texture;
struct ImageSection;
namespace platform {
struct PlatformWindow;
}

// ---------------------------------------------------------------- render states
// SetRenderState(state, value). Each state keeps its value until it is set again; the
// renderer starts with the defaults named here.
enum RenderState : int32_t {
  // 1: no depth test and no depth writes (2D overlays); 0 (default): depth test and write.
  kRenderStateNoDepth = 0,
  // 1: depth test without depth writes (transparent layers); 0 (default): writes on.
  kRenderStateNoDepthWrite = 1,
  // 1: unlit, colours come from vertices and textures only; 0 (default): lit by the lights.
  kRenderStateNoLighting = 2,
  // 1: blending off; 0: blending with the factors of states 5 and 6. Only counts under
  // blend mode kBlendCustom; default 1.
  kRenderStateOpaque = 3,
  // Blend factors (kBlendFactor*) for source and destination; defaults SrcAlpha, InvSrcAlpha.
  kRenderStateSourceBlend = 5,
  kRenderStateDestBlend = 6,
  // How the texture of stage 0 combines with the vertex colour (kTextureOp*); defaults
  // Modulate and Modulate.
  kRenderStateColourOp = 7,
  kRenderStateAlphaOp = 8,
  // ARGB colour that Clear fills the colour buffer with; default kDefaultClearColour. The
  // states after the one that changes it clear with it too, so a state that sets it puts the
  // default back when it leaves.
  kRenderStateClearColour = 21,
  // Texture filters of stage 0 (kFilter*); defaults Linear, Linear, None.
  kRenderStateMinFilter = 22,
  kRenderStateMagFilter = 23,
  // 1: specular highlights of the lights; 0 (default): none.
  kRenderStateSpecular = 25,
  kRenderStateMipFilter = 27,
  // kTextureTransformOn: texture coordinates of stage 0 pass through the kind-3 transform;
  // kTextureTransformOff (default): they do not.
  kRenderStateTextureTransform = 34,
  // Linear fog: colour (ARGB), start and end distance (floats, see RenderStateFloat).
  kRenderStateFogColour = 36,
  kRenderStateFogStart = 37,
  kRenderStateFogEnd = 38,
  // 1: fog is not applied (cockpit, hand gun); 0 (default): fog as state 42 says.
  kRenderStateNoFog = 39,
  // kFogLinear: linear fog between start and end; kFogNone (default): no fog.
  kRenderStateFogMode = 42,
  // 1: drawing writes depth only and leaves the colour buffer as it is (Clear still clears
  // colour); 0 (default): colour is written.
  kRenderStateNoColourWrite = 43,
};

inline constexpr uint32_t kDefaultClearColour = 0xFF000000;

// Values of kRenderStateSourceBlend / kRenderStateDestBlend.
enum BlendFactor : uint32_t {
  kBlendFactorZero = 0,
  kBlendFactorOne = 1,
  kBlendFactorSrcColour = 2,
  kBlendFactorInvSrcColour = 3,
  kBlendFactorSrcAlpha = 4,
  kBlendFactorInvSrcAlpha = 5,
  kBlendFactorDstColour = 6,
  kBlendFactorInvDstColour = 7,
};

// Values of kRenderStateColourOp / kRenderStateAlphaOp.
enum TextureOp : uint32_t {
  kTextureOpDisable = 1,     // the vertex colour alone
  kTextureOpTexture = 2,     // the texture alone
  kTextureOpDiffuse = 3,     // the vertex colour alone, texture ignored
  kTextureOpModulate = 4,    // texture times vertex colour
  kTextureOpAdd = 10,        // texture plus vertex colour
  kTextureOpBlendAlpha = 13, // texture over vertex colour by the texture's alpha
};

// Values of the filter states.
enum TextureFilter : uint32_t {
  kFilterNone = 0,
  kFilterPoint = 1,
  kFilterLinear = 26,
};

inline constexpr uint32_t kTextureTransformOff = 1;
inline constexpr uint32_t kTextureTransformOn = 29;
inline constexpr uint32_t kFogNone = 0;
inline constexpr uint32_t kFogLinear = 41;

// Float-valued states (fog start and end) travel as their bit pattern.
inline uint32_t RenderStateFloat(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline float RenderStateToFloat(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// ---------------------------------------------------------------- blend modes
// SetBlendMode(mode). Every mode multiplies the texture of stage 0 (if any) by the colour
// given to the drawing call.
enum BlendMode : int32_t {
  kBlendOpaque = 1,       // no blending; what has alpha 0 (a cut-out's ground) is discarded
  kBlendCustom = 2,       // states 3, 5 and 6 decide (opaque by default): flat fills
  kBlendAlphaTest = 3,    // blend by source alpha; fully transparent texels are discarded
  kBlendTranslucent = 4,  // blend by source alpha (untextured veils and fills)
  kBlendMultiply = 5,     // destination times source colour
  kBlendAlpha = 6,        // blend by source alpha (sprites, text, skins)
  kBlendAdditive = 7,     // source times its alpha added to the destination
};

// ---------------------------------------------------------------- other numbers
// SetTransform / GetTransform kinds.
enum TransformKind : int32_t {
  kTransformWorld = 0,
  kTransformProjection = 1,
  kTransformView = 2,
  kTransformTexture0 = 3,  // texture coordinates of stage 0 (see kRenderStateTextureTransform)
};

// Clear flags: the depth buffer is always cleared to the given depth; with kClearColour the
// colour buffer is filled with kRenderStateClearColour as well.
inline constexpr uint32_t kClearDepthOnly = 0;
inline constexpr uint32_t kClearColour = 1;

// The vertex layout that meshes and world batches are uploaded with: position, normal and
// one set of texture coordinates.
inline constexpr uint32_t kVertexFormatMesh = 338;

// Colours are 0xAARRGGBB; 2D positions are pixels from the top left of the 800 x 600 screen.
inline constexpr uint32_t kColourWhite = 0xFFFFFFFF;

// A vertex buffer made from a mesh; 0 is none.
using VertexBufferHandle = intptr_t;

// The light record of SetLight. Kind 3 is a directional light along `direction` (position is
// ignored then); kind 1 a point light at `position`.
struct LightRecord {
  int32_t kind = 3;
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t reserved = 0;
  uint32_t ambient = 0xFF000000;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float direction[3] = {0.0f, 0.0f, -1.0f};
};
inline constexpr int32_t kLightPoint = 1;
inline constexpr int32_t kLightDirectional = 3;

// The record of SetDefaults: the global ambient colour and values kept for later use.
struct RenderDefaults {
  uint32_t flags = 0;
  uint32_t ambient = 0xFF808080;
  uint32_t reserved[3] = {0, 0, 0};
};

// ---------------------------------------------------------------- fonts
// A font of the renderer plug-in; all sizes in pixels.
class IFont {
 public:
  virtual ~IFont() = default;
  virtual int32_t GetTextWidth(const std::string& text) = 0;
  virtual int32_t GetTextHeight(const std::string& text) = 0;
  // Extra advance after each character.
  virtual int32_t GetSpacing() = 0;
};

// ---------------------------------------------------------------- the renderer
// Raised whenever the table of operations below changes.
inline constexpr uint32_t kRendererContractVersion = 1;

class IRenderer : public PluginInterface, public Service {
 public:
  explicit IRenderer(uint32_t contractVersion = kRendererContractVersion)
      : PluginInterface(PluginKind::kRenderer, contractVersion) {}

  // Starts on `window` with a client of width x height; `bits` is a hint (the context is
  // 24-bit). Builds the renderer's assets from the "AssetLoader" of `registry`.
  virtual bool Init(int32_t width, int32_t height, int32_t bits, platform::PlatformWindow* window,
                    int32_t flags, IEnvironment* registry) = 0;
  // Frees what Init made (assets included); called before Release.
  virtual void Shutdown() = 0;
  // The object is done with; the library is freed next.
  virtual void Release() = 0;
  // After a window size change, between frames.
  virtual void ResetDisplay() = 0;

  virtual bool BeginScene() = 0;  // false: draw nothing this frame
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  virtual void Clear(uint32_t flags, float depth) = 0;
  virtual bool SaveScreenshot(const std::string& path) = 0;  // TGA of the next frame Present shows

  virtual void ToggleFullscreen() = 0;
  virtual bool IsFullscreen() = 0;
  virtual bool GetVSync() = 0;
  virtual void SetVSync(bool on) = 0;
  virtual int32_t GetWidth() = 0;
  virtual int32_t GetHeight() = 0;

  virtual void SetRenderState(int32_t state, uint32_t value) = 0;
  virtual void SetBlendMode(int32_t mode) = 0;
  virtual void SetDefaults(const RenderDefaults& defaults) = 0;
  virtual void SetLight(int32_t index, const LightRecord& light) = 0;
  virtual void SetTransform(int32_t kind, const matrix4& matrix) = 0;
  // Copies the transform of `kind` into `out` and returns it.
  virtual matrix4& GetTransform(matrix4& out, int32_t kind) = 0;
  // Viewport, also used as the 2D clip rectangle by the GUI.
  virtual void SetViewport(const Viewport& viewport) = 0;
  virtual void GetViewport(Viewport& out) = 0;
  // Screen point (x, y, depth 0..1) to world coordinates, in place; returns `point`.
  virtual Vec3& Unproject(Vec3& point, const Viewport& viewport, const matrix4& projection,
                          const matrix4& view, const matrix4& world) = 0;

  // Textures: null when the size or format cannot be made.
  virtual Texture* CreateTexture(int32_t width, int32_t height, int32_t format) = 0;
  virtual void ReleaseTexture(Texture* texture) = 0;
  virtual bool UploadImage(Texture* texture, const ImageData& image) = 0;
  virtual void SetTexture(int32_t stage, Texture* texture) = 0;

  // Vertex buffers from a mesh in kVertexFormatMesh; 0 on failure.
  virtual VertexBufferHandle CreateVertexBuffer(const XMesh& mesh, uint32_t format) = 0;
  virtual void ReleaseVertexBuffer(VertexBufferHandle buffer) = 0;
  virtual void DrawVertexBuffer(VertexBufferHandle buffer) = 0;

  // Text. The system font is always there while the renderer runs.
  virtual IFont* GetSystemFont() = 0;
  virtual void DrawText(IFont* font, int32_t x, int32_t y, const std::string& text,
                        uint32_t argb) = 0;
  virtual void DrawTextScaled(IFont* font, int32_t x, int32_t y, const std::string& text,
                              float scaleX, float scaleY, uint32_t argb) = 0;
  // Text in space under the world transform, laid out as on the screen: the glyphs' pixel
  // sizes times `scale`, from `position` (the first line's top left) along +x, a glyph's rows
  // and the lines after it along +y. Seen with +y pointing down the screen, it reads upright.
  virtual void DrawText3D(IFont* font, const Vec3& position, const std::string& text,
                          const Vec3& scale, uint32_t argb) = 0;

  // 2D primitives.
  virtual void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) = 0;
  virtual void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb) = 0;
  // A fill with a colour per corner (upper-left, upper-right, lower-left, lower-right).
  virtual void FillRectGradient(int32_t x, int32_t y, int32_t width, int32_t height,
                                const uint32_t cornerArgb[4]) = 0;
  // The section at (x, y), stretched to width x height; -1 keeps the section's own size.
  virtual void DrawSection(int32_t x, int32_t y, const ImageSection& section, uint32_t argb,
                           int32_t width, int32_t height) = 0;

  // 3D primitives under the current transforms. Quad corners in the order upper-left,
  // upper-right, lower-left, lower-right.
  virtual void DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                          const ImageSection& section, const uint32_t cornerArgb[4]) = 0;
  virtual void DrawColoredQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                                 const uint32_t cornerArgb[4]) = 0;
  virtual void DrawBoundingBox(const BoundingBox& box, uint32_t argb) = 0;
  virtual void DrawBox(const Vec3& origin, const Vec3& size, uint32_t argb) = 0;

  // One colour for all four corners.
  void DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                  const ImageSection& section, uint32_t argb = kColourWhite) {
    const uint32_t corners[4] = {argb, argb, argb, argb};
    DrawQuad3D(ul, ur, ll, lr, section, corners);
  }
  void DrawColoredQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                         uint32_t argb) {
    const uint32_t corners[4] = {argb, argb, argb, argb};
    DrawColoredQuad3D(ul, ur, ll, lr, corners);
  }
  void DrawSection(int32_t x, int32_t y, const ImageSection& section) {
    DrawSection(x, y, section, kColourWhite, -1, -1);
  }
};

// The stand-in when no renderer runs; one process-wide object, never registered as a service.
// It has no display: its screen is 0 x 0, it makes no textures, buffers or fonts and BeginScene
// refuses every frame. It keeps the display mode it is asked for (windowed without vertical
// sync until then), as a renderer reports its own, so a program that shows its display settings
// to the stand-in when it takes over reads them back from it.
class NullRenderer final : public IRenderer {
 public:
  static NullRenderer& Instance();

  bool Init(int32_t, int32_t, int32_t, platform::PlatformWindow*, int32_t, IEnvironment*) override { return false; }
  void Shutdown() override {}
  void Release() override {}
  void ResetDisplay() override {}
  bool BeginScene() override { return false; }
  void EndScene() override {}
  void Present() override {}
  void Clear(uint32_t, float) override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  void ToggleFullscreen() override { fullscreen_ = !fullscreen_; }
  bool IsFullscreen() override { return fullscreen_; }
  bool GetVSync() override { return vsync_; }
  void SetVSync(bool on) override { vsync_ = on; }
  int32_t GetWidth() override { return 0; }
  int32_t GetHeight() override { return 0; }
  void SetRenderState(int32_t, uint32_t) override {}
  void SetBlendMode(int32_t) override {}
  void SetDefaults(const RenderDefaults&) override {}
  void SetLight(int32_t, const LightRecord&) override {}
  void SetTransform(int32_t, const matrix4&) override {}
  // `out` stays as the caller made it.
  matrix4& GetTransform(matrix4& out, int32_t) override { return out; }
  void SetViewport(const Viewport&) override {}
  void GetViewport(Viewport&) override {}
  Vec3& Unproject(Vec3& point, const Viewport&, const matrix4&, const matrix4&, const matrix4&) override {
    return point;
  }
  Texture* CreateTexture(int32_t, int32_t, int32_t) override { return nullptr; }
  void ReleaseTexture(Texture*) override {}
  bool UploadImage(Texture*, const ImageData&) override { return false; }
  void SetTexture(int32_t, Texture*) override {}
  VertexBufferHandle CreateVertexBuffer(const XMesh&, uint32_t) override { return 0; }
  void ReleaseVertexBuffer(VertexBufferHandle) override {}
  void DrawVertexBuffer(VertexBufferHandle) override {}
  IFont* GetSystemFont() override { return nullptr; }
  void DrawText(IFont*, int32_t, int32_t, const std::string&, uint32_t) override {}
  void DrawTextScaled(IFont*, int32_t, int32_t, const std::string&, float, float, uint32_t) override {}
  void DrawText3D(IFont*, const Vec3&, const std::string&, const Vec3&, uint32_t) override {}
  void DrawLine(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void FillRectGradient(int32_t, int32_t, int32_t, int32_t, const uint32_t[4]) override {}
  void DrawSection(int32_t, int32_t, const ImageSection&, uint32_t, int32_t, int32_t) override {}
  void DrawQuad3D(const Vec3&, const Vec3&, const Vec3&, const Vec3&, const ImageSection&,
                  const uint32_t[4]) override {}
  void DrawColoredQuad3D(const Vec3&, const Vec3&, const Vec3&, const Vec3&, const uint32_t[4]) override {}
  void DrawBoundingBox(const BoundingBox&, uint32_t) override {}
  void DrawBox(const Vec3&, const Vec3&, uint32_t) override {}
  using IRenderer::DrawColoredQuad3D;
  using IRenderer::DrawQuad3D;
  using IRenderer::DrawSection;

 private:
  bool fullscreen_ = false;
  bool vsync_ = false;
};
