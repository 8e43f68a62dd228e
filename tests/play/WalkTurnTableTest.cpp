// How far the mouse turns the walker in one frame: nothing inside the dead zone, beyond it a
// turn factor of a tenth of a degree per pixel past the zone's edge, applied four times a
// second, to the left of the centre the other way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/play/GSGame.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayFixture;

class WalkTurnTable : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    engine.settings.MouseAcceleration = false;
    StartNewGame();
    game->Update(0.05f);  // the skipped first frame
  }
};

TEST_F(WalkTurnTable, TheMouseTurnsByItsDistancePastTheDeadZone) {
  struct Case {
    int32_t mouseX;
    int32_t deadzone;
    float seconds;
    float degrees;  // (|x - 400| - dead zone) x 0.1 x seconds x 4, signed as x - 400; 0 inside the zone
  };
  const Case cases[] = {
      {500, 10, 0.5f, 18.0f},  {300, 10, 0.5f, -18.0f}, {405, 10, 0.5f, 0.0f},   {410, 10, 0.5f, 0.0f},
      {415, 10, 1.0f, 2.0f},   {500, 0, 0.5f, 20.0f},   {500, 50, 0.5f, 10.0f},  {350, 50, 0.5f, 0.0f},
      {450, 30, 0.25f, 2.0f},  {400, 0, 1.0f, 0.0f},    {800, 10, 0.1f, 15.6f},  {0, 10, 0.1f, -15.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.mouseX) + ", dead zone " + std::to_string(c.deadzone));
    engine.settings.MouseDeadzone = c.deadzone;
    GameObject* walker = game->Scene().playerData.player;
    const Vec3 feet(-3.5f, 25.5f, 0.0f);
    game->Scene().world.SetObjectPosition(walker, feet);
    walker->SetLookAt(feet, feet + Vec3(1, 0, 0), Vec3(0, 0, 1));
    engine.scriptedInput.mouseX = c.mouseX;
    engine.scriptedInput.mouseY = 300;
    game->Update(c.seconds);
    const Vec3 facing = walker->GetDirection();
    EXPECT_NEAR(std::atan2(facing.y, facing.x) / kDegreesToRadians, c.degrees, 0.01f);
  }
}

}  // namespace
