// What the geometry and rendering tests share: an engine whose sections name three fake
// textures (opaque, alpha and the animated "Animated.1"), and blocks textured with them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/graphics/ImageFormat.h"
#include "game/world/Block.h"
#include "game/world/World.h"
#include "support/FakePlugins.h"
#include "world/FakeWorldEngine.h"

namespace geometrytest {

class SectionEngine : public FakeWorldEngine {
 public:
  SectionEngine() {
    sections["Opaque"] = ImageSection(&opaque, 0, 0, 64, 64);
    sections["Opaque.Half"] = ImageSection(&opaque, 32, 0, 32, 64);
    sections["Alpha"] = ImageSection(&alpha, 0, 0, 64, 64);
    sections["Anim"] = ImageSection(&animated, 0, 0, 64, 64);
  }

  ::Texture* Texture(const std::string& name) override {
    textureLookups.push_back(name);
    return name == "Animated.1" ? &animated : nullptr;
  }
  ImageSection Section(const std::string& name) override {
    sectionLookups.push_back(name);
    auto it = sections.find(name);
    return it == sections.end() ? ImageSection() : it->second;
  }

  fakes::FakeTexture opaque{64, 64, kFormatX8R8G8B8};
  fakes::FakeTexture alpha{64, 64, kFormatA8R8G8B8};
  // The animated texture has alpha too: it still goes to the animated batch.
  fakes::FakeTexture animated{256, 256, kFormatA8R8G8B8};
  std::map<std::string, ImageSection> sections;
  std::vector<std::string> sectionLookups;
  std::vector<std::string> textureLookups;
};

// A block with every face textured by one section.
inline Block Textured(float top, float bottom, int32_t shape, const std::string& section) {
  Block block(top, bottom, shape);
  block.ceilingSection = section;
  block.floorSection = section;
  for (std::string& wall : block.wallSections) wall = section;
  return block;
}

// Adds a block to tile (x, y) of sector (sx, sy).
inline void Put(World& world, int32_t sx, int32_t sy, int32_t x, int32_t y, const Block& block) {
  Tile* tile = world.GetOrCreateSector(sx, sy).tiles.EditCell(x, y);
  ASSERT_NE(tile, nullptr);
  tile->AddBlock(block);
}

}  // namespace geometrytest
