// GameContext: the engine as game states see it, with the game's own part on top.
//
// Everything of EngineContext (plug-ins, assets by name, named variables, events) and the
// player's settings. The game's application (GameApp) hands it to its states in place of
// the plain engine context; a state above game/shell reaches it with GameContext::Of(*this)
// and nothing else: no cast of its owner, no global application object.
//
// Tests hand in FakeGameContext (tests/support/FakeGameContext.h) with settings of their own.
#pragma once

#include <string>

#include "engine/app/EngineContext.h"
#include "engine/app/GameState.h"
#include "game/shell/GameSettings.h"

class GameContext : public EngineContext {
 public:
  // The running game's settings; what a state changes here is what options.dat saves.
  virtual GameSettings& Settings() = 0;
  // Background music from data\<name>: a two-second cross-fade unless `immediately`; an empty
  // name fades the current track out; the track already playing is left alone.
  virtual void PlayMusic(const std::string& name, bool immediately) = 0;

  // The game context of a state on the game's stack; null for a state on no stack or on a
  // stack whose engine is not the game's (engine tests).
  static GameContext* Of(const GameState& state) { return dynamic_cast<GameContext*>(state.Engine()); }
};
