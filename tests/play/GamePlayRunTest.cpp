// One run of the game-play state as the main loop drives it, headless and in process: the
// state made by name through the class factory and pushed on a state stack, every frame two
// ticks, the update, the drawing (into the recording renderer), the input device's next frame
// and the event dispatch. Scripted input walks the player to the ship, boards, takes off,
// lands, leaves the ship, quick-saves, wanders off and quick-loads; the poses must come back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/ClassFactory.h"
#include "engine/interfaces/IInput.h"
#include "game/play/GSGame.h"
#include "game/world/objects/Player.h"
#include "tests/play/PlayFixture.h"

namespace {

constexpr float kFrame = 0.05f;
constexpr int32_t kKeyUp = 17, kKeyDown = 31, kKeyLand = 45, kKeyQuickSave = 60, kKeyQuickLoad = 62;

float Degrees(float radians) { return radians / kDegreesToRadians; }
float HeadingOf(const GameObject& object) {
  return Degrees(std::atan2(object.GetDirection().y, object.GetDirection().x));
}
float PitchOf(const GameObject& object) {
  const Vec3 d = object.GetDirection().Normalized();
  return Degrees(std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.z))));
}
float AngleBetween(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

struct Pose {
  Vec3 position;
  Vec3 direction;
};
Pose PoseOf(const GameObject& object) { return {object.GetPosition(), object.GetDirection()}; }
void ExpectSamePose(const Pose& got, const Pose& expected, const char* what) {
  EXPECT_LT((got.position - expected.position).Length(), 1e-4f) << what;
  EXPECT_LT((got.direction - expected.direction).Length(), 1e-4f) << what;
}

class GamePlayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playtest::WriteFixtureWorlds();
    stack.SetEngine(&engine);
    std::unique_ptr<Prototype> made = ClassFactory::Create("GSGame");
    ASSERT_NE(made, nullptr);
    game = dynamic_cast<GSGame*>(made.get());
    ASSERT_NE(game, nullptr);
    made.release();
    stack.PushStateAndInit(game);
  }
  void TearDown() override { stack.PopAllStates(); }

  // One pass of the main loop.
  void Frame() {
    stack.TickTopState();
    stack.TickTopState();
    stack.UpdateStates(kFrame);
    stack.RenderStates(*engine.renderer);
    input().Update(kFrame);
    engine.Events().Dispatch();
  }
  // Frames until `done` holds (checked before each frame), at most `limit`; whether it held.
  bool RunUntil(const std::function<bool()>& done, int limit, const std::function<void()>& steer = {}) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (steer) steer();
      Frame();
    }
    return done();
  }
  fakes::ScriptedInput& input() { return engine.scriptedInput; }
  void Hold(int32_t code, bool down) {
    if (down) input().held.insert(code);
    else input().held.erase(code);
  }

  // The walker turns with the accelerated mouse codes toward a heading.
  void TurnWalkerToward(float heading) {
    const float error = AngleBetween(heading, HeadingOf(*game->Scene().controlled));
    Hold(kKeyMouseRightMove, error > 1.0f);
    Hold(kKeyMouseLeftMove, error < -1.0f);
  }
  // The ship's nose toward a pitch by the mouse's height (positive pitch rate lowers the nose).
  void PitchShipToward(float pitch) {
    const float error = pitch - PitchOf(*game->Scene().controlled);
    input().mouseY = static_cast<int32_t>(std::fmax(0.0f, std::fmin(600.0f, 300.0f - 20.0f * error)));
  }

  playtest::PlayEngine engine;
  StateStack stack;
  GSGame* game = nullptr;  // owned by the stack
};

TEST_F(GamePlayRunTest, WalkBoardFlyLandLeaveQuickSaveAndQuickLoad) {
  Frame();  // the first frame only clears the skip
  ASSERT_FALSE(game->Scene().shipMode);
  GameObject* ship = game->Scene().playerData.ship;
  ASSERT_NE(ship, nullptr);
  // Random fighters would make the flight a fight; this run is about steering.
  game->Interactions().GetState().spawnCooldown = 1.0e6f;

  // ---- walk to the ship
  auto towardShip = [&] {
    const Vec3 to = ship->GetPosition() - game->Scene().controlled->GetPosition();
    return Degrees(std::atan2(to.y, to.x));
  };
  ASSERT_TRUE(RunUntil([&] { return std::fabs(AngleBetween(towardShip(), HeadingOf(*game->Scene().controlled))) < 3.0f; },
                       400, [&] { TurnWalkerToward(towardShip()); }))
      << "heading " << HeadingOf(*game->Scene().controlled) << " wanted " << towardShip();
  Hold(kKeyMouseLeftMove, false);
  Hold(kKeyMouseRightMove, false);
  Hold(kKeyUp, true);
  ASSERT_TRUE(RunUntil([&] { return game->Scene().controlled->GetBounds().Intersects(ship->GetBounds()); }, 200))
      << "walker at " << game->Scene().controlled->GetX() << "," << game->Scene().controlled->GetY();
  Hold(kKeyUp, false);
  EXPECT_TRUE(game->Flight().MayBoard());  // it came from outside the ship's box

  // ---- board
  input().Press(kKeyLand);
  Frame();
  ASSERT_TRUE(game->Scene().shipMode);
  ASSERT_EQ(game->Scene().controlled, ship);
  EXPECT_EQ(game->Scene().playerData.player, nullptr);
  const float groundZ = ship->GetZ();

  // ---- take off: enough throttle not to land again at once, nose steeply up (the pad is small)
  Hold(kKeyUp, true);
  RunUntil([&] { return game->Flight().Throttle() >= 25.0f; }, 40, [&] { PitchShipToward(40.0f); });
  Hold(kKeyUp, false);
  ASSERT_TRUE(RunUntil([&] { return ship->GetZ() > 2.2f; }, 400, [&] { PitchShipToward(40.0f); }))
      << "ship at height " << ship->GetZ() << " pitch " << PitchOf(*ship);
  EXPECT_GT(ship->GetZ(), groundZ + 1.5f);

  // ---- land: throttle down, a descent shallow enough to land (tilt under 25 degrees)
  Hold(kKeyDown, true);
  const float climbedX = ship->GetX();
  ASSERT_TRUE(RunUntil([&] { return !game->Scene().shipMode; }, 1200, [&] { PitchShipToward(-20.0f); }))
      << "ship at " << ship->GetX() << "," << ship->GetY() << "," << ship->GetZ() << " pitch " << PitchOf(*ship)
      << " throttle " << game->Flight().Throttle() << " from x " << climbedX;
  Hold(kKeyDown, false);
  input().mouseY = 300;
  GameObject* walker = game->Scene().playerData.player;
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(game->Scene().controlled, walker);
  EXPECT_EQ(walker->GetZ(), 0.0f);  // on the pad's top
  EXPECT_FALSE(game->Flight().MayBoard());
  EXPECT_GT(game->Scene().playerData.shipHealth, 0);

  // ---- leave the ship (backing away: the field's door into the room lies ahead of it)
  Hold(kKeyDown, true);
  ASSERT_TRUE(RunUntil([&] { return game->Flight().MayBoard(); }, 100))
      << "walker at " << walker->GetX() << "," << walker->GetY() << "," << walker->GetZ() << " ship at " << ship->GetX()
      << "," << ship->GetY() << "," << ship->GetZ() << " facing " << walker->GetDirection().x << ","
      << walker->GetDirection().y << "," << walker->GetDirection().z;
  for (int i = 0; i < 5; ++i) Frame();
  Hold(kKeyDown, false);
  Frame();
  ASSERT_EQ(game->Scene().worldName, "WORLD");

  // ---- quick save
  const Pose walkerSaved = PoseOf(*walker);
  const Pose shipSaved = PoseOf(*ship);
  input().Press(kKeyQuickSave);
  Frame();
  ASSERT_FALSE(game->Scene().messages.empty());
  EXPECT_EQ(game->Scene().messages.back().text, "Game quicksaved");

  // ---- wander off: turn and walk
  Hold(kKeyMouseRightMove, true);
  for (int i = 0; i < 10; ++i) Frame();
  Hold(kKeyMouseRightMove, false);
  Hold(kKeyUp, true);
  for (int i = 0; i < 20; ++i) Frame();
  Hold(kKeyUp, false);
  ASSERT_GT((game->Scene().playerData.player->GetPosition() - walkerSaved.position).Length(), 0.5f);

  // ---- quick load: everything where it was saved
  input().Press(kKeyQuickLoad);
  Frame();
  ASSERT_FALSE(game->Scene().shipMode);
  ASSERT_NE(game->Scene().playerData.player, nullptr);
  ASSERT_NE(game->Scene().playerData.ship, nullptr);
  EXPECT_EQ(game->Scene().controlled, game->Scene().playerData.player);
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  ExpectSamePose(PoseOf(*game->Scene().playerData.player), walkerSaved, "walking player");
  ExpectSamePose(PoseOf(*game->Scene().playerData.ship), shipSaved, "ship");

  // The loaded game plays on: the next frame is skipped, the one after walks.
  const Vec3 loadedAt = game->Scene().playerData.player->GetPosition();
  Hold(kKeyUp, true);
  Frame();
  EXPECT_EQ(game->Scene().playerData.player->GetPosition(), loadedAt);
  Frame();
  EXPECT_NE(game->Scene().playerData.player->GetPosition(), loadedAt);
}

}  // namespace
