// `Block`: one stacked shape inside a tile - its heights, its shape, the image sections of its
// faces, where its door leads and its flags.
//
// Blocks are plain values, copied with all their texts. Their corner and surface heights per
// shape live with the block shapes (BlockShapes.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/graphics/Vec3.h"

// Block flags.
inline constexpr uint32_t kBlockDoorN = 0x01;
inline constexpr uint32_t kBlockDoorE = 0x02;
inline constexpr uint32_t kBlockDoorS = 0x04;
inline constexpr uint32_t kBlockDoorW = 0x08;
inline constexpr uint32_t kBlockDoorSides = 0x0F;
inline constexpr uint32_t kBlockNotWalkable = 0x10;

// The shape of a block that has none (it adds no geometry and stops nothing).
inline constexpr int32_t kBlockNoShape = -1;

// Index of a wall section.
enum BlockWall : int {
  kWallNorth = 0,
  kWallEast = 1,
  kWallSouth = 2,
  kWallWest = 3,
};

struct Block {
  float top = 0.0f;
  float bottom = 0.0f;
  int32_t shape = kBlockNoShape;  // BlockShape 0..21, or kBlockNoShape
  std::string floorSection;       // textures the bottom face
  std::string ceilingSection;     // textures the top face
  std::array<std::string, 4> wallSections;  // N, E, S, W; an empty side of a fence has no barrier
  std::string doorTarget;         // "WORLD" or "WORLD,height": the world entered through this block
  int32_t doorX = 0;              // absolute tile where the door leads
  int32_t doorY = 0;
  uint32_t flags = 0;             // kBlockDoor*, kBlockNotWalkable

  Block() = default;
  Block(float topHeight, float bottomHeight, int32_t blockShape)
      : top(topHeight), bottom(bottomHeight), shape(blockShape) {}

  bool operator==(const Block& other) const = default;

  // ---------------- block shapes (BlockShapes.cpp)
  // Height of tile corner 0 (x0, y0), 1 (x1, y0), 2 (x0, y1) or 3 (x1, y1); NoHeight (-500)
  // for shapes without flat corners.
  float CornerHeight(int corner) const;
  // Surface height at a tile-local point (x and y 0..1 across the tile, z absolute).
  float SurfaceHeightAt(const Vec3& local) const;
};
