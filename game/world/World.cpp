/*
 * Keeps the bookkeeping of a World: its sector map, the objects held in sector lists, the free
 * set, the pending and doomed lists, and the extradata records. Objects enter through AddObject
 * and leave through RemoveObject or DetachObject, which use Insert and TakeOut to record or read
 * where each object lives (home and home sector). While a WalkScope is open, these calls defer
 * changes: additions wait in pending_, removals leave null entries and wait in doomed_, and
 * FinishWalk applies them when the outermost walk closes. Changes to objects call
 * ForgetObjectBounds so ray queries measure sector bounds again.
 */
#include "game/world/World.h"

#include <algorithm>

#include "engine/app/NullEngineContext.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/core/Log.h"
#include "game/world/objects/GameHooks.h"

World::World() = default;

// Starts from default members, so the copy has no hooks, ship or player.
World::World(const World& other) { CopySettingsFrom(other); }

World& World::operator=(const World& other) {
  if (this != &other) {
    // Clear first hands this world's geometry to the renderer and deletes its objects, because
    // CopySettingsFrom overwrites the sector map without releasing either.
    Clear();
    CopySettingsFrom(other);
  }
  return *this;
}

World::~World() { Clear(); }

void World::CopySettingsFrom(const World& other) {
  // The whole map is copied, object pointers and batches included, then stripped below, so the
  // tiles stay while nothing the other world owns is shared.
  sectors_ = other.sectors_;
  ForgetObjectBounds();
  for (auto& entry : sectors_) {
    Sector& sector = entry.second;
    sector.objects.clear();  // objects have one owner
    // So are vertex buffers: the copy builds geometry of its own.
    sector.opaqueBatches.clear();
    sector.alphaBatches.clear();
    sector.animatedBatches.clear();
    sector.bounds.Reset();
  }
  stepAccumulator_ = other.stepAccumulator_;
  animationClock_ = other.animationClock_;
  extradata_ = other.extradata_;
  minSectorX_ = other.minSectorX_;
  minSectorY_ = other.minSectorY_;
  maxSectorX_ = other.maxSectorX_;
  maxSectorY_ = other.maxSectorY_;
  ambientColour_ = other.ambientColour_;
  diffuseColour_ = other.diffuseColour_;
  flags_ = other.flags_;
  description_ = other.description_;
  // The engine is not owned, so both worlds point to the same context.
  engine_ = other.engine_;
  random_ = other.random_;
}

void World::DeleteAllObjects() {
  ForgetObjectBounds();
  for (auto& entry : sectors_) {
    for (GameObject* object : entry.second.objects) delete object;
    entry.second.objects.clear();
  }
  // The object is the mapped value; a null entry left by a walk makes delete do nothing.
  for (auto& entry : freeObjects_) delete entry.second;
  freeObjects_.clear();
  for (GameObject* object : pending_) delete object;
  pending_.clear();
  for (GameObject* object : doomed_) delete object;
  doomed_.clear();
  // No container holds null entries any more, so FinishWalk has nothing to drop.
  hasNullEntries_ = false;
}

// Falls back to NullEngineContext, so callers such as Clear never test for a missing engine.
EngineContext& World::Engine() const { return engine_ != nullptr ? *engine_ : NullEngineContext::Instance(); }

void World::Clear() {
  if (IsWalking()) {
    // The walker still holds pointers into the containers; emptying them now would pull the
    // ground from under it.
    Log("World::Clear refused while the world is being walked");
    return;
  }
  // Vertex buffers go back to the renderer before the sectors that hold their handles are
  // destroyed.
  for (auto& entry : sectors_) entry.second.ClearGeometry(Engine().Renderer());
  DeleteAllObjects();
  sectors_.clear();
  ForgetObjectBounds();
  extradata_.clear();
  // With all bounds 0, IsOutsideBounds treats only sector (0, 0) as inside.
  minSectorX_ = minSectorY_ = maxSectorX_ = maxSectorY_ = 0;
  // The objects these point to were deleted above.
  ship_ = nullptr;
  player_ = nullptr;
}

// ---------------------------------------------------------------- sectors

Sector& World::GetOrCreateSector(const TilePos& tile) { return GetOrCreateSector(tile.sectorX, tile.sectorY); }

Sector& World::GetOrCreateSector(int32_t sectorX, int32_t sectorY) {
  // A map's nodes stay where they are when others are inserted, so a walk of the map that
  // makes a sector (a query under a moving object) keeps valid iterators.
  auto [it, inserted] = sectors_.try_emplace(SectorKey(sectorX, sectorY), sectorX, sectorY);
  // try_emplace builds Sector(sectorX, sectorY) only when the key is absent; otherwise the
  // existing sector is returned untouched.
  return it->second;
}

Sector* World::FindSector(int32_t sectorX, int32_t sectorY) {
  auto it = sectors_.find(SectorKey(sectorX, sectorY));
  return it == sectors_.end() ? nullptr : &it->second;
}

const Sector* World::FindSector(int32_t sectorX, int32_t sectorY) const {
  auto it = sectors_.find(SectorKey(sectorX, sectorY));
  return it == sectors_.end() ? nullptr : &it->second;
}

bool World::IsOutsideBounds(int32_t sectorX, int32_t sectorY) const {
  // Bounds are inclusive: with x from -2 to 3, sectors -2 and 3 are inside and 4 is outside.
  return sectorX < minSectorX_ || sectorX > maxSectorX_ || sectorY < minSectorY_ || sectorY > maxSectorY_;
}

// ---------------------------------------------------------------- objects

void World::Insert(GameObject* object) {
  ForgetObjectBounds();
  if (object->freeObject) {
    // Sequences only grow, so the free set iterates in entry order; the first free object gets 1,
    // the next 2, and no sequence is reused.
    object->freeSequence_ = nextFreeSequence_++;
    freeObjects_.emplace(object->freeSequence_, object);
    object->home_ = GameObject::Home::Free;
    return;
  }
  // The sector is stored in homeSectorX_ and homeSectorY_, because TakeOut must find the list even
  // after the object has moved.
  const TilePos tile = WorldToTilePos(object->GetPosition());
  GetOrCreateSector(tile).objects.push_back(object);
  object->home_ = GameObject::Home::Sector;
  object->homeSectorX_ = tile.sectorX;
  object->homeSectorY_ = tile.sectorY;
}

GameObject* World::AddObject(std::unique_ptr<GameObject> object) {
  if (!object) return nullptr;
  GameObject* raw = object.release();
  // Resets removing_ so RemoveObject and DetachObject accept the object once it is held again.
  raw->removing_ = false;
  if (IsWalking()) {
    // A walk may be iterating the containers, so the object waits here until FinishWalk inserts
    // it.
    pending_.push_back(raw);
    raw->home_ = GameObject::Home::Pending;
  } else {
    Insert(raw);
  }
  return raw;
}

GameObject* World::AddFreeObject(std::unique_ptr<GameObject> object) {
  if (!object) return nullptr;
  // Insert reads this flag to choose the free set over a sector list.
  object->freeObject = 1;
  return AddObject(std::move(object));
}

bool World::TakeOut(GameObject* object) {
  switch (object->home_) {
    case GameObject::Home::None:
      return false;
    case GameObject::Home::Pending: {
      auto it = std::find(pending_.begin(), pending_.end(), object);
      if (it == pending_.end()) return false;
      pending_.erase(it);  // nobody walks the pending list
      break;
    }
    case GameObject::Home::Free: {
      auto it = freeObjects_.find(object->freeSequence_);
      // The key must still map to this very object; otherwise the object is not held here.
      if (it == freeObjects_.end() || it->second != object) return false;
      if (IsWalking()) {
        // Erasing would invalidate a walk's map iterator, so a null entry stays until FinishWalk
        // drops it.
        it->second = nullptr;
        hasNullEntries_ = true;
      } else {
        freeObjects_.erase(it);
      }
      break;
    }
    case GameObject::Home::Sector: {
      Sector* sector = FindSector(object->homeSectorX_, object->homeSectorY_);
      if (!sector) return false;
      auto it = std::find(sector->objects.begin(), sector->objects.end(), object);
      if (it == sector->objects.end()) return false;
      // Walks index the list, so erasing would shift later objects under them; a null keeps every
      // index in place.
      if (IsWalking()) {
        *it = nullptr;
        hasNullEntries_ = true;
      } else {
        sector->objects.erase(it);
      }
      break;
    }
  }
  // From now on TakeOut answers false for it and RemoveObject logs it as not held.
  object->home_ = GameObject::Home::None;
  return true;
}

void World::Destroy(GameObject* object) {
  if (ship_ == object) ship_ = nullptr;
  if (player_ == object) player_ = nullptr;
  // Spawned objects outlive their owner; their owner pointer must not outlive it.
  auto forget = [object](GameObject* other) {
    if (other && other->owner == object) other->owner = nullptr;
  };
  // Every container is scanned, null entries included, which the lambda skips.
  for (auto& entry : sectors_)
    for (GameObject* other : entry.second.objects) forget(other);
  for (auto& entry : freeObjects_) forget(entry.second);
  for (GameObject* other : pending_) forget(other);
  for (GameObject* other : doomed_) forget(other);
  delete object;
}

void World::RemoveObject(GameObject* object) {
  // removing_ stops a removal reached again from the hook or the message handler from running the
  // sequence twice.
  if (!object || object->removing_) return;
  if (object->home_ == GameObject::Home::None) {
    Log("World::RemoveObject object of type %d is not held by this world", object->type);
    return;
  }
  object->removing_ = true;
  // The hook and the message run while the object is still in its container, before TakeOut.
  if (gameHooks_) gameHooks_->OnObjectRemoved(object);
  Vec3 a;
  Vec3 b;
  object->HandleEvent(kMessageRemoved, a, b, nullptr);
  TakeOut(object);
  if (IsWalking()) {
    // The walk may still hold the object, so it stays allocated in doomed_ until FinishWalk
    // deletes it.
    object->removeFlag = 1;
    doomed_.push_back(object);
  } else {
    Destroy(object);
  }
}

std::unique_ptr<GameObject> World::DetachObject(GameObject* object) {
  // An object mid-removal is refused, since RemoveObject already owns its deletion.
  if (!object || object->removing_) return nullptr;
  if (!TakeOut(object)) return nullptr;
  return std::unique_ptr<GameObject>(object);
}

void World::SetObjectPosition(GameObject* object, const Vec3& position) {
  if (!object) return;
  ForgetObjectBounds();
  const TilePos from = WorldToTilePos(object->GetPosition());
  const TilePos to = WorldToTilePos(position);
  const bool held = object->home_ != GameObject::Home::None && !object->removing_;
  // Free objects stay in the free set whatever their position, so only sector objects change
  // lists.
  if (!held || object->freeObject || from.SameSector(to)) {
    object->SetPosition(position);
    return;
  }
  // Example: moving from sector (0, 0) to (1, 0), the object leaves (0, 0)'s list, takes its new
  // position, then AddObject appends it to (1, 0)'s list, or to pending_ during a walk.
  std::unique_ptr<GameObject> owned = DetachObject(object);
  object->SetPosition(position);
  AddObject(std::move(owned));
}

void World::RehomeObjects() {
  // Erasing during a walk would move objects under the walker.
  if (IsWalking()) return;
  ForgetObjectBounds();
  std::vector<GameObject*> moving;
  for (auto& entry : sectors_) {
    std::vector<GameObject*>& list = entry.second.objects;
    for (size_t i = 0; i < list.size();) {
      GameObject* object = list[i];
      const TilePos tile = WorldToTilePos(object->GetPosition());
      // entry.first is the sector's (x, y) key.
      if (tile.sectorX != entry.first.first || tile.sectorY != entry.first.second) {
        moving.push_back(object);
        // i stays put, since the next object has slid into slot i.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  // Appended after the walk, so the map is not changed under it and no object is seen twice.
  for (GameObject* object : moving) Insert(object);
}

size_t World::SectorObjectCount() const {
  size_t count = 0;
  for (const auto& entry : sectors_)
    count += static_cast<size_t>(std::count_if(entry.second.objects.begin(), entry.second.objects.end(),
                                               [](const GameObject* o) { return o != nullptr; }));
  return count;
}

// ---------------------------------------------------------------- walks

void World::EndWalk() {
  // Walks nest: depth 2 to 1 does nothing, 1 to 0 runs FinishWalk; an EndWalk at depth 0 is
  // ignored.
  if (walkDepth_ > 0 && --walkDepth_ == 0) FinishWalk();
}

void World::FinishWalk() {
  if (hasNullEntries_) {
    // Nulls go first, so lists are dense before Insert appends.
    for (auto& entry : sectors_) std::erase(entry.second.objects, nullptr);
    std::erase_if(freeObjects_, [](const auto& entry) { return entry.second == nullptr; });
    hasNullEntries_ = false;
  }
  // Deleting may run destructors that know nothing of walks; take the lists first.
  std::vector<GameObject*> doomed;
  doomed.swap(doomed_);
  for (GameObject* object : doomed) Destroy(object);
  std::vector<GameObject*> pending;
  pending.swap(pending_);
  // The walk is closed now, so Insert places the pending objects directly, in the order they were
  // added.
  for (GameObject* object : pending) Insert(object);
}

// ---------------------------------------------------------------- contacts

void World::RaiseContact(GameObject* a, GameObject* b) const {
  if (gameHooks_) gameHooks_->OnContact(a, b);
}

// ---------------------------------------------------------------- extradata

const Extradata& World::GetExtradata(int32_t id) const {
  // A function-local static outlives the call, so the reference returned for an unknown id stays
  // valid.
  static const Extradata kEmptyRecord;
  auto it = extradata_.find(id);
  return it == extradata_.end() ? kEmptyRecord : it->second;
}

void World::SetExtradata(int32_t id, const Extradata& record) { extradata_[id] = record; }

int32_t World::NewExtradataId() {
  // Example: ids {-3, 1, 2, 4}: -3 is skipped, 1 and 2 raise id to 3, 4 is above 3 so the loop
  // stops and 3 is returned.
  int32_t id = 1;
  // Ids are ordered, so the first gap from 1 upward is found in one pass.
  for (const auto& entry : extradata_) {
    if (entry.first < id) continue;
    if (entry.first > id) break;
    ++id;
  }
  // The empty record claims the id, so the next call hands out another.
  extradata_[id] = Extradata();
  return id;
}

// An unknown id erases nothing.
void World::EraseExtradata(int32_t id) { extradata_.erase(id); }
