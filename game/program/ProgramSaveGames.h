// The load, save and options screens reach the game's code through this adapter: the two
// folders stand side by side and know nothing of each other, so the program wires them at its
// entry point (main.cpp; the scripted play-throughs put the program together the same way).
#pragma once

#include <string>

#include "game/play/GSGame.h"
#include "game/play/SaveGame.h"
#include "game/shell/SaveGameAccess.h"

class ProgramSaveGames final : public SaveGameAccess {
 public:
  SaveGameInfo ReadHeader(const std::string& path) override { return ReadSaveGameInfo(path); }
  bool Save(GameState& game, const std::string& path) override {
    auto* play = dynamic_cast<GSGame*>(&game);
    return play != nullptr && play->SaveGame(path);
  }
  void ShowMessage(GameState& game, const std::string& text, float seconds) override {
    if (auto* play = dynamic_cast<GSGame*>(&game)) play->AddMessage(text, seconds);
  }
  PlayerData* Progress(GameState& game) override {
    auto* play = dynamic_cast<GSGame*>(&game);
    return play != nullptr ? &play->Scene().playerData : nullptr;
  }
};
