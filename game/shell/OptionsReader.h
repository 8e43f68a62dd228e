// Reading options.dat: the elements of its "Options" root into the settings, by the layout of
// GameSettings.h. The file is outside data: every number is clamped to its field's range, and
// a binding the input device refuses keeps its default. GameApp finds the file, parses it and
// keeps a damaged one aside; this reads what it parsed (the fuzz target reads it the same way).
//
// Depends on: engine/core/XML.h, engine/interfaces/IInput.h (bindable codes), GameSettings.h.
#pragma once

#include <cstdint>

#include "engine/core/XML.h"
#include "game/shell/GameSettings.h"

class IInput;

// A settings file holds a few dozen elements; a huge one is damage, and must not hold up start-up.
inline constexpr XMLLimits kOptionsFileLimits{1000, uint64_t(1) << 20};

// Visits the elements from the root's first child on in document order (the "Binding"
// elements inside "Controls" included) and takes each whose name is a setting's; later ones
// win. With an input device, a binding code it cannot bind logs one warning and is skipped.
void ReadOptions(const XMLElement& options, GameSettings& settings, IInput* input);
