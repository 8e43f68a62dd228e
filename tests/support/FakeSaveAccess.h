// The savegame code of a test: headers it is given, saves and messages it records.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NativePath.h"
#include "game/shell/SaveGameAccess.h"
#include "game/shell/SaveGameInfo.h"

// Headers by file name; any other file reads as unreadable (an empty record).
class FakeSaveAccess : public SaveGameAccess {
 public:
  SaveGameInfo ReadHeader(const std::string& path) override {
    auto it = headers.find(std::filesystem::path(ToNativePath(path)).filename().string());
    return it == headers.end() ? SaveGameInfo() : it->second;
  }
  bool Save(GameState& game, const std::string& path) override {
    saves.push_back({&game, path});
    return saveWorks;
  }
  void ShowMessage(GameState&, const std::string& text, float seconds) override {
    messages.push_back(text + "/" + std::to_string(static_cast<int>(seconds)));
  }
  PlayerData* Progress(GameState& game) override {
    auto it = records.find(&game);
    return it == records.end() ? nullptr : it->second;
  }
  std::map<const GameState*, PlayerData*> records;
  std::map<std::string, SaveGameInfo> headers;
  std::vector<std::pair<GameState*, std::string>> saves;
  std::vector<std::string> messages;
  bool saveWorks = true;
};
