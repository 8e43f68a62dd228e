// "GlobalRegistry": the named text variables that the console and the log viewer set.
//
// Depends on the service registry only. Nothing in the engine interprets the values;
// plug-ins and game code look them up by name. The log viewer's datagrams are outside data,
// so the registry is bounded: at most kMaxVariables variables, names of at most
// kMaxNameLength and values of at most kMaxValueLength bytes; Set refuses beyond that.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/core/Service.h"

class GlobalRegistry : public Service {
 public:
  static constexpr size_t kMaxVariables = 1024;
  static constexpr size_t kMaxNameLength = 256;
  static constexpr size_t kMaxValueLength = 4096;

  // variables[name] = value (an existing variable is overwritten). False, with one log line
  // and nothing changed, for a too long name or value, or a new name while the registry is
  // full.
  bool Set(const std::string& name, const std::string& value);
  // The value, or `fallback` when the variable is not set.
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  bool Has(const std::string& name) const;
  // Every variable in byte-wise name order.
  const std::map<std::string, std::string>& Variables() const { return variables_; }

 private:
  std::map<std::string, std::string> variables_;
};
