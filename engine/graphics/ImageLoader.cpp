/*
 * Implements frame lists, the default CFormat::LoadImage and the ImageLoader registry. A frame
 * list owns its images until Take hands one to the caller. LoadImage is built on Load and Take.
 * The registry maps names to format objects it does not own and tries them in turn on a path. The
 * process-wide registry is made on the first call of Instance, and its constructor registers the
 * four built-in format singletons. Load asks each format's CanLoad and then LoadImage, so a format
 * that claims a path but cannot read it lets the next format try.
 */
#include "engine/graphics/ImageLoader.h"

#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

// ---------------------------------------------------------------- FrameList

FrameList::~FrameList() {
  for (Frame& f : frames_) {
    for (FrameLayer& l : f.layers) {
      // Layers emptied by Take hold null, and deleting null does nothing, so a taken image is
      // never deleted here.
      delete l.image;
      delete l.mask;
    }
  }
}

void FrameList::AddFrame(ImageData* image, ImageData* mask, uint32_t displayTime) {
  Frame f;
  // Every frame added this way has exactly one layer.
  f.layers.push_back(FrameLayer{image, mask});
  f.displayTime = displayTime;
  frames_.push_back(std::move(f));
}

ImageData* FrameList::Take(size_t frame, size_t layer) {
  if (frame >= frames_.size() || layer >= frames_[frame].layers.size()) return nullptr;
  ImageData* image = frames_[frame].layers[layer].image;
  // Clearing the slot is what passes ownership: the destructor then skips this image.
  frames_[frame].layers[layer].image = nullptr;
  return image;
}

ImageData* FrameList::Get(size_t frame, size_t layer) const {
  if (frame >= frames_.size() || layer >= frames_[frame].layers.size()) return nullptr;
  return frames_[frame].layers[layer].image;
}

ImageData* FrameList::GetMask(size_t frame, size_t layer) const {
  if (frame >= frames_.size() || layer >= frames_[frame].layers.size()) return nullptr;
  return frames_[frame].layers[layer].mask;
}

// ---------------------------------------------------------------- CFormat

ImageData* CFormat::LoadImage(const std::string& path) {
  FrameList* list = Load(path);
  if (list == nullptr) return nullptr;
  // Only frame 0, layer 0 survives. Its mask and every other frame go with the list, and an empty
  // list gives null.
  ImageData* image = list->Take(0, 0);
  delete list;
  return image;
}

bool PathEndsWithNoCase(const std::string& path, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    // Characters are cast to unsigned char because std::toupper is undefined for negative values.
    // For example, "photo.BMP" ends in ".bmp".
    if (std::toupper(static_cast<unsigned char>(path[path.size() - n + i])) !=
        std::toupper(static_cast<unsigned char>(suffix[i]))) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- ImageLoader

ImageLoader::ImageLoader() { RegisterImageFormats(*this); }

// The map holds only pointers it does not own, so clearing it deletes no format.
ImageLoader::~ImageLoader() { formats_.clear(); }

ImageLoader& ImageLoader::Instance() {
  static ImageLoader instance;
  return instance;
}

// operator[] inserts a new entry or overwrites the existing one.
void ImageLoader::Register(const std::string& name, CFormat* format) { formats_[name] = format; }

CFormat* ImageLoader::Find(const std::string& name) const {
  auto it = formats_.find(name);
  return it == formats_.end() ? nullptr : it->second;
}

ImageData* ImageLoader::Load(const std::string& path, CFormat** usedFormat) {
  // std::map iterates in name order, not registration order. The built-in formats are tried as
  // BMP, KVR, PNG, then TGA.
  for (auto& [name, format] : formats_) {
    // Null entries are skipped, and so are formats whose CanLoad rejects the path.
    if (format == nullptr || !format->CanLoad(path)) continue;
    if (ImageData* image = format->LoadImage(path)) {
      if (usedFormat != nullptr) *usedFormat = format;
      return image;
    }
  }
  // This is reached only after every format has declined or failed.
  Log("ImageLoader::Load no format could read %s", path.c_str());
  return nullptr;
}

void RegisterImageFormats(ImageLoader& loader) {
  // The registered names are the same strings that each format's GetName returns.
  loader.Register("BMP Image", &BMPFormat());
  loader.Register("KVR Image", &KVRFormat());
  loader.Register("TGA Image", &TGAFormat());
  loader.Register("PNG Image", &PNGFormat());
}
