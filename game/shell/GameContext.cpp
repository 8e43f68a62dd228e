// The game context of a state, or the stand-in's.
#include "game/shell/GameContext.h"

#include "engine/core/Log.h"
#include "game/shell/NullGameContext.h"

GameContext& GameContext::Of(const GameState& state) {
  auto* game = dynamic_cast<GameContext*>(&state.Engine());
  return game != nullptr ? *game : NullGameContext::Instance();
}

GUIManager& GameContext::GUIOf(const GameState& state) {
  GameContext& game = Of(state);
  if (&game == &NullGameContext::Instance())
    LogWarning("GameContext::GUIOf %s is on no game's stack: it has no GUI", state.GetName().c_str());
  return game.GUI();
}
