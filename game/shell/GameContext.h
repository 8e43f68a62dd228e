// GameContext: the engine as game states see it, with the game's own part on top.
//
// Everything of EngineContext (plug-ins, assets by name, named variables, events), the
// player's settings, the GUI the screens are built in and the savegame code the load, save
// and options screens reach. The game's application (GameApp) hands it to its states in place of
// the plain engine context; a state above game/shell reaches it with GameContext::Of(*this)
// and nothing else: no cast of its owner, no global application object.
//
// Tests hand in FakeGameContext (tests/support/FakeGameContext.h) with settings of their own.
// Nothing in game code reaches the GUI or the savegame code any other way.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/app/GameState.h"
#include "engine/core/Log.h"
#include "game/shell/GameSettings.h"

class GUIManager;
class SaveGameAccess;

// One entry of the item list data\items.xml, by item type.
struct ItemInfo {
  std::string type;
  std::string desc;
  std::string section;
  std::string name;
};
using ItemList = std::map<std::string, ItemInfo>;

class GameContext : public EngineContext {
 public:
  // The item list read at start-up (the shop shows and sells from it); empty when none was read.
  virtual const ItemList& Items() const {
    static const ItemList none;
    return none;
  }

  // The running game's settings; what a state changes here is what options.dat saves.
  virtual GameSettings& Settings() = 0;

  // The GUI a state builds its screen in, gives the focus and lets go of it again.
  virtual GUIManager& GUI() = 0;

  // The game's savegame code as the screens beside it reach it; null when the program wired
  // none (the lists stay empty, saving fails).
  virtual SaveGameAccess* SaveGames() { return nullptr; }

  // The application's music with its two-second cross-fade (`immediately` skips the fade),
  // and the mouse cursor: shown or hidden, confined to a client rectangle (an empty one frees
  // it). A context without an application (a test's) may leave them doing nothing.
  virtual void PlayMusic(const std::string& /*name*/, bool /*immediately*/) {}
  virtual void SetCursorVisible(bool /*visible*/) {}
  virtual void SetCursorClip(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {}

  // The game context of a state on the game's stack; null for a state on no stack or on a
  // stack whose engine is not the game's (engine tests).
  static GameContext* Of(const GameState& state) { return dynamic_cast<GameContext*>(&state.Engine()); }
  // The GUI of the state's game; null, with one log line naming the state, for a state on no
  // game's stack (it has nowhere to show a screen).
  static GUIManager* GUIOf(const GameState& state) {
    GameContext* game = Of(state);
    if (game == nullptr) {
      LogWarning("GameContext::GUIOf %s is on no game's stack: it has no GUI", state.GetName().c_str());
      return nullptr;
    }
    return &game->GUI();
  }
  // The savegame code of the state's game, or null (no game context, none wired).
  static SaveGameAccess* SaveGamesOf(const GameState& state) {
    GameContext* game = Of(state);
    return game != nullptr ? game->SaveGames() : nullptr;
  }
};
