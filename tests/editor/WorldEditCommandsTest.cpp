// The editor's commands on a world alone: lowering, raising and turning, copy and paste of tile
// areas, the check and repair passes, and objects with their extradata.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "game/editor/WorldEditCommands.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TileGrid.h"
#include "game/world/World.h"
#include "tests/support/LogCapture.h"

namespace {

using editcmd::TileArea;

// Appends an empty block with AddBlock, fetches it back by the returned index through
// SelectedBlock and overwrites it, so each call stacks one more block on the tile.
Block& PutBlock(World& world, const TilePos& tile, const Block& block) {
  const int32_t index = editcmd::AddBlock(world, tile);
  Block* placed = editcmd::SelectedBlock(world, tile, index);
  *placed = block;
  return *placed;
}

// Reads through the tile itself rather than the editor command, so the expectations see exactly
// what the commands stored.
const Block& BlockAt(World& world, const TilePos& tile, int32_t index = 0) {
  return world.TileAt(tile).GetBlock(static_cast<size_t>(index));
}

// ---------------------------------------------------------------- lowering and raising

TEST(EditorArea, LowTwiceMovesABlockFromZeroToOneDownToMinusOneToZero) {
  World world;
  const TilePos tile{0, 0, 2, 2};
  PutBlock(world, tile, Block(1.0f, 0.0f, kShapeSquare));
  const TileArea area = editcmd::CursorArea(tile, tile);
  // Each step moves the block by half a unit, as the expectations trace: the top falls from 1.0 to
  // 0.5 and then 0.0, the bottom from 0.0 to -1.0, and one raise brings the top back to 0.5.
  editcmd::ShiftArea(world, area, -editcmd::kAreaStep, NullRenderer::Instance());
  editcmd::ShiftArea(world, area, -editcmd::kAreaStep, NullRenderer::Instance());
  EXPECT_FLOAT_EQ(BlockAt(world, tile).top, 0.0f);
  EXPECT_FLOAT_EQ(BlockAt(world, tile).bottom, -1.0f);
  editcmd::ShiftArea(world, area, editcmd::kAreaStep, NullRenderer::Instance());
  EXPECT_FLOAT_EQ(BlockAt(world, tile).top, 0.5f);
}

// One expected rectangle: the two corners as sector x, sector y, tile x, tile y, then the absolute
// top-left tile and size CursorArea should yield; x and y are 64-bit so the extreme case's tile
// -2147483648 is written exactly.
struct AreaCase {
  const char* what;
  TilePos cursor;
  TilePos second;
  int64_t x, y;
  int32_t width, height;
};

TEST(EditorArea, RectangleFromCursorToSecondCorner) {
  // Sectors span 16 tiles, so the border case runs from absolute tile (15,14) to (16,17), giving
  // width 2 and height 4. A second corner left of or above the cursor collapses to the cursor's
  // single tile. The last case spans from -2^31 to 2^31-1, a width that would overflow 32 bits,
  // and the 256 cap still holds.
  const AreaCase cases[] = {
      {"one tile", {0, 0, 3, 3}, {0, 0, 3, 3}, 3, 3, 1, 1},
      {"across a sector border", {0, 0, 15, 14}, {1, 1, 0, 1}, 15, 14, 2, 4},
      {"second corner left", {0, 0, 5, 5}, {0, 0, 4, 9}, 5, 5, 1, 1},
      {"second corner above", {0, 0, 5, 5}, {0, 0, 9, 4}, 5, 5, 1, 1},
      {"negative sectors", {-1, -1, 15, 15}, {0, 0, 0, 0}, -1, -1, 2, 2},
      {"capped", {0, 0, 0, 0}, {1000, 2000, 0, 0}, 0, 0, 256, 256},
      {"far apart at the range's ends", {-134217728, 0, 0, 0}, {134217727, 0, 15, 0}, -2147483648LL, 0, 256, 1},
  };
  for (const AreaCase& c : cases) {
    const TileArea area = editcmd::CursorArea(c.cursor, c.second);
    EXPECT_EQ(area.x, c.x) << c.what;
    EXPECT_EQ(area.y, c.y) << c.what;
    EXPECT_EQ(area.width, c.width) << c.what;
    EXPECT_EQ(area.height, c.height) << c.what;
  }
}

// The rectangle from tile (15,15) to sector (1,1) tile (0,0) is 2 by 2 and straddles four sectors.
// Both blocks on its corner tile rise by half a unit, while the tile at (14,14) keeps its top.
TEST(EditorArea, RaiseCoversEveryTileOfTheRectangleAndMakesMissingSectors) {
  World world;
  PutBlock(world, {0, 0, 15, 15}, Block(1.0f, 0.0f, kShapeSquare));
  PutBlock(world, {0, 0, 15, 15}, Block(3.0f, 2.0f, kShapeSquare));
  PutBlock(world, {0, 0, 14, 14}, Block(1.0f, 0.0f, kShapeSquare));  // outside
  editcmd::ShiftArea(world, editcmd::CursorArea({0, 0, 15, 15}, {1, 1, 0, 0}), editcmd::kAreaStep, NullRenderer::Instance());
  EXPECT_FLOAT_EQ(BlockAt(world, {0, 0, 15, 15}, 0).top, 1.5f);
  EXPECT_FLOAT_EQ(BlockAt(world, {0, 0, 15, 15}, 1).bottom, 2.5f);
  EXPECT_FLOAT_EQ(BlockAt(world, {0, 0, 14, 14}).top, 1.0f);
  // Sectors (1,0), (0,1) and (1,1) did not exist before the raise; shifting the area creates them.
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}}) EXPECT_NE(world.FindSector(x, y), nullptr);
}

// ---------------------------------------------------------------- turning walls

TEST(EditorRotate, LeftTurnsWallsAndRightTurnsThemBack) {
  World world;
  const TilePos tile{0, 0, 1, 1};
  Block block(1.0f, 0.0f, kShapeRampNS);
  block.wallSections = {"N", "E", "S", "W"};
  block.flags = kBlockDoorN;
  PutBlock(world, tile, block);
  Block second(2.0f, 1.0f, kShapeWalls);
  second.wallSections = {"n", "", "s", ""};
  PutBlock(world, tile, second);

  // Slot i takes slot i+1's section, wrapping, so N,E,S,W becomes E,S,W,N. The second block's
  // empty sides move with their slots, and shape and door flag stay as they were.
  editcmd::RotateWallsLeft(world, tile, NullRenderer::Instance());
  EXPECT_EQ(BlockAt(world, tile, 0).wallSections, (std::array<std::string, 4>{"E", "S", "W", "N"}));
  EXPECT_EQ(BlockAt(world, tile, 1).wallSections, (std::array<std::string, 4>{"", "s", "", "n"}));
  EXPECT_EQ(BlockAt(world, tile, 0).shape, kShapeRampNS);
  EXPECT_EQ(BlockAt(world, tile, 0).flags, kBlockDoorN);

  // A right turn is the exact inverse, so both blocks compare equal to what was stored; a further
  // right turn shifts the other way, to W,N,E,S.
  editcmd::RotateWallsRight(world, tile, NullRenderer::Instance());
  EXPECT_EQ(BlockAt(world, tile, 0), block);
  EXPECT_EQ(BlockAt(world, tile, 1), second);
  editcmd::RotateWallsRight(world, tile, NullRenderer::Instance());
  EXPECT_EQ(BlockAt(world, tile, 0).wallSections, (std::array<std::string, 4>{"W", "N", "E", "S"}));
}

TEST(EditorRotate, EmptyTileStaysEmpty) {
  World world;
  // Turning a tile that holds no blocks adds none.
  editcmd::RotateWallsLeft(world, {3, 3, 0, 0}, NullRenderer::Instance());
  EXPECT_EQ(world.TileAt({3, 3, 0, 0}).BlockCount(), 0);
}

// ---------------------------------------------------------------- blocks

TEST(EditorBlocks, NoSelectionOrOneBeyondTheTileNamesNoBlock) {
  World world;
  const TilePos tile{0, 0, 0, 0};
  // -1 stands for no selection, and an index equal to the block count is one past the end; both
  // give null. RemoveBlock refuses them with false, while removing index 0 succeeds.
  EXPECT_EQ(editcmd::SelectedBlock(world, tile, -1), nullptr);
  EXPECT_EQ(editcmd::SelectedBlock(world, tile, 0), nullptr);
  editcmd::AddBlock(world, tile);
  EXPECT_NE(editcmd::SelectedBlock(world, tile, 0), nullptr);
  EXPECT_EQ(editcmd::SelectedBlock(world, tile, 1), nullptr);
  EXPECT_FALSE(editcmd::RemoveBlock(world, tile, 1));
  EXPECT_FALSE(editcmd::RemoveBlock(world, tile, -1));
  EXPECT_TRUE(editcmd::RemoveBlock(world, tile, 0));
  // The shared block that reads beyond a tile answer with is still empty.
  EXPECT_EQ(world.TileAt(tile).GetBlock(5), Block(0.0f, 0.0f, kBlockNoShape));
}

TEST(EditorBlocks, FlagsKeepTheBitsTheyDoNotShow) {
  // The five booleans set the low five bits, the first the lowest. From 0x11F,
  // false,true,false,true,false keeps bit 0x100 and gets 0b01010, giving 0x10A. From 0,
  // true,false,true,false,true gives 0x15.
  EXPECT_EQ(editcmd::BlockFlagsWith(0x1Fu | 0x100u, false, true, false, true, false), 0x10Au);
  EXPECT_EQ(editcmd::BlockFlagsWith(0, true, false, true, false, true), 0x15u);
}

// ---------------------------------------------------------------- copy and paste

TEST(EditorClipboard, CopiedAreaPastesAcrossSectorBordersReplacingOrAppending) {
  World world;
  PutBlock(world, {0, 0, 1, 1}, Block(1.0f, 0.0f, kShapeSquare));
  PutBlock(world, {0, 0, 2, 1}, Block(2.0f, 0.0f, kShapeSquare));
  TileGrid clipboard;
  // The copied rectangle covers tiles x 1..2 and y 1..2, so its top row holds the two blocks and
  // its bottom row is empty.
  ASSERT_TRUE(editcmd::CopyTiles(world, {0, 0, 1, 1}, {0, 0, 2, 2}, clipboard));
  EXPECT_EQ(clipboard.Width(), 2);
  EXPECT_EQ(clipboard.Height(), 2);

  PutBlock(world, {1, 0, 0, 15}, Block(9.0f, 8.0f, kShapeSquare));
  // Pasting at tile (15,15) puts the clipboard's second column at absolute x 16, which is sector 1
  // tile 0. Without appending, that tile's 9-to-8 block is replaced by the copied one, and the
  // empty bottom row reaches sector (0,1) with no blocks.
  editcmd::PasteTiles(world, {0, 0, 15, 15}, clipboard, false, NullRenderer::Instance());
  EXPECT_FLOAT_EQ(BlockAt(world, {0, 0, 15, 15}).top, 1.0f);
  EXPECT_EQ(world.TileAt({1, 0, 0, 15}).BlockCount(), 1);
  EXPECT_FLOAT_EQ(BlockAt(world, {1, 0, 0, 15}).top, 2.0f);
  EXPECT_EQ(world.TileAt({0, 1, 15, 0}).BlockCount(), 0);

  // Appending adds the copied block beside the one already on (15,15), but a tile under an empty
  // clipboard cell stays empty.
  editcmd::PasteTiles(world, {0, 0, 15, 15}, clipboard, true, NullRenderer::Instance());
  EXPECT_EQ(world.TileAt({0, 0, 15, 15}).BlockCount(), 2);
  EXPECT_EQ(world.TileAt({1, 1, 0, 0}).BlockCount(), 0);
}

TEST(EditorClipboard, CopyWithTheSecondCornerLeftOrAboveKeepsTheClipboard) {
  World world;
  PutBlock(world, {0, 0, 4, 4}, Block(1.0f, 0.0f, kShapeSquare));
  TileGrid clipboard;
  ASSERT_TRUE(editcmd::CopyTiles(world, {0, 0, 4, 4}, {0, 0, 4, 4}, clipboard));
  // A second corner left of or above the cursor makes CopyTiles return false and leaves the
  // earlier one-tile clipboard untouched.
  EXPECT_FALSE(editcmd::CopyTiles(world, {0, 0, 5, 5}, {0, 0, 4, 9}, clipboard));
  EXPECT_FALSE(editcmd::CopyTiles(world, {0, 0, 5, 5}, {0, 0, 9, 4}, clipboard));
  EXPECT_EQ(clipboard.Width(), 1);
  EXPECT_EQ(clipboard.GetCell(0, 0).BlockCount(), 1);
}

TEST(EditorClipboard, AHugeRectangleCopiesAtMostTheCap) {
  World world;
  TileGrid clipboard;
  // Nothing in the world needs to exist for a copy; the clipboard is still sized, at most
  // kMaxAreaSide per side.
  ASSERT_TRUE(editcmd::CopyTiles(world, {0, 0, 0, 0}, {100000, 100000, 0, 0}, clipboard));
  EXPECT_EQ(clipboard.Width(), editcmd::kMaxAreaSide);
  EXPECT_EQ(clipboard.Height(), editcmd::kMaxAreaSide);
}

// ---------------------------------------------------------------- check and repair

GameObject* Place(World& world, int32_t type, float x, float y, const Extradata* record = nullptr) {
  // Only the tile holding (x, y) is handed to the factory, not the fractional position.
  GameObject* object = editcmd::CreateEditorObject(world, type, WorldToTilePos(Vec3(x, y, 0.0f)), nullptr);
  if (object != nullptr && record != nullptr) {
    // StoreExtradata refuses an object whose id is 0, so a fresh object first gets an id from
    // ToggleExtradata.
    if (object->extradataId == 0) editcmd::ToggleExtradata(world, *object);
    editcmd::StoreExtradata(world, *object, *record);
  }
  return object;
}

TEST(EditorValidate, TriggersWithAZeroSizeBecomeOneByOneByOne) {
  World world;
  const Extradata flat{9, 4, 0, 2.5f, "script"};
  // The flat trigger has a zero second size. The repaired record expects all three sizes reset to
  // 1 (4, 0 and 2.5 all become 1), while its text stays.
  GameObject* trigger = Place(world, kObjectTrigger, 0.5f, 0.5f, &flat);
  GameObject* bare = Place(world, kObjectTrigger, 2.5f, 0.5f);
  const Extradata sized{9, 2, 3, 4.0f, ""};
  GameObject* fine = Place(world, kObjectTrigger, 4.5f, 0.5f, &sized);
  ASSERT_NE(trigger, nullptr);

  editcmd::Validate(world);
  const Extradata& repaired = world.GetExtradata(trigger->extradataId);
  EXPECT_EQ(repaired.param1, 1);
  EXPECT_EQ(repaired.param2, 1);
  EXPECT_FLOAT_EQ(repaired.param3, 1.0f);
  EXPECT_EQ(repaired.text, "script");
  // A trigger with no record at all gets one, and a trigger whose sizes are all nonzero is left
  // exactly as stored.
  EXPECT_NE(bare->extradataId, 0);
  EXPECT_EQ(world.GetExtradata(bare->extradataId).param2, 1);
  EXPECT_EQ(world.GetExtradata(fine->extradataId), sized);
  // The trigger's box follows its record.
  EXPECT_GT(trigger->localBox.GetMax().x - trigger->localBox.GetMin().x, 0.0f);
}

TEST(EditorValidate, ListsObjectsAndTheSecondDoorToTheSameTargetTile) {
  World world;
  const Extradata card{1, 1, 250, 0.0f, "4711"};
  // Place passes only the tile holding (1.25, 2.5), so the listing expects the card at
  // (1.50,2.50), followed by its text and 250.
  Place(world, kObjectCard, 1.25f, 2.5f, &card);
  Block door(1.0f, 0.0f, kShapeSquare);
  door.ceilingSection = "C";
  door.flags = kBlockDoorS;
  door.doorTarget = "Station,2";
  door.doorX = 7;
  door.doorY = 8;
  PutBlock(world, {0, 0, 1, 2}, door);
  door.doorTarget = "STATION,2";
  // This door sits in sector 1 at tile (3,4), absolute (19,4). Its target differs from the first
  // only in case and still counts as the same, so it is the one reported, with the first door's
  // tile as the original.
  PutBlock(world, {1, 0, 3, 4}, door);
  door.doorX = 9;  // another target tile
  PutBlock(world, {1, 0, 5, 5}, door);
  door.flags = 0;  // no door side
  door.doorX = 7;
  PutBlock(world, {1, 0, 6, 6}, door);

  LogCapture log;
  editcmd::Validate(world);
  EXPECT_TRUE(log.Contains("Card: (1.50,2.50) 4711, 250"));
  size_t doubles = 0;
  // Counting lines shows that the door with another target and the door with no door side add no
  // further report.
  for (const std::string& line : log.Lines()) doubles += line.find("Double door entry") != std::string::npos;
  EXPECT_EQ(doubles, 1u);
  EXPECT_TRUE(log.Contains("Double door entry for STATION,2 to 7,8 at 19,4 (originally 1,2)"));
}

TEST(EditorFix, SquaresWithoutCeilingBecomeNotWalkableAndDecorationsGetATable) {
  World world;
  PutBlock(world, {0, 0, 0, 0}, Block(1.0f, 0.0f, kShapeSquare));
  Block roofed(1.0f, 0.0f, kShapeSquare);
  roofed.ceilingSection = "Roof";
  PutBlock(world, {0, 0, 0, 0}, roofed);
  PutBlock(world, {0, 0, 1, 0}, Block(1.0f, 0.0f, kShapeRampNS));
  GameObject* deco = Place(world, kObjectDeco, 0.5f, 0.5f);
  ASSERT_NE(deco, nullptr);
  deco->extradataId = 0;  // as the world files of old had them
  const Extradata lamp{16, 0, 0, 0.0f, "Lamp"};
  GameObject* named = Place(world, kObjectDeco, 1.5f, 0.5f, &lamp);

  editcmd::AutoFix(world, NullRenderer::Instance());
  // Only a square without a ceiling section is marked not walkable. The roofed square on the same
  // tile and the ramp without a ceiling keep flags 0.
  EXPECT_EQ(BlockAt(world, {0, 0, 0, 0}, 0).flags, kBlockNotWalkable);
  EXPECT_EQ(BlockAt(world, {0, 0, 0, 0}, 1).flags, 0u);
  EXPECT_EQ(BlockAt(world, {0, 0, 1, 0}).flags, 0u);
  // A decoration with no record is given one whose text is "Table", while an existing record's
  // text is kept.
  EXPECT_NE(deco->extradataId, 0);
  EXPECT_EQ(world.GetExtradata(deco->extradataId).text, "Table");
  EXPECT_EQ(world.GetExtradata(named->extradataId).text, "Lamp");
}

// ---------------------------------------------------------------- objects

TEST(EditorObjects, DuplicateKeepsAnglesAndGetsACopyOfTheRecord) {
  World world;
  const Extradata record{13, 1, 2, 3.0f, "Diary text"};
  GameObject* source = Place(world, kObjectDiary, 3.5f, 3.5f, &record);
  // The pose holds the position and then the y and z angles, which come back in yAngle and zAngle.
  ASSERT_TRUE(editcmd::SetObjectPose(world, *source, {3.5f, 3.5f, 1.0f, 15.0f, 45.0f}));
  // The copy gets the same position and angles but its own extradata id holding an equal record,
  // and both objects are counted in the sectors.
  GameObject* copy = editcmd::DuplicateObject(world, *source, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->yAngle, 15.0f);
  EXPECT_FLOAT_EQ(copy->zAngle, 45.0f);
  EXPECT_EQ(copy->GetPosition(), source->GetPosition());
  EXPECT_NE(copy->extradataId, source->extradataId);
  EXPECT_EQ(world.GetExtradata(copy->extradataId), record);
  EXPECT_EQ(world.SectorObjectCount(), 2u);
}

TEST(EditorObjects, PoseMovesTheObjectIntoTheSectorOfItsNewPosition) {
  World world;
  GameObject* object = Place(world, kObjectTerminal, 0.5f, 0.5f);
  // x 20.5 lies in tile 20 of sector 1, and y -3.5 in tile -4 of sector -1, so the object leaves
  // sector (0,0)'s list for sector (1,-1)'s.
  ASSERT_TRUE(editcmd::SetObjectPose(world, *object, {20.5f, -3.5f, 0.0f, 0.0f, 90.0f}));
  EXPECT_TRUE(world.FindSector(0, 0)->objects.empty());
  ASSERT_EQ(world.FindSector(1, -1)->objects.size(), 1u);
  EXPECT_EQ(world.FindSector(1, -1)->objects[0], object);
  EXPECT_FLOAT_EQ(object->zAngle, 90.0f);

  const float inf = std::numeric_limits<float>::infinity();
  // A non-finite coordinate is refused with false, and the object keeps its position.
  EXPECT_FALSE(editcmd::SetObjectPose(world, *object, {inf, 0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(object->GetX(), 20.5f);
}

TEST(EditorObjects, DeleteWithNothingSelectedDoesNothing) {
  World world;
  Place(world, kObjectTerminal, 0.5f, 0.5f);
  GameObject* selected = nullptr;
  // DeleteObject takes the selection by reference. Null is refused with nothing removed, and a
  // successful delete clears the caller's pointer.
  EXPECT_FALSE(editcmd::DeleteObject(world, selected));
  EXPECT_EQ(world.SectorObjectCount(), 1u);
  selected = world.FindSector(0, 0)->objects[0];
  EXPECT_TRUE(editcmd::DeleteObject(world, selected));
  EXPECT_EQ(selected, nullptr);
  EXPECT_EQ(world.SectorObjectCount(), 0u);
}

TEST(EditorObjects, ExtradataToggledTwiceComesBackUnderTheSmallestFreeId) {
  World world;
  world.SetExtradata(1, Extradata{1, 0, 0, 0.0f, "one"});
  world.SetExtradata(3, Extradata{1, 0, 0, 0.0f, "three"});
  GameObject* object = Place(world, kObjectSwitch, 0.5f, 0.5f);
  // Ids 1 and 3 are taken, and the object holds 4.
  object->extradataId = 4;
  world.SetExtradata(4, Extradata{17, 1, 0, 0.0f, "Var"});
  // Toggling an object that has a record removes it and returns 0. Toggling again picks the
  // smallest free id, 2 rather than the freed 4, and stores a default record there.
  EXPECT_EQ(editcmd::ToggleExtradata(world, *object), 0);
  EXPECT_EQ(world.AllExtradata().count(4), 0u);
  EXPECT_EQ(editcmd::ToggleExtradata(world, *object), 2);
  EXPECT_EQ(world.GetExtradata(2), Extradata());
}

TEST(EditorObjects, RecordsAreStoredOnlyUnderIdsThatHaveOne) {
  World world;
  GameObject* object = Place(world, kObjectSwitch, 0.5f, 0.5f);
  const Extradata record{17, 1, 0, 0.0f, "Var"};
  // Storing fails for id 0 and for id 7, which has no record, and neither failure creates one;
  // reading id 7 gives a default record.
  EXPECT_FALSE(editcmd::StoreExtradata(world, *object, record));
  object->extradataId = 7;  // names no record
  EXPECT_FALSE(editcmd::StoreExtradata(world, *object, record));
  EXPECT_TRUE(world.AllExtradata().empty());
  EXPECT_EQ(world.GetExtradata(7), Extradata());
}

}  // namespace
