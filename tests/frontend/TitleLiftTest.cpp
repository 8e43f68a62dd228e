// The title word's two layers as the menu draws them: each letter stretched to twice its depth
// in its own frame, the back layer blended where the letter stands, the front layer lifted by
// 0.2 above it and drawn opaque, under the title camera's 45-degree perspective.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Matrix4.h"
#include "game/frontend/GSMenu.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// Remembers, for every vertex buffer drawn, the world transform and the blend mode it was
// drawn with.
class LetterRecorder : public fakes::RecordingRenderer {
 public:
  struct Draw {
    matrix4 world;
    int32_t blend;
  };
  void SetTransform(int32_t kind, const matrix4& m) override {
    RecordingRenderer::SetTransform(kind, m);
    if (kind == kTransformWorld) world = m;
  }
  void SetBlendMode(int32_t mode) override {
    RecordingRenderer::SetBlendMode(mode);
    blend = mode;
  }
  void DrawVertexBuffer(VertexBufferHandle buffer) override {
    RecordingRenderer::DrawVertexBuffer(buffer);
    draws.push_back(Draw{world, blend});
  }
  matrix4 world;
  int32_t blend = 0;
  std::vector<Draw> draws;
};

void ExpectNear(const Vec3& seen, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(seen.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(seen.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(seen.z, expected.z, 1e-4f) << what;
}

class TitleLift : public frontendtest::ScreenFixture {};

TEST_F(TitleLift, TheFrontLayerStandsLiftedOverTheBackAndBothAreStretchedInDepth) {
  LetterRecorder recorder;
  game.renderer = &recorder;
  auto* menu = new GSMenu();
  stack.PushStateAndInit(menu);
  menu->Render(recorder);
  ASSERT_EQ(recorder.draws.size(), 16u) << "eight letters in two layers";

  struct Layer {
    const char* name;
    size_t first;   // its first draw
    int32_t blend;  // the layer's blend mode
    float lift;     // above the letter's place
  };
  const Layer layers[] = {{"back", 0, kBlendCustom, 0.0f}, {"front", 8, kBlendOpaque, 0.2f}};
  for (const Layer& layer : layers) {
    for (size_t i = 0; i < 8; ++i) {
      const std::string what = std::string(layer.name) + " letter " + std::to_string(i);
      const LetterRecorder::Draw& draw = recorder.draws[layer.first + i];
      EXPECT_EQ(draw.blend, layer.blend) << what;
      // Letter i stands at (1.4 i, 0, -2) facing +z with +y up: its own z runs along the
      // world's z, and a point one deep in the mesh lies two deep in the world.
      const float x = static_cast<float>(i) * 1.4f;
      ExpectNear(draw.world.TransformPoint(Vec3(0.0f, 0.0f, 0.0f)), Vec3(x, layer.lift, -2.0f), what + " origin");
      ExpectNear(draw.world.TransformPoint(Vec3(0.0f, 0.0f, 1.0f)), Vec3(x, layer.lift, 0.0f), what + " depth");
      ExpectNear(draw.world.TransformPoint(Vec3(0.0f, 1.0f, 0.0f)), Vec3(x, layer.lift + 1.0f, -2.0f), what + " height");
    }
  }

  const matrix4 expectedProjection = matrix4::Perspective(45.0f, 800.0f / 600.0f, 0.1f, 100.0f);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(recorder.transforms[kTransformProjection].m[k], expectedProjection.m[k], 1e-5f) << k;
  // The back layer's stages: blend by the texture's alpha, add the alpha, no lighting.
  const std::vector<std::string>& calls = recorder.calls;
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  const auto firstLetter = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
                             return call.rfind("DrawVertexBuffer(", 0) == 0;
                           }) - calls.begin();
  for (const char* stage : {"SetRenderState(7,13)", "SetRenderState(8,10)", "SetRenderState(2,1)"}) {
    EXPECT_GT(at(stage), at("SetBlendMode(2)")) << stage;
    EXPECT_LT(at(stage), firstLetter) << stage;
  }
  game.renderer = &game.recordingRenderer;
}

}  // namespace
