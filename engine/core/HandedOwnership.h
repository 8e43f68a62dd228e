// HandedOwnership: an object whose ownership travels with a copied record (a state object
// posted with "App.PushState" or "App.ChangeState" in its QueueEvent).
//
// The poster puts the object in as the type its receiver takes it as; every copy of the
// record shares the one object, and the first Take of that type owns it (later ones get
// null). Taking another type gives null and one log line and leaves the object in place.
// An object nobody takes is deleted with the last copy, so a refused request leaks nothing.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

class HandedOwnership {
 public:
  HandedOwnership() = default;
  template <class T>
  explicit HandedOwnership(std::unique_ptr<T> object)
      : holder_(object ? std::make_shared<HolderOf<T>>(std::move(object)) : nullptr) {}

  // Whether an object is still there to be taken.
  bool HasObject() const { return holder_ != nullptr && holder_->Holds(); }

  template <class T>
  std::unique_ptr<T> Take() const {
    if (!HasObject()) return nullptr;
    auto* holder = dynamic_cast<HolderOf<T>*>(holder_.get());
    if (holder == nullptr) {
      ReportWrongType(holder_->Type(), typeid(T));
      return nullptr;
    }
    return std::move(holder->object);
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
    virtual bool Holds() const = 0;
    virtual const std::type_info& Type() const = 0;
  };
  template <class T>
  struct HolderOf final : Holder {
    explicit HolderOf(std::unique_ptr<T> object) : object(std::move(object)) {}
    bool Holds() const override { return object != nullptr; }
    const std::type_info& Type() const override { return typeid(T); }
    std::unique_ptr<T> object;
  };

  static void ReportWrongType(const std::type_info& held, const std::type_info& asked);

  std::shared_ptr<Holder> holder_;
};
