// The creation numbers of textures.
#include "engine/graphics/ImageSection.h"

namespace {

// One thread makes every texture; the count never wraps in a process's life.
uint64_t TakeCreationNumber() {
  static uint64_t made = 0;
  return ++made;
}

}  // namespace

Texture::Texture() : creationNumber_(TakeCreationNumber()) {}

Texture::Texture(const Texture& /*other*/) : creationNumber_(TakeCreationNumber()) {}
