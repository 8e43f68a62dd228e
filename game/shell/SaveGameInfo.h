// SaveGameInfo: the header of a savegame (name, location, date and time) as the savegame
// reader returns it (game/play/SaveGame.h) and the load and save screens list it. One record
// for both sides, which stand beside each other and meet here.
#pragma once

#include <cstdint>
#include <string>

struct SaveGameInfo {
  std::string name;
  std::string location;
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  float reserved = 0.0f;

  bool operator==(const SaveGameInfo& other) const = default;
};
