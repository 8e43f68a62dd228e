// The music plug-in interface (service "Music").
//
// The music library ("musmodule.dll", musmodule.so here) streams one Ogg Vorbis track at a
// time; `GameApp` cross-fades between tracks with SetVolume.
//
// Plug-in lifecycle:
//   1. the application loads the library and calls `GetInterface()` (PluginInterface.h) for its IMusic;
//      an object that is not a music plug-in of kMusicContractVersion (PluginInterface.h)
//      is refused;
//   2. the object is registered as "Music" first, then `Init(registry, window)` runs;
//      when it fails the application unloads it again (Shutdown, service removed);
//   3. at exit or on a switch: `Shutdown`, the service is removed, the library freed.
//
// When no music plug-in runs the application installs `NullMusicPlayer`, which plays nothing,
// so no caller tests for a missing one.
//
// Depends on: engine/core/Service.h, engine/interfaces/PluginInterface.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Service.h"
#include "engine/interfaces/PluginInterface.h"

namespace platform {
struct PlatformWindow;
}

// Raised whenever the table of operations below changes.
inline constexpr uint32_t kMusicContractVersion = 1;

class IMusic : public PluginInterface, public Service {
 public:
  explicit IMusic(uint32_t contractVersion = kMusicContractVersion)
      : PluginInterface(PluginKind::kMusic, contractVersion) {}

  virtual bool Init(IEnvironment* registry, platform::PlatformWindow* window) = 0;
  virtual void Shutdown() = 0;
  virtual void SetVolume(int32_t volume) = 0;  // 0 to 100
  // Opens a track (a file path under the program's data folder); false when it cannot.
  virtual bool Load(const std::string& path) = 0;
  // Plays the loaded track; loops with 1.
  virtual void Play(int32_t loop) = 0;
  virtual void Stop() = 0;
};

// The stand-in when no music plug-in runs; one process-wide object, never registered as a
// service. It opens no track.
class NullMusicPlayer final : public IMusic {
 public:
  static NullMusicPlayer& Instance();

  bool Init(IEnvironment*, platform::PlatformWindow*) override { return true; }
  void Shutdown() override {}
  void SetVolume(int32_t) override {}
  bool Load(const std::string&) override { return false; }
  void Play(int32_t) override {}
  void Stop() override {}
};
