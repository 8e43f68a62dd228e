// ParamMap: the ordered text-to-text map of state parameters, story variables, object
// properties and queued actions.
//
// Integers are stored as their decimal text; addresses are stored the same way, as
// pointer-sized decimal text (SetPointer/GetPointer): the text names an object, it does not
// hand one over (objects lent to a state travel typed, engine/core/HandedObjects.h). Each
// operation exists as the static form ParamMap::SetInt(map, key, value) and as a member.
// Reading and writing go through a Stream: u32 count, then for each entry in key order a
// u32-length-prefixed key and value, no terminators.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class Stream;

class ParamMap : public std::map<std::string, std::string> {
 public:
  using std::map<std::string, std::string>::map;

  // Stores the decimal text of value under key (replacing an existing value).
  static void SetInt(ParamMap& map, const std::string& key, int32_t value);
  // 0 when absent; otherwise StringToInt with base 10 ("0x" or '#' read as hexadecimal),
  // cut to 32 bits.
  static int32_t GetInt(const ParamMap& map, const std::string& key);
  // StringToFloat of the value; 0 when absent.
  static float GetFloat(const ParamMap& map, const std::string& key);
  static void SetString(ParamMap& map, const std::string& key, const std::string& value);
  // The value, or an empty text when absent.
  static std::string GetString(const ParamMap& map, const std::string& key);

  // Addresses as full 64-bit decimal text; null when absent or 0.
  static void SetPointer(ParamMap& map, const std::string& key, const void* pointer);
  static void* GetPointer(const ParamMap& map, const std::string& key);

  // Empties the map, then reads the entries. False when the stream ended before every
  // entry the count announced was read (the entries read so far are kept).
  static bool Read(ParamMap& map, Stream& stream);
  // False as soon as a write fails.
  static bool Write(const ParamMap& map, Stream& stream);

  // ------------------------------------------------------------ member forms
  void SetInt(const std::string& key, int32_t value) { SetInt(*this, key, value); }
  int32_t GetInt(const std::string& key) const { return GetInt(*this, key); }
  float GetFloat(const std::string& key) const { return GetFloat(*this, key); }
  void SetString(const std::string& key, const std::string& value) { SetString(*this, key, value); }
  std::string GetString(const std::string& key) const { return GetString(*this, key); }
  void SetPointer(const std::string& key, const void* pointer) { SetPointer(*this, key, pointer); }
  void* GetPointer(const std::string& key) const { return GetPointer(*this, key); }
  bool Read(Stream& stream) { return Read(*this, stream); }
  bool Write(Stream& stream) const { return Write(*this, stream); }
};
