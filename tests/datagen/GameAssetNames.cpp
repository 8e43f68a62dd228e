/*
 * Builds the list of asset names the game looks up, each with its asset kind and a note of where
 * it is used. The list is a fixed table of literal names plus names expanded from patterns: the
 * HUD digits and the letters of two title words. GameFiles lists the files opened by path, and
 * AssetTypeText gives the group type text used in failure messages. The table is built once, and
 * each call to GameAssetNames copies it and then appends the expanded names.
 */
#include "datagen/GameAssetNames.h"

#include <set>

namespace datagen_test {

namespace {

using K = AssetKind;

// A function-local static, built at the first call and shared after that; callers get a reference,
// and GameAssetNames copies it before appending.
const std::vector<GameAssetName>& LiteralNames() {
  static const std::vector<GameAssetName> kNames = {
      // Fonts.
      {K::kFont, "Big", "frontend, play HUD texts"},
      {K::kFont, "GUI.Default", "shell GameApp, menu, play"},
      {K::kFont, "GUI.Medium", "load and save screens"},

      // Front end.
      {K::kSection, "Screen.Back", "menu, options, screen parts"},
      {K::kSection, "Scrollbar.Bar", "options slider"},
      {K::kSection, "GUI.CheckBox.Checked", "options check boxes"},
      {K::kSection, "GUI.CheckBox.Unchecked", "options check boxes"},
      {K::kSection, "Extro.Man", "end sequence"},
      {K::kSound, "Menu.Select", "menu, options, screen parts"},
      {K::kImage, "Sections.1", "title letters, doors and gates"},

      // Game play: cockpit, HUD, hand gun, sounds.
      {K::kMesh, "Cockpit", "play cockpit"},
      {K::kSection, "Compass", "play cockpit"},
      {K::kSection, "Ship.Health", "play cockpit"},
      {K::kSection, "Ship.Radar", "play cockpit"},
      {K::kSection, "Player.GUI.Health", "play on-foot HUD"},
      {K::kSection, "Crosshair", "play on-foot HUD"},
      {K::kImage, "PlayerGun", "play hand gun"},
      {K::kMesh, "Player.Gun", "play hand gun"},
      {K::kSound, "Ship.Laser", "play ship fire"},
      {K::kSound, "Gun.Laser", "play hand gun fire"},
      {K::kSound, "Elevator", "play lift"},
      {K::kSound, "ToggleSwitch", "play switch"},
      {K::kSound, "HealthKit", "play health station"},
      {K::kSound, "Door.Open", "play door"},
      {K::kSound, "Explosion.Small", "play hits, shots"},
      {K::kSound, "Explosion.Big.1", "play destruction"},
      {K::kSound, "Explosion.Big.2", "play destruction"},
      {K::kSound, "ShipExplode", "play ship destruction"},

      // In-game screens.
      {K::kSection, "Screen.Corner.LO", "screen frame"},
      {K::kSection, "Screen.Corner.RO", "screen frame"},
      {K::kSection, "Screen.Corner.LU", "screen frame"},
      {K::kSection, "Screen.Corner.RU", "screen frame"},
      {K::kSection, "Screen.Top", "screen frame"},
      {K::kSection, "Screen.Bottom", "screen frame"},
      {K::kSection, "Screen.Left", "screen frame"},
      {K::kSection, "Screen.Right", "screen frame"},
      {K::kSection, "Card.1", "cash machine, terminal"},
      {K::kSection, "Card.2", "terminal"},
      {K::kSection, "SoldOut", "shop"},
      {K::kSound, "Button", "shop, cash machine, terminal"},
      {K::kSound, "TypeLetter", "terminal"},
      {K::kSound, "WrongCode", "terminal"},
      {K::kMesh, "Diary", "log book, diary object"},

      // World drawing.
      {K::kSection, "Floor", "world floor"},
      {K::kImage, "Animated.1", "world animated blocks"},
      {K::kImage, "Explosion", "explosion sprites"},
      {K::kSection, "BlinkLight", "blinking light"},

      // World objects: meshes and the textures they are drawn with.
      {K::kMesh, "Card", "card"},
      {K::kMesh, "Card.2", "key card"},
      {K::kImage, "Cards.1", "cards"},
      {K::kMesh, "ATM", "cash machine"},
      {K::kMesh, "Terminal", "terminal"},
      {K::kMesh, "Terminal.Table", "table terminal"},
      {K::kMesh, "Disc", "disc"},
      {K::kMesh, "Shop", "shop"},
      {K::kImage, "Shop", "shop, cash machine, terminal"},
      {K::kMesh, "HealthStation", "health station"},
      {K::kImage, "HealthStation", "health station"},
      {K::kMesh, "Enemy.Base", "enemy base"},
      {K::kMesh, "Enemy.Guardian", "guardian"},
      {K::kMesh, "Enemy.Fighter", "fighter"},
      {K::kMesh, "Turret", "turret, enemy base"},
      {K::kImage, "Turret", "turrets, enemy base"},
      {K::kMesh, "Turret.Gun", "turret"},
      {K::kMesh, "CeilTurret", "ceiling turret"},
      {K::kMesh, "CeilTurret.Gun", "ceiling turret"},
      {K::kMesh, "Door", "door"},
      {K::kMesh, "Gate", "gate"},
      {K::kMesh, "Switch", "switch"},
      {K::kMesh, "Switch.Off", "switch"},
      {K::kImage, "Switch", "switch"},
      {K::kMesh, "Handle", "switch"},
      {K::kMesh, "LiftButton", "lift button"},
      {K::kImage, "LiftButton", "lift button"},
      {K::kMesh, "Light", "light"},
      {K::kMesh, "Light.Dark", "light"},
      {K::kImage, "Light", "light"},
      {K::kMesh, "LaserBot", "laser bot"},
      {K::kImage, "LaserBot", "laser bot"},
      {K::kMesh, "Jake", "Jake"},
      {K::kMesh, "Player.Box", "player on foot"},
      {K::kMesh, "Ship", "player ship"},
      {K::kImage, "PlayerShip", "player ship"},
      {K::kMesh, "Player.Shot", "shots"},
  };
  return kNames;
}

// The letters of the title word (menu, front and back layer "Title.X2") and of the game-over
// words (front layer only).
constexpr const char* kTitleWord = "ORBITANE";
// A letter may repeat within a word (the second word has E twice), so each word's letters pass
// through a set before any names are made.
constexpr const char* kGameOverWords = "GAMEOVER";

}  // namespace

// The result is the literal table followed by 33 generated names: ten digit sections, two meshes
// for each of the 8 distinct title letters, and one mesh for each of the 7 distinct letters of the
// second word.
std::vector<GameAssetName> GameAssetNames() {
  std::vector<GameAssetName> names = LiteralNames();
  // The char loop runs from '0' to '9', giving Player.GUI.0 through Player.GUI.9.
  for (char digit = '0'; digit <= '9'; ++digit)
    names.push_back({K::kSection, std::string("Player.GUI.") + digit, "play on-foot HUD digits"});
  // The set drops repeats and sorts the letters, so the generated names come out in alphabetical
  // order, not word order.
  std::set<char> titleLetters;
  for (const char* letter = kTitleWord; *letter != '\0'; ++letter) titleLetters.insert(*letter);
  for (char letter : titleLetters) {
    // Each title letter needs a plain mesh and one with the suffix 2, for example Title.O and
    // Title.O2.
    names.push_back({K::kMesh, std::string("Title.") + letter, "menu title"});
    names.push_back({K::kMesh, std::string("Title.") + letter + "2", "menu title"});
  }
  std::set<char> overLetters;
  for (const char* letter = kGameOverWords; *letter != '\0'; ++letter) overLetters.insert(*letter);
  // Letters both words share (A, E, O, R) give names already added for the title; they appear
  // again with the game-over note, so the lookup test checks them twice.
  for (char letter : overLetters) names.push_back({K::kMesh, std::string("Title.") + letter, "game over"});
  return names;
}

// Paths are relative to the program folder and use forward slashes.
std::vector<std::string> GameFiles() {
  return {"images/splash800x600.png", "data/items.xml", "options.dat", "data/Title.ogg",
          "data/Outside.ogg",         "data/WORLD.dat", "data/ALPHA.dat",
          "data/BETA.dat",            "data/DELTA.dat", "data/EPSILON.dat"};
}

// Gives the asset project's group type for a kind, printed before each missing name in failure
// messages.
const char* AssetTypeText(AssetKind kind) {
  switch (kind) {
    case K::kImage: return "Image";
    case K::kSection: return "ImageSection";
    case K::kFont: return "Font";
    case K::kSound: return "Sound";
    case K::kMesh: return "Mesh";
  }
  // Reached only by a value outside the five enumerators, which gets an empty text.
  return "";
}

}  // namespace datagen_test
