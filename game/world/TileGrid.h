// `Tile` (one cell of a sector: its stack of blocks and the triangles built from them) and
// `TileGrid` (a two-dimensional grid of tiles with optional wrap, a default cell and an
// out-of-range cell). Every sector holds a 16 by 16 grid; the editor's clipboard is one of
// any size.
//
// Cells are stored lazily: a grid keeps one "base" tile that every cell not yet written reads
// as, and allocates a cell only when it is written (EditCell, SetCell). Sectors that only
// queries brought into being (an object walking into empty space, a floor lookup) therefore
// cost a few hundred bytes, not 256 tiles.
//
// Reads never hand out something writable that is shared: GetBlock and GetCell answer const
// references to neutral values; EditBlock and EditCell answer null outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "game/world/Block.h"

class GameObject;

class Tile {
 public:
  // The stack; list order matters: rules that take "the first block meeting a condition"
  // mean the first in this order.
  std::vector<Block> blocks;
  // Every triangle of the tile's blocks in tile-local coordinates (x and y 0..1, z absolute),
  // for ray tests; rebuilt with the sector's geometry.
  XMesh geometry;

  // The n-th block, or a shared empty block (0, 0, -1) beyond the list.
  const Block& GetBlock(size_t index) const;
  // The n-th block to change in place, or null beyond the list.
  Block* EditBlock(size_t index);
  // Appends a copy; returns its index.
  int32_t AddBlock(const Block& block);
  // Index beyond the list: nothing, returns the index; else removes it and returns the new count.
  int32_t RemoveBlock(int32_t index);
  int32_t BlockCount() const { return static_cast<int32_t>(blocks.size()); }
  // No blocks and no geometry.
  bool IsEmpty() const { return blocks.empty() && geometry.GetVertexCount() == 0 && geometry.GetFaceCount() == 0; }

  // ---------------- walking (WorldWalk.cpp)
  // The block the walker stands on, or null.
  const Block* BlockUnder(const GameObject& walker, float tolerance) const;
  // The block that feet at height `z` over the tile-local point (x and y 0..1) stand on, or null.
  const Block* BlockUnder(const Vec3& local, float z, float tolerance) const;
  // The first walkable block of this tile whose edge meets `block`'s edge for a step (dx, dy).
  const Block* FindBlockNextTo(const Block& block, int32_t dx, int32_t dy) const;
};

class TileGrid {
 public:
  TileGrid();
  TileGrid(const TileGrid& other);
  TileGrid& operator=(const TileGrid& other);
  TileGrid(TileGrid&& other) noexcept;
  TileGrid& operator=(TileGrid&& other) noexcept;
  virtual ~TileGrid();

  // Discards the cells, sets the size and fills every cell with the default cell. A size
  // below 1 on either axis leaves an empty grid (0 by 0).
  virtual void Create(int32_t width, int32_t height);
  // Every cell reads as a copy of `tile` (nothing when the grid has no cells).
  virtual void Fill(const Tile& tile);
  // Wraps x and y when the grid wraps; inside: the cell becomes `tile` and is returned;
  // outside: null.
  virtual Tile* SetCell(int32_t x, int32_t y, const Tile& tile);
  // The cell (wrapped as above) to read; outside the grid the out-of-range cell, which holds
  // a copy of the default cell. Nothing is allocated.
  virtual const Tile& GetCell(int32_t x, int32_t y) const;
  // The cell (wrapped as above) to change in place, allocated on first use; null outside.
  virtual Tile* EditCell(int32_t x, int32_t y);
  // Nothing when either size is below 1 or the size is unchanged; else the cells of the
  // common part keep their content and new cells read as the default cell.
  virtual void Resize(int32_t width, int32_t height);
  // Default cell and out-of-range cell = tile.
  virtual void SetDefault(const Tile& tile);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetWrap(bool wrapX, bool wrapY);
  const Tile& DefaultCell() const { return defaultCell_; }

  // Whether cell (x, y), inside the grid and unwrapped, has storage of its own.
  bool IsStored(int32_t x, int32_t y) const;
  // Cells that have storage of their own.
  size_t StoredCellCount() const;
  // Calls f(x, y, Tile&) for every stored cell, x outer, y inner. Cells without storage read
  // as the base tile; geometry passes that only touch tiles with blocks use this.
  template <class F>
  void ForEachStoredCell(F&& f) {
    if (cells_.empty()) return;
    for (int32_t x = 0; x < width_; ++x)
      for (int32_t y = 0; y < height_; ++y)
        if (Tile* cell = cells_[Index(x, y)].get()) f(x, y, *cell);
  }

 private:
  // Brings a coordinate into 0..size-1 when wrapping; false when it is outside.
  bool Locate(int32_t& x, int32_t& y) const;
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * width_; }
  void CopyFrom(const TileGrid& other);

  Tile defaultCell_;
  mutable Tile outOfRangeCell_;
  Tile baseCell_;  // what a cell without storage reads as
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t wrapX_ = 0;
  uint8_t wrapY_ = 0;
  // width x height pointers once a cell was written (empty before); null = reads as baseCell_.
  std::vector<std::unique_ptr<Tile>> cells_;
};
