// What the image-format fuzz targets share: one reader of a format on arbitrary bytes from
// memory, with every pixel of a delivered image touched so that a wrong size shows as an
// out-of-bounds read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageLoader.h"

inline int FuzzImageFormat(CFormat& format, const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    return true;
  }();
  (void)quiet;
  if (size == 0 || size > (1u << 24)) return 0;
  MemoryStream in(data, static_cast<uint32_t>(size), kStreamRead);
  std::unique_ptr<FrameList> frames(format.Read(in));
  if (frames) {
    if (const ImageData* image = frames->Get(0, 0)) {
      // One pass over the pixels; the size and the pointer are asked for once, and only the
      // total goes to memory, so the loop costs a read per byte and nothing more.
      const uint8_t* pixels = image->GetData();
      const size_t bytes = image->DataSize();
      uint8_t sum = 0;
      for (size_t i = 0; i < bytes; ++i) sum = static_cast<uint8_t>(sum + pixels[i]);
      volatile uint8_t sink = sum;
      (void)sink;
    }
  }
  return 0;
}
