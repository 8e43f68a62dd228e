// `MissingAssetNames`: what the lookups by name know of names the asset project lacks.
//
// Game code asks for its assets every frame, and a world may name a million sections the
// project does not hold. A name without an entry is remembered together with the loader's
// stamp (AssetLoader::Stamp), so that asking for it again costs one hash look-up, no search and
// no log line; a new stamp (a project loaded, entries handed out) forgets them all, for the
// entries may have come since. At most `rememberedNames` are kept, so that a world of a million
// names does not leave the engine holding them all: its geometry build remembers its own
// (SectionCache), and a name beyond the bound costs a search again, still without a line.
// The lines that name missing assets are bounded too: the first few name theirs, then one line
// says that no more are named.
//
// Depends on nothing but the standard library; the caller logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

class MissingAssetNames {
 public:
  // Which line a newly missing name is worth.
  enum class Line { kName, kNoMoreNamed, kNone };

  MissingAssetNames(uint32_t namedLines, size_t rememberedNames)
      : namedLines_(namedLines), rememberedNames_(rememberedNames) {}

  // Whether `name` is known to have no entry under the loader's `stamp`.
  bool Knows(uint64_t stamp, const std::string& name);
  // Remembers that `name` has no entry under `stamp`, while fewer than the bound are kept.
  void Remember(uint64_t stamp, const std::string& name);
  // The line to log for a name found missing now: its own while fewer than the limit were
  // named, then once the closing line, then none.
  Line NextLine();
  // Whether NextLine has nothing more to give.
  bool Silent() const { return named_ >= namedLines_ && closed_; }

 private:
  void Follow(uint64_t stamp);

  uint32_t namedLines_;
  size_t rememberedNames_;
  uint32_t named_ = 0;
  bool closed_ = false;
  uint64_t stamp_ = 0;
  std::unordered_set<std::string> names_;
};
