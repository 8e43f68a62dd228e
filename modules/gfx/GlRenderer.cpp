// The renderer's life cycle, frame bracket, display (full screen, vertical sync, size) and
// screenshots, and the library's one export.
#include "modules/gfx/GlRenderer.h"

// The window system's own types stay out: only the calls that name the current surface.
#define EGL_NO_X11
#include <EGL/egl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/PlatformWindow.h"

namespace gfx {

// ---------------------------------------------------------------- GL entry points

bool GlFunctions::Load() {
  GenBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
  DeleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteBuffers"));
  BindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
  BufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
  GenerateMipmap = reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(SDL_GL_GetProcAddress("glGenerateMipmap"));
  // The entry point may exist in the library while the context lacks the feature.
  ClipControl = nullptr;
  if (SDL_GL_ExtensionSupported("GL_ARB_clip_control"))
    ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
  eyePlaneFog = SDL_GL_ExtensionSupported("GL_NV_fog_distance") == SDL_TRUE;
  return GenBuffers != nullptr && DeleteBuffers != nullptr && BindBuffer != nullptr && BufferData != nullptr;
}

// ---------------------------------------------------------------- life cycle

GlRenderer::GlRenderer() { ResetStateToDefaults(); }

// The object lives in the library's static storage: by the time it is destroyed the window
// and the video layer may be gone, so the driver is not touched; Shutdown is the way out.
GlRenderer::~GlRenderer() = default;

namespace {

// A context that is current on the window. The window's pixel format (depth buffer included)
// was fixed by the platform when it made the window, and the context must match it, so no GL
// attribute is changed here beyond asking for the compatibility profile.
SDL_GLContext CreateCurrentContext(SDL_Window* window) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return nullptr;
  if (SDL_GL_MakeCurrent(window, context) == 0) return context;
  SDL_GL_DeleteContext(context);
  return nullptr;
}

}  // namespace

bool GlRenderer::Init(int32_t width, int32_t height, int32_t /*bits*/, platform::PlatformWindow* window,
                      int32_t /*flags*/, IEnvironment* registry) {
  if (context_ != nullptr) {
    Log("GlRenderer::Init already running");
    return true;
  }
  auto* sdl = static_cast<SDL_Window*>(platform::NativeWindow(window));
  if (sdl == nullptr) {
    LogError("GlRenderer::Init no window");
    return false;
  }
  if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL) == 0) {
    LogError("GlRenderer::Init the window cannot take OpenGL");
    return false;
  }
  SDL_GLContext context = CreateCurrentContext(sdl);
  if (context == nullptr) {
    LogError("GlRenderer::Init cannot create the GL context: %s", SDL_GetError());
    return false;
  }
  if (!gl_.Load()) {
    LogError("GlRenderer::Init the GL context lacks buffer objects");
    SDL_GL_DeleteContext(context);
    return false;
  }
  window_ = window;
  sdlWindow_ = sdl;
  context_ = context;
  clipControl_ = gl_.ClipControl != nullptr;
  if (clipControl_) gl_.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

  width_ = width > 0 ? width : 800;
  height_ = height > 0 ? height : 600;
  drawableWidth_ = width_;
  drawableHeight_ = height_;
  ReadDrawableSize();
  if (drawableWidth_ != width_ || drawableHeight_ != height_)
    Log("GlRenderer::Init the %dx%d screen is stretched over the window's %dx%d", width_, height_, drawableWidth_,
        drawableHeight_);
  fullscreen_ = platform::IsWindowFullScreen(window);  // a switched-in renderer finds it as it is
  SetVSync(true);

  ResetStateToDefaults();
  viewport_ = Viewport{0, 0, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), 0.0f, 1.0f};
  ApplyStartState();
  ForgetMasks();
  depthClear_.Drop();
  drawnSinceColourClear_ = true;  // the depth buffer holds whatever it held
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  Log("GlRenderer::Init %s on %s, %dx%d, %d depth bits", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width_, height_, depthBits);

  BuildAssets(registry);
  boundTexture_ = 0;  // building fonts bound their atlases behind the cache's back
  return true;
}

bool GlRenderer::WindowAlive() const {
  return sdlWindow_ != nullptr && platform::NativeWindow(window_) == sdlWindow_;
}

bool GlRenderer::UseOwnContext() {
  if (context_ == nullptr || !WindowAlive()) return false;
  // The video layer has a GL context of its own behind the window's plain surface (the
  // loading picture), and a mode switch can leave that one current: GL names made then
  // would belong to it, and draw as whatever ours of the same names hold.
  if (SDL_GL_GetCurrentContext() == context_) return true;
  if (SDL_GL_MakeCurrent(sdlWindow_, context_) == 0) return true;
  Log("GlRenderer::UseOwnContext cannot make the context current: %s", SDL_GetError());
  return false;
}

void GlRenderer::Shutdown() {
  if (context_ == nullptr) return;
  shots_.Drop(WindowAlive() ? "the renderer shut down before the next frame" : "the window is gone");
  // Closing the window destroys it before the application shuts the renderer down; the
  // driver's objects then go with the context, and only ours are freed here.
  glUsable_ = WindowAlive() && SDL_GL_MakeCurrent(sdlWindow_, context_) == 0;
  // The next renderer on the window finds its depth buffer as a clear made at once leaves it.
  if (glUsable_) FinishDepthClear();
  depthClear_.Drop();
  ReleaseAssets();
  ReleaseEverything();
  if (glUsable_) SDL_GL_MakeCurrent(sdlWindow_, nullptr);
  glUsable_ = false;
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  sdlWindow_ = nullptr;
  window_ = nullptr;
  mode_ = Mode::kNone;
}

void GlRenderer::Release() { Shutdown(); }

void GlRenderer::ReleaseEverything() {
  delete systemFont_;
  systemFont_ = nullptr;
  for (GlFont* font : fonts_) delete font;
  fonts_.clear();
  if (!textures_.empty()) Log("GlRenderer::Shutdown %zu textures were not released", textures_.size());
  for (Texture* texture : textures_) {
    const GLuint id = static_cast<GlTexture*>(texture)->Id();
    if (glUsable_) glDeleteTextures(1, &id);
    delete texture;
  }
  textures_.clear();
  if (!buffers_.empty()) Log("GlRenderer::Shutdown %zu vertex buffers were not released", buffers_.size());
  for (GlVertexBuffer* buffer : buffers_) {
    if (glUsable_) gl_.DeleteBuffers(1, &buffer->vbo);
    delete buffer;
  }
  buffers_.clear();
  stage0_ = nullptr;
  boundTexture_ = 0;
}

namespace {

// From the GLX library (libGLX), declared here rather than through its header, which brings
// the X library's types along.
extern "C" {
void* glXGetCurrentContext();
void* glXGetCurrentDisplay();
unsigned long glXGetCurrentDrawable();
void glXQueryDrawable(void* display, unsigned long drawable, int attribute, unsigned int* value);
}
constexpr int kGlxWidth = 0x801D;
constexpr int kGlxHeight = 0x801E;

// The pixels of the surface the current context draws into, as the binding it runs on has
// them. The video layer's window size is what it last asked for or was told, which a surface
// need not follow: an offscreen surface keeps the size it was made with, and a window that no
// window manager resized keeps its own.
bool CurrentSurfaceSize(int* width, int* height) {
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
    EGLint w = 0, h = 0;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (surface == EGL_NO_SURFACE || eglQuerySurface(display, surface, EGL_WIDTH, &w) != EGL_TRUE ||
        eglQuerySurface(display, surface, EGL_HEIGHT, &h) != EGL_TRUE)
      return false;
    *width = w;
    *height = h;
    return true;
  }
  if (glXGetCurrentContext() != nullptr) {
    const unsigned long drawable = glXGetCurrentDrawable();
    if (drawable == 0) return false;
    unsigned int w = 0, h = 0;
    glXQueryDrawable(glXGetCurrentDisplay(), drawable, kGlxWidth, &w);
    glXQueryDrawable(glXGetCurrentDisplay(), drawable, kGlxHeight, &h);
    *width = int(w);
    *height = int(h);
    return true;
  }
  return false;
}

}  // namespace

bool GlRenderer::ReadDrawableSize() {
  if (sdlWindow_ == nullptr) return false;
  int w = 0, h = 0;
  if (SDL_GL_GetCurrentContext() != context_ || !CurrentSurfaceSize(&w, &h)) SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  drawableWidth_ = w;
  drawableHeight_ = h;
  return true;
}

void GlRenderer::ResetDisplay() {
  if (context_ == nullptr) return;
  UseOwnContext();  // the viewport below is the context's
  FinishDepthClear();  // in the pixels it was kept back for
  if (!ReadDrawableSize()) return;  // minimised: keep the last size
  mode_ = Mode::kNone;
  ApplyGlViewport();
  ForgetMasks();
}

// ---------------------------------------------------------------- frames

// The window takes the size it is asked for at once, and its size change is told then; the
// surface follows when the window manager answers, which on a busy machine is after the
// message was handled, and the manager's late answer brings no message of its own (the window
// has that size already). So while the window's size is not the one the screen is stretched
// over, a frame reads the surface again before it starts.
void GlRenderer::FollowWindowSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
  if (w != drawableWidth_ || h != drawableHeight_) ResetDisplay();
}

bool GlRenderer::BeginScene() {
  if (!UseOwnContext()) return false;
  FollowWindowSize();
  ForgetMasks();  // the depth buffer is whatever the last frame left
  return true;
}

void GlRenderer::EndScene() {
  if (context_ == nullptr) return;
  glFlush();
}

void GlRenderer::Present() {
  // A shot asked for before the window went is dropped at Shutdown.
  if (context_ == nullptr || !WindowAlive()) return;
  // The frame is read only for a shot that waits for it, and from the buffer it was drawn
  // into, before the swap leaves that buffer as it will.
  if (shots_.Waiting() && UseOwnContext()) shots_.TakeFromFrame(drawableWidth_, drawableHeight_);
  SDL_GL_SwapWindow(sdlWindow_);
  ForgetMasks();  // nothing promises what a swap leaves in the depth buffer
}

void GlRenderer::Clear(uint32_t flags, float depth) {
  if (context_ == nullptr) return;
  // This clear makes the one kept back needless in the viewport, and only there.
  if (depthClear_.Pending() && WindowAlive()) ClearDepthPieces(depthClear_.TakeRestBeside(ViewportPixels()));
  depthClear_.Drop();
  if ((flags & kClearColour) == 0 && drawnSinceColourClear_) {
    ForgetMasks();
    depthClear_.Start(ViewportPixels(), depth);
    return;
  }
  GLbitfield mask = GL_DEPTH_BUFFER_BIT;
  glClearDepth(depth);
  if ((flags & kClearColour) != 0) {
    const uint32_t c = states_[kRenderStateClearColour];
    clearedColour_ = c;
    unfoggedSinceClear_ = false;
    drawnSinceColourClear_ = false;
    glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                 ((c >> 24) & 0xFF) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  // Clearing must reach the whole viewport whatever the write masks of the last draw were.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(mask);
  ForgetMasks();
  ApplyDepthState();
  ApplyColourWrite();
}

// ---------------------------------------------------------------- the depth-only clear kept back

bool GlRenderer::DepthClearWaits() {
  drawnSinceColourClear_ = true;
  // Without the depth test the driver neither reads nor writes depth.
  return depthClear_.Pending() && states_[kRenderStateNoDepth] == 0;
}

void GlRenderer::ClearDepthWithin(const PixelRect& reach) { ClearDepthPieces(depthClear_.TakeWithin(reach)); }

void GlRenderer::FinishDepthClear() {
  if (!depthClear_.Pending()) return;
  if (context_ == nullptr || !WindowAlive()) {
    depthClear_.Drop();  // its depth buffer went with the window
    return;
  }
  ClearDepthPieces(depthClear_.TakeRest());
}

void GlRenderer::ClearDepthPieces(const std::vector<PixelRect>& pieces) {
  if (pieces.empty()) return;
  glClearDepth(depthClear_.Depth());
  glDepthMask(GL_TRUE);  // whatever the draw at hand writes
  for (const PixelRect& piece : pieces) {
    SetScissor(piece);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  SetScissor(ViewportPixels());
  ApplyDepthState();
}

PixelRect GlRenderer::QuadReach(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const {
  const float min[3] = {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::min({a.z, b.z, c.z, d.z})};
  const float max[3] = {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y}), std::max({a.z, b.z, c.z, d.z})};
  return PlaceBox(world_ * view_ * projection_, CurrentWindowPlace(), min, max).Reach();
}

PixelRect GlRenderer::ScreenReach(float left, float top, float right, float bottom) const {
  // 2D drawing maps the screen over the whole drawable, from the top.
  const float sx = float(drawableWidth_) / float(std::max(width_, 1));
  const float sy = float(drawableHeight_) / float(std::max(height_, 1));
  const float h = float(drawableHeight_);
  return ViewportPixels().Intersect(PixelRect::Covering(left * sx, h - bottom * sy, right * sx, h - top * sy, 1));
}

// ---------------------------------------------------------------- display

void GlRenderer::ToggleFullscreen() {
  if (context_ == nullptr || !WindowAlive()) return;
  FinishDepthClear();
  if (!platform::SetWindowFullScreen(window_, !fullscreen_)) return;
  fullscreen_ = !fullscreen_;
  UseOwnContext();
  ResetDisplay();
}

void GlRenderer::SetVSync(bool on) {
  if (context_ == nullptr) {
    vsync_ = on;
    return;
  }
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) Log("GlRenderer::SetVSync %s", SDL_GetError());
  // Report what the driver does, not what was asked for.
  vsync_ = SDL_GL_GetSwapInterval() != 0;
}

// ---------------------------------------------------------------- screenshots

// Taken from the next presented frame: between frames, the frame the next pass draws; inside a
// frame, that frame as it is presented. True once the shot waits for that frame: whether its
// file can be written is known only then, and a failure then is its own log line.
bool GlRenderer::SaveScreenshot(const std::string& path) {
  if (context_ == nullptr || !WindowAlive()) {
    Log("GlRenderer::SaveScreenshot no picture");
    return false;
  }
  shots_.Ask(path);
  return true;
}

}  // namespace gfx

// ---------------------------------------------------------------- the export

PluginInterface* GetInterface() {
  static gfx::GlRenderer renderer;
  return &renderer;
}
