// ShipFlight: the player in the ship - the throttle, yaw and pitch from the mouse, the
// collision tint, landing and stepping out, the lasers, and boarding from on foot.
//
// It works on the shared scene; the walker that steps out gets its camera from Walking.
#pragma once

#include "game/play/PlayHost.h"
#include "game/play/PlayScene.h"
#include "game/play/Walking.h"
#include "game/shell/GameSettings.h"

class GameObject;
class IInput;

class ShipFlight {
 public:
  // What the controls hold between frames.
  struct Controls {
    float throttle = 0.0f;  // thrust, 10 to 90
    float yawInput = 0.0f;  // the last yaw input; the ship turns ten times this many degrees a second
    bool mayBoard = false;  // the walker has left the ship's box since landing
  };

  ShipFlight(PlayScene& scene, PlayHost& host, Walking& walking) : scene_(scene), host_(host), walking_(walking) {}
  // The flight of another state's copy of the scene, with the same controls.
  ShipFlight(const ShipFlight& other, PlayScene& scene, PlayHost& host, Walking& walking)
      : scene_(scene), host_(host), walking_(walking), controls_(other.controls_) {}
  ShipFlight(const ShipFlight&) = delete;
  ShipFlight& operator=(const ShipFlight&) = delete;

  // The controls as a game starts: throttle 70, no yaw, no boarding yet.
  void Start();
  // One frame in the ship (the controlled object).
  void Update(float elapsedSeconds, IInput& input, const GameSettings& settings);
  // Whether the ship may set down where it is: nearly level, free, and over flat Square
  // blocks just below it on every tile under its box.
  bool CanLand(GameObject& ship);
  // On foot beside the ship: the land binding boards it once the walker has left its box.
  void UpdateBoarding(IInput& input, const GameSettings& settings);

  float Throttle() const { return controls_.throttle; }
  void SetThrottle(float throttle) { controls_.throttle = throttle; }
  float YawInput() const { return controls_.yawInput; }
  void SetYawInput(float yaw) { controls_.yawInput = yaw; }
  bool MayBoard() const { return controls_.mayBoard; }
  void SetMayBoard(bool mayBoard) { controls_.mayBoard = mayBoard; }

 private:
  void LandShip();
  void FireShipLasers();

  PlayScene& scene_;
  PlayHost& host_;
  Walking& walking_;
  Controls controls_;
};
