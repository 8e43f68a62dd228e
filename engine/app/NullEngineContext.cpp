// The engine context of whoever has none.
#include "engine/app/NullEngineContext.h"

#include "engine/assets/Asset.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"

NullEngineContext& NullEngineContext::Instance() {
  // Allocated once and never freed, so the reference stays valid even for calls made while static
  // objects are destroyed.
  static NullEngineContext& engine = *new NullEngineContext;
  return engine;
}

IRenderer& NullEngineContext::Renderer() const { return NullRenderer::Instance(); }
IInput& NullEngineContext::Input() const { return NullInputDevice::Instance(); }
ISound& NullEngineContext::SoundDevice() const { return NullSoundDevice::Instance(); }
IMusic& NullEngineContext::Music() const { return NullMusicPlayer::Instance(); }

const std::vector<Animation>& NullEngineContext::Animations() const {
  // A leaked empty list, so every caller gets a reference that outlives the process's static
  // destructors.
  static const std::vector<Animation>& none = *new std::vector<Animation>;
  return none;
}
