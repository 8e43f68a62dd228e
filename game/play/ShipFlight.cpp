/*
 * Flies the controlled ship each frame and switches between flying and walking on the shared
 * scene. Update turns the mouse's offset from the screen centre into yaw and pitch and the up and
 * down bindings into throttle. It also sets the camera on the ship and tints the clear colour
 * while the ship's box collides. Below the landing throttle it asks CanLand, and LandShip then
 * makes a walking player at the ship's feet and hands control to it. UpdateBoarding, run on foot,
 * reverses this: once the walker has left the ship's box and touches it again, the land binding
 * gives control back to the ship and removes the walker.
 */
#include "game/play/ShipFlight.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ScreenSize.h"
#include "game/play/PlayRules.h"
#include "game/world/Block.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Shots.h"

namespace {

constexpr float kStartThrottle = 70.0f;
// Update keeps the throttle between these two bounds; below kLandingThrottle a landing is tried
// every frame.
constexpr float kMinimumThrottle = 10.0f;
constexpr float kMaximumThrottle = 90.0f;
constexpr float kThrottleRate = 60.0f;
constexpr float kLandingThrottle = 20.0f;
// kLandingTilt is the largest tilt, in degrees, of the ship's up from vertical that allows a
// landing; kLandingGap is both the sideways margin added to its box and the most it may hover
// above a pad.
constexpr float kLandingTilt = 25.0f;
constexpr float kLandingGap = 0.2f;
// Boarding lifts the ship by this much and restarts it at the minimum throttle.
constexpr float kBoardingLift = 0.3f;
constexpr float kBoardingThrottle = 10.0f;
// The power goes into each shot's "Power" property, and the speed multiplies the shot's own
// speedFactor.
constexpr int32_t kShipLaserPower = 50;
constexpr float kShipLaserSpeed = 40.0f;
// A ship that collides tints the picture: the clear colour turns red.
constexpr uint32_t kTintCollision = 0xFFFF0000;
constexpr uint32_t kTintNone = 0xFF000000;
// Landing looks at no more tiles than this along each axis (the ship's box covers two or three).
constexpr int64_t kLandingTileSpan = 16;

}  // namespace

void ShipFlight::Start() {
  controls_.throttle = kStartThrottle;
  controls_.yawInput = 0.0f;
  controls_.mayBoard = false;
}

void ShipFlight::Update(float dt, IInput& input, const GameSettings& settings) {
  GameObject& ship = *scene_.controlled;
  ship.acceleration = ship.GetDirection().Normalized() * controls_.throttle;

  // Example: with the mouse 100 pixels right of centre and a sensitivity of 10, yaw is 0.2, and
  // RotateZ gets 2·dt.
  const float yaw = static_cast<float>(input.GetMouseX() - kScreenCentreX) * static_cast<float>(settings.MouseSensitivityFlightX) *
                    0.0002f;
  controls_.yawInput = yaw;
  ship.RotateZ(yaw * dt * 10.0f);

  float pitch = static_cast<float>(input.GetMouseY() - kScreenCentreY) * static_cast<float>(settings.MouseSensitivityFlightY) *
                0.0006f;
  if (settings.InvertMouse) pitch = -pitch;
  // Pitch is not applied here; the object receives it as a rate.
  ship.pitchRate = pitch;

  // Down is checked first, so with both bindings held the throttle falls. Example: at 70 with dt
  // 0.5 it drops to 40, and it never goes below 10.
  if (input.IsBindingDown(settings.bindings[kBindDown])) {
    controls_.throttle = std::fmax(kMinimumThrottle, controls_.throttle - kThrottleRate * dt);
  } else if (input.IsBindingDown(settings.bindings[kBindUp])) {
    controls_.throttle = std::fmin(kMaximumThrottle, controls_.throttle + kThrottleRate * dt);
  }

  scene_.camera.SetLookAt(ship.GetPosition(), ship.GetTarget(), ship.GetUp());

  const bool colliding = scene_.world.BoxCollides(&ship, ship.GetBounds());
  RendererOf(host_.PlayEngine()).SetRenderState(kRenderStateClearColour, colliding ? kTintCollision : kTintNone);

  // A landing does not end the frame: a fire press of the same frame still fires the lasers.
  if (controls_.throttle < kLandingThrottle && CanLand(ship)) LandShip();
  if (input.WasBindingPressed(settings.bindings[kBindFire])) FireShipLasers();
}

bool ShipFlight::CanLand(GameObject& ship) {
  const Vec3 up = ship.GetUp();
  const float upLength = up.Length();
  // The negated comparison also refuses a NaN length.
  if (!(upLength > 0.0f)) return false;
  // Compared as cosines, with the rounding of a normalised up vector (a few units in the last
  // place) counted as tilt: a ship set at the limit itself must not land.
  constexpr float kCosineSlack = 1e-6f;
  // The cosine of 25 degrees is about 0.9063, so up.z over the length must be above about
  // 0.906301; a level ship gives 1.
  if (!(up.z / upLength > std::cos(kLandingTilt * kDegreesToRadians) + kCosineSlack)) return false;

  const BoundingBox bounds = ship.GetBounds();
  // A ship whose box is empty or that already collides may not land.
  if (bounds.IsEmpty() || scene_.world.BoxCollides(&ship, bounds)) return false;

  BoundingBox grown = bounds;
  // The box grows in x and y only, so tiles just beside the ship must hold pads too; its bottom
  // stays the ship's own.
  grown.Inflate(kLandingGap, kLandingGap, 0.0f);
  const float bottom = grown.GetMin().z;
  const TilePos low = WorldToTilePos(grown.GetMin());
  const TilePos high = WorldToTilePos(grown.GetMax());
  const int64_t firstX = low.AbsoluteX();
  const int64_t firstY = low.AbsoluteY();
  const int64_t lastX = high.AbsoluteX();
  const int64_t lastY = high.AbsoluteY();
  // This bounds the loop below; for example, a box over tiles 3 to 5 spans 2.
  if (lastX - firstX > kLandingTileSpan || lastY - firstY > kLandingTileSpan) return false;

  for (int64_t x = firstX; x <= lastX; ++x) {
    for (int64_t y = firstY; y <= lastY; ++y) {
      const TilePos tile = GridToTilePos(static_cast<int32_t>(x), static_cast<int32_t>(y));
      // A tile whose sector the world does not hold refuses the landing.
      if (!scene_.world.FindSector(tile.sectorX, tile.sectorY)) return false;
      bool pad = false;
      for (const Block& block : scene_.world.TileAt(tile).blocks) {
        const float gap = bottom - block.top;
        // The pad must lie under the bottom, not above it. Example: with the bottom at 3.1, a top
        // at 3.0 gives a gap of 0.1 and counts, and a top at 3.15 gives a negative gap.
        if (block.shape == 0 && gap >= 0.0f && gap < kLandingGap) {
          pad = true;
          break;
        }
      }
      if (!pad) return false;
    }
  }
  return true;
}

void ShipFlight::LandShip() {
  GameObject& ship = *scene_.controlled;
  if (auto* flying = dynamic_cast<PlayerShip*>(&ship)) flying->cockpitView = 0;

  // The walker is made before any state changes, so a failure leaves the ship flying as it was.
  std::unique_ptr<GameObject> made = CreateObject(kObjectPlayer, host_.PlayEngine());
  if (!made) {
    LogError("ShipFlight::LandShip no player could be made");
    return;
  }
  scene_.shipMode = false;
  ship.acceleration = Vec3();
  ship.velocity = Vec3();

  Vec3 heading = ship.GetDirection();
  // The heading is flattened so the walker stands upright. A ship pointing straight up or down
  // keeps its direction, and the walker faces +x.
  heading.z = 0.0f;
  if (heading.LengthSquared() > 0.0f) ship.SetDirection(heading);
  else heading = Vec3(1.0f, 0.0f, 0.0f);

  // Posed before it enters the world, so that it goes straight to the list of its sector.
  const Vec3 feet(ship.GetX(), ship.GetY(), scene_.world.FloorHeightUnder(ship));
  made->SetLookAt(feet, feet + heading.Normalized(), Walking::kStandUp);
  made->SetHealth(play::NonNegative(scene_.playerData.playerHealth));
  // The ship stays in the world; only control passes to the new player.
  GameObject* player = scene_.world.AddObject(std::move(made));
  scene_.world.SetPlayer(player);
  scene_.playerData.player = player;
  scene_.controlled = player;
  // The walker must leave the ship's box before the land binding can board it again.
  controls_.mayBoard = false;
  walking_.PlaceCameraAtEyes();
}

void ShipFlight::FireShipLasers() {
  // There are two shots, 0.2 to either side of the camera and 0.2 below it. A side whose shot
  // cannot be made is skipped, and the sound plays anyway.
  for (float side : {-0.2f, 0.2f}) {
    std::unique_ptr<GameObject> shot = CreateObject(kObjectPlayerShot, host_.PlayEngine());
    if (!shot) continue;
    if (auto* flying = dynamic_cast<Shot*>(shot.get())) flying->game = &host_;
    const Vec3 start = scene_.camera.GetPosition() + Vec3(0.0f, 0.0f, -0.2f) + scene_.camera.GetRight(side);
    shot->SetLookAt(start, start + scene_.camera.GetDirection(), scene_.camera.GetUp());
    ParamMap::SetInt(shot->properties, "Power", kShipLaserPower);
    shot->speedFactor *= kShipLaserSpeed;
    scene_.world.AddObject(std::move(shot));
  }
  host_.PlaySoundAt("Ship.Laser", scene_.camera.GetPosition());
}

void ShipFlight::UpdateBoarding(IInput& input, const GameSettings& settings) {
  GameObject* ship = scene_.playerData.ship;
  // Boarding needs a ship that is recorded in the current world and is still in it.
  if (!ship || scene_.playerData.shipWorld != scene_.worldName || !ship->IsInWorld()) return;
  if (!scene_.controlled->GetBounds().Intersects(ship->GetBounds())) {
    controls_.mayBoard = true;
    return;
  }
  if (!controls_.mayBoard || !input.WasBindingPressed(settings.bindings[kBindLand])) return;

  if (auto* flying = dynamic_cast<PlayerShip*>(ship)) flying->cockpitView = 1;
  GameObject* walker = scene_.controlled;
  scene_.shipMode = true;
  scene_.controlled = ship;
  // The ship is moved through the world so that its sector list follows.
  scene_.world.SetObjectPosition(ship, ship->GetPosition() + Vec3(0.0f, 0.0f, kBoardingLift));
  controls_.throttle = kBoardingThrottle;
  scene_.camera.SetLookAt(ship->GetPosition(), ship->GetTarget(), ship->GetUp());
  // Forgotten first: its removal is then no death.
  scene_.world.SetPlayer(nullptr);
  scene_.playerData.player = nullptr;
  scene_.picked = nullptr;
  scene_.world.RemoveObject(walker);
}
