// Box movement and collision: the blocking and contact rules by object type, the box tests
// against blocks, objects and the height range, the floor height queries, and MoveObject,
// which steps a box through the world 0.1 units at a time and bounces it off what it meets.
//
// Walking (tile edges, fences, doors) is WorldWalk.cpp; the per-frame update WorldUpdate.cpp.
#include <array>
#include <cmath>
#include <initializer_list>

#include "engine/core/Log.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/MoveSteps.h"
#include "game/world/ObjectFactory.h"
#include "game/world/SectorRange.h"
#include "game/world/World.h"
#include "game/world/WorldReach.h"

namespace {

// ---------------------------------------------------------------- rule tables

// Kinds as bits of a rule word; index = the first kind.
struct TypeRules {
  std::array<uint32_t, World::kRuleWordBits> seconds{};
};
static_assert(kLastObjectType < World::kRuleWordBits, "every object kind needs a bit of the rule words");

constexpr uint32_t Kinds(std::initializer_list<ObjectType> kinds) {
  uint32_t word = 0;
  for (ObjectType kind : kinds) word |= 1u << kind;
  return word;
}

// Mover -> the kinds that stop it.
constexpr TypeRules MakeBlockingRules() {
  TypeRules rules;
  rules.seconds[kObjectPlayer] = Kinds({kObjectDoor, kObjectATM, kObjectLiftButton, kObjectTerminal, kObjectTurret,
                                        kObjectDeco, kObjectJake, kObjectCeilingTurret, kObjectShield, kObjectSwitch,
                                        kObjectHealthStation});
  rules.seconds[kObjectPlayerShip] = Kinds({kObjectDoor, kObjectGuardian, kObjectTurret, kObjectEnemyBase,
                                            kObjectDeco, kObjectJake, kObjectGate, kObjectCeilingTurret,
                                            kObjectShield, kObjectSwitch});
  rules.seconds[kObjectJake] = Kinds({kObjectPlayer});
  return rules;
}

// First kind -> second kinds, as written; ContactTypes tests both orders.
constexpr TypeRules MakeContactRules() {
  TypeRules rules;
  constexpr uint32_t kMetOnTheWay = Kinds({kObjectGuardian, kObjectTrigger, kObjectFighter});
  rules.seconds[kObjectPlayer] = kMetOnTheWay;
  rules.seconds[kObjectPlayerShip] = kMetOnTheWay;
  rules.seconds[kObjectPlayerShot] = Kinds({kObjectDoor, kObjectGuardian, kObjectTurret, kObjectEnemyBase,
                                            kObjectDeco, kObjectGate, kObjectFighter, kObjectLaserBot,
                                            kObjectCeilingTurret});
  rules.seconds[kObjectEnemyShot] = Kinds({kObjectPlayer, kObjectPlayerShip, kObjectDoor, kObjectTurret,
                                           kObjectDeco, kObjectCeilingTurret});
  return rules;
}

constexpr TypeRules kBlockingRules = MakeBlockingRules();
constexpr TypeRules kContactRules = MakeContactRules();

bool IsRuleKind(int32_t type) { return type >= 0 && type < World::kRuleWordBits; }

// Whether objects stop a mover of this kind at all.
bool CanBeStopped(int32_t mover) { return IsRuleKind(mover) && kBlockingRules.seconds[static_cast<size_t>(mover)] != 0; }

bool InTable(const TypeRules& rules, int32_t first, int32_t second) {
  if (!IsRuleKind(first) || !IsRuleKind(second)) return false;
  return (rules.seconds[static_cast<size_t>(first)] & (1u << second)) != 0;
}

bool BoxIsNumber(const BoundingBox& box) {
  const Vec3& lo = box.GetMin();
  const Vec3& hi = box.GetMax();
  return !std::isnan(lo.x) && !std::isnan(lo.y) && !std::isnan(lo.z) && !std::isnan(hi.x) && !std::isnan(hi.y) &&
         !std::isnan(hi.z);
}

// The surface of the block nearest `point` among the walkable blocks of its tile, the difference
// point.z - surface being at least `lowest`; `fallback` when none qualifies.
float NearestSurface(const World& world, const Vec3& point, float lowest) {
  const TilePos tile = WorldToTilePos(point);
  if (!world.FindSector(tile.sectorX, tile.sectorY)) return 0.0f;
  const Vec3 local = point - sectorrange::TileOrigin(tile);
  bool found = false;
  float best = 0.0f;
  float bestGap = 0.0f;
  for (const Block& block : world.TileAt(tile).blocks) {
    if (block.flags & kBlockNotWalkable) continue;
    const float height = block.SurfaceHeightAt(local);
    const float gap = point.z - height;
    if (!(gap >= lowest)) continue;
    if (!found || std::fabs(gap) < bestGap) {
      found = true;
      best = height;
      bestGap = std::fabs(gap);
    }
  }
  return found ? best : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- rules

bool World::ContactTypes(int32_t a, int32_t b) { return InTable(kContactRules, a, b) || InTable(kContactRules, b, a); }

bool World::BlockingTypes(int32_t mover, int32_t other) { return InTable(kBlockingRules, mover, other); }

bool World::ContactRule(const GameObject& a, const GameObject& b) { return ContactTypes(a.type, b.type); }

bool World::BlockingRule(const GameObject& mover, const GameObject& other) {
  return BlockingTypes(mover.type, other.type);
}

bool World::IsBoxSolidShape(int32_t shape) { return (shape >= 0 && shape <= 13) || shape == kShapeSectorWall; }

// ---------------------------------------------------------------- box tests

bool World::ObjectsBlock(GameObject* mover, const BoundingBox& box) {
  if (!mover) return false;
  if (!CanBeStopped(mover->type)) {
    return false;  // nothing stops this kind of mover
  }
  const TilePos home = WorldToTilePos(mover->GetPosition());
  for (int64_t i = -1; i <= 1; ++i) {
    for (int64_t j = -1; j <= 1; ++j) {
      const int64_t sx = home.sectorX + i;
      const int64_t sy = home.sectorY + j;
      if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) continue;
      Sector* sector = FindSector(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      if (!sector) continue;
      // By index: the contact hook may add objects (they wait while a walk is open) but the
      // list is never reshaped under this loop.
      for (size_t k = 0; k < sector->objects.size(); ++k) {
        GameObject* other = sector->objects[k];
        if (!other || other == mover || !BlockingRule(*mover, *other)) continue;
        if (!box.Intersects(other->GetCollisionBox())) continue;
        RaiseContact(mover, other);
        return true;
      }
    }
  }
  return false;
}

bool World::BoxCollides(GameObject* mover, const BoundingBox& box) {
  if (ObjectsBlock(mover, box)) return true;
  // A box that is not a number has no place in the world: it stops, it does not pass.
  if (!BoxIsNumber(box)) return true;
  if (box.GetMax().z >= kWorldCeilingZ || box.GetMin().z <= kWorldFloorZ) return true;
  const float boxBottom = box.GetMin().z;
  const float boxTop = box.GetMax().z;
  const bool solid = sectorrange::VisitTiles(sectors_, WorldToTilePos(box.GetMin()), WorldToTilePos(box.GetMax()),
                                             [&](const Sector&, const TilePos&, const Tile& tile) {
                                               for (const Block& block : tile.blocks) {
                                                 if (!IsBoxSolidShape(block.shape)) continue;
                                                 if (boxBottom < block.top && boxTop > block.bottom) return true;
                                               }
                                               return false;
                                             });
  // Beyond the reach nothing could be seen from where the mover stood: it is the world's edge.
  return solid || !IsWithinWorldReach(box.GetMin()) || !IsWithinWorldReach(box.GetMax());
}

// ---------------------------------------------------------------- floor heights

float World::FloorHeightUnder(const GameObject& object) const {
  return NearestSurface(*this, object.GetPosition(), -0.5f);
}

float World::FloorHeightAt(const Vec3& point) const { return NearestSurface(*this, point, -INFINITY); }

// ---------------------------------------------------------------- movement

namespace {

// The state of one MoveObject call: the integer step positions reached and aimed at per axis.
struct AxisSteps {
  int32_t current;
  int32_t target;
};

}  // namespace

bool World::MoveObject(GameObject* object, const Vec3& displacement) {
  using namespace movesteps;
  if (!object) return false;
  if (!IsFinite(displacement) || !IsFinite(object->GetPosition())) return false;
  ForgetObjectBounds();

  const Vec3 start = object->GetPosition();
  AxisSteps x{StepIndex(start.x), StepIndex(start.x + displacement.x)};
  AxisSteps y{StepIndex(start.y), StepIndex(start.y + displacement.y)};
  AxisSteps z{StepIndex(start.z), StepIndex(start.z + displacement.z)};
  // The box is measured when the first step needs it: most moves of a frame stay inside one
  // 0.1 cell and take no step at all.
  BoundingBox box;
  bool boxKnown = false;
  auto currentBox = [&]() -> BoundingBox& {
    if (!boxKnown) {
      box = object->GetBounds();
      boxKnown = true;
    }
    return box;
  };
  bool blocked = false;
  Vec3 rest = displacement;

  auto sendBlocked = [&]() {
    Vec3 a;
    Vec3 b;
    object->HandleEvent(kMessageBlocked, a, b, nullptr);
    blocked = true;
  };
  // One step along x or y; false when the axis has nothing left to do.
  auto stepFlat = [&](AxisSteps& axis, float Vec3::*component) {
    if (axis.current == axis.target) {
      Vec3 move;
      move.*component = rest.*component;
      object->Move(move);
      rest.*component = 0.0f;
      return;
    }
    const bool forward = axis.current < axis.target;
    Vec3 offset;
    offset.*component = forward ? kStep : -kStep;
    BoundingBox trial = currentBox();
    trial.Translate(offset);
    if (BoxCollides(object, trial)) {
      // Bounce: what is left of the move, and the speed, turn away from the motion at 70%.
      const float restLeft = 0.7f * std::fabs(rest.*component);
      const float speedLeft = 0.7f * std::fabs(object->velocity.*component);
      rest.*component = forward ? -restLeft : restLeft;
      object->velocity.*component = forward ? -speedLeft : speedLeft;
      sendBlocked();
      axis.target = StepIndex(object->GetPosition().*component + rest.*component);
      return;
    }
    object->Move(offset);
    rest.*component -= offset.*component;
    axis.current += forward ? 1 : -1;
    box = trial;
  };

  int steps = 0;
  bool capped = false;
  for (;;) {
    if (++steps > kMaxStepsPerMove) {
      capped = true;
      break;
    }
    if (x.current == x.target && y.current == y.target && z.current == z.target) break;
    stepFlat(x, &Vec3::x);
    stepFlat(y, &Vec3::y);
    if (z.current == z.target) {
      object->Move(Vec3(0.0f, 0.0f, rest.z));
      rest.z = 0.0f;
      continue;
    }
    const bool up = z.current < z.target;
    BoundingBox trial = currentBox();
    trial.Translate(Vec3(0.0f, 0.0f, up ? kStep : -kStep));
    if (BoxCollides(object, trial)) {
      rest.z = 0.0f;
      object->velocity.z = 0.0f;
      // The vertical motion ends where the steps have brought it.
      z.target = z.current;
      sendBlocked();
    } else {
      object->Move(Vec3(0.0f, 0.0f, up ? kStep : -kStep));
      rest.z -= up ? kStep : -kStep;
      z.current += up ? 1 : -1;
      box = trial;
    }
  }

  if (capped) {
    // The rest of an overlong move is dropped rather than jumped over unchecked.
    return false;
  }
  // Without a rest to take back, the final test matters only for the contact it may raise, and
  // only movers that objects can stop raise one.
  const bool restless = rest.x == 0.0f && rest.y == 0.0f && rest.z == 0.0f;
  if (restless && !CanBeStopped(object->type)) return !blocked;
  object->Move(rest);
  if (BoxCollides(object, object->GetBounds())) object->Move(-rest);
  return !blocked;
}
