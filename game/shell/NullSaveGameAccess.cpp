// The savegame code of a game that wired none.
#include "game/shell/SaveGameAccess.h"

#include "engine/app/GameState.h"
#include "engine/core/Log.h"

NullSaveGameAccess& NullSaveGameAccess::Instance() {
  static NullSaveGameAccess& access = *new NullSaveGameAccess;
  return access;
}

bool NullSaveGameAccess::Save(GameState& game, const std::string& path) {
  LogError("SaveGameAccess::Save %s has no savegame code: %s is not written", game.GetName().c_str(), path.c_str());
  return false;
}
