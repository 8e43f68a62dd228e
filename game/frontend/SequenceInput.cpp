/*
 * Reads which inputs skip a sequence and fetches the font asset it writes with.
 */
#include "game/frontend/SequenceInput.h"

#include "engine/app/EngineContext.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/shell/GameContext.h"

bool SequenceSkipPressed(const GameState& state) {
  IInput& input = state.Engine().Input();
  if (input.WasKeyPressed(kKeyEscape) || input.WasKeyPressed(kKeySpace)) return true;
  // The binding is looked up on each call, so a key rebound in the options takes effect at once.
  return input.WasKeyPressed(GameContext::Of(state).Settings().bindings[kBindFire]);
}

IFont* SequenceFont(const GameState& state, const std::string& name) {
  EngineContext& engine = state.Engine();
  return engine.Font(name);
}
