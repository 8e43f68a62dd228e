#include "game/world/WorldReach.h"

#include <cmath>

#include "engine/graphics/PositionedObject.h"

namespace {

// The sine of the smallest angle between direction and up: a far position rounds each
// component of the direction by up to 1/16 (about 0.11 in all), which must not bring it onto
// the up vector's line.
constexpr float kMinimumSine = 0.25f;

bool IsUnit(const Vec3& v) {
  const float length = v.Length();
  return std::isfinite(length) && std::fabs(length - 1.0f) < 1e-3f;
}

}  // namespace

bool IsWithinWorldReach(const Vec3& p) {
  // Written so that a NaN fails every comparison and is refused.
  return std::fabs(p.x) <= kWorldReach && std::fabs(p.y) <= kWorldReach && std::fabs(p.z) <= kWorldReach;
}

bool IsUsablePose(const Vec3& position, const Vec3& direction, const Vec3& up) {
  if (!IsWithinWorldReach(position)) return false;
  PositionedObject placed;
  placed.SetLookAt(position, position + direction, up);
  const Vec3 d = placed.GetDirection();
  const Vec3 u = placed.GetUp();
  if (!IsUnit(d) || !IsUnit(u)) return false;
  return d.Cross(u).Length() >= kMinimumSine;
}
