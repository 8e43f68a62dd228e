// The chain of named handlers in front of the main window's procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/SubclassManager.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

// What each handler saw, and what it does with the message.
struct Probe {
  SubclassManager* manager = nullptr;
  std::string name;
  bool passOn = false;
  bool removeSelfFirst = false;
  std::vector<std::string>* trace = nullptr;
  std::vector<size_t> depthSeen;
};

// Records the handler's name and how many entries Current() holds on entry, optionally removes
// itself, then either passes the message down the chain or answers 100.
LRESULT ProbeCallback(void* user, WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  auto* probe = static_cast<Probe*>(user);
  probe->trace->push_back(probe->name);
  probe->depthSeen.push_back(probe->manager->Current().size());
  if (probe->removeSelfFirst) probe->manager->RemoveHandler(probe->name);
  if (probe->passOn) return probe->manager->CallNext(window, message, wParam, lParam);
  return 100;
}

// Its constant answer of 7 shows which callback handled a message.
LRESULT OtherCallback(void*, WindowHandle, uint32_t, WPARAM, LPARAM) { return 7; }

}  // namespace

// Re-adding "MainApp" swaps in OtherCallback without adding a second entry or moving it in front
// of "Front", the handler added later. Once Front is removed, the message answers 7 and the probe
// never runs; removing an unknown name does nothing.
TEST(SubclassManager, AddingANameTwiceKeepsOneHandlerWithTheNewerCallback) {
  SubclassManager manager;
  std::vector<std::string> trace;
  Probe probe{&manager, "MainApp", false, false, &trace, {}};
  manager.AddHandler("MainApp", &probe, &ProbeCallback);
  manager.AddHandler("Front", nullptr, &OtherCallback);
  manager.AddHandler("MainApp", nullptr, &OtherCallback);
  EXPECT_EQ(manager.HandlerNames(), (std::vector<std::string>{"Front", "MainApp"}));
  manager.RemoveHandler("Front");
  EXPECT_EQ(manager.WindowProc(nullptr, WM_USER, 0, 0), 7);
  EXPECT_TRUE(trace.empty());
  manager.RemoveHandler("MainApp");
  manager.RemoveHandler("never there");
  EXPECT_TRUE(manager.IsEmpty());
}

TEST(SubclassManager, CallNextWalksTheChainToTheDefaultProcedure) {
  SubclassManager manager;
  std::vector<std::string> trace;
  Probe b{&manager, "B", true, false, &trace, {}};
  Probe a{&manager, "A", true, false, &trace, {}};
  manager.AddHandler("B", &b, &ProbeCallback);
  // A handler added later stands in front of earlier ones and sees messages first.
  manager.AddHandler("A", &a, &ProbeCallback);  // in front of B

  LogCapture log;
  // WM_NCCREATE: the default procedure answers 1, so the result shows the chain reached it.
  EXPECT_EQ(manager.WindowProc(nullptr, WM_NCCREATE, 0, 0), 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));
  // Each handler sees one entry in Current() while it runs, and the list is empty again once
  // WindowProc returns.
  EXPECT_EQ(a.depthSeen, (std::vector<size_t>{1}));
  EXPECT_EQ(b.depthSeen, (std::vector<size_t>{1}));
  EXPECT_TRUE(manager.Current().empty());
  EXPECT_TRUE(log.Lines().empty());

  // Once A stops passing messages on, B is never reached and A's 100 is the result.
  a.passOn = false;
  trace.clear();
  EXPECT_EQ(manager.WindowProc(nullptr, WM_USER, 0, 0), 100);
  EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
}

// Calling CallNext with an empty chain, or outside any WindowProc call, logs one error line and
// answers 0; each case has its own message.
TEST(SubclassManager, MisuseLogsAndAnswersZero) {
  struct Case {
    const char* what;
    bool withHandler;
    const char* error;
  };
  const Case cases[] = {
      {"empty chain", false, "[Error]SubclassManager: Callnext - List is empty! This should never happen!\n"},
      {"outside a message", true, "[Error]SubclassManager: Ran out of current handlers! This should never happen!\n"},
  };
  for (const Case& c : cases) {
    SubclassManager manager;
    if (c.withHandler) manager.AddHandler("MainApp", nullptr, &OtherCallback);
    LogCapture log;
    EXPECT_EQ(manager.CallNext(nullptr, WM_NCCREATE, 0, 0), 0) << c.what;
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.error})) << c.what;
  }
}

// After A removes itself, its CallNext finds nothing current, logs the empty-list error and
// answers 0; B is never called and remains registered.
TEST(SubclassManager, HandlerThatRemovedItselfCannotPassOn) {
  SubclassManager manager;
  std::vector<std::string> trace;
  Probe a{&manager, "A", true, true, &trace, {}};
  manager.AddHandler("B", nullptr, &OtherCallback);
  manager.AddHandler("A", &a, &ProbeCallback);
  LogCapture log;
  EXPECT_EQ(manager.WindowProc(nullptr, WM_USER, 0, 0), 0);
  EXPECT_TRUE(log.Contains("SubclassManager: Callnext - List is empty!"));
  EXPECT_TRUE(manager.Current().empty());
  EXPECT_EQ(manager.HandlerNames(), (std::vector<std::string>{"B"}));
}

// With no handlers, the default procedure answers: 1 for WM_NCCREATE and 0 for WM_USER.
TEST(SubclassManager, EmptyChainUsesTheDefaultProcedure) {
  SubclassManager manager;
  EXPECT_EQ(manager.WindowProc(nullptr, WM_NCCREATE, 0, 0), 1);
  EXPECT_EQ(manager.WindowProc(nullptr, WM_USER, 0, 0), 0);
}
