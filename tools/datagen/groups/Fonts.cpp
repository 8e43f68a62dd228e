#include <string>

#include "tools/datagen/FileOut.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateFonts(DataSet& data) {
  for (const char* file : {kSansFile, kSansBoldFile}) {
    if (!CopyFileReplacing(std::string(kFontFolder) + "/" + file, data.Path(std::string("fonts/") + file)))
      data.Fail(std::string("font ") + file + " missing (package fonts-dejavu-core)");
  }
  data.AddFont("Big", std::string("fonts/") + kSansBoldFile, 22);
  data.AddFont("GUI.Default", std::string("fonts/") + kSansFile, 12);
  data.AddFont("GUI.Medium", std::string("fonts/") + kSansFile, 16);
}

}  // namespace datagen
