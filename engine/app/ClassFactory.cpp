// The process-wide table of creators by class name.
#include "engine/app/ClassFactory.h"

std::map<std::string, ClassFactory::Creator>& ClassFactory::Instance() {
  // Function-local so that registrars of any translation unit find it built.
  static std::map<std::string, Creator> creators;
  return creators;
}

bool ClassFactory::Register(const std::string& name, Creator creator, bool overwrite) {
  auto& creators = Instance();
  auto it = creators.find(name);
  if (it != creators.end()) {
    if (!overwrite) return false;
    it->second = creator;
    return true;
  }
  creators.emplace(name, creator);
  return true;
}

std::unique_ptr<Prototype> ClassFactory::Create(const std::string& name) {
  auto& creators = Instance();
  auto it = creators.find(name);
  if (it == creators.end() || it->second == nullptr) return nullptr;
  std::unique_ptr<Prototype> object(it->second());
  if (object) object->SetName(name);
  return object;
}

bool ClassFactory::IsRegistered(const std::string& name) {
  return Instance().count(name) != 0;
}
