// A service that a test registers for the length of a scope (tests only).
//
// Test programs run many cases in one process, and the process's services outlive a case. A
// case that registers an object of its own stack and removes it at its end leaves a dangling
// service behind when an assertion ends it early, and the next case of the process crashes on
// it instead of the failing case reporting. ScopedService removes the entry when the scope
// ends - while the object still lives - unless the code under test already took it away.
#pragma once

#include <string>

#include "engine/core/Service.h"

class ScopedService {
 public:
  ScopedService(std::string name, Service* service) : name_(std::move(name)), service_(service) {
    IEnvironment::Instance().SetService(name_, service_);
  }
  ~ScopedService() {
    IEnvironment& environment = IEnvironment::Instance();
    if (environment.GetService(name_) == service_) environment.RemoveService(name_);
  }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  std::string name_;
  Service* service_;
};
