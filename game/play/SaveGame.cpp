#include "game/play/SaveGame.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Chunk.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"

namespace {

constexpr size_t kMaxWorldNameLength = 64;

// ---------------------------------------------------------------- reading a payload

// Reads the fields of one chunk's payload. Every read checks the bytes left first; the first
// read that cannot be served makes the reader fail for good, so a caller checks once at the end.
class PayloadReader {
 public:
  PayloadReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

  bool U32(uint32_t& value) {
    if (!Take(4)) return Fail(value);
    std::memcpy(&value, data_ + at_ - 4, 4);
    return true;
  }
  bool U64(uint64_t& value) {
    if (!Take(8)) return Fail(value);
    std::memcpy(&value, data_ + at_ - 8, 8);
    return true;
  }
  bool F32(float& value) {
    if (!Take(4)) return Fail(value);
    std::memcpy(&value, data_ + at_ - 4, 4);
    return true;
  }
  bool S32(int32_t& value) {
    uint32_t raw = 0;
    const bool ok = U32(raw);
    value = static_cast<int32_t>(raw);
    return ok;
  }
  bool Flag(bool& value) {
    uint32_t raw = 0;
    const bool ok = U32(raw);
    value = raw != 0;
    return ok;
  }
  bool String(std::string& text) {
    uint32_t length = 0;
    text.clear();
    if (!U32(length) || length > Left()) return failed_ = true, false;
    text.assign(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return true;
  }
  bool Vector(Vec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
  // A count of items of at least `bytesEach` bytes that the bytes left can hold.
  bool Count(uint32_t& n, uint32_t bytesEach) {
    if (!U32(n)) return false;
    if (static_cast<uint64_t>(n) * bytesEach > Left()) {
      failed_ = true;
      return false;
    }
    return true;
  }
  // `length` bytes at the read position, skipped over.
  bool Bytes(uint32_t length, const uint8_t*& bytes) {
    if (!Take(length)) return false;
    bytes = data_ + at_ - length;
    return true;
  }

  uint32_t Left() const { return size_ - at_; }
  bool Ok() const { return !failed_; }

 private:
  bool Take(uint32_t n) {
    if (failed_ || n > Left()) {
      failed_ = true;
      return false;
    }
    at_ += n;
    return true;
  }
  template <class T>
  bool Fail(T& value) {
    value = T();
    return false;
  }

  const uint8_t* data_;
  uint32_t size_;
  uint32_t at_ = 0;
  bool failed_ = false;
};

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool IsSoundPose(const SavedPose& pose) {
  return IsFinite(pose.position) && IsFinite(pose.direction) && IsFinite(pose.up) && !IsZero(pose.direction) &&
         !IsZero(pose.up);
}

// The world name raised to upper case; false when it is not a plain name.
bool ReadWorldName(PayloadReader& in, std::string& name) {
  if (!in.String(name)) return false;
  name = ToUpperCopy(name);
  return IsPlainWorldName(name);
}

bool ReadHeader(PayloadReader& in, SaveGameInfo& info) {
  uint32_t reserved = 0;
  in.S32(info.day);
  in.S32(info.month);
  in.S32(info.year);
  in.S32(info.hour);
  in.S32(info.minute);
  in.S32(info.second);
  in.U32(reserved);
  std::memcpy(&info.reserved, &reserved, 4);
  in.String(info.name);
  in.String(info.location);
  return in.Ok();
}

bool ReadPose(PayloadReader& in, SavedPose& pose) {
  return in.Vector(pose.position) && in.Vector(pose.direction) && in.Vector(pose.up);
}

// The player chunk; `why` names what was wrong.
bool ReadPlayer(PayloadReader& in, SaveGameSnapshot& s, const char*& why) {
  why = "the player chunk is cut short";
  SavedProgress& progress = s.progress;
  s.hasPlayerChunk = true;
  if (!in.Flag(s.shipMode)) return false;
  if (!ReadWorldName(in, s.worldName)) return in.Ok() ? (why = "the world name is not a plain name", false) : false;
  in.U64(progress.credits);
  in.Flag(s.hasPlayer);
  ReadPose(in, s.playerPose);
  in.Flag(s.hasShip);
  if (!in.Ok()) return false;
  if (!in.String(progress.shipWorld)) return false;
  progress.shipWorld = ToUpperCopy(progress.shipWorld);
  // A ship that was never placed may carry no world; any other name must be a plain one.
  if (!progress.shipWorld.empty() && !IsPlainWorldName(progress.shipWorld))
    return why = "the ship's world is not a plain name", false;
  ReadPose(in, s.shipPose);
  uint32_t variablesSize = 0;
  const uint8_t* variables = nullptr;
  if (!in.U32(variablesSize) || !in.Bytes(variablesSize, variables)) return false;
  MemoryStream variableStream(variables, variablesSize, kStreamRead);
  if (variablesSize == 0 || !ParamMap::Read(progress.storyVariables, variableStream))
    return why = "the story variables are cut short", false;
  in.S32(progress.playerHealth);
  in.S32(progress.shipHealth);
  in.S32(progress.shipMaximumHealth);
  if (!in.Ok()) return false;
  // A pose without its object is written as zeros; keep nothing of it.
  if (!s.hasPlayer) s.playerPose = SavedPose();
  if (!s.hasShip) s.shipPose = SavedPose();
  if ((s.hasPlayer && !IsSoundPose(s.playerPose)) || (s.hasShip && !IsSoundPose(s.shipPose)))
    return why = "a pose is not finite or has a zero direction or up vector", false;
  return true;
}

// Per-world id sets (destroyed, collected, opened).
bool ReadIdSets(PayloadReader& in, WorldObjectSets& sets) {
  uint32_t worlds = 0;
  if (!in.Count(worlds, 8)) return false;
  for (uint32_t w = 0; w < worlds; ++w) {
    std::string name;
    uint32_t n = 0;
    if (!ReadWorldName(in, name) || !in.Count(n, 4)) return false;
    ObjectIdSet& set = sets[name];
    for (uint32_t i = 0; i < n; ++i) {
      int32_t id = 0;
      if (!in.S32(id)) return false;
      set.insert(id);
    }
  }
  return in.Ok();
}

bool ReadSwitches(PayloadReader& in, SwitchStateMap& switches) {
  uint32_t worlds = 0;
  if (!in.Count(worlds, 8)) return false;
  for (uint32_t w = 0; w < worlds; ++w) {
    std::string name;
    uint32_t n = 0;
    if (!ReadWorldName(in, name) || !in.Count(n, 8)) return false;
    std::map<int32_t, bool>& states = switches[name];
    for (uint32_t i = 0; i < n; ++i) {
      int32_t id = 0;
      bool state = false;
      if (!in.S32(id) || !in.Flag(state)) return false;
      states[id] = state;
    }
  }
  return in.Ok();
}

bool ReadPurchases(PayloadReader& in, ShopPurchaseMap& purchases) {
  uint32_t worlds = 0;
  if (!in.Count(worlds, 8)) return false;
  for (uint32_t w = 0; w < worlds; ++w) {
    std::string name;
    uint32_t shops = 0;
    if (!ReadWorldName(in, name) || !in.Count(shops, 12)) return false;
    auto& world = purchases[name];
    for (uint32_t s = 0; s < shops; ++s) {
      ShopTile tile;
      uint32_t m = 0;
      if (!in.S32(tile.first) || !in.S32(tile.second) || !in.Count(m, 4)) return false;
      std::set<int32_t>& items = world[tile];
      for (uint32_t i = 0; i < m; ++i) {
        int32_t item = 0;
        if (!in.S32(item)) return false;
        items.insert(item);
      }
    }
  }
  return in.Ok();
}

bool ReadCards(PayloadReader& in, std::map<std::string, CardInfo>& cards) {
  uint32_t count = 0;
  if (!in.Count(count, 16)) return false;
  for (uint32_t c = 0; c < count; ++c) {
    std::string key;
    CardInfo card;
    if (!in.String(key) || !in.S32(card.value) || !in.String(card.code) || !in.S32(card.type)) return false;
    if (card.code == kLegacyCardCode) {
      // The code was changed in the worlds; a card picked up before must still open its door.
      card.code = kReplacedCardCode;
      key = kReplacedCardCode;
      cards.erase(kLegacyCardCode);
      Log("Fixed card");
    }
    cards[key] = card;
  }
  return in.Ok();
}

// ---------------------------------------------------------------- writing

// A chunk's payload is written a field at a time, and the buffer's appends grow it by exactly
// each field: every run of fields takes room for all of itself first (ByteBuffer::MakeRoom,
// which grows geometrically), so that a game of a million ids copies its bytes a bounded number
// of times rather than once per id.

void AppendIdSets(ByteBuffer& out, const WorldObjectSets& sets) {
  out.AppendU32(static_cast<uint32_t>(sets.size()));
  for (const auto& [name, ids] : sets) {
    out.MakeRoom(ByteBuffer::StringFieldSize(name) + 4 + 4 * static_cast<uint32_t>(ids.size()));
    out.AppendString(name);
    out.AppendU32(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids) out.AppendS32(id);
  }
}

void AppendPose(ByteBuffer& out, bool present, const SavedPose& pose) {
  const SavedPose zero;
  const SavedPose& p = present ? pose : zero;
  for (const Vec3* v : {&p.position, &p.direction, &p.up}) {
    out.AppendFloat(v->x);
    out.AppendFloat(v->y);
    out.AppendFloat(v->z);
  }
}

void AppendHeader(ByteBuffer& out, const SaveGameSnapshot& s) {
  const SaveGameInfo& h = s.header;
  out.MakeRoom(7 * 4 + ByteBuffer::StringFieldSize(h.name) + ByteBuffer::StringFieldSize(h.location));
  for (int32_t v : {h.day, h.month, h.year, h.hour, h.minute, h.second}) out.AppendS32(v);
  out.AppendU32(0);
  out.AppendString(h.name);
  out.AppendString(h.location);
}

// The story variables as ParamMap::Write lays them out, written into room taken once.
bool VariableBytes(const ParamMap& variables, ByteBuffer& bytes) {
  uint32_t size = 4;
  for (const auto& [key, value] : variables)
    size += ByteBuffer::StringFieldSize(key) + ByteBuffer::StringFieldSize(value);
  bytes.Reserve(size);
  MemoryStream stream(&bytes, kStreamWrite);
  return ParamMap::Write(variables, stream);
}

bool AppendPlayer(ByteBuffer& p, const SaveGameSnapshot& s) {
  ByteBuffer variables;
  if (!VariableBytes(s.progress.storyVariables, variables)) return false;
  // ship mode, world, credits, the walker and its pose, the ship, its world and pose, the
  // variables with their size, three healths
  p.MakeRoom(4 + ByteBuffer::StringFieldSize(s.worldName) + 8 + 4 + 36 + 4 + ByteBuffer::StringFieldSize(s.progress.shipWorld) +
             36 + 4 + variables.Size() + 3 * 4);
  p.AppendU32(s.shipMode ? 1 : 0);
  p.AppendString(s.worldName);
  p.AppendU64(s.progress.credits);
  p.AppendU32(s.hasPlayer ? 1 : 0);
  AppendPose(p, s.hasPlayer, s.playerPose);
  p.AppendU32(s.hasShip ? 1 : 0);
  p.AppendString(s.progress.shipWorld);
  AppendPose(p, s.hasShip, s.shipPose);
  p.AppendU32(variables.Size());
  p.AppendBuffer(variables);
  p.AppendS32(s.progress.playerHealth);
  p.AppendS32(s.progress.shipHealth);
  p.AppendS32(s.progress.shipMaximumHealth);
  return true;
}

void AppendSwitches(ByteBuffer& out, const SwitchStateMap& switches) {
  out.AppendU32(static_cast<uint32_t>(switches.size()));
  for (const auto& [name, states] : switches) {
    out.MakeRoom(ByteBuffer::StringFieldSize(name) + 4 + 8 * static_cast<uint32_t>(states.size()));
    out.AppendString(name);
    out.AppendU32(static_cast<uint32_t>(states.size()));
    for (const auto& [id, state] : states) {
      out.AppendS32(id);
      out.AppendU32(state ? 1 : 0);
    }
  }
}

void AppendPurchases(ByteBuffer& out, const ShopPurchaseMap& purchases) {
  out.AppendU32(static_cast<uint32_t>(purchases.size()));
  for (const auto& [name, shops] : purchases) {
    out.MakeRoom(ByteBuffer::StringFieldSize(name) + 4);
    out.AppendString(name);
    out.AppendU32(static_cast<uint32_t>(shops.size()));
    for (const auto& [tile, items] : shops) {
      out.MakeRoom(3 * 4 + 4 * static_cast<uint32_t>(items.size()));
      out.AppendS32(tile.first);
      out.AppendS32(tile.second);
      out.AppendU32(static_cast<uint32_t>(items.size()));
      for (int32_t item : items) out.AppendS32(item);
    }
  }
}

void AppendCards(ByteBuffer& out, const std::map<std::string, CardInfo>& cards) {
  out.AppendU32(static_cast<uint32_t>(cards.size()));
  for (const auto& [key, card] : cards) {
    out.MakeRoom(ByteBuffer::StringFieldSize(key) + 4 + ByteBuffer::StringFieldSize(card.code) + 4);
    out.AppendString(key);
    out.AppendS32(card.value);
    out.AppendString(card.code);
    out.AppendS32(card.type);
  }
}

// The payload of one chunk of the file; false when it could not be made.
bool FillChunk(Chunk& chunk, const SaveGameSnapshot& s) {
  ByteBuffer& out = chunk.bytes;
  switch (chunk.Id()) {
    case kSaveChunkHeader:
      AppendHeader(out, s);
      return true;
    case kSaveChunkPlayer:
      return AppendPlayer(out, s);
    case kSaveChunkSwitches:
      AppendSwitches(out, s.progress.switchStates);
      return true;
    case kSaveChunkDestroyed:
      AppendIdSets(out, s.progress.destroyed);
      return true;
    case kSaveChunkCollected:
      AppendIdSets(out, s.progress.collected);
      return true;
    case kSaveChunkPurchases:
      AppendPurchases(out, s.progress.shopPurchases);
      return true;
    case kSaveChunkCards:
      AppendCards(out, s.progress.cards);
      return true;
    case kSaveChunkOpened:
      AppendIdSets(out, s.progress.opened);
      return true;
  }
  return false;
}

}  // namespace

bool IsPlainWorldName(const std::string& name) {
  if (name.empty() || name.size() > kMaxWorldNameLength) return false;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

bool WriteSaveGame(const SaveGameSnapshot& s, Stream& stream) {
  for (SaveGameChunk id : kSaveChunkOrder) {
    Chunk chunk(id);
    if (!FillChunk(chunk, s) || !chunk.Write(stream)) return false;
  }
  return true;
}

bool ReadSaveGame(Stream& stream, SaveGameSnapshot& snapshot) {
  snapshot = SaveGameSnapshot();
  std::set<uint16_t> seen;
  // Chunks of kinds this version does not know, by kind: logged once each with their count.
  std::map<uint16_t, uint32_t> unknown;
  uint32_t unknownCount = 0;
  uint16_t firstUnknown = 0;
  uint32_t chunks = 0;
  const uint64_t size = stream.Size();
  for (;;) {
    const uint64_t at = stream.Tell();
    const bool atEnd = at != kStreamNoPosition && size != kStreamNoPosition && at >= size;
    Chunk chunk;
    if (!chunk.Read(stream)) {
      if (atEnd) break;
      Log("ReadSaveGame: the file ends inside a chunk");
      return false;
    }
    if (++chunks > kMaxSaveGameChunks) {
      Log("ReadSaveGame: the file holds more than %u chunks; no savegame holds as many", kMaxSaveGameChunks);
      return false;
    }
    seen.insert(chunk.Id());
    PayloadReader in(chunk.bytes.Data(), chunk.bytes.Size());
    const char* why = "a chunk is cut short or counts more than it holds";
    bool ok = true;
    switch (chunk.Id()) {
      case kSaveChunkHeader:
        snapshot.hasHeader = true;
        ok = ReadHeader(in, snapshot.header);
        break;
      case kSaveChunkPlayer:
        // A later player chunk replaces an earlier one as a whole.
        snapshot.hasPlayer = snapshot.hasShip = false;
        snapshot.playerPose = snapshot.shipPose = SavedPose();
        snapshot.progress.storyVariables.clear();
        ok = ReadPlayer(in, snapshot, why);
        break;
      case kSaveChunkDestroyed:
        ok = ReadIdSets(in, snapshot.progress.destroyed);
        break;
      case kSaveChunkCollected:
        ok = ReadIdSets(in, snapshot.progress.collected);
        break;
      case kSaveChunkOpened:
        ok = ReadIdSets(in, snapshot.progress.opened);
        break;
      case kSaveChunkSwitches:
        ok = ReadSwitches(in, snapshot.progress.switchStates);
        break;
      case kSaveChunkPurchases:
        ok = ReadPurchases(in, snapshot.progress.shopPurchases);
        break;
      case kSaveChunkCards:
        ok = ReadCards(in, snapshot.progress.cards);
        break;
      default:
        if (unknownCount++ == 0) firstUnknown = chunk.Id();
        if (unknownCount > kMaxUnknownSaveChunks) {
          Log("ReadSaveGame: the file holds more than %u unknown chunks (the first of type %x); no savegame holds as "
              "many",
              kMaxUnknownSaveChunks, static_cast<unsigned>(firstUnknown));
          return false;
        }
        ++unknown[chunk.Id()];
        break;
    }
    if (!ok || !in.Ok()) {
      Log("ReadSaveGame: chunk %x refused: %s", static_cast<unsigned>(chunk.Id()), why);
      return false;
    }
  }
  for (const auto& [id, count] : unknown) {
    if (count == 1)
      Log("Error while loading, unknown chunk type %x", static_cast<unsigned>(id));
    else
      Log("Error while loading, unknown chunk type %x (%u chunks)", static_cast<unsigned>(id), count);
  }
  // The writer always writes every chunk: a file without one was cut short at a chunk's end.
  for (uint16_t id : kSaveChunkOrder) {
    if (seen.count(id) == 0) {
      Log("ReadSaveGame: the file holds no chunk %x", static_cast<unsigned>(id));
      return false;
    }
  }
  if (snapshot.progress.shipMaximumHealth == 0) snapshot.progress.shipMaximumHealth = 100;
  return true;
}

namespace {

// Passes over `size` payload bytes: a short payload is read out of the stream's cache, a
// longer one is sought past. False when the stream ends or cannot move.
bool SkipPayload(Stream& stream, uint32_t size) {
  constexpr uint32_t kReadOver = 256;
  if (size <= kReadOver) {
    uint8_t discard[kReadOver];
    return stream.Read(discard, size) == size;
  }
  return stream.Seek(size, kSeekCurrent) >= 0;
}

// Whether the stream still holds `size` bytes, as far as it can tell.
bool Holds(const Stream& stream, uint32_t size) {
  const uint64_t end = stream.Size(), at = stream.Tell();
  if (at == kStreamNoPosition || at > end) return false;
  return size <= end - at;
}

// The header as the list reads it: every field as far as the chunk holds it (a number it
// lacks is 0, a string it cuts short keeps what is there), so that the last header chunk of a
// file is the one listed, whatever became of it.
SaveGameInfo ReadListedHeader(const uint8_t* payload, uint32_t size) {
  MemoryStream in(payload, size, kStreamRead);
  SaveGameInfo info;
  info.day = in.ReadS32();
  info.month = in.ReadS32();
  info.year = in.ReadS32();
  info.hour = in.ReadS32();
  info.minute = in.ReadS32();
  info.second = in.ReadS32();
  info.reserved = in.ReadFloat();
  in.ReadString(info.name);
  in.ReadString(info.location);
  return info;
}

enum class Listing { kHeader, kNoHeader, kTooManyChunks };

Listing ListHeader(Stream& stream, SaveGameInfo& info) {
  info = SaveGameInfo();
  bool found = false;
  // Chunk by chunk to the end: only a header's payload is read, the others are passed over
  // by their sizes. No more chunks are read than a savegame holds, so that no file costs the
  // list more than one of the game's own savegames.
  for (uint32_t chunks = 0;; ++chunks) {
    const uint16_t id = stream.ReadU16();
    const uint32_t size = stream.ReadInt();
    if (stream.IsEOF()) break;
    if (chunks == kMaxSaveGameChunks) {
      info = SaveGameInfo();
      return Listing::kTooManyChunks;
    }
    if (id != kSaveChunkHeader) {
      if (!SkipPayload(stream, size)) break;
      continue;
    }
    if (!Holds(stream, size)) break;
    std::vector<uint8_t> payload(size);
    if (size != 0 && stream.Read(payload.data(), size) != size) break;
    info = ReadListedHeader(payload.data(), size);
    found = true;
  }
  return found ? Listing::kHeader : Listing::kNoHeader;
}

}  // namespace

bool ReadSaveGameInfo(Stream& stream, SaveGameInfo& info) {
  const Listing listing = ListHeader(stream, info);
  if (listing == Listing::kTooManyChunks)
    Log("ReadSaveGameInfo refused a file of more than %u chunks: no savegame holds as many", kMaxSaveGameChunks);
  return listing == Listing::kHeader;
}

SaveGameInfo ReadSaveGameInfo(const std::string& path) {
  FileStream file;
  SaveGameInfo info;
  if (!file.Open(path, kStreamRead)) return info;
  const uint64_t size = file.Size();
  if (size > kMaxSaveGameBytes) {
    Log("ReadSaveGameInfo refused %s: %llu bytes is no savegame", path.c_str(), static_cast<unsigned long long>(size));
    return info;
  }
  if (ListHeader(file, info) == Listing::kTooManyChunks)
    Log("ReadSaveGameInfo refused %s: more than %u chunks is no savegame", path.c_str(), kMaxSaveGameChunks);
  return info;
}
