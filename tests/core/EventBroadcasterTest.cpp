// Event broadcaster and listener: order, deferral of list changes during a hand-out, queues.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventBroadcaster.h"

namespace {

using Broadcaster = EventBroadcaster<AppEvent>;

// Records each call in a shared journal and runs an optional action from inside its handler.
struct Recorder : EventListener<AppEvent> {
  Recorder(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
  // Journals "name:type", then runs the optional action inside the hand-out so tests can change
  // the list mid-walk, then reports handled as the handles predicate decides.
  bool OnEvent(const AppEvent& event) override {
    journal.push_back(name + ":" + std::to_string(event.type));
    if (action) action(event);
    return handles(event);
  }
  std::string name;
  std::vector<std::string>& journal;
  std::function<void(const AppEvent&)> action;
  // Unhandled by default, so Fire's result reflects only the listeners a test opts in.
  std::function<bool(const AppEvent&)> handles = [](const AppEvent&) { return false; };
};

struct EventBroadcasterTest : ::testing::Test {
  std::vector<std::string> journal;
  Broadcaster broadcaster;
  Recorder a{"A", journal}, b{"B", journal}, c{"C", journal};

  // Clears the shared journal first, so the result holds only calls caused by this one event.
  std::vector<std::string> FireAndTake(int32_t type) {
    journal.clear();
    broadcaster.Fire(AppEvent(type, 0, 0));
    return journal;
  }
};

using Journal = std::vector<std::string>;

TEST_F(EventBroadcasterTest, HandsOutInOrderAndKeepsOneEntryPerListener) {
  // With no listeners, Fire reports unhandled.
  EXPECT_FALSE(broadcaster.Fire(AppEvent(1, 0, 0)));  // empty list
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  // Adding a registered listener again keeps a single entry, so A appears once per event below.
  broadcaster.AddListener(&a);
  a.handles = [](const AppEvent&) { return true; };
  journal.clear();
  // Fire returns true if any listener handled the event, yet every listener is still called.
  EXPECT_TRUE(broadcaster.Fire(AppEvent(7, 0, 0)));  // handled does not stop the hand-out
  EXPECT_EQ(journal, (Journal{"A:7", "B:7"}));
  broadcaster.RemoveListener(&a);
  broadcaster.RemoveListener(&c);  // not registered: nothing
  EXPECT_EQ(FireAndTake(2), Journal{"B:2"});
}

TEST_F(EventBroadcasterTest, RemovalDuringHandOutTakesEffectAfterIt) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  a.action = [&](const AppEvent&) { broadcaster.RemoveListener(&b); };
  // B was removed during the walk but still gets this event; the removal applies once the hand-out
  // ends.
  EXPECT_EQ(FireAndTake(1), (Journal{"A:1", "B:1"}));
  EXPECT_FALSE(broadcaster.HasListener(&b));
  EXPECT_EQ(FireAndTake(2), Journal{"A:2"});
}

TEST_F(EventBroadcasterTest, AdditionDuringHandOutIsCalledFromTheNextEvent) {
  broadcaster.AddListener(&a);
  a.action = [&](const AppEvent&) { broadcaster.AddListener(&c); };
  // C joined during the walk, so it is not called for the event in progress.
  EXPECT_EQ(FireAndTake(1), Journal{"A:1"});
  a.action = nullptr;
  EXPECT_EQ(FireAndTake(2), (Journal{"A:2", "C:2"}));
}

// The removal of B applied after the first hand-out must not be replayed once B is added again and
// a later hand-out removes only C.
TEST_F(EventBroadcasterTest, ListenerReaddedLaterSurvivesLaterDeferredRemovals) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  a.action = [&](const AppEvent&) { broadcaster.RemoveListener(&b); };
  FireAndTake(1);
  broadcaster.AddListener(&b);
  broadcaster.AddListener(&c);
  a.action = [&](const AppEvent&) { broadcaster.RemoveListener(&c); };
  FireAndTake(2);
  EXPECT_TRUE(broadcaster.HasListener(&b));
  EXPECT_FALSE(broadcaster.HasListener(&c));
  a.action = nullptr;
  EXPECT_EQ(FireAndTake(3), (Journal{"A:3", "B:3"}));
}

TEST_F(EventBroadcasterTest, RemoveAllDuringHandOutEndsItAfterTheCaller) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  a.action = [&](const AppEvent&) {
    broadcaster.AddListener(&c);
    broadcaster.RemoveAllListeners();
  };
  // Removing all stops the walk right after the caller, so B is skipped; it also drops C, which
  // was added in the same hand-out.
  EXPECT_EQ(FireAndTake(1), Journal{"A:1"});
  EXPECT_TRUE(broadcaster.Listeners().empty());
  EXPECT_EQ(FireAndTake(2), Journal{});
}

TEST_F(EventBroadcasterTest, TheLastChangeDuringAHandOutWins) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  // Removed and added again: stays. Added and removed again: never joins, so a listener
  // destroyed right after cannot be left behind in the list.
  a.action = [&](const AppEvent&) {
    broadcaster.RemoveListener(&b);
    broadcaster.AddListener(&b);
    broadcaster.AddListener(&c);
    broadcaster.RemoveListener(&c);
  };
  EXPECT_EQ(FireAndTake(1), (Journal{"A:1", "B:1"}));
  // Removing and then adding B keeps it; adding and then removing C leaves it out; the list ends
  // as A, B.
  EXPECT_EQ(broadcaster.Listeners(), (std::vector<EventListener<AppEvent>*>{&a, &b}));
}

TEST_F(EventBroadcasterTest, SelfRemovalAndNestedFireKeepTheOuterWalkValid) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  broadcaster.AddListener(&c);
  int nested = 0;
  a.action = [&](const AppEvent& event) {
    broadcaster.RemoveListener(&a);
    if (event.type == 1 && nested++ == 0) broadcaster.Fire(AppEvent(9, 0, 0));
  };
  // A removes itself but stays listed while any hand-out runs, so the nested event 9 reaches A, B
  // and C before the outer walk resumes with B and C; the nested counter allows only one nested
  // Fire.
  EXPECT_EQ(FireAndTake(1), (Journal{"A:1", "A:9", "B:9", "C:9", "B:1", "C:1"}));
  EXPECT_EQ(broadcaster.Listeners(), (std::vector<EventListener<AppEvent>*>{&b, &c}));
  // Depth is back at zero once both hand-outs have unwound, and A's deferred removal has applied.
  EXPECT_EQ(broadcaster.Depth(), 0);
}

TEST_F(EventBroadcasterTest, CopyTakesTheListenerList) {
  broadcaster.AddListener(&a);
  // The copy gets its own list, so B added to the copy is not called by the original.
  Broadcaster copy(broadcaster);
  copy.AddListener(&b);
  journal.clear();
  copy.Fire(AppEvent(4, 0, 0));
  EXPECT_EQ(journal, (Journal{"A:4", "B:4"}));
  EXPECT_EQ(FireAndTake(5), Journal{"A:5"});
}

TEST_F(EventBroadcasterTest, ProcessQueueStopsAfterTheHandledEvent) {
  a.handles = [](const AppEvent& event) { return event.type == 2; };
  a.queue.push_back(AppEvent(1, 0, 0));
  a.queue.push_back(AppEvent(2, 0, 0));
  a.queue.push_back(AppEvent(3, 0, 0));
  // Queued events are handled in order until one returns handled; that event is removed too, and
  // later ones wait for the next call.
  a.ProcessQueue();
  EXPECT_EQ(journal, (Journal{"A:1", "A:2"}));
  ASSERT_EQ(a.queue.size(), 1u);
  EXPECT_EQ(a.queue.front().type, 3);
  // Event 3 is unhandled and is consumed, which empties the queue.
  a.ProcessQueue();
  EXPECT_TRUE(a.queue.empty());
}

TEST_F(EventBroadcasterTest, ListenerQueueWalkDefersListChanges) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  a.queue.push_back(AppEvent(6, "line", 0, 0));
  b.queue.push_back(AppEvent(8, 0, 0));
  a.action = [&](const AppEvent&) {
    broadcaster.RemoveListener(&b);
    broadcaster.AddListener(&c);
  };
  c.queue.push_back(AppEvent(3, 0, 0));
  // Each listener works through its own queue in list order; list changes made during the walk are
  // deferred, as they are during Fire.
  broadcaster.ProcessListenerQueues();
  EXPECT_EQ(journal, (Journal{"A:6", "B:8"}));  // C joined during the walk: its queue waits
  EXPECT_EQ(broadcaster.Listeners(), (std::vector<EventListener<AppEvent>*>{&a, &c}));
  EXPECT_EQ(c.queue.size(), 1u);
}

TEST_F(EventBroadcasterTest, RemoveAllDuringTheQueueWalkEndsItAndLeavesLaterHandOutsWhole) {
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  a.queue.push_back(AppEvent(7, 0, 0));
  b.queue.push_back(AppEvent(8, 0, 0));
  a.action = [&](const AppEvent&) { broadcaster.RemoveAllListeners(); };
  broadcaster.ProcessListenerQueues();
  // Removing all ends the walk after A, so B's queued event is not delivered.
  EXPECT_EQ(journal, Journal{"A:7"});
  EXPECT_TRUE(broadcaster.Listeners().empty());
  a.action = nullptr;
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  // A fresh Fire calls both listeners, so the walk left no stop request behind.
  EXPECT_EQ(FireAndTake(1), (Journal{"A:1", "B:1"}));  // no stop request left over
}

TEST(AppEventRecords, Constructors) {
  const AppEvent line(kAppEventConsoleLine, "quit", 1, 2);
  // kAppEventConsoleLine has the value 6.
  EXPECT_EQ(line.type, 6);
  EXPECT_EQ(line.text, "quit");
  EXPECT_EQ(line.a, 1);
  EXPECT_EQ(line.b, 2);
  const AppEvent plain(kAppEventShuttingDown, 3, 4);
  EXPECT_TRUE(plain.text.empty());
  EXPECT_EQ(plain.a + plain.b, 7);
  // Brace-initialized with the type, two values and a trailing zero; the display-size type has the
  // value 1.
  const DeviceEvent display{kDeviceEventDisplaySize, 800, 600, 0};
  EXPECT_EQ(display.type, 1);
  EXPECT_EQ(display.b, 600);
}

}  // namespace
