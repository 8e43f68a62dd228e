// A fixture for the layer check: game folders side by side may not include each other, and
// game code includes no operating-system headers.
#pragma once
#include "game/frontend/Menu.h"
#include <unistd.h>

class Widget;  // engine/gui lies below game play: allowed
