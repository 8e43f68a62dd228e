// World::Render against the recording renderer: which sectors are drawn around the camera,
// the call order per sector, the animated frame from the clock, the floor and ceiling planes,
// and the order of the object layers with their render states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "world/GeometryTestSupport.h"

namespace {

using geometrytest::Put;
using geometrytest::SectionEngine;
using worldtest::TexturedBlock;

Camera LookingFrom(const Vec3& position, const Vec3& direction) {
  Camera camera;
  // Looking straight down, north is up on the screen.
  const Vec3 up = std::fabs(direction.z) > 0.9f ? Vec3(0, -1, 0) : Vec3(0, 0, 1);
  camera.SetLookAt(position, position + direction, up);
  return camera;
}

// An object that writes its name into the renderer's call list when drawn.
class NamedObject : public GameObject {
 public:
  NamedObject(std::string name, int32_t layer, std::vector<std::string>* log)
      : GameObject(0, nullptr), name_(std::move(name)), log_(log) {
    renderLayer = layer;
  }
  void Render(IRenderer& renderer) override {
    matrix4 world;
    renderer.GetTransform(world, kTransformWorld);
    log_->push_back(name_ + " at " + fakes::Point(Vec3(world.m[12], world.m[13], world.m[14])));
    renderer.DrawBox(GetPosition(), Vec3(1, 1, 1), 0xFF000000);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class WorldRender : public ::testing::Test {
 protected:
  void SetUp() override { world.SetEngine(&engine); }

  // The calls between the first and the last of the block batches (before the floor).
  std::vector<std::string> BatchCalls() const {
    std::vector<std::string> out;
    for (const std::string& call : renderer.calls) {
      if (call.rfind("DrawQuad3D", 0) == 0) break;
      out.push_back(call);
    }
    return out;
  }
  // The calls after the last floor or ceiling quad.
  std::vector<std::string> ObjectCalls() const {
    size_t last = 0;
    for (size_t i = 0; i < renderer.calls.size(); ++i)
      if (renderer.calls[i].rfind("DrawQuad3D", 0) == 0) last = i;
    return std::vector<std::string>(renderer.calls.begin() + last + 1, renderer.calls.end());
  }
  VertexBufferHandle OpaqueBufferOf(int32_t sx, int32_t sy) {
    return world.FindSector(sx, sy)->opaqueBatches.begin()->second;
  }

  SectionEngine engine;
  fakes::RecordingRenderer renderer;
  World world;
};

TEST_F(WorldRender, DrawsTheFiveByFiveSectorsAroundAPointAheadOfTheCamera) {
  // Camera at (8, 8, 0) looking along +x: the centre is (40, 8, 0) in sector (2, 0), so sectors
  // 0..4 in x and -2..2 in y are drawn, x first, then y.
  const std::pair<int32_t, int32_t> sectors[] = {{-1, 0}, {4, 2}, {0, 0}, {0, -2}, {5, 0}, {2, 3}, {4, -2}};
  for (auto [sx, sy] : sectors) Put(world, sx, sy, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  world.BuildGeometry(renderer);
  renderer.ClearCalls();
  world.Render(LookingFrom(Vec3(8, 8, 0), Vec3(1, 0, 0)), renderer);

  std::vector<std::string> draws;
  for (const std::string& call : BatchCalls())
    if (call.rfind("DrawVertexBuffer", 0) == 0) draws.push_back(call);
  const std::vector<std::string> expected = {
      "DrawVertexBuffer(" + std::to_string(OpaqueBufferOf(0, -2)) + ")",
      "DrawVertexBuffer(" + std::to_string(OpaqueBufferOf(0, 0)) + ")",
      "DrawVertexBuffer(" + std::to_string(OpaqueBufferOf(4, -2)) + ")",
      "DrawVertexBuffer(" + std::to_string(OpaqueBufferOf(4, 2)) + ")",
  };
  EXPECT_EQ(draws, expected);
}

TEST_F(WorldRender, EachSectorDrawsOpaqueAlphaThenAnimatedUnderItsTranslation) {
  Put(world, 1, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  Put(world, 1, 0, 1, 0, TexturedBlock(1, 0, kShapeSquare, "Alpha"));
  Put(world, 1, 0, 2, 0, TexturedBlock(1, 0, kShapeSquare, "Anim"));
  world.BuildGeometry(renderer);
  const Sector& sector = *world.FindSector(1, 0);
  const std::string opaque = std::to_string(sector.opaqueBatches.begin()->second);
  const std::string alpha = std::to_string(sector.alphaBatches.begin()->second);
  const std::string animated = std::to_string(sector.animatedBatches.begin()->second);
  renderer.ClearCalls();
  world.SetAnimationClock(0.3f);
  world.Render(LookingFrom(Vec3(0, 8, 0), Vec3(0, 0, -1)), renderer);  // straight down: centre sector (0, 0)

  const std::vector<std::string> expected = {
      "SetTransform(0)",         "SetRenderState(2,0)",      "SetBlendMode(1)",
      "SetTexture(0,tex)",       "DrawVertexBuffer(" + opaque + ")",
      "SetBlendMode(3)",         "SetTexture(0,tex)",        "DrawVertexBuffer(" + alpha + ")",
      "SetRenderState(34,29)",   "SetTransform(3)",          "SetTexture(0,tex)",
      "DrawVertexBuffer(" + animated + ")",                  "SetRenderState(34,1)",
      "SetTransform(0)",         "SetBlendMode(1)",
  };
  EXPECT_EQ(BatchCalls(), expected);
}

// Where two of a sector's batches meet at one depth (a wall where it goes into the ground) the
// one drawn first shows, so they are drawn in the order their textures were made, the
// untextured batch (null) first: neither the order the tiles use them in nor their addresses.
TEST_F(WorldRender, ASectorsBatchesAreDrawnInTheOrderTheirTexturesWereMade) {
  // The texture made first lies at the higher address (members lie in declaration order).
  struct {
    std::optional<fakes::FakeTexture> madeSecond;
    std::optional<fakes::FakeTexture> madeFirst;
  } textures;
  std::optional<fakes::FakeTexture>& madeFirst = textures.madeFirst;
  std::optional<fakes::FakeTexture>& madeSecond = textures.madeSecond;
  madeFirst.emplace(64, 64, kFormatX8R8G8B8);
  madeSecond.emplace(64, 64, kFormatX8R8G8B8);
  ASSERT_LT(static_cast<void*>(&*madeSecond), static_cast<void*>(&*madeFirst));
  engine.sections["MadeFirst"] = ImageSection(&*madeFirst, 0, 0, 64, 64);
  engine.sections["MadeSecond"] = ImageSection(&*madeSecond, 0, 0, 64, 64);
  const struct Case {
    const char* tile0;
    const char* tile1;
    std::vector<::Texture*> drawn;
  } cases[] = {
      {"MadeSecond", "MadeFirst", {&*madeFirst, &*madeSecond}},
      {"MadeFirst", "MadeSecond", {&*madeFirst, &*madeSecond}},
      {"MadeFirst", "Missing", {nullptr, &*madeFirst}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tile0) + " on the first tile, " + c.tile1 + " on the second");
    World field;
    field.SetEngine(&engine);
    Put(field, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, c.tile0));
    Put(field, 0, 0, 1, 0, TexturedBlock(1, 0, kShapeSquare, c.tile1));
    field.BuildGeometry(renderer);
    const SectorBatchMap& batches = field.FindSector(0, 0)->opaqueBatches;
    std::vector<std::string> expected;
    for (::Texture* texture : c.drawn) {
      ASSERT_EQ(batches.count(texture), 1u);
      expected.push_back("DrawVertexBuffer(" + std::to_string(batches.at(texture)) + ")");
    }
    renderer.ClearCalls();
    field.Render(LookingFrom(Vec3(0, 8, 0), Vec3(0, 0, -1)), renderer);
    std::vector<std::string> draws;
    for (const std::string& call : BatchCalls())
      if (call.rfind("DrawVertexBuffer", 0) == 0) draws.push_back(call);
    EXPECT_EQ(draws, expected);
  }
}

TEST_F(WorldRender, TheAnimationClockPicksTheFrameOffset) {
  Put(world, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Anim"));
  world.BuildGeometry(renderer);
  struct Case {
    float clock, u, v;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {0.3f, 0.25f, 0.0f}, {0.6f, 0.0f, 0.25f}, {0.8f, 0.25f, 0.25f}, {0.999f, 0.25f, 0.25f}};
  for (const Case& c : cases) {
    world.SetAnimationClock(c.clock);
    renderer.transforms[kTransformTexture0] = matrix4::Scaling(9, 9, 9);
    world.Render(LookingFrom(Vec3(8, 8, 0), Vec3(0, 0, -1)), renderer);
    matrix4 expected;
    expected.At(2, 0) = c.u;
    expected.At(2, 1) = c.v;
    // Not reset after the animated batches: the floor quads and objects leave it as it is.
    EXPECT_EQ(renderer.transforms[kTransformTexture0], expected) << "clock " << c.clock;
  }
}

TEST_F(WorldRender, SectorWithoutAnimatedBatchTouchesNeitherTextureTransformNorState34) {
  Put(world, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  world.BuildGeometry(renderer);
  renderer.ClearCalls();
  world.Render(LookingFrom(Vec3(8, 8, 0), Vec3(0, 0, -1)), renderer);
  EXPECT_EQ(renderer.Count("SetRenderState(34,"), 0u);
  EXPECT_EQ(renderer.Count("SetTransform(3)"), 0u);
}

TEST_F(WorldRender, FloorAndCeilingCoverAllTwentyFiveSquaresEvenWithoutSectors) {
  engine.sections["Floor"] = engine.sections["Opaque"];
  world.Render(LookingFrom(Vec3(8, 8, 0), Vec3(1, 0, 0)), renderer);
  EXPECT_EQ(renderer.Count("DrawQuad3D("), 50u);
  EXPECT_EQ(renderer.Count("DrawVertexBuffer"), 0u);
  // The first square is sector (0, -2): x 0..16, y -32..-16; the ceiling turns the other way.
  std::vector<std::string> quads;
  for (const std::string& call : renderer.calls)
    if (call.rfind("DrawQuad3D", 0) == 0) quads.push_back(call);
  const std::string white = ",tex,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF)";
  EXPECT_EQ(quads[0], "DrawQuad3D((0,-32,-20),(16,-32,-20),(0,-16,-20),(16,-16,-20)" + white);
  EXPECT_EQ(quads[1], "DrawQuad3D((0,-32,20),(0,-16,20),(16,-32,20),(16,-16,20)" + white);
  // The last is sector (4, 2).
  EXPECT_EQ(quads[48], "DrawQuad3D((64,32,-20),(80,32,-20),(64,48,-20),(80,48,-20)" + white);
  EXPECT_EQ(std::count(engine.sectionLookups.begin(), engine.sectionLookups.end(), "Floor"), 1);
  // Before them: the identity and opaque blending.
  EXPECT_EQ(renderer.calls[0], "SetTransform(0)");
  EXPECT_EQ(renderer.calls[1], "SetBlendMode(1)");
}

TEST_F(WorldRender, LayersAreDrawnInTheOrderZeroFourOneTwoThreeWithTheirStates) {
  std::vector<std::string> drawn;
  auto add = [&](const std::string& name, int32_t layer, const Vec3& at, bool free) {
    auto object = std::make_unique<NamedObject>(name, layer, &drawn);
    object->SetPosition(at);
    object->freeObject = free ? 1 : 0;
    world.AddObject(std::move(object));
  };
  add("light", kLayerBlinking, Vec3(2, 2, 0), false);
  add("explosion", kLayerExplosions, Vec3(3, 3, 0), true);
  add("shot", kLayerShots, Vec3(4, 4, 0), true);
  add("crate", kLayerOrdinary, Vec3(5, 5, 0), false);
  add("layer1", 1, Vec3(6, 6, 0), false);
  add("far crate", kLayerOrdinary, Vec3(200, 5, 0), false);  // sector (12, 0): outside the range
  add("near crate", kLayerOrdinary, Vec3(17, 5, 0), false);  // sector (1, 0)
  add("free crate", kLayerOrdinary, Vec3(900, 900, 0), true);  // free objects are always drawn
  world.Render(LookingFrom(Vec3(8, 8, 0), Vec3(0, 0, -1)), renderer);

  const std::vector<std::string> order = {
      "free crate at (900,900,0)", "crate at (5,5,0)",     "near crate at (17,5,0)", "shot at (4,4,0)",
      "layer1 at (6,6,0)",         "explosion at (3,3,0)", "light at (2,2,0)",
  };
  EXPECT_EQ(drawn, order);

  std::vector<std::string> states;
  for (const std::string& call : ObjectCalls())
    if (call.rfind("DrawBox", 0) == 0)
      states.push_back("draw");
    else if (call != "SetTransform(0)")
      states.push_back(call);
  const std::vector<std::string> expected = {
      "SetBlendMode(1)",     "draw", "draw", "draw",  // layer 0
      "SetRenderState(2,1)", "draw",                  // layer 4
      "SetRenderState(2,0)", "SetBlendMode(6)", "draw",  // layer 1
      "SetRenderState(1,1)", "draw",                  // layer 2
      "SetBlendMode(7)",     "SetRenderState(2,1)", "draw",  // layer 3
      "SetRenderState(1,0)",
  };
  EXPECT_EQ(states, expected);
}

TEST_F(WorldRender, DrawsOnlyThroughTheRendererItIsGiven) {
  // While no renderer runs the world is drawn through the stand-in, never through the renderer
  // that made its batches.
  Put(world, 0, 0, 0, 0, TexturedBlock(1, 0, kShapeSquare, "Opaque"));
  world.BuildGeometry(renderer);
  renderer.ClearCalls();
  fakes::RecordingRenderer standIn;
  world.Render(LookingFrom(Vec3(8, 8, 0), Vec3(1, 0, 0)), standIn);
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_FALSE(standIn.calls.empty());
}

TEST_F(WorldRender, WithoutEngineTheFloorIsDrawnWithTheEmptySection) {
  World bare;
  bare.Render(LookingFrom(Vec3(8, 8, 0), Vec3(1, 0, 0)), renderer);
  EXPECT_EQ(renderer.Count("DrawQuad3D("), 50u);
  EXPECT_EQ(renderer.Count("DrawQuad3D((0,-32,-20),(16,-32,-20),(0,-16,-20),(16,-16,-20),null"), 1u);
}

}  // namespace
