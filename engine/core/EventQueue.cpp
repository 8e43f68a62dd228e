// Named-event queue.
#include "engine/core/EventQueue.h"

#include <algorithm>

#include "engine/core/Log.h"

CEventQueue& CEventQueue::Instance() {
  static CEventQueue queue;
  return queue;
}

CEventQueue::CEventQueue() {
  // The destructor logs the names left registered, so the log is made first and outlives the
  // process-wide queue.
  GetLogSettings();
  // counter_ starts at 0, so these two get ids 1 and 2.
  addListenerId_ = RegisterEvent(kAddListenerEvent);
  removeListenerId_ = RegisterEvent(kRemoveListenerEvent);
  // No dispatch is running yet, so the queue joins listeners_ at once, first in line.
  AddListener(this);
}

CEventQueue::~CEventQueue() {
  // The queue's own two names go first, so the check below reports only names that others left
  // registered.
  UnregisterEvent(addListenerId_);
  UnregisterEvent(removeListenerId_);
  if (!names_.empty()) {
    Log("CEventQueue %d Events not unregistered!", static_cast<int>(names_.size()));
    for (const auto& entry : names_) Log("Event %s", entry.first.c_str());
  }
}

int32_t CEventQueue::RegisterEvent(const std::string& name) {
  const auto it = names_.find(name);
  if (it != names_.end()) return it->second;
  // counter_ only grows: registering "A" as 3, unregistering it and registering it again gives 4.
  names_[name] = ++counter_;
  return counter_;
}

void CEventQueue::UnregisterEvent(int32_t id) {
  // Names are the keys, so finding an id means walking the map; an unknown id changes nothing.
  for (auto it = names_.begin(); it != names_.end(); ++it) {
    if (it->second == id) {
      names_.erase(it);
      return;
    }
  }
}

int32_t CEventQueue::FindEvent(const std::string& name) const {
  const auto it = names_.find(name);
  return it == names_.end() ? 0 : it->second;
}

// During a dispatch the event goes to later_, so pending_, which Dispatch is walking, never grows
// under it.
void CEventQueue::Enqueue(QueueEvent event) {
  (dispatching_ ? later_ : pending_).push_back(std::move(event));
}

bool CEventQueue::Post(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2, intptr_t p3,
                       intptr_t p4) {
  const int32_t id = FindEvent(name);
  if (id == 0) {
    Log("Event %s not found (%d Events registered)", name.c_str(), static_cast<int>(names_.size()));
    return false;
  }
  Enqueue(QueueEvent(id, text, p1, p2, p3, p4));
  return true;
}

bool CEventQueue::Post(const std::string& name, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  const int32_t id = FindEvent(name);
  if (id == 0) return false;
  Enqueue(QueueEvent(id, p1, p2, p3, p4));
  return true;
}

bool CEventQueue::Post(const std::string& name, const QueueEvent& event) {
  const int32_t id = FindEvent(name);
  if (id == 0) return false;
  // Only the id changes; the copy's owned shares the one held object with the caller's event.
  QueueEvent copy(event);
  copy.id = id;
  Enqueue(std::move(copy));
  return true;
}

bool CEventQueue::HasListener(const QueueListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void CEventQueue::AddListener(QueueListener* listener) {
  if (listener == nullptr) return;
  if (dispatching_) {
    // The last call wins: adding again cancels a removal made earlier in this dispatch.
    if (pendingRemovals_.erase(listener) != 0) {
      listener->removed = false;
      changed_ = true;
    }
    // A listener that is already listed only needed its removal cancelled; a new one is queued
    // once.
    if (HasListener(listener)) return;
    if (std::find(pendingAdditions_.begin(), pendingAdditions_.end(), listener) != pendingAdditions_.end()) return;
    changed_ = true;
    pendingAdditions_.push_back(listener);
    return;
  }
  if (HasListener(listener)) return;
  listeners_.push_back(listener);
}

void CEventQueue::RemoveListener(QueueListener* listener) {
  if (listener == nullptr) return;
  if (dispatching_) {
    changed_ = true;
    // The listener stays in listeners_ until the dispatch ends; the set holds it once, however
    // often it is removed.
    listener->removed = true;
    pendingRemovals_.insert(listener);
    return;
  }
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

void CEventQueue::Dispatch() {
  if (dispatching_) {
    // The running dispatch owns the lists; a nested one would deliver its events twice.
    Log("CEventQueue::Dispatch Already dispatching");
    return;
  }
  dispatching_ = true;
  // Neither list changes while it is walked: posts go to the later events and listener
  // changes wait in the pending lists.
  for (QueueListener* listener : listeners_) {
    // A listener removed by one that ran before it gets none of this dispatch's events.
    if (pendingRemovals_.count(listener) != 0) continue;
    for (const QueueEvent& event : pending_) {
      listener->OnEvent(event);
      // A listener removed while it handles an event gets none of the events after that one;
      // changed_ spares the lookup when no listener change was made.
      if (changed_ && pendingRemovals_.count(listener) != 0) break;
    }
  }
  pending_.clear();
  // Events posted during the walk become the pending events of the next Dispatch.
  pending_.swap(later_);
  // Additions go in before removals, so a listener added and then removed in one dispatch ends up
  // not listed.
  for (QueueListener* listener : pendingAdditions_)
    if (!HasListener(listener)) listeners_.push_back(listener);
  pendingAdditions_.clear();
  for (QueueListener* listener : pendingRemovals_)
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  pendingRemovals_.clear();
  dispatching_ = false;
  changed_ = false;
}

void CEventQueue::OnEvent(const QueueEvent& event) {
  // These events arrive during Dispatch, so the listener change they ask for waits until that
  // dispatch ends.
  auto* listener = reinterpret_cast<QueueListener*>(event.p1);
  if (event.id == addListenerId_) AddListener(listener);
  else if (event.id == removeListenerId_) RemoveListener(listener);
}

int32_t RegisterEvent(const std::string& name) { return CEventQueue::Instance().RegisterEvent(name); }
