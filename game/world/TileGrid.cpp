/*
 * Holds a tile's block stack and the lazily stored grid of tiles. Unwritten cells read as the base
 * tile; the pointer table appears on the first write, and Create, Fill and Resize drop or rebuild
 * it. GetCell, EditCell and SetCell wrap and range-check through Locate.
 */
#include "game/world/TileGrid.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- Tile

const Block& Tile::GetBlock(size_t index) const {
  // Static and const, so the reference outlives the call and no caller can change what every
  // out-of-range read shares.
  static const Block kEmptyBlock(0.0f, 0.0f, kBlockNoShape);
  return index < blocks.size() ? blocks[index] : kEmptyBlock;
}

Block* Tile::EditBlock(size_t index) { return index < blocks.size() ? &blocks[index] : nullptr; }

int32_t Tile::AddBlock(const Block& block) {
  blocks.push_back(block);
  return static_cast<int32_t>(blocks.size()) - 1;
}

int32_t Tile::RemoveBlock(int32_t index) {
  // An out-of-range index returns itself unchanged; otherwise the new count, e.g. removing index 1
  // of 3 blocks returns 2.
  if (index < 0 || static_cast<size_t>(index) >= blocks.size()) return index;
  blocks.erase(blocks.begin() + index);
  return static_cast<int32_t>(blocks.size());
}

// ---------------------------------------------------------------- TileGrid

TileGrid::TileGrid() = default;

TileGrid::TileGrid(const TileGrid& other) { CopyFrom(other); }

TileGrid& TileGrid::operator=(const TileGrid& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

TileGrid::TileGrid(TileGrid&& other) noexcept = default;
TileGrid& TileGrid::operator=(TileGrid&& other) noexcept = default;
TileGrid::~TileGrid() = default;

void TileGrid::CopyFrom(const TileGrid& other) {
  defaultCell_ = other.defaultCell_;
  outOfRangeCell_ = other.outOfRangeCell_;
  baseCell_ = other.baseCell_;
  width_ = other.width_;
  height_ = other.height_;
  wrapX_ = other.wrapX_;
  wrapY_ = other.wrapY_;
  // An empty source table leaves this one empty too, so every cell reads as the copied base.
  cells_.clear();
  if (other.cells_.empty()) return;
  cells_.resize(other.cells_.size());
  for (size_t i = 0; i < other.cells_.size(); ++i)
    if (other.cells_[i]) cells_[i] = std::make_unique<Tile>(*other.cells_[i]);
}

void TileGrid::Create(int32_t width, int32_t height) {
  cells_.clear();
  if (width < 1 || height < 1) {
    width_ = 0;
    height_ = 0;
    return;
  }
  width_ = width;
  height_ = height;
  // Fill puts the default cell into the base and drops the table, so each cell reads as the
  // default.
  Fill(defaultCell_);
}

void TileGrid::Fill(const Tile& tile) {
  if (width_ == 0 || height_ == 0) return;
  if (&tile != &baseCell_) baseCell_ = tile;
  cells_.clear();
}

void TileGrid::SetWrap(bool wrapX, bool wrapY) {
  wrapX_ = wrapX ? 1 : 0;
  wrapY_ = wrapY ? 1 : 0;
}

// Example, width 16: x = -1 gives ((-1 % 16) + 16) % 16 = 15; without wrap it is refused.
bool TileGrid::Locate(int32_t& x, int32_t& y) const {
  if (width_ == 0 || height_ == 0) return false;
  // The remainder brings any coordinate into the grid in one step, as repeated adding or
  // subtracting of the size would.
  if (wrapX_) x = ((x % width_) + width_) % width_;
  if (wrapY_) y = ((y % height_) + height_) % height_;
  return x >= 0 && x < width_ && y >= 0 && y < height_;
}

Tile* TileGrid::SetCell(int32_t x, int32_t y, const Tile& tile) {
  Tile* cell = EditCell(x, y);
  if (cell && cell != &tile) *cell = tile;
  return cell;
}

const Tile& TileGrid::GetCell(int32_t x, int32_t y) const {
  if (!Locate(x, y)) {
    // Each outside read recopies the default cell into it, so what it returns always equals the
    // current default.
    outOfRangeCell_ = defaultCell_;
    return outOfRangeCell_;
  }
  if (!cells_.empty())
    if (const Tile* cell = cells_[Index(x, y)].get()) return *cell;
  return baseCell_;
}

Tile* TileGrid::EditCell(int32_t x, int32_t y) {
  if (!Locate(x, y)) return nullptr;
  if (cells_.empty()) cells_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  std::unique_ptr<Tile>& cell = cells_[Index(x, y)];
  // A new cell starts as a copy of the base, so it keeps what it read as before.
  if (!cell) cell = std::make_unique<Tile>(baseCell_);
  return cell.get();
}

void TileGrid::Resize(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
  // This grid is reset so Create starts from an empty table, while old keeps the cells to carry
  // over.
  TileGrid old = std::move(*this);
  *this = TileGrid();
  defaultCell_ = old.defaultCell_;
  outOfRangeCell_ = old.outOfRangeCell_;
  wrapX_ = old.wrapX_;
  wrapY_ = old.wrapY_;
  Create(width, height);
  const int32_t keepWidth = std::min(old.width_, width);
  const int32_t keepHeight = std::min(old.height_, height);
  // Cells without storage read as the old base tile; they need storage here only when that
  // tile differs from the new grid's base (the default cell).
  const bool baseMatters = !(old.baseCell_.IsEmpty() && baseCell_.IsEmpty());
  // Example: 16 by 16 to 8 by 20 keeps x 0..7, y 0..15; cells at y 16..19 read as the default.
  for (int32_t x = 0; x < keepWidth; ++x) {
    for (int32_t y = 0; y < keepHeight; ++y) {
      if (old.IsStored(x, y)) {
        if (cells_.empty()) cells_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        cells_[Index(x, y)] = std::move(old.cells_[old.Index(x, y)]);
      } else if (baseMatters) {
        SetCell(x, y, old.baseCell_);
      }
    }
  }
}

void TileGrid::SetDefault(const Tile& tile) {
  defaultCell_ = tile;
  outOfRangeCell_ = tile;
}

bool TileGrid::IsStored(int32_t x, int32_t y) const {
  // No wrapping here: coordinates outside 0..size-1 are never stored, even on a wrapping grid.
  if (cells_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return cells_[Index(x, y)] != nullptr;
}

size_t TileGrid::StoredCellCount() const {
  return static_cast<size_t>(std::count_if(cells_.begin(), cells_.end(), [](const auto& c) { return c != nullptr; }));
}
