// The savegame file: a sequence of chunks holding the player's progress, not the world (the
// world is re-read by name and the per-world state re-applied to it).
//
// Chunks, written in the order of kSaveChunkOrder (readers accept any order):
//   0x1000 header     day, month, year, hour, minute, second, reserved (u32 0), name, location
//   0x1001 player     shipMode, world, credits (u64), hasPlayer + 9 f32 pose, hasShip,
//                     shipWorld + 9 f32 pose, story variables (u32 size + ParamMap bytes),
//                     player health, ship health, ship maximum health
//   0x1015 switches   worlds: name, n, n x (id, state)
//   0x1010 destroyed, 0x1011 collected
//                     worlds: name, n, n ids ascending
//   0x1012 purchases  worlds: name, shops: tile x, tile y, m, m item indices ascending
//   0x1013 cards      count, per card: key, value, code, kind
//   0x1014 opened doors, laid out as 0x1010
// Integers are little-endian u32 unless said; strings are a u32 length and the bytes.
//
// The file is outside data. The reader loads what a file holds: a file or a chunk cut short is
// read as far as it goes (a number it lacks reads 0, a string it cuts short keeps what is
// there), a chunk the file lacks leaves its part of the game empty, and chunks of unknown
// kinds are logged and skipped. It refuses only what would harm the game: a count of items
// beyond the bytes the chunk still holds, more chunks than a savegame holds, a file without the
// player chunk, and a game that cannot be played (SaveGameFault: names that are no world
// names, a pose that cannot be used). The writer refuses the same games, so that it never
// writes a file the reader refuses. It reads into a SaveGameSnapshot only; applying one to the
// running game is GSGame's business.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/core/ParamMap.h"
#include "engine/graphics/Vec3.h"
#include "game/shell/SaveGameInfo.h"
#include "game/world/PlayerData.h"

class Stream;

enum SaveGameChunk : uint16_t {
  kSaveChunkHeader = 0x1000,
  kSaveChunkPlayer = 0x1001,
  kSaveChunkDestroyed = 0x1010,
  kSaveChunkCollected = 0x1011,
  kSaveChunkPurchases = 0x1012,
  kSaveChunkCards = 0x1013,
  kSaveChunkOpened = 0x1014,
  kSaveChunkSwitches = 0x1015,
};

// The order the writer puts the chunks in; a complete file holds each of them.
inline constexpr SaveGameChunk kSaveChunkOrder[] = {kSaveChunkHeader,    kSaveChunkPlayer,    kSaveChunkSwitches,
                                                    kSaveChunkDestroyed, kSaveChunkCollected, kSaveChunkPurchases,
                                                    kSaveChunkCards,     kSaveChunkOpened};

// A savegame holds one chunk of each kind above. A later version may add kinds, each written
// once as well; a file with more chunks of kinds this version does not know than this is no
// savegame, and no file with more chunks than kMaxSaveGameChunks is.
inline constexpr uint32_t kMaxUnknownSaveChunks = 64;
inline constexpr uint32_t kMaxSaveGameChunks =
    static_cast<uint32_t>(std::size(kSaveChunkOrder)) + kMaxUnknownSaveChunks;

// A card code of an older version of the worlds and the code that replaced it.
inline constexpr const char* kLegacyCardCode = "451";
inline constexpr const char* kReplacedCardCode = "4512";

// Savegames are a few kilobytes; a file far larger than this is not one, and is neither
// loaded, listed nor written.
inline constexpr uint64_t kMaxSaveGameBytes = 16u * 1024u * 1024u;

// The list shows one line of a header's name and of its location, in a column narrower than
// the list (680 pixels), where no glyph of its font is narrower than 4: no more of either is
// read.
inline constexpr uint32_t kListedTextBytes = 256;

struct SavedPose {
  Vec3 position;
  Vec3 direction;  // unit
  Vec3 up;

  bool operator==(const SavedPose& other) const = default;
};

using SwitchStateMap = decltype(SavedProgress::switchStates);
using ShopPurchaseMap = decltype(SavedProgress::shopPurchases);

// Everything a savegame holds: the header, where the game stands (world, ship mode, the poses)
// and the record's saved progress.
struct SaveGameSnapshot {
  bool hasHeader = false;
  SaveGameInfo header;

  bool hasPlayerChunk = false;
  bool shipMode = false;
  std::string worldName;
  bool hasPlayer = false;
  SavedPose playerPose;
  bool hasShip = false;
  SavedPose shipPose;
  SavedProgress progress;

  bool operator==(const SaveGameSnapshot& other) const = default;
};

// Why the game of the snapshot cannot be loaded and played; null when it can. The world's name
// must be a world name (game/world/WorldName.h), and so must the ship's world unless it is
// empty (a ship never placed) and every world a set names; the poses of the walking player and
// the ship, where they exist, must be usable (game/world/WorldReach.h); in ship mode the ship
// must be in the world.
const char* SaveGameFault(const SaveGameSnapshot& snapshot);

// Writes the chunks in the file's order; false as soon as the stream takes fewer bytes. A
// snapshot the reader would refuse (SaveGameFault, or a file larger than kMaxSaveGameBytes)
// is not written at all: false and one log line.
bool WriteSaveGame(const SaveGameSnapshot& snapshot, Stream& stream);

// Reads a savegame from the stream's position to its end into `snapshot` (emptied first),
// loading what the file holds. False, with one log line, for a count beyond the bytes its
// chunk still holds, more chunks than kMaxSaveGameChunks or more unknown ones than
// kMaxUnknownSaveChunks (reading stops there), a file without a player chunk, or a game
// SaveGameFault refuses. Each unknown kind of chunk is logged once, "Error while loading,
// unknown chunk type %x", and skipped; a card under the legacy code moves to its new code
// ("Fixed card").
bool ReadSaveGame(Stream& stream, SaveGameSnapshot& snapshot);

// The last header chunk of the file, wherever it stands: every chunk's header is read to the
// end of the file, and only the header chunks' payloads (the others are passed over by their
// sizes). A header is read as far as its chunk holds it: a number it lacks reads 0, a string it
// cuts short keeps what is there, and no more than kListedTextBytes of its name and location
// are read (the rest is passed over). An empty record when the file cannot be opened, is larger
// than kMaxSaveGameBytes, holds more chunks than kMaxSaveGameChunks (one log line each; no
// more chunks than that are read) or holds no header. Never fails loudly: one bad file must
// not stop a listing, and no file costs a listing more than a savegame's chunks.
SaveGameInfo ReadSaveGameInfo(const std::string& path);
// The same over a stream, from its position to its end; false (and an empty record) without
// a header there or for too many chunks.
bool ReadSaveGameInfo(Stream& stream, SaveGameInfo& info);
