/*
 * Carries out the world editor's edits on tiles, blocks, objects and their extradata records, as
 * free functions that take the World and, where geometry changes, a renderer. Area commands walk a
 * rectangle given by an absolute top-left tile and a side length capped at kMaxAreaSide. They turn
 * each absolute coordinate back into a TilePos through TileAtAbsolute and gather the touched
 * sectors in SectorRebuilds, so each sector's geometry is rebuilt once after all its tiles have
 * changed. CopyTiles fills a TileGrid clipboard that PasteTiles later writes back starting at the
 * cursor. AutoFix and Validate walk every sector, mending objects and blocks in place, and
 * Validate also logs objects and duplicate door entries.
 */
#include "game/editor/WorldEditCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TileGrid.h"
#include "game/world/World.h"
#include "game/world/objects/Stations.h"

namespace editcmd {

namespace {

constexpr int64_t kLowestTile = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighestTile = std::numeric_limits<int32_t>::max();
constexpr const char* kDefaultDecoText = "Table";

// The result fits int32_t, so casting it down keeps the value. For example, 2^31 becomes 2^31-1.
int64_t ClampTile(int64_t value) { return std::clamp(value, kLowestTile, kHighestTile); }

int32_t CappedSide(int64_t first, int64_t last) {
  // Both ends count, so first 10 and last 12 give 3. Any longer side is cut to kMaxAreaSide.
  return static_cast<int32_t>(std::min<int64_t>(last - first + 1, kMaxAreaSide));
}

// Sectors touched by a command, each rebuilt once at the end in key order.
class SectorRebuilds {
 public:
  // The set drops duplicates, so a sector touched by many tiles is rebuilt only once.
  void Note(const TilePos& tile) { sectors_.insert({tile.sectorX, tile.sectorY}); }
  void Run(World& world, IRenderer& renderer) const {
    // Tile 0,0 of each noted sector is passed to name the sector to rebuild.
    for (const SectorKey& key : sectors_) world.BuildSectorGeometry(TilePos{key.first, key.second, 0, 0}, renderer);
  }

 private:
  std::set<SectorKey> sectors_;
};

// The tile to change in place (its storage made on first use); null only for a tile number
// outside the sector, which TilePos never carries.
Tile* EditTile(World& world, const TilePos& tile) {
  return world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY);
}

// Only square blocks with an empty ceiling section match.
bool IsSquareWithoutCeiling(const Block& block) { return block.shape == kShapeSquare && block.ceilingSection.empty(); }

void MarkCeilinglessSquares(Sector& sector) {
  sector.tiles.ForEachStoredCell([](int32_t, int32_t, Tile& tile) {
    for (Block& block : tile.blocks)
      if (IsSquareWithoutCeiling(block)) block.flags |= kBlockNotWalkable;
  });
}

void GiveDecoItsText(World& world, GameObject& object) {
  if (object.type != kObjectDeco) return;
  // A deco with no record is given a new id. Text already present is kept, and only an empty text
  // gets the default.
  if (object.extradataId == 0) object.extradataId = world.NewExtradataId();
  Extradata record = world.GetExtradata(object.extradataId);
  if (!record.text.empty()) return;
  record.text = kDefaultDecoText;
  world.SetExtradata(object.extradataId, record);
}

void LogObject(World& world, const GameObject& object) {
  const Extradata& record = world.GetExtradata(object.extradataId);
  const double x = object.GetX();
  const double y = object.GetY();
  switch (object.type) {
    case kObjectCard:
      Log("Card: (%.2f,%.2f) %s, %d", x, y, record.text.c_str(), record.param2);
      break;
    case kObjectTerminal:
      // Terminals are logged only when param1 marks them as scrolling text. Object types not
      // listed are never logged.
      if (record.param1 == Terminal::kScrollingText) Log("Terminal: (%.2f,%.2f) %s", x, y, record.text.c_str());
      break;
    case kObjectDiary:
      Log("Logbook: (%.2f,%.2f) %s", x, y, record.text.c_str());
      break;
    case kObjectShop:
      Log("Shop: (%.2f,%.2f) %s", x, y, record.text.c_str());
      break;
    default:
      break;
  }
}

// A trigger with a zero size gets 1 by 1 by 1; its box follows the record.
void RepairTrigger(World& world, GameObject& object) {
  if (object.type != kObjectTrigger) return;
  Extradata record = world.GetExtradata(object.extradataId);
  // A single zero among the three resets all of them. For example, param1 4, param2 0, param3 2.5
  // become 1, 1, 1.0.
  if (record.param1 != 0 && record.param2 != 0 && record.param3 != 0.0f) return;
  record.param1 = 1;
  record.param2 = 1;
  record.param3 = 1.0f;
  if (object.extradataId == 0) object.extradataId = world.NewExtradataId();
  world.SetExtradata(object.extradataId, record);
  object.OnLoaded(world);
}

// Door target (upper case) -> target tile -> the absolute tile of the first door found there.
class DoorRegister {
 public:
  void Check(const Block& block, int64_t x, int64_t y) {
    // Only blocks with at least one door side flag and a non-empty target are registered.
    if ((block.flags & kBlockDoorSides) == 0 || block.doorTarget.empty()) return;
    // The target is upper-cased first, so "hall" and "HALL" share one entry.
    auto& targets = doors_[ToUpperCopy(block.doorTarget)];
    // try_emplace keeps the first door found for a target name and target tile. Each later door
    // with the same pair is only logged against it.
    const auto [place, fresh] = targets.try_emplace({block.doorX, block.doorY}, x, y);
    if (fresh) return;
    Log("Double door entry for %s to %d,%d at %d,%d (originally %d,%d)", block.doorTarget.c_str(), block.doorX,
        block.doorY, static_cast<int>(x), static_cast<int>(y), static_cast<int>(place->second.first),
        static_cast<int>(place->second.second));
  }

 private:
  std::map<std::string, std::map<std::pair<int32_t, int32_t>, std::pair<int64_t, int64_t>>> doors_;
};

void CheckBlocks(Sector& sector, DoorRegister& doors) {
  // Cell numbers become absolute tiles. For example, sector -1 with tx 3 gives -kSectorTiles + 3.
  const int64_t baseX = static_cast<int64_t>(sector.sectorX) * kSectorTiles;
  const int64_t baseY = static_cast<int64_t>(sector.sectorY) * kSectorTiles;
  sector.tiles.ForEachStoredCell([&](int32_t tx, int32_t ty, Tile& tile) {
    for (Block& block : tile.blocks) {
      if (IsSquareWithoutCeiling(block)) block.flags |= kBlockNotWalkable;
      doors.Check(block, baseX + tx, baseY + ty);
    }
  });
}

template <class Turn>
void TurnWalls(World& world, const TilePos& tile, IRenderer& renderer, Turn turn) {
  Tile* cell = EditTile(world, tile);
  if (cell == nullptr) return;
  // Every block on the tile is turned, and the tile's sector is rebuilt at once.
  for (Block& block : cell->blocks) turn(block.wallSections);
  world.BuildSectorGeometry(tile, renderer);
}

}  // namespace

// ---------------------------------------------------------------- areas

TileArea CursorArea(const TilePos& cursor, const TilePos& secondCorner) {
  TileArea area;
  area.x = cursor.AbsoluteX();
  area.y = cursor.AbsoluteY();
  const int64_t lastX = secondCorner.AbsoluteX();
  const int64_t lastY = secondCorner.AbsoluteY();
  // A second corner left of or above the cursor leaves width and height as TileArea's defaults.
  // Otherwise, cursor x 10 and corner x 12 give width 3.
  if (lastX < area.x || lastY < area.y) return area;
  area.width = CappedSide(area.x, lastX);
  area.height = CappedSide(area.y, lastY);
  return area;
}

TilePos TileAtAbsolute(int64_t x, int64_t y) {
  return GridToTilePos(static_cast<int32_t>(ClampTile(x)), static_cast<int32_t>(ClampTile(y)));
}

// ---------------------------------------------------------------- blocks

Block* SelectedBlock(World& world, const TilePos& tile, int32_t index) {
  if (index < 0) return nullptr;
  Sector& sector = world.GetOrCreateSector(tile);
  // The index is checked on the read-only cell first, so EditCell, which makes the cell's storage,
  // runs only for a block that exists.
  if (index >= sector.tiles.GetCell(tile.tileX, tile.tileY).BlockCount()) return nullptr;
  Tile* cell = sector.tiles.EditCell(tile.tileX, tile.tileY);
  return cell != nullptr ? cell->EditBlock(static_cast<size_t>(index)) : nullptr;
}

int32_t AddBlock(World& world, const TilePos& tile) {
  Tile* cell = EditTile(world, tile);
  // The new block has no shape and a zero top and bottom. -1 is returned when there is no cell to
  // add it to.
  return cell != nullptr ? cell->AddBlock(Block(0.0f, 0.0f, kBlockNoShape)) : -1;
}

bool RemoveBlock(World& world, const TilePos& tile, int32_t index) {
  // The index is checked through SelectedBlock before the cell is changed.
  if (SelectedBlock(world, tile, index) == nullptr) return false;
  EditTile(world, tile)->RemoveBlock(index);
  return true;
}

uint32_t BlockFlagsWith(uint32_t flags, bool north, bool east, bool south, bool west, bool notWalkable) {
  // All four door sides and the not-walkable bit are cleared first, so an unset argument turns its
  // bit off. Every other bit is kept.
  flags &= ~(kBlockDoorSides | kBlockNotWalkable);
  if (north) flags |= kBlockDoorN;
  if (east) flags |= kBlockDoorE;
  if (south) flags |= kBlockDoorS;
  if (west) flags |= kBlockDoorW;
  if (notWalkable) flags |= kBlockNotWalkable;
  return flags;
}

void ShiftArea(World& world, const TileArea& area, float dz, IRenderer& renderer) {
  SectorRebuilds rebuilds;
  for (int32_t i = 0; i < area.width; ++i) {
    for (int32_t j = 0; j < area.height; ++j) {
      const TilePos tile = TileAtAbsolute(area.x + i, area.y + j);
      rebuilds.Note(tile);
      Sector& sector = world.GetOrCreateSector(tile);
      // Tiles without blocks are skipped before EditCell, so they get no storage, but their sector
      // was already noted and is still rebuilt.
      if (sector.tiles.GetCell(tile.tileX, tile.tileY).BlockCount() == 0) continue;
      for (Block& block : sector.tiles.EditCell(tile.tileX, tile.tileY)->blocks) {
        block.top += dz;
        block.bottom += dz;
      }
    }
  }
  rebuilds.Run(world, renderer);
}

void RotateWallsLeft(World& world, const TilePos& tile, IRenderer& renderer) {
  TurnWalls(world, tile, renderer, [](std::array<std::string, 4>& walls) {
    std::rotate(walls.begin(), walls.begin() + 1, walls.end());  // N <- E <- S <- W <- N
  });
}

void RotateWallsRight(World& world, const TilePos& tile, IRenderer& renderer) {
  TurnWalls(world, tile, renderer, [](std::array<std::string, 4>& walls) {
    std::rotate(walls.begin(), walls.begin() + 3, walls.end());  // N <- W <- S <- E <- N
  });
}

// ---------------------------------------------------------------- clipboard

bool CopyTiles(World& world, const TilePos& cursor, const TilePos& secondCorner, TileGrid& clipboard) {
  if (secondCorner.AbsoluteX() < cursor.AbsoluteX() || secondCorner.AbsoluteY() < cursor.AbsoluteY()) return false;
  const TileArea area = CursorArea(cursor, secondCorner);
  clipboard.Create(area.width, area.height);
  for (int32_t i = 0; i < area.width; ++i) {
    for (int32_t j = 0; j < area.height; ++j) {
      const TilePos tile = TileAtAbsolute(area.x + i, area.y + j);
      const Tile& source = world.GetOrCreateSector(tile).tiles.GetCell(tile.tileX, tile.tileY);
      // Empty source tiles are left as Create made them in the clipboard.
      if (!source.IsEmpty()) clipboard.SetCell(i, j, source);
    }
  }
  return true;
}

void PasteTiles(World& world, const TilePos& cursor, const TileGrid& clipboard, bool append, IRenderer& renderer) {
  SectorRebuilds rebuilds;
  // A clipboard larger than kMaxAreaSide on a side is pasted only up to that size.
  const int32_t width = std::min(clipboard.Width(), kMaxAreaSide);
  const int32_t height = std::min(clipboard.Height(), kMaxAreaSide);
  for (int32_t i = 0; i < width; ++i) {
    for (int32_t j = 0; j < height; ++j) {
      const TilePos tile = TileAtAbsolute(cursor.AbsoluteX() + i, cursor.AbsoluteY() + j);
      rebuilds.Note(tile);
      const Tile& cell = clipboard.GetCell(i, j);
      Sector& sector = world.GetOrCreateSector(tile);
      // Replacing writes every clipboard cell, empty ones included, so an empty cell clears its
      // target tile. Appending adds the clipboard's blocks after those already on the tile and
      // skips empty cells.
      if (!append) {
        sector.tiles.SetCell(tile.tileX, tile.tileY, cell);
      } else if (!cell.blocks.empty()) {
        Tile* target = sector.tiles.EditCell(tile.tileX, tile.tileY);
        for (const Block& block : cell.blocks) target->AddBlock(block);
      }
    }
  }
  rebuilds.Run(world, renderer);
}

// ---------------------------------------------------------------- repair and check

void AutoFix(World& world, IRenderer& renderer) {
  for (auto& entry : world.Sectors()) {
    // The key comes from the world's own sector list, so the lookup finds an existing sector.
    Sector& sector = world.GetOrCreateSector(entry.first.first, entry.first.second);
    world.ForEachObjectOf(sector, [&](GameObject& object) { GiveDecoItsText(world, object); });
    MarkCeilinglessSquares(sector);
  }
  // The whole world is rebuilt once, after every sector has been mended.
  world.BuildGeometry(renderer);
}

void Validate(World& world) {
  DoorRegister doors;
  // One door register spans all sectors, so duplicate doors are found even when they lie in
  // different sectors.
  for (auto& entry : world.Sectors()) {
    Sector& sector = world.GetOrCreateSector(entry.first.first, entry.first.second);
    world.ForEachObjectOf(sector, [&](GameObject& object) {
      LogObject(world, object);
      RepairTrigger(world, object);
    });
    CheckBlocks(sector, doors);
  }
}

// ---------------------------------------------------------------- objects

GameObject* CreateEditorObject(World& world, int32_t type, const TilePos& cursor, EngineContext* engine) {
  std::unique_ptr<GameObject> object = CreateObject(type, engine);
  if (!object) return nullptr;
  // The object stands at the middle of the cursor tile at height 0. For example, tile 10,-3 gives
  // 10.5, -2.5.
  object->SetPosition(static_cast<float>(cursor.AbsoluteX()) + 0.5f, static_cast<float>(cursor.AbsoluteY()) + 0.5f,
                      0.0f);
  GiveDecoItsText(world, *object);
  return world.AddObject(std::move(object));
}

GameObject* DuplicateObject(World& world, const GameObject& source, EngineContext* engine) {
  std::unique_ptr<GameObject> copy = CreateObject(source.type, engine);
  if (!copy) return nullptr;
  copy->SetLookAt(source.GetPosition(), source.GetTarget(), source.GetUp());
  copy->yAngle = source.yAngle;
  copy->zAngle = source.zAngle;
  // The copy gets its own id holding a copy of the source's record, so later edits to one record
  // leave the other unchanged.
  if (source.extradataId != 0) {
    const Extradata record = world.GetExtradata(source.extradataId);
    copy->extradataId = world.NewExtradataId();
    world.SetExtradata(copy->extradataId, record);
  }
  return world.AddObject(std::move(copy));
}

bool DeleteObject(World& world, GameObject*& selected) {
  if (selected == nullptr) return false;
  world.RemoveObject(selected);
  selected = nullptr;
  return true;
}

bool SetObjectPose(World& world, GameObject& object, const ObjectPose& pose) {
  // Any non-finite value rejects the whole pose, and then nothing on the object is changed.
  for (float value : {pose.x, pose.y, pose.z, pose.yAngle, pose.zAngle})
    if (!std::isfinite(value)) return false;
  const Vec3 position(pose.x, pose.y, pose.z);
  world.SetObjectPosition(&object, position);
  object.yAngle = pose.yAngle;
  object.zAngle = pose.zAngle;
  // The facing is rebuilt from the +x axis with +z up, then turned about z and then about y.
  // Swapping the two turns would give a different facing for the same angles.
  object.SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  object.RotateZ(pose.zAngle);
  object.RotateY(pose.yAngle);
  return true;
}

int32_t ToggleExtradata(World& world, GameObject& object) {
  // The function switches between having no record (id 0) and a fresh id. It returns the new id,
  // or 0 after erasing.
  if (object.extradataId != 0) {
    world.EraseExtradata(object.extradataId);
    object.extradataId = 0;
  } else {
    object.extradataId = world.NewExtradataId();
  }
  return object.extradataId;
}

bool StoreExtradata(World& world, const GameObject& object, const Extradata& record) {
  // Only an id that already has a record is written to, so this never creates a record.
  if (object.extradataId == 0 || world.AllExtradata().count(object.extradataId) == 0) return false;
  world.SetExtradata(object.extradataId, record);
  return true;
}

}  // namespace editcmd
