#include "tests/support/WindowSight.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/interfaces/ScreenSize.h"
#include "engine/graphics/Matrix4.h"
#include "game/play/PlayScene.h"
#include "game/screenkit/ScreenDrawing.h"
#include "engine/graphics/BoundingBox.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/Scenery.h"

namespace story {

namespace {

constexpr float kScreenW = static_cast<float>(kScreenWidth);
constexpr float kScreenH = static_cast<float>(kScreenHeight);
// The outdoor haze as a world change sets it: clear to 20, black at 50, linear between.
constexpr float kHazeStart = 20.0f;
constexpr float kHazeEnd = 50.0f;
// A light dimmed below this share of its own brightness is lost in the black to a person's eye.
constexpr float kFaintest = 0.15f;
// Sight lines are looked along in steps this long; a block they pass through hides the point.
constexpr float kSightStep = 0.2f;

}  // namespace

std::optional<ScreenSpot> WindowSight::Project(const Vec3& point) const {
  // The frame banks the world's view against the turn (PlayView::RenderWorldView).
  Camera view = scene_.camera;
  if (scene_.shipMode) view.Roll(-yawInput_);
  const Vec3 eye = view.GetViewMatrix().TransformPoint(point);
  if (!(eye.z > screen_kit::kNearPlane)) return std::nullopt;
  const matrix4 projection = matrix4::Perspective(screen_kit::kFieldOfView, kScreenW / kScreenH,
                                                  screen_kit::kNearPlane, screen_kit::kFarPlane);
  const Vec3 clip = projection.TransformPoint(eye);
  return ScreenSpot{(clip.x + 1.0f) * 0.5f * kScreenW, (1.0f - clip.y) * 0.5f * kScreenH, eye.z};
}

bool WindowSight::InTheOpen(const Vec3& eye, const Vec3& point) const {
  const Vec3 along = point - eye;
  const float length = along.Length();
  const Vec3 step = along * (kSightStep / length);
  World& world = scene_.world;
  // The first and last steps are left out: the eye sits in the ship's box, the light on its post.
  for (float travelled = kSightStep; travelled < length - kSightStep; travelled += kSightStep) {
    const Vec3 at = eye + step * (travelled / kSightStep);
    BoundingBox dot;
    dot.Set(at.x - 0.01f, at.y - 0.01f, at.z - 0.01f, 0.02f, 0.02f, 0.02f);
    if (world.BoxCollides(nullptr, dot)) return false;
  }
  return true;
}

std::optional<ScreenSpot> WindowSight::Shown(const Vec3& point, float brightness) const {
  const std::optional<ScreenSpot> spot = Project(point);
  if (!spot) return std::nullopt;
  if (spot->x < kWindowLeft || spot->x >= kWindowRight || spot->y < kWindowTop || spot->y >= kWindowBottom)
    return std::nullopt;
  const float haze = std::clamp((kHazeEnd - spot->depth) / (kHazeEnd - kHazeStart), 0.0f, 1.0f);
  if (haze * brightness < kFaintest) return std::nullopt;
  if (!InTheOpen(scene_.camera.GetPosition(), point)) return std::nullopt;
  return spot;
}

std::vector<ShownLight> WindowSight::LightsShown(uint32_t rgb) const {
  std::vector<ShownLight> shown;
  scene_.world.ForEachSectorObject([&](Sector&, GameObject& object) {
    if (object.type != kObjectBlinkingLight) return;
    const auto* light = dynamic_cast<const BlinkingLight*>(&object);
    if (light == nullptr || (light->colour & 0x00FFFFFFu) != (rgb & 0x00FFFFFFu)) return;
    const float alpha = static_cast<float>(light->CurrentColour() >> 24) / 255.0f;
    if (const std::optional<ScreenSpot> spot = Shown(light->GetPosition(), alpha)) shown.push_back({light, *spot});
  });
  return shown;
}

}  // namespace story
