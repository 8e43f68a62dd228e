// The turning and the right vector of a pose kept as an up vector and a view direction, one
// piece of math for the camera and every positioned object.
#pragma once

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"

namespace orientation {

// normalise(up x direction) x factor; a zero cross product stays zero (Normalize leaves it).
inline Vec3 Right(const Vec3& up, const Vec3& direction, float factor) {
  return up.Cross(direction).Normalized() * factor;
}

// Turns up and direction about `axis` (as given, not normalised) by degrees; both come out
// normalised.
inline void Turn(const Vec3& axis, float degrees, Vec3& up, Vec3& direction) {
  const matrix4 rotation = matrix4::RotationAxis(axis, degrees * kDegreesToRadians);
  rotation.TransformPointInPlace(up);
  rotation.TransformPointInPlace(direction);
  up.Normalize();
  direction.Normalize();
}

}  // namespace orientation
