// GameState: the base of every screen or mode of the game (splash, menus, play, editor...).
//
// The application keeps states on a stack (StateStack.h). Only the top state gets real time
// and ticks; every state on the stack draws itself, bottom first, so a state pushed over the
// game shows the game beneath it. States ask for changes by posting "App.ChangeState",
// "App.PushState" or "App.PopState" to the event queue; the change happens between frames.
// Objects lent to a state (the progress record, the running game) travel beside its text
// params in Objects(), by the params' names and with their types; a state object posted
// with a request travels as its owner (QueueEvent::owned).
#pragma once

#include <string>

#include "engine/app/ClassFactory.h"
#include "engine/core/HandedObjects.h"
#include "engine/core/ParamMap.h"

class EngineContext;
class IRenderer;
class StateStack;
struct GUIEvent;

class GameState : public Prototype {
 public:
  GameState() = default;
  // Copies name, owner, params and lent objects (every state's Clone uses it).
  GameState(const GameState&) = default;
  GameState& operator=(const GameState&) = default;
  ~GameState() override = default;

  // Called when the state becomes active by a push with initialisation.
  virtual void Init() {}
  // Called when the state is popped, before it is deleted.
  virtual void Exit() {}
  // Drawn only while a real renderer runs.
  virtual void Render(IRenderer& renderer) = 0;
  // Real elapsed seconds for the top state, 0 for the states beneath it.
  virtual void Update(float /*elapsedSeconds*/) {}
  // One fixed step of 0.05 seconds (top state only).
  virtual void Tick() {}
  virtual void OnCovered() {}
  virtual void OnUncovered() {}
  // GUI events reach the top state; true means handled.
  virtual bool OnGUIEvent(const GUIEvent& /*event*/) { return false; }
  // Every state on the stack hears of a renderer switch at run time. Going: the renderer still
  // runs; what the state made with it (vertex buffers, textures of its own) goes back to it.
  // Came: a renderer started in its place; what the state made and set on the last one
  // (buffers, render states, lights) is made and set again. A state that asks for its assets
  // by name when it draws needs neither.
  virtual void OnRendererGoing(IRenderer& /*renderer*/) {}
  virtual void OnRendererCame(IRenderer& /*renderer*/) {}

  // The engine: plug-ins, assets, named variables and events. Null while the state is on no
  // stack or the stack has no engine (tests without one).
  EngineContext* Engine() const;
  StateStack* GetOwner() const { return owner_; }
  void SetOwner(StateStack* owner) { owner_ = owner; }
  ParamMap& Params() { return params_; }
  const ParamMap& Params() const { return params_; }
  void SetParams(const ParamMap& params) { params_ = params; }
  // What other states lent this one, by parameter name ("PlayerData", "GSGame"); not owned.
  HandedObjects& Objects() { return objects_; }
  const HandedObjects& Objects() const { return objects_; }

 private:
  StateStack* owner_ = nullptr;
  ParamMap params_;
  HandedObjects objects_;
};

// Clone for a concrete state: `Prototype* Clone() const override { return CloneState(this, "GSMenu"); }`
template <class T>
T* CloneState(const T* state, const char* className) {
  T* copy = new T(*state);
  copy->SetName(className);
  return copy;
}
