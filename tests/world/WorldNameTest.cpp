// The one rule for a world's name, which the editor, the world change and the savegame share:
// names that stay inside the data folder are taken whatever they hold, the others are not.
#include <gtest/gtest.h>

#include <string>

#include "game/world/WorldName.h"

namespace {

TEST(WorldName, NamesThatStayInTheDataFolderAreTakenAndRaised) {
  const struct {
    std::string typed;
    std::string name;  // "" = refused
  } cases[] = {
      {"WORLD", "WORLD"},
      {"station", "STATION"},
      {"X-1", "X-1"},
      {"Sub-Level_2", "SUB-LEVEL_2"},
      {"two words", "TWO WORDS"},
      {"WORLD.old", "WORLD.OLD"},
      {".hidden", ".HIDDEN"},
      {"%s%n", "%S%N"},
      {"\xDC" "ber", "\xDC" "BER"},  // only ASCII letters are raised
      {std::string(64, 'a'), std::string(64, 'A')},
      // Separators, a way up, control bytes, nothing and too much are refused.
      {"", ""},
      {"..", ""},
      {"../WORLD", ""},
      {"A..B", ""},
      {"a/b", ""},
      {"/etc/passwd", ""},
      {"a\\b", ""},
      {"data\\WORLD", ""},
      {"WORLD\n", ""},
      {"WOR\tLD", ""},
      {std::string("AB\0CD", 5), ""},
      {"AB\x7F", ""},
      {std::string(65, 'a'), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorldNameOf(c.typed), c.name) << c.typed;
    EXPECT_EQ(IsWorldName(c.typed), !c.name.empty()) << c.typed;
  }
}

}  // namespace
