// The sound plug-in interface (service "Sound") and the built-in silent stand-in.
//
// The sound library ("sfxmodule.dll", sfxmodule.so here) plays the sound assets it builds
// from the asset project. Every part of the game uses the sound interface without testing it
// for null: when no sound library starts, the application installs `NullSoundDevice`, which
// accepts every call and does nothing.
//
// Plug-in lifecycle:
//   1. the application loads the library and calls `GetInterface()` (PluginInterface.h) for its ISound;
//      an object that is not a sound plug-in of kSoundContractVersion (PluginInterface.h)
//      is refused, and the silent device stands in;
//   2. `Init(registry, window, 16)`: the plug-in opens the device and builds the sound assets
//      of the "AssetLoader"; only on success is it registered as "Sound";
//   3. at exit or on a switch: the service is removed, `Shutdown` releases the sounds and the
//      device (their asset entries go back to null), then the library is freed.
//
// Depends on: engine/core/Service.h, engine/interfaces/PluginInterface.h.
#pragma once

#include <cstdint>

#include "engine/core/Service.h"
#include "engine/interfaces/PluginInterface.h"

namespace platform {
struct PlatformWindow;
}

// The plug-in's sound object, opaque to the engine.
class SoundSample;

inline constexpr int32_t kVolumeEffects = 1;  // SetVolume kind of the effects volume

// Raised whenever the table of operations below changes.
inline constexpr uint32_t kSoundContractVersion = 1;

class ISound : public PluginInterface, public Service {
 public:
  explicit ISound(uint32_t contractVersion = kSoundContractVersion)
      : PluginInterface(PluginKind::kSound, contractVersion) {}

  virtual bool Init(IEnvironment* registry, platform::PlatformWindow* window, int32_t bits) = 0;
  virtual bool Shutdown() = 0;
  // volume 0 to 100.
  virtual void SetVolume(int32_t volume, int32_t kind) = 0;
  virtual bool Play(SoundSample* sound, int32_t flags) = 0;
  // The channel it plays on (non-zero), 0 when it cannot play.
  virtual int32_t PlayEx(SoundSample* sound, int32_t volume, int32_t pan, int32_t flags,
                         bool loop) = 0;
  // A channel from PlayEx, or the address of a looping sound (the game passes either), which
  // is why the argument is pointer-sized.
  virtual void StopChannel(intptr_t channelOrSound) = 0;
  virtual void StopAll() = 0;
  virtual void SetChannelVolume(intptr_t channelOrSound, int32_t volume) = 0;
};

// Silent stand-in; one process-wide object, never registered as a service.
class NullSoundDevice final : public ISound {
 public:
  static NullSoundDevice& Instance();

  bool Init(IEnvironment*, platform::PlatformWindow*, int32_t) override { return true; }
  bool Shutdown() override { return true; }
  void SetVolume(int32_t, int32_t) override {}
  bool Play(SoundSample*, int32_t) override { return true; }
  int32_t PlayEx(SoundSample*, int32_t, int32_t, int32_t, bool) override { return 1; }
  void StopChannel(intptr_t) override {}
  void StopAll() override {}
  void SetChannelVolume(intptr_t, int32_t) override {}
};
