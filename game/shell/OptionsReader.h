// Reading options.dat: the elements of its "Options" root into the settings, by the layout of
// GameSettings.h. Every number is kept as the file holds it, narrowed to the setting's 32 bits,
// and a binding keeps the code read even when the input device cannot bind it: the file is
// written back as it was read. GameApp finds the file, parses it and keeps a damaged one
// aside; this reads what it parsed (the fuzz target reads it the same way).
//
// Depends on: engine/core/XML.h, GameSettings.h.
#pragma once

#include <cstdint>

#include "engine/core/XML.h"
#include "game/shell/GameSettings.h"

// A settings file holds a few dozen elements; a huge one is damage, and must not hold up start-up.
inline constexpr XMLLimits kOptionsFileLimits{1000, uint64_t(1) << 20};

// Visits the elements from the root's first child on in document order (the "Binding"
// elements inside "Controls" included) and takes each whose name is a setting's; later ones
// win.
void ReadOptions(const XMLElement& options, GameSettings& settings);
