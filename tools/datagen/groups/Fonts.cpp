#include <string>

#include "tools/datagen/FileOut.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateFonts(DataSet& data) {
  for (const char* file : {kSansFile, kSansBoldFile}) {
    if (!CopyFileReplacing(std::string(kFontFolder) + "/" + file, data.Path(std::string("fonts/") + file)))
      data.Fail(std::string("font ") + file + " missing (package fonts-dejavu-core)");
  }
  // The log-book viewer writes "Big" at 0.04 units a pixel with 0.6 units from line to line:
  // its line must be at most 15 pixels high (bold 12 is 14) or the lines run into each other.
  // It is the buttons' font too: the in-game screens' buttons are 210 wide (206 inside their
  // frame), and the longest caption of the station's terminals must fit in one line.
  data.AddFont("Big", std::string("fonts/") + kSansBoldFile, 12);
  data.AddFont("GUI.Default", std::string("fonts/") + kSansFile, 12);
  data.AddFont("GUI.Medium", std::string("fonts/") + kSansFile, 16);
}

}  // namespace datagen
