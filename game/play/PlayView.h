// PlayView: the game-play picture - the world around the camera, then the cockpit with its
// compass, bars and radar in the ship, or the hand gun, health digits and crosshair on foot;
// over them the interaction hint, the front message and the fades.
//
// It draws from the shared scene (which it leaves as it is, though drawing the world is no
// const operation) and from what the steering parts hand in as ViewReadings.
#pragma once

#include <cstdint>
#include <string>

#include "engine/graphics/PositionedObject.h"
#include "game/play/PlayHost.h"
#include "game/play/PlayScene.h"

class IRenderer;

// What the picture shows of the parts that steer: the ship's controls and the lift ride.
struct ViewReadings {
  float throttle = 0.0f;
  float yawInput = 0.0f;
  bool liftRideActive = false;
  float liftRideTime = 0.0f;
};

class PlayView {
 public:
  // How many digits the health display holds, and the range of the radar.
  static constexpr int32_t kHudDigits = 3;
  static constexpr float kRadarRange = 50.0f;

  PlayView(PlayScene& scene, const PlayHost& host) : scene_(scene), host_(host) {}
  // The view of another state's copy of the scene, with the same radar placement.
  PlayView(const PlayView& other, PlayScene& scene, const PlayHost& host)
      : scene_(scene), host_(host), radarPlacement_(other.radarPlacement_) {}
  PlayView(const PlayView&) = delete;
  PlayView& operator=(const PlayView&) = delete;

  // The radar's pose in the ship's frame, as the game starts it.
  void PlaceRadar();
  const PositionedObject& RadarPlacement() const { return radarPlacement_; }

  void Render(IRenderer& renderer, const ViewReadings& readings);
  // The cockpit radar: its plate in the ship's frame and a blip for every free Fighter and
  // Guardian within kRadarRange of the controlled object.
  void DrawRadar(IRenderer& renderer);

  // The value as the digit display shows it: zero-padded to kHudDigits, and of a value with more
  // digits its first kHudDigits. Below 0 shows 0: there is no digit section for a '-'.
  static std::string HudDigits(int32_t value);
  // The hint of the type's row among the usable kinds (PlayInteractions); null for types without one.
  static const char* InteractionHint(int32_t objectType);
  // Lit segments of a five-segment cockpit bar: upper and lower corner colours of segment i
  // (0 at the bottom) for a value n of 0..100. A value of 0 lights nothing, 100 everything.
  static void BarSegmentColours(int32_t value, int32_t segment, uint32_t bright, uint32_t dim,
                                uint32_t& upper, uint32_t& lower);

 private:
  // Perspective, view and world transforms and the world itself, banked against the turn in
  // the ship.
  void RenderWorldView(IRenderer& renderer, float yawInput);
  // The cockpit's panels in the depth buffer alone, before the world.
  void MaskCockpit(IRenderer& renderer, float yawInput);
  // The view the cockpit is drawn under: the camera leaning with the turn.
  matrix4 CockpitView(float yawInput) const;
  void RenderCockpit(IRenderer& renderer, const ViewReadings& readings);
  // Five segments of a bar at x0..x1 in the ship's frame.
  void RenderCockpitBar(IRenderer& renderer, float x0, float x1, int32_t value, uint32_t bright,
                        uint32_t dim);
  void RenderHandGun(IRenderer& renderer, const ViewReadings& readings);
  void RenderHud(IRenderer& renderer);
  void RenderHint(IRenderer& renderer);
  void RenderFrontMessage(IRenderer& renderer);
  void RenderDeathFade(IRenderer& renderer);

  PlayScene& scene_;
  const PlayHost& host_;
  PositionedObject radarPlacement_;
};
