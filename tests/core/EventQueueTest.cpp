// Named-event queue: registration, posting, dispatch order and deferral.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventQueue.h"
#include "support/LogCapture.h"

namespace {

struct Recorder : QueueListener {
  Recorder(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
  // Journals "name:id", adding "/text" only when the event carries text, then runs the optional
  // action from inside the dispatch.
  void OnEvent(const QueueEvent& event) override {
    journal.push_back(name + ":" + std::to_string(event.id) + (event.text.empty() ? "" : "/" + event.text));
    if (action) action(event);
  }
  std::string name;
  std::vector<std::string>& journal;
  std::function<void(const QueueEvent&)> action;
};

using Journal = std::vector<std::string>;

// A queue of its own per test; its destructor is expected to report what is left registered.
struct EventQueueTest : ::testing::Test {
  std::vector<std::string> journal;
  Recorder a{"A", journal}, b{"B", journal}, c{"C", journal};
  // Allocated on the heap so TearDown can delete it after unregistering both app names; otherwise
  // the destructor would log those names as left registered.
  CEventQueue* queue = new CEventQueue;
  int32_t change = 0, push = 0;

  void SetUp() override {
    change = queue->RegisterEvent("App.ChangeState");
    push = queue->RegisterEvent("App.PushState");
  }
  void TearDown() override {
    queue->UnregisterEvent(change);
    queue->UnregisterEvent(push);
    delete queue;
  }
  Journal DispatchAndTake() {
    journal.clear();
    queue->Dispatch();
    return journal;
  }
  // Builds the suffix OnEvent writes for an id and optional text; for example, Id(3, "GSMenu")
  // gives ":3/GSMenu".
  std::string Id(int32_t id, const char* text = "") { return ":" + std::to_string(id) + (*text ? std::string("/") + text : ""); }
};

TEST_F(EventQueueTest, RegistrationCountsFromTheQueuesOwnTwoNames) {
  // The queue registers its own two names first, taking ids 1 and 2, so the first app name gets 3.
  EXPECT_EQ(queue->FindEvent("Queue.AddListener"), 1);
  EXPECT_EQ(queue->FindEvent("Queue.RemoveListener"), 2);
  EXPECT_EQ(change, 3);
  // Registering an existing name returns its id instead of a new one.
  EXPECT_EQ(queue->RegisterEvent("App.ChangeState"), 3);
  const int32_t temporary = queue->RegisterEvent("Temp");
  queue->UnregisterEvent(temporary);
  queue->UnregisterEvent(999);  // unknown: nothing
  // FindEvent answers 0 for a name that is not registered, here one just unregistered.
  EXPECT_EQ(queue->FindEvent("Temp"), 0);
  EXPECT_EQ(queue->RegisterEvent("Temp2"), temporary + 1);  // ids are never reused
  // Unregistered here so the fixture's destructor has no extra name to report.
  queue->UnregisterEvent(temporary + 1);
}

TEST_F(EventQueueTest, PostingAnUnknownNameLogsOnlyInTheTextForm) {
  LogCapture log;
  // For an unknown name, the numeric and event forms post nothing and log nothing; only the text
  // form logs, with a count covering the queue's two names plus the fixture's two.
  queue->Post("App.Nothing", 1, 2, 3, 4);
  QueueEvent event;
  queue->Post("App.Nothing", event);
  EXPECT_TRUE(log.Lines().empty());
  queue->Post("App.Nothing", "GSMenu");
  EXPECT_EQ(log.Lines(), Journal{"Event App.Nothing not found (4 Events registered)\n"});
  EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(EventQueueTest, EachListenerReceivesAllEventsBeforeTheNext) {
  queue->AddListener(&a);
  queue->AddListener(&b);
  // Listeners are kept once each, so A is called once per event.
  queue->AddListener(&a);
  queue->Post("App.ChangeState", "GSMenu", 0, 0, 0, 0);
  queue->Post("App.PushState", 5, 6, 7, 8);
  // Delivery is listener-major: A receives every pending event, then B does.
  EXPECT_EQ(DispatchAndTake(),
            (Journal{"A" + Id(change, "GSMenu"), "A" + Id(push), "B" + Id(change, "GSMenu"), "B" + Id(push)}));
  // Dispatch drains the pending list, so a second call delivers nothing.
  EXPECT_EQ(DispatchAndTake(), Journal{});
}

TEST_F(EventQueueTest, EventsPostedDuringADispatchArriveAtTheNext) {
  queue->AddListener(&a);
  queue->AddListener(&b);
  a.action = [&](const QueueEvent& event) {
    // Posted from inside the dispatch, so the new event waits for the next Dispatch.
    if (event.id == change) queue->Post("App.PushState", "again");
  };
  queue->Post("App.ChangeState", "first");
  EXPECT_EQ(DispatchAndTake(), (Journal{"A" + Id(change, "first"), "B" + Id(change, "first")}));
  EXPECT_EQ(DispatchAndTake(), (Journal{"A" + Id(push, "again"), "B" + Id(push, "again")}));
}

TEST_F(EventQueueTest, RemovalsDuringADispatchStopDeliveryAtOnce) {
  queue->AddListener(&a);
  queue->AddListener(&b);
  queue->AddListener(&c);
  a.action = [&](const QueueEvent&) {
    queue->RemoveListener(&a);
    queue->RemoveListener(&c);
  };
  for (const char* text : {"1", "2", "3"}) queue->Post("App.ChangeState", text);
  // Unlike the broadcaster, removal acts at once: A gets only the first event, C gets none, and B,
  // untouched, gets all three.
  EXPECT_EQ(DispatchAndTake(), (Journal{"A" + Id(change, "1"), "B" + Id(change, "1"), "B" + Id(change, "2"),
                                        "B" + Id(change, "3")}));
  // The removed flag is set on a listener taken out of the queue.
  EXPECT_TRUE(a.removed);
  EXPECT_FALSE(queue->HasListener(&a));
  EXPECT_FALSE(queue->HasListener(&c));
  EXPECT_TRUE(queue->HasListener(&b));
}

TEST_F(EventQueueTest, AdditionsDuringADispatchReceiveOnlyLaterEvents) {
  queue->AddListener(&a);
  a.action = [&](const QueueEvent&) { queue->AddListener(&b); };
  queue->Post("App.ChangeState", "1");
  EXPECT_EQ(DispatchAndTake(), Journal{"A" + Id(change, "1")});
  a.action = nullptr;
  queue->Post("App.ChangeState", "2");
  EXPECT_EQ(DispatchAndTake(), (Journal{"A" + Id(change, "2"), "B" + Id(change, "2")}));
}

TEST_F(EventQueueTest, RemovedThenAddedAgainInOneDispatchStaysRegistered) {
  queue->AddListener(&a);
  queue->AddListener(&b);
  a.action = [&](const QueueEvent&) {
    queue->RemoveListener(&b);
    queue->AddListener(&b);
  };
  queue->Post("App.ChangeState", "1");
  DispatchAndTake();
  EXPECT_TRUE(queue->HasListener(&b));
  // The final add cancels the removal, so the flag stays clear.
  EXPECT_FALSE(b.removed);
}

TEST_F(EventQueueTest, OwnEventsAddAndRemoveTheListenerNamedInP1) {
  // Posts the queue's own event with the listener pointer as the first integer parameter; nothing
  // changes until Dispatch processes it.
  queue->Post("Queue.AddListener", reinterpret_cast<intptr_t>(&a), 0, 0, 0);
  queue->Post("App.ChangeState", "x");
  EXPECT_FALSE(queue->HasListener(&a));
  // A joins only after this dispatch, so it misses the "x" event posted alongside, and nothing is
  // journaled.
  EXPECT_EQ(DispatchAndTake(), Journal{});  // a joins at the end of this dispatch
  EXPECT_TRUE(queue->HasListener(&a));
  queue->Post("Queue.RemoveListener", reinterpret_cast<intptr_t>(&a), 0, 0, 0);
  DispatchAndTake();
  EXPECT_FALSE(queue->HasListener(&a));
}

TEST_F(EventQueueTest, PostedCopiesCarryParametersAndPointerSizedIntegers) {
  queue->AddListener(&a);
  QueueEvent received;
  a.action = [&](const QueueEvent& event) { received = event; };
  // The event's own id of 0 is replaced by the id of the posted name, while text, p1 to p4, params
  // and objects arrive unchanged, including pointer-sized values up to INTPTR_MAX.
  QueueEvent event(0, "GSOptions", reinterpret_cast<intptr_t>(&b), -1, 0, INTPTR_MAX);
  ParamMap::SetInt(event.params, "InGame", 1);
  event.params.SetPointer("GSGame", &c);
  event.objects.Set("GSGame", &c);
  queue->Post("App.PushState", event);
  DispatchAndTake();
  EXPECT_EQ(received.id, push);
  EXPECT_EQ(received.text, "GSOptions");
  EXPECT_EQ(reinterpret_cast<Recorder*>(received.p1), &b);
  EXPECT_EQ(received.p2, -1);
  EXPECT_EQ(received.p4, INTPTR_MAX);
  EXPECT_EQ(received.params.GetInt("InGame"), 1);
  EXPECT_EQ(received.params.GetPointer("GSGame"), &c);
  EXPECT_EQ(received.objects.Get<Recorder>("GSGame"), &c);
}

TEST_F(EventQueueTest, NestedDispatchIsRefused) {
  queue->AddListener(&a);
  // The inner Dispatch from inside a handler is refused with a log line, so A is journaled only
  // once.
  a.action = [&](const QueueEvent&) { queue->Dispatch(); };
  queue->Post("App.ChangeState", "1");
  LogCapture log;
  EXPECT_EQ(DispatchAndTake(), Journal{"A" + Id(change, "1")});
  EXPECT_TRUE(log.Contains("CEventQueue::Dispatch"));
}

TEST(EventQueueLifetime, DestructionReportsNamesLeftRegistered) {
  auto* queue = new CEventQueue;
  queue->RegisterEvent("App.PushState");
  queue->RegisterEvent("App.ChangeState");
  LogCapture log;
  delete queue;
  // The count covers only the app names, not the queue's own two, and each name left registered
  // gets a line of its own.
  EXPECT_EQ(log.Lines(),
            (Journal{"CEventQueue 2 Events not unregistered!\n", "Event App.ChangeState\n", "Event App.PushState\n"}));
}

TEST(EventQueueLifetime, TheProcessQueueIsOneObject) {
  // Instance returns one shared object, and the free RegisterEvent registers on that object.
  EXPECT_EQ(&CEventQueue::Instance(), &CEventQueue::Instance());
  const int32_t id = RegisterEvent("Test.ProcessWide");
  EXPECT_EQ(CEventQueue::Instance().FindEvent("Test.ProcessWide"), id);
  // Unregistered so the shared queue is left as it was found.
  CEventQueue::Instance().UnregisterEvent(id);
}

}  // namespace
