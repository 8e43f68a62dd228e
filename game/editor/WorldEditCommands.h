// The world editor's commands, apart from the panels that trigger them: editing the blocks of
// a tile and of a rectangle of tiles, turning wall sections, copying and pasting tile areas,
// the repair pass and the check pass, and making, copying, moving and deleting objects with
// their extradata.
//
// Every command works on a World and the editor's selection (cursor, second corner, selected
// block, selected object) handed in, so the state's handlers stay thin and the commands can be
// tried on a world alone. Writes go only to blocks and records that exist (Tile::EditBlock,
// World::SetExtradata), never to the shared empty block or record that reads answer with.
// Rectangles are clamped to the tile range and capped at kMaxAreaSide tiles a side.
//
// Depends on game/world and engine/core. The renderer may be null (no geometry is built then
// beyond the tiles' own triangles).
#pragma once

#include <cstdint>

#include "game/world/Block.h"
#include "game/world/Extradata.h"
#include "game/world/TilePos.h"

class EngineContext;
class GameObject;
class IRenderer;
class TileGrid;
class World;

namespace editcmd {

// The longest side of a rectangle a command walks or copies.
inline constexpr int32_t kMaxAreaSide = 256;
// What "Low" and "Rai" move every block by.
inline constexpr float kAreaStep = 0.5f;

// A rectangle of absolute tiles: (x, y) its top-left tile, width and height at least 1.
struct TileArea {
  int64_t x = 0;
  int64_t y = 0;
  int32_t width = 1;
  int32_t height = 1;
};

// The rectangle from the cursor to the second corner; the cursor tile alone when the second
// corner lies left of or above the cursor on either axis. Capped at kMaxAreaSide a side.
TileArea CursorArea(const TilePos& cursor, const TilePos& secondCorner);

// The tile (sector and tile) at absolute tile coordinates, clamped to the range of the world.
TilePos TileAtAbsolute(int64_t x, int64_t y);

// ---------------- blocks of the cursor tile

// The selected block of the tile, or null for -1 or an index beyond its blocks.
Block* SelectedBlock(World& world, const TilePos& tile, int32_t index);
// Appends Block (0, 0, -1) to the tile; its index.
int32_t AddBlock(World& world, const TilePos& tile);
// Removes the block; false for an index that names none.
bool RemoveBlock(World& world, const TilePos& tile, int32_t index);
// The door side and not-walkable bits replaced, the other flag bits kept.
uint32_t BlockFlagsWith(uint32_t flags, bool north, bool east, bool south, bool west, bool notWalkable);

// Every block of every tile of the area moves by dz, top and bottom; every touched sector
// (made when missing) is rebuilt once.
void ShiftArea(World& world, const TileArea& area, float dz, IRenderer& renderer);
// Wall sections of every block of the tile turn: left N <- E <- S <- W <- N, right the
// reverse. Shapes and door flags stay. The tile's sector is rebuilt.
void RotateWallsLeft(World& world, const TilePos& tile, IRenderer& renderer);
void RotateWallsRight(World& world, const TilePos& tile, IRenderer& renderer);

// ---------------- tile clipboard

// The rectangle from the cursor to the second corner becomes the clipboard (column by column,
// sectors made when missing). False, with the clipboard unchanged, when the second corner lies
// left of or above the cursor. Capped at kMaxAreaSide a side.
bool CopyTiles(World& world, const TilePos& cursor, const TilePos& secondCorner, TileGrid& clipboard);
// Each clipboard cell (i, j) goes to the tile i, j away from the cursor across sector borders:
// the tile is replaced by it, or with `append` the cell's blocks are appended to the tile's.
// Every touched sector (made when missing) is rebuilt once.
void PasteTiles(World& world, const TilePos& cursor, const TileGrid& clipboard, bool append, IRenderer& renderer);

// ---------------- repair and check passes

// Deco objects get a record with the text "Table" when theirs is missing or empty; square
// blocks without a ceiling section become not walkable; the geometry is rebuilt.
void AutoFix(World& world, IRenderer& renderer);
// Logs the cards, reading terminals, log books and shops; gives triggers with a zero size a
// record of 1, 1, 1.0; applies the square-block rule of AutoFix; logs every door that leads to
// a target tile an earlier door leads to. No rebuild.
void Validate(World& world);

// ---------------- objects

// A new object of the type at the centre of the cursor tile, added to the world; null for a
// type the factory does not make. A Deco gets the record AutoFix would give it, so that the
// next load keeps it.
GameObject* CreateEditorObject(World& world, int32_t type, const TilePos& cursor, EngineContext* engine);
// A copy of the object at its pose with its angle fields, added to the world; its extradata is
// copied into a record of its own. Null when the factory does not make the type.
GameObject* DuplicateObject(World& world, const GameObject& source, EngineContext* engine);
// Removes the selected object and clears the selection; nothing when none is selected.
bool DeleteObject(World& world, GameObject*& selected);

struct ObjectPose {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float yAngle = 0.0f;
  float zAngle = 0.0f;
};
// Moves the object (between sectors through the world) and turns it as the world loader
// does: facing +x with up +z, then about z by the Z angle and about y by the Y angle. A pose
// with a value that is not finite changes nothing (false).
bool SetObjectPose(World& world, GameObject& object, const ObjectPose& pose);
// Drops the object's record when it has an id, else gives it a fresh empty record under the
// smallest free id; the new id (0 when dropped).
int32_t ToggleExtradata(World& world, GameObject& object);
// Stores the record under the object's id; false (nothing written) when the object has no
// id or the world no record under it.
bool StoreExtradata(World& world, const GameObject& object, const Extradata& record);

}  // namespace editcmd
