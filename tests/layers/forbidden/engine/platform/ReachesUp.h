// A fixture for the layer check: the platform may not include the core above it.
#pragma once
#include "engine/core/Log.h"
