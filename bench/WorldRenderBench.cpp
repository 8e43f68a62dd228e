// Speed of World::Render of a station view through the renderer plug-in against the same
// frame written by hand in OpenGL, in the same process and GL context: 5 x 5 generated station
// sectors (floors, ceilings, room walls with door gaps, ramps, fences, pyramids, energy pools),
// eight textures in opaque, alpha and animated batches, and the floor and ceiling planes.
// The hand-written frame draws copies of the very meshes the sectors' vertex buffers were made
// from. Prints the ratio at the end.
//
// Runs headless (SDL_VIDEODRIVER=offscreen unless set). Both frames end with glFinish, so the
// time is the driver's work as well as the calls'.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFormat.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/XMesh.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/World.h"
#include "tests/support/FakeEngineContext.h"

#include "support/PluginGLBench.h"

namespace {

constexpr int kSectors = 5;  // sectors 0..4 on both axes: the 25 that a view centred on (2, 2) draws
constexpr int kTexels = 64;
constexpr uint32_t kBackground = 0xFF000000;

// Sections by name over the bench's textures; no input, sound or music.
struct BenchEngine : FakeEngineContext {
  BenchEngine() {
    input = &NullInputDevice::Instance();
    sound = &NullSoundDevice::Instance();
    music = &NullMusicPlayer::Instance();
  }
};

// ---------------------------------------------------------------- the station

Block Box(float top, float bottom, int32_t shape, const char* ceiling, const char* floor, const char* walls) {
  Block block(top, bottom, shape);
  block.ceilingSection = ceiling;
  block.floorSection = floor;
  for (std::string& side : block.wallSections) side = walls;
  return block;
}

// Rooms of 8 x 8 tiles with walls on their west and north edges and a two-tile door gap in
// each, a floor and a ceiling over every tile, and some furniture per room.
void BuildStation(World& world) {
  for (int32_t sx = 0; sx < kSectors; ++sx)
    for (int32_t sy = 0; sy < kSectors; ++sy) {
      Sector& sector = world.GetOrCreateSector(sx, sy);
      const bool second = (sx + sy) % 2 == 1;
      for (int32_t x = 0; x < kSectorTiles; ++x)
        for (int32_t y = 0; y < kSectorTiles; ++y) {
          Tile* tile = sector.tiles.EditCell(x, y);
          const int32_t rx = x % 8, ry = y % 8;
          tile->AddBlock(Box(0.0f, -1.0f, kShapeSquare, second ? "FloorB" : "FloorA", "", ""));
          tile->AddBlock(Box(4.0f, 3.0f, kShapeSquare, "", "Ceiling", ""));
          const bool wallX = rx == 0 && !(ry == 3 || ry == 4);
          const bool wallY = ry == 0 && !(rx == 3 || rx == 4);
          if (wallX || wallY) {
            tile->AddBlock(Box(3.0f, 0.0f, kShapeSquare, "", "", second ? "WallB" : "WallA"));
            continue;
          }
          if (rx == 6 && ry == 2) tile->AddBlock(Box(1.0f, 0.0f, kShapeRampSN, "FloorA", "", "WallA"));
          if (rx == 6 && ry == 3) tile->AddBlock(Box(1.0f, 0.0f, kShapeSquare, "FloorA", "", "WallA"));
          if (rx == 2 && ry == 6) tile->AddBlock(Box(1.0f, 0.0f, kShapePyramid, "", "", "Door"));
          if (ry == 5 && rx >= 2 && rx <= 5) {
            Block fence(1.0f, 0.0f, kShapeFence);
            fence.wallSections[kWallNorth] = "Fence";
            fence.wallSections[kWallSouth] = "Fence";
            tile->AddBlock(fence);
          }
          if (rx == 5 && ry == 6) tile->AddBlock(Box(0.05f, -0.5f, kShapeSquare, "Energy", "", ""));
        }
    }
}

struct HandBatch {
  GLuint vbo = 0;
  GLsizei vertices = 0;
  GLuint texture = 0;
};
struct HandSector {
  int32_t x = 0, y = 0;
  std::vector<HandBatch> opaque, alpha, animated;
};

struct Scene : benchgl::PluginWindow {
  BenchEngine engine;
  World world;
  Camera camera;
  matrix4 projection;
  LightRecord light;
  float clock = 0.3f;

  // What the hand-written frame uses: its own copies of the same data.
  std::map<::Texture*, GLuint> handTextures;
  std::vector<HandSector> handSectors;
  GLuint handFloor = 0;
  benchgl::BufferCalls gl;

  bool Start();
  void MakeTextures();
  void MakeHandBuffers();
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

std::vector<uint32_t> Pattern(uint32_t base, bool holes) {
  std::vector<uint32_t> texels(kTexels * kTexels);
  for (int y = 0; y < kTexels; ++y)
    for (int x = 0; x < kTexels; ++x) {
      uint32_t c = ((x / 8 + y / 8) % 2) ? base : (base & 0xFF7F7F7Fu);
      if (holes && (x % 16) > 5) c &= 0x00FFFFFFu;
      texels[size_t(y * kTexels + x)] = c | (holes ? 0 : 0xFF000000u);
    }
  return texels;
}

void Scene::MakeTextures() {
  struct Made {
    const char* section;
    uint32_t colour;
    int format;
    bool animated;
  } made[] = {
      {"FloorA", 0xFF8A9097, kFormatX8R8G8B8, false}, {"FloorB", 0xFF978A80, kFormatX8R8G8B8, false},
      {"WallA", 0xFF4F6F8C, kFormatX8R8G8B8, false},  {"WallB", 0xFF6F4F8C, kFormatX8R8G8B8, false},
      {"Ceiling", 0xFFC8C8B0, kFormatX8R8G8B8, false}, {"Door", 0xFFE0A010, kFormatX8R8G8B8, false},
      {"Fence", 0xFFB0B040, kFormatA8R8G8B8, false},  {"Energy", 0xFF20A0E0, kFormatX8R8G8B8, true},
      {"Floor", 0xFF263626, kFormatX8R8G8B8, false},
  };
  for (const Made& m : made) {
    std::vector<uint32_t> texels = Pattern(m.colour, m.format == kFormatA8R8G8B8);
    ImageData image;
    image.Attach(kTexels, kTexels, kTexels * 4, kFormatA8R8G8B8, reinterpret_cast<uint8_t*>(texels.data()));
    ::Texture* texture = renderer->CreateTexture(kTexels, kTexels, m.format);
    renderer->UploadImage(texture, image);
    engine.sections[m.section] = ImageSection(texture, 0, 0, m.animated ? kTexels / 4 : kTexels,
                                              m.animated ? kTexels / 4 : kTexels);
    if (m.animated) engine.textures["Animated.1"] = texture;

    if (m.format != kFormatA8R8G8B8)
      for (uint32_t& t : texels) t |= 0xFF000000u;
    const GLuint id = benchgl::MakeLinearTexture(kTexels, kTexels, texels.data());
    handTextures[texture] = id;
    if (std::string(m.section) == "Floor") handFloor = id;
  }
}

// The sector meshes the world made its vertex buffers from, built again the same way, as
// interleaved position, normal and texture coordinates in buffers of the hand-written frame.
void Scene::MakeHandBuffers() {
  Texture* animated = engine.Texture("Animated.1");
  for (const auto& [key, sector] : world.Sectors()) {
    SectionCache sections(engine);
    TextureBatchMap meshes;
    for (int32_t x = 0; x < kSectorTiles; ++x)
      for (int32_t y = 0; y < kSectorTiles; ++y) {
        TextureBatchMap tileMeshes;
        for (const Block& block : sector.tiles.GetCell(x, y).blocks)
          BuildBlockGeometry(block, tileMeshes, x, y, sections);
        for (auto& [texture, mesh] : tileMeshes) {
          XMesh& batch = meshes[texture];
          for (const XMeshFace& f : mesh.GetFaces()) {
            XMeshCorner c[3];
            for (int k = 0; k < 3; ++k) c[k] = XMeshCorner{mesh.GetVertex(f.indices[k]), f.u[k], f.v[k]};
            batch.AddTriangle(c[0], c[1], c[2]);
          }
        }
      }
    HandSector hand;
    hand.x = key.first;
    hand.y = key.second;
    for (auto& [texture, mesh] : meshes) {
      mesh.ComputeNormals();
      const std::vector<float> interleaved = benchgl::InterleavedTriangles(mesh);
      HandBatch batch;
      batch.vertices = GLsizei(interleaved.size()) / benchgl::kInterleavedFloats;
      batch.texture = handTextures[texture];
      batch.vbo = gl.MakeStatic(interleaved);
      if (texture == animated)
        hand.animated.push_back(batch);
      else if (texture != nullptr && ImageFormatHasAlpha(texture->GetFormat()))
        hand.alpha.push_back(batch);
      else
        hand.opaque.push_back(batch);
    }
    handSectors.push_back(hand);
  }
}

bool Scene::Start() {
  if (!OpenPlugin(std::string(ORBITANE_PLUGIN_DIR) + "/gfxmodule.dll", "world render bench")) return false;
  gl.Load();

  engine.renderer = renderer;
  MakeTextures();
  world.SetEngine(&engine);
  BuildStation(world);
  world.BuildGeometry(*renderer);
  world.SetAnimationClock(clock);
  MakeHandBuffers();

  // Standing in a room of sector (0, 2), looking east through the door gaps down the station:
  // the centre of the drawn sectors, 32 ahead, falls in sector (2, 2).
  camera.SetLookAt(Vec3(5.5f, 36.0f, 1.6f), Vec3(6.5f, 36.15f, 1.5f), Vec3(0, 0, 1));
  projection = matrix4::Perspective(60.0f, 800.0f / 600.0f, 0.1f, 120.0f);
  light.kind = kLightDirectional;
  light.diffuse = 0xFFC0C0C0;
  light.ambient = 0xFF404040;
  light.direction[0] = 1.0f;
  light.direction[1] = 1.2f;
  light.direction[2] = -3.0f;
  return true;
}

// ---------------------------------------------------------------- the frame through the plug-in

void PluginFrame(Scene& s) {
  IRenderer* r = s.renderer;
  benchgl::PluginFrame(*r, kBackground, benchgl::Shown::kNo, [&] {
    r->SetRenderState(kRenderStateNoDepth, 0);
    r->SetTransform(kTransformProjection, s.projection);
    r->SetTransform(kTransformView, s.camera.GetViewMatrix());
    r->SetLight(0, s.light);
    s.world.Render(s.camera, *r);
  });
}

// ---------------------------------------------------------------- the same frame by hand

void DrawHandBatches(Scene& s, const std::vector<HandBatch>& batches) {
  for (const HandBatch& b : batches) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    s.gl.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    benchgl::DrawInterleaved(b.vertices);
  }
}

void HandFrame(Scene& s) {
  benchgl::ClearHandFrame(kBackground);
  glDisable(GL_FOG);

  const matrix4 view = s.camera.GetViewMatrix();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(s.projection.Data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(view.Data());
  benchgl::SetHandLight(s.light);
  benchgl::EnableMeshArrays();

  const int frame = int(s.clock * 4.0f) & 3;
  matrix4 textureMatrix;  // GL's form: the offset in the fourth row
  textureMatrix.At(3, 0) = 0.25f * float(frame & 1);
  textureMatrix.At(3, 1) = 0.25f * float(frame >> 1);
  for (const HandSector& sector : s.handSectors) {
    const matrix4 modelView = matrix4::Translation(float(sector.x) * 16.0f, float(sector.y) * 16.0f, 0.0f) * view;
    glLoadMatrixf(modelView.Data());
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    DrawHandBatches(s, sector.opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    DrawHandBatches(s, sector.alpha);
    if (!sector.animated.empty()) {
      glMatrixMode(GL_TEXTURE);
      glLoadMatrixf(textureMatrix.Data());
      glMatrixMode(GL_MODELVIEW);
      DrawHandBatches(s, sector.animated);
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
    }
  }
  s.gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_NORMAL_ARRAY);

  // Floor and ceiling planes: unlit textured quads.
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glLoadMatrixf(view.Data());
  glBindTexture(GL_TEXTURE_2D, s.handFloor);
  using V = benchgl::HandVertex;
  glEnableClientState(GL_COLOR_ARRAY);
  for (int x = 0; x < kSectors; ++x)
    for (int y = 0; y < kSectors; ++y) {
      const float x0 = x * 16.0f, x1 = x0 + 16.0f, y0 = y * 16.0f, y1 = y0 + 16.0f;
      const V floor[4] = {{x0, y0, -20, 0, 0, ~0u}, {x1, y0, -20, 1, 0, ~0u}, {x0, y1, -20, 0, 1, ~0u},
                          {x1, y1, -20, 1, 1, ~0u}};
      const V ceiling[4] = {{x0, y0, 20, 0, 0, ~0u}, {x0, y1, 20, 1, 0, ~0u}, {x1, y0, 20, 0, 1, ~0u},
                            {x1, y1, 20, 1, 1, ~0u}};
      for (const V* quad : {floor, ceiling}) benchgl::DrawHandVertices(quad, 4, GL_TRIANGLE_STRIP);
    }
  benchgl::FinishHandFrame();
}

void BM_WorldRenderPlugin(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) PluginFrame(s);
}

void BM_WorldRenderHandWritten(benchmark::State& state) {
  Scene& s = TheScene();
  // Runs after the plug-in's frames: what it leaves in the driver is not the plug-in's record.
  for (auto _ : state) HandFrame(s);
}

BENCHMARK(BM_WorldRenderPlugin)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WorldRenderHandWritten)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchgl::InitHeadless(&argc, argv);
  if (!TheScene().Start()) {
    std::fprintf(stderr, "WorldRenderBench: the renderer plug-in did not start\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_WorldRenderPlugin", "BM_WorldRenderHandWritten",
                      "plug-in world frame / hand-written world frame");
  TheScene().world.Clear();
  TheScene().renderer->Shutdown();
  return 0;
}
