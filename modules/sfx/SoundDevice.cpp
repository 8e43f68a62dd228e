// The sound plug-in (sfxmodule.so): the game's sound assets through SDL_mixer.
//
// Init opens the shared mixer device (MixerDevice.h) and builds every "Sound" asset of the
// "AssetLoader": attribute File, a WAV or Ogg Vorbis file relative to the program folder.
// Shutdown halts the channels, frees what Init built and sets those entries back to null.
//
// Channels: PlayEx answers the mixer channel + 1, so that 0 can mean "not played". The
// calls that take a channel also take the sound handle itself for a looped sound: the
// game keeps its ambient loops by the sound it started, not by the channel. The handle
// travels in the pointer-sized channel argument: a value is first compared with the handles
// of the loops now playing, and only then read as a channel number.
//
// Volumes: 0 to 100. The effects volume (kind 1) scales every channel through the mixer's
// master volume; a channel's own volume is set per play and by SetChannelVolume. Pan runs
// from -100 (left) to 100 (right), 0 centred. The play flags are not used.
//
// Does not: position sounds in 3D, stream, or reload sounds when the asset project changes.
//
// Depends on: engine/interfaces/ISound.h, engine/assets/AssetLoader.h, engine/core (log, paths),
// SDL2_mixer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/interfaces/ISound.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/assets/AssetLoader.h"
#include "modules/shared/MixerDevice.h"

// The plug-in's sound object behind the engine's opaque SoundSample pointer.
class SoundSample {
 public:
  explicit SoundSample(Mix_Chunk* chunk) : chunk(chunk) {}
  ~SoundSample() { Mix_FreeChunk(chunk); }
  SoundSample(const SoundSample&) = delete;
  SoundSample& operator=(const SoundSample&) = delete;

  Mix_Chunk* const chunk;
};

namespace {

constexpr int kChannelCount = 32;

// The value a caller passes when it names a looping sound by its handle.
intptr_t HandleKey(const SoundSample* sample) { return reinterpret_cast<intptr_t>(sample); }

class SoundDevice final : public ISound {
 public:
  ~SoundDevice() override {
    // Unloaded without a Shutdown: the mixer must not play chunks this library frees.
    if (running_) Shutdown();
  }

  bool Init(IEnvironment* registry, platform::PlatformWindow* /*window*/, int32_t /*bits*/) override {
    if (running_) return true;
    if (!mixer::OpenDevice("SoundDevice::Init")) return false;
    if (Mix_AllocateChannels(-1) < kChannelCount) Mix_AllocateChannels(kChannelCount);
    channels_.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), Playing());
    Mix_MasterVolume(mixer::MixerVolume(effectsVolume_));
    running_ = true;
    registry_ = registry != nullptr ? registry : &IEnvironment::Instance();
    BuildSounds();
    return true;
  }

  bool Shutdown() override {
    if (!running_) return true;
    Mix_HaltChannel(-1);
    ReleaseSounds();
    channels_.clear();
    mixer::CloseDevice();
    running_ = false;
    return true;
  }

  void SetVolume(int32_t volume, int32_t kind) override {
    if (kind != kVolumeEffects) return;  // the only volume this device has
    effectsVolume_ = volume;
    if (running_) Mix_MasterVolume(mixer::MixerVolume(volume));
  }

  bool Play(SoundSample* sound, int32_t flags) override {
    return PlayEx(sound, 100, 0, flags, false) != 0;
  }

  int32_t PlayEx(SoundSample* sound, int32_t volume, int32_t pan, int32_t /*flags*/,
                 bool loop) override {
    // A missing sound was reported by the lookup that gave the null.
    if (!running_ || sound == nullptr) return 0;
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) {
      LogWarning("SoundDevice::PlayEx no free channel");
      return 0;
    }
    // Volume and pan before the start, so that no sample plays at the previous settings.
    Mix_Volume(channel, mixer::MixerVolume(volume));
    SetPan(channel, pan);
    if (Mix_PlayChannel(channel, sound->chunk, loop ? -1 : 0) < 0) {
      LogWarning("SoundDevice::PlayEx cannot play: %s", Mix_GetError());
      return 0;
    }
    channels_[static_cast<size_t>(channel)] = Playing{sound, loop};
    return channel + 1;
  }

  void StopChannel(intptr_t channelOrHandle) override {
    for (int channel : Resolve(channelOrHandle)) Mix_HaltChannel(channel);
  }

  void StopAll() override {
    if (running_) Mix_HaltChannel(-1);
  }

  void SetChannelVolume(intptr_t channelOrHandle, int32_t volume) override {
    for (int channel : Resolve(channelOrHandle)) Mix_Volume(channel, mixer::MixerVolume(volume));
  }

 private:
  struct Playing {
    SoundSample* sound = nullptr;
    bool loop = false;
  };

  static void SetPan(int channel, int32_t pan) {
    if (pan < -100) pan = -100;
    if (pan > 100) pan = 100;
    const int left = 255 * (100 - (pan > 0 ? pan : 0)) / 100;
    const int right = 255 * (100 + (pan < 0 ? pan : 0)) / 100;
    // Full volume on both sides removes the effect from the channel again.
    Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
  }

  bool StillPlays(size_t channel) const {
    const Playing& playing = channels_[channel];
    return playing.sound != nullptr && Mix_Playing(static_cast<int>(channel)) != 0 &&
           Mix_GetChunk(static_cast<int>(channel)) == playing.sound->chunk;
  }

  // The mixer channels a caller means: every loop of that sound, else the channel number.
  std::vector<int> Resolve(intptr_t channelOrHandle) const {
    std::vector<int> result;
    if (!running_) return result;
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].loop && HandleKey(channels_[i].sound) == channelOrHandle && StillPlays(i))
        result.push_back(static_cast<int>(i));
    if (!result.empty()) return result;
    if (channelOrHandle >= 1 && static_cast<size_t>(channelOrHandle) <= channels_.size())
      result.push_back(static_cast<int>(channelOrHandle - 1));
    return result;
  }

  void BuildSounds() {
    auto* loader = registry_->Get<AssetLoader>("AssetLoader");
    if (loader == nullptr) {
      LogWarning("SoundDevice::Init No AssetLoader found");
      return;
    }
    for (auto& [name, entry] : loader->Entries(kAssetSound)) {
      if (entry.object != nullptr || entry.element == nullptr) continue;
      const std::string file = entry.element->Attribute("File");
      if (file.empty()) {
        LogError("SoundDevice::Init Sound %s has no File", name.c_str());
        continue;
      }
      const std::string path = ToNativePath(AppPath("%s", file.c_str()));
      Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
      if (chunk == nullptr) {
        LogError("SoundDevice::Init cannot load sound %s from %s: %s", name.c_str(), path.c_str(),
                 Mix_GetError());
        continue;
      }
      auto* asset = new SoundAsset();
      asset->name = name;
      asset->sound = new SoundSample(chunk);
      entry.object = asset;
      built_.push_back(asset);
    }
  }

  // Entries go back to null first, so that no lookup can reach a sound being freed.
  void ReleaseSounds() {
    if (auto* loader = registry_->Get<AssetLoader>("AssetLoader")) {
      for (auto& [name, entry] : loader->Entries(kAssetSound))
        for (SoundAsset* asset : built_)
          if (entry.object == asset) entry.object = nullptr;
    }
    for (SoundAsset* asset : built_) {
      delete asset->sound;
      delete asset;
    }
    built_.clear();
  }

  bool running_ = false;
  IEnvironment* registry_ = nullptr;
  int32_t effectsVolume_ = 100;
  std::vector<Playing> channels_;
  std::vector<SoundAsset*> built_;
};

}  // namespace

PluginInterface* GetInterface() {
  static SoundDevice device;
  return &device;
}
