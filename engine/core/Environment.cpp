/*
 * Process-wide registry of named services. Registering sets the service's environment pointer,
 * calls OnAttach, then tells every other registered service. Removing calls OnDetach, clears the
 * pointer and notifies the others before the entry is erased.
 */
#include "engine/core/Log.h"
#include "engine/core/Service.h"

IEnvironment& IEnvironment::Instance() {
  static IEnvironment registry;
  return registry;
}

void IEnvironment::SetService(const std::string& name, Service* service) {
  // A duplicate name is refused: the first service stays and no one is notified.
  if (services_.count(name) != 0) {
    Log("IEnvironment::SetService Service %s already registered!", name.c_str());
    return;
  }
  // A null service is stored too, and the others are told of it.
  services_[name] = service;
  if (service != nullptr) {
    service->environment = this;
    service->OnAttach();
  }
  // Copy first: a notified service may register or remove services of its own.
  const auto snapshot = services_;
  for (const auto& [other, registered] : snapshot)
    if (other != name && registered != nullptr) registered->OnServiceAdded(name, service);
}

void IEnvironment::RemoveService(const std::string& name) {
  auto it = services_.find(name);
  if (it == services_.end()) return;
  Service* service = it->second;
  if (service != nullptr) {
    service->OnDetach();
    service->environment = nullptr;
  }
  const auto snapshot = services_;
  for (const auto& [other, registered] : snapshot)
    if (other != name && registered != nullptr) registered->OnServiceRemoved(name, service);
  // The entry is erased last, so GetService still finds the service during the notifications.
  services_.erase(name);
}

Service* IEnvironment::GetService(const std::string& name) const {
  auto it = services_.find(name);
  return it == services_.end() ? nullptr : it->second;
}
