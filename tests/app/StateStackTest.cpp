// The state stack's call order, the state text parser and the App.* state events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/app/NullEngineContext.h"
#include "engine/app/StateStack.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakeEngineContext.h"
#include "tests/support/LogCapture.h"

namespace {

// Set by the fixture's SetUp and reset to null by its TearDown, so states built or destroyed
// outside a StateStackTest fixture, such as the one ClassFactoryTest creates, record nothing.
std::vector<std::string>* g_calls = nullptr;

// Writes "<name>.<operation>" for every call into the shared list.
class RecordingState : public GameState {
 public:
  // The name given here is the prefix of every recorded call, so "A" yields entries such as
  // "A.Init".
  explicit RecordingState(const std::string& name = "Recording") { SetName(name); }
  Prototype* Clone() const override { return CloneState(this, "Recording"); }
  void Init() override { Note("Init"); }
  void Exit() override { Note("Exit"); }
  void Render(IRenderer&) override { Note("Render"); }
  // Elapsed seconds are recorded as whole milliseconds, truncated: 0.25f gives "Update(250)" and 0
  // gives "Update(0)".
  void Update(float elapsed) override { Note("Update(" + std::to_string(int(elapsed * 1000)) + ")"); }
  void Tick() override { Note("Tick"); }
  void OnCovered() override { Note("OnCovered"); }
  void OnUncovered() override { Note("OnUncovered"); }
  // Recording the destructor shows the exact point at which the stack deletes a state it owns.
  ~RecordingState() override { Note("deleted"); }

 private:
  // Does nothing when g_calls is null, so a state outliving the fixture can still be destroyed.
  void Note(const std::string& what) {
    if (g_calls) g_calls->push_back(GetName() + "." + what);
  }
};

// A Prototype that is not a GameState; the factory can make it, which lets the state events show
// how such an object is refused.
class NotAState : public Prototype {
 public:
  Prototype* Clone() const override { return new NotAState(*this); }
};

class StateStackTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Pushing C covers A before C is initialised; popping C exits and deletes it before A is
// uncovered.
TEST_F(StateStackTest, PushPopAndReplaceCallTheStatesInOrder) {
  StateStack stack;
  stack.PushStateAndInit(new RecordingState("A"));
  EXPECT_EQ(calls, (Calls{"A.Init"}));

  calls.clear();
  stack.PushStateAndInit(new RecordingState("C"));
  stack.PopState();
  EXPECT_EQ(calls, (Calls{"A.OnCovered", "C.Init", "C.Exit", "C.deleted", "A.OnUncovered"}));

  // Replacing the top of A, B with C: A is covered again, not uncovered.
  stack.PushStateAndInit(new RecordingState("B"));
  calls.clear();
  // The old top is exited and deleted first, and A, which then lies beneath the new top again,
  // gets OnCovered rather than OnUncovered; the stack size stays 2 and the stack owns the new top.
  stack.ReplaceState(new RecordingState("C"));
  EXPECT_EQ(calls, (Calls{"B.Exit", "B.deleted", "A.OnCovered", "C.Init"}));
  ASSERT_EQ(stack.States().size(), 2u);
  EXPECT_EQ(stack.TopState()->GetOwner(), &stack);
}

// With nothing underneath, replacing only exits and deletes the old state and initialises the new
// one.
TEST_F(StateStackTest, ReplacingTheOnlyStateNeitherCoversNorUncovers) {
  StateStack stack;
  stack.PushStateAndInit(new RecordingState("A"));
  calls.clear();
  stack.ReplaceState(new RecordingState("B"));
  EXPECT_EQ(calls, (Calls{"A.Exit", "A.deleted", "B.Init"}));
}

// PushState sets the owner without calling Init; RemoveState clears the owner without calling Exit
// or deleting.
TEST_F(StateStackTest, PushWithoutInitAndRemoveCallNothing) {
  StateStack stack;
  stack.PushStateAndInit(new RecordingState("A"));
  auto* b = new RecordingState("B");
  calls.clear();
  stack.PushState(b);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(b->GetOwner(), &stack);
  stack.RemoveState(b);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(b->GetOwner(), nullptr);
  EXPECT_EQ(stack.States().size(), 1u);
  // RemoveState gave the state back to the caller, so the caller deletes it; B's "deleted" entry
  // is then cleared before the next checks.
  delete b;
  // Null and empty-stack cases change nothing.
  calls.clear();
  // A null push is ignored, the first pop exits and deletes A, and the second pop on the empty
  // stack records nothing.
  stack.PushStateAndInit(nullptr);
  stack.PopState();
  stack.PopState();
  EXPECT_EQ(calls, (Calls{"A.Exit", "A.deleted"}));
}

// Both states are pushed without Init. A, which lies below B, is updated with 0 and B with 0.25;
// rendering runs from bottom to top, and only the top state is ticked.
TEST_F(StateStackTest, UpdateGivesRealTimeOnlyToTheTopAndRenderGoesBottomUp) {
  StateStack stack;
  stack.PushState(new RecordingState("A"));
  stack.PushState(new RecordingState("B"));
  stack.UpdateStates(0.25f);
  stack.RenderStates(NullRenderer::Instance());
  stack.TickTopState();
  EXPECT_EQ(calls, (Calls{"A.Update(0)", "B.Update(250)", "A.Render", "B.Render", "B.Tick"}));
}

// Writes "<event name> <state name> <sum of the integers>" for each state event of one queue.
class StateEventRecorder : public QueueListener {
 public:
  // The recorder registers itself on construction and removes itself on destruction, so it must
  // outlive every dispatch it is meant to see.
  explicit StateEventRecorder(CEventQueue& queue) : queue_(queue) { queue_.AddListener(this); }
  ~StateEventRecorder() override { queue_.RemoveListener(this); }
  void OnEvent(const QueueEvent& event) override {
    // Each incoming event is compared against the ids of the four names; a name the queue does not
    // know gives id 0, and the id != 0 check stops an event with id 0 from matching it.
    for (const char* name : {"App.StateInitialized", "App.StateExited", "App.StatePushedOnStack",
                             "App.StateRemovedFromStack"})
      if (event.id != 0 && event.id == queue_.FindEvent(name))
        seen.push_back(std::string(name) + " " + event.text + " " + std::to_string(event.p1 + event.p2 + event.p3 + event.p4));
  }
  std::vector<std::string> seen;

 private:
  CEventQueue& queue_;
};

// Every change of the stack is announced with the state's name on the queue of the stack's
// engine, the one its states post their requests to; the process's queue hears none of it.
TEST_F(StateStackTest, ChangesPostTheirNotificationsOnTheEnginesQueue) {
  FakeEngineContext engine;
  CEventQueue& process = CEventQueue::Instance();
  // Dispatching first drains anything already pending on the process queue, so the process-side
  // recorder only hears what this stack causes.
  process.Dispatch();
  StateEventRecorder onEngine(engine.Events());
  StateEventRecorder onProcess(process);
  {
    StateStack stack;
    stack.SetEngine(&engine);
    stack.PushStateAndInit(new RecordingState("A"));
    auto* b = new RecordingState("B");
    stack.PushState(b);
    stack.RemoveState(b);
    delete b;
    // ReplaceState announces A's exit before C's initialisation, and the final PopState announces
    // C's exit; the stack posts no notification for the deletions.
    stack.ReplaceState(new RecordingState("C"));
    stack.PopState();
    // Both queues are dispatched while the stack still exists; the expected list shows every
    // change arriving on the engine's queue, in order.
    engine.Events().Dispatch();
    process.Dispatch();
  }
  EXPECT_EQ(onEngine.seen, (Calls{"App.StateInitialized A 0", "App.StatePushedOnStack B 0",
                                  "App.StateRemovedFromStack B 0", "App.StateExited A 0",
                                  "App.StateInitialized C 0", "App.StateExited C 0"}));
  EXPECT_TRUE(onProcess.seen.empty());
}

// The stack's five names live on the queue of its engine for as long as it has that engine: a
// stack given another engine takes them along, one that goes takes them away.
TEST_F(StateStackTest, TheStateEventNamesFollowTheEnginesQueue) {
  // Five names, including App.SendStateParam, which none of the recorders listen for.
  const char* const kNames[] = {"App.StateInitialized", "App.StateExited", "App.StatePushedOnStack",
                                "App.StateRemovedFromStack", "App.SendStateParam"};
  FakeEngineContext first;
  FakeEngineContext second;
  {
    // The stack lives in an inner scope so that the last loop can check that its destruction
    // removes the names from the second engine's queue.
    StateStack stack;
    for (const char* name : kNames) EXPECT_EQ(first.Events().FindEvent(name), 0) << name;
    stack.SetEngine(&first);
    for (const char* name : kNames) EXPECT_NE(first.Events().FindEvent(name), 0) << name;
    stack.SetEngine(&second);
    for (const char* name : kNames) {
      EXPECT_EQ(first.Events().FindEvent(name), 0) << name;
      EXPECT_NE(second.Events().FindEvent(name), 0) << name;
    }
  }
  for (const char* name : kNames) EXPECT_EQ(second.Events().FindEvent(name), 0) << name;
}

// A state on no stack, or on a stack no engine was set on, reaches the stand-in engine: the
// plug-ins' stand-ins, no assets, and a queue that refuses what it is asked, so no request waits
// there for a dispatch and the state's way out is still open once it is on a game's stack.
TEST_F(StateStackTest, AStateWithoutAnEngineReachesTheStandIn) {
  // One state is on no stack and the other is on a stack that was never given an engine; both must
  // resolve to the same NullEngineContext.
  RecordingState alone("Alone");
  StateStack bare;
  auto* onBare = new RecordingState("OnBare");
  bare.PushState(onBare);
  for (const GameState* state : {static_cast<const GameState*>(&alone), static_cast<const GameState*>(onBare)}) {
    SCOPED_TRACE(state->GetName());
    EngineContext& engine = state->Engine();
    EXPECT_EQ(&engine, &NullEngineContext::Instance());
    EXPECT_EQ(&engine.Renderer(), &NullRenderer::Instance());
    EXPECT_EQ(&engine.Input(), &NullInputDevice::Instance());
    EXPECT_EQ(&engine.SoundDevice(), &NullSoundDevice::Instance());
    EXPECT_EQ(&engine.Music(), &NullMusicPlayer::Instance());
    EXPECT_EQ(engine.Font("Big"), nullptr);
    EXPECT_EQ(engine.Section("Screen.Back").texture, nullptr);
    EXPECT_EQ(engine.Mesh("Door"), nullptr);
    EXPECT_EQ(engine.VertexBuffer("Cockpit"), 0);
    EXPECT_TRUE(engine.Animations().empty());

    // Both posts return false and nothing is queued, which is why a LeaveOnce on such a state
    // reports no pop and stays unused.
    EXPECT_FALSE(engine.Events().Post(event_name::kChangeState, "GSMenu"));
    EXPECT_FALSE(engine.Events().Post(event_name::kPushState, QueueEvent()));
    EXPECT_EQ(engine.Events().PendingCount(), 0u);
    LeaveOnce leave;
    EXPECT_FALSE(leave.Pop(*state));
    EXPECT_FALSE(leave.Left());
  }

  FakeEngineContext engine;
  StateStack stack;
  stack.SetEngine(&engine);
  auto* later = new RecordingState("Later");
  stack.PushState(later);
  LeaveOnce leave;
  // Reusing the same LeaveOnce: the refused attempt on the engineless state does not use it up,
  // and the later pop on the engine's stack posts one kPopState request with empty text.
  EXPECT_FALSE(leave.Pop(alone));
  EXPECT_TRUE(leave.Pop(*later));
  EXPECT_EQ(engine.PostsOf(event_name::kPopState), (std::vector<std::string>{""}));
}

// Items are split at commas and trimmed at their ends, but spaces around '=' are kept ("x = 2"
// gives "x " and " 2"). Empty items and items without '=' are dropped, an unclosed list yields no
// parameters, a repeated key keeps its last value, and only the first '=' splits.
TEST(StateTextTest, ParsesNameAndParameters) {
  struct Case {
    const char* text;
    const char* name;
    ParamMap params;
  };
  const Case cases[] = {
      {"GSMenu", "GSMenu", {}},
      {"GSOptions(InGame=1)", "GSOptions", {{"InGame", "1"}}},
      {"GSOptions( InGame=1 , x = 2)", "GSOptions", {{"InGame", "1"}, {"x ", " 2"}}},
      {"GSGame(x=1,,y=2,z)", "GSGame", {{"x", "1"}, {"y", "2"}}},
      {"GSGame(x=1", "GSGame", {}},
      {"GSGame(a=1,a=2)", "GSGame", {{"a", "2"}}},
      {"GSGame(k=v=w)", "GSGame", {{"k", "v=w"}}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    std::string name;
    ParamMap params;
    ParseStateText(c.text, name, params);
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(params, c.params) << c.text;
  }
}

// An empty map formats as "Name()", and the keys come out in alphabetical order (ExtraData, ShopX,
// World), whatever order the case lists them in.
TEST(StateTextTest, FormattedTextReadsBackAsItsNameAndParameters) {
  struct Case {
    const char* name;
    ParamMap params;
    const char* text;
  };
  const Case cases[] = {
      {"GSOptions", {}, "GSOptions()"},
      {"GSOptions", {{"InGame", "1"}}, "GSOptions(InGame=1)"},
      {"GSShop", {{"World", "WORLD"}, {"ShopX", "3"}, {"ExtraData", "77"}}, "GSShop(ExtraData=77,ShopX=3,World=WORLD)"},
  };
  for (const Case& c : cases) {
    const std::string text = FormatStateText(c.name, c.params);
    EXPECT_EQ(text, c.text) << c.name;
    std::string name;
    ParamMap params;
    ParseStateText(text, name, params);
    EXPECT_EQ(name, c.name) << text;
    EXPECT_EQ(params, c.params) << text;
  }
}

// ---------------------------------------------------------------- state events

using EventApp = fakes::FakeApp;

// Derived from StateStackTest so that g_calls is set. Registration with overwrite true happens
// once for the whole suite.
class StateEventTest : public StateStackTest {
 protected:
  static void SetUpTestSuite() {
    ClassFactory::Register("TestStateA", [] { return static_cast<Prototype*>(new RecordingState()); }, true);
    ClassFactory::Register("TestNotAState", [] { return static_cast<Prototype*>(new NotAState()); }, true);
  }
  // Requests are posted on the process queue, and the app acts on them only when that queue is
  // dispatched.
  void Dispatch() { CEventQueue::Instance().Dispatch(); }
};

// The factory's object takes the registered name "TestStateA" rather than RecordingState's
// default, and the text in parentheses becomes its parameters.
TEST_F(StateEventTest, NamedStatesAreMadeByTheFactoryWithTheirParameters) {
  EventApp app;
  CEventQueue::Instance().Post("App.ChangeState", "TestStateA(level=3)");
  Dispatch();
  ASSERT_NE(app.TopState(), nullptr);
  EXPECT_EQ(app.TopState()->GetName(), "TestStateA");
  EXPECT_EQ(app.TopState()->Params().GetString("level"), "3");

  CEventQueue::Instance().Post("App.PushState", "TestStateA");
  Dispatch();
  EXPECT_EQ(app.States().size(), 2u);
  CEventQueue::Instance().Post("App.PopState", 0, 0, 0, 0);
  Dispatch();
  EXPECT_EQ(app.States().size(), 1u);
}

// A handed state's params become a copy of the event's, its own dropped, also when the event's
// map is empty; what it was lent goes the same way.
TEST_F(StateEventTest, AStateObjectTakesTheEventsParamsInPlaceOfItsOwn) {
  struct Case {
    const char* event;
    ParamMap own;
    ParamMap posted;
  };
  const Case cases[] = {
      {"App.PushState", {{"old", "1"}}, {}},
      {"App.ChangeState", {{"old", "1"}, {"kept", "2"}}, {{"old", "9"}, {"new", "3"}}},
  };
  // Only the addresses of these ints are used, to check which lent object reaches the state.
  int ownObject = 0;
  int postedObject = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EventApp app;
    auto* state = new RecordingState("Handed");
    state->SetParams(c.own);
    state->Objects().Set("Own", &ownObject);
    QueueEvent event;
    // The state is handed to the event, and the raw pointer is kept only to identify the state the
    // app ends up with.
    event.owned = HandedOwnership(std::unique_ptr<GameState>(state));
    event.params = c.posted;
    event.objects.Set("Posted", &postedObject);
    CEventQueue::Instance().Post(c.event, event);
    Dispatch();
    ASSERT_EQ(app.TopState(), state);
    // The posted map replaces the state's own, so in the first case the state is left with an
    // empty map.
    EXPECT_EQ(state->Params(), c.posted);
    EXPECT_FALSE(state->Objects().Has("Own"));
    EXPECT_EQ(state->Objects().Get<int>("Posted"), &postedObject);
  }
}

// A state made by name takes the parameters its text names, not the event's map; an object
// lent with the event reaches the state as the type it was lent as.
TEST_F(StateEventTest, ANamedStateTakesTheParamsOfItsText) {
  // The event's params, including a conflicting "level" of "9" and a pointer entry, are ignored in
  // favour of the text's; the lent object still arrives.
  for (const char* name : {"App.PushState", "App.ChangeState"}) {
    SCOPED_TRACE(name);
    EventApp app;
    int object = 0;
    QueueEvent event;
    event.text = "TestStateA(level=3)";
    event.params.SetPointer("PlayerData", &object);
    event.params.SetString("level", "9");
    event.objects.Set("PlayerData", &object);
    CEventQueue::Instance().Post(name, event);
    Dispatch();
    ASSERT_NE(app.TopState(), nullptr);
    EXPECT_EQ(app.TopState()->Params(), (ParamMap{{"level", "3"}}));
    EXPECT_EQ(app.TopState()->Objects().Get<int>("PlayerData"), &object);
  }
}

// Each refusal must leave the running state alone and log exactly one line; a refused change logs
// the full text with its parameters, while a refused push logs only the name.
TEST_F(StateEventTest, RefusedRequestsLeaveTheStackAndLogOneWarning) {
  struct Case {
    const char* event;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"App.ChangeState", "NoSuchState(a=1)",
       "[Warning]TarnixApp: Trying to change to unregistered state NoSuchState(a=1)"},
      {"App.PushState", "NoSuchState(a=1)", "[Warning]TarnixApp: Trying to push unregistered state NoSuchState"},
      {"App.ChangeState", "TestNotAState", "is not a game state"},
      {"App.PushState", "TestNotAState", "is not a game state"},
      {"App.ChangeState", "", "without a state or a state name is ignored"},
      {"App.PushState", "", "without a state or a state name is ignored"},
  };
  for (const Case& c : cases) {
    EventApp app;
    app.PushStateAndInit(new RecordingState("Running"));
    LogCapture log;
    CEventQueue::Instance().Post(c.event, c.text);
    Dispatch();
    ASSERT_EQ(app.States().size(), 1u) << c.event << " " << c.text;
    EXPECT_EQ(app.TopState()->GetName(), "Running");
    EXPECT_TRUE(log.Contains(c.logged)) << c.event << " " << c.text;
    EXPECT_EQ(log.Lines().size(), 1u) << c.event << " " << c.text;
  }
}

// A request whose object is not a game state changes nothing: the object is not taken as one,
// the mismatch is logged and the request counts as one without a state.
TEST_F(StateEventTest, AnObjectHandedOverThatIsNoStateIsRefused) {
  // A string handed over where a state is expected produces two log lines, one from the ownership
  // check and one for the ignored request.
  for (const char* name : {"App.PushState", "App.ChangeState"}) {
    EventApp app;
    app.PushStateAndInit(new RecordingState("Running"));
    LogCapture log;
    QueueEvent event;
    event.owned = HandedOwnership(std::make_unique<std::string>("no state"));
    CEventQueue::Instance().Post(name, event);
    Dispatch();
    ASSERT_EQ(app.States().size(), 1u) << name;
    EXPECT_EQ(app.TopState()->GetName(), "Running");
    EXPECT_TRUE(log.Contains("HandedOwnership::Take the object handed over is a std::"));
    EXPECT_TRUE(log.Contains("not a GameState")) << name;
    EXPECT_TRUE(log.Contains("without a state or a state name is ignored")) << name;
    EXPECT_EQ(log.Lines().size(), 2u) << name;
  }
}

// The first integer of App.ShutDown becomes the exit code.
TEST_F(StateEventTest, ShutDownSetsTheExitCodeAndQuit) {
  EventApp app;
  CEventQueue::Instance().Post("App.ShutDown", 7, 0, 0, 0);
  Dispatch();
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.ExitCode(), 7);
}

// Registering an existing name with overwrite false returns false, and with true it replaces the
// creator. Create renames the object to the registered name, overriding the creator's "GSMENU",
// and an unknown name gives null.
TEST(ClassFactoryTest, RegisterRespectsOverwriteAndCreateNamesTheObject) {
  auto creator = [] { auto* s = new RecordingState("GSMENU"); return static_cast<Prototype*>(s); };
  EXPECT_TRUE(ClassFactory::Register("FactoryCase", creator, true));
  EXPECT_FALSE(ClassFactory::Register("FactoryCase", creator, false));
  EXPECT_TRUE(ClassFactory::Register("FactoryCase", creator, true));
  auto made = ClassFactory::Create("FactoryCase");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), "FactoryCase");
  EXPECT_EQ(ClassFactory::Create("FactoryCaseMissing"), nullptr);
}

}  // namespace
