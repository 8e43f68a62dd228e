/*
 * Builds the Step values that route tables are made of, and turns a Step back into one line of
 * text for the run's log. Every builder goes through Make, which sets the kind, the text and the
 * object type, and MakeAt, which adds the point. Kinds with a duration, a key code or an expected
 * number then set seconds or value on the copy it returns. Describe picks a format by the kind and
 * appends the turn-rate and throttle remarks only where a step asked for them, so an unchanged
 * FlyTo prints just its point and altitude.
 */
#include "tests/story/Route.h"

#include <cstdio>

namespace story {

namespace {

// Everything not set here keeps Step's defaults: seconds 0 (the kind's default budget), no point,
// and no turn-rate or throttle of its own.
Step Make(Action action, const std::string& text = "", int32_t type = 0) {
  Step step;
  step.action = action;
  step.text = text;
  step.objectType = type;
  return step;
}

// Walk and click kinds pass altitude 0; only FlyTo and StayAirborneNear give one that the runner
// reads.
Step MakeAt(Action action, float x, float y, float altitude) {
  Step step = Make(action);
  step.x = x;
  step.y = y;
  step.altitude = altitude;
  return step;
}

// Always hands snprintf three numbers, and a format with fewer conversions leaves the rest unread:
// Format("ClickAt(%.0f, %.0f)", 120, 45, 0) gives "ClickAt(120, 45)". Longer output is cut at 127
// characters by the buffer.
std::string Format(const char* format, double a, double b, double c) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// Empty for 0, the pilot's own rate, so only a limit that was asked for shows: 35 gives " turning
// at most 35 deg/s".
std::string TurnText(float turnRate) {
  return turnRate > 0.0f ? Format(" turning at most %.0f deg/s", turnRate, 0, 0) : std::string();
}

// Empty for 0, when the runner picks the throttle itself; 60 gives " at throttle 60".
std::string ThrottleText(float throttle) {
  return throttle > 0.0f ? Format(" at throttle %.0f", throttle, 0, 0) : std::string();
}

}  // namespace

Step StartNewGame() { return Make(Action::kStartNewGame); }
Step Take(int32_t objectType, const std::string& text) { return Make(Action::kTake, text, objectType); }
Step Use(int32_t objectType, const std::string& text) { return Make(Action::kUse, text, objectType); }
Step Touch(int32_t objectType, const std::string& text) { return Make(Action::kTouch, text, objectType); }
Step WalkTo(float x, float y) { return MakeAt(Action::kWalkTo, x, y, 0.0f); }
Step GoTo(const std::string& worldName) { return Make(Action::kGoTo, worldName); }
Step Lift(const std::string& text) { return Make(Action::kLift, text); }
Step ClickButton(const std::string& caption) { return Make(Action::kClickButton, caption); }
// Screen pixels travel in the float x and y; Describe prints them without decimals and the runner
// casts them back.
Step ClickAt(int32_t x, int32_t y) { return MakeAt(Action::kClickAt, static_cast<float>(x), static_cast<float>(y), 0.0f); }
Step TypeText(const std::string& text) { return Make(Action::kTypeText, text); }
Step PressKey(int32_t code) {
  Step step = Make(Action::kPressKey);
  step.value = code;
  return step;
}
Step Board() { return Make(Action::kBoard); }
// For ThrottleUp, Climb, Wait, FlyStraight and WaitByTheShip, seconds is how long the runner keeps
// at it, and it is also what the step's budget is taken from.
Step ThrottleUp(double seconds) {
  Step step = Make(Action::kThrottleUp);
  step.seconds = seconds;
  return step;
}
Step FlyTo(float x, float y, float altitude) { return MakeAt(Action::kFlyTo, x, y, altitude); }
Step LandAt(float x, float y) { return MakeAt(Action::kLandAt, x, y, 0.0f); }
Step StayAirborneNear(float x, float y, float altitude) { return MakeAt(Action::kStayAirborneNear, x, y, altitude); }
Step Climb(double seconds) {
  Step step = Make(Action::kClimb);
  step.seconds = seconds;
  return step;
}
Step TurnTowards(float x, float y) { return MakeAt(Action::kTurnTowards, x, y, 0.0f); }
Step Wait(double seconds) {
  Step step = Make(Action::kWait);
  step.seconds = seconds;
  return step;
}
Step FlyStraight(double seconds) {
  Step step = Make(Action::kFlyStraight);
  step.seconds = seconds;
  return step;
}
Step WaitByTheShip(double seconds) {
  Step step = Make(Action::kWaitByTheShip);
  step.seconds = seconds;
  return step;
}
Step ExpectState(const std::string& stateName) { return Make(Action::kExpectState, stateName); }
Step ExpectVariable(const std::string& name, int32_t value) {
  Step step = Make(Action::kExpectVariable, name);
  step.value = value;
  return step;
}
Step ExpectWorld(const std::string& worldName) { return Make(Action::kExpectWorld, worldName); }
Step ExpectShipHealth(int32_t health) {
  Step step = Make(Action::kExpectShipHealth);
  step.value = health;
  return step;
}

Step TitleMenu() { return Make(Action::kTitleMenu); }
Step ClickField(const std::string& tip) {
  Step step = Make(Action::kClickField);
  step.tip = tip;
  return step;
}
Step ClickEntry(const std::string& text) { return Make(Action::kClickEntry, text); }
Step FillIn(const std::string& tip, const std::string& text) {
  Step step = Make(Action::kFillIn, text);
  step.tip = tip;
  return step;
}
// The expected top height rides in x, which Describe prints as "top" and the runner reads as the
// height to compare; the world name goes in text and is upper-cased only when the file's path is
// built.
Step ExpectWorldFile(const std::string& worldName, int32_t objectType, float secondBlockTop) {
  Step step = MakeAt(Action::kExpectWorldFile, secondBlockTop, 0.0f, 0.0f);
  step.text = worldName;
  step.objectType = objectType;
  return step;
}
Step ExpectEditedWorld(int32_t objectType, float secondBlockTop) {
  Step step = MakeAt(Action::kExpectEditedWorld, secondBlockTop, 0.0f, 0.0f);
  step.objectType = objectType;
  return step;
}

// quoted and type are built for every kind, though only the kinds with text or an object type use
// them.
std::string Step::Describe() const {
  const std::string quoted = "\"" + text + "\"";
  const std::string type = std::to_string(objectType);
  switch (action) {
    case Action::kStartNewGame: return "StartNewGame";
    case Action::kTake: return "Take(type " + type + ", " + quoted + ")";
    case Action::kUse: return "Use(type " + type + ", " + quoted + ")";
    case Action::kTouch: return "Touch(type " + type + ", " + quoted + ")";
    case Action::kWalkTo: return Format("WalkTo(%.1f, %.1f)", x, y, 0);
    case Action::kGoTo: return "GoTo(" + quoted + ")";
    case Action::kLift: return "Lift(" + quoted + ")";
    case Action::kClickButton: return "ClickButton(" + quoted + ")";
    case Action::kClickAt: return Format("ClickAt(%.0f, %.0f)", x, y, 0);
    case Action::kTypeText: return "TypeText(" + quoted + ")";
    case Action::kPressKey: return "PressKey(" + std::to_string(value) + ")";
    case Action::kBoard: return "Board";
    case Action::kThrottleUp: return Format("ThrottleUp(%.1f s)", seconds, 0, 0);
    case Action::kFlyTo:
      // A FlyTo made with Turning(35) and AtThrottle(60) reads, for example, "FlyTo(10.0, 4.0,
      // altitude 6.0) turning at most 35 deg/s at throttle 60".
      return Format("FlyTo(%.1f, %.1f, altitude %.1f)", x, y, altitude) + TurnText(turnRate) + ThrottleText(throttle);
    case Action::kClimb: return Format("Climb(%.1f s)", seconds, 0, 0);
    case Action::kTurnTowards:
      return Format("TurnTowards(%.1f, %.1f)", x, y, 0) + TurnText(turnRate) + ThrottleText(throttle);
    case Action::kLandAt: return Format("LandAt(%.1f, %.1f)", x, y, 0) + TurnText(turnRate);
    case Action::kStayAirborneNear: return Format("StayAirborneNear(%.1f, %.1f, altitude %.1f)", x, y, altitude);
    case Action::kWait: return Format("Wait(%.1f s)", seconds, 0, 0);
    case Action::kWaitByTheShip: return Format("WaitByTheShip(%.1f s)", seconds, 0, 0);
    case Action::kFlyStraight: return Format("FlyStraight(%.1f s)", seconds, 0, 0);
    case Action::kExpectState: return "ExpectState(" + quoted + ")";
    case Action::kExpectVariable: return "ExpectVariable(" + quoted + " = " + std::to_string(value) + ")";
    case Action::kExpectWorld: return "ExpectWorld(" + quoted + ")";
    case Action::kExpectShipHealth: return "ExpectShipHealth(" + std::to_string(value) + ")";
    case Action::kTitleMenu: return "TitleMenu";
    case Action::kClickField: return "ClickField(tip \"" + tip + "\")";
    case Action::kClickEntry: return "ClickEntry(" + quoted + ")";
    case Action::kFillIn: return "FillIn(tip \"" + tip + "\", " + quoted + ")";
    case Action::kExpectWorldFile:
      return "ExpectWorldFile(" + quoted + ", type " + type + Format(", top %.2f)", x, 0, 0);
    case Action::kExpectEditedWorld: return "ExpectEditedWorld(type " + type + Format(", top %.2f)", x, 0, 0);
  }
  // Every enumerator returns inside the switch, so this is reached only by a value outside them.
  return "?";
}

}  // namespace story
