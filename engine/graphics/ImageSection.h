// A rectangle of a renderer texture, the unit of 2D drawing and of GUI skins.
//
// `Texture` is the renderer plug-in's texture object seen from the engine: only the size and
// format it was allocated with are exposed, so the engine never depends on the renderer's
// inner workings. Sections are small values passed by copy; they do not own their texture.
#pragma once

#include <cstdint>

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  // The `ImageFormat` number the texture was created with.
  virtual int32_t GetFormat() const = 0;

  // Counts up with every texture made in the process, so that textures kept in order are kept
  // in the order they were made: the same in every run, where their addresses are not.
  uint64_t CreationNumber() const { return creationNumber_; }

 protected:
  Texture();
  // A copy is a texture of its own, made now.
  Texture(const Texture& other);
  Texture& operator=(const Texture&) { return *this; }

 private:
  uint64_t creationNumber_;
};

// Orders texture handles by their textures' creation, the missing texture (null) first. The
// textures compared must still exist.
struct TextureCreationOrder {
  bool operator()(const Texture* a, const Texture* b) const {
    if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
    return a->CreationNumber() < b->CreationNumber();
  }
};

struct ImageSection {
  Texture* texture = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  float u0 = 0.0f;
  float u1 = 0.0f;
  float v0 = 0.0f;
  float v1 = 0.0f;
  uint32_t flags = 0;  // the renderer's business; 0 in every section the engine makes

  ImageSection() = default;
  ImageSection(Texture* tex, int32_t px, int32_t py, int32_t w, int32_t h)
      : texture(tex), width(w), height(h), x(px), y(py) {
    UpdateTexCoords();
  }

  // Coordinates from the pixel rectangle; all 0 without a texture or for a texture of no
  // size (nothing to divide by).
  void UpdateTexCoords() {
    const int32_t tw = texture ? texture->GetWidth() : 0;
    const int32_t th = texture ? texture->GetHeight() : 0;
    if (tw <= 0 || th <= 0) {
      u0 = u1 = v0 = v1 = 0.0f;
      return;
    }
    u0 = static_cast<float>(x) / static_cast<float>(tw);
    u1 = static_cast<float>(x + width) / static_cast<float>(tw);
    v0 = static_cast<float>(y) / static_cast<float>(th);
    v1 = static_cast<float>(y + height) / static_cast<float>(th);
  }

  bool IsEmpty() const { return texture == nullptr; }
};
