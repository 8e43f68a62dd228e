// GameContext: the engine as game states see it, with the game's own part on top.
//
// Everything of EngineContext (plug-ins, assets by name, named variables, events), the
// player's settings, the GUI the screens are built in and the savegame code the load, save
// and options screens reach. The game's application (GameApp) hands it to its states in place of
// the plain engine context; a state above game/shell reaches it with GameContext::Of(*this)
// and nothing else: no cast of its owner, no global application object.
//
// Tests hand in FakeGameContext (tests/support/FakeGameContext.h) with settings of their own.
// A state on no game's stack is handed the stand-in NullGameContext (NullGameContext.h), so the
// context is always there. Nothing in game code reaches the GUI or the savegame code any other
// way.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/app/GameState.h"
#include "game/shell/DisplayMode.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SaveGameAccess.h"

class GUIManager;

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

  // The game's savegame code as the screens beside it reach it; the stand-in
  // NullSaveGameAccess when the program wired none (the lists show no header, saving fails).
  virtual SaveGameAccess& SaveGames() { return NullSaveGameAccess::Instance(); }

  // The display's switches as the options show and set them. A context whose renderer always
  // runs (a test's) keeps this default; the game's application answers the settings' own while
  // no renderer runs.
  virtual DisplayMode Display() { return DisplayMode(Renderer(), Settings(), true); }

  // The application's music with its two-second cross-fade (`immediately` skips the fade),
  // and the mouse cursor: shown or hidden, confined to a client rectangle (an empty one frees
  // it). A context without an application (a test's) may leave them doing nothing.
  virtual void PlayMusic(const std::string& /*name*/, bool /*immediately*/) {}
  virtual void SetCursorVisible(bool /*visible*/) {}
  virtual void SetCursorClip(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {}

  // The game context of a state on the game's stack; the stand-in NullGameContext for a state
  // on no stack or on a stack whose engine is not the game's (engine tests).
  static GameContext& Of(const GameState& state);
  // The GUI of the state's game; for a state on no game's stack the stand-in's GUI, which
  // nobody shows, with one log line naming the state (it has nowhere to show a screen).
  static GUIManager& GUIOf(const GameState& state);
  // The savegame code of the state's game (the stand-in without one).
  static SaveGameAccess& SaveGamesOf(const GameState& state) { return Of(state).SaveGames(); }
};
