// The per-frame world update: the animation clock, fixed physics steps of kPhysicsStep for the
// free objects and the objects of the 5 x 5 sectors around the centre of play, the removal of
// flagged objects, the contact pass over the whole world, and re-homing objects into the sector
// under them.
//
// Every pass walks the containers inside a World::WalkScope, so objects that objects or the
// game's hooks add, take out or remove meanwhile wait until the pass has finished.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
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
  // Objects may have been moved or turned by hand since the last pass.
  world.ForgetObjectBounds();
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

namespace {

constexpr int32_t kWordBits = World::kRuleWordBits;
static_assert(kLastObjectType < kWordBits, "every object kind needs a bit of the partner sets");

// An object type as a bit of a rule word; no bit for types outside it, which take part in no
// contact.
uint32_t TypeBit(int32_t type) { return type >= 0 && type < kWordBits ? 1u << type : 0u; }

// The types each type raises contacts with (either order of the rule table), as bits.
struct PartnerTable {
  uint32_t partners[kWordBits] = {};
  PartnerTable() {
    for (int32_t a = 0; a < kWordBits; ++a)
      for (int32_t b = 0; b < kWordBits; ++b)
        if (World::ContactTypes(a, b)) partners[a] |= 1u << b;
  }
  uint32_t Of(int32_t type) const { return type >= 0 && type < kWordBits ? partners[type] : 0u; }
};

const PartnerTable& Partners() {
  static const PartnerTable table;
  return table;
}

}  // namespace

// The pass walks every object against its neighbours' objects; most pairs can never make
// contact by type. Objects keep their type while held and the containers keep their shape during
// the pass (additions wait, removals leave null entries), so the types each sector holds and the
// free objects' slots are taken once at the start, and a sector or the free set without a
// partner type is passed over whole. A sector made during the pass holds no object yet.
struct World::ContactPassState {
  std::vector<SectorKey> keys;  // in map order, so sorted
  std::vector<Sector*> sectors;
  std::vector<uint32_t> types;
  std::vector<GameObject**> freeSlots;  // the free set's entries, in map order
  uint32_t freeTypes = 0;

  // Index into keys, or -1.
  ptrdiff_t Find(int64_t sx, int64_t sy) const {
    if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) return -1;
    const SectorKey key(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
    auto it = std::lower_bound(keys.begin(), keys.end(), key);
    if (it == keys.end() || *it != key) return -1;
    return it - keys.begin();
  }
};

// The 3 x 3 sectors around one sector in the order the pass visits them (x outer, y inner),
// absent ones left out.
struct World::ContactNeighbours {
  Sector* sectors[9];
  uint32_t types[9];
  int count = 0;

  ContactNeighbours(const ContactPassState& pass, int32_t sectorX, int32_t sectorY) {
    for (int64_t i = -1; i <= 1; ++i) {
      for (int64_t j = -1; j <= 1; ++j) {
        const ptrdiff_t k = pass.Find(static_cast<int64_t>(sectorX) + i, static_cast<int64_t>(sectorY) + j);
        if (k < 0) continue;
        sectors[count] = pass.sectors[static_cast<size_t>(k)];
        types[count] = pass.types[static_cast<size_t>(k)];
        ++count;
      }
    }
  }
};

void World::ContactPass() {
  WalkScope walk(*this);
  ++contactPass_;
  ContactPassState pass;
  pass.keys.reserve(sectors_.size());
  pass.sectors.reserve(sectors_.size());
  pass.types.reserve(sectors_.size());
  uint32_t anyTypes = 0;
  for (auto& entry : sectors_) {
    uint32_t types = 0;
    for (GameObject* object : entry.second.objects)
      if (object) types |= TypeBit(object->type);
    pass.keys.push_back(entry.first);
    pass.sectors.push_back(&entry.second);
    pass.types.push_back(types);
    anyTypes |= types;
  }
  pass.freeSlots.reserve(freeObjects_.size());
  for (auto& entry : freeObjects_) {
    pass.freeSlots.push_back(&entry.second);
    if (entry.second) pass.freeTypes |= TypeBit(entry.second->type);
  }
  anyTypes |= pass.freeTypes;

  // Only objects with a partner type somewhere in the world have a search to make; the others'
  // boxes are never asked for in this pass.
  uint32_t searchingTypes = 0;
  for (int32_t type = 0; type < 32; ++type)
    if (Partners().Of(type) & anyTypes) searchingTypes |= 1u << type;
  for (size_t s = 0; s < pass.keys.size(); ++s) {
    if ((pass.types[s] & searchingTypes) == 0) continue;
    const ContactNeighbours around(pass, pass.keys[s].first, pass.keys[s].second);
    std::vector<GameObject*>& list = pass.sectors[s]->objects;
    for (size_t i = 0; i < list.size(); ++i) {
      if (GameObject* object = list[i]) ContactsOf(pass, around, *object);
    }
  }
  for (GameObject** slot : pass.freeSlots) {
    GameObject* object = *slot;
    if (!object) continue;
    const TilePos tile = WorldToTilePos(object->GetPosition());
    ContactsOf(pass, ContactNeighbours(pass, tile.sectorX, tile.sectorY), *object);
  }
}

void World::ContactsOf(const ContactPassState& pass, const ContactNeighbours& around, GameObject& object) {
  if (object.removeFlag) return;
  // Most kinds of object take part in no contact at all; they need no partner search.
  const uint32_t partnerTypes = Partners().Of(object.type);
  if (partnerTypes == 0) return;
  const BoundingBox box = ContactBoxOf(object);

  // True once the object is flagged: its pass ends.
  auto tryPartner = [&](GameObject* partner) {
    if (!partner || partner->removeFlag || partner == &object) return false;
    if ((partnerTypes & TypeBit(partner->type)) == 0) return false;
    if (!ContactBoxOf(*partner).Intersects(box)) return false;
    RaiseContact(&object, partner);
    RaiseContact(partner, &object);
    return object.removeFlag != 0;
  };

  if (pass.freeTypes & partnerTypes) {
    for (GameObject** slot : pass.freeSlots)
      if (tryPartner(*slot)) return;
  }
  for (int n = 0; n < around.count; ++n) {
    if ((around.types[n] & partnerTypes) == 0) continue;
    const std::vector<GameObject*>& objects = around.sectors[n]->objects;
    for (size_t k = 0; k < objects.size(); ++k)
      if (tryPartner(objects[k])) return;
  }
}
