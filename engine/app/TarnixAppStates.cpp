// TarnixApp: the state events "App.ChangeState", "App.PushState", "App.PopState" and
// "App.ShutDown", carried out when the event queue is dispatched in the main loop.
#include <memory>

#include "engine/app/TarnixApp.h"
#include "engine/core/EventNames.h"
#include "engine/core/Log.h"

void TarnixApp::OnStateEvent(const QueueEvent& event) {
  if (event.id == changeId_) {
    HandleStateRequest(event, false);
  } else if (event.id == popId_) {
    PopState();
  } else if (event.id == pushId_) {
    HandleStateRequest(event, true);
  } else if (event.id == shutdownId_) {
    RequestQuit(static_cast<int32_t>(event.p1));
  }
}

void TarnixApp::HandleStateRequest(const QueueEvent& event, bool push) {
  const char* what = push ? event_name::kPushState : event_name::kChangeState;
  // The poster may hand over a state object, its ownership with it.
  std::unique_ptr<GameState> state = event.owned.Take<GameState>();
  if (state == nullptr && event.text.empty()) {
    // Replacing with nothing would pop the running state and leave the stack short.
    LogWarning("TarnixApp::OnStateEvent %s without a state or a state name is ignored", what);
    return;
  }
  if (state != nullptr) {
    // A handed state takes the event's parameters in place of its own, an empty map too; what
    // it was lent goes with them, as the parameters name it.
    state->SetParams(event.params);
    state->Objects() = event.objects;
    if (push)
      PushStateAndInit(state.release());
    else
      ReplaceState(state.release());
    return;
  }

  std::string name;
  ParamMap params;
  ParseStateText(event.text, name, params);
  std::unique_ptr<Prototype> object = ClassFactory::Create(name);
  if (!object) {
    if (push)
      LogWarning("TarnixApp: Trying to push unregistered state %s", name.c_str());
    else
      LogWarning("TarnixApp: Trying to change to unregistered state %s", event.text.c_str());
    return;
  }
  // The factory also makes GUI controls: only a game state may go on the stack.
  auto* made = dynamic_cast<GameState*>(object.get());
  if (made == nullptr) {
    LogWarning("TarnixApp::OnStateEvent %s: %s is not a game state", what, name.c_str());
    return;
  }
  object.release();
  // A state made by name takes the parameters its text names; the objects lent with the
  // event are those the text names by address.
  made->SetParams(params);
  made->Objects() = event.objects;
  if (push)
    PushStateAndInit(made);
  else
    ReplaceState(made);
}
