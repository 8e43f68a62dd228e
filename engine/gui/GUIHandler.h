// GUIHandler: what a component calls when it raises an event code, attached with
// Component::AddHandler. Most are a member function of the object that handles the event (a
// screen, a panel) bound to that object:
//
//   button->AddHandler(gui_evt::kClicked, this, &CashScreen::OnWithdraw);
//
// The member function takes the event or nothing; a result it gives is not used. The plain
// form, a function with the user data it is given back, stays for code that keeps its own
// table of callbacks.
//
// Two handlers are the same when they call the same member function of the same object (or
// the same function with the same user data), so a handler attached twice to one code runs
// once. Copies share what they call; the object must outlive the component it listens to.
//
// Depends on: engine/app/GUIEvent.h.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/app/GUIEvent.h"

// The plain form: the user data given when it was attached, then the event.
using GUIEventCallback = void (*)(void* userData, const GUIEvent& event);

class GUIHandler {
 public:
  template <class Object, class Owner, class Result>
    requires std::is_base_of_v<Owner, Object>
  GUIHandler(Object* object, Result (Owner::*method)(const GUIEvent&));
  template <class Object, class Owner, class Result>
    requires std::is_base_of_v<Owner, Object>
  GUIHandler(Object* object, Result (Owner::*method)());
  GUIHandler(void* userData, GUIEventCallback callback);

  // Without an object, member function or callback nothing is called, and such a handler is
  // never attached.
  bool IsCallable() const { return target_ != nullptr; }
  void operator()(const GUIEvent& event) const;
  bool operator==(const GUIHandler& other) const;

 private:
  class Target {
   public:
    virtual ~Target() = default;
    virtual void Call(const GUIEvent& event) const = 0;
    virtual bool Same(const Target& other) const = 0;
  };
  template <class Owner, class Method>
  class Member;
  class Callback;

  std::shared_ptr<const Target> target_;
};

template <class Owner, class Method>
class GUIHandler::Member final : public Target {
 public:
  Member(Owner* owner, Method method) : owner_(owner), method_(method) {}
  void Call(const GUIEvent& event) const override {
    if constexpr (std::is_invocable_v<Method, Owner*, const GUIEvent&>)
      (owner_->*method_)(event);
    else
      (owner_->*method_)();
  }
  bool Same(const Target& other) const override {
    const auto* member = dynamic_cast<const Member*>(&other);
    return member != nullptr && member->owner_ == owner_ && member->method_ == method_;
  }

 private:
  Owner* owner_;
  Method method_;
};

template <class Object, class Owner, class Result>
  requires std::is_base_of_v<Owner, Object>
GUIHandler::GUIHandler(Object* object, Result (Owner::*method)(const GUIEvent&)) {
  if (object != nullptr && method != nullptr)
    target_ = std::make_shared<Member<Owner, decltype(method)>>(object, method);
}

template <class Object, class Owner, class Result>
  requires std::is_base_of_v<Owner, Object>
GUIHandler::GUIHandler(Object* object, Result (Owner::*method)()) {
  if (object != nullptr && method != nullptr)
    target_ = std::make_shared<Member<Owner, decltype(method)>>(object, method);
}
