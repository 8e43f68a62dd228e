#include "game/play/PlayView.h"

// Everything goes through the renderer plug-in; assets are looked up by name every frame, so
// that a renderer that was switched (and rebuilt its assets) is never drawn with stale ones.
// A missing section or vertex buffer draws as the renderer draws an empty one; a missing font
// skips its text.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/core/PositionalFormat.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Palette.h"
#include "engine/interfaces/IRenderer.h"
#include "game/play/PlayInteractions.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Player.h"

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;
using screen_kit::kScreenHeight;
using screen_kit::kScreenWidth;

// The view (its perspective is the screens', screen_kit::UsePerspective).
constexpr float kCockpitLean = 0.25f;  // share of the turn the cockpit leans with

// On-foot HUD.
constexpr int32_t kHealthLabelX = 4;
constexpr int32_t kHudY = 540;
constexpr int32_t kFirstDigitX = 36;
constexpr int32_t kDigitAdvance = 32;
constexpr int32_t kCrosshairX = 369;
constexpr int32_t kCrosshairY = 269;
constexpr const char* kDigitSectionPrefix = "Player.GUI.";

// Texts.
constexpr int32_t kHintX = 400;
constexpr int32_t kHintY = 560;
constexpr uint32_t kHintShadow = 0xFF000000;
constexpr int32_t kFrontMessageY = 380;

// Colours of the cockpit and the fades.
constexpr uint32_t kGunSightColour = 0xFF00FF00;
constexpr uint32_t kThrottleBright = 0xFFFFF007;
constexpr uint32_t kThrottleDim = 0xFFC3B60E;
constexpr uint32_t kShipHealthBright = 0xFFA0FFA0;
constexpr uint32_t kShipHealthDim = 0xFFFFA0A0;
constexpr uint32_t kHitFlashOpaque = 0x80BC00D7;
constexpr uint32_t kHitFlashClear = 0x00BC00D7;
constexpr uint32_t kDeathFadeOpaque = 0xFFFFFFFF;
constexpr uint32_t kDeathFadeClear = 0x00FFFFFF;
constexpr uint32_t kLiftFadeOpaque = 0xFF000000;
constexpr uint32_t kLiftFadeClear = 0x00000000;
constexpr uint32_t kRadarBlipColour = 0xFFFFFFFF;

// The cockpit bars and the radar, in the ship's frame (x right, y up, z forward).
constexpr int32_t kBarSegments = 5;
constexpr int32_t kBarValuePerSegment = 20;
constexpr float kThrottleX0 = 0.13f, kThrottleX1 = 0.145f;
constexpr float kShipHealthX0 = 0.15f, kShipHealthX1 = 0.165f;
constexpr float kRadarPlate = 0.1f;
constexpr float kRadarCentre = 0.05f;
constexpr float kRadarScale = 0.001f;  // plate units per world unit
constexpr float kRadarBlipHalf = 0.0025f;

// A time (seconds) turned into the 0..255 weight of BlendColor; out-of-range times clamp, so
// a flash longer than its nominal length cannot wrap into another colour.
int32_t FadeWeight(float seconds, float weightPerSecond) {
  const float weight = seconds * weightPerSecond;
  if (!(weight > 0.0f)) return 0;
  if (weight >= 255.0f) return 255;
  return static_cast<int32_t>(weight);
}

// Heading in degrees of a direction in the ground plane.
float HeadingDegrees(const Vec3& direction) { return std::atan2(direction.y, direction.x) * kDegreesPerRadian; }

// The untextured full-screen veil of the fades and the damage flash.
void FillScreen(IRenderer& renderer, uint32_t colour) {
  renderer.SetTexture(0, nullptr);
  renderer.FillRect(0, 0, kScreenWidth, kScreenHeight, colour);
}

}  // namespace

// ---------------------------------------------------------------- small rules

std::string PlayView::HudDigits(int32_t value) {
  static_assert(kHudDigits == 3, "the format follows the digit count");
  return PositionalFormat("%01:3%").Arg(std::max(value, 0)).ToString().substr(0, kHudDigits);
}

const char* PlayView::InteractionHint(int32_t objectType) {
  const PlayInteractions::UsableKind* usable = PlayInteractions::UsableKindOf(objectType);
  return usable != nullptr ? usable->hint : nullptr;
}

void PlayView::BarSegmentColours(int32_t value, int32_t segment, uint32_t bright, uint32_t dim, uint32_t& upper,
                               uint32_t& lower) {
  // A segment's lower edge lights once the value reaches the segment's start; an empty bar
  // (throttle at its minimum, a wrecked ship) shows nothing lit, not the first lower edge.
  upper = value >= kBarValuePerSegment * segment + kBarValuePerSegment ? bright : dim;
  lower = value >= kBarValuePerSegment * segment && value > 0 ? bright : dim;
}

// ---------------------------------------------------------------- the frame

void PlayView::PlaceRadar() {
  radarPlacement_ = PositionedObject();
  radarPlacement_.SetScale(0.8f, 0.8f, 0.8f);
  radarPlacement_.RotateAboutX(10.0f);
  radarPlacement_.Move(-0.17445312f, -0.2107969f, 0.52101f);
}

void PlayView::Render(IRenderer& r, const ViewReadings& readings) {
  RenderWorldView(r, readings.yawInput);
  r.SetRenderState(kRenderStateNoFog, 1);
  if (scene_.controlled != nullptr) {
    if (scene_.shipMode)
      RenderCockpit(r, readings);
    else
      RenderHandGun(r, readings);
  }
  r.SetBlendMode(kBlendAlphaTest);
  if (scene_.controlled != nullptr && !scene_.shipMode) RenderHud(r);
  if (scene_.picked != nullptr) RenderHint(r);
  if (!scene_.messages.empty()) RenderFrontMessage(r);
  if (scene_.deathTimer > 0.0f) RenderDeathFade(r);
}

void PlayView::RenderWorldView(IRenderer& r, float yawInput) {
  r.SetBlendMode(kBlendOpaque);
  r.SetTransform(kTransformView, scene_.camera.GetViewMatrix());
  screen_kit::UsePerspective(r);
  r.SetTransform(kTransformWorld, matrix4());
  for (int32_t state : {kRenderStateNoDepth, kRenderStateNoDepthWrite, kRenderStateNoLighting, kRenderStateNoFog})
    r.SetRenderState(state, 0);

  // In the ship the world banks against the turn.
  Camera view = scene_.camera;
  if (scene_.shipMode) {
    if (scene_.controlled != nullptr) MaskCockpit(r, yawInput);
    view.Roll(-yawInput);
    r.SetTransform(kTransformView, view.GetViewMatrix());
  }
  scene_.world.Render(view, r);
}

// The cockpit is drawn last, over a cleared depth buffer, so every pixel it covers shows the
// cockpit whatever the world put there. Its panels go into the depth buffer first, without
// colour, under the transforms it is drawn with later: the world behind them then fails the
// depth test rather than being shaded for pixels that are painted over. The rest of the
// picture stays as it was.
void PlayView::MaskCockpit(IRenderer& r, float yawInput) {
  EngineContext& engine = host_.PlayEngine();
  const VertexBufferHandle cockpit = engine.VertexBuffer("Cockpit");
  if (cockpit == 0) return;
  r.SetTransform(kTransformView, CockpitView(yawInput));
  r.SetTransform(kTransformWorld, scene_.controlled->GetTransform());
  r.SetRenderState(kRenderStateNoColourWrite, 1);
  r.SetTexture(0, nullptr);
  r.DrawVertexBuffer(cockpit);
  r.SetRenderState(kRenderStateNoColourWrite, 0);
  r.SetTransform(kTransformWorld, matrix4());
}

matrix4 PlayView::CockpitView(float yawInput) const {
  // The cockpit leans a quarter of the turn.
  Camera lean = scene_.camera;
  lean.Roll(yawInput * kCockpitLean);
  return lean.GetViewMatrix();
}

// ---------------------------------------------------------------- ship mode

void PlayView::RenderCockpit(IRenderer& r, const ViewReadings& readings) {
  EngineContext& engine = host_.PlayEngine();
  r.SetRenderState(kRenderStateNoLighting, 1);
  if (scene_.hitFlash > 0.0f) {
    r.SetRenderState(kRenderStateNoDepth, 1);
    r.SetBlendMode(kBlendTranslucent);
    FillScreen(r, BlendColor(kHitFlashOpaque, kHitFlashClear, FadeWeight(scene_.hitFlash, 510.0f)));
  }

  r.SetTransform(kTransformView, CockpitView(readings.yawInput));

  // The gun sight.
  r.SetBlendMode(kBlendOpaque);
  r.SetTexture(0, nullptr);
  r.DrawLine(380, 297, 420, 297, kGunSightColour);
  r.DrawLine(390, 303, 410, 303, kGunSightColour);

  r.SetRenderState(kRenderStateNoDepth, 0);
  r.SetRenderState(kRenderStateNoLighting, 0);

  // From here on everything sits in the ship's frame.
  const matrix4 shipFrame = scene_.controlled->GetTransform();
  r.SetTransform(kTransformWorld, shipFrame);
  r.Clear(kClearDepthOnly, 1.0f);
  r.SetTexture(0, nullptr);
  r.DrawVertexBuffer(engine.VertexBuffer("Cockpit"));

  // The compass strip scrolls with the heading; its texture wraps.
  r.SetBlendMode(kBlendOpaque);
  ImageSection compass = engine.Section("Compass");
  const float shift = HeadingDegrees(scene_.controlled->GetDirection()) / 360.0f;
  compass.u0 += shift;
  compass.u1 += shift;
  r.DrawQuad3D(Vec3(-0.08f, -0.134f, 0.5f), Vec3(0.08f, -0.134f, 0.5f), Vec3(-0.08f, -0.166f, 0.48f),
               Vec3(0.08f, -0.166f, 0.48f), compass, kColourWhite);

  r.SetRenderState(kRenderStateNoLighting, 1);
  const float throttleShare = (readings.throttle - 10.0f) * 1.25f;
  const int32_t throttleValue = std::isfinite(throttleShare)
                                    ? static_cast<int32_t>(std::clamp(throttleShare, 0.0f, 100.0f))
                                    : 0;
  RenderCockpitBar(r, kThrottleX0, kThrottleX1, throttleValue, kThrottleBright, kThrottleDim);
  RenderCockpitBar(r, kShipHealthX0, kShipHealthX1, scene_.playerData.shipHealth, kShipHealthBright, kShipHealthDim);
  DrawRadar(r);
}

void PlayView::RenderCockpitBar(IRenderer& r, float x0, float x1, int32_t value, uint32_t bright, uint32_t dim) {
  EngineContext& engine = host_.PlayEngine();
  const ImageSection section = engine.Section("Ship.Health");
  for (int32_t i = 0; i < kBarSegments; ++i) {
    const float y0 = 0.01f * static_cast<float>(i) - 0.2f, z0 = 0.008f * static_cast<float>(i) + 0.5f;
    const float y1 = 0.01f * static_cast<float>(i + 1) - 0.2f, z1 = 0.008f * static_cast<float>(i + 1) + 0.5f;
    uint32_t upper = dim, lower = dim;
    BarSegmentColours(value, i, bright, dim, upper, lower);
    const uint32_t corners[4] = {upper, upper, lower, lower};
    r.DrawQuad3D(Vec3(x0, y1, z1), Vec3(x1, y1, z1), Vec3(x0, y0, z0), Vec3(x1, y0, z0), section, corners);
  }
}

void PlayView::DrawRadar(IRenderer& r) {
  if (scene_.controlled == nullptr) return;
  EngineContext& engine = host_.PlayEngine();
  r.SetTransform(kTransformWorld, radarPlacement_.GetTransform() * scene_.controlled->GetTransform());
  r.SetBlendMode(kBlendAlphaTest);
  const ImageSection plate = engine.Section("Ship.Radar");
  r.DrawQuad3D(Vec3(0.0f, kRadarPlate, 0.0f), Vec3(kRadarPlate, kRadarPlate, 0.0f), Vec3(0.0f, 0.0f, 0.0f),
               Vec3(kRadarPlate, 0.0f, 0.0f), plate, kColourWhite);

  const Vec3 centre = scene_.controlled->GetPosition();
  const float heading = HeadingDegrees(scene_.controlled->GetDirection());
  r.SetBlendMode(kBlendCustom);
  scene_.world.ForEachFreeObject([&](GameObject& object) {
    if (object.type != kObjectFighter && object.type != kObjectGuardian) return;
    const Vec3 offset = object.GetPosition() - centre;
    const float distance = offset.Length();
    if (!(distance <= kRadarRange)) return;
    const float bearing = std::atan2(offset.y, offset.x) * kDegreesPerRadian;
    const float angle = (180.0f - (bearing - heading)) / kDegreesPerRadian;
    const float x = kRadarCentre + kRadarScale * distance * std::sin(angle);
    const float y = kRadarCentre - kRadarScale * distance * std::cos(angle);
    r.DrawColoredQuad3D(Vec3(x - kRadarBlipHalf, y + kRadarBlipHalf, 0.0f), Vec3(x + kRadarBlipHalf, y + kRadarBlipHalf, 0.0f),
                        Vec3(x - kRadarBlipHalf, y - kRadarBlipHalf, 0.0f), Vec3(x + kRadarBlipHalf, y - kRadarBlipHalf, 0.0f),
                        kRadarBlipColour);
  });
}

// ---------------------------------------------------------------- on foot

void PlayView::RenderHandGun(IRenderer& r, const ViewReadings& readings) {
  EngineContext& engine = host_.PlayEngine();
  r.Clear(kClearDepthOnly, 1.0f);
  r.SetRenderState(kRenderStateNoLighting, 0);
  r.SetBlendMode(kBlendOpaque);
  const auto* walker = dynamic_cast<const Player*>(scene_.controlled);
  const float pitch = walker != nullptr ? walker->viewPitch : 0.0f;
  // Row vectors: the gun turns with the view, sits at its mount, then goes where the player is.
  const matrix4 gun = matrix4::RotationX(pitch) * matrix4::Translation(0.15f, 0.4f, 0.2f) * scene_.controlled->GetTransform();
  r.SetTransform(kTransformWorld, gun);
  r.SetTexture(0, engine.Texture("PlayerGun"));
  r.DrawVertexBuffer(engine.VertexBuffer("Player.Gun"));

  // The lift ride fades to black at its middle, when the world changes, and back.
  if (readings.liftRideActive) {
    r.SetBlendMode(kBlendAlpha);
    const float t = readings.liftRideTime < 0.5f ? readings.liftRideTime : 1.0f - readings.liftRideTime;
    FillScreen(r, BlendColor(kLiftFadeOpaque, kLiftFadeClear, FadeWeight(t, 510.0f)));
  }
}

void PlayView::RenderHud(IRenderer& r) {
  EngineContext& engine = host_.PlayEngine();
  r.SetBlendMode(kBlendAlpha);
  r.DrawSection(kHealthLabelX, kHudY, engine.Section("Player.GUI.Health"));
  const std::string digits = HudDigits(scene_.playerData.playerHealth);
  for (int32_t i = 0; i < kHudDigits; ++i) {
    const std::string name = std::string(kDigitSectionPrefix) + digits[static_cast<size_t>(i)];
    r.DrawSection(kFirstDigitX + kDigitAdvance * i, kHudY, engine.Section(name));
  }
  if (scene_.picked == nullptr) {
    r.SetBlendMode(kBlendAlpha);
    r.DrawSection(kCrosshairX, kCrosshairY, engine.Section("Crosshair"));
  }
}

// ---------------------------------------------------------------- texts and fades

void PlayView::RenderHint(IRenderer& r) {
  const char* hint = InteractionHint(scene_.picked->type);
  EngineContext& engine = host_.PlayEngine();
  if (hint == nullptr) return;
  IFont* font = engine.Font("GUI.Default");
  if (font == nullptr) return;
  r.DrawText(font, kHintX + 1, kHintY + 1, hint, kHintShadow);
  r.DrawText(font, kHintX, kHintY, hint, kColourWhite);
}

void PlayView::RenderFrontMessage(IRenderer& r) {
  EngineContext& engine = host_.PlayEngine();
  IFont* font = engine.Font("Big");
  if (font == nullptr) return;
  const std::string& text = scene_.messages.front().text;
  const int32_t width = font->GetTextWidth(text);
  r.DrawText(font, (kScreenWidth - width) / 2, kFrontMessageY, text, kColourWhite);
}

void PlayView::RenderDeathFade(IRenderer& r) {
  r.SetBlendMode(kBlendTranslucent);
  FillScreen(r, BlendColor(kDeathFadeOpaque, kDeathFadeClear, FadeWeight(scene_.deathTimer, 255.0f)));
}
