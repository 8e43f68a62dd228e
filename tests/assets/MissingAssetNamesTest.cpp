// What the lookups remember of names the project lacks: kept while the loader's stamp stays,
// forgotten with a new one, no more than the bound, and the lines a few names then one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/MissingAssetNames.h"

namespace {

TEST(MissingAssetNames, ANameIsKnownUnderItsStampOnly) {
  MissingAssetNames missing(3, 10);
  EXPECT_FALSE(missing.Knows(7, "Lost"));
  missing.Remember(7, "Lost");
  EXPECT_TRUE(missing.Knows(7, "Lost"));
  EXPECT_FALSE(missing.Knows(7, "Other"));
  EXPECT_FALSE(missing.Knows(8, "Lost"));
  EXPECT_FALSE(missing.Knows(7, "Lost")) << "a new stamp forgets; the old one does not come back";
}

TEST(MissingAssetNames, NoMoreThanTheBoundAreKept) {
  MissingAssetNames missing(3, 2);
  for (const char* name : {"A", "B", "C"}) missing.Remember(1, name);
  EXPECT_TRUE(missing.Knows(1, "A"));
  EXPECT_TRUE(missing.Knows(1, "B"));
  EXPECT_FALSE(missing.Knows(1, "C"));
}

TEST(MissingAssetNames, TheLinesAreAFewNamesThenOneClosingLine) {
  MissingAssetNames missing(2, 10);
  std::vector<MissingAssetNames::Line> lines;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(missing.Silent(), i >= 3) << i;
    lines.push_back(missing.NextLine());
  }
  using Line = MissingAssetNames::Line;
  EXPECT_EQ(lines, (std::vector<Line>{Line::kName, Line::kName, Line::kNoMoreNamed, Line::kNone, Line::kNone}));
}

// The stamp moves with everything that may bring entries, and no two loaders share one.
TEST(MissingAssetNames, TheLoaderStampMovesWhenEntriesMayCome) {
  AssetLoader loader;
  AssetLoader other;
  EXPECT_NE(loader.Stamp(), other.Stamp());
  const AssetLoader& unchanged = loader;
  uint64_t stamp = loader.Stamp();
  unchanged.FindEntry(kAssetImageSection, "A");
  unchanged.Find(kAssetImageSection, "A");
  EXPECT_EQ(loader.Stamp(), stamp);
  loader.Entries(kAssetImageSection)["A"];
  EXPECT_NE(loader.Stamp(), stamp);
  stamp = loader.Stamp();
  loader.LoadProject("/nonexistent/orbitane.assetproject");
  EXPECT_NE(loader.Stamp(), stamp);
  stamp = loader.Stamp();
  loader.ReleaseAll();
  EXPECT_NE(loader.Stamp(), stamp);
}

}  // namespace
