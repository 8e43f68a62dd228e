// How many times anything in this test program, the renderer plug-in included, has read pixels
// back from GL. The program defines glReadPixels itself and exports it (tests/CMakeLists.txt),
// so the plug-in's calls bind here before the GL library's, and each is passed on to it.
#pragma once

#include <cstdint>

int64_t ReadBacksSoFar();
