// The renderer's viewport record: the pixel rectangle drawn into and the depth range mapped onto
// it. The renderer reports its current viewport in this form, takes it back unchanged, and the
// camera and the frustum keep one.
#pragma once

#include <cstdint>

struct Viewport {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};
