// The data set's worlds name assets too: every block face its section, every decoration the
// mesh and texture of its text, every sound emitter its loop. A name the project lacks leaves
// a face or a decoration out, or an emitter silent.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Stream.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/Scenery.h"

namespace {

// Build-time folder of the program: the worlds are read from its data/ subfolder and the asset
// project from its root.
const std::string kProgramFolder = ORBITANE_BIN_DIR;

// Sets so that a name used many times is looked up once and the failure report lists it once, in
// sorted order.
struct WorldNames {
  std::set<std::string> sections;
  std::set<std::string> decorations;
  std::set<std::string> sounds;
};

// Gathers the floor and ceiling section of every block on the tile, then each of its wall
// sections; empty names are skipped, so a face without a section reports nothing.
void CollectBlockSections(const Tile& tile, std::set<std::string>& sections) {
  for (const Block& block : tile.blocks) {
    for (const std::string* name : {&block.floorSection, &block.ceilingSection})
      if (!name->empty()) sections.insert(*name);
    for (const std::string& name : block.wallSections)
      if (!name.empty()) sections.insert(name);
  }
}

// Returns false when the file does not open or the world does not load, and the test then stops
// before any lookup.
bool LoadWorldNames(const std::string& file, WorldNames& names) {
  FileStream in;
  World world;
  if (!in.Open(kProgramFolder + "/data/" + file, kStreamRead) || !world.Load(in)) return false;
  for (const auto& [key, sector] : world.Sectors()) {
    // The sector's default cell is collected on its own, apart from the Width by Height cells read
    // in the loop below, so its sections are checked too.
    CollectBlockSections(sector.tiles.DefaultCell(), names.sections);
    for (int32_t y = 0; y < sector.tiles.Height(); ++y)
      for (int32_t x = 0; x < sector.tiles.Width(); ++x) CollectBlockSections(sector.tiles.GetCell(x, y), names.sections);
  }
  // A sound emitter returns before the type test, so it is only ever checked for its loop and
  // never as a decoration.
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    if (const auto* emitter = dynamic_cast<const Sound*>(&object)) {
      if (!emitter->soundName.empty()) names.sounds.insert(emitter->soundName);
      return;
    }
    if (object.type != kObjectDeco) return;
    // A decoration names its asset through its extradata record's text, and the same text must
    // name both a mesh and an image.
    const std::string text = world.GetExtradata(object.extradataId).text;
    if (!text.empty()) names.decorations.insert(text);
  });
  return true;
}

class WorldAssetTest : public ::testing::TestWithParam<const char*> {};

// Every missing name is added to one message, so a single failure lists all of them and not just
// the first.
TEST_P(WorldAssetTest, EveryNameTheWorldUsesIsInTheProject) {
  AssetLoader loader;
  ASSERT_TRUE(loader.LoadProject(kProgramFolder + "/orbitane.assetproject"));
  WorldNames names;
  ASSERT_TRUE(LoadWorldNames(GetParam(), names)) << "data/" << GetParam() << " does not load";
  std::string missing;
  for (const std::string& name : names.sections)
    if (loader.FindEntry(kAssetImageSection, name) == nullptr) missing += "\n  section \"" + name + "\"";
  for (const std::string& name : names.decorations) {
    if (loader.FindEntry(kAssetMesh, name) == nullptr) missing += "\n  decoration mesh \"" + name + "\"";
    if (loader.FindEntry(kAssetImage, name) == nullptr) missing += "\n  decoration texture \"" + name + "\"";
  }
  for (const std::string& name : names.sounds)
    if (loader.FindEntry(kAssetSound, name) == nullptr) missing += "\n  sound \"" + name + "\"";
  // A world that yields no section at all would pass the lookups with nothing checked; this
  // catches that.
  EXPECT_FALSE(names.sections.empty());
  EXPECT_TRUE(missing.empty()) << "data/" << GetParam() << " names assets the project lacks:" << missing;
}

// Each of the six worlds runs as its own test case, so a failure names the file.
INSTANTIATE_TEST_SUITE_P(DataSetWorlds, WorldAssetTest, ::testing::Values("WORLD.dat", "ALPHA.dat", "BETA.dat", "DELTA.dat",
                                                                  "EPSILON.dat", "TESTWORLD.dat"));

}  // namespace
