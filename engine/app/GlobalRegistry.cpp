#include "engine/app/GlobalRegistry.h"

void GlobalRegistry::Set(const std::string& name, const std::string& value) { variables_[name] = value; }

std::string GlobalRegistry::Get(const std::string& name, const std::string& fallback) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? fallback : it->second;
}

bool GlobalRegistry::Has(const std::string& name) const { return variables_.count(name) != 0; }
