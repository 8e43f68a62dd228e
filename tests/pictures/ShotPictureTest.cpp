// A shot in flight as the player sees it: the world drawn by World::Render through the real
// renderer with the data set's shot mesh, under the fog the game sets outdoors and indoors.
// Every hit must be seen coming; a shot shows as a bright mark where it flies, coming straight
// at the eyes or crossing the view.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Matrix4.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "pictures/WorldPictureFixture.h"

namespace {

constexpr uint32_t kBlackFog = 0xFF000000;

class ShotPicture : public WorldPictureFixture {
 protected:

  // The world from `eye` toward `target` as the game draws it, with its linear black fog.
  Picture DrawWorld(const Vec3& eye, const Vec3& target, float fogStart, float fogEnd) {
    camera.SetLookAt(eye, target, Vec3(0.0f, 0.0f, 1.0f));
    r->SetRenderState(kRenderStateFogColour, kBlackFog);
    r->SetRenderState(kRenderStateFogMode, kFogLinear);
    r->SetRenderState(kRenderStateFogStart, RenderStateFloat(fogStart));
    r->SetRenderState(kRenderStateFogEnd, RenderStateFloat(fogEnd));
    r->Clear(kClearColour, 1.0f);
    r->SetBlendMode(kBlendOpaque);
    r->SetTransform(kTransformView, camera.GetViewMatrix());
    r->SetTransform(kTransformProjection, projection);
    r->SetTransform(kTransformWorld, matrix4());
    for (int32_t state : {kRenderStateNoDepth, kRenderStateNoDepthWrite, kRenderStateNoLighting, kRenderStateNoFog})
      r->SetRenderState(state, 0);
    world.Render(camera, *r);
    return Picture::Read(kWidth, kHeight);
  }

  Camera camera;
  matrix4 projection = matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f);
};

int Brightness(uint32_t rgb) { return std::max({int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}); }

TEST_F(ShotPicture, AnEnemyShotShowsWhereItFlies) {
  const Vec3 eye(8.0f, 8.0f, 0.6f);
  struct Case {
    const char* name;
    float distance;
    bool headOn;  // flying straight at the eyes, else across the view
    float fogStart, fogEnd;
    int pixels;   // the least it covers
  };
  const Case cases[] = {
      {"-head-on-outdoors", 12.0f, true, 20.0f, 50.0f, 30},
      {"-head-on-far-outdoors", 22.0f, true, 20.0f, 50.0f, 9},
      {"-head-on-indoors", 6.0f, true, 15.0f, 20.0f, 80},
      {"-across-outdoors", 15.0f, false, 20.0f, 50.0f, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Clear();
    const Vec3 at = eye + Vec3(c.distance, 0.0f, 0.0f);
    const Vec3 flight = c.headOn ? Vec3(-1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    std::unique_ptr<GameObject> shot = CreateObject(kObjectEnemyShot, &game);
    ASSERT_NE(shot, nullptr);
    shot->SetLookAt(at, at + flight, Vec3(0.0f, 0.0f, 1.0f));
    world.AddObject(std::move(shot));
    const Picture seen = DrawWorld(eye, at, c.fogStart, c.fogEnd);
    world.Clear();
    const Picture empty = DrawWorld(eye, at, c.fogStart, c.fogEnd);
    const Picture changed = Difference(empty, seen);
    int pixels = 0, brightest = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (changed.At(x, y) == 0) continue;
        ++pixels;
        brightest = std::max(brightest, Brightness(seen.At(x, y)));
      }
    EXPECT_GE(pixels, c.pixels) << "the shot is a speck";
    EXPECT_GE(brightest, 160) << "the shot is lost in the dark";
    Show(seen, c.name);
  }
}

}  // namespace
