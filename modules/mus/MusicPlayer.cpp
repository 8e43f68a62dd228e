// The music plug-in (musmodule.so): one Ogg Vorbis track at a time through SDL_mixer.
//
// It shares the mixer device with the sound plug-in (modules/shared/MixerDevice.h). Load opens
// a track by the path the application gives (its own '\' separators allowed) and stops the
// one before; Play(1) loops it, any other value plays it once. The volume (0 to 100) may be
// set at any time and holds across tracks and across Shutdown and Init.
//
// Does not: cross-fade (the application does that with SetVolume), or queue tracks.
//
// Depends on: engine/interfaces/IMusic.h, engine/core (log, native paths), SDL2_mixer.
#include <string>

#include "engine/interfaces/IMusic.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "modules/shared/MixerDevice.h"

namespace {

class MusicPlayer final : public IMusic {
 public:
  ~MusicPlayer() override {
    // Unloaded without a Shutdown: the mixer must not stream a track this library frees.
    if (running_) Shutdown();
  }

  bool Init(IEnvironment* /*registry*/, platform::PlatformWindow* /*window*/) override {
    if (running_) return true;
    if (!mixer::OpenDevice("MusicPlayer::Init")) return false;
    running_ = true;
    Mix_VolumeMusic(mixer::MixerVolume(volume_));
    return true;
  }

  void Shutdown() override {
    if (!running_) return;
    Unload();
    mixer::CloseDevice();
    running_ = false;
  }

  void SetVolume(int32_t volume) override {
    volume_ = volume;
    if (running_) Mix_VolumeMusic(mixer::MixerVolume(volume));
  }

  // The track before is gone whether or not the new one opens, so a failed load never
  // leaves the old track to be played again under the new name.
  bool Load(const std::string& path) override {
    if (!running_) {
      LogError("MusicPlayer::Load not started: %s", path.c_str());
      return false;
    }
    Unload();
    const std::string native = ToNativePath(path);
    music_ = Mix_LoadMUS(native.c_str());
    if (music_ == nullptr) {
      LogError("MusicPlayer::Load cannot open %s: %s", native.c_str(), Mix_GetError());
      return false;
    }
    return true;
  }

  // Nothing loaded (or the load failed): nothing to play, and nothing is reported again.
  void Play(int32_t loop) override {
    if (!running_ || music_ == nullptr) return;
    if (Mix_PlayMusic(music_, loop == 1 ? -1 : 0) != 0)
      LogError("MusicPlayer::Play cannot play: %s", Mix_GetError());
    // A new track starts at the volume set for the one before.
    Mix_VolumeMusic(mixer::MixerVolume(volume_));
  }

  void Stop() override {
    if (running_) Mix_HaltMusic();
  }

 private:
  void Unload() {
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }

  bool running_ = false;
  int32_t volume_ = 100;
  Mix_Music* music_ = nullptr;
};

}  // namespace

PluginInterface* GetInterface() {
  static MusicPlayer player;
  return &player;
}
