// Speed of one game-like frame through the renderer plug-in against the same frame written
// by hand in OpenGL, in the same process and GL context: a lit, fogged, textured mesh of
// 20,000 triangles, 200 GUI sections and 50 lines of text. Prints the ratio at the end.
//
// Runs headless (SDL_VIDEODRIVER=offscreen unless set). Both frames end with glFinish, so
// the time is the driver's work as well as the calls'.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/interfaces/IRenderer.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/XMesh.h"

#include "support/PluginGLBench.h"

namespace {

constexpr int kGrid = 100;  // 100 x 100 quads: 20,000 triangles
constexpr int kSections = 200;
constexpr int kTextLines = 50;
const char* const kLine = "Line of text: the quick brown fox jumps over the lazy dog";
constexpr uint32_t kBackground = 0xFF203040;  // the fog's colour too

struct Scene : benchgl::PluginWindow {
  XMesh mesh;
  VertexBufferHandle buffer = 0;
  Texture* texture = nullptr;
  std::vector<uint32_t> texels;
  matrix4 projection, view;
  LightRecord light;

  // What the hand-written frame uses: its own copies of the same data.
  GLuint handVbo = 0, handTexture = 0, handAtlas = 0;
  GLsizei handVertexCount = 0;
  benchgl::BufferCalls gl;

  bool Start();
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

XMesh MakeTerrain() {
  XMesh mesh;
  auto height = [](int x, int y) { return 0.4f * std::sin(x * 0.3f) * std::cos(y * 0.25f); };
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      const float x0 = float(x - kGrid / 2) * 0.2f, x1 = x0 + 0.2f, y0 = float(y) * 0.2f, y1 = y0 + 0.2f;
      // Corners upper-left, upper-right, lower-left, lower-right seen from above (+z up in
      // this scene's frame; the camera looks down onto it).
      mesh.AddQuad(Vec3(x0, y1, height(x, y + 1)), 0, 0, Vec3(x1, y1, height(x + 1, y + 1)), 1, 0,
                   Vec3(x0, y0, height(x, y)), 0, 1, Vec3(x1, y0, height(x + 1, y)), 1, 1);
    }
  }
  mesh.ComputeNormals();
  mesh.ComputeBounds();
  return mesh;
}

bool Scene::Start() {
  if (!OpenPlugin(std::string(ORBITANE_PLUGIN_DIR) + "/gfxmodule.dll", "renderer bench")) return false;

  mesh = MakeTerrain();
  buffer = renderer->CreateVertexBuffer(mesh, kVertexFormatMesh);
  texels.resize(256 * 256);
  for (int i = 0; i < 256 * 256; ++i) texels[size_t(i)] = 0xFF000000u | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
  ImageData image;
  image.Attach(256, 256, 1024, kFormatA8R8G8B8, reinterpret_cast<uint8_t*>(texels.data()));
  texture = renderer->CreateTexture(256, 256, kFormatA8R8G8B8);
  renderer->UploadImage(texture, image);
  projection = matrix4::Perspective(45.0f, 800.0f / 600.0f, 0.1f, 100.0f);
  view = matrix4::LookAt(Vec3(0, -3, 6), Vec3(0, 8, 0), Vec3(0, 0, 1));
  light.kind = kLightDirectional;
  light.diffuse = 0xFFFFE0C0;
  light.ambient = 0xFF303030;
  light.direction[0] = 1.0f;
  light.direction[1] = 1.2f;
  light.direction[2] = -3.0f;

  gl.Load();
  const std::vector<float> interleaved = benchgl::InterleavedTriangles(mesh);
  handVertexCount = GLsizei(interleaved.size()) / benchgl::kInterleavedFloats;
  handVbo = gl.MakeStatic(interleaved);
  handTexture = benchgl::MakeLinearTexture(256, 256, texels.data());
  handAtlas = benchgl::MakeLinearTexture(256, 256, texels.data());
  return buffer != 0 && texture != nullptr;
}

// ---------------------------------------------------------------- the frame through the plug-in

void PluginFrame(Scene& s) {
  IRenderer* r = s.renderer;
  benchgl::PluginFrame(*r, kBackground, benchgl::Shown::kNo, [&] {
    r->SetRenderState(kRenderStateNoDepth, 0);
    r->SetBlendMode(kBlendOpaque);
    r->SetTransform(kTransformProjection, s.projection);
    r->SetTransform(kTransformView, s.view);
    r->SetTransform(kTransformWorld, matrix4());
    r->SetLight(0, s.light);
    r->SetRenderState(kRenderStateNoLighting, 0);
    r->SetRenderState(kRenderStateFogMode, kFogLinear);
    r->SetRenderState(kRenderStateFogColour, kBackground);
    r->SetRenderState(kRenderStateFogStart, RenderStateFloat(5.0f));
    r->SetRenderState(kRenderStateFogEnd, RenderStateFloat(25.0f));
    r->SetTexture(0, s.texture);
    r->DrawVertexBuffer(s.buffer);

    r->SetRenderState(kRenderStateNoDepth, 1);
    r->SetBlendMode(kBlendAlpha);
    const ImageSection section(s.texture, 16, 16, 32, 24);
    for (int i = 0; i < kSections; ++i) r->DrawSection((i % 20) * 40, (i / 20) * 30, section);
    IFont* font = r->GetSystemFont();
    for (int i = 0; i < kTextLines; ++i) r->DrawText(font, 10, 10 + i * 11, kLine, 0xFFFFFFFF);
  });
}

// ---------------------------------------------------------------- the same frame by hand

void HandFrame(Scene& s) {
  benchgl::ClearHandFrame(kBackground);
  glDisable(GL_BLEND);

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(s.projection.Data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(s.view.Data());
  benchgl::SetHandLight(s.light);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, benchgl::GLColour(kBackground).rgba);
  glFogf(GL_FOG_START, 5.0f);
  glFogf(GL_FOG_END, 25.0f);
  glEnable(GL_FOG);
  benchgl::EnableMeshArrays();
  glBindTexture(GL_TEXTURE_2D, s.handTexture);
  s.gl.BindBuffer(GL_ARRAY_BUFFER, s.handVbo);
  benchgl::DrawInterleaved(s.handVertexCount);
  s.gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_NORMAL_ARRAY);

  // 2D: pixels from the top left, unlit, unfogged, blended.
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, benchgl::kWidth, benchgl::kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  using V = benchgl::HandVertex;
  glEnableClientState(GL_COLOR_ARRAY);
  const float u0 = 16 / 256.0f, u1 = 48 / 256.0f, v0 = 16 / 256.0f, v1 = 40 / 256.0f;
  for (int i = 0; i < kSections; ++i) {
    const float x = float((i % 20) * 40), y = float((i / 20) * 30);
    const V quad[4] = {{x, y, 0, u0, v0, ~0u}, {x + 32, y, 0, u1, v0, ~0u}, {x, y + 24, 0, u0, v1, ~0u},
                       {x + 32, y + 24, 0, u1, v1, ~0u}};
    benchgl::DrawHandVertices(quad, 4, GL_TRIANGLE_STRIP);
  }
  // Text: one batch of glyph quads per line from an atlas (cells of the system font's size).
  glBindTexture(GL_TEXTURE_2D, s.handAtlas);
  static std::vector<V> glyphs;
  for (int line = 0; line < kTextLines; ++line) {
    glyphs.clear();
    float x = 10;
    const float y = float(10 + line * 11);
    for (const char* c = kLine; *c != 0; ++c) {
      const float gu = float(*c % 32) / 32.0f, gv = float(*c / 32) / 8.0f;
      const V ul{x, y, 0, gu, gv, ~0u}, ur{x + 7, y, 0, gu + 1 / 32.0f, gv, ~0u};
      const V ll{x, y + 14, 0, gu, gv + 1 / 8.0f, ~0u}, lr{x + 7, y + 14, 0, gu + 1 / 32.0f, gv + 1 / 8.0f, ~0u};
      glyphs.insert(glyphs.end(), {ul, ur, ll, ll, ur, lr});
      x += 7;
    }
    benchgl::DrawHandVertices(glyphs.data(), GLsizei(glyphs.size()), GL_TRIANGLES);
  }
  benchgl::FinishHandFrame();
}

void BM_FramePlugin(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) PluginFrame(s);
}

void BM_FrameHandWritten(benchmark::State& state) {
  Scene& s = TheScene();
  // The hand-written frame ends in the state the plug-in's frame ends in (2D, textured,
  // blended, unlit), so the plug-in's record of the driver state stays true between the two.
  for (auto _ : state) HandFrame(s);
}

BENCHMARK(BM_FramePlugin)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameHandWritten)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchgl::InitHeadless(&argc, argv);
  if (!TheScene().Start()) {
    std::fprintf(stderr, "RendererBench: the renderer plug-in did not start\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_FramePlugin", "BM_FrameHandWritten", "plug-in frame / hand-written frame");
  TheScene().renderer->Shutdown();
  return 0;
}
