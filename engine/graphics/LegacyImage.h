// The older engine's image and animation classes. Their one remaining use is the animation
// file that a multi-frame KVR save writes; nothing in the engine reads that file.
//
// Depends on ImageData, Palette and the core streams. Messages keep the older German wording.
// They live in their own namespace: the asset records of the engine have an Animation too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/ImageData.h"
#include "engine/graphics/Palette.h"

class Stream;

namespace legacy {

class Image {
 public:
  Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() { Reset(); }

  void Reset();
  bool Create(int width, int height, int depth, uint32_t value, uint32_t key);
  // Copies the pixels of `image`; formats without a legacy depth leave the image empty.
  void FromImageData(const ImageData& image);
  // Writes u16 width, u16 height, u32 key colour and the pixel rows; a null or closed stream
  // fails.
  bool SaveAt(Stream* file) const;
  // The key colour as 0x00RRGGBB.
  uint32_t GetKeyRGB(const Palette* palette) const;

  // 2 x width for depth 15, otherwise depth x width / 8 rounded up.
  static int RowBytesFor(int depth, int width);
  int RowBytes() const { return RowBytesFor(depth, width); }

  uint8_t depth = 0;
  intptr_t memoryHandle = 0;  // a heap handle of the older engine; nothing makes one here
  uint8_t* data = nullptr;
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t keyColor = 0;
};

class Animation {
 public:
  explicit Animation(uint32_t headerValue) : headerValue_(headerValue) {}
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;
  ~Animation() { Clear(); }

  // Appends a frame that the animation then owns; null is refused.
  bool AddFrame(Image* image, float delay);
  void Clear();
  // Writes the animation file (first byte 8); an existing file is replaced only once the
  // whole file is written.
  bool Save(const std::string& path) const;
  // The same file into a stream.
  bool SaveTo(Stream& file) const;

  size_t FrameCount() const { return frames_.size(); }

 private:
  struct Frame {
    Image* image;
    float delay;
  };
  std::vector<Frame> frames_;
  uint32_t headerValue_;
};

}  // namespace legacy
