// A write-only stream that appends to a std::string, for the fuzz targets' in-memory saves.
// A memory stream grows its buffer to the exact new size on every write, as the engine's byte
// buffer does; a save of thousands of small chunks into one is quadratic, and a fuzz target
// that spends its time there finds nothing. The string grows geometrically: linear.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Stream.h"

class StringSink : public Stream {
 public:
  StringSink() {
    open_ = true;
    mode_ = kStreamWrite;
  }
  uint32_t Read(void*, uint32_t) override {
    eof_ = true;
    return 0;
  }
  uint32_t Write(const void* buffer, uint32_t count) override {
    if (buffer == nullptr) return 0;
    bytes.append(static_cast<const char*>(buffer), count);
    return count;
  }
  bool IsOpen() const override { return true; }
  uint64_t Size() const override { return bytes.size(); }
  uint64_t Tell() const override { return bytes.size(); }

  std::string bytes;
};
