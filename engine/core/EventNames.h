// The names of the named events (CEventQueue) that the engine and the game post and listen
// to: one list, so that a poster and its listener cannot disagree on a letter.
//
// It lives in engine/core beside the queue, since the queue itself posts two of them and
// every layer above may post the rest. A new named event gets its name here.
#pragma once

namespace event_name {

// ---- the queue's own notices
inline constexpr const char* kQueueAddListener = "Queue.AddListener";
inline constexpr const char* kQueueRemoveListener = "Queue.RemoveListener";

// ---- requests to the application, carried out between frames (TarnixAppStates.cpp)
inline constexpr const char* kChangeState = "App.ChangeState";  // text: the state class
inline constexpr const char* kPushState = "App.PushState";      // text: the state class
inline constexpr const char* kPopState = "App.PopState";
inline constexpr const char* kShutDown = "App.ShutDown";

// ---- notices of the state stack, with the state's name (StateStack.cpp)
inline constexpr const char* kStateInitialized = "App.StateInitialized";
inline constexpr const char* kStateExited = "App.StateExited";
inline constexpr const char* kStatePushedOnStack = "App.StatePushedOnStack";
inline constexpr const char* kStateRemovedFromStack = "App.StateRemovedFromStack";
inline constexpr const char* kSendStateParam = "App.SendStateParam";

}  // namespace event_name
