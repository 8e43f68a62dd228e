// The fake engine with the game's part: settings of the test's own (game state tests), the
// process's one GUI manager, the savegame code the test hands in (the stand-in unless set), and the
// music and cursor requests as they were made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/GUIManager.h"
#include "game/shell/GameContext.h"
#include "game/shell/GameSettings.h"
#include "tests/support/FakeEngineContext.h"

class FakeGameContext : public FakeEngineContextOf<GameContext> {
 public:
  GameSettings& Settings() override { return settings; }
  GUIManager& GUI() override { return GUIManager::Instance(); }
  SaveGameAccess& SaveGames() override {
    return saveGames != nullptr ? *saveGames : NullSaveGameAccess::Instance();
  }
  // Records each request as name and whether it was immediate.
  void PlayMusic(const std::string& name, bool immediately) override {
    musicRequests.push_back({name, immediately});
  }
  void SetCursorVisible(bool visible) override { cursorVisible = visible; }
  void SetCursorClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    cursorClip = {left, top, right, bottom};
  }

  struct MusicRequest {
    std::string name;
    bool immediately = false;
  };
  const ItemList& Items() const override { return items; }
  GameSettings settings;
  ItemList items;
  SaveGameAccess* saveGames = nullptr;
  std::vector<MusicRequest> musicRequests;
  bool cursorVisible = true;
  std::vector<int32_t> cursorClip = {0, 0, 0, 0};  // left, top, right, bottom; empty: free
};
