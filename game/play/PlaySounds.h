// PlaySounds: the sounds of game play heard from the camera - one-shot sounds at a place, and
// the looping ambient sounds of the Sound objects near the camera.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/graphics/Vec3.h"
#include "game/play/PlayHost.h"
#include "game/play/PlayScene.h"

class PlaySounds {
 public:
  PlaySounds(PlayScene& scene, const PlayHost& host) : scene_(scene), host_(host) {}
  PlaySounds(const PlaySounds&) = delete;
  PlaySounds& operator=(const PlaySounds&) = delete;

  // A one-shot sound by name, its volume by the distance from the camera; nothing out of range.
  void PlaySoundAt(const std::string& soundName, const Vec3& position);
  // Starts, re-levels and stops the loops of the Sound objects in the 5 by 5 sectors around the
  // camera whose condition holds.
  void UpdateAmbientSounds();
  // Stops every ambient loop (the world they sound from goes).
  void StopAmbientLoops();
  // Forgets the loops once the sound device has stopped everything itself.
  void ForgetAmbientLoops() { ambientLoops_.clear(); }
  // The loops now playing: sound name -> sound handle.
  const std::map<std::string, intptr_t>& AmbientLoops() const { return ambientLoops_; }

 private:
  PlayScene& scene_;
  const PlayHost& host_;
  std::map<std::string, intptr_t> ambientLoops_;
};
