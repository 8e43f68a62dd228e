// Handlers of the events a component raises.
#include "engine/gui/GUIHandler.h"

// Wraps the plain form, a function pointer plus the user data handed back to it, so it can sit
// behind the same shared Target as member-function handlers.
class GUIHandler::Callback final : public Target {
 public:
  Callback(void* userData, GUIEventCallback callback) : userData_(userData), callback_(callback) {}
  void Call(const GUIEvent& event) const override { callback_(userData_, event); }
  // The cast fails for a Member target, so a plain callback never equals a member handler. Two
  // callbacks match only when both the function and the user data match; one function with two
  // different user data pointers counts as two handlers.
  bool Same(const Target& other) const override {
    const auto* callback = dynamic_cast<const Callback*>(&other);
    return callback != nullptr && callback->userData_ == userData_ && callback->callback_ == callback_;
  }

 private:
  void* userData_;
  GUIEventCallback callback_;
};

GUIHandler::GUIHandler(void* userData, GUIEventCallback callback) {
  // A null callback leaves target_ empty, so IsCallable is false and calling the handler does
  // nothing.
  if (callback != nullptr) target_ = std::make_shared<Callback>(userData, callback);
}

void GUIHandler::operator()(const GUIEvent& event) const {
  if (target_ != nullptr) target_->Call(event);
}

bool GUIHandler::operator==(const GUIHandler& other) const {
  // Two empty handlers compare equal; an empty one never equals a filled one.
  if (target_ == nullptr || other.target_ == nullptr) return target_ == other.target_;
  return target_->Same(*other.target_);
}
