// The fake engine with the game's part: settings of the test's own (game state tests).
#pragma once

#include "game/shell/GameContext.h"
#include "game/shell/GameSettings.h"
#include "tests/support/FakeEngineContext.h"

class FakeGameContext : public FakeEngineContextOf<GameContext> {
 public:
  GameSettings& Settings() override { return settings; }
  const ItemList& Items() const override { return items; }
  GameSettings settings;
  ItemList items;
};
