// Spline: a list of points with two control points each, as the asset project describes
// camera and object paths.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Vec3.h"

class XMLElement;

struct SplinePoint {
  Vec3 p;
  Vec3 c1;
  Vec3 c2;
  uint8_t autoDirection = 0;  // C2 is turned onto the line from C1 through P
  uint8_t autoDistance = 0;   // C2 takes C1's distance from P
};

class Spline {
 public:
  // Empties the list first. False for a null element or one not named exactly "Spline".
  bool LoadFromXML(const XMLElement* element);
  // Applies the auto-control flags, then inserts at `index` when it is a valid position
  // (returning it) or appends (returning the new last index).
  int32_t AddPoint(const SplinePoint& point, int32_t index);

  const std::vector<SplinePoint>& Points() const { return points_; }
  std::vector<SplinePoint>& Points() { return points_; }

  uint8_t made = 1;

 private:
  std::vector<SplinePoint> points_;
  std::vector<SplinePoint> unused_;  // a second list that nothing fills
};
