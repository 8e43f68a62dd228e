// The busiest view of the data set's worlds for the frame benchmarks: of every world file in a
// data folder (the test world left out), the 5 x 5 sectors holding the most objects and blocks,
// and a place to stand that makes the world draw exactly those sectors.
//
// The world draws the 5 x 5 sectors around a point 32 units (two sectors) ahead of the camera,
// so the viewer stands two sectors before the busiest square's centre sector, looking along an
// axis at it, on the walkable tile of that sector nearest its middle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/graphics/Vec3.h"
#include "game/world/Block.h"
#include "game/world/World.h"

struct BusiestView {
  std::string worldName;  // file title, e.g. "WORLD"
  int32_t centreX = 0, centreY = 0;  // centre sector of the busiest 5 x 5
  int64_t objects = 0, blocks = 0;   // in those 25 sectors
  Vec3 stand;                        // the walker's feet
  Vec3 facing;                       // a unit axis, towards the centre sector
};

namespace busiest_view {

constexpr int32_t kReach = 2;  // sectors on each side of the centre, as the world draws them
constexpr float kSectorSize = 16.0f;

struct SectorLoad {
  int64_t objects = 0, blocks = 0;
};

inline std::map<SectorKey, SectorLoad> LoadBySector(World& world) {
  std::map<SectorKey, SectorLoad> load;
  for (const auto& [key, sector] : world.Sectors()) {
    SectorLoad& l = load[key];
    for (const GameObject* object : sector.objects)
      if (object != nullptr) ++l.objects;
    // The cells the geometry is built from: those with storage of their own.
    for (int32_t x = 0; x < sector.tiles.Width(); ++x)
      for (int32_t y = 0; y < sector.tiles.Height(); ++y)
        if (sector.tiles.IsStored(x, y)) l.blocks += int64_t(sector.tiles.GetCell(x, y).blocks.size());
  }
  return load;
}

// A tile a walker can stand on: a walkable square block.
inline bool Walkable(const Tile& tile) {
  for (const Block& block : tile.blocks)
    if (block.shape == 0 && (block.flags & kBlockNotWalkable) == 0) return true;
  return false;
}

// The walkable tile of the sector nearest its middle; false when it has none.
inline bool StandingTile(const World& world, int32_t sectorX, int32_t sectorY, Vec3& feet, float& offMiddle) {
  const Sector* sector = world.FindSector(sectorX, sectorY);
  if (sector == nullptr) return false;
  bool found = false;
  for (int32_t x = 0; x < 16; ++x)
    for (int32_t y = 0; y < 16; ++y) {
      if (!Walkable(sector->tiles.GetCell(x, y))) continue;
      const float dx = float(x) + 0.5f - 8.0f, dy = float(y) + 0.5f - 8.0f;
      const float off = dx * dx + dy * dy;
      if (found && off >= offMiddle) continue;
      found = true;
      offMiddle = off;
      feet = Vec3(float(sectorX) * kSectorSize + float(x) + 0.5f, float(sectorY) * kSectorSize + float(y) + 0.5f, 0.0f);
    }
  if (found) feet.z = world.FloorHeightAt(feet);
  return found;
}

// Looks the world over; true when it beats `best` (more objects and blocks; the first found
// keeps a tie, so the choice does not depend on anything but the files).
inline bool Consider(World& world, const std::string& name, BusiestView& best, bool haveBest) {
  const std::map<SectorKey, SectorLoad> load = LoadBySector(world);
  std::set<SectorKey> centres;
  for (const auto& entry : load)
    for (int32_t dx = -kReach; dx <= kReach; ++dx)
      for (int32_t dy = -kReach; dy <= kReach; ++dy) centres.insert({entry.first.first + dx, entry.first.second + dy});
  bool better = false;
  for (const SectorKey& centre : centres) {
    SectorLoad sum;
    for (int32_t dx = -kReach; dx <= kReach; ++dx)
      for (int32_t dy = -kReach; dy <= kReach; ++dy) {
        auto it = load.find({centre.first + dx, centre.second + dy});
        if (it == load.end()) continue;
        sum.objects += it->second.objects;
        sum.blocks += it->second.blocks;
      }
    if (haveBest && sum.objects + sum.blocks <= best.objects + best.blocks) continue;
    best.worldName = name;
    best.centreX = centre.first;
    best.centreY = centre.second;
    best.objects = sum.objects;
    best.blocks = sum.blocks;
    haveBest = better = true;
  }
  if (!better) return false;

  // Where to stand: two sectors before the centre along an axis, on a walkable tile when one
  // of the four sectors has any (the nearest to its middle wins, then the axis order).
  const int32_t axes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  bool standing = false;
  float bestOff = 0.0f;
  for (const auto& axis : axes) {
    Vec3 feet;
    float off = 0.0f;
    if (!StandingTile(world, best.centreX - kReach * axis[0], best.centreY - kReach * axis[1], feet, off)) continue;
    if (standing && off >= bestOff) continue;
    standing = true;
    bestOff = off;
    best.stand = feet;
    best.facing = Vec3(float(axis[0]), float(axis[1]), 0.0f);
  }
  if (!standing) {
    best.facing = Vec3(1.0f, 0.0f, 0.0f);
    best.stand = Vec3((float(best.centreX - kReach) + 0.5f) * kSectorSize, (float(best.centreY) + 0.5f) * kSectorSize, 0.0f);
    best.stand.z = world.FloorHeightAt(best.stand);
  }
  return true;
}

}  // namespace busiest_view

// Every "*.dat" world file of the folder but `skipFile`, in name order; false when none loads.
inline bool FindBusiestView(const std::string& dataFolder, const std::string& skipFile, BusiestView& out) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".dat" && entry.path().filename() != skipFile)
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  bool found = false;
  for (const auto& file : files) {
    FileStream stream;
    if (!stream.Open(file.string(), kStreamRead)) continue;
    // Other ".dat" files of the folder (the options) are no worlds: their first chunk is not 256.
    const uint16_t firstChunk = stream.ReadU16();
    if (stream.IsEOF() || firstChunk != kChunkWorld || stream.Seek(0, kSeekBegin) != 0) continue;
    World world;
    if (!world.Load(stream)) continue;
    if (busiest_view::Consider(world, file.stem().string(), out, found)) found = true;
  }
  return found;
}
