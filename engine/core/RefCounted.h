// Reference-counted base: the object deletes itself when its last holder releases it.
//
// The count starts at 0, so the first holder calls AddRef. Not thread-safe: every holder
// lives on the main thread.
#pragma once

#include <cstdint>

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;

  void AddRef() { ++refCount_; }
  // Drops one reference; the object is deleted when none is left.
  void Release() {
    if (--refCount_ <= 0) delete this;
  }

 private:
  int32_t refCount_ = 0;
};
