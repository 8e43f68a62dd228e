// WindowSight: what the play window shows of a point of the world - where the frame draws it on
// the 800 x 600 screen and whether a person sees it there. The point goes through the play
// camera as the frame puts it (the world view banked against the turn, the screens'
// perspective), and counts as shown only inside the cockpit's window,
// nearer than the haze swallows it and with no block between it and the eye.
//
// It reads the play scene and changes nothing: a pilot that steers by it knows no more than the
// window shows. The story driver's pilot looks through it; the pictures suite draws frames and
// holds it against them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/graphics/Vec3.h"

class GameObject;
struct PlayScene;

namespace story {

struct ScreenSpot {
  float x = 0.0f;      // pixels from the left
  float y = 0.0f;      // pixels from the top
  float depth = 0.0f;  // along the view, world units
};

struct ShownLight {
  const GameObject* light = nullptr;
  ScreenSpot spot;
};

class WindowSight {
 public:
  // The gun sight: the middle of the picture, where the nose points.
  static constexpr float kSightX = 400.0f;
  static constexpr float kSightY = 300.0f;

  // The scene as the frame draws it, with the ship's last yaw input (the world's view banks
  // against it in the ship).
  WindowSight(PlayScene& scene, float yawInput) : scene_(scene), yawInput_(yawInput) {}

  // Where the frame draws the point; none behind the eye.
  std::optional<ScreenSpot> Project(const Vec3& point) const;
  // The point as a person sees it in the window, or none when the window does not show it.
  std::optional<ScreenSpot> Shown(const Vec3& point, float brightness = 1.0f) const;
  // The cockpit's window: its frame and panels cover the picture round it, and what the frame
  // draws there is hidden. (In a turn the cockpit leans a quarter of the world's bank: its
  // corners then move a few pixels.)
  static constexpr float kWindowLeft = 85.0f, kWindowTop = 55.0f, kWindowRight = 715.0f, kWindowBottom = 426.0f;

  // The blinking lights of that colour (the record's, alpha aside) that the window shows now.
  std::vector<ShownLight> LightsShown(uint32_t rgb) const;

 private:
  bool InTheOpen(const Vec3& eye, const Vec3& point) const;

  PlayScene& scene_;
  float yawInput_;
};

}  // namespace story
