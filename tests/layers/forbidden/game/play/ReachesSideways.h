// A fixture for the layer check: game folders side by side may not include each other nor the
// program's folder on top of them, and game code includes no operating-system headers.
#pragma once
#include "game/frontend/Menu.h"
#include "game/program/ProgramSaveGames.h"
#include <unistd.h>

class Widget;  // engine/gui lies below game play: allowed
