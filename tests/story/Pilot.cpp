/*
 * Flies the ship by reading its heading and pitch and placing the mouse off the screen centre.
 * Steer sets the horizontal offset towards a ground point, then calls Pitch for a target pitch
 * derived from the height error. Pitch moves the mouse with the horizontal offset already stored
 * in mouseX_. Each axis learns its sign with Learn from the first command that moved the angle.
 * Throttle holds the Up or Down binding outside a dead band.
 */
#include "tests/story/Pilot.h"

#include <algorithm>
#include <cmath>

#include "game/world/GameObject.h"
#include "tests/story/InputFeeder.h"
#include "tests/story/Navigator.h"

namespace story {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// Learns the sign of a control from the first command that moved its angle.
void Learn(float& sign, float moved, float lastCommand) {
  // Stops once the sign is learnt, when nothing was commanded, or when the angle moved less than
  // 0.02 degrees.
  if (sign != 0.0f || lastCommand == 0.0f || std::fabs(moved) < 0.02f) return;
  sign = (moved > 0.0f) == (lastCommand > 0.0f) ? 1.0f : -1.0f;
}

}  // namespace

float Pilot::PitchOf(const GameObject& ship) {
  const Vec3 d = ship.GetDirection();
  const float length = d.Length();
  // A zero-length direction gives 0 instead of a division by zero.
  return length > 0.0f ? std::asin(std::clamp(d.z / length, -1.0f, 1.0f)) * kRadiansToDegrees : 0.0f;
}

void Pilot::Pitch(const GameObject& ship, float wantedPitch) {
  const float pitch = PitchOf(ship);
  Learn(pitchSign_, pitch - lastPitch_, lastPitchCommand_);
  lastPitch_ = pitch;
  // The game pitches 0.06 degrees a second per pixel below the centre (damped on the way).
  const float error = wantedPitch - pitch;
  // 60 pixels per degree of error. For example, 2 degrees gives y = 420 with sign +1.
  const float pixels = std::clamp(error * 60.0f, -290.0f, 290.0f);
  lastPitchCommand_ = std::fabs(error) < 0.3f ? 0.0f : pixels;
  const float sign = pitchSign_ == 0.0f ? 1.0f : pitchSign_;
  const int32_t y = static_cast<int32_t>(std::lround(300.0f + sign * lastPitchCommand_));
  // mouseX_ must already be set by Steer or HoldPitch, so both of them set it before calling
  // Pitch.
  input_.MoveMouse(mouseX_, std::clamp(y, 0, 599));
}

float Pilot::Steer(const GameObject& ship, float x, float y, float altitude, float maxPitch, float maxTurn) {
  const Vec3 p = ship.GetPosition();
  const Vec3 to(x - p.x, y - p.y, 0.0f);
  const float distance = to.Length();
  const float heading = HeadingOf(ship.GetDirection());
  Learn(yawSign_, AngleDifference(heading, lastHeading_), lastYawCommand_);
  lastHeading_ = heading;
  float pixels = 0.0f;
  // Within 0.3 of the point, the ship does not turn.
  if (distance > 0.3f) {
    // 0.2 degrees a second per pixel right of the centre.
    const float error = AngleDifference(HeadingOf(to), heading);
    const float rate = std::fmin(maxTurn, std::fabs(error) * 3.0f);
    // Worked example: an error of 10 degrees with maxTurn 20 gives rate min(20, 30) = 20, so 100
    // pixels.
    pixels = (error > 0.0f ? 1.0f : -1.0f) * rate / 0.2f;
  }
  lastYawCommand_ = pixels;
  const float sign = yawSign_ == 0.0f ? 1.0f : yawSign_;
  mouseX_ = std::clamp(static_cast<int32_t>(std::lround(400.0f + sign * pixels)), 0, 799);
  // 6 degrees of wanted pitch per unit of height below the altitude. For example, 2 below with
  // maxPitch 10 gives 10.
  Pitch(ship, std::clamp((altitude - p.z) * 6.0f, -maxPitch, maxPitch));
  return distance;
}

void Pilot::HoldPitch(const GameObject& ship, float pitch) {
  Learn(yawSign_, AngleDifference(HeadingOf(ship.GetDirection()), lastHeading_), lastYawCommand_);
  lastHeading_ = HeadingOf(ship.GetDirection());
  lastYawCommand_ = 0.0f;
  mouseX_ = 400;
  Pitch(ship, pitch);
}

void Pilot::Throttle(float current, float wanted) {
  // Within 1.5 of the wanted value both keys are released, so they do not chatter.
  input_.Hold(up_, current < wanted - 1.5f);
  input_.Hold(down_, current > wanted + 1.5f);
}

void Pilot::Release() {
  input_.Hold(up_, false);
  input_.Hold(down_, false);
  mouseX_ = 400;
  input_.MoveMouse(400, 300);
}

}  // namespace story
