// The energy readings the terminals show: whether a sector's three generators run, and how
// full the energy tanks of the five sectors are. Both read story variables only.
//
// Depends on: engine/core/ParamMap.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/ParamMap.h"

namespace terminal_energy {

inline constexpr int32_t kSectorCount = 5;
inline constexpr int32_t kFullTank = 16;

// Alpha, Beta, Gamma, Delta, Epsilon: the tank numbers first to last of each sector.
struct TankSector {
  const char* name;
  int32_t firstTank;
  int32_t lastTank;
};
inline constexpr std::array<TankSector, kSectorCount> kTankSectors = {{
    {"Alpha", 1, 4},
    {"Beta", 5, 11},
    {"Gamma", 12, 14},
    {"Delta", 15, 31},
    {"Epsilon", 32, 36},
}};

// False only in "Alpha Sector" and "Beta Sector" (exact texts) when that sector's three
// generator variables do not add up to exactly 3; every other location has no check.
bool GeneratorsRunning(const std::string& location, const ParamMap& storyVariables);

// Per sector 0 to 16: the share of its tanks whose "Tank<n>" variable reads 0.
std::array<int32_t, kSectorCount> TankValues(const ParamMap& storyVariables);

}  // namespace terminal_energy
