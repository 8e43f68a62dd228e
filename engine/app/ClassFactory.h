// Prototype and ClassFactory: objects made by class name.
//
// Every game state and a few GUI controls register a creator under their class name before
// the entry function runs (ClassRegistrar); the application resolves state names of
// "App.ChangeState" / "App.PushState" through the factory. The factory's map is a
// function-local static, so registrars in any translation unit may run in any order.
#pragma once

#include <map>
#include <memory>
#include <string>

// The named base of game states and GUI components.
class Prototype {
 public:
  Prototype() = default;
  Prototype(const Prototype&) = default;
  Prototype& operator=(const Prototype&) = default;
  virtual ~Prototype() = default;

  // A new object of the same class, owned by the caller.
  virtual Prototype* Clone() const = 0;

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

 protected:
  std::string name_;
};

class ClassFactory {
 public:
  using Creator = Prototype* (*)();

  static std::map<std::string, Creator>& Instance();

  // False only when `name` exists and `overwrite` is false.
  static bool Register(const std::string& name, Creator creator, bool overwrite);
  // A new object named `name` (whatever the creator called it), owned by the caller; null
  // when nothing is registered under the name.
  static std::unique_ptr<Prototype> Create(const std::string& name);
  static bool IsRegistered(const std::string& name);
};

// Static registrar: `static ClassRegistrar<GSMenu> registrar("GSMenu");`
template <class T>
class ClassRegistrar {
 public:
  explicit ClassRegistrar(const char* name) {
    ClassFactory::Register(name, []() -> Prototype* { return new T(); }, true);
  }
};
