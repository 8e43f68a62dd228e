/*
 * Keeps an ordered chain of named window-message callbacks and runs each message through it.
 * AddHandler puts a new name at the front, WindowProc starts the first handler, and each handler
 * continues the chain with CallNext. current_ is a stack of running handler names: WindowProc
 * pushes one entry per message, so nested messages get their own, and CallNext rewrites the top
 * entry to the handler it runs next. Handlers are looked up by name at each step.
 */
#include "engine/app/SubclassManager.h"

#include "engine/core/Log.h"

using platform::LPARAM;
using platform::LRESULT;
using platform::WindowHandle;
using platform::WPARAM;

int SubclassManager::FindHandler(const std::string& name) const {
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (handlers_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SubclassManager::AddHandler(const std::string& name, void* userData, Callback callback) {
  const int found = FindHandler(name);
  if (found >= 0) {
    handlers_[found].userData = userData;
    handlers_[found].callback = callback;
    return true;
  }
  // Example: adding "MainApp" then "Overlay" gives ["Overlay", "MainApp"], so Overlay sees each
  // message first.
  handlers_.insert(handlers_.begin(), Handler{userData, callback, name});
  return true;
}

bool SubclassManager::RemoveHandler(const std::string& name) {
  const int found = FindHandler(name);
  if (found >= 0) handlers_.erase(handlers_.begin() + found);
  return true;
}

bool SubclassManager::IsEmpty() const { return handlers_.empty(); }

LRESULT SubclassManager::WindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (handlers_.empty()) return platform::DefWindowProc(window, message, wParam, lParam);
  const size_t depth = current_.size();
  // A copy: the handler may change the chain while it runs.
  const Handler first = handlers_.front();
  current_.push_back(first.name);
  const LRESULT result = first.callback != nullptr ? first.callback(first.userData, window, message, wParam, lParam)
                                                   : platform::DefWindowProc(window, message, wParam, lParam);
  if (!current_.empty()) current_.pop_back();
  // The check catches a nested call that left current_ at another depth than this message started
  // with.
  if (current_.size() != depth) LogError("CSubclassManager: Handler list size corrupted!");
  return result;
}

LRESULT SubclassManager::CallNext(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (handlers_.empty()) {
    LogError("SubclassManager: Callnext - List is empty! This should never happen!");
    return 0;
  }
  if (current_.empty()) {
    LogError("SubclassManager: Ran out of current handlers! This should never happen!");
    return 0;
  }
  const int found = FindHandler(current_.back());
  if (found < 0) {
    LogError("SubclassManager: Callnext - List is empty! This should never happen!");
    return 0;
  }
  // After the last handler the message gets default processing.
  if (static_cast<size_t>(found) + 1 == handlers_.size())
    return platform::DefWindowProc(window, message, wParam, lParam);
  const Handler next = handlers_[found + 1];
  // The top entry names the running handler, so a CallNext from inside it continues with the
  // handler after it.
  current_.back() = next.name;
  return next.callback != nullptr ? next.callback(next.userData, window, message, wParam, lParam)
                                  : platform::DefWindowProc(window, message, wParam, lParam);
}

std::vector<std::string> SubclassManager::HandlerNames() const {
  std::vector<std::string> names;
  for (const Handler& h : handlers_) names.push_back(h.name);
  return names;
}
