// Where a pose can be used: the reach of the world's coordinates, and the poses an object can
// be placed in and seen from.
//
// Coordinates are floats. Far out a float no longer tells a point one unit ahead from the
// point itself: the direction an object is given as "position + direction" comes out as
// nothing, its look-at matrix has no inverse and nothing can be drawn from it. kWorldReach
// bounds every coordinate well inside that (a float there still resolves an eighth of a unit,
// so a unit direction keeps its way within a few degrees), and lies beyond every tile the
// editor lets a door lead to.
//
// A pose is usable when the object it is given to (PositionedObject::SetLookAt(position,
// position + direction, up), as play and the savegame place objects) ends up with a unit
// direction and a unit up that stand apart: an up vector within a few degrees of the direction
// leaves no right-hand axis once a far position has rounded the direction.
//
// Depends on engine/graphics (vectors, the positioned object).
#pragma once

#include "engine/graphics/Vec3.h"

// 2^20 units (65536 sectors) from the origin along each axis.
inline constexpr float kWorldReach = 1048576.0f;

// Finite, and no coordinate further than kWorldReach from the origin.
bool IsWithinWorldReach(const Vec3& position);

// Whether an object placed with this position, direction (any length) and up vector can be
// moved and seen from: the position within reach; the direction and up normalise to unit
// vectors as the object holds them; the angle between them is at least about 14 degrees.
bool IsUsablePose(const Vec3& position, const Vec3& direction, const Vec3& up);
