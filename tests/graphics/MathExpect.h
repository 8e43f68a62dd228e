// Near-equality checks for the 3D math tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"

// Lets gtest and Near print vectors in failure messages.
inline std::ostream& operator<<(std::ostream& out, const Vec3& v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Passes when each component differs by at most tolerance; the failure message shows both vectors.
inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(const matrix4& actual, const matrix4& expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    // Written as a negated <= so a NaN element fails, since any comparison with NaN is false.
    if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
      return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i] << ", expected "
                                           << expected.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}
