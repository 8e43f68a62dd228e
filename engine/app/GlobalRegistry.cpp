/*
 * Stores the bounded named text variables; Set checks both lengths first, then overwrites or adds.
 */
#include "engine/app/GlobalRegistry.h"

#include "engine/core/Log.h"

bool GlobalRegistry::Set(const std::string& name, const std::string& value) {
  // Bounds are inclusive: a 256-byte name or a 4096-byte value passes.
  if (name.size() > kMaxNameLength) {
    LogWarning("GlobalRegistry::Set refused a name of %zu bytes (at most %zu)", name.size(), kMaxNameLength);
    return false;
  }
  if (value.size() > kMaxValueLength) {
    LogWarning("GlobalRegistry::Set refused %s: a value of %zu bytes (at most %zu)", name.c_str(), value.size(),
               kMaxValueLength);
    return false;
  }
  auto it = variables_.find(name);
  if (it != variables_.end()) {
    it->second = value;
    return true;
  }
  // The limit applies to new names only: with 1024 variables held, an existing one can still be
  // replaced, but a new one is refused.
  if (variables_.size() >= kMaxVariables) {
    LogWarning("GlobalRegistry::Set refused %s: the registry holds its %zu variables", name.c_str(), kMaxVariables);
    return false;
  }
  variables_.emplace(name, value);
  return true;
}

std::string GlobalRegistry::Get(const std::string& name, const std::string& fallback) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? fallback : it->second;
}

bool GlobalRegistry::Has(const std::string& name) const { return variables_.count(name) != 0; }
