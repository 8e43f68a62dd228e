// The objects that dress a level and make it react: `Deco` (16, any mesh placed by name),
// `BlinkingLight` (21, a glowing sprite, steady or pulsing), `Light` (23, a lamp that may
// flicker), `Sound` (22, an invisible looping emitter the game plays near the camera) and
// `Trigger` (18, an invisible box whose scripted action the game fires once).
#pragma once

#include <cstdint>
#include <string>

#include "game/world/GameObject.h"

class Deco : public GameObject {
 public:
  explicit Deco(EngineContext* engine);

  // The model is the extradata text: mesh, box and texture of that name.
  void OnLoaded(World& world) override;
  // The same for a Deco made directly (the title letters, the editor's fix-up).
  void SetModel(const std::string& name);
  void Render(IRenderer& renderer) override;

  // The texture asset drawn on the mesh: the model's name. Asked for by name at each draw,
  // as every object does, so that a renderer switched in draws it with its own.
  std::string textureName;
};

class BlinkingLight : public GameObject {
 public:
  enum Mode : int32_t { kSteady = 0, kPulsing = 1 };
  static constexpr float kDefaultHalfSize = 0.2f;

  explicit BlinkingLight(EngineContext* engine);

  void OnLoaded(World& world) override;
  // A camera-facing quad of the section "BlinkLight".
  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;
  // The colour the quad is drawn with; pulsing lights take their alpha from the phase.
  uint32_t CurrentColour() const;

  int32_t mode = kSteady;
  float halfSize = kDefaultHalfSize;
  float phase = 0.0f;  // radians
  uint32_t colour = 0xFFFFFFFF;
};

class Light : public GameObject {
 public:
  enum Mode : int32_t { kSteady = 0, kFlickering = 1 };
  static constexpr float kDarkSeconds = 0.2f;

  explicit Light(EngineContext* engine);

  // Mode = param 1.
  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  int32_t mode = kSteady;  // a lamp made without a world file does not flicker
  float waitTimer = 0.0f;
  float darkTimer = 0.02f;
  uint8_t dark = 0;
};

class Sound : public GameObject {
 public:
  explicit Sound(EngineContext* engine);
  // "name,condition"; without ',' the whole text is the name.
  void OnLoaded(World& world) override;

  std::string soundName;
  std::string condition;  // story variable that must be set and not 0; empty: always
};

class Trigger : public GameObject {
 public:
  explicit Trigger(EngineContext* engine);
  // The box from the position, sized by params 1 to 3 (0 means 1, held to a sane size).
  void OnLoaded(World& world) override;

  uint8_t fired = 0;  // set by the game once it has queued the trigger's action
};
