/*
 * Binds window objects to windows as the windows are created, then routes each bound window's
 * messages to its object. A module places an object in the pending slot from PendingWindowSlot.
 * CreateWindowHook takes that object when the next window is made, records the pair in the map
 * from SharedWindowMap, and installs SharedWindowProc. SharedWindowProc looks up the object for
 * each message and drops the binding at WM_NCDESTROY. All of this state sits in one HelperState,
 * and a static HelperLifetime runs InitWindowHelper at start-up and ShutdownWindowHelper at exit.
 */
#include "engine/app/WindowHelper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

using platform::LPARAM;
using platform::LRESULT;
using platform::WindowHandle;
using platform::WPARAM;

namespace {

// ownSlot holds at most one object waiting for a window. slotPublished tells PendingWindowSlot
// whether the environment variable carries this slot's address. knownMap stays null until
// SharedWindowMap has checked the mapping's address against ownMap.
struct HelperState {
  WrappedWindow* ownSlot = nullptr;  // this process's pending slot
  bool slotPublished = false;
  SharedWindowMapData* knownMap = nullptr;
  SharedWindowMapData ownMap;
  platform::SharedMapping creation;  // keeps the mapping alive while the map lives here
  bool hookInstalled = false;
};

// As a function-local static, the state is built on first use, so it exists whenever
// g_helperLifetime or a destructor reaches it.
HelperState& State() {
  static HelperState state;
  return state;
}

// Static initialisation: the helper is ready before any window is made; process exit
// takes the hook away and frees the map.
struct HelperLifetime {
  HelperLifetime() { InitWindowHelper(); }
  ~HelperLifetime() { ShutdownWindowHelper(); }
} g_helperLifetime;

// Writes decimal text, the same form that ParseAddress reads back.
std::string AddressText(const void* address) { return std::to_string(reinterpret_cast<intptr_t>(address)); }

// The decimal address in `text`, or 0 when it is not a whole decimal number.
intptr_t ParseAddress(const std::string& text) {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Rejects overflow and trailing characters, so "123x" gives 0. Zero never equals the slot's
  // address, so rejected text leads to republishing.
  if (errno != 0 || end == nullptr || *end != '\0') return 0;
  return static_cast<intptr_t>(value);
}

}  // namespace

// ---------------------------------------------------------------- WrappedWindow

WrappedWindow::~WrappedWindow() {
  HelperState& state = State();
  // Emptying the slot keeps CreateWindowHook from binding an object that no longer exists.
  if (state.ownSlot == this) state.ownSlot = nullptr;
  if (state.knownMap != nullptr) state.knownMap->RemoveObject(this);
}

LRESULT WrappedWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Hands the message to the procedure that SharedWindowProc replaced, if any.
  if (previousProcedure != nullptr) return previousProcedure(window, message, wParam, lParam);
  return platform::DefWindowProc(window, message, wParam, lParam);
}

// ---------------------------------------------------------------- the shared map

SharedWindowMapData::~SharedWindowMapData() { Clear(); }

SharedWindowMapData::Node* SharedWindowMapData::Find(WindowHandle window) const {
  // Searches only the first list, in order, so each lookup costs time in proportion to the number
  // of bound windows.
  for (Node* node = lists[0].first; node != nullptr; node = node->next)
    if (node->window == window) return node;
  return nullptr;
}

void SharedWindowMapData::Set(WindowHandle window, WrappedWindow* object) {
  // A window already bound is rebound in place, which keeps at most one node per window.
  if (Node* node = Find(window)) {
    node->object = object;
    return;
  }
  auto* node = new Node;
  node->window = window;
  node->object = object;
  node->previous = lists[0].last;
  if (lists[0].last != nullptr)
    lists[0].last->next = node;
  else
    lists[0].first = node;
  lists[0].last = node;
}

namespace {
void Unlink(SharedWindowMapData::List& list, SharedWindowMapData::Node* node) {
  if (node->previous != nullptr)
    node->previous->next = node->next;
  else
    list.first = node->next;
  if (node->next != nullptr)
    node->next->previous = node->previous;
  else
    list.last = node->previous;
  // The node is freed here, so callers must read anything they need from it, such as next, before
  // calling.
  delete node;
}
}  // namespace

void SharedWindowMapData::Remove(WindowHandle window) {
  if (Node* node = Find(window)) Unlink(lists[0], node);
}

void SharedWindowMapData::RemoveObject(const WrappedWindow* object) {
  for (Node* node = lists[0].first; node != nullptr;) {
    // The next node is saved first because Unlink deletes the current one.
    Node* next = node->next;
    if (node->object == object) Unlink(lists[0], node);
    node = next;
  }
}

void SharedWindowMapData::Clear() {
  for (List& list : lists) {
    for (Node* node = list.first; node != nullptr;) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    // Resetting first and last leaves each list empty but still usable.
    list = List{};
  }
}

// ---------------------------------------------------------------- the helper

std::string WindowHelperMappingName() {
  char name[64];
  std::snprintf(name, sizeof(name), "QD_CWND_HELPER_%0x", static_cast<unsigned>(platform::ProcessId()));
  return name;
}

WrappedWindow** PendingWindowSlot() {
  HelperState& state = State();
  std::string text;
  // The variable may have been set by another module, inherited from a parent, or left over from
  // an earlier publish.
  if (platform::GetEnvironmentVariable(kCreatingWindowVariable, &text)) {
    // Only a slot published in this process is ever written through: an inherited or
    // forged address would let the environment steer a memory write.
    if (state.slotPublished && ParseAddress(text) == reinterpret_cast<intptr_t>(&state.ownSlot))
      return &state.ownSlot;
    LogWarning("WindowHelper::PendingWindowSlot ignores a slot this process did not publish");
  }
  // Overwrites whatever the variable held, making this process's slot the one that every module
  // finds.
  platform::SetEnvironmentVariable(kCreatingWindowVariable, AddressText(&state.ownSlot));
  state.slotPublished = true;
  return &state.ownSlot;
}

SharedWindowMapData* SharedWindowMap() {
  HelperState& state = State();
  if (state.knownMap != nullptr) return state.knownMap;
  const std::string name = WindowHelperMappingName();
  // On the first pass the mapping is opened if it exists; if not, it is created with ownMap's
  // address, and the second pass reopens it to check that address.
  for (int pass = 0; pass < 2; ++pass) {
    platform::SharedMapping reading;
    // OpenCreated opens only a mapping this process made, so the address in it is ours.
    if (reading.OpenCreated(name) && reading.Size() >= sizeof(intptr_t)) {
      intptr_t address = 0;
      std::memcpy(&address, reading.Data(), sizeof(address));
      reading.Close();
      if (address != reinterpret_cast<intptr_t>(&state.ownMap)) {
        LogError("WindowHelper::SharedWindowMap the mapping holds an unknown address");
        return nullptr;
      }
      state.knownMap = &state.ownMap;
      return state.knownMap;
    }
    // If the mapping was already created but cannot be opened, the function gives up instead of
    // creating it again.
    if (state.creation.IsOpen()) return nullptr;
    if (!state.creation.Create(name, sizeof(intptr_t))) return nullptr;
    // A newly published map starts empty.
    state.ownMap.Clear();
    const intptr_t address = reinterpret_cast<intptr_t>(&state.ownMap);
    std::memcpy(state.creation.Data(), &address, sizeof(address));
  }
  return nullptr;
}

LRESULT SharedWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  SharedWindowMapData* map = SharedWindowMap();
  SharedWindowMapData::Node* node = map != nullptr ? map->Find(window) : nullptr;
  if (node == nullptr || node->object == nullptr) return platform::DefWindowProc(window, message, wParam, lParam);
  WrappedWindow* object = node->object;
  LRESULT result = 0;
  // Only an object still bound to this window gets the message, yet previousMessage is updated
  // either way.
  if (object->window == window) {
    object->currentMessage = WrappedWindow::MessageRecord{window, message, wParam, lParam, 0, 0, 0};
    result = object->WindowProc(message, wParam, lParam);
  }
  object->previousMessage = object->currentMessage;
  // The window's last message: its handle dies now, so the binding goes with it.
  if (message == platform::WM_NCDESTROY) {
    if (object->window == window) object->window = nullptr;
    // The map is fetched again rather than reusing the earlier pointer, and the node is dropped so
    // the dead handle cannot reach the object.
    if (SharedWindowMapData* still = SharedWindowMap()) still->Remove(window);
  }
  return result;
}

void CreateWindowHook(WindowHandle window, void* /*user*/) {
  WrappedWindow** slot = PendingWindowSlot();
  // With no object pending, the new window keeps its own procedure and stays unbound.
  if (*slot == nullptr) return;
  WrappedWindow* object = *slot;
  *slot = nullptr;
  if (object->window != nullptr) Log("OVERRIDE HWND!!!!\n");
  SharedWindowMapData* map = SharedWindowMap();
  if (map == nullptr) {
    // Without the map the helper's procedure could not find the object: leave the window
    // with its own procedure rather than cut it off from every message.
    LogError("WindowHelper::CreateWindowHook no shared window map; window left unbound");
    return;
  }
  object->window = window;
  map->Set(window, object);
  // This check stops SharedWindowProc from being saved as its own previous procedure, which would
  // make WindowProc call back into it.
  if (platform::GetWindowProcedure(window) != &SharedWindowProc)
    object->previousProcedure = platform::SetWindowProcedure(window, &SharedWindowProc);
}

void InitWindowHelper() {
  // Clearing both variables and slotPublished means that no value inherited from the environment
  // is treated as this process's own.
  platform::UnsetEnvironmentVariable(kCreatingWindowVariable);
  platform::UnsetEnvironmentVariable(kWindowHelperVariable);
  HelperState& state = State();
  state.slotPublished = false;
  // hookInstalled keeps the callback from being registered twice when this is called again.
  if (!state.hookInstalled) {
    platform::AddCreateWindowCallback(&CreateWindowHook, nullptr);
    state.hookInstalled = true;
  }
}

void ShutdownWindowHelper() {
  HelperState& state = State();
  if (state.hookInstalled) {
    platform::RemoveCreateWindowCallback(&CreateWindowHook, nullptr);
    state.hookInstalled = false;
  }
  // Closing the mapping and resetting knownMap makes the next SharedWindowMap call publish a new
  // map.
  if (state.creation.IsOpen() && !state.creation.Close()) Log("Close FileMapping Handle -failed!");
  state.ownMap.Clear();
  state.knownMap = nullptr;
}
