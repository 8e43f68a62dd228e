// The world's block textures and their sections, the "Floor" section of the world's floor and
// ceiling planes, the animated texture "Animated.1", and the test world data/TESTWORLD.dat:
// every block shape, a door side between two sectors, a fence and a ramp up onto a platform,
// built with the world code and saved with the world writer.
#include <cmath>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/World.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/FileOut.h"
#include "tools/datagen/groups/Groups.h"
#include "tools/datagen/groups/WorldKit.h"

namespace datagen {

namespace {

constexpr int kSize = 128;

// ---------------------------------------------------------------- textures

Canvas FloorPlate() {
  Canvas c(kSize, kSize, 0xFF6E737A);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const int x = i * 64, y = j * 64;
      c.Gradient(x + 2, y + 2, 60, 60, 0xFF8A9097, 0xFF656A70);
      c.FrameRect(x, y, 64, 64, 0xFF3C4046, 2);
      for (int k = 0; k < 4; ++k) c.Disc(x + 8 + (k & 1) * 48, y + 8 + (k >> 1) * 48, 2.5, 0xFFB4BAC2);
    }
  // Diagonal tread lines.
  for (int d = 0; d < kSize * 2; d += 16)
    for (int t = 0; t < kSize; ++t) c.Blend(d - t, t, 0x30FFFFFF);
  return c;
}

Canvas WallPanel() {
  Canvas c(kSize, kSize, 0xFF2F4458);
  c.Gradient(4, 4, kSize - 8, 56, 0xFF4F6F8C, 0xFF364D63);
  c.Gradient(4, 68, kSize - 8, 56, 0xFF4F6F8C, 0xFF364D63);
  c.FrameRect(0, 0, kSize, kSize, 0xFF1B2733, 4);
  c.FillRect(0, 62, kSize, 4, 0xFF1B2733);
  c.FillRect(16, 28, kSize - 32, 4, 0xFF9CDDFE);
  return c;
}

Canvas CeilingPanel() {
  Canvas c(kSize, kSize, 0xFF3A3A40);
  c.FrameRect(0, 0, kSize, kSize, 0xFF24242A, 3);
  c.Gradient(32, 32, 64, 64, 0xFFF0F0D8, 0xFFC8C8B0);
  c.FrameRect(30, 30, 68, 68, 0xFF606068, 2);
  return c;
}

Canvas DoorPanel() {
  Canvas c(kSize, kSize, 0xFF303030);
  // Hazard stripes round a dark door leaf.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (((x + y) / 12) % 2 == 0 && (x < 12 || x >= kSize - 12 || y < 12)) c.Blend(x, y, 0xFFE0A010);
  c.Gradient(16, 16, kSize - 32, kSize - 16, 0xFF5A6470, 0xFF3A4048);
  c.FillRect(kSize / 2 - 1, 16, 2, kSize - 16, 0xFF1A1E22);
  return c;
}

// Bars with open gaps: an alpha texture, so fences are drawn in the alpha batch.
Canvas FenceBars() {
  Canvas c(kSize, kSize, 0x00000000);
  c.FillRect(0, 0, kSize, 8, 0xFF8C8C30);
  c.FillRect(0, kSize - 8, kSize, 8, 0xFF8C8C30);
  for (int x = 4; x < kSize; x += 24) c.FillRect(x, 8, 6, kSize - 16, 0xFFB0B040);
  return c;
}

// The world's floor (z -20) and ceiling (z +20) planes: outdoors the ceiling is the sky over
// the field and the floor what shows past the ground's edge, so both are deep space: a dark
// blue night with scattered stars, even all over so that the quads tile without seams.
Canvas SpacePlane() {
  Canvas c(kSize, kSize, 0xFF050A1A);
  c.Stars(90, 23);
  return c;
}

// Four 64 x 64 frames of a glowing energy pool, a quarter of the texture apart: (0, 0),
// (64, 0), (0, 64), (64, 64), as the world's animated batches step through them.
Canvas EnergyFrames() {
  Canvas c(256, 256, 0xFF001020);
  for (int frame = 0; frame < 4; ++frame) {
    const int ox = (frame & 1) * 64, oy = (frame >> 1) * 64;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double wave = std::sin((x + y) * 0.2 + frame * 1.5708) * 0.5 + 0.5;
        const uint32_t g = static_cast<uint32_t>(80 + 120 * wave), b = static_cast<uint32_t>(140 + 110 * wave);
        c.FillRect(ox + x, oy + y, 1, 1, 0xFF000000u | (20u << 16) | (g << 8) | b);
      }
  }
  return c;
}

struct TextureFile {
  const char* image;    // image asset name
  const char* file;     // under images/
  const char* section;  // the whole image as one section
  Canvas (*draw)();
  bool alpha;
};

const TextureFile kTextures[] = {
    {"Texture.Floor", "images/block_floor.png", "Block.Floor", FloorPlate, false},
    {"Texture.Wall", "images/block_wall.png", "Block.Wall", WallPanel, false},
    {"Texture.Ceiling", "images/block_ceiling.png", "Block.Ceiling", CeilingPanel, false},
    {"Texture.Door", "images/block_door.png", "Block.Door", DoorPanel, false},
    {"Texture.Fence", "images/block_fence.png", "Block.Fence", FenceBars, true},
    {"Texture.Ground", "images/world_space.png", "Floor", SpacePlane, false},
};

void WriteTextures(DataSet& data) {
  for (const TextureFile& t : kTextures) {
    AddBlockTexture(data, t.image, t.file, t.section, t.draw(), t.alpha);
  }
  const Canvas energy = EnergyFrames();
  if (!energy.WritePng(data.Path("images/animated1.png"), false)) data.Fail("images/animated1.png not written");
  data.AddImage("Animated.1", "images/animated1.png");
  data.AddSection("Block.Animated", "Animated.1", 0, 0, 64, 64);
}

// ---------------------------------------------------------------- the test world

Block Textured(float top, float bottom, int32_t shape, const char* walls = "Block.Wall") {
  return Surface(top, bottom, shape, walls);
}

// Sector (0, 0) and (1, 0): a floor one unit thick with its top at 0, walled round by sector
// walls; on it every shape in a row, a fence, a ramp up onto a platform, an energy pool and a
// door in the wall between the two sectors.
World BuildTestWorld() {
  World world;
  world.SetDescription("Test world");
  for (int32_t x = 0; x < 32; ++x)
    for (int32_t y = 0; y < 16; ++y) {
      Block floor = Textured(0.0f, -1.0f, kShapeSquare);
      Put(world, x, y, floor);
      const bool edge = x == 0 || y == 0 || x == 31 || y == 15;
      if (edge) Put(world, x, y, Textured(3.0f, 0.0f, kShapeSectorWall));
      // The ceiling of the rooms.
      // Nobody walks on the rooms' ceiling; its top face is never seen.
      Block ceiling(4.0f, 3.0f, kShapeSquare);
      ceiling.floorSection = "Block.Ceiling";
      ceiling.flags = kBlockNotWalkable;
      Put(world, x, y, ceiling);
    }
  // Every shape, one per tile along rows 3 and 5 of sector (0, 0).
  for (int32_t shape = 0; shape < kBlockShapeCount; ++shape) {
    const int32_t x = 1 + shape % 14, y = 3 + 2 * (shape / 14);
    Put(world, x, y, Textured(1.0f, 0.0f, shape));
  }
  // A fence with a barrier on its north and south sides across row 8.
  for (int32_t x = 3; x < 9; ++x) {
    Block fence(1.0f, 0.0f, kShapeFence);
    fence.wallSections[kWallNorth] = "Block.Fence";
    fence.wallSections[kWallSouth] = "Block.Fence";
    Put(world, x, 8, fence);
  }
  // A ramp up from the floor (north, low) to a platform one unit high (south).
  Put(world, 10, 10, Textured(1.0f, 0.0f, kShapeRampSN));
  for (int32_t x = 9; x < 12; ++x)
    for (int32_t y = 11; y < 14; ++y) Put(world, x, y, Textured(1.0f, 0.0f, kShapeSquare));
  // An energy pool just below the floor.
  for (int32_t x = 12; x < 14; ++x) {
    Block pool(0.05f, -0.5f, kShapeSquare);
    pool.ceilingSection = "Block.Animated";
    Put(world, x, 2, pool);
  }
  // The wall between the sectors with a door on its east side: walking east through tile
  // (15, 7) leads to tile (17, 7) of sector (1, 0).
  for (int32_t y = 1; y < 15; ++y) {
    Block wall = Textured(3.0f, 0.0f, kShapeSquare);
    if (y == 7) {
      wall = Textured(3.0f, 0.0f, kShapeSquare, "Block.Door");
      wall.flags = kBlockDoorE | kBlockDoorW;
      wall.doorTarget = "TESTWORLD";
      wall.doorX = 17;
      wall.doorY = 7;
    }
    Put(world, 15, y, wall);
  }
  return world;
}

void WriteTestWorld(DataSet& data) {
  World world = BuildTestWorld();
  WriteWorld(data, world, "data/TESTWORLD.dat");
}

}  // namespace

void GenerateWorld(DataSet& data) {
  WriteTextures(data);
  WriteTestWorld(data);
}

}  // namespace datagen
