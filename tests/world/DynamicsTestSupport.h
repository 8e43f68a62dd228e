// Helpers of the update, movement, ray and walking tests: a probe object that records what the
// world asks of it and an engine that keeps meshes by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/World.h"
#include "tests/support/BoxMesh.h"
#include "tests/support/FakeEngineContext.h"
#include "world/WorldTestSupport.h"

namespace dynamicstest {

// One call the world made on a probe: "U" Update (with its seconds), "I" Integrate, "E" an event.
struct ProbeCall {
  std::string what;
  float seconds = 0.0f;
  int32_t message = 0;
};

// A game object that records its calls into a shared journal and may act from its Update.
class Probe : public GameObject {
 public:
  // Posed like an object of the world file: facing +x, up +z, so its box's height is along z.
  Probe(int32_t objectType, std::vector<ProbeCall>* journal) : GameObject(objectType, nullptr), journal_(journal) {
    SetLookAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  }
  ~Probe() override {
    if (deleted) *deleted = true;
  }

  bool Update(World& world, float seconds) override {
    if (journal_) journal_->push_back({"U", seconds, 0});
    if (onUpdate) onUpdate(world, *this);
    return moves ? GameObject::Update(world, seconds) : true;
  }
  void Integrate(World& world) override {
    if (journal_) journal_->push_back({"I", 0.0f, 0});
    GameObject::Integrate(world);
  }
  void HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) override {
    if (journal_) journal_->push_back({"E", 0.0f, message});
    events.push_back(message);
    GameObject::HandleEvent(message, a, b, sender);
  }

  // A box of the given size around the position in x and y, from the position's z upward.
  void SetBox(float width, float height) { localBox.Set(-width / 2, 0.0f, -width / 2, width, height, width); }

  std::function<void(World&, Probe&)> onUpdate;
  bool moves = false;  // run the base Update (life timer, rotation, MoveObject)
  bool* deleted = nullptr;
  std::vector<int32_t> events;

 private:
  std::vector<ProbeCall>* journal_;
};

inline Probe* AddProbe(World& world, int32_t type, const Vec3& position, std::vector<ProbeCall>* journal = nullptr,
                       bool free = false) {
  auto probe = std::make_unique<Probe>(type, journal);
  // Stood as the world loader stands what it loads: facing +x, up +z.
  probe->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  probe->freeObject = free ? 1 : 0;
  return static_cast<Probe*>(world.AddObject(std::move(probe)));
}

using fakes::BoxMesh;
using worldtest::PutBlock;
using worldtest::TexturedBlock;

// Keeps the meshes it is given and answers them by name, for picking and shot hits. The world
// tests hand their renderer in themselves: the engine has none.
class MeshEngine : public FakeEngineContext {
 public:
  MeshEngine() { renderer = &unlooked; }
  fakes::RecordingRenderer unlooked;  // the engine's own, which no world test looks at
  void AddMesh(const std::string& name, XMesh mesh) { meshes[name] = &(kept_[name] = std::move(mesh)); }

 private:
  std::map<std::string, XMesh> kept_;
};

}  // namespace dynamicstest
