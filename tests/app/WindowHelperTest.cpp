// The window helper: pending slot, shared map through the named mapping, and binding
// windows to their objects as they are created.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/WindowHelper.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

// Records every message, then leaves it to the base class, which the binding test shows passing it
// on to the procedure it replaced.
class RecordingWindow : public WrappedWindow {
 public:
  LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(message);
    return WrappedWindow::WindowProc(message, wParam, lParam);
  }
  std::vector<uint32_t> seen;
};

std::vector<uint32_t> g_ownSeen;
// The window's own procedure; it records what reaches it, so the tests can tell whether a bound
// object passed messages on.
LRESULT OwnProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  g_ownSeen.push_back(message);
  return DefWindowProc(window, message, wParam, lParam);
}

WindowParams Params() {
  WindowParams params;
  params.title = "helper test";
  params.procedure = &OwnProc;
  return params;
}

// True only if the shared-memory object exists, belongs to the current user and grants no group or
// other permissions (mode & 077 is 0).
bool MappingExists(const std::string& name) {
  struct stat st {};
  const int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  const bool ok = fstat(fd, &st) == 0 && st.st_uid == getuid() && (st.st_mode & 077) == 0;
  close(fd);
  return ok;
}

class WindowHelperTest : public ::testing::Test {
 protected:
  // Shutting down before initialising gives each test a fresh helper. TearDown also empties the
  // pending slot so that no object from a finished test is left waiting there.
  void SetUp() override {
    ShutdownWindowHelper();
    InitWindowHelper();
    g_ownSeen.clear();
  }
  void TearDown() override {
    *PendingWindowSlot() = nullptr;
    ShutdownWindowHelper();
    InitWindowHelper();
  }
};

}  // namespace

// Init clears both environment variables, even when they hold values set beforehand.
TEST_F(WindowHelperTest, StartUpClearsBothVariables) {
  SetEnvironmentVariable(kCreatingWindowVariable, "123");
  SetEnvironmentVariable(kWindowHelperVariable, "x");
  InitWindowHelper();
  EXPECT_FALSE(GetEnvironmentVariable(kCreatingWindowVariable, nullptr));
  EXPECT_FALSE(GetEnvironmentVariable(kWindowHelperVariable, nullptr));
}

// The slot's address is published in decimal, and later calls return the same slot without
// logging.
TEST_F(WindowHelperTest, PendingSlotIsPublishedOnceAsDecimalAddress) {
  WrappedWindow** slot = PendingWindowSlot();
  std::string text;
  ASSERT_TRUE(GetEnvironmentVariable(kCreatingWindowVariable, &text));
  EXPECT_EQ(text, std::to_string(reinterpret_cast<intptr_t>(slot)));
  LogCapture log;
  EXPECT_EQ(PendingWindowSlot(), slot) << "a later asker uses the published slot";
  EXPECT_TRUE(log.Lines().empty());
}

// A forged address, non-numeric text and empty text are each rejected with a log line, and the
// helper republishes its own slot.
TEST_F(WindowHelperTest, AnAddressThisProcessDidNotPublishIsNeverUsed) {
  int somewhere = 0;
  const std::string forged = std::to_string(reinterpret_cast<intptr_t>(&somewhere));
  for (const std::string& text : {forged, std::string("not a number"), std::string("")}) {
    SetEnvironmentVariable(kCreatingWindowVariable, text);
    LogCapture log;
    WrappedWindow** slot = PendingWindowSlot();
    EXPECT_NE(static_cast<void*>(slot), static_cast<void*>(&somewhere));
    EXPECT_TRUE(log.Contains("WindowHelper::PendingWindowSlot")) << text;
    std::string published;
    ASSERT_TRUE(GetEnvironmentVariable(kCreatingWindowVariable, &published));
    EXPECT_EQ(published, std::to_string(reinterpret_cast<intptr_t>(slot)));
  }
}

TEST_F(WindowHelperTest, MappingNameIsTheProcessIdInLowerCaseHex) {
  char expected[64];
  std::snprintf(expected, sizeof(expected), "QD_CWND_HELPER_%x", static_cast<unsigned>(getpid()));
  EXPECT_EQ(WindowHelperMappingName(), expected);
}

// The map is created once and the mapping exists with owner-only access; shutdown removes it.
TEST_F(WindowHelperTest, SharedMapIsMadeOnceAndItsMappingGoesAtShutdown) {
  const std::string name = WindowHelperMappingName();
  SharedWindowMapData* map = SharedWindowMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(SharedWindowMap(), map);
  EXPECT_TRUE(MappingExists(name)) << "this user's alone";
  ShutdownWindowHelper();
  EXPECT_FALSE(MappingExists(name));
}

// The object is created here first with the current user and mode 0600, yet the helper still
// refuses it, on both calls, because it did not create the object itself.
TEST_F(WindowHelperTest, MappingThatSomeoneElseMadeIsRefused) {
  const std::string path = "/" + WindowHelperMappingName();
  const int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 8), 0);
  const intptr_t planted = 0x1234;
  ASSERT_EQ(write(fd, &planted, sizeof(planted)), static_cast<ssize_t>(sizeof(planted)));
  close(fd);
  EXPECT_EQ(SharedWindowMap(), nullptr);
  EXPECT_EQ(SharedWindowMap(), nullptr);
  shm_unlink(path.c_str());
}

// A second Set for w1 rebinds it in place, without changing the list order; removing object b
// drops both bindings that point to it.
TEST_F(WindowHelperTest, MapBindsReplacesAndRemoves) {
  SharedWindowMapData map;
  RecordingWindow a, b;
  auto* w1 = reinterpret_cast<WindowHandle>(0x10);
  auto* w2 = reinterpret_cast<WindowHandle>(0x20);
  map.Set(w1, &a);
  map.Set(w2, &b);
  map.Set(w1, &b);
  ASSERT_NE(map.Find(w1), nullptr);
  EXPECT_EQ(map.Find(w1)->object, &b);
  EXPECT_EQ(map.lists[0].first->window, w1);
  EXPECT_EQ(map.lists[0].last->window, w2);
  map.RemoveObject(&b);
  EXPECT_EQ(map.lists[0].first, nullptr);
  EXPECT_EQ(map.lists[0].last, nullptr);
  EXPECT_EQ(map.lists[1].first, nullptr);
}

// With no object waiting in the slot, the window keeps OwnProc and still receives its messages.
TEST_F(WindowHelperTest, WindowMadeWithAnEmptySlotIsLeftAlone) {
  WindowHandle window = CreateAppWindow(Params());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetWindowProcedure(window), &OwnProc);
  EXPECT_FALSE(g_ownSeen.empty());
  DestroyWindow(window);
}

TEST_F(WindowHelperTest, WaitingObjectIsBoundAndGetsTheWindowsMessages) {
  RecordingWindow object;
  *PendingWindowSlot() = &object;
  WindowHandle window = CreateAppWindow(Params());
  ASSERT_NE(window, nullptr);
  // Creating the window takes the object out of the slot, binds it, and installs SharedWindowProc
  // in place of OwnProc. The object sees messages from WM_NCCREATE onward and forwards each one to
  // OwnProc.
  EXPECT_EQ(*PendingWindowSlot(), nullptr) << "the slot is emptied";
  EXPECT_EQ(object.window, window);
  EXPECT_EQ(object.previousProcedure, &OwnProc);
  EXPECT_EQ(GetWindowProcedure(window), &SharedWindowProc);
  ASSERT_FALSE(object.seen.empty());
  EXPECT_EQ(object.seen.front(), WM_NCCREATE);
  EXPECT_EQ(g_ownSeen, object.seen) << "the object passes on to the procedure it replaced";

  // After SendMessage returns, both the current and the previous message record WM_USER + 5.
  SendMessage(window, WM_USER + 5, 1, 2);
  EXPECT_EQ(object.currentMessage.message, WM_USER + 5u);
  EXPECT_EQ(object.previousMessage.message, WM_USER + 5u);
  EXPECT_EQ(object.previousMessage.lParam, 2);

  SharedWindowMapData* map = SharedWindowMap();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->Find(window), nullptr);
  WindowHandle copy = window;
  DestroyWindow(copy);
  // Destroying the window removes its binding from the map and clears the object's window handle.
  EXPECT_EQ(map->Find(window), nullptr) << "the binding goes with the window";
  EXPECT_EQ(object.window, nullptr);
}

// An object that already holds a handle is rebound to the new window, with a log line recording
// the override.
TEST_F(WindowHelperTest, ObjectThatHadAWindowIsReboundWithALogLine) {
  RecordingWindow object;
  object.window = reinterpret_cast<WindowHandle>(0x99);
  *PendingWindowSlot() = &object;
  LogCapture log;
  WindowHandle window = CreateAppWindow(Params());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(log.Contains("OVERRIDE HWND!!!!\n"));
  EXPECT_EQ(object.window, window);
  DestroyWindow(window);
}

TEST_F(WindowHelperTest, ObjectDestroyedFirstNoLongerGetsMessages) {
  WindowHandle window = nullptr;
  {
    RecordingWindow object;
    *PendingWindowSlot() = &object;
    window = CreateAppWindow(Params());
    ASSERT_NE(window, nullptr);
  }
  // The window keeps the helper's procedure, which now finds no object.
  EXPECT_EQ(SendMessage(window, WM_NCCREATE, 0, 0), 1);
  DestroyWindow(window);
}
