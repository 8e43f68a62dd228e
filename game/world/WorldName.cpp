/*
 * Decides whether a typed name may name a world's file, and returns accepted names in upper case
 * and rejected ones as an empty string.
 */
#include "game/world/WorldName.h"

#include "engine/core/StringUtil.h"

bool IsWorldName(const std::string& name) {
  if (name.empty() || name.size() > kMaxWorldNameLength) return false;
  if (name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    // Compared as unsigned: a signed char would put bytes above 0x7F below 0x20 and refuse them.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

std::string WorldNameOf(const std::string& typed) { return IsWorldName(typed) ? ToUpperCopy(typed) : std::string(); }
