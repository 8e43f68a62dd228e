// Event broadcaster and listener: the in-process notification pair over one event record.
//
// A broadcaster hands each event to its listeners in the order they were added. Listeners
// may add or remove listeners (themselves included) from inside a handler; those changes are
// held back and applied when the outermost hand-out on that broadcaster ends, so a walk over
// the list never sees it change under it. The broadcaster does not own its listeners and does
// not learn of their destruction: a listener leaves every broadcaster before it goes.
//
// Records defined here: AppEvent and DeviceEvent (the application's own notifications).
// GUIEvent and GUIMessage live with the GUI, InputEvent with the input interface.
// Not to be confused with the named-event queue (EventQueue.h), which carries events
// between frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- listener

template <class E>
class EventListener {
 public:
  virtual ~EventListener() { queue.clear(); }

  // True means "handled".
  virtual bool OnEvent(const E& event) = 0;

  // Hands the queued events to OnEvent, oldest first; stops after the first one that is
  // handled (the events behind it wait for the next call).
  void ProcessQueue() {
    while (!queue.empty()) {
      // Taken out before the call, so a handler that queues or processes again cannot see
      // the same event twice.
      E event = std::move(queue.front());
      queue.pop_front();
      if (OnEvent(event)) break;
    }
  }

  // Appended by the owner's code; delivered by ProcessQueue.
  std::deque<E> queue;
};

// ---------------------------------------------------------------- broadcaster

template <class E>
class EventBroadcaster {
 public:
  using Listener = EventListener<E>;

  EventBroadcaster() = default;
  // Copies the listener list, the deferred changes, both flags and the depth.
  EventBroadcaster(const EventBroadcaster&) = default;
  EventBroadcaster& operator=(const EventBroadcaster&) = default;
  virtual ~EventBroadcaster() = default;

  // Nothing when already registered. During a hand-out the addition is deferred.
  void AddListener(Listener* listener) {
    if (listener == nullptr) return;
    if (depth_ > 0) {
      // The last call wins: an addition cancels a removal deferred in the same hand-out.
      const bool pendingRemoval = Erase(pendingRemovals_, listener);
      if (Contains(listeners_, listener)) {
        if (pendingRemoval) changed_ = true;
        return;
      }
      if (Contains(pendingAdds_, listener)) return;
      pendingAdds_.push_back(listener);
      changed_ = true;
      return;
    }
    if (!Contains(listeners_, listener)) listeners_.push_back(listener);
  }

  // Nothing when not registered. During a hand-out the removal is deferred: the listener is
  // still called for the event being handed out when its turn comes.
  void RemoveListener(Listener* listener) {
    if (depth_ > 0) {
      // A listener added earlier in this hand-out must not be appended once it is gone.
      const bool wasPendingAdd = Erase(pendingAdds_, listener);
      if (Contains(listeners_, listener) && !Contains(pendingRemovals_, listener)) {
        pendingRemovals_.push_back(listener);
        changed_ = true;
      } else if (wasPendingAdd) {
        changed_ = true;
      }
      return;
    }
    Erase(listeners_, listener);
  }

  // During a hand-out this also ends the hand-out after the listener now being called.
  void RemoveAllListeners() {
    if (depth_ > 0) {
      pendingRemovals_ = listeners_;
      pendingAdds_.clear();
      changed_ = true;
      stop_ = true;
      return;
    }
    listeners_.clear();
  }

  // True when any listener handled the event; "handled" does not stop the hand-out.
  bool Fire(const E& event) {
    ++depth_;
    changed_ = false;
    bool result = false;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      Listener* listener = listeners_[i];
      if (listener->OnEvent(event)) result = true;
      if (stop_) break;
      if (changed_ && (i >= listeners_.size() || listeners_[i] != listener)) break;
    }
    stop_ = false;
    --depth_;
    ApplyPendingChanges();
    return result;
  }

  // Runs ProcessQueue on every listener with the list held as in a hand-out (the main loop
  // does this after each step and each frame).
  // A RemoveAllListeners from a handler ends this walk as it ends a hand-out, and its stop
  // request ends here too, so that the next Fire still reaches every listener.
  void ProcessListenerQueues() {
    ++depth_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      listeners_[i]->ProcessQueue();
      if (stop_) break;
    }
    stop_ = false;
    --depth_;
    ApplyPendingChanges();
  }

  bool HasListener(const Listener* listener) const { return Contains(listeners_, listener); }
  const std::vector<Listener*>& Listeners() const { return listeners_; }
  int32_t Depth() const { return depth_; }

 private:
  template <class List, class P>
  static bool Contains(const List& list, P item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }
  // Removes every entry of `item`; true when there was one.
  static bool Erase(std::vector<Listener*>& list, const Listener* item) {
    const auto end = std::remove(list.begin(), list.end(), item);
    const bool found = end != list.end();
    list.erase(end, list.end());
    return found;
  }

  // Deferred changes wait for the outermost hand-out, so that no walk still running over the
  // list sees entries vanish. Additions go first, then every entry of each removed listener.
  void ApplyPendingChanges() {
    if (depth_ > 0) return;
    if (pendingAdds_.empty() && pendingRemovals_.empty()) {
      changed_ = false;
      return;
    }
    for (Listener* listener : pendingAdds_)
      if (!Contains(listeners_, listener)) listeners_.push_back(listener);
    pendingAdds_.clear();
    for (Listener* listener : pendingRemovals_) Erase(listeners_, listener);
    pendingRemovals_.clear();
    changed_ = false;
  }

  std::vector<Listener*> listeners_;
  std::vector<Listener*> pendingAdds_;
  std::vector<Listener*> pendingRemovals_;
  bool changed_ = false;
  bool stop_ = false;
  int32_t depth_ = 0;
};

// ---------------------------------------------------------------- application records

inline constexpr int32_t kAppEventRendererSwitched = 1;
inline constexpr int32_t kAppEventSoundSwitched = 2;
inline constexpr int32_t kAppEventInputSwitched = 3;
inline constexpr int32_t kAppEventWindowResized = 4;  // display reset
inline constexpr int32_t kAppEventConsoleLine = 6;    // text: the line entered
inline constexpr int32_t kAppEventShuttingDown = 7;
inline constexpr int32_t kAppEventMusicSwitched = 8;

struct AppEvent {
  AppEvent() = default;
  AppEvent(int32_t type, std::string text, int32_t a, int32_t b)
      : type(type), a(a), b(b), text(std::move(text)) {}
  AppEvent(int32_t type, int32_t a, int32_t b) : type(type), a(a), b(b) {}

  int32_t type = 0;
  int32_t a = 0;
  int32_t b = 0;
  std::string text;
};

inline constexpr int32_t kDeviceEventDisplaySize = 1;  // a: renderer width, b: renderer height
inline constexpr int32_t kDeviceEventAfterResize = 3;

struct DeviceEvent {
  int32_t type = 0;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
};
