// Shared numbers of the world's box movement and walking: the 0.1-unit grid the movers step
// along, the cap on steps per call, the height range, and the saturating conversion from a
// coordinate to its step index. Used by WorldMovement.cpp and WorldWalk.cpp only.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/graphics/Vec3.h"

namespace movesteps {

// Movers advance 0.1 units per step on each axis.
inline constexpr float kStep = 0.1f;
inline constexpr float kStepsPerUnit = 10.0f;
// One call moves at most this many steps in all (1000 steps: 100 units, far more than any
// object covers in a frame); the rest of a longer move is dropped.
inline constexpr int kMaxStepsPerMove = 1000;
// Useful heights lie strictly between the world's floor and ceiling planes.
inline constexpr float kFloorZ = -20.0f;
inline constexpr float kCeilingZ = 20.0f;

// coordinate x 10 truncated toward zero, saturated to +-2^30 so that a far or absurd coordinate
// never converts out of range (a non-finite one gives 0; callers refuse those beforehand).
inline int32_t StepIndex(float coordinate) {
  constexpr float kLimit = 1073741824.0f;
  // The product is rounded to float first, as the step grid has always been computed.
  const float scaled = coordinate * kStepsPerUnit;
  if (!(scaled == scaled)) return 0;
  if (scaled >= kLimit) return static_cast<int32_t>(kLimit);
  if (scaled <= -kLimit) return -static_cast<int32_t>(kLimit);
  return static_cast<int32_t>(scaled);
}

inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace movesteps
