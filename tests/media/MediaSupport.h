// Shared pieces of the plug-in tests: the built plug-ins opened from the program folder,
// small sound files made on the spot, a recording input listener, and SDL's input events
// pushed into its queue as the window system delivers them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/ISound.h"

namespace media_test {

// The plug-in's interface from "<program folder>/<file>"; null (with the reason as a test
// failure) when it cannot be loaded. The library stays loaded until the process ends.
::PluginInterface* PluginObject(const std::string& file);
inline IInput* InputPlugin() { return static_cast<IInput*>(PluginObject("ctlmodule.so")); }
inline ISound* SoundPlugin() { return static_cast<ISound*>(PluginObject("sfxmodule.so")); }
inline IMusic* MusicPlugin() { return static_cast<IMusic*>(PluginObject("musmodule.so")); }

// A 16-bit mono PCM WAV file of a sine tone.
std::string WavBytes(double seconds, int rate = 22050);
// An Ogg Vorbis file of a sine tone.
std::string OggBytes(double seconds, int rate = 22050);

// Writes `bytes` to `path`, making the folders on the way; false when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

// Input events for the window `windowId` (0: whichever has the focus), queued for the next poll.
void PushKey(uint32_t windowId, SDL_Scancode scancode, bool down, uint16_t mod = 0, uint8_t repeat = 0);
void PushMotion(uint32_t windowId, int32_t x, int32_t y, int32_t xrel = 0);
void PushButton(uint32_t windowId, uint8_t button, bool down, int32_t x, int32_t y);
void PushText(uint32_t windowId, const char* utf8);

class RecordingListener : public InputListener {
 public:
  bool OnEvent(const InputEvent& event) override {
    events.push_back(event);
    return true;
  }
  std::vector<InputEvent> events;
};

}  // namespace media_test
