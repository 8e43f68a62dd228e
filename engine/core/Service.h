// Named services: the process-wide registry through which the engine's parts and the
// plug-in libraries find one another ("Renderer", "Input", "GUI", "ImageLoader", ...).
//
// It sits in the core layer because services of every layer (the image loader, the event
// queue, the GUI manager, the plug-ins) derive from `Service`. The registry does not own
// the services it holds.
#pragma once

#include <map>
#include <string>

class IEnvironment;

class Service {
 public:
  virtual ~Service() = default;
  // Called on every other registered service after `name` was added.
  virtual void OnServiceAdded(const std::string& /*name*/, Service* /*service*/) {}
  // Called on every other registered service before `name` is erased.
  virtual void OnServiceRemoved(const std::string& /*name*/, Service* /*service*/) {}
  // Called on the service itself right after it was registered.
  virtual void OnAttach() {}
  // Called on the service itself when it is removed, before its environment is cleared.
  virtual void OnDetach() {}

  IEnvironment* environment = nullptr;
};

class IEnvironment {
 public:
  static IEnvironment& Instance();

  // Registers `service` under `name`; a name already present keeps its earlier service.
  void SetService(const std::string& name, Service* service);
  // Unregisters `name`; an absent name does nothing.
  void RemoveService(const std::string& name);
  // The service registered under `name`, or null.
  Service* GetService(const std::string& name) const;

  // Looks up `name` and casts it to the interface type the caller expects.
  template <class T>
  T* Get(const std::string& name) const {
    return dynamic_cast<T*>(GetService(name));
  }

 private:
  IEnvironment() = default;
  std::map<std::string, Service*> services_;
};
