#include "tests/story/PersonPilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/play/GSGame.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/shell/GameSettings.h"
#include "tests/story/InputFeeder.h"
#include "tests/support/WindowSight.h"

namespace story {

namespace {

// The game turns the ship 0.002 degrees a second per pixel and point of sensitivity right of
// the middle, and pitches it 0.0006 per pixel and point below it (game/play/ShipFlight.cpp).
constexpr float kTurnPerPixel = 0.002f;
// A person's hand: how fast the pointer travels, and how far it goes for a climb or a dive.
constexpr float kHandPixelsPerSecond = 500.0f;
constexpr float kMostPitchPixels = 250.0f;
// How far the pointer goes per pixel that the light stands off the gun sight, sideways and up
// or down, for a person of gain 1: the ship pitches far slower than it turns, so the hand goes
// farther for a light above or below.
constexpr float kTurnShare = 0.6f;
constexpr float kPitchShare = 2.0f;
// A light this close is as good as reached: the eye is on the next one already. Steering by one
// nearer still would swing the nose after it as it passes.
constexpr float kPassing = 6.0f;
// A light the eye was on and loses from view this near has been flown past (under the nose).
constexpr float kJustPassed = 4.0f;
// How long the nose stays pushed down for a green light that does not show again before the
// pilot takes it that the ship is down at the pad.
constexpr double kLongestSearch = 3.0;
// How long the nose is brought up, past the last green light, while no yellow light shows yet.
constexpr double kLongestRaise = 4.0;
// The slow ship is steered onto the green lights to nearer than the magenta ones: they are what
// it sets down by (nearer still it would spin round after one as it passes).
constexpr float kGlidePassing = 2.5f;
// Past the green lights the yellow light at the foot of the wall ahead is held this far above
// the gun sight: the nose a little down, the ship sinks gently onto the pad before it reaches
// the wall. Held level, the ship comes down to the light's height only at the wall, where it
// cannot set down.
constexpr float kAboveTheSight = 30.0f;
// A fighter drawn this near the gun sight is in the line of the lasers.
constexpr float kInTheSight = 40.0f;
// The throttle bar as a person reads it (the throttle runs 10 to 90): three quarters full, and
// empty. Flown faster, the ship swings round the line's wide sweep at nearly the fastest a
// person turns it wherever the frame rate is high (full throttle is 7.2 a second there), and a
// person's lag then loses the line.
constexpr float kBarThreeQuarters = 70.0f;
constexpr float kBarEmpty = 11.0f;

std::optional<ShownLight> Nearest(const std::vector<ShownLight>& lights, float passing = kPassing) {
  std::optional<ShownLight> nearest;
  for (const ShownLight& light : lights)
    if (light.spot.depth > passing && (!nearest || light.spot.depth < nearest->spot.depth)) nearest = light;
  return nearest;
}

}  // namespace

PersonPilot::PersonPilot(InputFeeder& input, const GameSettings& settings, const Person& person)
    : input_(input),
      settings_(settings),
      person_(person),
      up_(settings.bindings[kBindUp]),
      down_(settings.bindings[kBindDown]) {
  const float sensitivity = static_cast<float>(std::max(1, settings.MouseSensitivityFlightX));
  maxTurnPixels_ = kPersonsTurn / (kTurnPerPixel * sensitivity);
  maxPitchPixels_ = kMostPitchPixels;
}

const char* PersonPilot::NameOf(Phase phase) {
  switch (phase) {
    case Phase::kBoarded: return "just boarded";
    case Phase::kClimbingOut: return "throttle up, on the magenta lights";
    case Phase::kFollowing: return "on the magenta lights";
    case Phase::kOverTheLastMagenta: return "green beyond: through the last magenta light";
    case Phase::kGliding: return "throttle down, on the green lights";
    case Phase::kSettling: return "settling onto the pad";
  }
  return "";
}

void PersonPilot::AimAt(float offX, float offY) {
  const float pitchSign = settings_.InvertMouse ? -1.0f : 1.0f;
  aimX_ = std::clamp(offX * kTurnShare * person_.gain, -maxTurnPixels_, maxTurnPixels_);
  aimY_ = std::clamp(pitchSign * offY * kPitchShare * person_.gain, -maxPitchPixels_, maxPitchPixels_);
}

void PersonPilot::Look(GSGame& game, double now) {
  const WindowSight sight(game.Scene(), game.Flight().YawInput());
  firing_ = false;
  for (const auto& entry : game.Scene().world.FreeObjects()) {
    const GameObject* fighter = entry.second;
    if (fighter == nullptr || fighter->type != kObjectFighter || fighter->removeFlag) continue;
    const std::optional<ScreenSpot> spot = sight.Shown(fighter->GetPosition());
    if (spot && std::fabs(spot->x - WindowSight::kSightX) < kInTheSight &&
        std::fabs(spot->y - WindowSight::kSightY) < kInTheSight)
      firing_ = true;
  }
  const std::vector<ShownLight> glides = sight.LightsShown(kGlideColour);
  // The glide light the eye was on is behind now when it has gone from the picture or is
  // being flown through.
  if (onLight_ != nullptr && onLightDepth_ < kJustPassed) {
    bool still = false;
    for (const ShownLight& light : glides)
      if (light.light == onLight_ && light.spot.depth > kGlidePassing) still = true;
    if (!still) glidePassed_.insert(onLight_);
  }
  onLight_ = nullptr;
  std::vector<ShownLight> ahead;
  for (const ShownLight& light : glides)
    if (glidePassed_.count(light.light) == 0) ahead.push_back(light);
  const std::optional<ShownLight> glide = Nearest(ahead, kGlidePassing);
  const std::vector<ShownLight> approach = sight.LightsShown(kApproachColour);
  if (phase_ == Phase::kClimbingOut || phase_ == Phase::kFollowing) {
    const std::optional<ShownLight> next = Nearest(approach);
    if (glide && (!next || glide->spot.depth < next->spot.depth)) {
      phase_ = Phase::kOverTheLastMagenta;
    } else if (next) {
      sawALight_ = true;
      lastOffX_ = next->spot.x - WindowSight::kSightX;
      lastOffY_ = next->spot.y - WindowSight::kSightY;
      AimAt(lastOffX_, lastOffY_);
    } else if (!sawALight_) {
      AimAt(0.0f, 0.0f);
    } else {
      // Lost sight of the line: the hand goes on the way the light left the window, so that the
      // nose follows it until it shows again; out at a side, level, as a pitch rate held on and
      // on ends in the ground or under the ceiling.
      const bool outAtASide = std::abs(lastOffX_) >= std::abs(lastOffY_);
      AimAt(lastOffX_, outAtASide ? 0.0f : lastOffY_);
    }
  }
  if (phase_ == Phase::kOverTheLastMagenta) {
    // On at the same throttle until the last magenta one has gone under the nose or behind.
    if (!approach.empty()) {
      if (glide) AimAt(glide->spot.x - WindowSight::kSightX, glide->spot.y - WindowSight::kSightY);
      return;
    }
    phase_ = Phase::kGliding;
  }
  const std::vector<ShownLight> feet = sight.LightsShown(kWallFootColour);
  if (phase_ == Phase::kGliding) {
    if (glide) {
      searchingSince_ = -1.0;
      onLight_ = glide->light;
      onLightDepth_ = glide->spot.depth;
      lastOffX_ = glide->spot.x - WindowSight::kSightX;
      lastOffY_ = glide->spot.y - WindowSight::kSightY;
      AimAt(lastOffX_, lastOffY_);
      return;
    }
    // Down under the nose, under the panels: the nose goes down until the next one shows.
    // Past the last one, or with the next lost that long, the ship is down at the pad.
    if (searchingSince_ < 0.0) searchingSince_ = now;
    const bool givenUp = now - searchingSince_ > kLongestSearch;
    if (glidePassed_.size() < kGlideLights && !givenUp) {
      AimAt(0.0f, maxPitchPixels_ / (kPitchShare * person_.gain));
      return;
    }
    settlingSince_ = now;
    phase_ = Phase::kSettling;
  }
  if (phase_ == Phase::kSettling) {
    // Past the green light over the pad: the nose up until the yellow light at the foot of the
    // wall ahead (at a parked ship's height) stands a little above the gun sight; the ship sets
    // down on the way. While none shows the nose is still down at the pad, and up it comes for
    // a few seconds at most, not to climb out of the well.
    std::optional<ShownLight> ahead;
    for (const ShownLight& light : feet)
      if (!ahead || std::fabs(light.spot.x - WindowSight::kSightX) < std::fabs(ahead->spot.x - WindowSight::kSightX))
        ahead = light;
    if (ahead)
      AimAt(0.0f, ahead->spot.y + kAboveTheSight - WindowSight::kSightY);
    else if (now - settlingSince_ < kLongestRaise)
      AimAt(0.0f, -maxPitchPixels_ / (kPitchShare * person_.gain));
    else
      AimAt(0.0f, 0.0f);
  }
}

void PersonPilot::MoveHand(double seconds) {
  const float most = kHandPixelsPerSecond * static_cast<float>(seconds);
  handX_ += std::clamp(aimX_ - handX_, -most, most);
  handY_ += std::clamp(aimY_ - handY_, -most, most);
  input_.MoveMouse(static_cast<int32_t>(std::lround(WindowSight::kSightX + handX_)),
                   static_cast<int32_t>(std::lround(WindowSight::kSightY + handY_)));
}

void PersonPilot::Frame(GSGame& game, double now) {
  if (boardedAt_ < 0.0) boardedAt_ = now;
  const double elapsed = lastFrame_ < 0.0 ? 0.0 : now - lastFrame_;
  lastFrame_ = now;
  if (phase_ == Phase::kBoarded) {
    if (now - boardedAt_ < person_.startDelay) {
      input_.MoveMouse(static_cast<int32_t>(WindowSight::kSightX), static_cast<int32_t>(WindowSight::kSightY));
      return;
    }
    phase_ = Phase::kClimbingOut;
    nextLook_ = now;
  }
  const bool looking = now >= nextLook_;
  if (looking) {
    Look(game, now);
    nextLook_ = now + person_.reaction;
  }
  MoveHand(elapsed);
  // The throttle as its bar shows it: three quarters from the start, empty from the first green light on.
  const float throttle = game.Flight().Throttle();
  const bool slow = phase_ == Phase::kGliding || phase_ == Phase::kSettling;
  if (phase_ == Phase::kClimbingOut && throttle >= kBarThreeQuarters) phase_ = Phase::kFollowing;
  input_.Hold(up_, phase_ == Phase::kClimbingOut && throttle < kBarThreeQuarters);
  input_.Hold(down_, slow && throttle > kBarEmpty);
  // A click at each look that finds a fighter in the sight, let go in between.
  firing_ = firing_ && looking;
}

void PersonPilot::Release() {
  input_.Hold(up_, false);
  input_.Hold(down_, false);
  handX_ = handY_ = aimX_ = aimY_ = 0.0f;
  input_.MoveMouse(static_cast<int32_t>(WindowSight::kSightX), static_cast<int32_t>(WindowSight::kSightY));
}

}  // namespace story
