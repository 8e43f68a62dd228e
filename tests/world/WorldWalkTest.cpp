// Walking over blocks: crossing tile edges onto matching blocks, ramps, fences, how far solid
// blocks reach into the walker, door crossings and the door block lookup.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "support/LogCapture.h"
#include "world/DynamicsTestSupport.h"

using dynamicstest::AddProbe;
using dynamicstest::Probe;
using dynamicstest::PutBlock;

namespace {

class WorldWalk : public ::testing::Test {
 protected:
  // A floor of Squares of top 0 over tiles (0..4, 0..4) and a walker 0.4 wide, 1.7 high on it.
  WorldWalk() {
    for (int32_t x = 0; x < 5; ++x)
      for (int32_t y = 0; y < 5; ++y) PutBlock(world_, x, y, Block(0.0f, -1.0f, kShapeSquare));
    walker_ = AddProbe(world_, kObjectPlayer, Vec3(1.5f, 1.5f, 0.0f));
    walker_->SetBox(0.4f, 1.7f);
  }

  Tile& TileOf(int32_t x, int32_t y) { return *world_.GetOrCreateSector(0, 0).tiles.EditCell(x, y); }

  // Walks and answers whether the walk ended normally.
  bool Walk(const Vec3& displacement) {
    doorFlag_ = 0;
    return world_.MoveWalker(walker_, displacement, doorFlag_, doorTile_);
  }

  World world_;
  Probe* walker_ = nullptr;
  uint8_t doorFlag_ = 0;
  TilePos doorTile_{-9, -9, -9, -9};
};

}  // namespace

TEST_F(WorldWalk, CrossesOntoABlockOfTheSameHeightButNotOntoANearOne) {
  EXPECT_TRUE(Walk(Vec3(1.0f, 0.0f, 0.0f)));
  EXPECT_NEAR(walker_->GetX(), 2.5f, 1e-4f);
  EXPECT_EQ(doorFlag_, 0);

  TileOf(3, 1).EditBlock(0)->top = 0.1f;
  EXPECT_TRUE(Walk(Vec3(1.0f, 0.0f, 0.0f)));
  EXPECT_LT(walker_->GetX() + 0.2f, 3.0f);  // the box stays out of tile 3
  EXPECT_GT(walker_->GetX(), 2.6f);
}

TEST_F(WorldWalk, WalksUpARampThatMeetsTheFloorEdgeToEdge) {
  TileOf(1, 2).blocks = {Block(1.0f, 0.0f, kShapeRampSN)};
  EXPECT_TRUE(Walk(Vec3(0.0f, 1.0f, 0.0f)));
  EXPECT_NEAR(walker_->GetY(), 2.5f, 1e-4f);
  EXPECT_NEAR(walker_->GetZ(), 0.5f, 1e-3f);  // halfway up the slope
}

TEST_F(WorldWalk, AFenceStopsTheWalkerOnlyAlongAWalledSide) {
  Block fence(1.0f, 0.0f, kShapeFence);
  fence.wallSections[kWallEast] = "Fence";
  TileOf(1, 1).blocks.insert(TileOf(1, 1).blocks.begin(), fence);
  EXPECT_TRUE(Walk(Vec3(1.0f, 0.0f, 0.0f)));
  EXPECT_LT(walker_->GetX() + 0.2f, 2.0f);

  TileOf(1, 1).EditBlock(0)->wallSections[kWallEast].clear();
  EXPECT_TRUE(Walk(Vec3(1.0f, 0.0f, 0.0f)));
  EXPECT_GT(walker_->GetX(), 2.0f);
}

// A door side is a crossing whatever its block names: where it leads is the caller's to find.
TEST_F(WorldWalk, WalkingIntoADoorSideReportsTheDoorTile) {
  for (const char* target : {"LEVEL2", ""}) {
    SCOPED_TRACE(target);
    walker_->SetPosition(Vec3(1.5f, 1.5f, 0.05f));
    Block door(2.0f, 0.0f, kShapeSquare);
    door.flags = kBlockDoorW;
    door.doorTarget = target;
    TileOf(2, 1).blocks = {Block(0.0f, -1.0f, kShapeSquare), door};
    doorTile_ = TilePos{-9, -9, -9, -9};
    // Along y as well: the walk ends at the door, where a wall would let the y motion go on
    // to 1.8.
    EXPECT_FALSE(Walk(Vec3(1.0f, 0.3f, 0.0f)));
    EXPECT_EQ(doorFlag_, 1);
    EXPECT_EQ(doorTile_, (TilePos{0, 0, 2, 1}));
    EXPECT_LT(walker_->GetY(), 1.75f);
    EXPECT_FLOAT_EQ(walker_->GetZ(), 0.05f);  // not set onto the floor
  }
}

TEST_F(WorldWalk, ASolidBlockWithoutADoorOnlyEndsTheMotionAlongItsAxis) {
  struct Case {
    uint32_t flags;
    const char* target;
  };
  // No door sides; a door side facing elsewhere.
  for (const Case& c : {Case{0, "LEVEL2"}, Case{kBlockDoorE, "LEVEL2"}}) {
    walker_->SetPosition(Vec3(1.5f, 1.5f, 0.0f));
    Block wall(2.0f, 0.0f, kShapeSquare);
    wall.flags = c.flags;
    wall.doorTarget = c.target;
    TileOf(2, 1).blocks = {Block(0.0f, -1.0f, kShapeSquare), wall};
    doorTile_ = TilePos{-9, -9, -9, -9};
    EXPECT_TRUE(Walk(Vec3(1.0f, 0.3f, 0.0f))) << c.flags;
    EXPECT_EQ(doorFlag_, 0);
    EXPECT_EQ(doorTile_, (TilePos{-9, -9, -9, -9}));
    EXPECT_LT(walker_->GetX() + 0.2f, 2.0f);
    EXPECT_NEAR(walker_->GetY(), 1.8f, 1e-4f);
  }
}

TEST_F(WorldWalk, SolidBlocksReachIntoTheWalkerOnlyByMoreThanThreeTenths) {
  BoundingBox box;
  box.Set(1.9f, 1.3f, 0.0f, 0.4f, 0.4f, 1.7f);  // the walker's box reaching into tile (2, 1)
  uint8_t door = 0;
  TilePos tile;
  TileOf(2, 1).blocks = {Block(0.0f, -1.0f, kShapeSquare), Block(0.25f, -1.0f, kShapeSquare)};
  EXPECT_FALSE(world_.WalkBlocked(walker_, box, door, 0, 0, tile));
  TileOf(2, 1).EditBlock(1)->top = 0.35f;
  EXPECT_TRUE(world_.WalkBlocked(walker_, box, door, 0, 0, tile));
  // A block overhead whose bottom is within 0.3 of the top of the box passes over it.
  TileOf(2, 1).blocks = {Block(0.0f, -1.0f, kShapeSquare), Block(3.0f, 1.45f, kShapeSquare)};
  EXPECT_FALSE(world_.WalkBlocked(walker_, box, door, 0, 0, tile));
  // Ramps never stop a walker by their volume.
  TileOf(2, 1).blocks = {Block(0.0f, -1.0f, kShapeSquare), Block(3.0f, 0.0f, kShapeRampNS)};
  EXPECT_FALSE(world_.WalkBlocked(walker_, box, door, 0, 0, tile));
}

TEST_F(WorldWalk, ADoorFlagIsReportedOnlyWithItsTile) {
  BoundingBox box;
  box.Set(1.9f, 1.3f, 0.0f, 0.4f, 0.4f, 1.7f);
  TileOf(2, 1).AddBlock(Block(2.0f, 0.0f, kShapeSquare));
  uint8_t door = 1;  // left set by a careless caller
  TilePos tile{-9, -9, -9, -9};
  EXPECT_TRUE(world_.WalkBlocked(walker_, box, door, 1, 0, tile));
  EXPECT_EQ(door, 0);
  EXPECT_EQ(tile, (TilePos{-9, -9, -9, -9}));
  TileOf(2, 1).EditBlock(1)->flags = kBlockDoorW;
  EXPECT_TRUE(world_.WalkBlocked(walker_, box, door, 1, 0, tile));
  EXPECT_EQ(door, 1);
  EXPECT_EQ(tile, (TilePos{0, 0, 2, 1}));
}

TEST_F(WorldWalk, AWalkerStandingOnNothingCannotLeaveItsTile) {
  LogCapture log;
  walker_->SetPosition(Vec3(1.5f, 1.5f, 5.0f));
  EXPECT_TRUE(Walk(Vec3(1.0f, 0.0f, 0.0f)));
  EXPECT_LT(walker_->GetX() + 0.2f, 2.0f);
  EXPECT_TRUE(log.Contains("Called FindBlockNextTo without a valid block!"));
}

TEST_F(WorldWalk, ADisplacementThatIsNotANumberMovesNothing) {
  EXPECT_TRUE(Walk(Vec3(std::nanf(""), 0.0f, 0.0f)));
  EXPECT_EQ(walker_->GetPosition(), Vec3(1.5f, 1.5f, 0.0f));
  EXPECT_EQ(doorFlag_, 0);
}

TEST_F(WorldWalk, FindDoorBlockByHeight) {
  Block low(2.0f, 0.0f, kShapeSquare);
  low.flags = kBlockDoorN;
  low.doorTarget = "LOW";
  Block high(3.0f, 1.2f, kShapeSquare);
  high.flags = kBlockDoorS;
  high.doorTarget = "HIGH,2";
  Block wall(5.0f, 3.0f, kShapeSquare);  // no door side
  wall.doorTarget = "WALL";
  Block unnamed(7.0f, 5.0f, kShapeSquare);  // a door side that names no world is a door block too
  unnamed.flags = kBlockDoorE;
  TileOf(3, 3).blocks = {Block(0.0f, -1.0f, kShapeSquare), low, high, wall, unnamed};
  const TilePos tile{0, 0, 3, 3};
  EXPECT_EQ(world_.FindDoorBlock(tile, -200.0f).doorTarget, "LOW");
  EXPECT_EQ(world_.FindDoorBlock(tile, 1.0f).doorTarget, "HIGH,2");
  EXPECT_EQ(world_.FindDoorBlock(tile, 3.0f).shape, kBlockNoShape);
  const Block found = world_.FindDoorBlock(tile, 5.2f);
  EXPECT_EQ(found.shape, kShapeSquare);
  EXPECT_EQ(found.bottom, 5.0f);
  EXPECT_TRUE(found.doorTarget.empty());
  const Block none = world_.FindDoorBlock(TilePos{7, 7, 0, 0}, -200.0f);
  EXPECT_EQ(none.shape, kBlockNoShape);
  EXPECT_TRUE(none.doorTarget.empty());
  EXPECT_EQ(world_.FindDoorBlock(tile, 9.0f).shape, kBlockNoShape);
}

TEST_F(WorldWalk, FindBlockNextToMatchesTheFacingEdge) {
  const Block stood(0.0f, -1.0f, kShapeSquare);
  Tile next;
  next.AddBlock(Block(1.0f, 0.0f, kShapeRampNS));  // north edge at 1: no match going +y
  next.AddBlock(Block(1.0f, 0.0f, kShapeRampSN));  // north edge at 0
  EXPECT_EQ(next.FindBlockNextTo(stood, 0, 1), &next.blocks[1]);
  EXPECT_EQ(next.FindBlockNextTo(stood, 0, -1), &next.blocks[0]);  // going -y the NS ramp's low south edge
  next.blocks[1].flags = kBlockNotWalkable;
  EXPECT_EQ(next.FindBlockNextTo(stood, 0, 1), nullptr);
}

namespace {

// The four step directions of a walk from the middle of tile (2, 2): the displacement, the tile
// entered, the door side entered through, and the fence sides that stop the step in the tile
// left and in the tile entered.
struct StepCase {
  const char* name;
  Vec3 displacement;
  int32_t enteredX, enteredY;
  uint32_t doorSide;
  int fenceLeft, fenceEntered;
};
const StepCase kSteps[] = {
    {"+x", Vec3(1.0f, 0.0f, 0.0f), 3, 2, kBlockDoorW, kWallEast, kWallWest},
    {"-x", Vec3(-1.0f, 0.0f, 0.0f), 1, 2, kBlockDoorE, kWallWest, kWallEast},
    {"+y", Vec3(0.0f, 1.0f, 0.0f), 2, 3, kBlockDoorN, kWallSouth, kWallNorth},
    {"-y", Vec3(0.0f, -1.0f, 0.0f), 2, 1, kBlockDoorS, kWallNorth, kWallSouth},
};

// Whether the walker ended in the tile entered rather than short of it.
bool Crossed(const Probe& walker, const StepCase& step) {
  return WorldToTilePos(walker.GetPosition()) == (TilePos{0, 0, step.enteredX, step.enteredY});
}

}  // namespace

TEST_F(WorldWalk, EachStepDirectionEntersADoorBlockThroughItsOwnSide) {
  for (const StepCase& step : kSteps)
    for (uint32_t side : {kBlockDoorN, kBlockDoorE, kBlockDoorS, kBlockDoorW}) {
      SCOPED_TRACE(std::string(step.name) + " into door side " + std::to_string(side));
      Block door(2.0f, 0.0f, kShapeSquare);
      door.flags = side;
      door.doorTarget = "ROOM";
      TileOf(step.enteredX, step.enteredY).blocks = {Block(0.0f, -1.0f, kShapeSquare), door};
      walker_->SetPosition(Vec3(2.5f, 2.5f, 0.05f));
      doorTile_ = TilePos{-9, -9, -9, -9};
      const bool entersDoor = side == step.doorSide;
      EXPECT_EQ(Walk(step.displacement), !entersDoor);
      EXPECT_EQ(doorFlag_, entersDoor ? 1 : 0);
      EXPECT_EQ(doorTile_, entersDoor ? (TilePos{0, 0, step.enteredX, step.enteredY}) : (TilePos{-9, -9, -9, -9}));
      EXPECT_FALSE(Crossed(*walker_, step));
      TileOf(step.enteredX, step.enteredY).blocks = {Block(0.0f, -1.0f, kShapeSquare)};
    }
}

TEST_F(WorldWalk, AFenceStopsAStepByItsSideInTheTileLeftOrTheOppositeSideInTheTileEntered) {
  for (const StepCase& step : kSteps)
    for (bool inTileLeft : {true, false})
      for (int side : {kWallNorth, kWallEast, kWallSouth, kWallWest}) {
        SCOPED_TRACE(std::string(step.name) + (inTileLeft ? " fence left, side " : " fence entered, side ") +
                     std::to_string(side));
        Block fence(1.0f, 0.0f, kShapeFence);
        fence.wallSections[side] = "Fence";
        Tile& tile = inTileLeft ? TileOf(2, 2) : TileOf(step.enteredX, step.enteredY);
        tile.AddBlock(fence);
        walker_->SetPosition(Vec3(2.5f, 2.5f, 0.0f));
        EXPECT_TRUE(Walk(step.displacement));
        const bool stops = side == (inTileLeft ? step.fenceLeft : step.fenceEntered);
        EXPECT_EQ(Crossed(*walker_, step), !stops);
        tile.blocks.pop_back();
      }
}

TEST_F(WorldWalk, OnlyWalkSolidShapesStopAWalkerByTheirVolume) {
  const std::set<int32_t> walkSolid = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 21};
  BoundingBox box;
  box.Set(1.9f, 1.3f, 0.0f, 0.4f, 0.4f, 1.7f);  // the walker's box reaching into tile (2, 1)
  for (int32_t shape = -1; shape <= kBlockShapeCount; ++shape) {
    TileOf(2, 1).blocks = {Block(0.0f, -1.0f, kShapeSquare), Block(1.0f, 0.0f, shape)};
    uint8_t door = 0;
    TilePos tile;
    EXPECT_EQ(world_.WalkBlocked(walker_, box, door, 0, 0, tile), walkSolid.count(shape) == 1) << shape;
  }
}

TEST_F(WorldWalk, AWalkerStandsOnASurfaceUpTo051AboveItsFeetOrLessThan071Below) {
  // Floors of walls blocks: a surface at 0 that never stops a walker by its volume.
  TileOf(2, 2).blocks = {Block(1.0f, 0.0f, kShapeWalls)};
  TileOf(3, 2).blocks = {Block(1.0f, 0.0f, kShapeWalls)};
  LogCapture log;
  for (const auto& [feet, stands] : {std::pair{-0.51f, true}, {-0.53f, false}, {0.7f, true}, {0.72f, false}}) {
    walker_->SetPosition(Vec3(2.5f, 2.5f, feet));
    EXPECT_TRUE(Walk(kSteps[0].displacement));
    EXPECT_EQ(Crossed(*walker_, kSteps[0]), stands) << feet;  // standing on nothing, it cannot leave its tile
  }
}

TEST_F(WorldWalk, CornerAndTinyPyramidsCannotBeSteppedOnto) {
  // A pyramid has no corner heights, so its edges meet those of every other shape without any;
  // of those, the corner pyramids and the tiny pyramid are refused.
  const Block stood(1.0f, 0.0f, kShapePyramid);
  for (int32_t shape : {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 19}) {
    TileOf(2, 1).blocks = {Block(1.0f, 0.0f, shape)};
    const bool refused = (shape >= 10 && shape <= 13) || shape == 19;
    EXPECT_EQ(world_.StepAllowed(*walker_, TilePos{0, 0, 1, 1}, &stood, TilePos{0, 0, 2, 1}, 1, 0), !refused) << shape;
  }
}

TEST(WalkEdges, AStepMeetsTheEdgeOfTheBlockStoodOnWithTheFacingEdgeOfTheNext) {
  // Corner heights 0 = (x0, y0), 1 = (x1, y0), 2 = (x0, y1), 3 = (x1, y1) of the ramps with top 1
  // and bottom 0, and per step direction the corners of the edge left and of the edge entered.
  const std::map<int32_t, std::array<float, 4>> corners = {
      {kShapeRampNS, {1, 1, 0, 0}}, {kShapeRampEW, {1, 0, 1, 0}}, {kShapeRampSN, {0, 0, 1, 1}}, {kShapeRampWE, {0, 1, 0, 1}}};
  const struct {
    int32_t dx, dy;
    int leaving[2], entering[2];
  } edges[] = {{1, 0, {1, 3}, {0, 2}}, {-1, 0, {0, 2}, {1, 3}}, {0, 1, {2, 3}, {0, 1}}, {0, -1, {0, 1}, {2, 3}}};
  for (const auto& edge : edges)
    for (const auto& [stoodShape, s] : corners)
      for (const auto& [nextShape, n] : corners) {
        Tile next;
        next.AddBlock(Block(1.0f, 0.0f, nextShape));
        const bool meets = s[edge.leaving[0]] == n[edge.entering[0]] && s[edge.leaving[1]] == n[edge.entering[1]];
        EXPECT_EQ(next.FindBlockNextTo(Block(1.0f, 0.0f, stoodShape), edge.dx, edge.dy) != nullptr, meets)
            << "step " << edge.dx << "," << edge.dy << " from shape " << stoodShape << " onto " << nextShape;
      }
}
