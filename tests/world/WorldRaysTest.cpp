// Rays through the world: shot segments against blocks and the floor and ceiling planes, shot
// rays against object meshes, the player's pick, the enemies' line of sight and the editor's
// block pick. Tile geometry is built by the world's own geometry build.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/ObjectFactory.h"
#include "game/world/TileWalk.h"
#include "game/world/World.h"
#include "world/DynamicsTestSupport.h"

using dynamicstest::AddProbe;
using dynamicstest::BoxMesh;
using dynamicstest::MeshEngine;
using dynamicstest::Probe;
using dynamicstest::PutBlock;
using dynamicstest::TexturedBlock;

namespace {

class WorldRays : public ::testing::Test {
 protected:
  WorldRays() {
    engine_.AddMesh("Cube", BoxMesh(0.25f));
    world_.SetEngine(&engine_);
  }

  void Build() { world_.BuildGeometry(NullRenderer::Instance()); }

  // An interactive object with the cube mesh (0.5 wide) at a position.
  Probe* AddCube(const Vec3& position, int32_t type = kObjectTerminal, float range = 1.0f) {
    Probe* probe = AddProbe(world_, type, position);
    probe->meshName = "Cube";
    probe->localBox.Set(-0.25f, -0.25f, -0.25f, 0.5f, 0.5f, 0.5f);
    probe->interactive = 1;
    probe->interactionRange = range;
    return probe;
  }

  MeshEngine engine_;
  World world_;
};

}  // namespace

TEST_F(WorldRays, ShotSegmentMeetsTheWestFaceOfASquare) {
  PutBlock(world_, 6, 5, TexturedBlock(1.0f, 0.0f, kShapeSquare));
  Build();
  Vec3 hit;
  Vec3 normal;
  ASSERT_TRUE(world_.SegmentHitsBlocks(Vec3(5.5f, 5.5f, 0.5f), Vec3(6.3f, 5.5f, 0.5f), hit, normal));
  EXPECT_NEAR(hit.x, 6.0f, 1e-5f);
  EXPECT_NEAR(hit.z, 0.5f, 1e-5f);
  EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(normal.y, 0.0f, 1e-5f);
  EXPECT_FALSE(world_.SegmentHitsBlocks(Vec3(5.5f, 5.5f, 0.5f), Vec3(5.9f, 5.5f, 0.5f), hit, normal));
}

TEST_F(WorldRays, FloorAndCeilingPlanesCountOnlyOnTheSegment) {
  struct Case {
    Vec3 start, end;
    bool hits;
    float normalZ;
  };
  const Case cases[] = {
      {{5.5f, 5.5f, 0.0f}, {6.5f, 5.5f, -21.0f}, true, 1.0f},        // descends through the floor
      {{5.5f, 5.5f, 0.0f}, {5.5f, 5.5f, -21.0f}, true, 1.0f},        // straight down: the start tile only
      {{5.5f, 5.5f, 0.0f}, {5.5f, 5.5f, 21.0f}, true, -1.0f},        // straight up into the ceiling
      {{5.5f, 5.5f, 0.0f}, {5.5f, 5.5f, 5.0f}, false, 0.0f},         // straight up, short of the ceiling
      {{5.5f, 5.5f, 0.0f}, {5.5001f, 5.5f, 10.0f}, false, 0.0f},     // the floor lies behind the start
      {{1.5f, 0.5f, 18.0f}, {2.5f, 0.5f, 19.9f}, false, 0.0f},       // the ceiling lies beyond the end
      {{5.5f, 5.5f, 0.0f}, {5.5f, 5.5f, 0.0f}, false, 0.0f},         // no extent at all
  };
  for (const Case& c : cases) {
    Vec3 hit;
    Vec3 normal;
    const bool hits = world_.SegmentHitsBlocks(c.start, c.end, hit, normal);
    EXPECT_EQ(hits, c.hits) << c.end.x << " " << c.end.z;
    if (hits && c.hits) {
      EXPECT_FLOAT_EQ(normal.z, c.normalZ);
      EXPECT_NEAR(std::fabs(hit.z), 20.0f, 1e-4f);
    }
  }
}

TEST_F(WorldRays, AVerticalSegmentMeetsTheBlockOfItsStartTile) {
  PutBlock(world_, 4, 4, TexturedBlock(1.0f, 0.0f, kShapeSquare));
  Build();
  Vec3 hit;
  Vec3 normal;
  ASSERT_TRUE(world_.SegmentHitsBlocks(Vec3(4.5f, 4.5f, 3.0f), Vec3(4.5f, 4.5f, -3.0f), hit, normal));
  EXPECT_NEAR(hit.z, 1.0f, 1e-5f);
  EXPECT_NEAR(normal.z, 1.0f, 1e-5f);
}

TEST(TileWalk, VisitsTheTilesALineCrossesInOrder) {
  TileWalk walk(0, 0, Vec3(0.5f, 0.5f, 0.0f), Vec3(2.0f, 1.0f, 0.0f), 2.3f);
  std::vector<std::pair<int64_t, int64_t>> tiles{{walk.TileX(), walk.TileY()}};
  while (walk.Advance()) tiles.emplace_back(walk.TileX(), walk.TileY());
  ASSERT_GE(tiles.size(), 4u);
  const std::vector<std::pair<int64_t, int64_t>> first = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
  EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>(tiles.begin(), tiles.begin() + 4)), first);
  EXPECT_LE(tiles.size(), 8u);  // no farther than the limit and its margin

  TileWalk still(3, 3, Vec3(3.5f, 3.5f, 0.0f), Vec3(0.0f, 0.0f, -1.0f), 5.0f);
  EXPECT_FALSE(still.Advance());
  TileWalk endless(3, 3, Vec3(3.5f, 3.5f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), std::nanf(""));
  EXPECT_FALSE(endless.Advance());
}

TEST_F(WorldRays, PickTakesTheInteractiveObjectWithinItsRange) {
  Probe* player = AddCube(Vec3(2.0f, 2.0f, 1.0f), kObjectPlayer, 50.0f);
  Probe* near = AddCube(Vec3(2.9f, 2.0f, 1.0f));   // 0.9 away, range 1
  const Vec3 eye(2.0f, 2.0f, 1.0f);
  EXPECT_EQ(world_.PickObject(eye, Vec3(1.0f, 0.0f, 0.0f), 1.0f, player), near);
  near->SetPosition(Vec3(3.1f, 2.0f, 1.0f));        // 1.1 away
  EXPECT_EQ(world_.PickObject(eye, Vec3(1.0f, 0.0f, 0.0f), 1.0f, player), nullptr);
  // Without the player ignored the line starts inside the player's cube, whose faces look away.
  near->SetPosition(Vec3(2.9f, 2.0f, 1.0f));
  near->interactive = 0;
  EXPECT_EQ(world_.PickObject(eye, Vec3(1.0f, 0.0f, 0.0f), 1.0f, player), nullptr);
  near->interactive = 1;
  EXPECT_EQ(world_.PickObject(eye, Vec3(-1.0f, 0.0f, 0.0f), 1.0f, player), nullptr);  // behind
}

TEST_F(WorldRays, PickTakesTheNearestAndABlockHidesWhatLiesBehindIt) {
  Probe* far = AddCube(Vec3(3.9f, 2.5f, 0.5f), kObjectTerminal, 2.0f);
  Probe* near = AddCube(Vec3(3.5f, 2.5f, 0.5f), kObjectTerminal, 2.0f);
  (void)far;
  const Vec3 eye(2.5f, 2.5f, 0.5f);
  EXPECT_EQ(world_.PickObject(eye, Vec3(1.0f, 0.0f, 0.0f), 2.0f, nullptr), near);
  // A Walls block on tile 3 whose west face, at x 3, stands between the eye and the objects.
  Block wall(1.0f, 0.0f, kShapeWalls);
  wall.wallSections[kWallWest] = "Wall";
  PutBlock(world_, 3, 2, wall);
  Build();
  EXPECT_EQ(world_.PickObject(eye, Vec3(1.0f, 0.0f, 0.0f), 2.0f, nullptr), nullptr);
  // Seen from the other side the face looks away: the objects are picked again.
  EXPECT_EQ(world_.PickObject(Vec3(4.6f, 2.5f, 0.5f), Vec3(-1.0f, 0.0f, 0.0f), 2.0f, nullptr), far);
}

TEST_F(WorldRays, LineOfSightReachesAsFarAsThePlayersRange) {
  Probe* player = AddCube(Vec3(1.5f, 1.5f, 0.5f), kObjectPlayer, 50.0f);
  Probe* robot = AddProbe(world_, kObjectLaserBot, Vec3(1.5f, 1.5f, 0.5f));
  // The world bounds reach sector (0, 0) only; the robot looks from inside it.
  robot->SetPosition(Vec3(15.5f, 1.5f, 0.5f));
  player->SetPosition(Vec3(15.5f - 40.0f, 1.5f, 0.5f));
  world_.RehomeObjects();
  EXPECT_TRUE(world_.HasLineOfSight(*robot, player));
  player->SetPosition(Vec3(15.5f - 55.0f, 1.5f, 0.5f));
  world_.RehomeObjects();
  EXPECT_FALSE(world_.HasLineOfSight(*robot, player));
  EXPECT_FALSE(world_.HasLineOfSight(*robot, nullptr));
  player->SetPosition(Vec3(5.5f, 1.5f, 0.5f));
  world_.RehomeObjects();
  EXPECT_TRUE(world_.HasLineOfSight(*robot, player));
  PutBlock(world_, 10, 1, TexturedBlock(2.0f, 0.0f, kShapeSquare));
  Build();
  EXPECT_FALSE(world_.HasLineOfSight(*robot, player));
}

TEST_F(WorldRays, ShotRayHitsTheMeshWithinItsStepAndNotThroughABlock) {
  Probe* target = AddCube(Vec3(5.0f, 5.5f, 0.5f), kObjectTurret);
  target->interactive = 0;  // shots hit any object, usable or not
  Vec3 hit;
  Vec3 normal;
  EXPECT_EQ(world_.RayHitsObject(Vec3(4.0f, 5.5f, 0.5f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, nullptr, hit, normal), target);
  EXPECT_NEAR(hit.x, 4.75f, 1e-4f);
  EXPECT_NEAR(normal.x, -1.0f, 1e-4f);
  // Farther than one step from the start.
  EXPECT_EQ(world_.RayHitsObject(Vec3(3.5f, 5.5f, 0.5f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, nullptr, hit, normal),
            nullptr);
  EXPECT_EQ(world_.RayHitsObject(Vec3(4.0f, 5.5f, 0.5f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, target, hit, normal),
            nullptr);
  // An object without a mesh the engine knows is never hit.
  target->meshName = "Unknown";
  EXPECT_EQ(world_.RayHitsObject(Vec3(4.0f, 5.5f, 0.5f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, nullptr, hit, normal),
            nullptr);
  target->meshName = "Cube";
  Block wall(1.0f, 0.0f, kShapeWalls);
  wall.wallSections[kWallEast] = "Wall";
  PutBlock(world_, 3, 5, wall);  // its east face at x 4.0... behind the start
  Build();
  EXPECT_EQ(world_.RayHitsObject(Vec3(4.0f, 5.5f, 0.5f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, nullptr, hit, normal), target);
  Block west(1.0f, 0.0f, kShapeWalls);
  west.wallSections[kWallWest] = "Wall";
  PutBlock(world_, 4, 5, west);  // its west face at x 4.0, just ahead of a start at 3.9
  Build();
  EXPECT_EQ(world_.RayHitsObject(Vec3(3.9f, 5.5f, 0.5f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, nullptr, hit, normal),
            nullptr);
}

// Shot rays look only into the sectors whose objects' bounds they meet: an object reaching over
// a sector border is hit from the next sector, the nearest object wins across sectors, and an
// object the world moves is met where it went.
TEST_F(WorldRays, ShotRaysMeetObjectsAcrossSectorBordersAsAScanOfEverySectorWould) {
  engine_.AddMesh("Long", BoxMesh(2.0f));
  auto addLong = [&](const Vec3& position) {
    Probe* probe = AddProbe(world_, kObjectTurret, position);
    probe->meshName = "Long";
    probe->localBox.Set(-2.0f, -2.0f, -2.0f, 4.0f, 4.0f, 4.0f);
    return probe;
  };
  Probe* east = addLong(Vec3(15.5f, 5.5f, 0.5f));    // sector (0, 0), reaching to x 17.5 in (1, 0)
  Probe* west = addLong(Vec3(-0.5f, 34.5f, 0.5f));   // sector (-1, 2), reaching to x 1.5 in (0, 2)
  Probe* near = AddCube(Vec3(18.0f, 70.5f, 0.5f));   // sector (1, 4)
  Probe* far = AddCube(Vec3(14.0f, 70.5f, 0.5f));    // sector (0, 4), first in map order
  struct Case {
    const char* name;
    Vec3 start, direction;
    const GameObject* expected;
  } cases[] = {
      {"from (1, 0) into the overhang of (0, 0)", {17.0f, 1.0f, 0.5f}, {0.0f, 8.0f, 0.0f}, east},
      {"along (1, 0) past the overhang", {17.6f, 1.0f, 0.5f}, {0.0f, 8.0f, 0.0f}, nullptr},
      {"from (0, 1) into the overhang of (-1, 2)", {1.0f, 28.0f, 0.5f}, {0.0f, 8.0f, 0.0f}, west},
      {"along (0, 1) and (0, 2) past the overhang", {1.6f, 28.0f, 0.5f}, {0.0f, 8.0f, 0.0f}, nullptr},
      {"the nearer of two sectors' objects", {20.0f, 70.5f, 0.5f}, {-8.0f, 0.0f, 0.0f}, near},
      {"the other way round", {12.0f, 70.5f, 0.5f}, {8.0f, 0.0f, 0.0f}, far},
      {"short of both", {20.0f, 70.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}, nullptr},
  };
  for (const Case& c : cases) {
    Vec3 hit;
    Vec3 normal;
    EXPECT_EQ(world_.RayHitsObject(c.start, c.direction, 10.0f, nullptr, hit, normal), c.expected) << c.name;
  }
  // Moved by the world after the bounds were measured: met where it is now, in another sector.
  Vec3 hit;
  Vec3 normal;
  world_.SetObjectPosition(east, Vec3(15.5f, 25.5f, 0.5f));
  EXPECT_EQ(world_.RayHitsObject(Vec3(17.0f, 1.0f, 0.5f), Vec3(0.0f, 8.0f, 0.0f), 10.0f, nullptr, hit, normal), nullptr);
  EXPECT_EQ(world_.RayHitsObject(Vec3(17.0f, 21.0f, 0.5f), Vec3(0.0f, 8.0f, 0.0f), 10.0f, nullptr, hit, normal), east);
  world_.MoveObject(west, Vec3(0.0f, 10.0f, 0.0f));  // within its sector, out of the ray's old reach
  EXPECT_EQ(world_.RayHitsObject(Vec3(1.0f, 40.0f, 0.5f), Vec3(0.0f, 8.0f, 0.0f), 10.0f, nullptr, hit, normal), west);
  EXPECT_NEAR(hit.y, 42.5f, 1e-3f);  // the move goes in steps of a tenth
}

TEST_F(WorldRays, PickBlockTakesTheFirstBlockInListOrderOfTheFirstTileMet) {
  Block high = TexturedBlock(3.0f, 2.0f, kShapeSquare);
  Block low = TexturedBlock(1.0f, 0.0f, kShapeSquare);
  PutBlock(world_, 4, 3, low);
  PutBlock(world_, 4, 3, high);
  PutBlock(world_, 5, 3, TexturedBlock(1.0f, 0.0f, kShapeSquare));
  TilePos tile;
  int32_t index = -1;
  // Down through the high block's top first, then the low block's: the low one is listed first.
  ASSERT_TRUE(world_.PickBlock(Vec3(4.5f, 3.5f, 10.0f), Vec3(4.6f, 3.5f, -10.0f), tile, index));
  EXPECT_EQ(tile, (TilePos{0, 0, 4, 3}));
  EXPECT_EQ(index, 0);
  // Straight down beside them: the floor is reached; the tile under the crossing of z = 0.
  ASSERT_TRUE(world_.PickBlock(Vec3(8.5f, 8.5f, 10.0f), Vec3(8.5f, 8.5f, -30.0f), tile, index));
  EXPECT_EQ(tile, (TilePos{0, 0, 8, 8}));
  EXPECT_EQ(index, 0);
  // A line pointing away from the floor and ceiling meets nothing.
  EXPECT_FALSE(world_.PickBlock(Vec3(8.5f, 8.5f, 10.0f), Vec3(8.6f, 8.5f, 10.0f), tile, index));
}

TEST_F(WorldRays, PickBlockKeepsAFloorPointBeyondTheEndAndDropsOneBehindTheStart) {
  TilePos tile;
  int32_t index = -1;
  // Straight down, ending well above the floor: the floor below still counts.
  ASSERT_TRUE(world_.PickBlock(Vec3(8.5f, 8.5f, 10.0f), Vec3(8.5f, 8.5f, 5.0f), tile, index));
  EXPECT_EQ(tile, (TilePos{0, 0, 8, 8}));
  EXPECT_EQ(index, 0);
  // Sloping down and ending at -19 in tile (5, 5): the floor is met at x = 5.7 in that tile, and
  // the tile reported is the one under the crossing of z = 0, at x = 3.7.
  ASSERT_TRUE(world_.PickBlock(Vec3(5.5f, 5.5f, -18.0f), Vec3(5.6f, 5.5f, -19.0f), tile, index));
  EXPECT_EQ(tile, (TilePos{0, 0, 3, 5}));
  EXPECT_EQ(index, 0);
  // Rising from just above the floor: the floor point lies behind the start.
  EXPECT_FALSE(world_.PickBlock(Vec3(5.5f, 5.5f, -19.0f), Vec3(5.6f, 5.5f, -18.0f), tile, index));
}

TEST_F(WorldRays, QueriesThatAreNotNumbersFindNothing) {
  AddCube(Vec3(2.0f, 2.0f, 1.0f));
  const Vec3 nan(std::nanf(""), 0.0f, 0.0f);
  Vec3 hit;
  Vec3 normal;
  TilePos tile;
  int32_t index = 0;
  EXPECT_FALSE(world_.SegmentHitsBlocks(nan, Vec3(1, 1, 1), hit, normal));
  EXPECT_EQ(world_.PickObject(Vec3(1.5f, 2.0f, 1.0f), nan, 1.0f, nullptr), nullptr);
  EXPECT_EQ(world_.RayHitsObject(nan, Vec3(1, 0, 0), 1.0f, nullptr, hit, normal), nullptr);
  EXPECT_FALSE(world_.PickBlock(Vec3(1, 1, 1), nan, tile, index));
}
