// What the geometry and rendering tests share: an engine whose sections name three fake
// textures (opaque, alpha and the animated "Animated.1"), and blocks put by sector and tile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/ImageFormat.h"
#include "game/world/Block.h"
#include "game/world/World.h"
#include "support/FakeEngineContext.h"
#include "support/FakePlugins.h"
#include "world/WorldTestSupport.h"

namespace geometrytest {

class SectionEngine : public FakeEngineContext {
 public:
  fakes::RecordingRenderer unlooked;  // the engine's own, which no world test looks at
  // The world tests hand their renderer in themselves: the engine has none.
  SectionEngine() {
    renderer = &unlooked;
    textures["Animated.1"] = &animated;
    sections["Opaque"] = ImageSection(&opaque, 0, 0, 64, 64);
    sections["Opaque.Half"] = ImageSection(&opaque, 32, 0, 32, 64);
    sections["Alpha"] = ImageSection(&alpha, 0, 0, 64, 64);
    sections["Anim"] = ImageSection(&animated, 0, 0, 64, 64);
  }

  ::Texture* Texture(const std::string& name) override {
    textureLookups.push_back(name);
    return FakeEngineContext::Texture(name);
  }
  ImageSection Section(const std::string& name) override {
    sectionLookups.push_back(name);
    return FakeEngineContext::Section(name);
  }

  fakes::FakeTexture opaque{64, 64, kFormatX8R8G8B8};
  fakes::FakeTexture alpha{64, 64, kFormatA8R8G8B8};
  // The animated texture has alpha too: it still goes to the animated batch.
  fakes::FakeTexture animated{256, 256, kFormatA8R8G8B8};
  std::vector<std::string> sectionLookups;
  std::vector<std::string> textureLookups;
};

// Adds a block to tile (x, y) of sector (sx, sy).
inline void Put(World& world, int32_t sx, int32_t sy, int32_t x, int32_t y, const Block& block) {
  Tile* tile = world.GetOrCreateSector(sx, sy).tiles.EditCell(x, y);
  ASSERT_NE(tile, nullptr);
  tile->AddBlock(block);
}

}  // namespace geometrytest
