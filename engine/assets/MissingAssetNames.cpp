/*
 * Remembers, per loader stamp, which names are missing and how many log lines are still allowed.
 * Follow, called before each query, forgets every name when the stamp changes.
 */
#include "engine/assets/MissingAssetNames.h"

void MissingAssetNames::Follow(uint64_t stamp) {
  if (stamp == stamp_) return;
  names_.clear();
  stamp_ = stamp;
}

bool MissingAssetNames::Knows(uint64_t stamp, const std::string& name) {
  Follow(stamp);
  return names_.count(name) != 0;
}

void MissingAssetNames::Remember(uint64_t stamp, const std::string& name) {
  Follow(stamp);
  // Beyond the bound, the name is simply dropped.
  if (names_.size() < rememberedNames_) names_.insert(name);
}

MissingAssetNames::Line MissingAssetNames::NextLine() {
  if (named_ < namedLines_) {
    ++named_;
    return Line::kName;
  }
  if (closed_) return Line::kNone;
  closed_ = true;
  return Line::kNoMoreNamed;
}
