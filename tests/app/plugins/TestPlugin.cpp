// A tiny plug-in library for the loader tests, built in several variants (one per MODULE
// target): TEST_PLUGIN_<KIND>_OK / _INITFAIL choose the interface and whether its start
// succeeds; TEST_PLUGIN_NO_ENTRY exports no "GetInterface" at all; TEST_PLUGIN_RENDERER_NEWER
// is a renderer of a later contract version; TEST_PLUGIN_FOREIGN answers an object that is no
// plug-in interface at all. Every call is written to a text that the test reads through the
// exported TestPluginCalls.
#include <string>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"

// Gives the entry points C linkage, so their names are not mangled, and default visibility, so
// they stay visible by their plain names when the library is built with hidden symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One text for the whole library: every Note from any of the objects below appends here, and
// TestPluginCalls hands it to the test.
std::string g_calls;
// A comma goes only between entries, so the first call adds none; Note("Init") then Note("Attach")
// leaves "Init,Attach".
void Note(const std::string& what) {
  if (!g_calls.empty()) g_calls += ",";
  g_calls += what;
}
// Writes the signed value in decimal, so a recorded call reads like Init(800,600,16,0).
std::string Text(int32_t value) { return std::to_string(value); }

#if defined(TEST_PLUGIN_SOUND_INITFAIL) || defined(TEST_PLUGIN_MUSIC_INITFAIL) || \
    defined(TEST_PLUGIN_INPUT_INITFAIL) || defined(TEST_PLUGIN_RENDERER_INITFAIL)
// Each of the four Init methods returns this value, so any INITFAIL variant makes whichever
// interface it exports report a failed start, and every other variant succeeds.
constexpr bool kInitResult = false;
#else
constexpr bool kInitResult = true;
#endif

// Records start, stop, release, fullscreen, vsync, render-state, defaults and attach calls; every
// other method is an inert stub that returns false, null, zero or the out-parameter it was given.
class TestRenderer : public IRenderer {
 public:
  // The version goes to the IRenderer base; it defaults to the current contract, and the NEWER
  // variant passes a larger one.
  explicit TestRenderer(uint32_t version = kRendererContractVersion) : IRenderer(version) {}
  bool Init(int32_t width, int32_t height, int32_t bits, platform::PlatformWindow*, int32_t flags,
            IEnvironment*) override {
    // Only the numeric arguments are recorded; the window and environment pointers leave no trace.
    Note("Init(" + Text(width) + "," + Text(height) + "," + Text(bits) + "," + Text(flags) + ")");
    // Resetting here means a second Init starts windowed again, whatever toggles came before.
    fullscreen_ = false;  // a renderer starts in the window
    return kInitResult;
  }
  void Shutdown() override { Note("Shutdown"); }
  void Release() override { Note("Release"); }
  void ResetDisplay() override {}
  bool BeginScene() override { return false; }
  void EndScene() override {}
  void Present() override {}
  void Clear(uint32_t, float) override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  void ToggleFullscreen() override {
    Note("ToggleFullscreen");
    // Each toggle flips the flag that IsFullscreen reports, so two toggles return to windowed.
    fullscreen_ = !fullscreen_;
  }
  bool IsFullscreen() override { return fullscreen_; }
  bool GetVSync() override { return false; }
  void SetVSync(bool on) override { Note(on ? "SetVSync(1)" : "SetVSync(0)"); }
  // The size is fixed at 640 by 480, whatever Init was given.
  int32_t GetWidth() override { return 640; }
  int32_t GetHeight() override { return 480; }
  void SetRenderState(int32_t state, uint32_t value) override {
    // The state is written as a signed number and the value as an unsigned one.
    Note("SetRenderState(" + Text(state) + "," + std::to_string(value) + ")");
  }
  void SetBlendMode(int32_t) override {}
  void SetDefaults(const RenderDefaults& d) override {
    // Only the flags and ambient fields of the defaults reach the record.
    Note("SetDefaults(" + std::to_string(d.flags) + "," + std::to_string(d.ambient) + ")");
  }
  void SetLight(int32_t, const LightRecord&) override {}
  void SetTransform(int32_t, const matrix4&) override {}
  matrix4& GetTransform(matrix4& out, int32_t) override { return out; }
  void SetViewport(const Viewport&) override {}
  void GetViewport(Viewport&) override {}
  Vec3& Unproject(Vec3& p, const Viewport&, const matrix4&, const matrix4&, const matrix4&) override { return p; }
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
  void FillRectGradient(int32_t, int32_t, int32_t, int32_t, const uint32_t*) override {}
  void DrawSection(int32_t, int32_t, const ImageSection&, uint32_t, int32_t, int32_t) override {}
  void DrawQuad3D(const Vec3&, const Vec3&, const Vec3&, const Vec3&, const ImageSection&,
                  const uint32_t*) override {}
  void DrawColoredQuad3D(const Vec3&, const Vec3&, const Vec3&, const Vec3&, const uint32_t*) override {}
  void DrawBoundingBox(const BoundingBox&, uint32_t) override {}
  void DrawBox(const Vec3&, const Vec3&, uint32_t) override {}
  // All four classes write the same "Attach" and "Detach", so the record alone does not tell which
  // kind was attached.
  void OnAttach() override { Note("Attach"); }
  void OnDetach() override { Note("Detach"); }

 private:
  bool fullscreen_ = false;
};

// Records only start, stop and attach calls; Shutdown and Play always report success, and PlayEx
// always answers 1.
class TestSound : public ISound {
 public:
  bool Init(IEnvironment*, platform::PlatformWindow*, int32_t) override {
    Note("Init");
    return kInitResult;
  }
  bool Shutdown() override {
    Note("Shutdown");
    return true;
  }
  void SetVolume(int32_t, int32_t) override {}
  bool Play(SoundSample*, int32_t) override { return true; }
  int32_t PlayEx(SoundSample*, int32_t, int32_t, int32_t, bool) override { return 1; }
  void StopChannel(intptr_t) override {}
  void StopAll() override {}
  void SetChannelVolume(intptr_t, int32_t) override {}
  void OnAttach() override { Note("Attach"); }
  void OnDetach() override { Note("Detach"); }
};

// Records only start, stop and attach calls; Load always reports success, and the rest do nothing.
class TestMusic : public IMusic {
 public:
  bool Init(IEnvironment*, platform::PlatformWindow*) override {
    Note("Init");
    return kInitResult;
  }
  void Shutdown() override { Note("Shutdown"); }
  void SetVolume(int32_t) override {}
  bool Load(const std::string&) override { return true; }
  void Play(int32_t) override {}
  void Stop() override {}
  void OnAttach() override { Note("Attach"); }
  void OnDetach() override { Note("Detach"); }
};

// Records only start, stop and attach calls; every query answers false, zero or an empty name, and
// MakeBinding hands its code back unchanged.
class TestInput : public IInput {
 public:
  void Update(float) override {}
  bool Init(IEnvironment*, platform::PlatformWindow*) override {
    Note("Init");
    return kInitResult;
  }
  void Shutdown() override { Note("Shutdown"); }
  void SetMouseMode(int32_t, int32_t, int32_t) override {}
  int32_t GetLastPressed() override { return 0; }
  bool IsKeyDown(int32_t) override { return false; }
  bool WasKeyReleased(int32_t) override { return false; }
  bool WasKeyPressed(int32_t) override { return false; }
  int32_t MakeBinding(int32_t code) override { return code; }
  bool IsBindingDown(int32_t) override { return false; }
  bool WasBindingPressed(int32_t) override { return false; }
  bool IsBindable(int32_t) override { return true; }
  std::string GetBindingName(int32_t) override { return ""; }
  bool IsShiftDown() override { return false; }
  bool IsControlDown() override { return false; }
  int32_t GetMouseX() override { return 0; }
  int32_t GetMouseY() override { return 0; }
  InputPoint& GetMousePosition(InputPoint& p) override { return p; }
  int32_t GetButtonState() override { return 0; }
  void OnAttach() override { Note("Attach"); }
  void OnDetach() override { Note("Detach"); }
};

}  // namespace

// The pointer comes from the string itself, so any later Note may move its text; the test should
// copy it before making further calls into the plug-in.
EXPORT const char* TestPluginCalls() { return g_calls.c_str(); }

#if defined(TEST_PLUGIN_RENDERER_OK) || defined(TEST_PLUGIN_RENDERER_INITFAIL)
// A function-local static, so there is one object per loaded library, built on the first call and
// returned again on every later call.
PluginInterface* GetInterface() {
  static TestRenderer object;
  return &object;
}
#elif defined(TEST_PLUGIN_RENDERER_NEWER)
PluginInterface* GetInterface() {
  // One past the current contract, so the loader sees a renderer from a later version.
  static TestRenderer object(kRendererContractVersion + 1);
  return &object;
}
#elif defined(TEST_PLUGIN_FOREIGN)
// Some other library's object: plain bytes where the header would be.
PluginInterface* GetInterface() {
  // Static zero-filled storage of 64 bytes; no constructor runs, so no field the loader reads
  // there was set by a plug-in object.
  static uint64_t object[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  return reinterpret_cast<PluginInterface*>(object);
}
#elif defined(TEST_PLUGIN_SOUND_OK) || defined(TEST_PLUGIN_SOUND_INITFAIL)
PluginInterface* GetInterface() {
  static TestSound object;
  return &object;
}
#elif defined(TEST_PLUGIN_MUSIC_OK) || defined(TEST_PLUGIN_MUSIC_INITFAIL)
PluginInterface* GetInterface() {
  static TestMusic object;
  return &object;
}
#elif defined(TEST_PLUGIN_INPUT_OK) || defined(TEST_PLUGIN_INPUT_INITFAIL)
PluginInterface* GetInterface() {
  static TestInput object;
  return &object;
}
#endif
