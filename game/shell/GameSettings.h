// GameSettings: the player's settings, and the layout of their file options.dat.
//
// The one home of each setting's name, its place in the file, its default and its range.
// GameApp holds one GameSettings and reads and writes options.dat by the table below; the
// data-set generator (tools/datagen) writes the first options.dat by the same table, so a
// new setting is added here once and both follow.
//
// Header only and plain: it needs no engine object, which is what lets the generator use it.
// Game states reach the running game's settings through GameContext (GameContext.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/interfaces/ScanCodes.h"

// Indexes of GameSettings::bindings, the order options.dat writes them in.
enum BindingAction : int32_t {
  kBindLeft = 0,
  kBindRight,
  kBindUp,
  kBindDown,
  kBindAdvance,
  kBindLand,
  kBindFire,
  kBindQuickSave,
  kBindQuickLoad,
  kBindingCount
};

struct DefaultBinding {
  const char* action;  // the Action attribute in options.dat
  int32_t code;
};

// In action order.
inline constexpr DefaultBinding kDefaultBindings[kBindingCount] = {
    {"Left", kKeyA},
    {"Right", kKeyD},
    {"Up", kKeyW},
    {"Down", kKeyS},
    {"Advance", kKeyMouseButton2},
    {"Land", kKeyX},
    {"Fire", kKeyMouseButton1},
    {"QuickSave", kKeyF2},
    {"QuickLoad", kKeyF4},
};

struct GameSettings {
  int32_t bindings[kBindingCount] = {
      kDefaultBindings[kBindLeft].code,      kDefaultBindings[kBindRight].code,
      kDefaultBindings[kBindUp].code,        kDefaultBindings[kBindDown].code,
      kDefaultBindings[kBindAdvance].code,   kDefaultBindings[kBindLand].code,
      kDefaultBindings[kBindFire].code,      kDefaultBindings[kBindQuickSave].code,
      kDefaultBindings[kBindQuickLoad].code,
  };
  int32_t MouseSensitivityWalkX = 100;
  int32_t MouseSensitivityWalkY = 100;
  int32_t MouseSensitivityFlightX = 100;
  int32_t MouseSensitivityFlightY = 100;
  int32_t FXVolume = 100;
  int32_t MusicVolume = 50;
  bool InvertMouse = false;
  bool InvertMouseWalk = false;
  bool MouseAcceleration = true;
  int32_t MouseDeadzone = 10;  // not kept in options.dat
  bool Fullscreen = true;
  bool VSync = true;
};

// ---------------------------------------------------------------- options.dat
// <Options> holds one element per field below, in this order, then <Controls> with one
// <Binding Action="..."> per action in action order, its text the code.
// Every number is kept as the file holds it, read as a 32-bit integer (a number written
// unsigned from a negative value reads back as that value): whoever computes with a setting
// guards its own arithmetic, and a value a control cannot show is shown as near as it can.
enum class SettingFormat {
  kUnsigned,  // a number written unsigned
  kSigned,    // a number written signed
  kFlag,      // "1" / "0"; read: any number but 0 is on
  kYesNo,     // "Yes" / "No"; read: only the exact other word changes it from `otherText`
};

struct SettingField {
  const char* name;
  SettingFormat format;
  int32_t GameSettings::*number;  // kUnsigned and kSigned
  bool GameSettings::*flag;       // kFlag and kYesNo
  bool otherText;  // kYesNo: the value of any text but "Yes" and "No"
};

inline constexpr SettingField kSettingFields[] = {
    {"FXVolume", SettingFormat::kUnsigned, &GameSettings::FXVolume, nullptr, false},
    {"MusicVolume", SettingFormat::kUnsigned, &GameSettings::MusicVolume, nullptr, false},
    {"MouseSensitivityWalkX", SettingFormat::kSigned, &GameSettings::MouseSensitivityWalkX, nullptr, false},
    {"MouseSensitivityWalkY", SettingFormat::kSigned, &GameSettings::MouseSensitivityWalkY, nullptr, false},
    {"MouseSensitivityFlightX", SettingFormat::kSigned, &GameSettings::MouseSensitivityFlightX, nullptr, false},
    {"MouseSensitivityFlightY", SettingFormat::kSigned, &GameSettings::MouseSensitivityFlightY, nullptr, false},
    {"InvertMouse", SettingFormat::kFlag, nullptr, &GameSettings::InvertMouse, false},
    {"InvertMouseWalk", SettingFormat::kFlag, nullptr, &GameSettings::InvertMouseWalk, false},
    {"MouseAcceleration", SettingFormat::kFlag, nullptr, &GameSettings::MouseAcceleration, false},
    // A misspelt word means windowed, but keeps vertical sync: the safe side of each.
    {"Fullscreen", SettingFormat::kYesNo, nullptr, &GameSettings::Fullscreen, false},
    {"VSync", SettingFormat::kYesNo, nullptr, &GameSettings::VSync, true},
};

inline constexpr const char* kOptionsElement = "Options";
inline constexpr const char* kControlsElement = "Controls";
inline constexpr const char* kBindingElement = "Binding";
inline constexpr const char* kBindingActionAttribute = "Action";

// The element text of a field as options.dat holds it.
inline std::string SettingText(const GameSettings& settings, const SettingField& field) {
  switch (field.format) {
    case SettingFormat::kUnsigned:
      return std::to_string(static_cast<uint32_t>(settings.*field.number));
    case SettingFormat::kSigned:
      return std::to_string(settings.*field.number);
    case SettingFormat::kFlag:
      return settings.*field.flag ? "1" : "0";
    case SettingFormat::kYesNo:
      return settings.*field.flag ? "Yes" : "No";
  }
  return "";
}

inline std::string BindingText(int32_t code) { return std::to_string(static_cast<uint32_t>(code)); }
