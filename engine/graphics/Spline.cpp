// Spline points from the asset project.
#include "engine/graphics/Spline.h"

#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"

namespace {

float FloatAttribute(const XMLElement& element, const char* name) {
  return static_cast<float>(StringToFloat(element.Attribute(name)));
}

// A point that coincides with its reference gives no direction: the vector stays zero
// rather than dividing by its length of zero.
Vec3 UnitOrZero(const Vec3& v) {
  const float length = v.Length();
  // The negated test also returns zero for a NaN length.
  if (!(length > 0.0f)) return Vec3();
  return v / length;
}

}  // namespace

bool Spline::LoadFromXML(const XMLElement* element) {
  points_.clear();
  // The list is cleared before this check, so a failed load leaves it empty.
  if (element == nullptr || element->Name() != "Spline") return false;
  for (const XMLElement* child : element->Children()) {
    // Other children are skipped; all three points get z = 0.
    if (child->Name() != "Point") continue;
    SplinePoint point;
    point.p = Vec3(FloatAttribute(*child, "X"), FloatAttribute(*child, "Y"), 0.0f);
    point.c1 = Vec3(FloatAttribute(*child, "ControlX1"), FloatAttribute(*child, "ControlY1"), 0.0f);
    point.c2 = Vec3(FloatAttribute(*child, "ControlX2"), FloatAttribute(*child, "ControlY2"), 0.0f);
    // Both flags are set, so AddPoint rebuilds c2 from p and c1.
    point.autoDirection = 1;
    point.autoDistance = 1;
    AddPoint(point, -1);
  }
  return true;
}

int32_t Spline::AddPoint(const SplinePoint& input, int32_t index) {
  SplinePoint point = input;
  // Example: p (0,0), c1 (-2,0), c2 (0,5): the direction step gives c2 = (5,0), then the distance
  // step gives (2,0), mirroring c1.
  if (point.autoDirection) {
    const float distance = (point.c2 - point.p).Length();
    point.c2 = point.p + UnitOrZero(point.p - point.c1) * distance;
  }
  if (point.autoDistance) {
    const float distance = (point.p - point.c1).Length();
    point.c2 = point.p + UnitOrZero(point.c2 - point.p) * distance;
  }
  // A negative index, or one equal to or past the size, appends instead.
  if (index >= 0 && static_cast<size_t>(index) < points_.size()) {
    points_.insert(points_.begin() + index, point);
    return index;
  }
  points_.push_back(point);
  return static_cast<int32_t>(points_.size()) - 1;
}
