// A state's one way out.
#include "engine/app/LeaveOnce.h"

#include "engine/app/EngineContext.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"

namespace {
// Posts under `name` through the state's engine; false when its queue refuses it (the stand-in's
// of a state on no stack knows no name), so the way out is still open once the state has a stack.
template <class... Args>
bool PostThrough(const GameState& state, const char* name, const Args&... args) {
  return state.Engine().Events().Post(name, args...);
}
}  // namespace

bool LeaveOnce::Pop(const GameState& state) {
  return Take([&] { return PostThrough(state, event_name::kPopState, std::string(), 0, 0, 0, 0); });
}

bool LeaveOnce::Change(const GameState& state, const std::string& text) {
  return Take([&] { return PostThrough(state, event_name::kChangeState, text, 0, 0, 0, 0); });
}

bool LeaveOnce::Change(const GameState& state, const QueueEvent& request) {
  return Take([&] { return PostThrough(state, event_name::kChangeState, request); });
}
