// The view from the ship's seat through the real renderer: a field of blocks under the
// game's fog and light, seen through the cockpit's window while the ship turns, the cockpit
// over the rest. Before the world the cockpit's panels go into the depth buffer alone, so
// that the world behind them is not shaded; the picture must come out as it does without
// that, byte for byte. A pilot who flies by what the window shows sees a light where the
// window's sight (tests/support/WindowSight.h) says it is drawn, and only the lights it says
// are shown.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/play/PlayView.h"
#include "game/play/WorldChange.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "pictures/PictureFixture.h"
#include "pictures/PictureHost.h"
#include "support/WindowSight.h"
#include "game/world/objects/Scenery.h"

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

// Lights in front of the ship: straight ahead, off to the side and up, behind the row of tall
// blocks, beyond the haze (over the blocks), and below the nose where the panels cover it.
// Level and banked in a hard turn, each shows in the frame where the sight projects it exactly
// when the sight says it is shown, and nothing of their colour shows anywhere else.
TEST_F(ShipViewPicture, LightsShowWhereTheWindowSightSaysAndOnlyThose) {
  struct Placed {
    const char* what;
    Vec3 at;
    bool shown;
  };
  const Placed placed[] = {
      {"ahead", Vec3(16.0f, 12.0f, 3.0f), true},
      {"to the right and up", Vec3(19.0f, 11.0f, 4.8f), true},
      {"to the left, farther", Vec3(10.5f, 19.0f, 3.5f), true},
      {"behind the tall blocks", Vec3(17.0f, 26.0f, 2.5f), false},
      {"beyond the haze", Vec3(12.0f, 52.0f, 8.0f), false},
      {"under the panels", Vec3(16.0f, 8.0f, 1.2f), false},
  };
  std::vector<GameObject*> lights;
  for (const Placed& p : placed) {
    std::unique_ptr<GameObject> made = CreateObject(kObjectBlinkingLight, &engine);
    auto* light = static_cast<BlinkingLight*>(made.get());
    light->colour = 0xFFFF30E0;
    light->halfSize = 0.4f;
    made->SetLookAt(p.at, p.at + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    lights.push_back(scene.world.AddObject(std::move(made)));
  }
  // Magenta: much red and blue, little green.
  const auto magenta = [](uint32_t rgb) {
    const int red = static_cast<int>((rgb >> 16) & 0xFF), green = static_cast<int>((rgb >> 8) & 0xFF),
              blue = static_cast<int>(rgb & 0xFF);
    return red > 60 && blue > 50 && green + 30 < std::min(red, blue);
  };
  for (float yaw : {0.0f, 8.0f}) {
    ViewReadings readings;
    readings.throttle = 50.0f;
    readings.yawInput = yaw;
    const Picture frame = Draw(readings);
    const story::WindowSight sight(scene, yaw);
    // Round every light's spot its glow may reach the window's edge from outside it; anything
    // of its colour elsewhere is a light drawn where the sight has none.
    std::vector<Rect> glows;
    for (size_t i = 0; i < lights.size(); ++i) {
      SCOPED_TRACE(testing::Message() << placed[i].what << " at a turn of " << yaw);
      const std::optional<story::ScreenSpot> spot = sight.Project(lights[i]->GetPosition());
      ASSERT_TRUE(spot.has_value()) << "it stands in front of the ship";
      const bool shown = sight.Shown(lights[i]->GetPosition()).has_value();
      EXPECT_EQ(shown, placed[i].shown);
      const int x = static_cast<int>(spot->x), y = static_cast<int>(spot->y);
      const Rect around{x - 4, y - 4, x + 5, y + 5};
      const int seen = frame.Count(magenta, around);
      if (shown) {
        EXPECT_GE(seen, 20) << "not drawn where the sight puts it, " << x << "," << y;
      } else if (around.left >= 0 && around.right <= kWidth && around.top >= 0 && around.bottom <= kHeight) {
        EXPECT_EQ(seen, 0) << "the frame shows it at " << x << "," << y;
      }
      const Rect glow{std::max(0, x - 30), std::max(0, y - 30), std::min(kWidth, x + 31), std::min(kHeight, y + 31)};
      if (!glow.Empty()) glows.push_back(glow);
    }
    int elsewhere = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (!magenta(frame.At(x, y))) continue;
        const bool near = std::any_of(glows.begin(), glows.end(), [&](const Rect& glow) {
          return x >= glow.left && x < glow.right && y >= glow.top && y < glow.bottom;
        });
        if (!near) ++elsewhere;
      }
    EXPECT_EQ(elsewhere, 0) << "a light shows where the sight has none";
    Show(frame, yaw == 0.0f ? "-lights-level" : "-lights-turning");
  }
}

}  // namespace
