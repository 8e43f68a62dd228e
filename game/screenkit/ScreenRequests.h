// ScreenRequests: what a screen asks of the game beside drawing: the sounds of its buttons,
// the requests it posts, the states it makes by name and the objects it was handed.
//
// Depends on: engine/app (GameState, EngineContext, class factory), the event queue.
#pragma once

#include <string>

#include "engine/app/GameState.h"

class EngineContext;

namespace screen_kit {

// The sample `name` of the asset project through the sound device; nothing without the sample
// (the lookup logs a missing one).
void PlaySound(EngineContext& engine, const char* name);
// The front end's "Menu.Select".
void PlaySelectSound(EngineContext& engine);

// Posts `eventName` with the text `text` on the state's engine; false when its queue refuses it
// (a state on no stack).
bool Post(const GameState& state, const char* eventName, const std::string& text);

// Posts "App.ChangeState" handing over the state registered under `name`, with `params` and
// the `objects` lent to it; false (one log line) when nothing is registered under it, and false
// when the state's queue refuses the request (a state on no stack).
bool ChangeToStateNamed(const GameState& from, const std::string& name, const ParamMap& params,
                        const HandedObjects& objects = HandedObjects());

// The object the game handed in under `key`; null and one log line ("<who>::Init no <key>,
// closing") when it is missing, so the screen can close itself instead of reading through null.
template <class T>
T* HandedObject(const GameState& state, const char* key, const char* who);
void LogMissing(const char* who, const char* key);

template <class T>
T* HandedObject(const GameState& state, const char* key, const char* who) {
  T* object = state.Objects().Get<T>(key);
  if (object == nullptr) LogMissing(who, key);
  return object;
}

}  // namespace screen_kit
