// The state stack and the state text parser.
#include "engine/app/StateStack.h"

#include <algorithm>
#include <iterator>

#include "engine/app/EngineContext.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/StringUtil.h"

namespace {
constexpr const char* kInitialized = event_name::kStateInitialized;
constexpr const char* kExited = event_name::kStateExited;
constexpr const char* kPushed = event_name::kStatePushedOnStack;
constexpr const char* kRemoved = event_name::kStateRemovedFromStack;
// In the order they are registered; "App.SendStateParam" is registered and never posted.
constexpr const char* kStateEvents[] = {kInitialized, kExited, kPushed, kRemoved, event_name::kSendStateParam};
}  // namespace

StateStack::StateStack() = default;

StateStack::~StateStack() {
  // Base-class destruction: the overriders are gone, so this pops with the stack's own rule.
  PopAllStates();
  UnregisterStateEvents();
}

void StateStack::SetEngine(EngineContext* engine) {
  // An engine over the same queue keeps the names and their ids.
  CEventQueue* queue = engine != nullptr ? &engine->Events() : nullptr;
  // Only a change of queue re-registers; SetEngine(nullptr) unregisters the names and leaves the
  // ids zero.
  if (queue != events_) {
    UnregisterStateEvents();
    events_ = queue;
    RegisterStateEvents();
  }
  engine_ = engine;
}

void StateStack::RegisterStateEvents() {
  // Keeps the name table and the header's id array the same length.
  static_assert(std::size(kStateEvents) == kStateEventCount);
  if (events_ == nullptr) return;
  for (size_t i = 0; i < std::size(kStateEvents); ++i) stateEventIds_[i] = events_->RegisterEvent(kStateEvents[i]);
}

void StateStack::UnregisterStateEvents() {
  if (events_ == nullptr) return;
  for (int32_t& id : stateEventIds_) {
    events_->UnregisterEvent(id);
    id = 0;
  }
}

void StateStack::PostStateEvent(const char* eventName, const GameState* state) {
  // Only the name travels, so PopState posts before it deletes the state.
  if (events_ != nullptr) events_->Post(eventName, state->GetName(), 0, 0, 0, 0);
}

bool StateStack::OnGUIEvent(const GUIEvent& event) {
  if (GameState* top = TopState()) top->OnGUIEvent(event);
  return true;
}

void StateStack::PushStateAndInit(GameState* state) {
  if (state == nullptr) return;
  if (GameState* top = TopState()) top->OnCovered();
  states_.push_back(state);
  state->SetOwner(this);
  state->Init();
  PostStateEvent(kInitialized, state);
}

void StateStack::PopState() {
  if (states_.empty()) return;
  GameState* state = states_.back();
  states_.pop_back();
  // The state is unlinked before Exit, so during Exit it is no longer in States() and TopState
  // names the state below.
  state->Exit();
  PostStateEvent(kExited, state);
  delete state;
  // A counter rather than a flag, so a replace nested in another one's Exit or Init keeps
  // OnUncovered suppressed.
  if (!states_.empty() && replaceDepth_ == 0) states_.back()->OnUncovered();
}

void StateStack::ReplaceState(GameState* state) {
  ++replaceDepth_;
  PopState();
  // A null state still pops the top and pushes nothing, and the state left on top gets neither
  // OnUncovered nor OnCovered.
  PushStateAndInit(state);
  --replaceDepth_;
}

void StateStack::PushState(GameState* state) {
  if (state == nullptr) return;
  state->SetOwner(this);
  states_.push_back(state);
  PostStateEvent(kPushed, state);
}

void StateStack::RemoveState(GameState* state) {
  auto it = std::find(states_.begin(), states_.end(), state);
  if (it == states_.end()) return;
  // The states around it are not told: a new top gets no OnUncovered even when the removed state
  // was on top.
  states_.erase(it);
  state->SetOwner(nullptr);
  PostStateEvent(kRemoved, state);
}

void StateStack::PopAllStates() {
  while (!states_.empty()) PopState();
}

void StateStack::UpdateStates(float elapsed) {
  // A state may post but not change the stack here: changes wait for the queue dispatch.
  const size_t count = states_.size();
  for (size_t i = 0; i < count && i < states_.size(); ++i)
    states_[i]->Update(i + 1 == count ? elapsed : 0.0f);
}

void StateStack::RenderStates(IRenderer& renderer) {
  for (size_t i = 0; i < states_.size(); ++i) states_[i]->Render(renderer);
}

void StateStack::TickTopState() {
  if (GameState* top = TopState()) top->Tick();
}

// ---------------------------------------------------------------- state text

std::string FormatStateText(const std::string& name, const ParamMap& params) {
  // Example: "Menu" with {a=1, b=2} gives "Menu(a=1,b=2)"; nothing is escaped, so a value holding
  // ',' or ')' does not parse back the same.
  std::string text = name + "(";
  bool first = true;
  for (const auto& [key, value] : params) {
    if (!first) text += ",";
    text += key + "=" + value;
    first = false;
  }
  return text + ")";
}

void ParseStateText(const std::string& text, std::string& name, ParamMap& params) {
  // Set first so that text without '(' comes back whole as the name, with no parameters.
  name = text;
  params.clear();
  const size_t open = text.find('(');
  if (open == std::string::npos) return;
  const size_t close = text.find(')', open);
  if (close != std::string::npos && close > open) {
    std::vector<std::string> pieces;
    // Example: "Game( level=3 , hard)" splits into " level=3 " and " hard"; trimming gives level
    // -> 3, and "hard" has no '=' and is skipped.
    SplitString(pieces, text.substr(open + 1, close - open - 1), ',');
    for (const std::string& raw : pieces) {
      const std::string piece = Trim(' ', raw);
      const size_t eq = piece.find('=');
      if (eq == std::string::npos) continue;
      params[piece.substr(0, eq)] = piece.substr(eq + 1);
    }
  }
  // Cut at the first '(' and left untrimmed, so "Menu (x=1)" gives the name "Menu "; text after
  // ')' is dropped.
  name = text.substr(0, open);
}
