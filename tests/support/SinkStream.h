// A stream that takes every byte written to it and keeps only their count, so that a test of a
// writer's own work (its copies, ByteBuffer::BytesCopiedByGrowth) measures the writer alone and
// not a memory stream's buffer, which grows by exactly each write.
#pragma once

#include <cstdint>

#include "engine/core/Stream.h"

class SinkStream : public Stream {
 public:
  SinkStream() {
    open_ = true;
    mode_ = kStreamWrite;
  }
  bool IsOpen() const override { return open_; }
  uint32_t Read(void*, uint32_t) override {
    eof_ = true;
    return 0;
  }
  uint32_t Write(const void*, uint32_t count) override {
    written += count;
    return count;
  }
  uint64_t Tell() const override { return written; }

  uint64_t written = 0;
};
