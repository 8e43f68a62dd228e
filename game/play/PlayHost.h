// PlayHost: what the parts of game play ask of the game-play state that owns them - the
// engine, a change of world, a screen pushed over the game, and the hooks that the shots use.
//
// GSGame is the one host; a test may stand in its own.
#pragma once

#include <string>

#include "engine/core/HandedObjects.h"
#include "engine/core/ParamMap.h"
#include "game/world/objects/GameHooks.h"

class EngineContext;

class PlayHost : public GameHooks {
 public:
  // The engine of the running game (the stand-in while the game is on no stack).
  virtual EngineContext& PlayEngine() const = 0;
  // Loads another world (GSGame::ChangeWorld); false when it could not be entered.
  virtual bool ChangeWorld(const std::string& name, bool shipFollows) = 0;
  // Pushes the named screen over the game with its parameters and the objects it is lent.
  virtual void PushSubScreen(const std::string& stateName, const ParamMap& params, const HandedObjects& objects,
                             bool coversView) = 0;
  // The current world is about to be replaced: whatever points into it or sounds from it goes.
  virtual void OnLeavingWorld() = 0;
};
