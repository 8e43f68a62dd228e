// NullEngineContext: the engine of whoever has none, so that nobody asks for null.
//
// A state on no stack (or on a stack no engine was set on), a world a tool built, a GUI no
// application handed an engine: each reaches this one process-wide object instead. Its
// plug-ins are the stand-ins (NullRenderer, NullInputDevice, NullSoundDevice,
// NullMusicPlayer), so it draws, hears and plays nothing. It has no asset project: every
// lookup answers null or an empty value, silently, since no project lacks the name. Its named
// variables are its own. Its event queue is its own and has no names registered, so whatever is
// posted there is refused at once (the queue logs the text form) and an object handed with it is
// deleted: no request waits there for a dispatch, and nothing reaches an application's queue.
//
// Written out in this header, as the plug-ins' stand-ins are in theirs, so that code that links
// without the application (the world, the data-set generator, the fuzz targets) has it too.
//
// Depends on: EngineContext, GlobalRegistry, the asset records (Animation), the event queue, the
// plug-in contracts' stand-ins.
#pragma once

#include "engine/app/EngineContext.h"
#include "engine/app/GlobalRegistry.h"
#include "engine/assets/Asset.h"
#include "engine/core/EventQueue.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"

class NullEngineContext final : public EngineContext {
 public:
  // Never destroyed: a state's last Exit or the GUI may still reach it while the process ends.
  static NullEngineContext& Instance() {
    static NullEngineContext& engine = *new NullEngineContext;
    return engine;
  }

  IRenderer& Renderer() const override { return NullRenderer::Instance(); }
  IInput& Input() const override { return NullInputDevice::Instance(); }
  ISound& SoundDevice() const override { return NullSoundDevice::Instance(); }
  IMusic& Music() const override { return NullMusicPlayer::Instance(); }

  ::Texture* Texture(const std::string&) override { return nullptr; }
  ImageSection Section(const std::string&) override { return ImageSection(); }
  IFont* Font(const std::string&) override { return nullptr; }
  SoundSample* Sound(const std::string&) override { return nullptr; }
  XMesh* Mesh(const std::string&) override { return nullptr; }
  BoundingBox MeshBounds(const std::string&) override { return BoundingBox(); }
  intptr_t VertexBuffer(const std::string&) override { return 0; }
  const std::vector<Animation>& Animations() const override {
    static const std::vector<Animation>& none = *new std::vector<Animation>;
    return none;
  }

  GlobalRegistry& Registry() override { return registry_; }
  CEventQueue& Events() override { return events_; }

 private:
  NullEngineContext() = default;

  GlobalRegistry registry_;
  CEventQueue events_;
};
