// A small world built here, given its geometry and drawn by World::Render through the real
// renderer plug-in; its blocks are then found in the framebuffer where the camera puts them.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Stream.h"
#include "engine/assets/AssetLoader.h"
#include "engine/graphics/Camera.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/World.h"
#include "modules/GfxFixture.h"
#include "engine/core/XML.h"
#include "support/FakeEngineContext.h"
#include "support/ProjectEngineContext.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kGround = 0xFF404040;
constexpr uint32_t kClearColour = 0xFF000000;

class WorldPixels : public GfxFixture {
 protected:
  void SetUp() override {
    GfxFixture::SetUp();
    engine.renderer = r;
    PointFilters();
    const auto solid = [&](const std::string& name, uint32_t argb, int format) {
      Texture* t = MakeTexture(2, 2, std::vector<uint32_t>(4, argb), format);
      engine.sections[name] = ImageSection(t, 0, 0, 2, 2);
    };
    solid("Red", kRed, kFormatX8R8G8B8);
    solid("Green", kGreen, kFormatX8R8G8B8);
    solid("Floor", kGround, kFormatX8R8G8B8);
    // Left half yellow, right half transparent.
    Texture* half = MakeTexture(2, 1, {kYellow, 0x00000000}, kFormatA8R8G8B8);
    engine.sections["Half"] = ImageSection(half, 0, 0, 2, 1);
    // Four frames a quarter of the texture apart: red, green, blue, yellow.
    std::vector<uint32_t> frames(16, 0xFF000000);
    frames[0] = kRed;
    frames[1] = kGreen;
    frames[4] = kBlue;
    frames[5] = kYellow;
    Texture* animated = MakeTexture(4, 4, frames, kFormatX8R8G8B8);
    engine.textures["Animated.1"] = animated;
    engine.sections["Anim"] = ImageSection(animated, 0, 0, 1, 1);
    world.SetEngine(&engine);

    LightRecord light;
    light.kind = kLightDirectional;
    light.diffuse = 0xFFFFFFFF;
    light.ambient = 0xFF000000;
    light.direction[2] = -1.0f;
    r->SetLight(0, light);
    projection = matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.5f, 200.0f);
  }

  void TearDown() override {
    world.Clear();
    GfxFixture::TearDown();
  }

  static Block Top(float top, float bottom, const std::string& section) {
    Block block(top, bottom, kShapeSquare);
    block.ceilingSection = section;
    return block;
  }
  void Put(int32_t absoluteX, int32_t absoluteY, const Block& block) {
    const TilePos tile = GridToTilePos(absoluteX, absoluteY);
    world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY)->AddBlock(block);
  }

  // Looks straight down from `height` over (x, y), north at the top of the screen.
  void LookDownAt(float x, float y, float height) {
    camera.SetLookAt(Vec3(x, y, height), Vec3(x, y, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
  }

  void Draw() {
    world.BuildGeometry(*r);
    ClearTo(kClearColour);
    r->SetTransform(kTransformProjection, projection);
    r->SetTransform(kTransformView, camera.GetViewMatrix());
    world.Render(camera, *r);
    glFinish();
  }

  // The pixel a world point lands on.
  uint32_t PixelAt(const Vec3& point) const {
    const Vec3 ndc = (camera.GetViewMatrix() * projection).TransformPoint(point);
    const int x = int((ndc.x + 1.0f) * 0.5f * kWidth), y = int((1.0f - ndc.y) * 0.5f * kHeight);
    return Pixel(x, y);
  }

  // Sections by name over textures the test made; "Animated.1" is the animated texture.
  FakeEngineContext engine;
  World world;
  Camera camera;
  matrix4 projection;
};

TEST_F(WorldPixels, BlocksAppearWhereTheCameraPutsThemOverTheFloorPlane) {
  Put(3, 3, Top(1.0f, 0.0f, "Red"));
  Put(5, 3, Top(0.5f, 0.0f, "Green"));
  Put(-2, 1, Top(1.0f, 0.0f, "Red"));  // in sector (-1, 0)
  LookDownAt(4.0f, 3.5f, 12.0f);
  Draw();
  EXPECT_TRUE(Near(PixelAt(Vec3(3.5f, 3.5f, 1.0f)), kRed & 0xFFFFFF, 8)) << std::hex << PixelAt(Vec3(3.5f, 3.5f, 1.0f));
  EXPECT_TRUE(Near(PixelAt(Vec3(5.5f, 3.5f, 0.5f)), kGreen & 0xFFFFFF, 8));
  EXPECT_TRUE(Near(PixelAt(Vec3(-1.5f, 1.5f, 1.0f)), kRed & 0xFFFFFF, 8));
  // Between the blocks the world's floor plane at -20 shows (unlit quads: its texture as it is).
  EXPECT_TRUE(Near(PixelAt(Vec3(4.5f, 3.5f, -20.0f)), kGround & 0xFFFFFF, 8));
  EXPECT_TRUE(Near(PixelAt(Vec3(4.0f, 6.0f, -20.0f)), kGround & 0xFFFFFF, 8));
}

TEST_F(WorldPixels, SectorsBehindTheViewCentreAreNotDrawn) {
  // Both blocks are in the view from above, but the sectors are chosen by a camera at (8, 8, 0)
  // looking east: around sector (2, 0), x 0..4, so the block in sector -1 is left out.
  Put(3, 3, Top(1.0f, 0.0f, "Red"));
  Put(-14, 3, Top(1.0f, 0.0f, "Red"));
  LookDownAt(-6.0f, 3.5f, 30.0f);
  world.BuildGeometry(*r);
  Camera ahead;
  ahead.SetLookAt(Vec3(8, 8, 0), Vec3(9, 8, 0), Vec3(0, 0, 1));
  ClearTo(kClearColour);
  r->SetTransform(kTransformProjection, projection);
  r->SetTransform(kTransformView, camera.GetViewMatrix());
  world.Render(ahead, *r);
  glFinish();
  EXPECT_TRUE(Near(PixelAt(Vec3(3.5f, 3.5f, 1.0f)), kRed & 0xFFFFFF, 8));
  EXPECT_FALSE(Near(PixelAt(Vec3(-13.5f, 3.5f, 1.0f)), kRed & 0xFFFFFF, 60));
}

TEST_F(WorldPixels, AlphaBlocksLetTheBlockBelowShowThroughTheirTransparentTexels) {
  Put(3, 3, Top(0.5f, 0.0f, "Green"));
  Put(3, 3, Top(1.0f, 0.9f, "Half"));
  LookDownAt(3.5f, 3.5f, 6.0f);
  Draw();
  EXPECT_TRUE(Near(PixelAt(Vec3(3.25f, 3.5f, 1.0f)), kYellow & 0xFFFFFF, 8));
  EXPECT_TRUE(Near(PixelAt(Vec3(3.75f, 3.5f, 0.5f)), kGreen & 0xFFFFFF, 8));
}

TEST_F(WorldPixels, AnimatedBlocksStepThroughTheirFramesWithTheClock) {
  Put(3, 3, Top(1.0f, 0.0f, "Anim"));
  LookDownAt(3.5f, 3.5f, 6.0f);
  struct Case {
    float clock;
    uint32_t colour;
  } cases[] = {{0.0f, kRed}, {0.3f, kGreen}, {0.6f, kBlue}, {0.8f, kYellow}};
  for (const Case& c : cases) {
    world.SetAnimationClock(c.clock);
    Draw();
    const uint32_t seen = PixelAt(Vec3(3.5f, 3.5f, 1.0f));
    EXPECT_TRUE(Near(seen, c.colour & 0xFFFFFF, 8)) << "clock " << c.clock << ": " << std::hex << seen;
  }
}

// ---------------------------------------------------------------- the data set's test world

class TestWorldPixels : public WorldPixels {
 protected:
  void SetUp() override {
    WorldPixels::SetUp();
    const std::string folder = ORBITANE_PLUGIN_DIR;
    if (!LoadProgramProject(loader, folder)) GTEST_SKIP() << "no data set in " << folder;
    IEnvironment::Instance().SetService("AssetLoader", &loader);
    registered = true;
    r->EndScene();
    r->Shutdown();
    ASSERT_TRUE(r->Init(kWidth, kHeight, 16, window_, 0, &IEnvironment::Instance()));
    ASSERT_TRUE(r->BeginScene());
    PointFilters();
    LightRecord light;
    light.kind = kLightDirectional;
    light.ambient = 0xFF000000;
    light.direction[2] = -1.0f;
    r->SetLight(0, light);
    project = std::make_unique<ProjectEngineContextOf<FakeEngineContext>>(loader);
    project->renderer = r;
    world.SetEngine(project.get());
    FileStream in(folder + "/data/TESTWORLD.dat", kStreamRead);
    ASSERT_TRUE(world.Load(in));
  }
  void TearDown() override {
    world.Clear();
    world.SetEngine(nullptr);  // the project engine goes before the world
    if (registered) {
      // The renderer takes its assets down before the loader goes.
      r->EndScene();
      r->Shutdown();
      IEnvironment::Instance().RemoveService("AssetLoader");
      ASSERT_TRUE(r->Init(kWidth, kHeight, 16, window_, 0, &IEnvironment::Instance()));
      ASSERT_TRUE(r->BeginScene());
    }
    GfxFixture::TearDown();
  }

  AssetLoader loader;
  bool registered = false;
  std::unique_ptr<ProjectEngineContextOf<FakeEngineContext>> project;
};

TEST_F(TestWorldPixels, TheGeneratedTestWorldIsDrawnWithItsSections) {
  // From above the ceiling blocks, which show only their undersides.
  LookDownAt(6.0f, 4.0f, 14.0f);
  Draw();
  // The top of the square at tile (1, 3), one unit up, and a floor tile: the same section at
  // the same place in it, so the same colour; neither is the clear colour or the ground plane.
  const uint32_t raised = PixelAt(Vec3(1.3f, 3.3f, 1.0f));
  const uint32_t floor = PixelAt(Vec3(1.3f, 1.3f, 0.0f));
  EXPECT_TRUE(Near(raised, floor, 6)) << std::hex << raised << " " << floor;
  EXPECT_NE(floor, kClearColour & 0xFFFFFFu);
  // The sector wall along the north edge stands 3 high: its top shows the floor section too,
  // nearer the camera, and the space between walls and blocks is never the clear colour.
  for (const Vec3& p : {Vec3(2.5f, 1.5f, 0.0f), Vec3(9.5f, 2.5f, 0.0f), Vec3(6.0f, 4.0f, 0.0f)})
    EXPECT_NE(PixelAt(p), kClearColour & 0xFFFFFFu) << p.x << "," << p.y;
}

TEST_F(TestWorldPixels, TheEnergyPoolChangesWithTheAnimationClock) {
  LookDownAt(13.0f, 2.5f, 2.5f);
  world.SetAnimationClock(0.0f);
  Draw();
  const uint32_t first = PixelAt(Vec3(12.5f, 2.5f, 0.05f));
  world.SetAnimationClock(0.6f);
  Draw();
  const uint32_t third = PixelAt(Vec3(12.5f, 2.5f, 0.05f));
  EXPECT_FALSE(Near(first, third, 10)) << std::hex << first << " " << third;
  // Blue-green energy, not the floor around it.
  EXPECT_GT(first & 0xFF, (first >> 16) & 0xFF);
}

}  // namespace
