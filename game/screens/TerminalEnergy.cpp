// Generator check and tank readings of the terminals.
#include "game/screens/TerminalEnergy.h"

namespace terminal_energy {

bool GeneratorsRunning(const std::string& location, const ParamMap& storyVariables) {
  const char* prefix = nullptr;
  if (location == "Alpha Sector") prefix = "Generator.";
  else if (location == "Beta Sector") prefix = "BetaGenerator.";
  else return true;
  // Added in 64 bits: three huge values must not wrap round to 3.
  int64_t sum = 0;
  for (int n = 1; n <= 3; ++n) sum += ParamMap::GetInt(storyVariables, prefix + std::to_string(n));
  return sum == 3;
}

std::array<int32_t, kSectorCount> TankValues(const ParamMap& storyVariables) {
  std::array<int32_t, kSectorCount> values{};
  for (size_t k = 0; k < kTankSectors.size(); ++k) {
    const TankSector& sector = kTankSectors[k];
    int32_t empty = 0;
    for (int32_t n = sector.firstTank; n <= sector.lastTank; ++n)
      if (ParamMap::GetInt(storyVariables, "Tank" + std::to_string(n)) == 0) ++empty;
    values[k] = empty * kFullTank / (sector.lastTank - sector.firstTank + 1);
  }
  return values;
}

}  // namespace terminal_energy
