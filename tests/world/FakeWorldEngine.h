// A small EngineContext for world tests: meshes are named boxes, vertex buffers are numbers,
// there are no textures, sounds or fonts, and the renderer is whatever the test hands in.
// The settings registry is not part of the world's layers; asking for it aborts the test.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/core/EventQueue.h"
#include "engine/graphics/Asset.h"

class FakeWorldEngine : public EngineContext {
 public:
  IRenderer* Renderer() const override { return renderer; }
  IInput* Input() const override { return nullptr; }
  ISound* SoundDevice() const override { return nullptr; }
  IMusic* Music() const override { return nullptr; }

  ::Texture* Texture(const std::string&) override { return nullptr; }
  ImageSection Section(const std::string&) override { return ImageSection(); }
  IFont* Font(const std::string&) override { return nullptr; }
  SoundSample* Sound(const std::string&) override { return nullptr; }
  XMesh* Mesh(const std::string&) override { return nullptr; }
  BoundingBox MeshBounds(const std::string& name) override {
    auto it = meshBounds.find(name);
    return it == meshBounds.end() ? BoundingBox() : it->second;
  }
  intptr_t VertexBuffer(const std::string& name) override {
    auto it = vertexBuffers.find(name);
    return it == vertexBuffers.end() ? 0 : it->second;
  }
  const std::vector<Animation>& Animations() const override { return animations; }

  GlobalRegistry& Registry() override { std::abort(); }
  CEventQueue& Events() override { return CEventQueue::Instance(); }
  // The world never follows plug-in switches.
  void AddPluginObserver(PluginObserver*) override {}
  void RemovePluginObserver(PluginObserver*) override {}

  IRenderer* renderer = nullptr;
  std::map<std::string, BoundingBox> meshBounds;
  std::map<std::string, intptr_t> vertexBuffers;
  std::vector<Animation> animations;
};
