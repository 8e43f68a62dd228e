#include "game/play/SaveGame.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Chunk.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "game/world/WorldName.h"
#include "game/world/WorldReach.h"

namespace {

// ---------------------------------------------------------------- reading a payload

// Reads the fields of one chunk's payload as far as it holds them, as a file cut short is
// loaded: a number past its end reads 0, a string keeps the bytes that are there (one whose
// length is missing is empty). Only a count of items that the bytes left cannot hold fails,
// and for good, so a caller checks once at the end.
class PayloadReader {
 public:
  PayloadReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

  uint32_t U32() { return Number<uint32_t>(); }
  int32_t S32() { return static_cast<int32_t>(Number<uint32_t>()); }
  uint64_t U64() { return Number<uint64_t>(); }
  float F32() { return Number<float>(); }
  bool Flag() { return U32() != 0; }
  std::string String() {
    const uint32_t length = U32();
    const uint32_t held = Take(length);
    return std::string(reinterpret_cast<const char*>(data_ + at_ - held), held);
  }
  Vec3 Vector() {
    Vec3 v;
    v.x = F32();
    v.y = F32();
    v.z = F32();
    return v;
  }
  SavedPose Pose() {
    SavedPose pose;
    pose.position = Vector();
    pose.direction = Vector();
    pose.up = Vector();
    return pose;
  }
  // A count of items of at least `bytesEach` bytes; false when the bytes left cannot hold them
  // (read on, such a count would cost far more than the file holds).
  bool Count(uint32_t& n, uint32_t bytesEach) {
    n = U32();
    if (static_cast<uint64_t>(n) * bytesEach > Left()) failed_ = true;
    if (failed_) n = 0;
    return !failed_;
  }
  void Skip(uint32_t length) { Take(length); }
  // The next `length` bytes as far as the payload holds them; `held` says how many.
  const uint8_t* Bytes(uint32_t length, uint32_t& held) {
    held = Take(length);
    return data_ + at_ - held;
  }

  uint32_t Left() const { return size_ - at_; }
  bool AtEnd() const { return at_ == size_; }
  bool Ok() const { return !failed_; }

 private:
  // Moves past up to n bytes; how many there were.
  uint32_t Take(uint32_t n) {
    const uint32_t held = n < Left() ? n : Left();
    at_ += held;
    return held;
  }
  template <class T>
  T Number() {
    T value{};
    if (Left() < sizeof(T)) {
      at_ = size_;
      return value;
    }
    std::memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  const uint8_t* data_;
  uint32_t size_;
  uint32_t at_ = 0;
  bool failed_ = false;
};

// World names are raised to upper case, as worlds are looked up. An entry of a set without a
// name (cut short) has nothing to load; whether a name is a world name is checked once the
// file is read (SaveGameFault).
std::string ReadWorldName(PayloadReader& in) { return ToUpperCopy(in.String()); }

SaveGameInfo ReadHeader(PayloadReader& in) {
  SaveGameInfo info;
  info.day = in.S32();
  info.month = in.S32();
  info.year = in.S32();
  info.hour = in.S32();
  info.minute = in.S32();
  info.second = in.S32();
  info.reserved = in.F32();
  info.name = in.String();
  info.location = in.String();
  return info;
}

void ReadPlayer(PayloadReader& in, SaveGameSnapshot& s) {
  SavedProgress& progress = s.progress;
  s.hasPlayerChunk = true;
  s.shipMode = in.Flag();
  s.worldName = ReadWorldName(in);
  progress.credits = in.U64();
  s.hasPlayer = in.Flag();
  s.playerPose = in.Pose();
  s.hasShip = in.Flag();
  progress.shipWorld = ReadWorldName(in);
  s.shipPose = in.Pose();
  const uint32_t variablesSize = in.U32();
  uint32_t held = 0;
  const uint8_t* variables = in.Bytes(variablesSize, held);
  // Variables cut short keep the entries read before the cut.
  MemoryStream variableStream(variables, held, kStreamRead);
  ParamMap::Read(progress.storyVariables, variableStream);
  progress.playerHealth = in.S32();
  progress.shipHealth = in.S32();
  progress.shipMaximumHealth = in.S32();
  // A pose without its object is written as zeros; keep nothing of it.
  if (!s.hasPlayer) s.playerPose = SavedPose();
  if (!s.hasShip) s.shipPose = SavedPose();
}

// Per-world id sets (destroyed, collected, opened).
bool ReadIdSets(PayloadReader& in, WorldObjectSets& sets) {
  uint32_t worlds = 0;
  if (!in.Count(worlds, 8)) return false;
  for (uint32_t w = 0; w < worlds && !in.AtEnd(); ++w) {
    std::string name;
    uint32_t n = 0;
    name = ReadWorldName(in);
    if (!in.Count(n, 4)) return false;
    if (name.empty()) {
      in.Skip(4 * n);
      continue;
    }
    ObjectIdSet& set = sets[name];
    for (uint32_t i = 0; i < n; ++i) set.insert(in.S32());
  }
  return in.Ok();
}

bool ReadSwitches(PayloadReader& in, SwitchStateMap& switches) {
  uint32_t worlds = 0;
  if (!in.Count(worlds, 8)) return false;
  for (uint32_t w = 0; w < worlds && !in.AtEnd(); ++w) {
    std::string name;
    uint32_t n = 0;
    name = ReadWorldName(in);
    if (!in.Count(n, 8)) return false;
    if (name.empty()) {
      in.Skip(8 * n);
      continue;
    }
    std::map<int32_t, bool>& states = switches[name];
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t id = in.S32();
      states[id] = in.Flag();
    }
  }
  return in.Ok();
}

bool ReadPurchases(PayloadReader& in, ShopPurchaseMap& purchases) {
  uint32_t worlds = 0;
  if (!in.Count(worlds, 8)) return false;
  for (uint32_t w = 0; w < worlds && !in.AtEnd(); ++w) {
    std::string name;
    uint32_t shops = 0;
    name = ReadWorldName(in);
    if (!in.Count(shops, 12)) return false;
    // Shops of an entry without a name are read and dropped.
    ShopPurchaseMap::mapped_type dropped;
    auto& world = name.empty() ? dropped : purchases[name];
    for (uint32_t s = 0; s < shops && !in.AtEnd(); ++s) {
      ShopTile tile;
      uint32_t m = 0;
      tile.first = in.S32();
      tile.second = in.S32();
      if (!in.Count(m, 4)) return false;
      std::set<int32_t>& items = world[tile];
      for (uint32_t i = 0; i < m; ++i) items.insert(in.S32());
    }
  }
  return in.Ok();
}

bool ReadCards(PayloadReader& in, std::map<std::string, CardInfo>& cards) {
  uint32_t count = 0;
  if (!in.Count(count, 16)) return false;
  for (uint32_t c = 0; c < count && !in.AtEnd(); ++c) {
    std::string key = in.String();
    CardInfo card;
    card.value = in.S32();
    card.code = in.String();
    card.type = in.S32();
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

template <class PerWorld>
bool NamesWorlds(const PerWorld& perWorld) {
  for (const auto& entry : perWorld)
    if (!IsWorldName(entry.first)) return false;
  return true;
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

const char* SaveGameFault(const SaveGameSnapshot& s) {
  if (!IsWorldName(s.worldName)) return "the world's name is no world name";
  // A ship that was never placed may carry no world.
  if (!s.progress.shipWorld.empty() && !IsWorldName(s.progress.shipWorld)) return "the ship's world is no world name";
  const SavedProgress& p = s.progress;
  if (!NamesWorlds(p.destroyed) || !NamesWorlds(p.collected) || !NamesWorlds(p.opened) ||
      !NamesWorlds(p.switchStates) || !NamesWorlds(p.shopPurchases))
    return "a set names no world";
  if (s.hasPlayer && !IsUsablePose(s.playerPose.position, s.playerPose.direction, s.playerPose.up))
    return "the walking player's pose cannot be used (beyond the world's reach, or a direction or up that is no "
           "way or lies along the other)";
  if (s.hasShip && !IsUsablePose(s.shipPose.position, s.shipPose.direction, s.shipPose.up))
    return "the ship's pose cannot be used (beyond the world's reach, or a direction or up that is no way or lies "
           "along the other)";
  if (s.shipMode && s.progress.shipWorld != s.worldName) return "ship mode with the ship in another world";
  return nullptr;
}

bool WriteSaveGame(const SaveGameSnapshot& s, Stream& stream) {
  // The writer writes nothing the reader refuses: a game in such a state keeps the file it had.
  if (const char* fault = SaveGameFault(s)) {
    Log("WriteSaveGame refused: %s", fault);
    return false;
  }
  std::vector<Chunk> chunks;
  chunks.reserve(std::size(kSaveChunkOrder));
  uint64_t bytes = 0;
  for (SaveGameChunk id : kSaveChunkOrder) {
    Chunk& chunk = chunks.emplace_back(id);
    if (!FillChunk(chunk, s)) return false;
    bytes += kChunkHeaderSize + chunk.bytes.Size();
  }
  if (bytes > kMaxSaveGameBytes) {
    Log("WriteSaveGame refused: %llu bytes is more than a savegame may hold", static_cast<unsigned long long>(bytes));
    return false;
  }
  for (const Chunk& chunk : chunks)
    if (!chunk.Write(stream)) return false;
  return true;
}

namespace {

// A stream read chunk by chunk to its end. The end is asked for once: a file's size costs a
// system call, and a listing walks many chunks of many files.
class ChunkWalk {
 public:
  explicit ChunkWalk(Stream& stream) : stream_(stream), end_(stream.Size()) {}

  // The six header bytes of the next chunk; false when the stream ends inside or before them,
  // which ends the file.
  bool ReadChunkHeader(uint16_t& id, uint32_t& declared) {
    id = stream_.ReadU16();
    declared = stream_.ReadInt();
    return !stream_.IsEOF();
  }
  // How many of `declared` bytes the stream still holds.
  uint32_t HeldOf(uint32_t declared) const {
    const uint64_t left = Left();
    return declared < left ? declared : static_cast<uint32_t>(left);
  }
  // Passes over up to `size` bytes, no further than the stream's end; whether all were there.
  bool SkipHeld(uint32_t size) {
    constexpr uint32_t kReadOver = 256;
    const uint32_t skip = HeldOf(size);
    if (skip <= kReadOver) {
      // Short skips are read out of the stream's cache rather than sought past.
      uint8_t discard[kReadOver];
      return stream_.Read(discard, skip) == size;
    }
    return stream_.Seek(skip, kSeekCurrent) >= 0 && skip == size;
  }
  // Up to `size` payload bytes, as many as the stream holds; whether all were there. A stream
  // that cannot tell its end is read a step at a time, so that a false size reserves no more
  // than what arrives.
  bool ReadHeldPayload(uint32_t size, ByteBuffer& bytes) {
    constexpr uint32_t kStep = 64 * 1024;
    const uint32_t held = HeldOf(size);
    uint32_t got = 0;
    while (got < held) {
      const uint32_t want = KnowsItsEnd() || held - got < kStep ? held - got : kStep;
      if (!bytes.MakeRoom(want) || !bytes.Truncate(got + want)) break;
      const uint32_t read = stream_.Read(bytes.Data() + got, want);
      got += read;
      if (read < want) break;
    }
    bytes.Truncate(got);
    return got == size;
  }
  Stream& In() { return stream_; }

 private:
  bool KnowsItsEnd() const { return end_ != kStreamNoPosition && stream_.Tell() != kStreamNoPosition; }
  // The bytes between the position and the end; the most a u32 counts when the stream cannot
  // tell.
  uint64_t Left() const {
    if (!KnowsItsEnd()) return UINT32_MAX;
    const uint64_t at = stream_.Tell();
    return at < end_ ? end_ - at : 0;
  }

  Stream& stream_;
  const uint64_t end_;
};

bool IsKnownChunk(uint16_t id) { return std::find(std::begin(kSaveChunkOrder), std::end(kSaveChunkOrder), id) != std::end(kSaveChunkOrder); }

}  // namespace

bool ReadSaveGame(Stream& stream, SaveGameSnapshot& snapshot) {
  snapshot = SaveGameSnapshot();
  // Kinds this version does not know: each is logged once, where it is first met.
  std::set<uint16_t> unknownKinds;
  uint32_t unknownCount = 0;
  uint16_t firstUnknown = 0;
  uint32_t chunks = 0;
  uint16_t id = 0;
  uint32_t declared = 0;
  ByteBuffer payload;
  ChunkWalk walk(stream);
  while (walk.ReadChunkHeader(id, declared)) {
    if (++chunks > kMaxSaveGameChunks) {
      Log("ReadSaveGame: the file holds more than %u chunks; no savegame holds as many", kMaxSaveGameChunks);
      return false;
    }
    // A chunk cut short by the end of the file is read as far as it goes, and ends the file.
    payload.Clear();
    const bool whole = IsKnownChunk(id) ? walk.ReadHeldPayload(declared, payload) : walk.SkipHeld(declared);
    PayloadReader in(payload.Data(), payload.Size());
    bool ok = true;
    switch (id) {
      case kSaveChunkHeader:
        snapshot.hasHeader = true;
        snapshot.header = ReadHeader(in);
        break;
      case kSaveChunkPlayer:
        // A later player chunk replaces an earlier one as a whole.
        snapshot.progress.storyVariables.clear();
        ReadPlayer(in, snapshot);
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
        if (unknownCount++ == 0) firstUnknown = id;
        if (unknownCount > kMaxUnknownSaveChunks) {
          Log("ReadSaveGame: the file holds more than %u unknown chunks (the first of type %x); no savegame holds as "
              "many",
              kMaxUnknownSaveChunks, static_cast<unsigned>(firstUnknown));
          return false;
        }
        if (unknownKinds.insert(id).second) Log("Error while loading, unknown chunk type %x", static_cast<unsigned>(id));
        break;
    }
    if (!ok) {
      Log("ReadSaveGame: chunk %x refused: it counts more than the file holds", static_cast<unsigned>(id));
      return false;
    }
    if (!whole) break;
  }
  if (!snapshot.hasPlayerChunk) {
    // Without it no ship and no walker exist, and nothing could be steered.
    Log("ReadSaveGame: the file holds no chunk %x", static_cast<unsigned>(kSaveChunkPlayer));
    return false;
  }
  if (const char* fault = SaveGameFault(snapshot)) {
    Log("ReadSaveGame refused the file: %s", fault);
    return false;
  }
  if (snapshot.progress.shipMaximumHealth == 0) snapshot.progress.shipMaximumHealth = 100;
  return true;
}

namespace {

// A header chunk's fields read straight from the stream, no further than its `size` payload
// bytes, as far as it holds them (a number it lacks is 0, a string it cuts short keeps what is
// there), so that the last header chunk of a file is the one listed, whatever became of it. Of
// each string no more than kListedTextBytes are read: the rest is passed over by its length.
// Whether the payload was all there.
bool ReadListedHeader(ChunkWalk& walk, uint32_t size, SaveGameInfo& info) {
  Stream& stream = walk.In();
  uint32_t left = walk.HeldOf(size);
  const bool whole = left == size;
  const auto number = [&]() -> uint32_t {
    if (left < 4) return 0;
    left -= 4;
    return stream.ReadU32();
  };
  const auto text = [&](std::string& out) {
    const uint32_t length = number();
    const uint32_t held = length < left ? length : left;
    const uint32_t kept = held < kListedTextBytes ? held : kListedTextBytes;
    out.resize(kept);
    if (kept != 0) out.resize(stream.Read(out.data(), kept));
    walk.SkipHeld(held - kept);
    left -= held;
  };
  info = SaveGameInfo();
  info.day = static_cast<int32_t>(number());
  info.month = static_cast<int32_t>(number());
  info.year = static_cast<int32_t>(number());
  info.hour = static_cast<int32_t>(number());
  info.minute = static_cast<int32_t>(number());
  info.second = static_cast<int32_t>(number());
  const uint32_t reserved = number();
  std::memcpy(&info.reserved, &reserved, 4);
  text(info.name);
  text(info.location);
  walk.SkipHeld(left);
  return whole;
}

enum class Listing { kHeader, kNoHeader, kTooManyChunks };

Listing ListHeader(Stream& stream, SaveGameInfo& info) {
  info = SaveGameInfo();
  bool found = false;
  // Chunk by chunk to the end: only a header's payload is read, the others are passed over
  // by their sizes. No more chunks are read than a savegame holds, so that no file costs the
  // list more than one of the game's own savegames.
  uint16_t id = 0;
  uint32_t declared = 0;
  ChunkWalk walk(stream);
  for (uint32_t chunks = 0; walk.ReadChunkHeader(id, declared); ++chunks) {
    if (chunks == kMaxSaveGameChunks) {
      info = SaveGameInfo();
      return Listing::kTooManyChunks;
    }
    bool whole = false;
    if (id == kSaveChunkHeader) {
      whole = ReadListedHeader(walk, declared, info);
      found = true;
    } else {
      whole = walk.SkipHeld(declared);
    }
    if (!whole) break;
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
