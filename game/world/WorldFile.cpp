// The world file: a sequence of chunks - chunk 256 (description, objects 768, extradata 1024,
// settings 257), then per sector a chunk 512 followed by its tile chunks 513 with their block
// chunks 514. Little-endian; strings are a u32 count and that many bytes.
//
// The file is outside data. Besides what the chunk reader already bounds (payload sizes,
// string lengths), the reader refuses sectors that are not 16 by 16, sector numbers whose
// absolute tile coordinates do not fit an i32, and object poses that are not finite or lie
// absurdly far out; a refused object still uses its id, so the ids of later objects match
// the ones every other load of the file gives them. Whatever the file declares otherwise than
// it holds makes the load "read in part" (WorldFileCheck), so that nobody saves the part over
// the whole.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Chunk.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/WorldFileCheck.h"

namespace {

// The name every sector header carries; it is not read back.
constexpr const char* kSectorName = "Sector Name";

// Object coordinates beyond this (in world units, about 62,500 sectors) are refused: nothing
// the editor makes lies there, and tile arithmetic on them would lose all precision.
constexpr float kCoordinateLimit = 1.0e6f;

// Sector numbers whose tiles (sector x 16 + tile) fit an i32.
constexpr int32_t kLowestSector = std::numeric_limits<int32_t>::min() / kSectorTiles;
constexpr int32_t kHighestSector = std::numeric_limits<int32_t>::max() / kSectorTiles;

// Files up to this size are read into memory before they are parsed.
constexpr uint64_t kInMemoryLoadLimit = 256ull << 20;

// Bytes of an object record (chunk 768).
constexpr uint32_t kObjectRecordSize = 8 * 4;

// Object types whose extradata must carry a text to be kept.
constexpr int32_t kDecoType = kObjectDeco;

bool IsUsableCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit; }

// A record's payload is laid into room taken once for it: the buffer's appends grow it by
// exactly each field, which would copy the record once per field.
uint32_t BlockPayloadSize(const Block& block) {
  uint32_t size = 3 * 4 + 3 * 4;  // shape, top, bottom; door x, door y, flags
  for (const std::string* text : {&block.floorSection, &block.ceilingSection, &block.doorTarget})
    size += ByteBuffer::StringFieldSize(*text);
  for (const std::string& wall : block.wallSections) size += ByteBuffer::StringFieldSize(wall);
  return size;
}

void AppendBlock(Chunk& tileChunk, const Block& block) {
  Chunk chunk(kChunkBlock);
  ByteBuffer& out = chunk.bytes;
  out.Reserve(BlockPayloadSize(block));
  out.AppendS32(block.shape);
  out.AppendFloat(block.top);
  out.AppendFloat(block.bottom);
  out.AppendString(block.floorSection);
  out.AppendString(block.ceilingSection);
  for (const std::string& wall : block.wallSections) out.AppendString(wall);
  out.AppendString(block.doorTarget);
  out.AppendS32(block.doorX);
  out.AppendS32(block.doorY);
  out.AppendU32(block.flags);
  tileChunk.AppendChunk(chunk);
}

Block ReadBlock(Stream& in) {
  Block block(0.0f, 0.0f, kBlockNoShape);
  block.shape = in.ReadS32();
  block.top = in.ReadFloat();
  block.bottom = in.ReadFloat();
  in.ReadString(block.floorSection);
  in.ReadString(block.ceilingSection);
  for (std::string& wall : block.wallSections) in.ReadString(wall);
  in.ReadString(block.doorTarget);
  block.doorX = in.ReadS32();
  block.doorY = in.ReadS32();
  block.flags = in.ReadU32();
  return block;
}

Chunk ObjectChunk(const GameObject& object) {
  Chunk chunk(kChunkObject);
  ByteBuffer& out = chunk.bytes;
  out.Reserve(kObjectRecordSize);
  out.AppendS32(object.type);
  out.AppendFloat(object.GetX());
  out.AppendFloat(object.GetY());
  out.AppendFloat(object.GetZ());
  out.AppendFloat(object.yAngle);
  out.AppendFloat(object.zAngle);
  out.AppendS32(object.extradataId);
  out.AppendS32(0);
  return chunk;
}

Chunk ExtradataChunk(int32_t id, const Extradata& record) {
  Chunk chunk(kChunkExtradata);
  ByteBuffer& out = chunk.bytes;
  out.Reserve(5 * 4 + ByteBuffer::StringFieldSize(record.text));
  out.AppendS32(id);
  out.AppendS32(record.type);
  out.AppendS32(record.param1);
  out.AppendS32(record.param2);
  out.AppendFloat(record.param3);
  out.AppendString(record.text);
  return chunk;
}

}  // namespace

// ---------------------------------------------------------------- Sector

bool Sector::Save(Stream& stream) const {
  Chunk header(kChunkSectorHeader);
  header.bytes.AppendS32(sectorX);
  header.bytes.AppendS32(sectorY);
  header.bytes.AppendS32(thirdValue);
  header.bytes.AppendString(kSectorName);
  header.bytes.AppendS32(tiles.Width());
  header.bytes.AppendS32(tiles.Height());
  bool written = header.Write(stream);
  for (int32_t x = 0; x < tiles.Width(); ++x) {
    for (int32_t y = 0; y < tiles.Height(); ++y) {
      const Tile& tile = tiles.GetCell(x, y);
      Chunk tileChunk(kChunkTile);
      tileChunk.bytes.AppendS32(tile.BlockCount());
      for (const Block& block : tile.blocks) AppendBlock(tileChunk, block);
      written = tileChunk.Write(stream) && written;
    }
  }
  return written;
}

bool Sector::Load(Stream& stream, WorldFileCheck* check) {
  WorldFileCheck unused;
  WorldFileCheck& damage = check != nullptr ? *check : unused;
  Chunk header;
  if (!header.Read(stream) || header.Id() != kChunkSectorHeader) return false;
  MemoryStream in = header.AsMemoryStream();
  const int32_t x = in.ReadS32();
  const int32_t y = in.ReadS32();
  const int32_t third = in.ReadS32();
  in.ReadString();  // the name is not kept
  const int32_t width = in.ReadS32();
  const int32_t height = in.ReadS32();
  if (x < kLowestSector || x > kHighestSector || y < kLowestSector || y > kHighestSector) {
    Log("Sector::Load sector %d,%d lies beyond the tile range", x, y);
    return false;
  }
  // Every sector the system makes is 16 by 16; any other size would steer how many tile
  // chunks are read and how large the grid becomes.
  if (width != kSectorTiles || height != kSectorTiles) {
    Log("Sector::Load sector %d,%d is %d by %d tiles, not %d by %d", x, y, width, height, kSectorTiles,
        kSectorTiles);
    return false;
  }
  if (!WorldFileCheck::ReadExactly(in)) damage.RecordMismatch(in, "the header of sector %d,%d", x, y);
  sectorX = x;
  sectorY = y;
  thirdValue = third;
  tiles.Create(width, height);

  for (int32_t tx = 0; tx < width; ++tx) {
    for (int32_t ty = 0; ty < height; ++ty) {
      Chunk tileChunk;
      if (!tileChunk.Read(stream)) {
        Log("error loading chunk column %d,%d", tx, ty);
        return false;
      }
      if (tileChunk.Id() != kChunkTile) {
        Log("invalid chunk type");
        return false;
      }
      MemoryStream tileIn = tileChunk.AsMemoryStream();
      const int32_t count = tileIn.ReadS32();
      if (count < 0) {
        Log("error loading chunk block");
        return false;
      }
      for (int32_t i = 0; i < count; ++i) {
        Chunk blockChunk;
        if (!blockChunk.Read(tileIn)) {
          Log("error loading chunk block");
          return false;
        }
        if (blockChunk.Id() != kChunkBlock) {
          Log("invalid chunk type 2");
          return false;
        }
        MemoryStream blockIn = blockChunk.AsMemoryStream();
        tiles.EditCell(tx, ty)->AddBlock(ReadBlock(blockIn));
        if (!WorldFileCheck::ReadExactly(blockIn))
          damage.RecordMismatch(blockIn, "block %d of tile %d,%d of sector %d,%d", i, tx, ty, x, y);
      }
      // Blocks behind the count (a count that shrank) are lost to the world.
      if (!WorldFileCheck::ReadExactly(tileIn))
        damage.RecordMismatch(tileIn, "tile %d,%d of sector %d,%d with %d blocks", tx, ty, x, y, count);
    }
  }
  return true;
}

// ---------------------------------------------------------------- World

bool World::Save(Stream& stream) {
  Chunk world(kChunkWorld);
  world.bytes.AppendString(description_);
  for (const auto& entry : sectors_)
    for (const GameObject* object : entry.second.objects)
      if (object) world.AppendChunk(ObjectChunk(*object));
  for (const auto& entry : extradata_) world.AppendChunk(ExtradataChunk(entry.first, entry.second));
  Chunk settings(kChunkWorldSettings);
  settings.bytes.AppendU32(ambientColour_);
  settings.bytes.AppendU32(diffuseColour_);
  settings.bytes.AppendU32(flags_);
  world.AppendChunk(settings);
  world.Write(stream);

  for (auto& entry : sectors_) {
    entry.second.sectorX = entry.first.first;
    entry.second.sectorY = entry.first.second;
    if (!entry.second.Save(stream)) return false;
  }
  return true;
}

bool World::Load(Stream& stream, bool* readWhole) {
  if (readWhole != nullptr) *readWhole = false;
  Clear();
  if (IsWalking()) return false;  // Clear refused; the world is in use

  WorldFileCheck check;
  bool loaded = false;
  // Thousands of small chunks read faster from memory than through a file's cache, five times
  // so for a world of 64 sectors. A stream that cannot tell its size is read as it comes.
  const uint64_t size = stream.Size();
  const uint64_t position = stream.Tell();
  if (size != 0 && position != kStreamNoPosition && position <= size && size - position <= kInMemoryLoadLimit) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size - position));
    const uint32_t got = stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    MemoryStream inMemory(bytes.data(), got, kStreamRead);
    loaded = LoadContent(inMemory, check);
    if (loaded && got < bytes.size())
      check.Mismatch("only %u of the file's %zu bytes could be read", got, bytes.size());
  } else {
    loaded = LoadContent(stream, check);
  }
  if (loaded) check.LogSummary();
  if (readWhole != nullptr) *readWhole = loaded && check.Whole();
  return loaded;
}

namespace {

// Whether the stream still holds bytes, as far as it can tell.
bool HasBytesLeft(const Stream& stream) {
  const uint64_t at = stream.Tell();
  return at != kStreamNoPosition && at < stream.Size();
}

}  // namespace

bool World::LoadContent(Stream& stream, WorldFileCheck& check) {
  Chunk world;
  if (!world.Read(stream) || world.Id() != kChunkWorld) return false;
  MemoryStream in = world.AsMemoryStream();
  in.ReadString(description_);
  // A description that runs past its chunk has swallowed the chunk's records.
  if (in.IsEOF()) check.Mismatch("the description runs past the end of the world chunk's %llu bytes",
                                static_cast<unsigned long long>(in.Size()));

  std::vector<std::unique_ptr<GameObject>> loaded;
  int32_t nextId = 1;
  Chunk child;
  for (;;) {
    // A child that cannot be read before the payload's end takes all behind it along.
    const bool more = HasBytesLeft(in);
    const uint64_t at = in.Tell();
    if (!child.Read(in)) {
      if (more)
        check.Mismatch("the world chunk's child at byte %llu of %llu cannot be read",
                       static_cast<unsigned long long>(at), static_cast<unsigned long long>(in.Size()));
      break;
    }
    MemoryStream record = child.AsMemoryStream();
    switch (child.Id()) {
      case kChunkObject: {
        const int32_t type = record.ReadS32();
        std::unique_ptr<GameObject> object = CreateObject(type, engine_);
        if (!object) break;  // unknown types use no id
        const int32_t id = nextId++;
        const float x = record.ReadFloat();
        const float y = record.ReadFloat();
        const float z = record.ReadFloat();
        const float yAngle = record.ReadFloat();
        const float zAngle = record.ReadFloat();
        const int32_t extradataId = record.ReadS32();
        record.ReadS32();  // always 0
        if (!WorldFileCheck::ReadExactly(record)) check.RecordMismatch(record, "object %d of type %d", id, type);
        if (!IsUsableCoordinate(x) || !IsUsableCoordinate(y) || !IsUsableCoordinate(z) || !std::isfinite(yAngle) ||
            !std::isfinite(zAngle)) {
          check.Mismatch("object %d of type %d has an unusable pose; skipped", id, type);
          break;
        }
        object->id = id;
        const Vec3 position(x, y, z);
        object->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
        object->spawnTileX = WorldToTileCoordinate(x);
        object->spawnTileY = WorldToTileCoordinate(y);
        object->yAngle = yAngle;
        object->zAngle = zAngle;
        object->RotateZ(zAngle);
        object->RotateY(yAngle);
        object->extradataId = extradataId;
        loaded.push_back(std::move(object));
        break;
      }
      case kChunkExtradata: {
        const int32_t id = record.ReadS32();
        Extradata data;
        data.type = record.ReadS32();
        data.param1 = record.ReadS32();
        data.param2 = record.ReadS32();
        data.param3 = record.ReadFloat();
        record.ReadString(data.text);
        if (!WorldFileCheck::ReadExactly(record)) check.RecordMismatch(record, "extradata record %d", id);
        extradata_[id] = std::move(data);
        break;
      }
      case kChunkWorldSettings:
        ambientColour_ = record.ReadU32();
        diffuseColour_ = record.ReadU32();
        flags_ = record.ReadU32();
        if (!WorldFileCheck::ReadExactly(record)) check.RecordMismatch(record, "the world settings");
        break;
      default:
        // The writer puts no other records here: an id that changed loses its record.
        check.Mismatch("the world chunk holds a record of unknown id %u at byte %llu", static_cast<unsigned>(child.Id()),
                       static_cast<unsigned long long>(at));
        break;
    }
  }

  for (;;) {
    // The sectors end at the end of the file; a sector that fails before it is damaged, and
    // it and every sector behind it are lost to the world.
    const bool more = HasBytesLeft(stream);
    const uint64_t at = stream.Tell();
    Sector sector;
    if (!sector.Load(stream, &check)) {
      if (more) check.Mismatch("the sector at byte %llu cannot be read", static_cast<unsigned long long>(at));
      break;
    }
    minSectorX_ = std::min(minSectorX_, sector.sectorX);
    minSectorY_ = std::min(minSectorY_, sector.sectorY);
    maxSectorX_ = std::max(maxSectorX_, sector.sectorX);
    maxSectorY_ = std::max(maxSectorY_, sector.sectorY);
    const SectorKey key(sector.sectorX, sector.sectorY);
    // The writer writes each sector once: the earlier one's blocks are lost.
    if (sectors_.count(key) != 0) check.Mismatch("sector %d,%d comes twice", key.first, key.second);
    sectors_.insert_or_assign(key, std::move(sector));
  }

  // The writer writes every object from the list of the sector it lies in, and that sector
  // with it; an object outside the sectors read shows that sectors were lost (a file cut
  // between two of them, or before the first).
  for (const std::unique_ptr<GameObject>& object : loaded) {
    const TilePos tile = WorldToTilePos(object->GetPosition());
    if (sectors_.count(SectorKey(tile.sectorX, tile.sectorY)) == 0)
      check.Mismatch("object %d lies in sector %d,%d, which the file does not hold", object->id, tile.sectorX,
                     tile.sectorY);
  }

  for (std::unique_ptr<GameObject>& object : loaded) {
    if (object->type == kDecoType && GetExtradata(object->extradataId).text.empty()) {
      Log("Removed unset deco object");
      object.reset();
      continue;
    }
    GameObject* added = AddObject(std::move(object));
    added->OnLoaded(*this);
  }
  return true;
}
