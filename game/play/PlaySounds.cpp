/*
 * Plays game sounds relative to the camera through the host's engine sound device. PlaySoundAt
 * fires a one-shot at the volume play::PositionalVolume gives. UpdateAmbientSounds gathers the
 * Sound objects around the camera into a play::AmbientMix, then brings ambientLoops_ in line with
 * the result: new names start, known ones are re-levelled and names no longer heard are stopped
 * and dropped.
 */
#include "game/play/PlaySounds.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/core/ParamMap.h"
#include "engine/interfaces/ISound.h"
#include "game/play/PlayRules.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TilePos.h"
#include "game/world/objects/Scenery.h"

void PlaySounds::PlaySoundAt(const std::string& soundName, const Vec3& position) {
  EngineContext& engine = host_.PlayEngine();
  // The distance is measured from the camera; out of range or not a number, nothing plays.
  const std::optional<int32_t> volume = play::PositionalVolume((position - scene_.camera.GetPosition()).Length());
  if (!volume) return;
  engine.SoundDevice().PlayEx(engine.Sound(soundName), *volume, 0, 0, false);
}

void PlaySounds::UpdateAmbientSounds() {
  EngineContext& engine = host_.PlayEngine();
  ISound& sound = engine.SoundDevice();

  const Vec3 ear = scene_.camera.GetPosition();
  const TilePos centre = WorldToTilePos(ear);
  play::AmbientMix mix;
  // Sector numbers are worked in 64 bits, so offsets near the ends of the 32-bit range cannot
  // overflow; sectors beyond it are skipped.
  for (int64_t i = -2; i <= 2; ++i) {
    for (int64_t j = -2; j <= 2; ++j) {
      const int64_t sx = centre.sectorX + i;
      const int64_t sy = centre.sectorY + j;
      if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) continue;
      const Sector* sector = scene_.world.FindSector(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      if (!sector) continue;
      for (const GameObject* object : sector->objects) {
        if (!object || object->type != kObjectSound) continue;
        const auto* emitter = dynamic_cast<const Sound*>(object);
        if (!emitter || emitter->soundName.empty()) continue;
        // An emitter with a condition sounds only while that story variable reads nonzero.
        if (!emitter->condition.empty() && ParamMap::GetInt(scene_.playerData.storyVariables, emitter->condition) == 0)
          continue;
        mix.Add(emitter->soundName, (emitter->GetPosition() - ear).Length());
      }
    }
  }

  const std::map<std::string, int32_t> volumes = mix.Volumes();
  for (const auto& [name, volume] : volumes) {
    auto playing = ambientLoops_.find(name);
    if (playing == ambientLoops_.end()) {
      SoundSample* sample = engine.Sound(name);
      // The sample stands for its loop; a missing one is remembered too, so it is looked up once.
      if (sample) sound.PlayEx(sample, volume, 0, 0, true);
      // The value stored, and later passed to SetChannelVolume and StopChannel, is the sample
      // pointer as an integer; 0 marks a missing sample, which is never re-levelled nor stopped by
      // the loop below.
      ambientLoops_[name] = reinterpret_cast<intptr_t>(sample);
    } else if (playing->second != 0) {
      sound.SetChannelVolume(playing->second, volume);
    }
  }
  // Names absent from this update's volumes are stopped and dropped, so a name heard again later
  // starts a new loop.
  for (auto it = ambientLoops_.begin(); it != ambientLoops_.end();) {
    if (volumes.count(it->first) != 0) {
      ++it;
      continue;
    }
    if (it->second != 0) sound.StopChannel(it->second);
    it = ambientLoops_.erase(it);
  }
}

void PlaySounds::StopAmbientLoops() {
  ISound& sound = host_.PlayEngine().SoundDevice();
  // Clearing the map makes the next update start every loop it hears anew.
  for (const auto& [soundName, handle] : ambientLoops_) sound.StopChannel(handle);
  ambientLoops_.clear();
}
