// The data set's asset groups, in the order the generator runs them. Later groups may use
// images and fonts that earlier ones made.
#pragma once

#include "tools/datagen/DataSet.h"

namespace datagen {

void GenerateFonts(DataSet& data);     // fonts/ and the Font assets
void GenerateSplash(DataSet& data);    // images/splash800x600.png
void GenerateGuiSkin(DataSet& data);   // images/gui.png and the GUI's sections
void GenerateMusic(DataSet& data);     // data/*.ogg
void GenerateItems(DataSet& data);     // data/items.xml
void GenerateOptions(DataSet& data);   // the default options.dat
void GenerateObjects(DataSet& data);   // the game objects' meshes, textures, sprites and sounds
void GenerateShops(DataSet& data);   // the in-game screens' frame, card, sold-out stamp, item pictures, click
void GenerateTerminal(DataSet& data);  // the terminal's other card, key click and wrong-code buzz
void GenerateWorld(DataSet& data);     // block textures, "Floor", "Animated.1", data/TESTWORLD.dat
void GenerateCockpit(DataSet& data);   // the cockpit, radar, compass, hand gun and on-foot HUD
void GenerateOutdoorWorld(DataSet& data);   // data/WORLD.dat, outdoors
void GenerateStationWorlds(DataSet& data);  // the station's worlds
void GenerateMenu(DataSet& data);      // the title letters, "Screen.Back", option controls, menu sound
void GenerateSequences(DataSet& data); // "Extro.Man" of the end sequence

inline constexpr GroupGenerator kGroups[] = {
    GenerateFonts, GenerateSplash, GenerateGuiSkin, GenerateMusic, GenerateItems, GenerateOptions,
    GenerateObjects, GenerateShops, GenerateTerminal, GenerateWorld, GenerateOutdoorWorld, GenerateStationWorlds, GenerateCockpit,
    GenerateMenu, GenerateSequences,
};

// A walker's eyes stand 0.6 above its feet, and what it uses is picked only while the eyes are
// within the object's reach of the object's own point (0.4 for switches and health stations,
// 0.6 for lift buttons). Those three keep their point at this height above the floor they stand
// on, and their meshes reach from the floor (this far below the point) up past the eyes: the
// walker's box, only 0.4 high, meets them, so they stop the walk with the eyes close in front of
// them, looking straight at them.
inline constexpr float kEyeLevel = 0.6f;

// The top of the data set's tables, where cards, log books and discs lie: a little more than
// half the eyes' height, so that one standing at a table looks down onto what lies on it.
inline constexpr float kTableHeight = 0.3f;

// The TrueType files the fonts are made from (Debian's fonts-dejavu-core).
inline constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kSansFile = "DejaVuSans.ttf";
inline constexpr const char* kSansBoldFile = "DejaVuSans-Bold.ttf";

}  // namespace datagen
