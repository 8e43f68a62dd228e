// The view from the ship's seat through the real renderer: a field of blocks under the
// game's fog and light, seen through the cockpit's window while the ship turns, the cockpit
// over the rest. Before the world the cockpit's panels go into the depth buffer alone, so
// that the world behind them is not shaded; the picture must come out as it does without
// that, byte for byte.
#include <memory>
#include <string>

#include "game/play/PlayView.h"
#include "game/play/WorldChange.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "pictures/PictureFixture.h"
#include "pictures/PictureHost.h"

namespace {

// The data set's engine, but the first "Cockpit" asked for after `HideNextCockpit` is not
// there: the cockpit's mask is left out and the cockpit itself is drawn as always.
class CockpitHidingEngine : public ProjectEngineContextOf<FakeGameContext> {
 public:
  using ProjectEngineContextOf::ProjectEngineContextOf;
  void HideNextCockpit() { hide_ = true; }
  intptr_t VertexBuffer(const std::string& name) override {
    if (hide_ && name == "Cockpit") {
      hide_ = false;
      return 0;
    }
    return ProjectEngineContextOf::VertexBuffer(name);
  }

 private:
  bool hide_ = false;
};

class ShipViewPicture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    engine.renderer = r;
    scene.world.SetEngine(&engine);
    // Ground blocks over sectors (0, 0) to (1, 1), a row of tall ones across the view.
    for (int32_t x = 0; x < 32; ++x) {
      for (int32_t y = 0; y < 32; ++y) {
        Block block(y == 20 ? 4.0f : 0.0f, -1.0f, kShapeSquare);
        block.ceilingSection = "Ground.Grass";
        for (std::string& wall : block.wallSections) wall = "Block.Wall";
        const TilePos tile = GridToTilePos(x, y);
        scene.world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY)->AddBlock(block);
      }
    }
    scene.world.BuildGeometry(*r);
    ship = CreateObject(kObjectPlayerShip, nullptr);
    const Vec3 seat(16.0f, 2.0f, 3.0f), ahead(16.0f, 30.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
    ship->SetLookAt(seat, ahead, up);
    scene.camera.SetLookAt(seat, ahead, up);
    scene.controlled = ship.get();
    scene.shipMode = true;
    // The game's fog and the world's light.
    r->SetRenderState(kRenderStateFogColour, 0xFF000000);
    r->SetRenderState(kRenderStateFogMode, kFogLinear);
    r->SetRenderState(kRenderStateFogStart, RenderStateFloat(20.0f));
    r->SetRenderState(kRenderStateFogEnd, RenderStateFloat(50.0f));
    WorldChange::SetWorldLight(*r, scene.world.DiffuseColour(), scene.world.AmbientColour());
  }
  void TearDown() override {
    r->SetRenderState(kRenderStateFogMode, kFogNone);
    scene.controlled = nullptr;
    scene.world.Clear();
    scene.world.SetEngine(nullptr);
    PictureFixture::TearDown();
  }

  Picture Draw(const ViewReadings& readings) {
    r->Clear(kClearColour, 1.0f);
    view.Render(*r, readings);
    return Picture::Read(kWidth, kHeight);
  }

  CockpitHidingEngine engine{DataSet()};
  PictureHost host{engine};
  PlayScene scene;
  PlayView view{scene, host};
  std::unique_ptr<GameObject> ship;
};

TEST_F(ShipViewPicture, TheCockpitsDepthMaskLeavesThePictureAsItIsWithoutIt) {
  ASSERT_NE(engine.VertexBuffer("Cockpit"), 0) << "the data set has the cockpit";
  view.PlaceRadar();
  // Level, and turning hard: the cockpit leans one way, the world banks the other.
  for (float yaw : {0.0f, 12.0f}) {
    ViewReadings readings;
    readings.throttle = 50.0f;
    readings.yawInput = yaw;
    const Picture masked = Draw(readings);
    engine.HideNextCockpit();
    const Picture plain = Draw(readings);
    const Picture difference = Difference(plain, masked, 0);
    const int changed = difference.Count(NearColour(0xFFFFFF, 0));
    EXPECT_EQ(changed, 0) << "pixels changed by the mask at a turn of " << yaw;
    if (changed != 0) Show(difference, "-difference");
    // What is compared shows both: the blocks through the window, the cockpit below.
    const auto lit = OtherThan(0x000000, 8);
    EXPECT_GT(masked.Count(lit, Rect{100, 250, 700, 400}), 20000) << "the world through the window";
    EXPECT_GT(masked.Count(lit, Rect{0, 450, 800, 600}), 60000) << "the cockpit";
    Show(masked, yaw == 0.0f ? "-level" : "-turning");
  }
}

}  // namespace
