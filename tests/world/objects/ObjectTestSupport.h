// Helpers of the object-class tests: an engine whose textures, sections, meshes and vertex
// buffers are known by name (so a recorded draw tells which asset it used), game hooks that
// record what objects ask of the game, and a world seeded for repeatable runs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/GameHooks.h"
#include "game/world/objects/Shots.h"
#include "support/FakePlugins.h"
#include "world/DynamicsTestSupport.h"

namespace objecttest {

constexpr float kStep = 0.02f;  // the world's fixed physics step

class ObjectEngine : public dynamicstest::MeshEngine {
 public:
  ObjectEngine() { renderer = &recordingRenderer; }

  ::Texture* Texture(const std::string& name) override {
    textureRequests.push_back(name);
    std::unique_ptr<fakes::FakeTexture>& texture = made_[name];
    if (!texture) texture = std::make_unique<fakes::FakeTexture>(256, 256, 6);
    return texture.get();
  }
  ImageSection Section(const std::string& name) override {
    sectionRequests.push_back(name);
    return ImageSection(Texture(name + ".Image"), 0, 0, 32, 32);
  }
  // Every name has its own buffer number, given in the order of first use.
  intptr_t VertexBuffer(const std::string& name) override {
    auto [it, added] = vertexBuffers.try_emplace(name, static_cast<intptr_t>(vertexBuffers.size() + 1));
    return it->second;
  }
  // The line the recording renderer writes for drawing the mesh `name`.
  std::string DrawOf(const std::string& name) { return "DrawVertexBuffer(" + std::to_string(VertexBuffer(name)) + ")"; }

  // A cube of half size `half` around the origin, for picking and hits; its box sizes the
  // objects that name it.
  void AddBoxMesh(const std::string& name, float half) {
    AddMesh(name, dynamicstest::BoxMesh(half));
    meshBounds[name] = meshes[name]->GetBounds();
  }

  std::vector<std::string> textureRequests;
  std::vector<std::string> sectionRequests;

 private:
  std::map<std::string, std::unique_ptr<fakes::FakeTexture>> made_;
};

struct ShotHit {
  Shot* shot;
  GameObject* target;
  Vec3 hit;
};

class RecordingHooks : public GameHooks {
 public:
  void OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3&) override {
    hits.push_back({&shot, &target, hit});
    if (removeShotOnHit) shot.MarkForRemoval();
  }
  void PlaySoundAt(const std::string& name, const Vec3& position) override {
    sounds.push_back(name);
    soundPositions.push_back(position);
  }

  bool removeShotOnHit = true;
  std::vector<ShotHit> hits;
  std::vector<std::string> sounds;
  std::vector<Vec3> soundPositions;
};

// Makes an object of a type by the factory and hands it to the world at a position, posed as
// the world loader poses it: facing +x, up +z.
template <class T = GameObject>
T* Spawn(World& world, EngineContext* engine, int32_t type, const Vec3& position) {
  std::unique_ptr<GameObject> object = CreateObject(type, engine);
  if (!object) return nullptr;
  object->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  return dynamic_cast<T*>(world.AddObject(std::move(object)));
}

// The objects of one type in the world's free set, in set order.
inline std::vector<GameObject*> FreeObjectsOfType(const World& world, int32_t type) {
  std::vector<GameObject*> found;
  for (const auto& entry : world.FreeObjects())
    if (entry.second && entry.second->type == type) found.push_back(entry.second);
  return found;
}

inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  const Vec3 d = actual - expected;
  if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fakes::Point(actual) << " is not " << fakes::Point(expected);
}

// Calls Update with `seconds` `count` times.
inline void Step(GameObject& object, World& world, int count, float seconds = kStep) {
  for (int i = 0; i < count; ++i) object.Update(world, seconds);
}

}  // namespace objecttest
