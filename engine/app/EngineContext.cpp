// The plug-ins of an engine context that may be missing, with the stand-ins in its place.
#include "engine/app/EngineContext.h"

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"

IRenderer& RendererOf(const EngineContext* engine) {
  return engine != nullptr ? engine->Renderer() : NullRenderer::Instance();
}

IInput& InputOf(const EngineContext* engine) {
  return engine != nullptr ? engine->Input() : NullInputDevice::Instance();
}

ISound& SoundOf(const EngineContext* engine) {
  return engine != nullptr ? engine->SoundDevice() : NullSoundDevice::Instance();
}

IMusic& MusicOf(const EngineContext* engine) {
  return engine != nullptr ? engine->Music() : NullMusicPlayer::Instance();
}
