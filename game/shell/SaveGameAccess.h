// What the load, save and options screens need of the game's code, which lives beside their
// folder and is not reachable from it: reading a savegame's header, writing the running game,
// showing it a front message and reaching its progress record. The program connects the
// game's own code when it makes its application (GameApp), which hands it to the states
// through GameContext::SaveGames(); tests hand in a fake. Without one the stand-in
// NullSaveGameAccess takes its place: the lists show no header, saving fails and the heal key
// does nothing.
#pragma once

#include <string>

#include "game/shell/SaveGameInfo.h"

class GameState;
class PlayerData;

class SaveGameAccess {
 public:
  virtual ~SaveGameAccess() = default;
  // The header of the file; an empty record when it cannot be read.
  virtual SaveGameInfo ReadHeader(const std::string& path) = 0;
  // Writes the running game (the state the save screen was given) to the file; false when
  // nothing usable was written.
  virtual bool Save(GameState& game, const std::string& path) = 0;
  // A front message in the running game for that many seconds.
  virtual void ShowMessage(GameState& game, const std::string& text, float seconds) = 0;
  // The running game's progress record (the in-game options' heal key works on it); null when
  // the state is no running game.
  virtual PlayerData* Progress(GameState& game) = 0;
};

// The savegame code of a game that wired none (a test's application, the stand-in game
// context): it reads no header, refuses every save with one log line and reaches no progress.
class NullSaveGameAccess final : public SaveGameAccess {
 public:
  static NullSaveGameAccess& Instance();

  SaveGameInfo ReadHeader(const std::string&) override { return SaveGameInfo(); }
  bool Save(GameState& game, const std::string& path) override;
  void ShowMessage(GameState&, const std::string&, float) override {}
  PlayerData* Progress(GameState&) override { return nullptr; }
};
