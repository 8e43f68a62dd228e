// Helpers of the world tests: plain objects in place of the object classes, blocks put into
// tiles, and a writer of world-file chunks by hand (for files the world writer never makes).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Chunk.h"
#include "engine/core/Stream.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"

namespace worldtest {

// For its lifetime, CreateObject makes a plain GameObject for each of the given types (free
// ones for the shot and explosion types); the earlier makers come back afterwards.
class ScopedPlainObjects {
 public:
  explicit ScopedPlainObjects(std::initializer_list<int32_t> types) {
    for (int32_t type : types) saved_.push_back({type, ReplaceObjectMaker(type, MakerFor(type))});
  }
  ~ScopedPlainObjects() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) ReplaceObjectMaker(it->first, it->second);
  }
  ScopedPlainObjects(const ScopedPlainObjects&) = delete;
  ScopedPlainObjects& operator=(const ScopedPlainObjects&) = delete;

 private:
  static ObjectMaker MakerFor(int32_t type) {
    const bool free = type == kObjectPlayerShot || type == kObjectEnemyShot || type == kObjectExplosion ||
                      type == kObjectBigExplosion;
    if (free)
      return [](EngineContext* engine) {
        auto object = std::make_unique<GameObject>(0, engine);
        object->freeObject = 1;
        return object;
      };
    return [](EngineContext* engine) { return std::make_unique<GameObject>(0, engine); };
  }
  std::vector<std::pair<int32_t, ObjectMaker>> saved_;
};

// A plain object of a type at a position, posed as the world loader poses it: facing +x, up +z.
inline std::unique_ptr<GameObject> PlainObject(int32_t type, const Vec3& position) {
  auto object = std::make_unique<GameObject>(type, nullptr);
  object->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  return object;
}

// ---------------------------------------------------------------- blocks

// A block with every face textured by one section, so that its geometry has all its faces.
inline Block TexturedBlock(float top, float bottom, int32_t shape, const std::string& section = "Wall") {
  Block block(top, bottom, shape);
  block.ceilingSection = section;
  block.floorSection = section;
  for (std::string& wall : block.wallSections) wall = section;
  return block;
}

// Appends a block to the tile at absolute tile (x, y), making the sector when missing.
inline Block& PutBlock(World& world, int32_t x, int32_t y, const Block& block) {
  const TilePos tile = GridToTilePos(x, y);
  Tile* cell = world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY);
  cell->AddBlock(block);
  return *cell->EditBlock(cell->blocks.size() - 1);
}

// ---------------------------------------------------------------- hand-made files

inline Chunk ObjectRecord(int32_t type, float x, float y, float z, float yAngle = 0.0f, float zAngle = 0.0f,
                          int32_t extradataId = 0) {
  Chunk chunk(kChunkObject);
  chunk.bytes.AppendS32(type);
  chunk.bytes.AppendFloat(x);
  chunk.bytes.AppendFloat(y);
  chunk.bytes.AppendFloat(z);
  chunk.bytes.AppendFloat(yAngle);
  chunk.bytes.AppendFloat(zAngle);
  chunk.bytes.AppendS32(extradataId);
  chunk.bytes.AppendS32(0);
  return chunk;
}

inline Chunk ExtradataRecord(int32_t id, const Extradata& data) {
  Chunk chunk(kChunkExtradata);
  chunk.bytes.AppendS32(id);
  chunk.bytes.AppendS32(data.type);
  chunk.bytes.AppendS32(data.param1);
  chunk.bytes.AppendS32(data.param2);
  chunk.bytes.AppendFloat(data.param3);
  chunk.bytes.AppendString(data.text);
  return chunk;
}

// Chunk 256 with a description and the given children.
inline Chunk WorldChunk(const std::string& description, const std::vector<Chunk>& children) {
  Chunk chunk(kChunkWorld);
  chunk.bytes.AppendString(description);
  for (const Chunk& child : children) chunk.AppendChunk(child);
  return chunk;
}

inline Chunk SectorHeader(int32_t x, int32_t y, int32_t width = 16, int32_t height = 16, int32_t third = 0) {
  Chunk chunk(kChunkSectorHeader);
  chunk.bytes.AppendS32(x);
  chunk.bytes.AppendS32(y);
  chunk.bytes.AppendS32(third);
  chunk.bytes.AppendString("Sector Name");
  chunk.bytes.AppendS32(width);
  chunk.bytes.AppendS32(height);
  return chunk;
}

// Chunk 257: ambient colour, diffuse colour, flags.
inline Chunk SettingsRecord(uint32_t ambient, uint32_t diffuse, uint32_t flags) {
  Chunk chunk(kChunkWorldSettings);
  chunk.bytes.AppendU32(ambient);
  chunk.bytes.AppendU32(diffuse);
  chunk.bytes.AppendU32(flags);
  return chunk;
}

// Chunk 514 in the format's field order: shape, top, bottom, floor, ceiling, N, E, S, W wall,
// door target, door x, door y, flags.
inline Chunk BlockRecord(const Block& block) {
  Chunk chunk(kChunkBlock);
  chunk.bytes.AppendS32(block.shape);
  chunk.bytes.AppendFloat(block.top);
  chunk.bytes.AppendFloat(block.bottom);
  chunk.bytes.AppendString(block.floorSection);
  chunk.bytes.AppendString(block.ceilingSection);
  chunk.bytes.AppendString(block.wallSections[kWallNorth]);
  chunk.bytes.AppendString(block.wallSections[kWallEast]);
  chunk.bytes.AppendString(block.wallSections[kWallSouth]);
  chunk.bytes.AppendString(block.wallSections[kWallWest]);
  chunk.bytes.AppendString(block.doorTarget);
  chunk.bytes.AppendS32(block.doorX);
  chunk.bytes.AppendS32(block.doorY);
  chunk.bytes.AppendU32(block.flags);
  return chunk;
}

inline Chunk BlockRecord(int32_t shape, float top, float bottom) { return BlockRecord(Block(top, bottom, shape)); }

// A tile chunk that announces `count` blocks and holds `blocks`.
inline Chunk TileRecord(int32_t count, const std::vector<Chunk>& blocks = {}) {
  Chunk chunk(kChunkTile);
  chunk.bytes.AppendS32(count);
  for (const Chunk& block : blocks) chunk.AppendChunk(block);
  return chunk;
}

// Appends chunks to a byte string.
class FileBytes {
 public:
  FileBytes& Add(const Chunk& chunk) {
    MemoryStream out(&buffer_, kStreamWrite);
    chunk.Write(out);
    return *this;
  }
  // A whole sector of empty tiles, except that tile (0, 0) holds `firstTileBlocks` blocks.
  FileBytes& AddSector(int32_t x, int32_t y, int32_t firstTileBlocks = 0) {
    Add(SectorHeader(x, y));
    std::vector<Chunk> blocks;
    for (int32_t i = 0; i < firstTileBlocks; ++i) blocks.push_back(BlockRecord(0, 1.0f + i, 0.0f));
    Add(TileRecord(firstTileBlocks, blocks));
    for (int i = 1; i < 256; ++i) Add(TileRecord(0));
    return *this;
  }
  FileBytes& AddRaw(const std::string& bytes) {
    buffer_.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return *this;
  }
  std::string Bytes() const { return std::string(reinterpret_cast<const char*>(buffer_.Data()), buffer_.Size()); }

 private:
  ByteBuffer buffer_;
};

inline bool LoadBytes(World& world, const std::string& bytes) {
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  return world.Load(in);
}

inline std::string SaveBytes(World& world) {
  MemoryStream out;
  out.OpenMemory(nullptr, 0, kStreamWrite);
  world.Save(out);
  const ByteBuffer& buffer = out.OwnBuffer();
  return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

}  // namespace worldtest
