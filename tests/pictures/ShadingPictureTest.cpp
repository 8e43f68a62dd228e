// The meshes the data set draws without a texture - the log book, the data disc and the
// fighter - under the light of the data set's own worlds, through the real renderer, as the
// player sees them: each shows its shape in several tones of grey, as the textured objects
// show theirs, and none burns to one flat white.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Stream.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Matrix4.h"
#include "game/play/PlayScene.h"
#include "game/play/WorldChange.h"
#include "game/screens/GSLog.h"
#include "game/world/Extradata.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "pictures/PictureHost.h"
#include "pictures/WorldPictureFixture.h"

namespace {

const Vec3 kStand(8.0f, 8.0f, 0.0f);

// What the tones of an object's pixels are: their grey levels in steps of 8, and how many
// pixels each step holds.
struct Tones {
  int pixels = 0;
  int white = 0;        // all three channels at 250 or more
  int largest = 0;      // pixels of the fullest step
  int steps = 0;        // steps holding at least 4 in 100 of the pixels
};

Tones ToneCount(const Picture& shot, const Picture& empty) {
  std::array<int, 32> histogram{};
  Tones tones;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const uint32_t seen = shot.At(x, y);
      if (seen == empty.At(x, y)) continue;
      const int r = int(seen >> 16 & 0xFF), g = int(seen >> 8 & 0xFF), b = int(seen & 0xFF);
      ++tones.pixels;
      if (std::min({r, g, b}) >= 250) ++tones.white;
      ++histogram[size_t((r * 299 + g * 587 + b * 114) / 1000 / 8)];
    }
  }
  for (int count : histogram) {
    tones.largest = std::max(tones.largest, count);
    if (count * 25 >= tones.pixels) ++tones.steps;
  }
  return tones;
}

::testing::AssertionResult Shaded(const Tones& tones) {
  if (tones.pixels < 400) return ::testing::AssertionFailure() << "hardly drawn: " << tones.pixels << " pixels";
  if (tones.white * 5 > tones.pixels)
    return ::testing::AssertionFailure() << tones.white << " of " << tones.pixels << " pixels flat white";
  if (tones.steps < 3 || tones.largest * 10 > tones.pixels * 8)
    return ::testing::AssertionFailure() << tones.steps << " tones, the fullest holding " << tones.largest << " of "
                                         << tones.pixels << " pixels";
  return ::testing::AssertionSuccess();
}

class ShadingPicture : public WorldPictureFixture {
 protected:
  void SetUp() override {
    WorldPictureFixture::SetUp();
    r->SetRenderState(kRenderStateFogMode, kFogNone);
  }
  void TearDown() override {
    LightRecord off;
    off.kind = 0;
    r->SetLight(0, off);
    WorldPictureFixture::TearDown();
  }

  // The light the game gives a data set world as it enters it (indoors dimmed, as the world
  // change does).
  void UseLightOf(const std::string& name) {
    PlayScene scene;
    FileStream in;
    ASSERT_TRUE(in.Open(std::string(ORBITANE_PLUGIN_DIR) + "/data/" + name + ".dat", kStreamRead));
    ASSERT_TRUE(scene.world.Load(in)) << name;
    WorldChange(scene, host).ApplyWorldAtmosphere();
  }

  // The world as the game draws it, from `eye` on `target`.
  Picture DrawWorld(const Vec3& eye, const Vec3& target) {
    Camera camera;
    camera.SetLookAt(eye, target, Vec3(0.0f, 0.0f, 1.0f));
    r->Clear(kClearColour, 1.0f);
    r->SetBlendMode(kBlendOpaque);
    r->SetTransform(kTransformView, camera.GetViewMatrix());
    r->SetTransform(kTransformProjection, matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f));
    r->SetTransform(kTransformWorld, matrix4());
    for (int32_t state : {kRenderStateNoDepth, kRenderStateNoDepthWrite, kRenderStateNoLighting, kRenderStateNoFog})
      r->SetRenderState(state, 0);
    world.Render(camera, *r);
    return Picture::Read(kWidth, kHeight);
  }

  PictureHost host{game};
};

// Each mesh stands alone facing +x and is seen as the player meets it: the log book and the
// disc on a table from a walker's eyes, the fighter from the ship behind and above it and
// passing beside it.
TEST_F(ShadingPicture, TheUntexturedMeshesShowSeveralTonesUnderTheWorldsLight) {
  const struct Case {
    const char* what;
    int32_t type;
    Vec3 eye;  // from the object's centre, in its sizes
  } cases[] = {
      {"log book", kObjectDiary, {1.2f, -0.9f, 1.6f}},
      {"data disc", kObjectDisc, {1.2f, -0.9f, 1.6f}},
      {"fighter from behind", kObjectFighter, {-2.0f, 0.6f, 0.9f}},
      {"fighter beside", kObjectFighter, {0.3f, -2.0f, 0.4f}},
  };
  for (const char* worldName : {"WORLD", "ALPHA"}) {
    UseLightOf(worldName);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in " + worldName);
      world.Clear();
      std::unique_ptr<GameObject> made = CreateObject(c.type, &game);
      ASSERT_NE(made, nullptr);
      made->SetLookAt(kStand, kStand + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
      GameObject& object = *world.AddObject(std::move(made));
      object.OnLoaded(world);
      const BoundingBox bounds = object.GetBounds();
      const Vec3 centre = (bounds.GetMin() + bounds.GetMax()) * 0.5f;
      const Vec3 size = bounds.GetSize();
      const Vec3 eye = centre + c.eye * std::max({size.x, size.y, size.z});
      const Picture shot = DrawWorld(eye, centre);
      world.Clear();
      const Picture empty = DrawWorld(eye, centre);
      EXPECT_TRUE(Shaded(ToneCount(shot, empty)));
      Show(shot, std::string("-") + c.what + "-" + worldName);
    }
  }
}

// The log book as its screen shows it, from straight above, over the game in the outdoor world:
// its cover is more than one flat face.
TEST_F(ShadingPicture, TheLogBooksCoverShowsSeveralTones) {
  UseLightOf("WORLD");
  Extradata record;  // a book without text: the cover alone
  Open(new GSLog, {{"ExtraData", &record}});
  RunFrames(2);
  const Picture shot = DrawFrame();
  r->Clear(kClearColour, 1.0f);
  const Picture empty = Picture::Read(kWidth, kHeight);
  EXPECT_TRUE(Shaded(ToneCount(shot, empty)));
}

}  // namespace
