// Named-event queue: the process-wide queue through which game states ask for state changes
// ("App.ChangeState", "App.PushState", "App.PopState") and parts of the system notify each
// other without knowing each other.
//
// Event names are registered once and get ids counted from 1 (ids are never reused). Events
// are posted by name and delivered when the main loop calls Dispatch, to every listener in
// turn; events posted and listener changes made during a dispatch take effect at the next.
// Main thread only. The queue never deletes a listener.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventNames.h"
#include "engine/core/HandedObjects.h"
#include "engine/core/HandedOwnership.h"
#include "engine/core/ParamMap.h"
#include "engine/core/Service.h"

struct QueueEvent {
  QueueEvent() = default;
  QueueEvent(int32_t id, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
      : id(id), p1(p1), p2(p2), p3(p3), p4(p4) {}
  QueueEvent(int32_t id, std::string text, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
      : id(id), p1(p1), p2(p2), p3(p3), p4(p4), text(std::move(text)) {}

  int32_t id = 0;
  // Pointer-sized: p1 carries a listener's address for the queue's own events.
  intptr_t p1 = 0;
  intptr_t p2 = 0;
  intptr_t p3 = 0;
  intptr_t p4 = 0;
  std::string text;  // for example a state description Name(key=value,...)
  ParamMap params;   // further named parameters, carried along when the event is copied
  // Objects lent to the receiver by name and type ("PlayerData" for a screen the game pushes).
  HandedObjects objects;
  // An object the receiver takes over (the state object of "App.PushState"/"App.ChangeState").
  HandedOwnership owned;
};

class QueueListener {
 public:
  virtual ~QueueListener() = default;
  virtual void OnEvent(const QueueEvent& event) = 0;

  // Set by the queue when the listener is removed during a dispatch.
  bool removed = false;
};

class CEventQueue : public QueueListener, public Service {
 public:
  static constexpr const char* kAddListenerEvent = event_name::kQueueAddListener;
  static constexpr const char* kRemoveListenerEvent = event_name::kQueueRemoveListener;

  // The process-wide queue, constructed on first use and destroyed at process exit.
  static CEventQueue& Instance();

  // Registers the two own events (ids 1 and 2) and adds the queue as its first listener.
  CEventQueue();
  // Logs the names still registered besides the own two.
  ~CEventQueue() override;
  CEventQueue(const CEventQueue&) = delete;
  CEventQueue& operator=(const CEventQueue&) = delete;

  // The id of a registered name, or a new one.
  int32_t RegisterEvent(const std::string& name);
  // Removes the first name (in name order) with this id.
  void UnregisterEvent(int32_t id);
  // The id of name, or 0 when it is not registered.
  int32_t FindEvent(const std::string& name) const;

  // True when the event was queued. An unknown name posts nothing; only this form logs it.
  bool Post(const std::string& name, const std::string& text, intptr_t p1 = 0, intptr_t p2 = 0,
            intptr_t p3 = 0, intptr_t p4 = 0);
  bool Post(const std::string& name, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
  // Posts a copy of event (its parameters included) under the id of name.
  bool Post(const std::string& name, const QueueEvent& event);

  void AddListener(QueueListener* listener);
  void RemoveListener(QueueListener* listener);
  bool HasListener(const QueueListener* listener) const;

  // Delivers every pending event to each listener in turn (each listener receives all events
  // before the next one receives any).
  void Dispatch();

  // Handles "Queue.AddListener" and "Queue.RemoveListener" (the listener's address in p1).
  void OnEvent(const QueueEvent& event) override;

  size_t PendingCount() const { return pending_.size() + later_.size(); }

 private:
  void Enqueue(QueueEvent event);

  int32_t counter_ = 0;
  int32_t addListenerId_ = 0;
  int32_t removeListenerId_ = 0;
  std::vector<QueueListener*> listeners_;
  std::vector<QueueListener*> pendingAdditions_;
  std::set<QueueListener*> pendingRemovals_;
  std::vector<QueueEvent> pending_;
  std::vector<QueueEvent> later_;
  std::map<std::string, int32_t> names_;
  bool dispatching_ = false;
  bool changed_ = false;
};

// Shorthand for CEventQueue::Instance().RegisterEvent(name).
int32_t RegisterEvent(const std::string& name);
