// The image file registry ("ImageLoader" service), the file-format interface and frame lists.
//
// Depends on the service registry, ImageData and the core streams. Four formats are built in
// and registered when the registry is made: BMP, KVR, TGA, PNG. Every reader treats its file
// as hostile: sizes are bounded by what the file holds and by kMaxImageSide/kMaxImageBytes,
// and a damaged file gives null and a log line. Images handed out belong to the caller.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/graphics/ImageData.h"

class Stream;

struct FrameLayer {
  ImageData* image = nullptr;
  ImageData* mask = nullptr;
};

// Frames of image and mask layers; the list owns every image in it.
class FrameList {
 public:
  FrameList() = default;
  FrameList(const FrameList&) = delete;
  FrameList& operator=(const FrameList&) = delete;
  ~FrameList();

  // Appends a frame of one layer; the list takes both images.
  void AddFrame(ImageData* image, ImageData* mask, uint32_t displayTime = 0);
  // The layer's image, which then belongs to the caller; null out of range.
  ImageData* Take(size_t frame, size_t layer);
  // The layer's image, still owned by the list; null out of range.
  ImageData* Get(size_t frame, size_t layer) const;
  ImageData* GetMask(size_t frame, size_t layer) const;
  uint32_t DisplayTime(size_t frame) const { return frame < frames_.size() ? frames_[frame].displayTime : 0; }
  size_t FrameCount() const { return frames_.size(); }

 private:
  struct Frame {
    std::vector<FrameLayer> layers;
    uint32_t displayTime = 0;  // milliseconds
  };
  std::vector<Frame> frames_;
};

class CFormat {
 public:
  virtual bool CanLoad(const std::string& path) = 0;
  virtual bool AcceptsFrameCount(int count) = 0;
  virtual bool CanSave(const ImageData* image) = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetFileMask() = 0;
  // Load, then frame 0 layer 0's image (the rest of the list is destroyed).
  virtual ImageData* LoadImage(const std::string& path);
  virtual FrameList* Load(const std::string& path) = 0;
  virtual bool SaveFrames(const std::string& path, const FrameList* frames) = 0;
  virtual bool Save(const std::string& path, const ImageData* image, const ImageData* mask) = 0;
  virtual ~CFormat() = default;

  // The format's reader and writer on streams (the file operations above use them; so do
  // the fuzz targets). Formats that cannot write answer false.
  virtual FrameList* Read(Stream& in) = 0;
  virtual bool Write(Stream& out, const ImageData* image, const ImageData* mask) = 0;
};

class ImageLoader : public Service {
 public:
  // A registry holding the four built-in formats.
  ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;
  ~ImageLoader() override;

  // The process-wide registry, made on first use.
  static ImageLoader& Instance();

  // A second registration under the same name replaces the first. The format is not owned.
  void Register(const std::string& name, CFormat* format);
  // The first format (in name order) that accepts and reads the file; null when none does.
  ImageData* Load(const std::string& path, CFormat** usedFormat = nullptr);
  // The format registered under `name`, or null.
  CFormat* Find(const std::string& name) const;
  const std::map<std::string, CFormat*>& Formats() const { return formats_; }

 private:
  std::map<std::string, CFormat*> formats_;
};

// The built-in format objects (process-wide, stateless).
CFormat& BMPFormat();
CFormat& KVRFormat();
CFormat& TGAFormat();
CFormat& PNGFormat();
// Registers the four built-in formats, in the order BMP, KVR, TGA, PNG.
void RegisterImageFormats(ImageLoader& loader);

// True when `path` ends in `suffix`, letters compared without case.
bool PathEndsWithNoCase(const std::string& path, const char* suffix);
