// What the benchmarks of the renderer plug-in share: the plug-in opened into a window of its
// own, the plug-in frame, the hand-written GL frame's building blocks (buffers of interleaved
// meshes, textures, the light, the vertex arrays) and the headless start of the program; the
// reporter that prints a frame against its baseline is BaselineRatio.h's.
//
// Header only: each benchmark is one program, and they link GL and SDL themselves.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"

#include "../BaselineRatio.h"

namespace benchgl {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// ---------------------------------------------------------------- the plug-in

// The renderer plug-in started on a window of kWidth x kHeight, without vsync, so that a
// frame costs what it draws and not the display's rate.
struct PluginWindow {
  platform::DynamicLibrary library;
  platform::WindowHandle window = nullptr;
  IRenderer* renderer = nullptr;

  bool OpenPlugin(const std::string& pluginFile, const char* title) {
    if (!library.Open(pluginFile)) return false;
    auto entry = reinterpret_cast<PluginEntry>(library.Symbol(kPluginEntryName));
    renderer = entry != nullptr ? static_cast<IRenderer*>(entry()) : nullptr;
    platform::WindowParams params;
    params.title = title;
    window = platform::CreateAppWindow(params);
    if (renderer == nullptr || window == nullptr) return false;
    if (!renderer->Init(kWidth, kHeight, 16, window, 0, &IEnvironment::Instance())) return false;
    renderer->SetVSync(false);
    return true;
  }
};

// How every plug-in frame starts: a scene cleared to `argb` and a fresh depth buffer.
inline void BeginClearedScene(IRenderer& r, uint32_t argb) {
  r.BeginScene();
  r.SetRenderState(kRenderStateClearColour, argb);
  r.Clear(kClearColour, 1.0f);
}

// Whether a plug-in frame ends by showing what it drew.
enum class Shown { kNo, kPresented };

// One plug-in frame: cleared to `argb`, `draw`, the scene ended (and presented when `shown`
// says so). Ends with glFinish so that the driver's work is in the time; drawing nothing, it
// is the baseline frame.
template <class Draw>
void PluginFrame(IRenderer& r, uint32_t argb, Shown shown, Draw&& draw) {
  BeginClearedScene(r, argb);
  draw();
  r.EndScene();
  if (shown == Shown::kPresented) r.Present();
  glFinish();
}

// Sets the video driver to the offscreen one unless the environment chose one, and hands the
// command line to the benchmark library.
inline void InitHeadless(int* argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(argc, argv);
}

// ---------------------------------------------------------------- the hand-written frame

// The buffer calls are past GL 1.1, so they come from the driver by name.
struct BufferCalls {
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;

  void Load() {
    GenBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
    BindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
    BufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
  }
  // A static vertex buffer holding `floats`, left unbound.
  GLuint MakeStatic(const std::vector<float>& floats) const {
    GLuint id = 0;
    GenBuffers(1, &id);
    BindBuffer(GL_ARRAY_BUFFER, id);
    BufferData(GL_ARRAY_BUFFER, GLsizeiptr(floats.size() * sizeof(float)), floats.data(), GL_STATIC_DRAW);
    BindBuffer(GL_ARRAY_BUFFER, 0);
    return id;
  }
};

// Position, face normal and texture coordinates of every corner of every face, as
// DrawInterleaved reads them: eight floats a vertex.
inline std::vector<float> InterleavedTriangles(const XMesh& mesh) {
  std::vector<float> interleaved;
  for (const XMeshFace& face : mesh.GetFaces())
    for (int c = 0; c < 3; ++c) {
      const XMeshVertex& p = mesh.GetVertices()[face.indices[c]];
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, face.normals[c][0], face.normals[c][1], face.normals[c][2],
                                             face.u[c], face.v[c]});
    }
  return interleaved;
}
constexpr GLsizei kInterleavedFloats = 8;

// A linearly filtered RGBA texture from 32-bit BGRA texels; leaves no texture bound.
inline GLuint MakeLinearTexture(int width, int height, const uint32_t* texels) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

// The four channels of an ARGB colour as GL takes them (red, green, blue, alpha).
struct GLColour {
  float rgba[4];
  explicit GLColour(uint32_t argb)
      : rgba{float(argb >> 16 & 0xFF) / 255.0f, float(argb >> 8 & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
             float(argb >> 24 & 0xFF) / 255.0f} {}
};

// Viewport, clear to `argb` with a fresh depth buffer, then depth-tested, back-face culled
// drawing: what the plug-in's BeginScene and Clear do before a 3D pass.
inline void ClearHandFrame(uint32_t argb) {
  const GLColour clear(argb);
  glViewport(0, 0, kWidth, kHeight);
  glScissor(0, 0, kWidth, kHeight);
  glClearColor(clear.rgba[0], clear.rgba[1], clear.rgba[2], 1.0f);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

// GL light 0 as the plug-in sets `light` (directional): GL points at the light, the record
// points the way it shines. Call with the view matrix loaded, as lights live in eye space.
inline void SetHandLight(const LightRecord& light) {
  const float* d = light.direction;
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const float position[4] = {-d[0] / length, -d[1] / length, -d[2] / length, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, GLColour(light.diffuse).rgba);
  glLightfv(GL_LIGHT0, GL_AMBIENT, GLColour(light.ambient).rgba);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
}

// Textured, white-modulated drawing from vertex, normal and texture coordinate arrays.
inline void EnableMeshArrays() {
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4ub(255, 255, 255, 255);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Draws `vertices` triangles' corners from the bound buffer of InterleavedTriangles.
inline void DrawInterleaved(GLsizei vertices) {
  constexpr GLsizei stride = kInterleavedFloats * sizeof(float);
  glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(0));
  glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glDrawArrays(GL_TRIANGLES, 0, vertices);
}

// A coloured, textured vertex drawn from client memory (2D quads, glyphs, planes).
struct HandVertex {
  float x, y, z, u, v;
  uint32_t c;
};

// Needs the vertex, texture coordinate and colour arrays enabled.
inline void DrawHandVertices(const HandVertex* vertices, GLsizei count, GLenum mode) {
  glVertexPointer(3, GL_FLOAT, sizeof(HandVertex), &vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(HandVertex), &vertices[0].u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(HandVertex), &vertices[0].c);
  glDrawArrays(mode, 0, count);
}

// The end of a hand-written frame: the colour array off again and the driver's work done,
// as the plug-in's frames end with glFinish too.
inline void FinishHandFrame() {
  glDisableClientState(GL_COLOR_ARRAY);
  glFlush();
  glFinish();
}

}  // namespace benchgl
