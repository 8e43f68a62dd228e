#include "engine/app/GameState.h"

#include "engine/app/StateStack.h"

EngineContext* GameState::Engine() const { return owner_ ? owner_->Engine() : nullptr; }
