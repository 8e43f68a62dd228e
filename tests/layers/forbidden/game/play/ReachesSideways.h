// A fixture for the layer check: game folders side by side may not include each other.
#pragma once
#include "game/frontend/Menu.h"
