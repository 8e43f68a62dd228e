// The moving parts of a level: the `Door` (4) that rises 1.1 out of the way, the `Gate` (20)
// that rises higher and slower, the `Switch` (28) whose handle swings between two ends, the
// `LiftButton` (10) that sends the player to another world or height, and the `Shield` (27), a
// translucent box that blocks the way until the game removes it. When to open, toggle or
// remove them is the game-play state's decision; these classes keep their own animation.
#pragma once

#include <string>

#include "game/world/GameObject.h"
#include "game/world/PlayerData.h"

// A door or gate: rises from its base height at 1.1 units a second once opening.
class RisingBarrier : public GameObject {
 public:
  // Immediate: straight to the open height. Otherwise starts the rise unless open or rising.
  void Open(bool immediate);
  // The base height is the z after loading; an object made during play or by the editor takes
  // its z when first opened or updated.
  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
  // Replaces the base update: a barrier never moves by velocity or turns.
  bool Update(World& world, float seconds) override;

  float BaseHeight() const { return baseHeight; }

  uint8_t open = 0;
  uint8_t opening = 0;
  float openTimer = 0.0f;
  float baseHeight = 0.0f;

 protected:
  RisingBarrier(int32_t objectType, EngineContext* engine, const char* mesh, float riseSeconds, float openHeight);

 private:
  void KnowBaseHeight();

  float riseSeconds_;
  float openHeight_;
  bool baseHeightKnown_ = false;
};

class Door : public RisingBarrier {
 public:
  static constexpr float kRiseSpeed = 1.1f;

  explicit Door(EngineContext* engine);
  // Also the card code: the text (a card code, or a story variable beginning with "Switch").
  void OnLoaded(World& world) override;

  CardInfo requiredCard;  // only its code is used
};

class Gate : public RisingBarrier {
 public:
  explicit Gate(EngineContext* engine);
  // Also the condition: the text (the story variable that opens it).
  void OnLoaded(World& world) override;

  std::string condition;
};

class Switch : public GameObject {
 public:
  static constexpr float kOnAngle = 5.0f;
  static constexpr float kOffAngle = 175.0f;
  static constexpr float kSwingSeconds = 0.5f;

  explicit Switch(EngineContext* engine);

  // Immediate: flips at once (true). Otherwise starts a swing (true) unless one runs (false).
  bool Toggle(bool immediate);
  // A record of the switch type with param 1 = 1 starts the switch off.
  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  float handleAngle = kOnAngle;  // degrees about the handle's x axis
  uint8_t swinging = 0;
  float swingTimer = 0.0f;
  uint8_t on = 1;

 private:
  void SetState(bool nowOn);
};

class LiftButton : public GameObject {
 public:
  explicit LiftButton(EngineContext* engine);
  void Render(IRenderer& renderer) override;
};

class Shield : public GameObject {
 public:
  static constexpr uint32_t kColour = 0x80FF00FF;  // half-transparent magenta

  explicit Shield(EngineContext* engine);
  // The box from the position, sized by params 1 to 3 (0 means 1, held to a sane size).
  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
};
