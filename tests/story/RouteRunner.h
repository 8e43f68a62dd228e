// RouteRunner: plays a Route step by step through the frame pump and the input feeder. It reads
// the game's state to steer (top state, positions, tiles, picked object) and changes nothing
// but through input. Prints one line per step; on a step that fails or runs out of its budget
// it prints where the player is and stops.
#pragma once

#include <cstdint>
#include <string>

#include "engine/graphics/Vec3.h"
#include "tests/story/Navigator.h"
#include "tests/story/Pilot.h"
#include "tests/story/Route.h"
#include "tests/story/ShipDamageTrace.h"

class GSGame;
class GameObject;

namespace story {

class FramePump;
class InputFeeder;

class RouteRunner {
 public:
  RouteRunner(FramePump& pump, InputFeeder& input);
  // True when every step of the route passed.
  bool Run(const Route& route);

 private:
  bool Do(const Step& step);
  // One frame inside the step's budget; false (with the reason noted) when it is spent or the
  // program has ended.
  bool Frame();
  bool Fail(const std::string& why);
  void Report(const Step& step) const;

  bool IsTop(const std::string& name) const;
  GSGame* Game() const;
  GameObject* Walker() const;
  int32_t Binding(int32_t action) const;

  // Step parts.
  bool Tap(int32_t code);
  bool Click(const std::string& caption);
  bool ClickAt(int32_t x, int32_t y);
  bool ReachTitleMenu();
  bool FillIn(const std::string& tip, const std::string& text);
  bool WaitForState(const std::string& name);
  bool WaitForWalker();
  bool FollowPath(const std::vector<GridTile>& path, float lastRadius);
  GameObject* FindObject(int32_t type, const std::string& text) const;
  bool WalkUpTo(GameObject& target);
  bool CloseIn(GameObject& target);
  bool AimAt(GameObject& target);
  bool UseObject(int32_t type, const std::string& text, bool untilGone);
  bool TouchObject(int32_t type, const std::string& text);
  bool WalkTo(float x, float y);
  bool GoThroughDoor(const std::string& world);
  bool RideLift(const std::string& text);
  bool BoardShip();
  bool ThrottleUp(double seconds);
  bool WaitByTheShip(double seconds);
  bool FlyTo(float x, float y, float altitude, float arriveRadius, float maxTurn, float throttle);
  bool LandAt(float x, float y, float maxTurn, float throttle);
  bool Climb(double seconds);
  bool TurnTowards(float x, float y, float maxTurn, float throttle);
  bool FlyStraight(double seconds);
  bool StayAirborne(float x, float y, float altitude);
  void FireNowAndThen();

  FramePump& pump_;
  InputFeeder& input_;
  FootSteering feet_;
  Pilot pilot_;
  ShipDamageTrace damageTrace_;
  uint64_t budgetEnd_ = 0;
  std::string failure_;
  const Step* current_ = nullptr;
};

}  // namespace story
