// "GlobalRegistry": the named text variables that the console and the log viewer set.
//
// Depends on the service registry only. Nothing in the engine interprets the values;
// plug-ins and game code look them up by name.
#pragma once

#include <map>
#include <string>

#include "engine/core/Service.h"

class GlobalRegistry : public Service {
 public:
  // variables[name] = value (an existing variable is overwritten).
  void Set(const std::string& name, const std::string& value);
  // The value, or `fallback` when the variable is not set.
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  bool Has(const std::string& name) const;
  // Every variable in byte-wise name order.
  const std::map<std::string, std::string>& Variables() const { return variables_; }

 private:
  std::map<std::string, std::string> variables_;
};
