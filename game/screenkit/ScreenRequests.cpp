// What a screen asks of the game.
#include "game/screenkit/ScreenRequests.h"

#include <memory>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/Log.h"
#include "engine/interfaces/ISound.h"

namespace screen_kit {

// A missing sample skips playback here without another log line.
void PlaySound(EngineContext& engine, const char* name) {
  SoundSample* sample = engine.Sound(name);
  if (sample != nullptr) engine.SoundDevice().Play(sample, 0);
}

void PlaySelectSound(EngineContext& engine) { PlaySound(engine, "Menu.Select"); }

bool Post(const GameState& state, const char* eventName, const std::string& text) {
  return state.Engine().Events().Post(eventName, text, 0, 0, 0, 0);
}

// The factory returns a Prototype. The cast checks that it is a GameState, and on failure `made`
// still owns the object and deletes it on return.
bool ChangeToStateNamed(const GameState& from, const std::string& name, const ParamMap& params,
                        const HandedObjects& objects) {
  std::unique_ptr<Prototype> made = ClassFactory::Create(name);
  auto* state = dynamic_cast<GameState*>(made.get());
  if (state == nullptr) {
    LogError("%s::ChangeState no state is registered as %s", from.GetName().c_str(), name.c_str());
    return false;
  }
  // The object is released before it is wrapped again as a GameState. Otherwise two owners would
  // delete the same object once the request takes it.
  made.release();
  // The engine gives a handed state the request's parameters in place of its own.
  QueueEvent request;
  request.params = params;
  request.objects = objects;
  request.owned = HandedOwnership(std::unique_ptr<GameState>(state));
  return from.Engine().Events().Post(event_name::kChangeState, request);
}

// For example, `LogMissing("GSATM", "PlayerData")` logs "GSATM::Init no PlayerData, closing".
void LogMissing(const char* who, const char* key) { LogError("%s::Init no %s, closing", who, key); }

}  // namespace screen_kit
