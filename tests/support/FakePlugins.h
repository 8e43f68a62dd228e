// Fakes of the four plug-in interfaces and of a font (tests only).
//
// RecordingRenderer writes every call as one line of text ("SetBlendMode(6)",
// "DrawText(Fixed,4,465,abc_,0xFFFFFFFF)") so that a test compares a whole sequence of calls
// with a table. ScriptedInput answers from sets of held / pressed / released codes that the
// test fills per frame and fires the InputEvents it is given. RecordingSound and
// RecordingMusic record their calls the same way. FixedFont measures every character as
// `charWidth` pixels wide and `height` high.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"
#include "engine/graphics/Viewport.h"

namespace fakes {

// Gives "0x" and eight uppercase hex digits, zero-padded, so 255 prints as 0x000000FF and
// 0xFFFFFFFF as 0xFFFFFFFF; the ten characters and terminator fit the 16-byte buffer.
inline std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", value);
  return buffer;
}
// %g keeps six significant digits and drops trailing zeros, so 1.0f prints as 1, 0.5f as 0.5 and
// 1234567 as 1.23457e+06; the recorded call lines are written in this form.
inline std::string Num(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}
// Writes a point as (x,y,z) with no spaces, each number through Num, e.g. (1,2.5,0).
inline std::string Point(const Vec3& p) { return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")"; }

// Width is the byte count times charWidth, so "abc" at the default 8 measures 24 and each byte of
// a multi-byte character counts alone; height is the same for any text.
class FixedFont : public IFont {
 public:
  explicit FixedFont(int32_t charWidth = 8, int32_t height = 14, std::string name = "Fixed")
      : charWidth(charWidth), height(height), name(std::move(name)) {}
  int32_t GetTextWidth(const std::string& text) override {
    return static_cast<int32_t>(text.size()) * charWidth;
  }
  int32_t GetTextHeight(const std::string&) override { return height; }
  int32_t GetSpacing() override { return spacing; }

  int32_t charWidth;
  int32_t height;
  // Returned by GetSpacing and set by the test.
  int32_t spacing = 0;
  // RecordingRenderer writes this name into its DrawText lines.
  std::string name;
};

// A fixed-width font whose control characters have no glyph and measure nothing, as the game's
// own fonts measure them.
class GlyphlessControlsFont : public FixedFont {
 public:
  // Ten pixels per character and twenty high; the name stays "Fixed", so the renderer's lines show
  // it as Fixed.
  GlyphlessControlsFont() : FixedFont(10, 20) {}
  int32_t GetTextWidth(const std::string& text) override {
    int32_t width = 0;
    // Bytes below 32 (tab, newline, escape) add nothing, so "a\tb" measures 20; reading bytes as
    // unsigned char makes bytes of 128 and up full-width, not negative.
    for (unsigned char c : text) width += c < 32 ? 0 : charWidth;
    return width;
  }
};

// Reports the size and format it was made with and holds no pixels.
class FakeTexture : public Texture {
 public:
  FakeTexture(int32_t w, int32_t h, int32_t format) : width(w), height(h), format(format) {}
  int32_t GetWidth() const override { return width; }
  int32_t GetHeight() const override { return height; }
  int32_t GetFormat() const override { return format; }
  int32_t width, height, format;
};

class RecordingRenderer : public IRenderer {
 public:
  using IRenderer::DrawColoredQuad3D;
  using IRenderer::DrawQuad3D;
  using IRenderer::DrawSection;

  // The renderer owns every texture it created; ReleaseTexture only counts, so the pointers stay
  // valid for the test until the renderer itself goes.
  ~RecordingRenderer() override {
    for (FakeTexture* t : textures) delete t;
  }

  // ---- what the test sets
  int32_t width = 800;
  int32_t height = 600;
  bool beginSceneResult = true;
  bool initResult = true;
  bool fullscreen = false;
  bool vsync = true;
  FixedFont systemFont{8, 14, "System"};
  Viewport viewport{0, 0, 800, 600, 0.0f, 1.0f};
  // CreateVertexBuffer increments before returning, so from 0 the handles run 1, 2, 3 and 0 is not
  // handed out until the counter wraps.
  VertexBufferHandle lastBuffer = 0;  // the handle last made; the next is one more

  // ---- what the test reads
  std::vector<std::string> calls;
  std::vector<FakeTexture*> textures;  // every texture created, released or not
  // CreateTexture adds one and ReleaseTexture of any non-null pointer takes one away, so a double
  // release or a texture not made here drives the count below the real number.
  int32_t liveTextures = 0;

  void ClearCalls() { calls.clear(); }
  // Counts calls that begin with `prefix`: "Draw" matches DrawText and DrawSection alike, while
  // "DrawText(" leaves out DrawTextScaled and DrawText3D.
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }

  // Only size, bits and flags are recorded; the window and environment are ignored.
  bool Init(int32_t w, int32_t h, int32_t bits, platform::PlatformWindow*, int32_t flags,
            IEnvironment*) override {
    Add("Init(" + std::to_string(w) + "," + std::to_string(h) + "," + std::to_string(bits) + "," +
        std::to_string(flags) + ")");
    return initResult;
  }
  void Shutdown() override { Add("Shutdown()"); }
  void Release() override { Add("Release()"); }
  void ResetDisplay() override { Add("ResetDisplay()"); }
  bool BeginScene() override {
    Add("BeginScene()");
    return beginSceneResult;
  }
  void EndScene() override { Add("EndScene()"); }
  void Present() override { Add("Present()"); }
  // Flags go in decimal and depth through Num, e.g. Clear(3,1).
  void Clear(uint32_t flags, float depth) override {
    Add("Clear(" + std::to_string(flags) + "," + Num(depth) + ")");
  }
  bool SaveScreenshot(const std::string& path) override {
    Add("SaveScreenshot(" + path + ")");
    return true;
  }
  // The flag flips before the call is recorded, so IsFullscreen follows each toggle.
  void ToggleFullscreen() override {
    fullscreen = !fullscreen;
    Add("ToggleFullscreen()");
  }
  bool IsFullscreen() override { return fullscreen; }
  bool GetVSync() override { return vsync; }
  void SetVSync(bool on) override {
    vsync = on;
    Add(std::string("SetVSync(") + (on ? "1" : "0") + ")");
  }
  int32_t GetWidth() override { return width; }
  int32_t GetHeight() override { return height; }
  void SetRenderState(int32_t state, uint32_t value) override {
    Add("SetRenderState(" + std::to_string(state) + "," + std::to_string(value) + ")");
  }
  void SetBlendMode(int32_t mode) override { Add("SetBlendMode(" + std::to_string(mode) + ")"); }
  void SetDefaults(const RenderDefaults& d) override {
    Add("SetDefaults(" + std::to_string(d.flags) + "," + Hex(d.ambient) + ")");
  }
  void SetLight(int32_t index, const LightRecord& l) override {
    Add("SetLight(" + std::to_string(index) + "," + std::to_string(l.kind) + "," + Hex(l.diffuse) +
        "," + Hex(l.ambient) + ")");
  }
  // The matrix goes to slot kind & 3, so kinds 0 to 3 each have a slot and kind 4 shares slot 0;
  // GetTransform reads the same slot, so a set and a get of one kind return the same matrix.
  void SetTransform(int32_t kind, const matrix4& m) override {
    transforms[kind & 3] = m;
    Add("SetTransform(" + std::to_string(kind) + ")");
  }
  matrix4& GetTransform(matrix4& out, int32_t kind) override {
    out = transforms[kind & 3];
    return out;
  }
  // The whole viewport, depth range included, is kept for GetViewport, though the line shows only
  // x, y, width and height.
  void SetViewport(const Viewport& v) override {
    viewport = v;
    Add("SetViewport(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," +
        std::to_string(v.width) + "," + std::to_string(v.height) + ")");
  }
  void GetViewport(Viewport& out) override { out = viewport; }
  // Records the point and hands it back unchanged; the viewport and matrices are ignored.
  Vec3& Unproject(Vec3& point, const Viewport&, const matrix4&, const matrix4&,
                  const matrix4&) override {
    Add("Unproject" + Point(point));
    return point;
  }
  Texture* CreateTexture(int32_t w, int32_t h, int32_t format) override {
    Add("CreateTexture(" + std::to_string(w) + "," + std::to_string(h) + "," +
        std::to_string(format) + ")");
    auto* t = new FakeTexture(w, h, format);
    textures.push_back(t);
    ++liveTextures;
    return t;
  }
  // The line does not say which texture; nothing is freed here (the destructor deletes).
  void ReleaseTexture(Texture* texture) override {
    Add("ReleaseTexture()");
    if (texture) --liveTextures;
  }
  bool UploadImage(Texture*, const ImageData&) override {
    Add("UploadImage()");
    return true;
  }
  // Only whether a texture was bound is recorded, as tex or null.
  void SetTexture(int32_t stage, Texture* texture) override {
    Add("SetTexture(" + std::to_string(stage) + "," + (texture ? "tex" : "null") + ")");
  }
  VertexBufferHandle CreateVertexBuffer(const XMesh&, uint32_t format) override {
    Add("CreateVertexBuffer(" + std::to_string(format) + ")");
    return ++lastBuffer;
  }
  void ReleaseVertexBuffer(VertexBufferHandle b) override {
    Add("ReleaseVertexBuffer(" + std::to_string(b) + ")");
  }
  void DrawVertexBuffer(VertexBufferHandle b) override {
    Add("DrawVertexBuffer(" + std::to_string(b) + ")");
  }
  // The request itself is recorded, so it shows up in call sequences and counts.
  IFont* GetSystemFont() override {
    Add("GetSystemFont()");
    return &systemFont;
  }
  // The text goes in as given and the colour through Hex, e.g.
  // DrawText(Fixed,4,465,abc_,0xFFFFFFFF).
  void DrawText(IFont* font, int32_t x, int32_t y, const std::string& text, uint32_t argb) override {
    Add("DrawText(" + FontName(font) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
        text + "," + Hex(argb) + ")");
  }
  void DrawTextScaled(IFont* font, int32_t x, int32_t y, const std::string& text, float sx,
                      float sy, uint32_t argb) override {
    Add("DrawTextScaled(" + FontName(font) + "," + std::to_string(x) + "," + std::to_string(y) +
        "," + text + "," + Num(sx) + "," + Num(sy) + "," + Hex(argb) + ")");
  }
  void DrawText3D(IFont* font, const Vec3& p, const std::string& text, const Vec3& scale,
                  uint32_t argb) override {
    Add("DrawText3D(" + FontName(font) + "," + Point(p) + "," + text + "," + Point(scale) + "," +
        Hex(argb) + ")");
  }
  void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) override {
    Add("DrawLine(" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) +
        "," + std::to_string(y1) + "," + Hex(argb) + ")");
  }
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) override {
    Add("FillRect(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
        std::to_string(h) + "," + Hex(argb) + ")");
  }
  void FillRectGradient(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t c[4]) override {
    Add("FillRectGradient(" + std::to_string(x) + "," + std::to_string(y) + "," +
        std::to_string(w) + "," + std::to_string(h) + "," + Hex(c[0]) + "," + Hex(c[1]) + "," +
        Hex(c[2]) + "," + Hex(c[3]) + ")");
  }
  // Records whether the section has a texture, its source rectangle, the colour and the target
  // size w and h.
  void DrawSection(int32_t x, int32_t y, const ImageSection& s, uint32_t argb, int32_t w,
                   int32_t h) override {
    Add("DrawSection(" + std::to_string(x) + "," + std::to_string(y) + "," +
        std::string(s.texture ? "tex" : "null") + "," + std::to_string(s.x) + "," +
        std::to_string(s.y) + "," + std::to_string(s.width) + "," + std::to_string(s.height) + "," +
        Hex(argb) + "," + std::to_string(w) + "," + std::to_string(h) + ")");
  }
  void DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                  const ImageSection& s, const uint32_t c[4]) override {
    Add("DrawQuad3D(" + Point(ul) + "," + Point(ur) + "," + Point(ll) + "," + Point(lr) + "," +
        std::string(s.texture ? "tex" : "null") + "," + Hex(c[0]) + "," + Hex(c[1]) + "," +
        Hex(c[2]) + "," + Hex(c[3]) + ")");
  }
  void DrawColoredQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                         const uint32_t c[4]) override {
    Add("DrawColoredQuad3D(" + Point(ul) + "," + Point(ur) + "," + Point(ll) + "," + Point(lr) +
        "," + Hex(c[0]) + "," + Hex(c[1]) + "," + Hex(c[2]) + "," + Hex(c[3]) + ")");
  }
  // The box is recorded by its minimum and maximum corners.
  void DrawBoundingBox(const BoundingBox& box, uint32_t argb) override {
    Add("DrawBoundingBox(" + Point(box.GetMin()) + "," + Point(box.GetMax()) + "," + Hex(argb) + ")");
  }
  void DrawBox(const Vec3& origin, const Vec3& size, uint32_t argb) override {
    Add("DrawBox(" + Point(origin) + "," + Point(size) + "," + Hex(argb) + ")");
  }

  // One matrix per slot of SetTransform, default-constructed until set.
  matrix4 transforms[4];

 private:
  void Add(std::string call) { calls.push_back(std::move(call)); }
  // Null gives null, a FixedFont or a subclass gives its name through dynamic_cast, and any other
  // font gives font.
  std::string FontName(IFont* font) const {
    if (font == nullptr) return "null";
    if (auto* fixed = dynamic_cast<FixedFont*>(font)) return fixed->name;
    return "font";
  }
};

// Input whose state the test sets per frame: `held`, `pressed` (went down this frame) and
// `released` (went up this frame). Update clears `pressed` and `released` unless
// `keepEdges` is set, as a real device would start the next frame.
class ScriptedInput : public IInput {
 public:
  std::set<int32_t> held, pressed, released;
  std::set<int32_t> unbindable;  // codes IsBindable refuses
  int32_t mouseX = 400, mouseY = 300, buttons = 0, lastPressed = 0;
  bool shift = false, control = false;
  bool initResult = true;
  bool keepEdges = false;
  int32_t initCalls = 0, shutdownCalls = 0;
  std::vector<float> updates;
  std::vector<std::string> calls;

  // Fires one event to the listeners, as the device would.
  bool Send(int32_t type, int16_t a, int16_t b, int32_t c) {
    // Builds the event from the four fields and returns what Fire returns for it.
    InputEvent e;
    e.type = type;
    e.a = a;
    e.b = b;
    e.c = c;
    return Fire(e);
  }
  // Presses a key for the next frame: held, pressed and a key-down event.
  void Press(int32_t code) {
    // The code is also kept as lastPressed, and the key-down event carries it cut to 16 bits.
    held.insert(code);
    pressed.insert(code);
    lastPressed = code;
    Send(kInputEventKeyDown, static_cast<int16_t>(code), 0, 0);
  }
  // Leaves pressed and lastPressed alone, so a code pressed and released before one Update is in
  // both pressed and released.
  void Release(int32_t code) {
    held.erase(code);
    released.insert(code);
    Send(kInputEventKeyUp, static_cast<int16_t>(code), 0, 0);
  }

  // Records each elapsed time; held keys stay down across frames, and only the edges are cleared,
  // unless keepEdges keeps them for another frame.
  void Update(float elapsed) override {
    updates.push_back(elapsed);
    if (!keepEdges) {
      pressed.clear();
      released.clear();
      lastPressed = 0;
    }
  }
  // Counts and records the call and answers initResult.
  bool Init(IEnvironment*, platform::PlatformWindow*) override {
    ++initCalls;
    calls.push_back("Init");
    return initResult;
  }
  void Shutdown() override {
    ++shutdownCalls;
    calls.push_back("Shutdown");
  }
  // Puts the mouse where a and c of 0 or more say, as the device does.
  void SetMouseMode(int32_t a, int32_t b, int32_t c) override {
    // A negative a or c leaves that coordinate as it was, and larger values stop at 799 and 599:
    // SetMouseMode(1000,0,-1) puts mouseX at 799 and keeps mouseY; b is only recorded.
    calls.push_back("SetMouseMode(" + std::to_string(a) + "," + std::to_string(b) + "," +
                    std::to_string(c) + ")");
    if (a >= 0) mouseX = std::min(a, 799);
    if (c >= 0) mouseY = std::min(c, 599);
  }
  int32_t GetLastPressed() override { return lastPressed; }
  bool IsKeyDown(int32_t code) override { return held.count(code) != 0; }
  bool WasKeyReleased(int32_t code) override { return released.count(code) != 0; }
  bool WasKeyPressed(int32_t code) override { return pressed.count(code) != 0; }
  // A binding is the key code itself, so the binding queries below answer from the same held and
  // pressed sets.
  int32_t MakeBinding(int32_t code) override { return code; }
  bool IsBindingDown(int32_t binding) override { return IsKeyDown(binding); }
  bool WasBindingPressed(int32_t binding) override { return WasKeyPressed(binding); }
  // Codes 1 to 255 are bindable unless listed in unbindable; 0 and 256 or more are refused.
  bool IsBindable(int32_t code) override { return code > 0 && code < 256 && !unbindable.count(code); }
  // Names a binding after its code, e.g. Key65.
  std::string GetBindingName(int32_t binding) override { return "Key" + std::to_string(binding); }
  bool IsShiftDown() override { return shift; }
  bool IsControlDown() override { return control; }
  int32_t GetMouseX() override { return mouseX; }
  int32_t GetMouseY() override { return mouseY; }
  // Fills the caller's point with the current mouse position and returns it.
  InputPoint& GetMousePosition(InputPoint& p) override {
    p.x = mouseX;
    p.y = mouseY;
    return p;
  }
  int32_t GetButtonState() override { return buttons; }
};

// Records each call as a line of text; every call succeeds except Init, which answers initResult.
class RecordingSound : public ISound {
 public:
  std::vector<std::string> calls;
  bool initResult = true;
  // PlayEx hands this out and then increments it, so the channels run 1, 2, 3.
  int32_t nextChannel = 1;

  bool Init(IEnvironment*, platform::PlatformWindow*, int32_t bits) override {
    calls.push_back("Init(" + std::to_string(bits) + ")");
    return initResult;
  }
  bool Shutdown() override {
    calls.push_back("Shutdown()");
    return true;
  }
  void SetVolume(int32_t volume, int32_t kind) override {
    calls.push_back("SetVolume(" + std::to_string(volume) + "," + std::to_string(kind) + ")");
  }
  // Records only whether a sample was given and the flags.
  bool Play(SoundSample* s, int32_t flags) override {
    calls.push_back(std::string("Play(") + (s ? "sound" : "null") + "," + std::to_string(flags) + ")");
    return true;
  }
  // The loop flag is written as 1 or 0.
  int32_t PlayEx(SoundSample* s, int32_t volume, int32_t pan, int32_t flags, bool loop) override {
    calls.push_back(std::string("PlayEx(") + (s ? "sound" : "null") + "," + std::to_string(volume) +
                    "," + std::to_string(pan) + "," + std::to_string(flags) + "," +
                    (loop ? "1" : "0") + ")");
    return nextChannel++;
  }
  void StopChannel(intptr_t channel) override {
    calls.push_back("StopChannel(" + std::to_string(channel) + ")");
  }
  void StopAll() override { calls.push_back("StopAll()"); }
  void SetChannelVolume(intptr_t channel, int32_t volume) override {
    calls.push_back("SetChannelVolume(" + std::to_string(channel) + "," + std::to_string(volume) + ")");
  }
};

// Records each call as a line of text; Init answers initResult, Load always succeeds.
class RecordingMusic : public IMusic {
 public:
  std::vector<std::string> calls;
  std::vector<int32_t> volumes;  // every SetVolume in order
  bool initResult = true;

  bool Init(IEnvironment*, platform::PlatformWindow*) override {
    calls.push_back("Init()");
    return initResult;
  }
  void Shutdown() override { calls.push_back("Shutdown()"); }
  // Each volume goes into `volumes` as well as into the call list, so a test can check the levels
  // alone.
  void SetVolume(int32_t volume) override {
    volumes.push_back(volume);
    calls.push_back("SetVolume(" + std::to_string(volume) + ")");
  }
  bool Load(const std::string& path) override {
    calls.push_back("Load(" + path + ")");
    return true;
  }
  void Play(int32_t loop) override { calls.push_back("Play(" + std::to_string(loop) + ")"); }
  void Stop() override { calls.push_back("Stop()"); }
};

}  // namespace fakes
