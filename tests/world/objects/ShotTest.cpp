// Shots into blocks, into objects and out of the loaded sectors; explosions' life and frames.
#include <gtest/gtest.h>

#include "game/world/objects/Explosions.h"
#include "game/world/objects/ObjectSupport.h"
#include "game/world/objects/Shots.h"
#include "support/LogCapture.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using dynamicstest::PutBlock;
using dynamicstest::TexturedBlock;
using objecttest::FreeObjectsOfType;
using objecttest::Near;
using objecttest::ObjectEngine;
using objecttest::RecordingHooks;

constexpr int32_t kSquare = 0;
constexpr float kShotSpeed = 40.0f;  // 0.8 units per 0.02-second step

// The world is given the recording engine before any test puts blocks down or fires.
class ShotFlight : public ::testing::Test {
 protected:
  ShotFlight() { world.SetEngine(&engine); }

  // A wall: a Square block 0 to 1 high in tile (x, y), with its geometry for the ray tests.
  void Wall(int32_t x, int32_t y) {
    PutBlock(world, x, y, TexturedBlock(1.0f, 0.0f, kSquare));
    world.BuildSectorGeometry(GridToTilePos(x, y), NullRenderer::Instance());
  }

  // The shot is spawned facing +x, then turned to `direction`, and given the speed that makes each
  // 0.02-second step 0.8 long.
  Shot* Fire(const Vec3& from, const Vec3& direction, int32_t type = kObjectPlayerShot) {
    auto* shot = objecttest::Spawn<Shot>(world, &engine, type, from);
    shot->SetDirection(direction);
    shot->speedFactor = kShotSpeed;
    return shot;
  }

  ObjectEngine engine;
  World world;
  RecordingHooks hooks;
};

// From 5.5 the step reaches 6.3, past the wall's face at 6.0. The explosion appears at the face,
// but the sound plays where the shot started the step.
TEST_F(ShotFlight, ExplodesAtAWallWithinTheStepAhead) {
  Wall(6, 5);
  Shot* shot = Fire(Vec3(5.5f, 5.5f, 0.5f), Vec3(1, 0, 0));
  shot->game = &hooks;

  shot->Update(world, 0.02f);

  EXPECT_TRUE(shot->removeFlag);
  const auto explosions = FreeObjectsOfType(world, kObjectExplosion);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_TRUE(Near(explosions[0]->GetPosition(), Vec3(6.0f, 5.5f, 0.5f)));
  EXPECT_EQ(hooks.sounds, std::vector<std::string>{"Explosion.Small"});
  EXPECT_TRUE(Near(hooks.soundPositions[0], Vec3(5.5f, 5.5f, 0.5f)));
}

TEST_F(ShotFlight, AWallJustBehindTheStartStillCounts) {
  Wall(6, 5);
  // 0.05 past the face: within a tenth of the 0.8-unit step behind the start.
  Shot* shot = Fire(Vec3(6.05f, 5.5f, 0.5f), Vec3(1, 0, 0));
  shot->Update(world, 0.02f);
  EXPECT_TRUE(shot->removeFlag);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectExplosion).size(), 1u);
}

// The face at 7.0 lies past 6.3, so the shot just moves on the full 0.8.
TEST_F(ShotFlight, AWallBeyondTheStepIsNotMetYet) {
  Wall(7, 5);
  Shot* shot = Fire(Vec3(5.5f, 5.5f, 0.5f), Vec3(1, 0, 0));
  shot->Update(world, 0.02f);
  EXPECT_FALSE(shot->removeFlag);
  EXPECT_TRUE(Near(shot->GetPosition(), Vec3(6.3f, 5.5f, 0.5f)));
}

// Moving from 16.5 to 17.3 takes the shot out of the loaded sectors. It is removed, with neither
// an explosion nor a sound.
TEST_F(ShotFlight, LeavingTheLoadedSectorsEndsItWithoutAnExplosion) {
  Shot* shot = Fire(Vec3(16.5f, 5.5f, 0.5f), Vec3(1, 0, 0));
  shot->game = &hooks;
  shot->Update(world, 0.02f);
  EXPECT_TRUE(shot->removeFlag);
  EXPECT_TRUE(FreeObjectsOfType(world, kObjectExplosion).empty());
  EXPECT_TRUE(hooks.sounds.empty());
}

// The turret's box, half size 0.3, starts at x 8.2, inside the step from 7.5 to 8.3. The hook gets
// the shot, the turret and the entry point, and because the hook flags the shot, the shot stays
// where it was.
TEST_F(ShotFlight, AnObjectHitGoesToTheGameWhichMayEndTheShot) {
  engine.AddBoxMesh("Turret", 0.3f);
  GameObject* turret = objecttest::Spawn(world, &engine, kObjectTurret, Vec3(8.5f, 5.5f, 0.2f));
  Shot* shot = Fire(Vec3(7.5f, 5.5f, 0.2f), Vec3(1, 0, 0), kObjectEnemyShot);
  shot->game = &hooks;

  shot->Update(world, 0.02f);

  ASSERT_EQ(hooks.hits.size(), 1u);
  EXPECT_EQ(hooks.hits[0].shot, shot);
  EXPECT_EQ(hooks.hits[0].target, turret);
  EXPECT_TRUE(Near(hooks.hits[0].hit, Vec3(8.2f, 5.5f, 0.2f)));
  EXPECT_TRUE(shot->removeFlag);
  EXPECT_TRUE(Near(shot->GetPosition(), Vec3(7.5f, 5.5f, 0.2f)));  // not moved once flagged
}

// The hook leaves the shot unflagged, so it completes the step to 8.3.
TEST_F(ShotFlight, AHitTheGameLetsPassMovesTheShotOn) {
  engine.AddBoxMesh("Turret", 0.3f);
  objecttest::Spawn(world, &engine, kObjectTurret, Vec3(8.5f, 5.5f, 0.2f));
  hooks.removeShotOnHit = false;
  Shot* shot = Fire(Vec3(7.5f, 5.5f, 0.2f), Vec3(1, 0, 0));
  shot->game = &hooks;
  shot->Update(world, 0.02f);
  EXPECT_EQ(hooks.hits.size(), 1u);
  EXPECT_TRUE(Near(shot->GetPosition(), Vec3(8.3f, 5.5f, 0.2f)));
}

// shot->game is never set here, and the hit still reaches the hooks through the world.
TEST_F(ShotFlight, AShotWithoutAGameOfItsOwnReportsToTheWorldsHooks) {
  engine.AddBoxMesh("Turret", 0.3f);
  objecttest::Spawn(world, &engine, kObjectTurret, Vec3(8.5f, 5.5f, 0.2f));
  world.SetGameHooks(&hooks);
  Shot* shot = Fire(Vec3(7.5f, 5.5f, 0.2f), Vec3(1, 0, 0));  // as read from a world file
  shot->Update(world, 0.02f);
  EXPECT_EQ(hooks.hits.size(), 1u);
  EXPECT_TRUE(shot->removeFlag);
}

// With no hooks anywhere, the turret hit is passed over. On the next step, from 8.3 to 9.1, the
// shot crosses the new wall's face at 9.0 and explodes.
TEST_F(ShotFlight, WithoutAnyGameShotsHitNothingAndFlyOn) {
  engine.AddBoxMesh("Turret", 0.3f);
  objecttest::Spawn(world, &engine, kObjectTurret, Vec3(8.5f, 5.5f, 0.2f));
  Shot* shot = Fire(Vec3(7.5f, 5.5f, 0.2f), Vec3(1, 0, 0));
  shot->Update(world, 0.02f);
  EXPECT_FALSE(shot->removeFlag);
  EXPECT_TRUE(Near(shot->GetPosition(), Vec3(8.3f, 5.5f, 0.2f)));

  Wall(9, 5);  // and a wall without a game still makes it explode, silently
  shot->Update(world, 0.02f);
  EXPECT_TRUE(shot->removeFlag);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectExplosion).size(), 1u);
}

// The face at 5.0 is only 0.1 ahead, yet a step of zero seconds neither moves the shot nor meets
// the wall.
TEST_F(ShotFlight, NoTimeMeansNoFlight) {
  Wall(5, 5);
  Shot* shot = Fire(Vec3(4.9f, 5.5f, 0.5f), Vec3(1, 0, 0));
  shot->Update(world, 0.0f);
  EXPECT_FALSE(shot->removeFlag);
  EXPECT_EQ(shot->GetPosition(), Vec3(4.9f, 5.5f, 0.5f));
}

// One update in open space, from 3.5 to 4.3 along y, before the blocked message arrives. The
// explosion then appears at the shot's present position, with one sound.
TEST_F(ShotFlight, ABlockedMoveExplodesTheShotWhereItIs) {
  Shot* shot = Fire(Vec3(3.5f, 3.5f, 0.5f), Vec3(0, 1, 0));
  shot->game = &hooks;
  shot->Update(world, 0.02f);  // learns its world
  LogCapture capture;
  Vec3 a, b;
  shot->HandleEvent(kMessageBlocked, a, b, nullptr);
  EXPECT_TRUE(capture.Contains("Shot blocked"));
  EXPECT_TRUE(shot->removeFlag);
  const auto explosions = FreeObjectsOfType(world, kObjectExplosion);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_TRUE(Near(explosions[0]->GetPosition(), shot->GetPosition()));
  EXPECT_EQ(hooks.sounds.size(), 1u);
}

// Never updated, the shot is still flagged and the message logged, and the test looks for no
// explosion.
TEST(ShotBlocked, BeforeItsFirstUpdateTheShotJustEnds) {
  EnemyShot shot(nullptr);
  LogCapture capture;
  Vec3 a, b;
  shot.HandleEvent(kMessageBlocked, a, b, nullptr);
  EXPECT_TRUE(capture.Contains("Shot blocked"));
  EXPECT_TRUE(shot.removeFlag);
}

TEST(ShotRender, IsTheUntexturedShotMesh) {
  ObjectEngine engine;
  PlayerShot shot(&engine);
  shot.Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,null)", engine.DrawOf("Player.Shot")}));
}

// ---------------------------------------------------------------- explosions

TEST(ExplosionLife, EndsWithItsLifeTimer) {
  // Five steps of 0.05 seconds use up the 0.25-second life: the flag is clear before the fifth
  // step and set after it. A plain object has no life timer and survives 100 steps.
  World world;
  Explosion explosion(nullptr);
  for (int step = 1; step <= 5; ++step) {
    EXPECT_FALSE(explosion.removeFlag) << step;
    explosion.Update(world, 0.05f);
  }
  EXPECT_TRUE(explosion.removeFlag);

  GameObject timeless(kObjectDeco, nullptr);
  objecttest::Step(timeless, world, 100, 0.05f);
  EXPECT_FALSE(timeless.removeFlag);
}

// The small frame is the life times 64 and the big one the life times 32, truncated: 0.1 gives
// 6.4, so 6, and 3.2, so 3. A negative life gives 0.
TEST(ExplosionFrames, CountDownWithTheLifeLeftAndNeverBelowZero) {
  struct Case {
    float life;
    int32_t small, big;
  };
  for (const Case& c : {Case{0.1f, 6, 3}, Case{0.25f, 16, 8}, Case{0.5f, 32, 16}, Case{0.01f, 0, 0},
                        Case{0.0f, 0, 0}, Case{-0.3f, 0, 0}}) {
    Explosion small(nullptr);
    BigExplosion big(nullptr);
    small.lifeTimer = big.lifeTimer = c.life;
    EXPECT_EQ(small.Frame(), c.small) << c.life;
    EXPECT_EQ(big.Frame(), c.big) << c.life;
  }
  EXPECT_EQ(Explosion(nullptr).Frame(), 16);  // full life: the first cell of a fifth row
}

// The view is a 30-degree turn about x plus a translation of 7. Around the quad, render state 2 is
// switched to 1 and back to 0. The billboard matrix keeps the position in its fourth row, zeroes
// the fourth column, and holds the view's rotation transposed.
TEST(ExplosionRender, DrawsACameraFacingQuadOfTheSheet) {
  ObjectEngine engine;
  matrix4 view = matrix4::RotationX(30.0f);
  view.At(3, 0) = 7.0f;  // a translation, which the billboard drops
  engine.recordingRenderer.transforms[kTransformView] = view;
  BigExplosion explosion(&engine);
  explosion.SetPosition(1.0f, 2.0f, 3.0f);

  explosion.Render(engine.recordingRenderer);

  EXPECT_EQ(engine.recordingRenderer.calls,
            (std::vector<std::string>{"SetRenderState(2,1)", "SetBlendMode(6)", "SetTransform(0)",
                                      "DrawQuad3D((-0.5,0.5,0),(0.5,0.5,0),(-0.5,-0.5,0),(0.5,-0.5,0),tex,"
                                      "0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF)",
                                      "SetRenderState(2,0)"}));
  EXPECT_EQ(engine.textureRequests, std::vector<std::string>{"Explosion"});
  const matrix4& world = engine.recordingRenderer.transforms[kTransformWorld];
  const matrix4 expected = objects::BillboardMatrix(view, Vec3(1, 2, 3));
  EXPECT_EQ(world, expected);
  EXPECT_FLOAT_EQ(world.At(3, 0), 1.0f);
  EXPECT_FLOAT_EQ(world.At(0, 3), 0.0f);
  EXPECT_FLOAT_EQ(world.At(1, 2), view.At(2, 1));  // the rotation transposed
}

// Keeps the section of the last quad drawn.
class SectionRecorder : public fakes::RecordingRenderer {
 public:
  using RecordingRenderer::DrawQuad3D;
  void DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr, const ImageSection& s,
                  const uint32_t c[4]) override {
    section = s;
    RecordingRenderer::DrawQuad3D(ul, ur, ll, lr, s, c);
  }
  ImageSection section;
};

// The frame is the life times 64, and its cell is 64 pixels square, four to a row. The cell's x is
// (frame mod 4) x 64 and its y is (frame / 4) x 64. For 0.1, frame 6 gives (128, 64); for 0.2,
// 12.8 becomes frame 12 at (0, 192); for 0.249, frame 15 sits at (192, 192). A tiny or negative
// life gives frame 0 at (0, 0).
TEST(ExplosionRender, TheFrameSelectsItsCellOfTheSheet) {
  ObjectEngine engine;
  struct Case {
    float life;
    int32_t x, y;
  };
  for (const Case& c : {Case{0.1f, 128, 64}, Case{0.2f, 0, 192}, Case{0.249f, 192, 192}, Case{0.001f, 0, 0}, Case{-0.05f, 0, 0}}) {
    SectionRecorder renderer;
    Explosion explosion(&engine);
    explosion.lifeTimer = c.life;
    explosion.Render(renderer);
    EXPECT_EQ(renderer.section.x, c.x) << c.life;
    EXPECT_EQ(renderer.section.y, c.y) << c.life;
    EXPECT_EQ(renderer.section.width, 64);
    EXPECT_EQ(renderer.section.height, 64);
  }
}

}  // namespace
