// The per-frame world update: the animation clock, fixed physics steps of kPhysicsStep for the
// free objects and the objects of the 5 x 5 sectors around the centre of play, the removal of
// flagged objects, the contact pass over the whole world, and re-homing objects into the sector
// under them.
//
// Every pass walks the containers inside a World::WalkScope, so objects that objects or the
// game's callbacks add, take out or remove meanwhile wait until the pass has finished.
#include <cmath>

#include "engine/core/Log.h"
#include "game/world/GameObject.h"
#include "game/world/World.h"

namespace {

// Float sums of steps miss a boundary by a few billionths of a second.
constexpr float kStepRoundingResidue = 1.0e-6f;

// One object's turn in an update pass: removed when flagged, else updated or integrated.
void StepObject(World& world, GameObject& object, float seconds, bool integrate) {
  if (object.removeFlag) {
    world.RemoveObject(&object);
  } else if (integrate) {
    object.Integrate(world);
  } else {
    object.Update(world, seconds);
  }
}

// The sector (centre + offset) when such a sector number exists and the sector does.
Sector* SectorAround(World& world, const TilePos& centre, int32_t dx, int32_t dy) {
  const int64_t sx = static_cast<int64_t>(centre.sectorX) + dx;
  const int64_t sy = static_cast<int64_t>(centre.sectorY) + dy;
  if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) return nullptr;
  return world.FindSector(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
}

// The passes of one piece of time: Update for every object; Integrate too when the piece
// completes a step.
void RunPasses(World& world, const TilePos& centre, float seconds, bool fullStep) {
  world.ForEachFreeObject([&](GameObject& object) { StepObject(world, object, seconds, false); });
  if (fullStep) world.ForEachFreeObject([&](GameObject& object) { StepObject(world, object, seconds, true); });
  for (int32_t dx = -2; dx <= 2; ++dx) {
    for (int32_t dy = -2; dy <= 2; ++dy) {
      // Looked up again for each pass: sectors are never dropped during play, but a map lookup
      // is cheap next to an object's update.
      if (Sector* sector = SectorAround(world, centre, dx, dy)) {
        world.ForEachObjectOf(*sector, [&](GameObject& object) { StepObject(world, object, seconds, false); });
      }
      if (!fullStep) continue;
      if (Sector* sector = SectorAround(world, centre, dx, dy)) {
        world.ForEachObjectOf(*sector, [&](GameObject& object) { StepObject(world, object, seconds, true); });
      }
    }
  }
}

}  // namespace

void World::Update(const TilePos& centre, float seconds) {
  if (!std::isfinite(seconds)) {
    Log("World::Update ignored an elapsed time that is not a number");
    seconds = 0.0f;
  }
  animationClock_ += seconds;
  // fmod takes off whole seconds exactly, as subtracting 1 until below 1 would, in one go.
  if (animationClock_ >= 1.0f) animationClock_ = std::fmod(animationClock_, 1.0f);

  float remaining = seconds;
  int32_t fullSteps = 0;
  while (remaining > 0.0f) {
    if (remaining + stepAccumulator_ >= kPhysicsStep) {
      if (fullSteps == kMaxStepsPerUpdate) {
        // A backlog this long (a stalled frame) is dropped rather than caught up with.
        break;
      }
      const float step = kPhysicsStep - stepAccumulator_;
      RunPasses(*this, centre, step, true);
      stepAccumulator_ = 0.0f;
      remaining -= step;
      ++fullSteps;
      // What rounding leaves of a time that ended on a step boundary is no piece of time.
      if (remaining < kStepRoundingResidue) break;
      continue;
    }
    stepAccumulator_ += remaining;
    RunPasses(*this, centre, remaining, false);
    break;
  }

  ContactPass();
  RehomeObjects();
}

// ---------------------------------------------------------------- contacts

const BoundingBox& World::ContactBoxOf(GameObject& object) const {
  if (object.contactPass_ != contactPass_) {
    object.contactBox_ = object.GetCollisionBox();
    object.contactPass_ = contactPass_;
  }
  return object.contactBox_;
}

void World::ContactPass() {
  WalkScope walk(*this);
  ++contactPass_;
  for (auto& entry : sectors_) {
    const SectorKey key = entry.first;
    std::vector<GameObject*>& list = entry.second.objects;
    for (size_t i = 0; i < list.size(); ++i) {
      if (GameObject* object = list[i]) ContactsOf(key.first, key.second, *object);
    }
  }
  for (auto& entry : freeObjects_) {
    GameObject* object = entry.second;
    if (!object) continue;
    const TilePos tile = WorldToTilePos(object->GetPosition());
    ContactsOf(tile.sectorX, tile.sectorY, *object);
  }
}

void World::ContactsOf(int32_t sectorX, int32_t sectorY, GameObject& object) {
  if (object.removeFlag) return;
  // Most kinds of object take part in no contact at all; they need no partner search.
  if (!HasContactTypes(object.type)) return;
  const BoundingBox box = ContactBoxOf(object);

  // True once the object is flagged: its pass ends.
  auto tryPartner = [&](GameObject* partner) {
    if (!partner || partner->removeFlag || partner == &object) return false;
    if (!ContactRule(object, *partner)) return false;
    if (!ContactBoxOf(*partner).Intersects(box)) return false;
    RaiseContact(&object, partner);
    RaiseContact(partner, &object);
    return object.removeFlag != 0;
  };

  for (auto& entry : freeObjects_)
    if (tryPartner(entry.second)) return;
  for (int64_t i = -1; i <= 1; ++i) {
    for (int64_t j = -1; j <= 1; ++j) {
      const int64_t sx = static_cast<int64_t>(sectorX) + i;
      const int64_t sy = static_cast<int64_t>(sectorY) + j;
      if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) continue;
      Sector* sector = FindSector(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      if (!sector) continue;
      for (size_t k = 0; k < sector->objects.size(); ++k)
        if (tryPartner(sector->objects[k])) return;
    }
  }
}
