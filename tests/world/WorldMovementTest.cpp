// Box movement and collision: stepping, bounces, the height range, solid shapes, the blocking
// and contact rules by type, floor heights, and moves that are not numbers or far too long.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "game/world/MoveSteps.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/WorldReach.h"
#include "game/world/objects/GameHooks.h"
#include "world/DynamicsTestSupport.h"

using dynamicstest::AddProbe;
using dynamicstest::Probe;
using dynamicstest::PutBlock;

namespace {

// A mover whose world box is 0.1 wide and 0.1 high, starting at its position's z.
Probe* AddMover(World& world, const Vec3& position, int32_t type = kObjectDeco) {
  Probe* probe = AddProbe(world, type, position);
  // Width 0.1 and height 0.1: the box spans 0.05 on each side of x and y and rises 0.1 from the
  // position's z.
  probe->SetBox(0.1f, 0.1f);
  return probe;
}

struct Contacts : GameHooks {
  // Each contact in the order it was raised, mover first, as the blocking test shows.
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  void OnContact(GameObject* a, GameObject* b) override { pairs.emplace_back(a, b); }
};

}  // namespace

TEST(WorldMovement, ProbeBoxLiesAroundThePositionFromItsFeetUp) {
  World world;
  Probe* probe = AddMover(world, Vec3(1.0f, 2.0f, 3.0f));
  const BoundingBox box = probe->GetBounds();
  // 0.95 is 1.0 less half of 0.1; z runs from the position's 3.0 up to 3.1.
  EXPECT_NEAR(box.GetMin().x, 0.95f, 1e-5f);
  EXPECT_NEAR(box.GetMax().y, 2.05f, 1e-5f);
  EXPECT_NEAR(box.GetMin().z, 3.0f, 1e-5f);
  EXPECT_NEAR(box.GetMax().z, 3.1f, 1e-5f);
}

TEST(WorldMovement, AFreeMoveStepsAndAddsTheRest) {
  World world;
  Probe* probe = AddMover(world, Vec3(0.0f, 0.5f, 0.5f));
  // 0.35 is three whole steps and a remainder, as StepIndex gives; with nothing in the way all of
  // it is applied and true returned.
  EXPECT_TRUE(world.MoveObject(probe, Vec3(0.35f, 0.0f, 0.0f)));
  EXPECT_NEAR(probe->GetX(), 0.35f, 1e-5f);
  // A clear move sends the mover no event.
  EXPECT_TRUE(probe->events.empty());
}

TEST(WorldMovement, ABlockedStepBouncesTheRestAndTheSpeed) {
  World world;
  // The mover's box spans x 0.75..0.85; the Square of tile 1 begins 0.15 beyond it.
  PutBlock(world, 1, 0, Block(1.0f, 0.0f, kShapeSquare));
  Probe* probe = AddMover(world, Vec3(0.8f, 0.5f, 0.5f));
  // velocity is set only to see how the bounce scales it.
  probe->velocity = Vec3(2.0f, 0.0f, 0.0f);
  EXPECT_FALSE(world.MoveObject(probe, Vec3(0.35f, 0.0f, 0.0f)));
  // One step to 0.9 is clear (box 0.85..0.95), the next would reach 1.0 and overlap the block, so
  // the remaining 0.25 goes back at 0.7 of its length to 0.725; the same 0.7 turns velocity 2 into
  // -1.4.
  EXPECT_NEAR(probe->GetX(), 0.8f - 0.075f, 1e-5f);
  EXPECT_FLOAT_EQ(probe->velocity.x, -1.4f);
  // The blocked step sends exactly one kMessageBlocked event.
  EXPECT_EQ(probe->events, std::vector<int32_t>{kMessageBlocked});
}

TEST(WorldMovement, TheFloorPlaneStopsAFallWithoutVerticalSpeed) {
  World world;
  // Starting 0.4 above z -20, a fall of 1.0 would cross it; the move stops short.
  Probe* probe = AddMover(world, Vec3(0.5f, 0.5f, -19.6f));
  probe->velocity = Vec3(0.0f, 0.0f, -30.0f);
  EXPECT_FALSE(world.MoveObject(probe, Vec3(0.0f, 0.0f, -1.0f)));
  EXPECT_GT(probe->GetZ(), -20.0f);
  // The fall is stopped outright: vertical speed becomes 0, with no bounce.
  EXPECT_EQ(probe->velocity.z, 0.0f);
  EXPECT_FALSE(probe->events.empty());
}

TEST(WorldMovement, SolidShapesStopABoxAndOthersDoNot) {
  // Boxes, diagonals, the pyramid, the ramps, the corner pyramids and the sector wall.
  const std::set<int32_t> solid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21};
  // Shapes -1 and kBlockShapeCount lie outside the shape range and must be neither solid nor
  // colliding.
  for (int32_t shape = -1; shape <= kBlockShapeCount; ++shape) {
    World world;
    PutBlock(world, 3, 3, Block(1.0f, 0.0f, shape));
    BoundingBox box;
    // Set takes a corner and sizes: the box spans 3.2..3.7 in x and y, inside tile (3, 3), and z
    // 0.2..0.7, inside the block's 0..1.
    box.Set(3.2f, 3.2f, 0.2f, 0.5f, 0.5f, 0.5f);
    // BoxCollides must agree with IsBoxSolidShape for every shape.
    EXPECT_EQ(world.BoxCollides(nullptr, box), solid.count(shape) == 1) << shape;
    EXPECT_EQ(World::IsBoxSolidShape(shape), solid.count(shape) == 1) << shape;
  }
  EXPECT_FALSE(World::IsBoxSolidShape(kShapeFence));
  EXPECT_TRUE(World::IsBoxSolidShape(kShapeSectorWall));
  EXPECT_TRUE(World::IsBoxSolidShape(kShapePyramidRU));
  EXPECT_FALSE(World::IsBoxSolidShape(kShapeRampNSUpside));
}

TEST(WorldMovement, BoxAboveOrBelowABlockPassesAndTheHeightRangeStops) {
  World world;
  PutBlock(world, 3, 3, Block(1.0f, 0.0f, kShapeSquare));
  BoundingBox above;
  above.Set(3.2f, 3.2f, 1.0f, 0.5f, 0.5f, 0.5f);  // bottom exactly on the top
  // Touching the top is not an overlap.
  EXPECT_FALSE(world.BoxCollides(nullptr, above));
  BoundingBox high;
  // z 19.5 to 20 over an empty tile still collides: the top of the height range stops it as the
  // floor plane does at the bottom.
  high.Set(5.2f, 5.2f, 19.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(world.BoxCollides(nullptr, high));
  BoundingBox notANumber;
  notANumber.Set(std::nanf(""), 1.0f, 1.0f, 0.5f, 0.5f, 0.5f);
  // A box with a NaN corner counts as colliding, so it can never be moved into.
  EXPECT_TRUE(world.BoxCollides(nullptr, notANumber));
}

// The world's reach stops a mover as the floor and the ceiling do: beyond it no view can be had.
TEST(WorldMovement, TheWorldsReachStopsAMover) {
  World world;
  // One unit inside the reach, pushed three units toward and beyond it.
  Probe* probe = AddMover(world, Vec3(kWorldReach - 1.0f, 0.5f, 0.5f));
  world.MoveObject(probe, Vec3(3.0f, 0.0f, 0.0f));
  // The box's far edge, 0.05 past the centre, stays at or within the reach.
  EXPECT_LE(probe->GetX() + 0.05f, kWorldReach);
  BoundingBox beyond;
  // Two units past the negative reach on y collides even with no block; two units inside does not.
  beyond.Set(0.5f, -kWorldReach - 2.0f, 0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(world.BoxCollides(nullptr, beyond));
  BoundingBox inside;
  inside.Set(0.5f, -kWorldReach + 2.0f, 0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_FALSE(world.BoxCollides(nullptr, inside));
}

TEST(WorldMovement, AnAbsurdlyWideBoxIsTestedAgainstTheSectorsThatExist) {
  World world;
  // Tile (40, 40) is in sector (2, 2), the only sector holding a block.
  PutBlock(world, 40, 40, Block(1.0f, 0.0f, kShapeSquare));
  BoundingBox wide;
  // The box spans 2e9 in x and y, far more tiles than any scan could visit one by one; it must
  // still find the block.
  wide.Set(-1.0e9f, -1.0e9f, 0.5f, 2.0e9f, 2.0e9f, 0.1f);
  EXPECT_TRUE(world.BoxCollides(nullptr, wide));
}

TEST(WorldMovement, BlockingRuleTable) {
  struct Case {
    int32_t mover, other;
    // True when an object of type mover is stopped by one of type other.
    bool blocks;
  };
  const Case cases[] = {
      {kObjectPlayer, kObjectDoor, true},          {kObjectPlayer, kObjectHealthStation, true},
      {kObjectPlayer, kObjectGate, false},         {kObjectPlayer, kObjectGuardian, false},
      {kObjectPlayerShip, kObjectGate, true},      {kObjectPlayerShip, kObjectGuardian, true},
      {kObjectPlayerShip, kObjectTerminal, false}, {kObjectJake, kObjectPlayer, true},
      {kObjectJake, kObjectDoor, false},           {kObjectDoor, kObjectPlayer, false},
      {kObjectPlayerShot, kObjectDoor, false},     {0, kObjectDoor, false},
      {99, kObjectDoor, false},
  };
  for (const Case& c : cases) EXPECT_EQ(World::BlockingTypes(c.mover, c.other), c.blocks) << c.mover << " " << c.other;

  // The whole table: every pair of types it does not name is not blocked.
  const std::map<int32_t, std::set<int32_t>> table = {
      {kObjectPlayer,
       {kObjectDoor, kObjectATM, kObjectLiftButton, kObjectTerminal, kObjectTurret, kObjectDeco, kObjectJake,
        kObjectCeilingTurret, kObjectShield, kObjectSwitch, kObjectHealthStation}},
      {kObjectPlayerShip,
       {kObjectDoor, kObjectGuardian, kObjectTurret, kObjectEnemyBase, kObjectDeco, kObjectJake, kObjectGate,
        kObjectCeilingTurret, kObjectShield, kObjectSwitch}},
      {kObjectJake, {kObjectPlayer}},
  };
  // Every pair from -1 to 32 is checked, so any type outside the table's rows must block nothing.
  for (int32_t mover = -1; mover <= 32; ++mover)
    for (int32_t other = -1; other <= 32; ++other) {
      // Blocks only when the mover has a row and other is in that row.
      const bool blocks = table.count(mover) == 1 && table.at(mover).count(other) == 1;
      EXPECT_EQ(World::BlockingTypes(mover, other), blocks) << mover << " " << other;
    }
}

TEST(WorldMovement, ContactRuleHoldsInEitherOrder) {
  struct Case {
    int32_t a, b;
    bool contact;
  };
  const Case cases[] = {
      {kObjectPlayer, kObjectTrigger, true},        {kObjectTrigger, kObjectPlayer, true},
      {kObjectPlayerShip, kObjectFighter, true},    {kObjectPlayerShot, kObjectLaserBot, true},
      {kObjectPlayerShot, kObjectPlayer, false},    {kObjectEnemyShot, kObjectPlayerShip, true},
      {kObjectDeco, kObjectEnemyShot, true},        {kObjectEnemyShot, kObjectGuardian, false},
      {kObjectPlayer, kObjectDoor, false},          {kObjectGuardian, kObjectFighter, false},
      {-3, kObjectPlayer, false},
  };
  for (const Case& c : cases) EXPECT_EQ(World::ContactTypes(c.a, c.b), c.contact) << c.a << " " << c.b;

  // The whole table, first type -> second types; every pair it does not name in either order has
  // no contact.
  const std::set<int32_t> metOnTheWay = {kObjectGuardian, kObjectTrigger, kObjectFighter};
  const std::map<int32_t, std::set<int32_t>> table = {
      {kObjectPlayer, metOnTheWay},
      {kObjectPlayerShip, metOnTheWay},
      {kObjectPlayerShot,
       {kObjectDoor, kObjectGuardian, kObjectTurret, kObjectEnemyBase, kObjectDeco, kObjectGate, kObjectFighter,
        kObjectLaserBot, kObjectCeilingTurret}},
      {kObjectEnemyShot,
       {kObjectPlayer, kObjectPlayerShip, kObjectDoor, kObjectTurret, kObjectDeco, kObjectCeilingTurret}},
  };
  // True when the table lists second under first; a pair counts if named either way round.
  auto named = [&](int32_t first, int32_t second) {
    return table.count(first) == 1 && table.at(first).count(second) == 1;
  };
  for (int32_t a = -1; a <= 32; ++a)
    for (int32_t b = -1; b <= 32; ++b)
      EXPECT_EQ(World::ContactTypes(a, b), named(a, b) || named(b, a)) << a << " " << b;
}

TEST(WorldMovement, ABlockingObjectStopsTheMoverAndRaisesTheContact) {
  World world;
  Contacts contacts;
  world.SetGameHooks(&contacts);
  // Player box x 0.95..1.05; door box 1.25..1.35, 0.2 away.
  Probe* player = AddMover(world, Vec3(1.0f, 1.0f, 0.5f), kObjectPlayer);
  Probe* door = AddMover(world, Vec3(1.3f, 1.0f, 0.5f), kObjectDoor);
  Probe* shot = AddProbe(world, kObjectDoor, Vec3(0.7f, 1.0f, 0.5f), nullptr, true);  // free: never blocks
  shot->SetBox(0.1f, 0.1f);
  // A move of 0.5 would pass through the door, so it is blocked and false returned.
  EXPECT_FALSE(world.MoveObject(player, Vec3(0.5f, 0.0f, 0.0f)));
  // The mover stops before the door's box; at 1.2 its right edge would meet the door's left.
  EXPECT_LT(player->GetX(), 1.3f - 0.1f);
  ASSERT_FALSE(contacts.pairs.empty());
  // The contact names the mover first and the blocker second.
  EXPECT_EQ(contacts.pairs[0].first, player);
  EXPECT_EQ(contacts.pairs[0].second, door);
  contacts.pairs.clear();
  // Put back at x 1.0 for the move the other way.
  player->SetPosition(Vec3(1.0f, 1.0f, 0.5f));
  // Moving -0.25 to 0.75 puts the box over the free door-type probe at 0.7, yet the move is clear.
  EXPECT_TRUE(world.MoveObject(player, Vec3(-0.25f, 0.0f, 0.0f)));
  // No contact either, as player and door are not a contact pair.
  EXPECT_TRUE(contacts.pairs.empty());
}

TEST(WorldMovement, FloorHeightUnderPrefersTheNearestSurfaceNotFarAboveTheFeet) {
  World world;
  // Two blocks in one tile: one topped at 0, one spanning 1.0 to 1.4.
  PutBlock(world, 2, 2, Block(0.0f, -1.0f, kShapeSquare));
  PutBlock(world, 2, 2, Block(1.4f, 1.0f, kShapeSquare));
  Probe* walker = AddProbe(world, kObjectPlayer, Vec3(2.5f, 2.5f, 1.0f));
  // Feet at 1.0: the surface at 1.4 is 0.4 above them and is still taken as the floor.
  EXPECT_FLOAT_EQ(world.FloorHeightUnder(*walker), 1.4f);
  walker->SetPosition(Vec3(2.5f, 2.5f, 0.8f));
  // Feet at 0.8: 1.4 is 0.6 above, too far, so the lower top at 0 is taken.
  EXPECT_FLOAT_EQ(world.FloorHeightUnder(*walker), 0.0f);
  // FloorHeightAt, which takes a point instead of an object, still answers 1.4 at that height.
  EXPECT_FLOAT_EQ(world.FloorHeightAt(Vec3(2.5f, 2.5f, 0.8f)), 1.4f);
  // Block 1, the one topped at 1.4, is marked not walkable.
  world.FindSector(0, 0)->tiles.EditCell(2, 2)->EditBlock(1)->flags = kBlockNotWalkable;
  walker->SetPosition(Vec3(2.5f, 2.5f, 1.0f));
  // A block that is not walkable is no floor, even at the near height.
  EXPECT_FLOAT_EQ(world.FloorHeightUnder(*walker), 0.0f);
  EXPECT_FLOAT_EQ(world.FloorHeightAt(Vec3(40.5f, 2.5f, 3.0f)), 0.0f);  // no sector there
}

TEST(WorldMovement, ADisplacementThatIsNotANumberMovesNothing) {
  World world;
  Probe* probe = AddMover(world, Vec3(1.0f, 1.0f, 1.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN or either infinity in any single component.
  for (const Vec3& bad : {Vec3(nan, 0, 0), Vec3(0, inf, 0), Vec3(0, 0, -inf)}) {
    EXPECT_FALSE(world.MoveObject(probe, bad));
    // The position is untouched and false returned.
    EXPECT_EQ(probe->GetPosition(), Vec3(1.0f, 1.0f, 1.0f));
  }
  EXPECT_TRUE(probe->events.empty());
}

TEST(WorldMovement, AnOverlongMoveStopsAtTheStepCap) {
  World world;
  Probe* probe = AddMover(world, Vec3(1.0f, 1.0f, 1.0f));
  // Ten million units would be millions of steps; the move is cut off.
  EXPECT_FALSE(world.MoveObject(probe, Vec3(1.0e7f, 0.0f, 0.0f)));
  // The farthest one move may go.
  const float reach = movesteps::kMaxStepsPerMove * movesteps::kStep;
  EXPECT_LE(probe->GetX(), 1.0f + reach + 0.01f);
  // It still covers real distance and is not stopped at its start.
  EXPECT_GT(probe->GetX(), 1.0f + reach / 4);
}

TEST(WorldMovement, StepIndexSaturatesInsteadOfOverflowing) {
  // Truncates toward zero: 0.35 gives 3 steps, -0.35 gives -3.
  EXPECT_EQ(movesteps::StepIndex(0.35f), 3);
  EXPECT_EQ(movesteps::StepIndex(-0.35f), -3);
  // Large values pin at 2^30 either way instead of overflowing the conversion.
  EXPECT_EQ(movesteps::StepIndex(1.0e12f), 1 << 30);
  EXPECT_EQ(movesteps::StepIndex(-1.0e12f), -(1 << 30));
  EXPECT_EQ(movesteps::StepIndex(std::numeric_limits<float>::infinity()), 1 << 30);
  // NaN gives 0 steps.
  EXPECT_EQ(movesteps::StepIndex(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(WorldMovement, AFarAwayObjectMovesWithoutUndefinedConversions) {
  World world;
  // 3e9 lies beyond the int32 range, where tile coordinates saturate as the model tests show; the
  // move must leave the position finite.
  Probe* probe = AddMover(world, Vec3(3.0e9f, -3.0e9f, 1.0f));
  world.MoveObject(probe, Vec3(1.0e9f, 0.0f, 0.0f));
  EXPECT_TRUE(std::isfinite(probe->GetX()));
}
