// The four built-in image file formats of the ImageLoader: BMP, KVR (the engine's own raw
// layout), TGA and PNG (read through libpng). All multi-byte values are little-endian.
//
// Files are read through the core streams; Read works on any stream, so the same code reads
// files and memory. Writers build the whole file in memory and replace the target only once it
// is complete (ImageFile.h).
#pragma once

#include <string>

#include "engine/graphics/ImageLoader.h"

class CFormatBMP : public CFormat {
 public:
  bool CanLoad(const std::string& path) override;
  bool AcceptsFrameCount(int) override { return false; }
  bool CanSave(const ImageData* image) override;
  std::string GetName() override { return "BMP Image"; }
  std::string GetFileMask() override { return "*.bmp"; }
  FrameList* Load(const std::string& path) override;
  bool SaveFrames(const std::string&, const FrameList*) override { return false; }
  bool Save(const std::string& path, const ImageData* image, const ImageData* mask) override;
  FrameList* Read(Stream& in) override;
  bool Write(Stream& out, const ImageData* image, const ImageData* mask) override;
};

class CFormatKVR : public CFormat {
 public:
  bool CanLoad(const std::string& path) override;
  bool AcceptsFrameCount(int count) override { return count != 0; }
  bool CanSave(const ImageData* image) override;
  std::string GetName() override { return "KVR Image"; }
  std::string GetFileMask() override { return "*.kvr"; }
  FrameList* Load(const std::string& path) override;
  // One frame: a plain KVR file; any other count: an animation file.
  bool SaveFrames(const std::string& path, const FrameList* frames) override;
  bool Save(const std::string& path, const ImageData* image, const ImageData* mask) override;
  FrameList* Read(Stream& in) override;
  bool Write(Stream& out, const ImageData* image, const ImageData* mask) override;
};

class CFormatTGA : public CFormat {
 public:
  // Where the written file says its first stored row lies. The registry's format writes
  // bottom-left (rows from the last to the first); a top-left writer stores the rows in
  // reading order and says so in the descriptor, which every reader shows upright, also one
  // that leaves the origin field aside.
  enum class Origin { kBottomLeft, kTopLeft };
  explicit CFormatTGA(Origin origin = Origin::kBottomLeft) : origin_(origin) {}

  bool CanLoad(const std::string& path) override;
  bool AcceptsFrameCount(int) override { return false; }
  bool CanSave(const ImageData* image) override;
  std::string GetName() override { return "TGA Image"; }
  std::string GetFileMask() override { return "*.tga"; }
  FrameList* Load(const std::string& path) override;
  bool SaveFrames(const std::string&, const FrameList*) override { return false; }
  bool Save(const std::string& path, const ImageData* image, const ImageData* mask) override;
  FrameList* Read(Stream& in) override;
  bool Write(Stream& out, const ImageData* image, const ImageData* mask) override;

 private:
  Origin origin_;
};

class CFormatPNG : public CFormat {
 public:
  bool CanLoad(const std::string& path) override;
  bool AcceptsFrameCount(int) override { return false; }
  bool CanSave(const ImageData*) override { return false; }
  std::string GetName() override { return "PNG Image"; }
  std::string GetFileMask() override { return "*.png"; }
  FrameList* Load(const std::string& path) override;
  bool SaveFrames(const std::string&, const FrameList*) override { return false; }
  bool Save(const std::string&, const ImageData*, const ImageData*) override { return false; }
  FrameList* Read(Stream& in) override;
  bool Write(Stream&, const ImageData*, const ImageData*) override { return false; }
};

// ---------------------------------------------------------------- shared by the readers

// Bytes between the stream's position and its end.
uint64_t StreamRemaining(Stream& in);
// Reads exactly `count` bytes; false on a short read.
bool ReadExact(Stream& in, void* buffer, size_t count);
// Skips `count` bytes; false when the stream does not hold them.
bool SkipBytes(Stream& in, uint64_t count);
// Opens `path` for reading and runs `format`'s reader on it.
FrameList* ReadImageFileWith(CFormat& format, const std::string& path);
// Runs `format`'s writer into memory and writes the file.
bool WriteImageFileWith(CFormat& format, const std::string& path, const ImageData* image, const ImageData* mask,
                        size_t sizeHint);
