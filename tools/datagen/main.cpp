// orbitane-datagen <program folder> <source folder>: writes the game's data set into the
// program folder (asset project, images, fonts, music, item list, default settings).
#include <cstdio>

#include "tools/datagen/DataSet.h"
#include "tools/datagen/groups/Groups.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orbitane-datagen <program folder> <source folder>\n");
    return 2;
  }
  datagen::DataSet data(argv[1], argv[2]);
  for (datagen::GroupGenerator generate : datagen::kGroups) generate(data);
  if (!data.WriteAssetProject()) data.Fail("orbitane.assetproject not written");
  return data.Failed() ? 1 : 0;
}
