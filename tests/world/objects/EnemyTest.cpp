// Enemies: the laser robot's path and sight timer, the guardian's pattern, the base's respawn,
// the turrets' firing rule and gun pitch, and the fighter's crash.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/objects/Enemies.h"
#include "game/world/objects/LaserBot.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Turrets.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using dynamicstest::PutBlock;
using dynamicstest::TexturedBlock;
using objecttest::FreeObjectsOfType;
using objecttest::kStep;
using objecttest::Near;
using objecttest::ObjectEngine;
using Segment = LaserBot::Segment;

// A world wired to the test engine with a fixed random seed, so timers drawn at random repeat from
// run to run. Helpers place a laser robot, the player or the ship, and enemies take those last two
// as their targets.
class EnemyWorld : public ::testing::Test {
 protected:
  EnemyWorld() {
    world.SetEngine(&engine);
    world.SeedRandom(1234);
    engine.AddBoxMesh("Player.Box", 0.3f);
  }

  // The path record must be stored under the robot's extradata id before OnLoaded reads it. A
  // robot loaded without one has no path, as LaserBotWithoutAPathStandsStill shows.
  LaserBot* Robot(int32_t tileX, int32_t tileY, const std::string& path) {
    auto* robot = objecttest::Spawn<LaserBot>(world, &engine, kObjectLaserBot,
                                              Vec3(tileX + 0.5f, tileY + 0.5f, 0.5f));
    robot->spawnTileX = tileX;
    robot->spawnTileY = tileY;
    robot->extradataId = world.NewExtradataId();
    Extradata record;
    record.text = path;
    world.SetExtradata(robot->extradataId, record);
    robot->OnLoaded(world);
    return robot;
  }

  // Registers the object as the world's player, which the laser robot, guardian and ceiling turret
  // aim at.
  GameObject* PlacePlayer(const Vec3& at) {
    GameObject* player = objecttest::Spawn(world, &engine, kObjectPlayer, at);
    world.SetPlayer(player);
    return player;
  }

  // Registers the object as the world's ship, which turrets and fighters aim at. The guardian also
  // aims at it when there is no player.
  GameObject* PlaceShip(const Vec3& at) {
    GameObject* ship = objecttest::Spawn(world, &engine, kObjectPlayerShip, at);
    world.SetShip(ship);
    return ship;
  }

  ObjectEngine engine;
  World world;
};

// ---------------------------------------------------------------- LaserBot

TEST_F(EnemyWorld, LaserBotPathRunsFromItsSpawnTile) {
  // Each line is a step relative to the end of the previous segment, starting at the spawn tile.
  // Here (10, 10) goes to (12, 10), then (12, 13).
  LaserBot* robot = Robot(10, 10, "2,0\n0,3");
  EXPECT_EQ(robot->mode, LaserBot::kPatrol);
  EXPECT_EQ(robot->path, (std::vector<Segment>{{10, 10, 12, 10}, {12, 10, 12, 13}}));

  // "no comma" is skipped. "-1,2\r" is read despite its carriage return, taking (1, 1) to (0, 3).
  // "3,x" is expected to count as a step of (3, 0).
  LaserBot* other = Robot(1, 1, "no comma\n-1,2\r\n3,x\n");
  EXPECT_EQ(other->path, (std::vector<Segment>{{1, 1, 0, 3}, {0, 3, 3, 3}}));
}

TEST_F(EnemyWorld, LaserBotStepsAreHeldToASaneRange) {
  // Both huge values are held to plus or minus kMaximumStep. The next segment starts from the held
  // end, so 5 more gives kMaximumStep + 5.
  LaserBot* robot = Robot(0, 0, "99999999999,-99999999999\n5,5");
  ASSERT_EQ(robot->path.size(), 2u);
  EXPECT_EQ(robot->path[0], (Segment{0, 0, LaserBot::kMaximumStep, -LaserBot::kMaximumStep}));
  EXPECT_EQ(robot->path[1].toX, LaserBot::kMaximumStep + 5);
}

TEST_F(EnemyWorld, LaserBotLoadedTwiceKeepsOnePath) {
  LaserBot* robot = Robot(3, 3, "1,0");
  // A second OnLoaded replaces the path rather than appending a second copy.
  robot->OnLoaded(world);
  EXPECT_EQ(robot->path.size(), 1u);
}

TEST_F(EnemyWorld, LaserBotWalksItsLoopAndWrapsToTheStart) {
  LaserBot* robot = Robot(10, 10, "2,0\n0,3\n-2,-3");
  robot->SetPosition(3.0f, 3.0f, 0.5f);  // wherever it stands
  // The first update moves the robot to its path start and walks from there. Moving 2 * kStep in
  // one kStep step means two tiles a second along +x.
  robot->Update(world, kStep);
  EXPECT_TRUE(Near(robot->GetPosition(), Vec3(10.5f + 2 * kStep, 10.5f, 0.5f)));

  const Vec3 corners[] = {{12.5f, 10.5f, 0.5f}, {12.5f, 13.5f, 0.5f}, {10.5f, 10.5f, 0.5f}};
  for (int leg = 0; leg < 3; ++leg) {
    const uint32_t index = robot->segmentIndex;
    // Steps until the segment index changes, capped at 1000 updates, then expects the robot at
    // that leg's end corner.
    for (int i = 0; i < 1000 && robot->segmentIndex == index; ++i) robot->Update(world, kStep);
    EXPECT_TRUE(Near(robot->GetPosition(), corners[leg])) << leg;
  }
  EXPECT_EQ(robot->segmentIndex, 0u);
  EXPECT_TRUE(Near(robot->GetDirection(), Vec3(1, 0, 0)));  // faces the first segment again
}

TEST_F(EnemyWorld, LaserBotWithoutAPathStandsStill) {
  // Both an empty path and no extradata record at all leave the robot where it was spawned.
  for (LaserBot* robot : {Robot(4, 4, ""), objecttest::Spawn<LaserBot>(world, &engine, kObjectLaserBot,
                                                                        Vec3(7.5f, 7.5f, 0.5f))}) {
    const Vec3 before = robot->GetPosition();
    objecttest::Step(*robot, world, 50);
    EXPECT_EQ(robot->GetPosition(), before);
  }
}

TEST_F(EnemyWorld, LaserBotZeroSegmentKeepsItsFacingAndPosition) {
  // A zero-length step gives no direction to face. The robot keeps its facing and position, and no
  // NaN gets in.
  LaserBot* robot = Robot(4, 4, "0,0");
  robot->SetDirection(Vec3(0, 1, 0));
  objecttest::Step(*robot, world, 10);
  EXPECT_TRUE(Near(robot->GetDirection(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(robot->GetPosition(), Vec3(4.5f, 4.5f, 0.5f)));
  EXPECT_FALSE(std::isnan(robot->GetX()));
}

TEST_F(EnemyWorld, LaserBotAttacksAfterOneAndAHalfSecondsOfSightWhileWalking) {
  LaserBot* robot = Robot(2, 2, "12,0");
  PlacePlayer(Vec3(4.5f, 6.5f, 0.5f));
  int updates = 0;
  // The robot walks east from (2.5, 2.5) with the player in sight. The loop counts updates until
  // it switches to attack, at most 200.
  while (robot->mode == LaserBot::kPatrol && updates < 200) {
    robot->Update(world, kStep);
    ++updates;
  }
  EXPECT_NEAR(updates * kStep, LaserBot::kSightToAttack, 2 * kStep);
  EXPECT_EQ(robot->mode, LaserBot::kAttack);
  EXPECT_FLOAT_EQ(robot->fireTimer, 0.0f);
  const Vec3 toPlayer = (Vec3(4.5f, 6.5f, 0.5f) - robot->GetPosition());
  // On switching, the fire timer is zero and the robot turns to the player in the horizontal plane
  // only.
  EXPECT_TRUE(Near(robot->GetDirection(), Vec3(toPlayer.x, toPlayer.y, 0).Normalized()));

  // The first attack update fires a pair of shots and waits a second for the next.
  robot->Update(world, kStep);
  const auto shots = FreeObjectsOfType(world, kObjectEnemyShot);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]->properties.GetInt("Power"), 5);
  EXPECT_FLOAT_EQ(shots[0]->speedFactor, 40.0f);
  // The pair leaves 0.2 above the robot, one 0.2 to each side of it, with power 5 and speed factor
  // 40.
  EXPECT_TRUE(Near(shots[0]->GetPosition(), robot->GetPosition() + Vec3(0, 0, 0.2f) + robot->GetRight(-0.2f)));
  EXPECT_TRUE(Near(shots[1]->GetPosition(), robot->GetPosition() + Vec3(0, 0, 0.2f) + robot->GetRight(0.2f)));
  EXPECT_FLOAT_EQ(robot->fireTimer, 1.0f);
  // 25 steps are half a second, inside the one-second wait, so no new pair appears.
  objecttest::Step(*robot, world, 25);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectEnemyShot).size(), 2u);
}

TEST_F(EnemyWorld, LaserBotLosingSightAtAShotMomentGoesBackToPatrol) {
  LaserBot* robot = Robot(2, 2, "12,0");
  GameObject* player = PlacePlayer(Vec3(4.5f, 6.5f, 0.5f));
  for (int i = 0; i < 200 && robot->mode != LaserBot::kAttack; ++i) robot->Update(world, kStep);
  ASSERT_EQ(robot->mode, LaserBot::kAttack);
  const float sight = robot->sightTimer;

  player->SetPosition(80.0f, 6.5f, 0.5f);  // beyond the player's 50 units of sight
  // Steps until it leaves attack, at most 100 updates. It then faces +x, along its path, again.
  for (int i = 0; i < 100 && robot->mode == LaserBot::kAttack; ++i) robot->Update(world, kStep);
  EXPECT_EQ(robot->mode, LaserBot::kPatrol);
  EXPECT_TRUE(Near(robot->GetDirection(), Vec3(1, 0, 0)));
  EXPECT_FLOAT_EQ(robot->sightTimer, sight);  // only a walking update without sight clears it

  // Seen again at once: the kept sight timer attacks at the next walking update.
  player->SetPosition(4.5f, 6.5f, 0.5f);
  robot->Update(world, kStep);
  EXPECT_EQ(robot->mode, LaserBot::kAttack);
}

TEST_F(EnemyWorld, LaserBotSeeingThePlayerOnArrivalAttacksAtOnce) {
  LaserBot* robot = Robot(2, 2, "1,0\n-1,0");
  // Twenty steps of 0.04 units cover 0.8 of the one-tile first leg before any player exists.
  for (int i = 0; i < 20; ++i) robot->Update(world, kStep);  // most of the way, unseen
  PlacePlayer(Vec3(3.5f, 6.5f, 0.5f));
  for (int i = 0; i < 30 && robot->mode == LaserBot::kPatrol; ++i) robot->Update(world, kStep);
  // Seeing the player at the corner is enough to attack, although the sight timer is still short
  // of kSightToAttack.
  EXPECT_EQ(robot->mode, LaserBot::kAttack);
  EXPECT_LT(robot->sightTimer, LaserBot::kSightToAttack);
  EXPECT_TRUE(Near(robot->GetPosition(), Vec3(3.5f, 2.5f, 0.5f)));
}

// ---------------------------------------------------------------- Guardian

TEST_F(EnemyWorld, GuardianDriftsThenFliesItsSquare) {
  auto* guardian = objecttest::Spawn<Guardian>(world, &engine, kObjectGuardian, Vec3(8.0f, 8.0f, 3.0f));
  const int32_t expectedStates[] = {1, 2, 3, 0, 1};
  const Vec3 expectedAt[] = {{-2.0f, 18.0f, 3}, {18.0f, 18.0f, 3}, {18.0f, -2.0f, 3}, {-2.0f, -2.0f, 3},
                             {-2.0f, 18.0f, 3}};
  constexpr float kExactStep = 1.0f / 32;  // adds up to whole seconds without rounding
  for (int leg = 0; leg < 5; ++leg) {
    // 160 steps of 1/32 s make five seconds a leg. The corners lie 10 from the spawn point (8, 8)
    // on each axis.
    objecttest::Step(*guardian, world, 160, kExactStep);
    EXPECT_EQ(guardian->patternState, expectedStates[leg]) << leg;
    // The step that turns the pattern already moves the new way: within one step of the corner.
    EXPECT_TRUE(Near(guardian->GetPosition(), expectedAt[leg], 2 * Guardian::kSpeed * kExactStep)) << leg;
  }
}

TEST_F(EnemyWorld, GuardianFiresAtThePlayerEveryThreeToFiveSeconds) {
  auto* guardian = objecttest::Spawn<Guardian>(world, &engine, kObjectGuardian, Vec3(8.0f, 8.0f, 3.0f));
  guardian->patternState = 0;
  PlacePlayer(Vec3(9.0f, 9.0f, 0.5f));
  // 249 steps are 4.98 s. Two more reach 5.02 s, so with this seed the first shot falls just after
  // five seconds.
  objecttest::Step(*guardian, world, 249);
  EXPECT_TRUE(FreeObjectsOfType(world, kObjectEnemyShot).empty());
  objecttest::Step(*guardian, world, 2);
  ASSERT_EQ(FreeObjectsOfType(world, kObjectEnemyShot).size(), 1u);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectEnemyShot)[0]->properties.GetInt("Power"), 5);
  // The timer is redrawn between three and five seconds after the shot, less any time already
  // spent after it.
  EXPECT_GE(guardian->fireTimer, 2.9f);
  EXPECT_LE(guardian->fireTimer, 5.0f);
}

TEST_F(EnemyWorld, GuardianHoldsFireAtATargetOnTheOriginOrOutOfRange) {
  // One target sits on the origin; the other is 32 away.
  for (const Vec3& target : {Vec3(0, 0, 0), Vec3(40, 8, 3)}) {
    World quiet;
    quiet.SetEngine(&engine);
    auto* guardian = objecttest::Spawn<Guardian>(quiet, &engine, kObjectGuardian, Vec3(8.0f, 8.0f, 3.0f));
    GameObject* ship = objecttest::Spawn(quiet, &engine, kObjectPlayerShip, target);
    quiet.SetShip(ship);  // no player: the ship is the target
    guardian->fireTimer = 0.01f;
    objecttest::Step(*guardian, quiet, 2);
    EXPECT_TRUE(FreeObjectsOfType(quiet, kObjectEnemyShot).empty());
    // No shot, but the timer was still redrawn, so the guardian waits a full new interval instead
    // of trying again every step.
    EXPECT_GE(guardian->fireTimer, 2.9f);
  }
}

// ---------------------------------------------------------------- EnemyBase

TEST_F(EnemyWorld, BaseKeepsOneGuardianAliveAboveItself) {
  auto* base = objecttest::Spawn<EnemyBase>(world, &engine, kObjectEnemyBase, Vec3(5.0f, 5.0f, 0.0f));
  // The first update spawns a free guardian 2 above the base, owned by it and listed as its only
  // child. The next update spawns none while that child lives.
  base->Update(world, kStep);
  auto guardians = FreeObjectsOfType(world, kObjectGuardian);
  ASSERT_EQ(guardians.size(), 1u);
  EXPECT_TRUE(guardians[0]->IsFree());
  EXPECT_EQ(guardians[0]->owner, base);
  EXPECT_TRUE(Near(guardians[0]->GetPosition(), Vec3(5, 5, 2)));
  EXPECT_EQ(base->Children(), std::vector<GameObject*>{guardians[0]});

  base->Update(world, kStep);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectGuardian).size(), 1u);

  world.RemoveObject(guardians[0]);  // destroyed: the base hears of it
  EXPECT_TRUE(base->Children().empty());
  base->Update(world, kStep);
  guardians = FreeObjectsOfType(world, kObjectGuardian);
  ASSERT_EQ(guardians.size(), 1u);
  EXPECT_TRUE(Near(guardians[0]->GetPosition(), Vec3(5, 5, 2)));
}

TEST_F(EnemyWorld, AGuardianSpawnedByABaseTumblesAboutXFromTheDefaultPose) {
  auto* base = objecttest::Spawn<EnemyBase>(world, &engine, kObjectEnemyBase, Vec3(5.0f, 5.0f, 0.0f));
  base->Update(world, kStep);
  const auto guardians = FreeObjectsOfType(world, kObjectGuardian);
  ASSERT_EQ(guardians.size(), 1u);
  GameObject& guardian = *guardians[0];
  // Born looking along +z with up +y, so the spin about x turns its nose, not just its up.
  EXPECT_TRUE(Near(guardian.GetDirection(), Vec3(0, 0, 1)));
  EXPECT_TRUE(Near(guardian.GetUp(), Vec3(0, 1, 0)));
  // Fifty steps make one second. The turn stays in the y-z plane, so the nose's x stays zero and
  // its angle from +z becomes 80 degrees.
  objecttest::Step(guardian, world, 50);  // one second: 80 degrees
  EXPECT_NEAR(guardian.GetDirection().x, 0.0f, 1e-4f);
  EXPECT_NEAR(guardian.GetDirection().Dot(Vec3(0, 0, 1)), std::cos(80.0f * 3.14159265f / 180.0f), 1e-3f);
}

TEST_F(EnemyWorld, ABaseRemovedFirstLeavesItsGuardianWithoutOwner) {
  auto* base = objecttest::Spawn<EnemyBase>(world, &engine, kObjectEnemyBase, Vec3(5.0f, 5.0f, 0.0f));
  base->Update(world, kStep);
  GameObject* guardian = FreeObjectsOfType(world, kObjectGuardian).at(0);
  // Removing the base clears its guardian's owner, so the guardian's later removal has no base
  // left to notify.
  world.RemoveObject(base);
  EXPECT_EQ(guardian->owner, nullptr);
  world.RemoveObject(guardian);  // and its removal tells nobody
  EXPECT_TRUE(FreeObjectsOfType(world, kObjectGuardian).empty());
}

TEST_F(EnemyWorld, ABaseNeverTouchesAGuardianDeletedBehindItsBack) {
  auto* base = objecttest::Spawn<EnemyBase>(world, &engine, kObjectEnemyBase, Vec3(5.0f, 5.0f, 0.0f));
  base->Update(world, kStep);
  GameObject* guardian = FreeObjectsOfType(world, kObjectGuardian).at(0);
  // No removal is reported, yet Children() must already leave out the deleted guardian and the
  // next update must replace it.
  world.DetachObject(guardian).reset();  // taken out and deleted without a message

  EXPECT_TRUE(base->Children().empty());
  base->Update(world, kStep);  // spawns anew instead of waiting for a dead child
  ASSERT_EQ(FreeObjectsOfType(world, kObjectGuardian).size(), 1u);
  GameObject* second = FreeObjectsOfType(world, kObjectGuardian).at(0);
  EXPECT_EQ(second->owner, base);
  world.RemoveObject(base);  // clears only living children's owners
  EXPECT_EQ(second->owner, nullptr);
}

// ---------------------------------------------------------------- turrets

TEST_F(EnemyWorld, TurretFiresOnlyWhenAimedAndReloaded) {
  auto* turret = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, Vec3(5.0f, 5.0f, 0.0f));
  // Ten units straight along +y, 90 degrees off the turret's +x facing.
  PlaceShip(Vec3(5.0f, 15.0f, 0.4f));  // 90 degrees to the side
  int firstShot = -1;
  for (int i = 0; i < 300 && firstShot < 0; ++i) {
    turret->Update(world, kStep);
    if (!FreeObjectsOfType(world, kObjectEnemyShot).empty()) firstShot = i + 1;
  }
  // 80 of the 90 degrees at 20 degrees a second: four seconds.
  EXPECT_NEAR(firstShot * kStep, 4.0f, 2 * kStep);
  auto shots = FreeObjectsOfType(world, kObjectEnemyShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->properties.GetInt("Power"), 20);
  EXPECT_FLOAT_EQ(turret->reloadTimer, 1.0f);

  // 49 steps are 0.98 s, short of the one-second reload. Two more steps pass it and the second
  // shot leaves.
  objecttest::Step(*turret, world, 49);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectEnemyShot).size(), 1u);
  objecttest::Step(*turret, world, 2);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectEnemyShot).size(), 2u);
}

TEST_F(EnemyWorld, TurretShotLeavesTheMuzzleTowardTheShip) {
  auto* turret = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, Vec3(5.0f, 5.0f, 0.0f));
  // Straight ahead, so the first update fires without turning.
  PlaceShip(Vec3(15.0f, 5.0f, 0.4f));
  turret->Update(world, kStep);
  const auto shots = FreeObjectsOfType(world, kObjectEnemyShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(Near(shots[0]->GetDirection(), Vec3(1, 0, 0)));
  EXPECT_TRUE(Near(shots[0]->GetPosition(), Vec3(6.0f, 5.0f, 0.4f)));  // one unit out
  EXPECT_FLOAT_EQ(shots[0]->speedFactor, 40.0f);
}

TEST_F(EnemyWorld, TurretRangeAndExtradata) {
  auto* turret = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, Vec3(5.0f, 5.0f, 0.0f));
  // 20 away: beyond the short range but inside the default one, which the turret at (5, 6), also
  // about 20 away, shows by firing.
  PlaceShip(Vec3(25.0f, 5.0f, 0.4f));  // 20 away
  turret->extradataId = world.NewExtradataId();
  Extradata record;
  // param1 of 1 selects the short range when OnLoaded reads the record.
  record.param1 = 1;
  world.SetExtradata(turret->extradataId, record);
  turret->OnLoaded(world);
  EXPECT_FLOAT_EQ(turret->range, Turret::kShortRange);
  turret->Update(world, kStep);
  EXPECT_TRUE(FreeObjectsOfType(world, kObjectEnemyShot).empty());

  auto* longRange = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, Vec3(5.0f, 6.0f, 0.0f));
  longRange->Update(world, kStep);
  EXPECT_EQ(FreeObjectsOfType(world, kObjectEnemyShot).size(), 1u);
}

TEST_F(EnemyWorld, TurretGunFollowsTheElevationWithinThirtyDegrees) {
  auto* turret = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, Vec3(5.0f, 5.0f, 0.0f));
  // The ship lies 20 degrees above the horizontal seen from height 0.4, 10 units away.
  GameObject* ship = PlaceShip(Vec3(15.0f, 5.0f, 0.4f + 10.0f * std::tan(20.0f * kDegreesToRadians)));
  objecttest::Step(*turret, world, 25);  // half a second at 20 degrees a second
  EXPECT_NEAR(turret->gunPitch, 10.0f, 1e-3f);
  objecttest::Step(*turret, world, 50);
  EXPECT_NEAR(turret->gunPitch, 20.0f, 1e-3f);

  // 10 up over 10 across is 45 degrees, past the 30-degree limit. The pitch holds at 20 rather
  // than moving toward the limit.
  ship->SetPosition(15.0f, 5.0f, 10.4f);  // 45 degrees up: out of the gun's reach, it stays
  objecttest::Step(*turret, world, 25);
  EXPECT_NEAR(turret->gunPitch, 20.0f, 1e-3f);
}

TEST_F(EnemyWorld, CeilingTurretGunNeverPointsAboveTheHorizontal) {
  auto* turret = objecttest::Spawn<CeilingTurret>(world, &engine, kObjectCeilingTurret, Vec3(5.0f, 5.0f, 3.0f));
  // A target above the ceiling turret leaves its gun level.
  GameObject* player = PlacePlayer(Vec3(8.0f, 5.0f, 6.0f));  // above
  objecttest::Step(*turret, world, 50);
  EXPECT_FLOAT_EQ(turret->gunPitch, 0.0f);

  // 6 below over 3 across is about 63 degrees down. The gun turns at 20 degrees a second, -10
  // after half a second, and stops at -30.
  player->SetPosition(8.0f, 5.0f, -3.0f);  // far below: the pitch stops at -30
  objecttest::Step(*turret, world, 25);
  EXPECT_NEAR(turret->gunPitch, -10.0f, 1e-3f);
  objecttest::Step(*turret, world, 200);
  EXPECT_FLOAT_EQ(turret->gunPitch, -30.0f);
  const auto shots = FreeObjectsOfType(world, kObjectEnemyShot);
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots[0]->properties.GetInt("Power"), 4);
}

TEST_F(EnemyWorld, TurretTargetStraightAboveLeavesTheFacingWhole) {
  auto* turret = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, Vec3(5.0f, 5.0f, 0.0f));
  // Straight above the turret there is no horizontal bearing to turn toward, so the facing and any
  // shot must stay free of NaN.
  PlaceShip(Vec3(5.0f, 5.0f, 8.0f));
  objecttest::Step(*turret, world, 10);
  EXPECT_TRUE(Near(turret->GetDirection(), Vec3(1, 0, 0)));
  for (const auto& shot : FreeObjectsOfType(world, kObjectEnemyShot)) EXPECT_FALSE(std::isnan(shot->GetX()));
}

TEST(TurretRender, TurnsTheGunAboutItsMount) {
  ObjectEngine engine;
  Turret turret(&engine);
  turret.SetPosition(1, 2, 3);
  turret.gunPitch = 15.0f;
  turret.Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,tex)", engine.DrawOf("Turret"),
                                                             "SetTransform(0)", engine.DrawOf("Turret.Gun")}));
  const matrix4 expected =
      matrix4::RotationX(-15.0f) * matrix4::Translation(0.0f, 0.3f, 0.25f) * turret.GetTransform();
  EXPECT_EQ(engine.recordingRenderer.transforms[kTransformWorld], expected);
}

// ---------------------------------------------------------------- Fighter

TEST_F(EnemyWorld, FighterCrashesIntoABlockWhileClimbing) {
  // The block's bottom at 2 is a ceiling 0.01 above the fighter. Climbing toward the ship puts it
  // into the block within one update.
  PutBlock(world, 5, 5, TexturedBlock(3.0f, 2.0f, 0));  // a ceiling just above
  auto* fighter = objecttest::Spawn<Fighter>(world, &engine, kObjectFighter, Vec3(5.5f, 5.5f, 1.99f));
  PlaceShip(Vec3(30.0f, 5.5f, 10.0f));  // above and ahead: it climbs
  fighter->Update(world, 0.05f);
  EXPECT_TRUE(fighter->removeFlag);
  EXPECT_GE(FreeObjectsOfType(world, kObjectExplosion).size(), 1u);
}

TEST_F(EnemyWorld, FighterFliesOnWithoutAShip) {
  auto* fighter = objecttest::Spawn<Fighter>(world, &engine, kObjectFighter, Vec3(2.0f, 2.0f, 1.0f));
  fighter->Update(world, 0.1f);
  // With no ship it keeps its heading and height: 1.5 units along +x in 0.1 s.
  EXPECT_TRUE(Near(fighter->GetPosition(), Vec3(3.5f, 2.0f, 1.0f)));
  EXPECT_FALSE(fighter->removeFlag);
}

}  // namespace

namespace {

// The same through the world's own update, where spawned objects wait until the pass is over.
TEST(EnemyBaseInTheWorld, SpawnsOneGuardianAcrossTheStepsOfAFrame) {
  objecttest::ObjectEngine engine;
  World world;
  world.SetEngine(&engine);
  auto* base = objecttest::Spawn<EnemyBase>(world, &engine, kObjectEnemyBase, Vec3(5.0f, 5.0f, 0.0f));
  // Each 0.1 s frame runs five steps. The guardian spawned in one of them joins only after its
  // pass, yet the base still spawns just one.
  world.Update(WorldToTilePos(base->GetPosition()), 0.1f);
  world.Update(WorldToTilePos(base->GetPosition()), 0.1f);
  const auto guardians = objecttest::FreeObjectsOfType(world, kObjectGuardian);
  ASSERT_EQ(guardians.size(), 1u);
  EXPECT_EQ(guardians[0]->owner, base);

  guardians[0]->MarkForRemoval();  // shot down: gone at the next step, replaced at the one after
  // The flagged guardian is removed at the next step, and the base spawns its replacement at a
  // later step of the same frame.
  world.Update(WorldToTilePos(base->GetPosition()), 0.1f);
  const auto next = objecttest::FreeObjectsOfType(world, kObjectGuardian);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NE(next[0], nullptr);
  EXPECT_EQ(base->Children(), std::vector<GameObject*>{next[0]});
}


// ---------------------------------------------------------------- the enemies' numbers

// What each firer or hunter is, for the tables below.
enum class Kind { kTurret, kShortTurret, kCeilingTurret, kGuardian, kFighter };

class EnemyNumbers : public EnemyWorld {
 protected:
  // The enemy at (5, 5, z), facing +x; its target (the ship or the player as its rule says) at
  // `offset` from it.
  GameObject* Place(Kind kind, const Vec3& offset) {
    // The ceiling turret and the guardian stand at height 3, the others on the ground.
    const Vec3 at(5.0f, 5.0f, kind == Kind::kCeilingTurret || kind == Kind::kGuardian ? 3.0f : 0.0f);
    GameObject* enemy = nullptr;
    switch (kind) {
      case Kind::kTurret:
      case Kind::kShortTurret: {
        auto* turret = objecttest::Spawn<Turret>(world, &engine, kObjectTurret, at);
        // A short turret is an ordinary turret whose extradata record has param1 1, read by
        // OnLoaded.
        if (kind == Kind::kShortTurret) {
          turret->extradataId = world.NewExtradataId();
          Extradata record;
          record.param1 = 1;
          world.SetExtradata(turret->extradataId, record);
          turret->OnLoaded(world);
        }
        enemy = turret;
        break;
      }
      case Kind::kCeilingTurret: enemy = objecttest::Spawn(world, &engine, kObjectCeilingTurret, at); break;
      case Kind::kGuardian: {
        auto* guardian = objecttest::Spawn<Guardian>(world, &engine, kObjectGuardian, at);
        guardian->fireTimer = kStep / 2;  // fires at its first update
        enemy = guardian;
        break;
      }
      case Kind::kFighter: enemy = objecttest::Spawn(world, &engine, kObjectFighter, at); break;
    }
    // The ceiling turret and the guardian target the player, while the others target the ship.
    if (kind == Kind::kCeilingTurret || kind == Kind::kGuardian)
      PlacePlayer(at + offset);
    else
      PlaceShip(at + offset);
    return enemy;
  }

  size_t Shots() const { return FreeObjectsOfType(world, kObjectEnemyShot).size(); }

  // Degrees the enemy has turned away from +x about the vertical.
  static float Turned(const GameObject& enemy) {
    // The absolute yaw in degrees. A facing of (0, 1, 0) gives 90; (0, -1, 0) also gives 90.
    const Vec3 d = enemy.GetDirection();
    return std::fabs(std::atan2(d.y, d.x)) / kDegreesToRadians;
  }
};

// An offset in the horizontal plane, measured counterclockwise from +x. AtBearing(90, 5) is (0, 5,
// 0) up to rounding.
Vec3 AtBearing(float degrees, float distance) {
  return Vec3(distance * std::cos(degrees * kDegreesToRadians), distance * std::sin(degrees * kDegreesToRadians), 0);
}

TEST_F(EnemyNumbers, RangesOfFireAndSight) {
  struct Case {
    Kind kind;
    float distance;
    bool acts;  // fires; for the fighter: turns toward the ship
  };
  // Each pair brackets a range by about a tenth: 30 for the turret, 15 for the short turret, 10
  // for the ceiling turret, 30 for the guardian and 80 for the fighter.
  const Case cases[] = {
      {Kind::kTurret, 29.9f, true},         {Kind::kTurret, 30.05f, false},
      {Kind::kShortTurret, 14.9f, true},    {Kind::kShortTurret, 15.05f, false},
      {Kind::kCeilingTurret, 9.9f, true},   {Kind::kCeilingTurret, 10.05f, false},
      {Kind::kGuardian, 29.9f, true},       {Kind::kGuardian, 30.05f, false},
      {Kind::kFighter, 79.9f, true},        {Kind::kFighter, 80.05f, false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty world, so shots and targets from earlier cases don't count.
    world.Clear();
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.distance);
    // Straight ahead, except for the fighter, whose turn shows that it saw the ship.
    GameObject* enemy = Place(c.kind, c.kind == Kind::kFighter ? AtBearing(90, c.distance) : Vec3(c.distance, 0, 0));
    enemy->Update(world, kStep);
    if (c.kind == Kind::kFighter)
      EXPECT_EQ(Turned(*enemy) > 0.1f, c.acts);
    else
      EXPECT_EQ(Shots(), c.acts ? 1u : 0u);
  }
}

TEST_F(EnemyNumbers, TurnRates) {
  struct Case {
    Kind kind;
    float degreesPerSecond;
  };
  const Case cases[] = {{Kind::kTurret, 20}, {Kind::kCeilingTurret, 80}, {Kind::kFighter, 20}};
  for (const Case& c : cases) {
    world.Clear();
    SCOPED_TRACE(static_cast<int>(c.kind));
    GameObject* enemy = Place(c.kind, AtBearing(90, 5));
    // Five steps of 0.05 s make a quarter second. The target stays 90 degrees off, so no enemy
    // finishes turning: 5 degrees for the turret and fighter, 20 for the ceiling turret.
    objecttest::Step(*enemy, world, 5, 0.05f);  // a quarter of a second
    EXPECT_NEAR(Turned(*enemy), c.degreesPerSecond / 4, 0.05f);
  }
}

TEST_F(EnemyNumbers, TurretsFireOnlyWithinTenDegreesOfTheirTarget) {
  struct Case {
    Kind kind;
    float bearing;  // degrees off the facing before one update
    bool fires;
  };
  // One update turns the turret 0.4 degrees, the ceiling turret 1.6.
  const Case cases[] = {{Kind::kTurret, 10.3f, true},
                        {Kind::kTurret, 10.5f, false},
                        {Kind::kCeilingTurret, 11.5f, true},
                        {Kind::kCeilingTurret, 11.7f, false}};
  for (const Case& c : cases) {
    world.Clear();
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.bearing);
    GameObject* enemy = Place(c.kind, AtBearing(c.bearing, 5));
    enemy->Update(world, kStep);
    EXPECT_EQ(Shots(), c.fires ? 1u : 0u);
  }
}

TEST_F(EnemyNumbers, GuardianAimsAtThePlayerBeforeTheShip) {
  // The player is 6 along +y, and the ship is placed 6 along +x.
  GameObject* guardian = Place(Kind::kGuardian, Vec3(0, 6, 0));  // the player
  PlaceShip(guardian->GetPosition() + Vec3(6, 0, 0));
  guardian->Update(world, kStep);
  const auto shots = FreeObjectsOfType(world, kObjectEnemyShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(Near(shots[0]->GetDirection(), Vec3(0, 1, 0)));
}

TEST_F(EnemyNumbers, FighterClimbsOrSinksAtMostTwoHundredthsAnUpdate) {
  struct Case {
    float shipAbove;
    float climb;  // over one update of 0.05 s: (ship z - own z) x dt, held to +-0.02
  };
  // Ten above gives 10 × 0.05 = 0.5, held to 0.02. Ten below gives -0.02. 0.2 above gives 0.01,
  // under the limit. The fighter starts at height 0.
  const Case cases[] = {{10, 0.02f}, {-10, -0.02f}, {0.2f, 0.01f}};
  for (const Case& c : cases) {
    world.Clear();
    GameObject* fighter = Place(Kind::kFighter, Vec3(20, 0, c.shipAbove));
    fighter->Update(world, 0.05f);
    EXPECT_NEAR(fighter->GetZ(), c.climb, 1e-5f) << c.shipAbove;
  }
}

}  // namespace
