// StateStack: the stack of game states that the application object is built on.
//
// The stack owns its states (bottom first, the top is last). Every state draws, bottom
// first; only the top state ticks and gets real elapsed time. Push, pop and replace post the
// notification events "App.StateInitialized", "App.StateExited", "App.StatePushedOnStack"
// and "App.StateRemovedFromStack" with the state's name.
//
// The stack's events go to its engine's queue, the one its states post to (Engine().Events()):
// the names are registered there when the engine is set and unregistered when the stack goes
// or changes to an engine of another queue. A stack without an engine posts nothing.
//
// GUI events reach the top state through OnGUIEvent; the GUI's listener base sits in the
// game's application class, which forwards to it (the GUI layer is built above this one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameState.h"

class CEventQueue;
class EngineContext;
class IRenderer;
struct GUIEvent;

class StateStack {
 public:
  StateStack();
  virtual ~StateStack();
  StateStack(const StateStack&) = delete;
  StateStack& operator=(const StateStack&) = delete;

  // The top state's OnGUIEvent when a state exists; always true.
  virtual bool OnGUIEvent(const GUIEvent& event);
  // Takes ownership. Null: nothing.
  virtual void PushStateAndInit(GameState* state);
  virtual void PopState();
  // Pops the top and pushes `state` with Init; the state below gets OnCovered, not
  // OnUncovered.
  virtual void ReplaceState(GameState* state);
  // Takes ownership; no Init and no OnCovered.
  virtual void PushState(GameState* state);
  // Unlinks `state` without calling it; the caller owns it again.
  virtual void RemoveState(GameState* state);

  GameState* TopState() const { return states_.empty() ? nullptr : states_.back(); }
  const std::vector<GameState*>& States() const { return states_; }
  void PopAllStates();

  // Update to every state bottom to top: `elapsed` for the top, 0 for the others.
  void UpdateStates(float elapsed);
  void RenderStates(IRenderer& renderer);
  void TickTopState();

  // The engine as the stack's states reach it (GameState::Engine()); null until set. The
  // engine's queue must outlive the stack, or the stack must be given another engine (or
  // none) before the queue goes.
  EngineContext* Engine() const { return engine_; }
  void SetEngine(EngineContext* engine);

 private:
  void PostStateEvent(const char* eventName, const GameState* state);
  void RegisterStateEvents();
  void UnregisterStateEvents();

  std::vector<GameState*> states_;
  EngineContext* engine_ = nullptr;
  static constexpr size_t kStateEventCount = 5;
  CEventQueue* events_ = nullptr;  // the queue the state event names are registered on
  int32_t stateEventIds_[kStateEventCount] = {};
  int32_t replaceDepth_ = 0;
};

// Splits a state text "Name(key=value,...)" into the name and its parameters. Pieces are
// trimmed of blanks as a whole; a piece without '=' is ignored; a later key wins. Without a
// closing bracket after the '(' the name is the text before it and there are no parameters.
void ParseStateText(const std::string& text, std::string& name, ParamMap& params);
// The state text that ParseStateText reads back: "Name(key=value,...)" in the map's order,
// "Name()" without parameters.
std::string FormatStateText(const std::string& name, const ParamMap& params);
