// Pilot: flies the ship by the mouse and the throttle keys as a player does - yaw by the
// mouse's x, pitch by its y (both as far from the screen's centre as the turn needs), the Up
// and Down bindings move the throttle.
#pragma once

#include <cstdint>

#include "engine/graphics/Vec3.h"

class GameObject;

namespace story {

class InputFeeder;

class Pilot {
 public:
  Pilot(InputFeeder& input, int32_t upBinding, int32_t downBinding)
      : input_(input), up_(upBinding), down_(downBinding) {}

  // The pilot's own fastest turn, degrees a second.
  static constexpr float kQuickTurn = 70.0f;

  // One frame: heads for (x, y), turning no faster than `maxTurn` degrees a second, and climbs
  // or sinks towards `altitude`, pitching no more than `maxPitch` degrees. Answers the distance
  // left on the ground plane.
  float Steer(const GameObject& ship, float x, float y, float altitude, float maxPitch, float maxTurn = kQuickTurn);
  // One frame on the heading the ship has, the nose held at `pitch` degrees (up positive).
  void HoldPitch(const GameObject& ship, float pitch);
  // Holds Up or Down while the throttle is off `wanted` by more than a little.
  void Throttle(float current, float wanted);
  void Release();

  // The ship's pitch in degrees (nose up positive).
  static float PitchOf(const GameObject& ship);

 private:
  void Pitch(const GameObject& ship, float wantedPitch);

  InputFeeder& input_;
  int32_t up_;
  int32_t down_;
  int32_t mouseX_ = 400;
  // Which way the mouse turns and pitches, learnt from the first command that moved the ship.
  float yawSign_ = 0.0f;
  float pitchSign_ = 0.0f;
  float lastHeading_ = 0.0f;
  float lastPitch_ = 0.0f;
  float lastYawCommand_ = 0.0f;
  float lastPitchCommand_ = 0.0f;
};

}  // namespace story
