// What the load, save and options screens need of the game's code, which lives beside this
// folder and is not reachable from it: reading a savegame's header, writing the running game,
// showing it a front message and reaching its progress record. The program connects the game's own code at start-up
// (UseSaveGameAccess); tests hand in a fake. Without one the lists are empty and saving
// reports failure.
#pragma once

#include <cstdint>
#include <string>

class GameState;
class PlayerData;

// The header of a savegame as the lists show it.
struct SaveHeader {
  std::string name;
  std::string location;
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

class SaveGameAccess {
 public:
  virtual ~SaveGameAccess() = default;
  // The header of the file; an empty record when it cannot be read.
  virtual SaveHeader ReadHeader(const std::string& path) = 0;
  // Writes the running game (the state the save screen was given) to the file; false when
  // nothing usable was written.
  virtual bool Save(GameState& game, const std::string& path) = 0;
  // A front message in the running game for that many seconds.
  virtual void ShowMessage(GameState& game, const std::string& text, float seconds) = 0;
  // The running game's progress record (the in-game options' heal key works on it); null when
  // the state is no running game.
  virtual PlayerData* Progress(GameState& game) = 0;
};

// The access the screens use (not owned); null until the program sets one.
SaveGameAccess* CurrentSaveGameAccess();
void UseSaveGameAccess(SaveGameAccess* access);
