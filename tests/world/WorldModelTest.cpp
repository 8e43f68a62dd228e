// The world's model: tile addresses, tiles and grids, sectors, objects and their containers,
// extradata.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "game/world/objects/GameHooks.h"
#include "support/LogCapture.h"
#include "world/WorldTestSupport.h"

using worldtest::PlainObject;

namespace {

// ---------------------------------------------------------------- tile addresses

struct TilePosCase {
  // World x and y to convert; the loop below adds the same z to every case.
  float x;
  float y;
  // Address in the order sectorX, sectorY, tileX, tileY, the order the far-value checks below read
  // by name.
  TilePos expected;
};

TEST(WorldToTilePos, TruncatesAndStepsNegativesDown) {
  // A coordinate is truncated toward zero and, when negative, one more is taken off, so whole
  // negatives step down too: -0.5 gives 0 then -1 (sector -1, tile 15), -1.0 gives -2 (tile 14),
  // -16.0 gives -17 (sector -2, tile 15). The sector is the coordinate shifted right by four and
  // the tile its low four bits: 40.5 gives 40, sector 2, tile 8; -3.2 gives -4, sector -1, tile
  // 12.
  const TilePosCase cases[] = {
      {-0.5f, 3.25f, {-1, 0, 15, 3}},
      {-1.0f, 0.0f, {-1, 0, 14, 0}},
      {16.0f, -16.0f, {1, -2, 0, 15}},
      {15.999f, 0.0f, {0, 0, 15, 0}},
      {0.0f, 0.0f, {0, 0, 0, 0}},
      {-16.0f, 0.0f, {-2, 0, 15, 0}},
      {40.5f, -3.2f, {2, -1, 8, 12}},
  };
  for (const TilePosCase& c : cases) {
    // z takes no part in the address; the streamed x and y name the failing case.
    EXPECT_EQ(WorldToTilePos(Vec3(c.x, c.y, 7.0f)), c.expected) << c.x << "," << c.y;
  }
}

TEST(WorldToTilePos, SaturatesOutOfRangeValues) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each value maps to one int32 tile coordinate: anything beyond the int32 range, either infinity
  // included, pins to the nearer end, NaN gives 0, -2^31 stays at kMin instead of stepping down
  // past it, and 2147483520, the largest float below 2^31, comes through exact.
  struct Case {
    float value;
    int32_t expected;
  } cases[] = {
      {1.0e20f, kMax}, {-1.0e20f, kMin}, {inf, kMax},   {-inf, kMin},
      {nan, 0},        {2147483648.0f, kMax}, {-2147483648.0f, kMin}, {2147483520.0f, 2147483520},
  };
  for (const Case& c : cases) EXPECT_EQ(WorldToTileCoordinate(c.value), c.expected) << c.value;
  // Sector and tile come from the saturated coordinates: kMax shifts to kMax >> 4 with tile 15,
  // its low four bits, and kMin to kMin >> 4 with tile 0, so no overflow reaches the address.
  const TilePos far = WorldToTilePos(Vec3(1.0e30f, -1.0e30f, 0.0f));
  EXPECT_EQ(far.sectorX, kMax >> 4);
  EXPECT_EQ(far.tileX, 15);
  EXPECT_EQ(far.sectorY, kMin >> 4);
  EXPECT_EQ(far.tileY, 0);
}

TEST(GridToTilePos, FloorsNegativeTiles) {
  // Whole tile numbers are floored with no extra step: -16 is sector -1, tile 0, unlike the world
  // value -16.0, which lands in sector -2; -1 is sector -1, tile 15, and 31 is sector 1, tile 15.
  EXPECT_EQ(GridToTilePos(-1, -16), (TilePos{-1, -1, 15, 0}));
  EXPECT_EQ(GridToTilePos(17, 31), (TilePos{1, 1, 1, 15}));
  EXPECT_EQ(GridToTilePos(-17, 0), (TilePos{-2, 0, 15, 0}));
}

// ---------------------------------------------------------------- tiles and grids

TEST(Tile, BlocksBeyondTheListAreNeutralAndReadOnly) {
  Tile tile;
  tile.AddBlock(Block(1, 0, 0));
  // AddBlock hands back the new block's index, here 1, behind the first.
  EXPECT_EQ(tile.AddBlock(Block(2, 1, 6)), 1);
  // An index past the end removes nothing; both blocks stay.
  EXPECT_EQ(tile.RemoveBlock(5), 5);
  EXPECT_EQ(tile.BlockCount(), 2);
  // GetBlock gives a const reference, so the neutral block handed out for indices past the end is
  // read-only at compile time.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(tile.GetBlock(0))>>,
                "a shared empty block must not be writable");
  // Past the end a read yields the neutral block with top 0 and shape -1.
  EXPECT_EQ(tile.GetBlock(7), Block(0, 0, -1));
  // EditBlock gives a pointer that is null past the end, so writes reach only real entries.
  EXPECT_EQ(tile.EditBlock(7), nullptr);
  tile.EditBlock(1)->doorTarget = "WORLD2";
  EXPECT_EQ(tile.GetBlock(1).doorTarget, "WORLD2");
  // Removing index 0 shifts the later block down: index 0 now holds the shape-6 block.
  EXPECT_EQ(tile.RemoveBlock(0), 1);
  EXPECT_EQ(tile.GetBlock(0).shape, 6);
}

// One-block tile whose top value marks where a read came from.
Tile TileWithBlock(float top) {
  Tile tile;
  tile.AddBlock(Block(top, 0, 0));
  return tile;
}

TEST(TileGrid, OutsideReadsTheDefaultAndWrapsWhenAsked) {
  TileGrid grid;
  // The default is set before Create; cells never written read as its single top-3 block.
  grid.SetDefault(TileWithBlock(3));
  grid.Create(16, 16);
  grid.EditCell(15, 0)->AddBlock(Block(9, 0, 0));
  // Without wrapping, x -1 lies outside and reads the default.
  EXPECT_EQ(grid.GetCell(-1, 0).BlockCount(), 1);
  EXPECT_EQ(grid.GetCell(-1, 0).GetBlock(0).top, 3);
  // Cells outside cannot be written: EditCell and SetCell both give null.
  EXPECT_EQ(grid.EditCell(-1, 0), nullptr);
  EXPECT_EQ(grid.SetCell(16, 0, TileWithBlock(1)), nullptr);
  // Wrap x only; y stays bounded.
  grid.SetWrap(true, false);
  // Two blocks now: x -1 wraps to cell (15, 0), which began as the default's block and then got
  // the top-9 block.
  EXPECT_EQ(grid.GetCell(-1, 0).BlockCount(), 2);
  // Wrapped reads reach the very cell, not a copy: -1 and 31 both land on 15 in a 16-wide grid.
  EXPECT_EQ(&grid.GetCell(-1, 0), &grid.GetCell(15, 0));
  EXPECT_EQ(&grid.GetCell(31, 0), &grid.GetCell(15, 0));
  EXPECT_EQ(grid.EditCell(0, 16), nullptr);  // y does not wrap
}

TEST(TileGrid, ResizeKeepsTheCommonPartAndFillsTheRestWithTheDefault) {
  TileGrid grid;
  grid.Create(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) grid.SetCell(x, y, TileWithBlock(static_cast<float>(10 * x + y)));
  // Set after the cells are filled, so only the cells the resize adds take it.
  grid.SetDefault(TileWithBlock(-7));
  // Width grows to 4 and height shrinks to 2, so row 2 is dropped and column 3 is new.
  grid.Resize(4, 2);
  ASSERT_EQ(grid.Width(), 4);
  ASSERT_EQ(grid.Height(), 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(grid.GetCell(x, y).GetBlock(0).top, 10 * x + y) << x << "," << y;
  EXPECT_EQ(grid.GetCell(3, 0).GetBlock(0).top, -7);
  EXPECT_EQ(grid.GetCell(3, 1).GetBlock(0).top, -7);
  grid.Resize(0, 5);  // refused
  EXPECT_EQ(grid.Width(), 4);
}

TEST(TileGrid, ResizeKeepsFilledCellsThatWereNeverWritten) {
  TileGrid grid;
  grid.Create(2, 2);
  // Fill sets every cell without a write per cell; the resize must still carry those values.
  grid.Fill(TileWithBlock(4));
  grid.Resize(3, 3);
  EXPECT_EQ(grid.GetCell(1, 1).GetBlock(0).top, 4);
  // The added cell reads the default, here an empty tile since none was set.
  EXPECT_EQ(grid.GetCell(2, 2).BlockCount(), 0);
}

TEST(TileGrid, CopiesAreDeep) {
  TileGrid grid;
  grid.Create(2, 2);
  grid.EditCell(1, 1)->AddBlock(Block(1, 0, 0));
  // Copy construction; the edit on the copy must not reach the original's cell.
  TileGrid copy = grid;
  copy.EditCell(1, 1)->AddBlock(Block(2, 0, 0));
  EXPECT_EQ(grid.GetCell(1, 1).BlockCount(), 1);
  EXPECT_EQ(copy.GetCell(1, 1).BlockCount(), 2);
}

TEST(Sector, MadeByQueriesHoldsNoTileStorage) {
  World world;
  // Only the sector part of the address, (5, -3), selects the sector; the tile part (2, 2) plays
  // no role here.
  Sector& sector = world.GetOrCreateSector(TilePos{5, -3, 2, 2});
  EXPECT_EQ(sector.sectorX, 5);
  EXPECT_EQ(sector.sectorY, -3);
  EXPECT_EQ(sector.tiles.Width(), 16);
  // A fresh sector stores no cells; its 16-wide grid answers reads from the default.
  EXPECT_EQ(sector.tiles.StoredCellCount(), 0u);
  EXPECT_EQ(sector.tiles.GetCell(3, 3).BlockCount(), 0);
  // Reading does not store a cell; only the edit does.
  EXPECT_EQ(sector.tiles.StoredCellCount(), 0u);
  sector.tiles.EditCell(3, 3)->AddBlock(Block(1, 0, 0));
  EXPECT_EQ(sector.tiles.StoredCellCount(), 1u);
  EXPECT_TRUE(sector.tiles.IsStored(3, 3));
}

// ---------------------------------------------------------------- bounds, extradata

TEST(World, BoundsOfANewWorldHoldOnlySectorZero) {
  World world;
  // Sector (0, 0) is inside; its neighbours (1, 0) and (0, -1) are outside.
  EXPECT_FALSE(world.IsOutsideBounds(0, 0));
  EXPECT_TRUE(world.IsOutsideBounds(1, 0));
  EXPECT_TRUE(world.IsOutsideBounds(0, -1));
}

TEST(World, NewExtradataIdTakesTheFirstGap) {
  World world;
  // Ids 1, 2 and 4 are taken, leaving a gap at 3.
  for (int32_t id : {1, 2, 4}) world.SetExtradata(id, Extradata{id, 0, 0, 0.0f, "x"});
  EXPECT_EQ(world.NewExtradataId(), 3);
  // 5, not 3 again: the first call holds 3 for itself, yet reading id 3 still gives an empty
  // record.
  EXPECT_EQ(world.NewExtradataId(), 5);
  EXPECT_EQ(world.GetExtradata(3), Extradata());
  world.EraseExtradata(2);
  // Erasing an id never set changes nothing.
  world.EraseExtradata(99);
  // The freed 2 is now the lowest gap and is handed out before any higher id.
  EXPECT_EQ(world.NewExtradataId(), 2);
}

TEST(World, UnknownExtradataIsAnEmptyRecordNobodyCanChange) {
  World world;
  // GetExtradata returns a const reference, so the empty record served for unknown ids cannot be
  // changed through it.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(world.GetExtradata(1))>>,
                "the shared empty record must not be writable");
  EXPECT_EQ(world.GetExtradata(42), Extradata());
  // Unknown ids share one record: both calls return the same address.
  EXPECT_EQ(&world.GetExtradata(42), &world.GetExtradata(43));
}

// ---------------------------------------------------------------- objects

TEST(World, AddObjectMakesTheSectorUnderIt) {
  World world;
  // 40.5, -3.2 lies in sector (2, -1), as in the tile address cases; no sector existed there, so
  // AddObject creates it.
  GameObject* object = world.AddObject(PlainObject(kObjectDoor, Vec3(40.5f, -3.2f, 0)));
  const Sector* sector = world.FindSector(2, -1);
  ASSERT_NE(sector, nullptr);
  EXPECT_EQ(sector->objects, std::vector<GameObject*>{object});
  // A null object is refused and null returned.
  EXPECT_EQ(world.AddObject(nullptr), nullptr);
}

TEST(World, SetObjectPositionMovesBetweenSectorLists) {
  World world;
  world.AddObject(PlainObject(kObjectDoor, Vec3(17, 1, 0)));  // already in sector (1, 0)
  GameObject* object = world.AddObject(PlainObject(kObjectCard, Vec3(1, 1, 0)));
  // 15.5 is still in sector 0, so the list of (0, 0) keeps just this object.
  world.SetObjectPosition(object, Vec3(15.5f, 1, 0));
  EXPECT_EQ(world.FindSector(0, 0)->objects, std::vector<GameObject*>{object});
  // 16.5 crosses into sector (1, 0): the object leaves the list of (0, 0) and is appended after
  // the door there.
  world.SetObjectPosition(object, Vec3(16.5f, 1, 0));
  EXPECT_TRUE(world.FindSector(0, 0)->objects.empty());
  ASSERT_EQ(world.FindSector(1, 0)->objects.size(), 2u);
  EXPECT_EQ(world.FindSector(1, 0)->objects.back(), object);
  EXPECT_EQ(object->GetPosition(), Vec3(16.5f, 1, 0));
}

// Records removal callbacks and messages in order.
struct RemovalLog : GameHooks {
  // Shared with MessageRecorder, so callbacks and messages interleave in one sequence.
  std::vector<std::string> lines;
  void OnObjectRemoved(GameObject* object) override { lines.push_back("callback " + std::to_string(object->type)); }
};

class MessageRecorder : public GameObject {
 public:
  // The log is not owned and must outlive the object.
  MessageRecorder(int32_t type, RemovalLog* log) : GameObject(type, nullptr), log_(log) {}
  // Logs the message number, its own type and the sender's type if any, then passes the message on
  // to the base handler.
  void HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) override {
    log_->lines.push_back("message " + std::to_string(message) + " to " + std::to_string(type) +
                          (sender ? " from " + std::to_string(sender->type) : ""));
    GameObject::HandleEvent(message, a, b, sender);
  }

 private:
  RemovalLog* log_;
};

TEST(World, RemoveObjectCallsBackThenMessagesThenTellsTheOwner) {
  RemovalLog log;
  World world;
  world.SetGameHooks(&log);
  GameObject* base = world.AddObject(std::make_unique<MessageRecorder>(kObjectEnemyBase, &log));
  auto child = std::make_unique<MessageRecorder>(kObjectGuardian, &log);
  // The guardian is owned by the base, so its removal is forwarded there.
  child->SetOwner(base);
  // Added to the free set, not to a sector list.
  GameObject* guardian = world.AddFreeObject(std::move(child));
  EXPECT_TRUE(guardian->IsFree());
  world.RemoveObject(guardian);
  // 5 is the guardian's type and 15 the base's, as the log prints them: the hook callback comes
  // first, then message 1 to the removed object with no sender, then message 2 to the owner with
  // the removed object as sender.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"callback 5", "message 1 to 5", "message 2 to 15 from 5"}));
  EXPECT_TRUE(world.FreeObjects().empty());
  log.lines.clear();
  world.RemoveObject(base);  // no owner: nothing forwarded
  EXPECT_EQ(log.lines, (std::vector<std::string>{"callback 15", "message 1 to 15"}));
  // Both removals leave no object in any sector list.
  EXPECT_EQ(world.SectorObjectCount(), 0u);
}

TEST(World, ObjectsEnteringTheFreeSetCarryTheFreeFlag) {
  World world;
  GameObject* spawned = world.AddFreeObject(PlainObject(kObjectGuardian, Vec3(3, 3, 2)));
  // AddFreeObject sets the freeObject flag to 1 itself.
  EXPECT_EQ(spawned->freeObject, 1);
  ASSERT_EQ(world.FreeObjects().size(), 1u);
  // Free objects are not counted among sector objects.
  EXPECT_EQ(world.SectorObjectCount(), 0u);
  // Moving and detaching find it in the free set, not in a sector list.
  world.SetObjectPosition(spawned, Vec3(40, 40, 2));
  // The move updates the free object without making the sector under (40, 40).
  EXPECT_EQ(world.FindSector(2, 2), nullptr);
  // DetachObject hands ownership back to the caller and takes the object out of the free set.
  std::unique_ptr<GameObject> back = world.DetachObject(spawned);
  EXPECT_EQ(back.get(), spawned);
  EXPECT_TRUE(world.FreeObjects().empty());
  EXPECT_EQ(world.DetachObject(spawned), nullptr);  // no longer held: no double entry, no double free
}

TEST(World, RemovalFindsAnObjectThatMovedWithoutBeingRehomed) {
  World world;
  GameObject* object = world.AddObject(PlainObject(kObjectTurret, Vec3(1, 1, 0)));
  object->SetPosition(Vec3(40, 1, 0));  // as movement does between re-homings
  // RemoveObject still finds it in the list of (0, 0), where it was added, not under x 40.
  world.RemoveObject(object);
  EXPECT_TRUE(world.FindSector(0, 0)->objects.empty());
  EXPECT_EQ(world.SectorObjectCount(), 0u);
}

TEST(World, RemovingAnObjectTheWorldDoesNotHoldChangesNothing) {
  LogCapture capture;
  World world;
  auto stranger = PlainObject(kObjectCard, Vec3(0, 0, 0));
  // The world never held this object: removal logs under World::RemoveObject and leaves it alone,
  // so the unique_ptr still owns it.
  world.RemoveObject(stranger.get());
  EXPECT_TRUE(capture.Contains("World::RemoveObject"));
  EXPECT_EQ(world.DetachObject(stranger.get()), nullptr);
  // A null detach must simply return.
  world.DetachObject(nullptr);
}

TEST(World, DeletingAnObjectClearsPointersThatNameIt) {
  World world;
  GameObject* base = world.AddObject(PlainObject(kObjectEnemyBase, Vec3(1, 1, 0)));
  GameObject* guardian = world.AddFreeObject(PlainObject(kObjectGuardian, Vec3(1, 1, 2)));
  guardian->SetOwner(base);
  world.SetShip(base);
  // Removing the base deletes it and clears both the guardian's owner and the world's ship
  // pointer, which named it.
  world.RemoveObject(base);
  EXPECT_EQ(guardian->owner, nullptr);
  EXPECT_EQ(world.Ship(), nullptr);
  world.RemoveObject(guardian);  // would reach the deleted owner otherwise
}

TEST(World, FreeObjectsKeepTheOrderTheyCameIn) {
  World world;
  std::vector<GameObject*> added;
  // Twenty free shots in a row, enough for any reordering on removal to show.
  for (int i = 0; i < 20; ++i) added.push_back(world.AddFreeObject(PlainObject(kObjectPlayerShot, Vec3(i, 0, 0))));
  world.RemoveObject(added[3]);
  added.erase(added.begin() + 3);
  added.push_back(world.AddFreeObject(PlainObject(kObjectExplosion, Vec3(0, 0, 0))));
  std::vector<GameObject*> order;
  world.ForEachFreeObject([&](GameObject& object) { order.push_back(&object); });
  // The walk sees the survivors in arrival order with the explosion last, so removal from the
  // middle neither swaps nor reorders.
  EXPECT_EQ(order, added);
}

TEST(World, ObjectsAddedDuringAWalkWaitForItsEnd) {
  World world;
  world.AddObject(PlainObject(kObjectTurret, Vec3(1, 1, 0)));
  world.AddObject(PlainObject(kObjectTurret, Vec3(2, 1, 0)));
  int visited = 0;
  std::vector<GameObject*> spawned;
  // Two turrets in sector (0, 0) are walked; each visit adds three objects.
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    ++visited;
    // What a firing enemy does: a shot and a spawned enemy, plus one in a sector not yet there.
    spawned.push_back(world.AddFreeObject(PlainObject(kObjectEnemyShot, object.GetPosition())));
    spawned.push_back(world.AddObject(PlainObject(kObjectGuardian, object.GetPosition())));
    spawned.push_back(world.AddObject(PlainObject(kObjectFighter, Vec3(100, 100, 0))));
    // Additions wait: the free set stays empty during the walk.
    EXPECT_TRUE(world.FreeObjects().empty());
    // A waiting object already reports IsInWorld.
    EXPECT_TRUE(spawned.back()->IsInWorld());
  });
  // Objects added during the walk are not visited.
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(world.FreeObjects().size(), 2u);
  // Six: the two turrets, two guardians and two fighters.
  EXPECT_EQ(world.SectorObjectCount(), 6u);
  // The fighter at (100, 100) made sector (6, 6), 100 over 16 rounded down.
  ASSERT_NE(world.FindSector(6, 6), nullptr);
  // spawned holds shot, guardian and fighter for each visit, so [1] and [4] are the two guardians,
  // appended after the turrets.
  EXPECT_EQ(world.FindSector(0, 0)->objects[2], spawned[1]);  // in the order they were made
  EXPECT_EQ(world.FindSector(0, 0)->objects[3], spawned[4]);
}

TEST(World, ObjectsRemovedDuringAWalkAreSkippedAndDeletedAfterIt) {
  RemovalLog log;
  World world;
  world.SetGameHooks(&log);
  GameObject* a = world.AddObject(PlainObject(1, Vec3(1, 1, 0)));
  GameObject* b = world.AddObject(PlainObject(2, Vec3(2, 1, 0)));
  GameObject* c = world.AddObject(PlainObject(3, Vec3(3, 1, 0)));
  std::vector<int32_t> seen;
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    seen.push_back(object.type);
    if (&object == a) {
      world.RemoveObject(b);  // another one, ahead in the list
      world.RemoveObject(a);  // itself: it keeps running until the walk ends
      world.RemoveObject(a);  // twice: once only
      EXPECT_EQ(a->type, 1);
    }
  });
  // b, removed ahead of the walk, is skipped; c is still visited.
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 3}));
  // One callback per object, in the order the removals were asked for; the repeated removal of a
  // adds none.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"callback 2", "callback 1"}));
  // After the walk, a and b are gone from the list.
  EXPECT_EQ(world.FindSector(0, 0)->objects, std::vector<GameObject*>{c});
}

TEST(World, ObjectsMovedOrDetachedDuringAWalkLeaveNoHoles) {
  World world;
  GameObject* walker = world.AddObject(PlainObject(kObjectPlayer, Vec3(1, 1, 0)));
  GameObject* other = world.AddObject(PlainObject(kObjectCard, Vec3(2, 1, 0)));
  std::unique_ptr<GameObject> taken;
  int visits = 0;
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    ++visits;
    if (&object == walker) {
      world.SetObjectPosition(walker, Vec3(20, 1, 0));  // into sector (1, 0), ahead in the map
      taken = world.DetachObject(other);
    }
  });
  EXPECT_EQ(visits, 1);  // neither seen again nor the detached one seen at all
  EXPECT_TRUE(world.FindSector(0, 0)->objects.empty());
  // The walker ended up in the list of (1, 0); the detached object is held by taken.
  EXPECT_EQ(world.FindSector(1, 0)->objects, std::vector<GameObject*>{walker});
  EXPECT_EQ(taken.get(), other);
  EXPECT_FALSE(other->IsInWorld());
}

TEST(World, ClearIsRefusedWhileWalking) {
  LogCapture capture;
  World world;
  world.AddObject(PlainObject(kObjectCard, Vec3(1, 1, 0)));
  // Clear called from inside the walk is refused and logged.
  world.ForEachSectorObject([&](Sector&, GameObject&) { world.Clear(); });
  EXPECT_TRUE(capture.Contains("World::Clear"));
  // The object survives the refused Clear.
  EXPECT_EQ(world.SectorObjectCount(), 1u);
}

TEST(World, RehomeMovesObjectsToTheirSectorsInOrder) {
  World world;
  GameObject* a = world.AddObject(PlainObject(1, Vec3(1, 1, 0)));
  GameObject* b = world.AddObject(PlainObject(2, Vec3(2, 1, 0)));
  GameObject* c = world.AddObject(PlainObject(3, Vec3(17, 1, 0)));
  // SetPosition moves only the object; the sector lists stay stale until RehomeObjects.
  a->SetPosition(Vec3(18, 1, 0));
  c->SetPosition(Vec3(-3, 1, 0));
  // a goes to (1, 0), c to (-1, 0) since -3 steps down into sector -1, and b stays.
  world.RehomeObjects();
  EXPECT_EQ(world.FindSector(0, 0)->objects, std::vector<GameObject*>{b});
  EXPECT_EQ(world.FindSector(1, 0)->objects, std::vector<GameObject*>{a});
  EXPECT_EQ(world.FindSector(-1, 0)->objects, std::vector<GameObject*>{c});
  // Once re-homed, removal finds a in its new sector.
  world.RemoveObject(a);
  EXPECT_TRUE(world.FindSector(1, 0)->objects.empty());
}

TEST(World, ClearDeletesObjectsAndKeepsSettings) {
  World world;
  world.SetAmbientColour(0xFF102030);
  world.SetDescription("Station");
  world.SetExtradata(1, Extradata{1, 2, 3, 4.0f, "t"});
  GameObject* player = world.AddObject(PlainObject(kObjectPlayer, Vec3(1, 1, 0)));
  world.AddFreeObject(PlainObject(kObjectPlayerShot, Vec3(1, 1, 0)));
  world.SetPlayer(player);
  // Clear empties sectors, free objects, extradata and the player pointer but keeps the ambient
  // colour and description.
  world.Clear();
  EXPECT_TRUE(world.Sectors().empty());
  EXPECT_TRUE(world.FreeObjects().empty());
  EXPECT_TRUE(world.AllExtradata().empty());
  EXPECT_EQ(world.Player(), nullptr);
  EXPECT_EQ(world.AmbientColour(), 0xFF102030u);
  EXPECT_EQ(world.Description(), "Station");
}

TEST(World, CopiesTakeTilesAndSettingsButNoObjects) {
  World world;
  world.SetFlags(kWorldIndoor);
  // Tiles in sector (1, 2), the same sector the card at (20, 40) lands in.
  world.GetOrCreateSector(1, 2).tiles.EditCell(0, 0)->AddBlock(Block(1, 0, 0));
  world.AddObject(PlainObject(kObjectCard, Vec3(20, 40, 0)));
  world.AddFreeObject(PlainObject(kObjectPlayerShot, Vec3(1, 1, 0)));
  // Copy construction takes flags and tiles; the sector comes without its object list, and the
  // free set stays empty.
  World copy(world);
  EXPECT_EQ(copy.Flags(), kWorldIndoor);
  ASSERT_NE(copy.FindSector(1, 2), nullptr);
  EXPECT_EQ(copy.FindSector(1, 2)->tiles.GetCell(0, 0).BlockCount(), 1);
  EXPECT_TRUE(copy.FindSector(1, 2)->objects.empty());
  EXPECT_TRUE(copy.FreeObjects().empty());
  World assigned;
  // Copy assignment follows the same rule: no objects come across.
  assigned = world;
  EXPECT_EQ(assigned.SectorObjectCount(), 0u);
}

}  // namespace
