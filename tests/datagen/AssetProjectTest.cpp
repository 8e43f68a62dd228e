// The generated program folder against what the game asks for: every asset name the code
// looks up is in the asset project with the right type, every item picture is a section, and
// every file the project names or the game opens by path is in the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "datagen/GameAssetNames.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/XML.h"

namespace {

using datagen_test::AssetKind;

const std::string kProgramFolder = ORBITANE_BIN_DIR;

int32_t LoaderType(AssetKind kind) {
  switch (kind) {
    case AssetKind::kImage: return kAssetImage;
    case AssetKind::kSection: return kAssetImageSection;
    case AssetKind::kFont: return kAssetFont;
    case AssetKind::kSound: return kAssetSound;
    case AssetKind::kMesh: return kAssetMesh;
  }
  return 0;
}

// Project files name their files with either separator; the program folder is POSIX.
std::filesystem::path InProgramFolder(std::string relative) {
  for (char& c : relative)
    if (c == '\\') c = '/';
  return std::filesystem::path(kProgramFolder) / relative;
}

class AssetProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loader_.LoadProject(kProgramFolder + "/orbitane.assetproject"))
        << "no asset project in " << kProgramFolder;
  }
  AssetLoader loader_;
};

TEST_F(AssetProjectTest, EveryNameTheGameLooksUpExists) {
  std::string missing;
  for (const auto& wanted : datagen_test::GameAssetNames()) {
    if (loader_.FindEntry(LoaderType(wanted.kind), wanted.name) != nullptr) continue;
    missing += std::string("\n  ") + datagen_test::AssetTypeText(wanted.kind) + " \"" + wanted.name +
               "\" (" + wanted.usedBy + ")";
  }
  EXPECT_TRUE(missing.empty()) << "assets the game asks for that the data set lacks:" << missing;
}

TEST_F(AssetProjectTest, EveryFileTheProjectNamesIsInTheProgramFolder) {
  std::string missing;
  size_t files = 0;
  for (const auto& [type, entries] : loader_.AllEntries()) {
    for (const auto& [name, entry] : entries) {
      const std::string file = entry.element ? entry.element->Attribute("File") : std::string();
      if (file.empty()) continue;
      ++files;
      if (!std::filesystem::is_regular_file(InProgramFolder(file)))
        missing += "\n  " + name + ": " + file;
    }
  }
  EXPECT_GT(files, 0u);
  EXPECT_TRUE(missing.empty()) << "files the asset project names that are not there:" << missing;
}

TEST(GameFilesTest, EveryFileTheGameOpensIsInTheProgramFolder) {
  std::string missing;
  for (const std::string& file : datagen_test::GameFiles())
    if (!std::filesystem::is_regular_file(InProgramFolder(file))) missing += "\n  " + file;
  EXPECT_TRUE(missing.empty()) << "files the game opens that the data set lacks:" << missing;
}

TEST_F(AssetProjectTest, EverySectionCutsFromAnImageOfTheProject) {
  std::string broken;
  for (const auto& [name, entry] : loader_.Entries(kAssetImageSection)) {
    const std::string image = entry.element ? entry.element->Attribute("Image") : std::string();
    if (image.empty() || loader_.FindEntry(kAssetImage, image) == nullptr)
      broken += "\n  " + name + " -> \"" + image + "\"";
  }
  EXPECT_TRUE(broken.empty()) << "sections without their image:" << broken;
}

// The shop shows each item with the section its entry of data/items.xml names.
TEST_F(AssetProjectTest, EveryItemPictureIsASection) {
  XML items;
  ASSERT_TRUE(items.LoadFile(kProgramFolder + "/data/items.xml"));
  const XMLElement* list = items.FindElement("Items");
  ASSERT_NE(list, nullptr);
  std::string missing;
  size_t count = 0;
  for (const XMLElement* item : list->Children()) {
    if (item->Name() != "Item") continue;
    ++count;
    const std::string section = item->Attribute("Section");
    if (loader_.FindEntry(kAssetImageSection, section) == nullptr)
      missing += "\n  " + item->Attribute("Type") + " -> \"" + section + "\"";
  }
  EXPECT_GT(count, 0u);
  EXPECT_TRUE(missing.empty()) << "item pictures the data set lacks:" << missing;
}

}  // namespace
