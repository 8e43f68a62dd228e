// "SubclassManager": a chain of named message handlers in front of the main window's own
// procedure.
//
// The application adds "MainApp" when it creates its window; code that wants to see the
// window's messages first adds a handler (it goes to the front) and passes each message on
// with CallNext. The last handler's CallNext ends in DefWindowProc.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/platform/PlatformWindow.h"

class SubclassManager : public Service {
 public:
  using Callback = platform::LRESULT (*)(void* userData, platform::WindowHandle window, uint32_t message,
                                         platform::WPARAM wParam, platform::LPARAM lParam);

  // A handler of that name (exact, case-sensitive) gets the new user data and callback
  // and keeps its place; a new name goes to the front of the chain. Always true.
  virtual bool AddHandler(const std::string& name, void* userData, Callback callback);
  // Removes the handler of that name, if any. Always true.
  virtual bool RemoveHandler(const std::string& name);
  virtual bool IsEmpty() const;
  // Runs the first handler; DefWindowProc when the chain is empty.
  virtual platform::LRESULT WindowProc(platform::WindowHandle window, uint32_t message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
  // Called by a running handler: runs the handler after it, or DefWindowProc after the last.
  virtual platform::LRESULT CallNext(platform::WindowHandle window, uint32_t message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

  // Names of the handlers, first first (for inspection).
  std::vector<std::string> HandlerNames() const;
  // The stack of handlers now running, innermost last.
  const std::vector<std::string>& Current() const { return current_; }

 private:
  struct Handler {
    void* userData = nullptr;
    Callback callback = nullptr;
    std::string name;
  };
  int FindHandler(const std::string& name) const;

  std::vector<Handler> handlers_;
  std::vector<std::string> current_;
};
