#include "engine/app/GameState.h"

#include "engine/app/NullEngineContext.h"
#include "engine/app/StateStack.h"

EngineContext& GameState::Engine() const {
  EngineContext* engine = owner_ != nullptr ? owner_->Engine() : nullptr;
  return engine != nullptr ? *engine : NullEngineContext::Instance();
}
