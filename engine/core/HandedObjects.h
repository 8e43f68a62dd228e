// HandedObjects: objects one part lends another by name (the game's progress record under
// "PlayerData", the running game under "GSGame"), each with the type it was lent as.
//
// The lender keeps ownership; the borrower asks for the key and the type it expects. Asking
// for another type than the one lent gives null and one log line, never a reinterpreted
// address, so a borrower that disagrees with its lender finds out at once. A lender that
// wants a borrower to see a base class lends the object as that base. A borrower may ask for
// a const view of what was lent writable, not the other way round.
//
// Copied with the event or the state that carries it (the addresses are copied, not the
// objects). Does not keep objects alive and does not notice when they go.
//
// A state's text parameters name what it was lent by address as well ("GSGame=<address>",
// as the state texts carry it): LendWithAddress writes the name and the typed object in one
// call, LendOn hands on both as they came, so the two never part.
#pragma once

#include <any>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ParamMap.h"

class HandedObjects {
 public:
  // Lends `object` under `key` as a T (replacing what was there); null takes the key away.
  template <class T>
  void Set(const std::string& key, T* object) {
    if (object == nullptr)
      entries_.erase(key);
    else
      entries_[key] = object;
  }

  // The object lent under `key` if it was lent as a T; null when nothing is lent there
  // (silently) or when it was lent as another type (one log line naming both).
  template <class T>
  T* Get(const std::string& key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (T* const* lent = std::any_cast<T*>(&it->second)) return *lent;
    if constexpr (std::is_const_v<T>) {
      if (std::remove_const_t<T>* const* lent = std::any_cast<std::remove_const_t<T>*>(&it->second)) return *lent;
    }
    ReportWrongType(key, it->second.type(), typeid(T*));
    return nullptr;
  }

  bool Has(const std::string& key) const { return entries_.count(key) != 0; }
  bool Empty() const { return entries_.empty(); }

  // Takes every entry of `other` on top (a shared key takes other's object).
  void MergeFrom(const HandedObjects& other) {
    for (const auto& [key, entry] : other.entries_) entries_[key] = entry;
  }

 private:
  static void ReportWrongType(const std::string& key, const std::type_info& lent, const std::type_info& asked);

  std::map<std::string, std::any> entries_;  // each holds the T* it was lent as
};

// Lends `object` under `key` as a T and names it by its address in `params` under that key.
template <class T>
void LendWithAddress(ParamMap& params, HandedObjects& objects, const std::string& key, T* object) {
  params.SetPointer(key, object);
  objects.Set(key, object);
}

// Hands on what was lent under `key`: the parameter's text as it stands and the object as a T.
template <class T>
void LendOn(const ParamMap& fromParams, const HandedObjects& fromObjects, const std::string& key, ParamMap& params,
            HandedObjects& objects) {
  params.SetString(key, fromParams.GetString(key));
  objects.Set(key, fromObjects.Get<T>(key));
}
