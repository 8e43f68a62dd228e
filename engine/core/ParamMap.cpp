// ParamMap operations.
#include "engine/core/ParamMap.h"

#include "engine/core/PositionalFormat.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"

// Stores the text that "%1%" expands to, so -42 becomes "-42"; any earlier value under key is
// replaced.
void ParamMap::SetInt(ParamMap& map, const std::string& key, int32_t value) {
  map[key] = PositionalFormat("%1%").Arg(value).ToString();
}

int32_t ParamMap::GetInt(const ParamMap& map, const std::string& key) {
  const auto it = map.find(key);
  if (it == map.end()) return 0;
  // Keeps the low 32 bits of what StringToInt returns: a value of 4294967297 (2^32 + 1) reads back
  // as 1.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(StringToInt(it->second, 10))));
}

float ParamMap::GetFloat(const ParamMap& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? 0.0f : static_cast<float>(StringToFloat(it->second));
}

void ParamMap::SetString(ParamMap& map, const std::string& key, const std::string& value) { map[key] = value; }

std::string ParamMap::GetString(const ParamMap& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

void ParamMap::SetPointer(ParamMap& map, const std::string& key, const void* pointer) {
  // The address is widened through intptr_t to int64_t and written through the integer path of
  // PositionalFormat; GetPointer reverses it through intptr_t.
  map[key] = PositionalFormat("%1%").Arg(static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer))).ToString();
}

void* ParamMap::GetPointer(const ParamMap& map, const std::string& key) {
  const auto it = map.find(key);
  if (it == map.end()) return nullptr;
  return reinterpret_cast<void*>(static_cast<intptr_t>(StringToInt(it->second, 10)));
}

bool ParamMap::Read(ParamMap& map, Stream& stream) {
  // Clearing first means a failed read leaves only the entries read before the stream ended; an
  // end right after the count gives an empty map and false.
  map.clear();
  const uint32_t count = stream.ReadU32();
  if (stream.IsEOF()) return false;
  // Each entry is read as it comes, so a count that the stream cannot back costs nothing.
  for (uint32_t i = 0; i < count; ++i) {
    std::string key;
    std::string value;
    stream.ReadString(key);
    if (stream.IsEOF()) return false;
    stream.ReadString(value);
    if (stream.IsEOF()) return false;
    // A key repeated in the stream keeps its last value, so the map can end with fewer entries
    // than the count announced.
    map[key] = std::move(value);
  }
  return true;
}

bool ParamMap::Write(const ParamMap& map, Stream& stream) {
  if (map.size() > UINT32_MAX) return false;
  // Each write must report its full size, 4 for the count and 4 plus the length for a text. On a
  // shortfall, the bytes already written stay in the stream.
  if (stream.WriteU32(static_cast<uint32_t>(map.size())) != 4) return false;
  for (const auto& [key, value] : map) {
    if (stream.WriteString(key) != 4 + key.size()) return false;
    if (stream.WriteString(value) != 4 + value.size()) return false;
  }
  return true;
}
