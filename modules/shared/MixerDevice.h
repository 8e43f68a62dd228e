// The one SDL_mixer audio device that the sound and the music plug-ins share.
//
// Both libraries link the same SDL_mixer, so the device's state lives there and nowhere
// else: the first plug-in to start opens the device; a later one joins it with exactly the
// parameters it runs at (Mix_QuerySpec), which SDL_mixer counts as one more user instead of
// opening again. Each plug-in closes once; the device goes when the last one has.
//
// Header only: compiled into each plug-in that uses it.
// Depends on: SDL2, SDL2_mixer, engine/core/Log.h.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace mixer {

inline constexpr int kFrequency = 44100;
inline constexpr int kChunkFrames = 1024;

// False (one log line naming `who`) when there is no audio device.
inline bool OpenDevice(const char* who) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogError("%s cannot start SDL audio: %s", who, SDL_GetError());
    return false;
  }
  // Both decoders are part of the library's build; a failure here only limits the formats.
  Mix_Init(MIX_INIT_OGG);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    frequency = kFrequency;
    format = MIX_DEFAULT_FORMAT;
    channels = 2;
  }
  if (Mix_OpenAudio(frequency, format, channels, kChunkFrames) != 0) {
    LogError("%s cannot open the audio device: %s", who, Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Undoes one successful OpenDevice.
inline void CloseDevice() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// 0 to 100 as SDL_mixer's 0 to MIX_MAX_VOLUME.
inline int MixerVolume(int volume) {
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  return volume * MIX_MAX_VOLUME / 100;
}

}  // namespace mixer
