// The vocabulary of a scripted play-through: each Step is one thing a player does, in the
// player's terms; a Route is a named list of them (StoryRoute.cpp holds the routes).
//
// Every step waits for its effect within a budget of game seconds (its own or the kind's
// default); a step that runs out ends the run with a report of where the player is.
//
// Adding a step to a route: append one of the builders below to the route's table with a
// comment saying what the player does. Adding a kind: a builder here, its case in
// RouteRunner::Do, and its line in Describe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace story {

enum class Action {
  kStartNewGame,
  kTake,
  kUse,
  kTouch,
  kWalkTo,
  kGoTo,
  kLift,
  kClickButton,
  kClickAt,
  kTypeText,
  kPressKey,
  kBoard,
  kThrottleUp,
  kFlyTo,
  kLandAt,
  kStayAirborneNear,
  kWaitByTheShip,
  kFlyStraight,
  kClimb,
  kTurnTowards,
  kWait,
  kExpectState,
  kExpectVariable,
  kExpectWorld,
  kExpectShipHealth,
  kTitleMenu,
  kClickField,
  kClickEntry,
  kFillIn,
  kExpectWorldFile,
  kExpectEditedWorld,
};

struct Step {
  Action action = Action::kWait;
  std::string text;       // extradata text, world name, caption, typed text, state or variable name
  std::string tip;        // the hot-tip naming the field of ClickField and FillIn
  int32_t objectType = 0; // ObjectType of Take, Use, Touch
  int32_t value = 0;      // key code of PressKey, expected value of ExpectVariable
  float x = 0.0f, y = 0.0f, altitude = 0.0f;
  double seconds = 0.0;   // the budget; 0 takes the kind's default (Wait: how long)
  float turnRate = 0.0f;  // FlyTo, LandAt, TurnTowards: the fastest turn asked for, degrees a second; 0 = the pilot's own
  float throttle = 0.0f;  // FlyTo, TurnTowards: the throttle held (10 to 90); 0 = the pilot's own choice

  std::string Describe() const;
  // The same step with another budget in game seconds.
  Step Within(double budget) const {
    Step copy = *this;
    copy.seconds = budget;
    return copy;
  }
  // The same flight turning no faster than that many degrees a second, as a person steers.
  Step Turning(float degreesPerSecond) const {
    Step copy = *this;
    copy.turnRate = degreesPerSecond;
    return copy;
  }
  // The same flight with the throttle held where the way through puts it.
  Step AtThrottle(float setting) const {
    Step copy = *this;
    copy.throttle = setting;
    return copy;
  }
};

struct Route {
  std::string name;
  std::vector<Step> steps;
};

// The routes by name; null when there is none of that name.
const Route* FindRoute(const std::string& name);
std::vector<std::string> RouteNames();

// ---------------------------------------------------------------- the builders
// Title menu: skips the splash screen, clicks "START NEW GAME", skips the intro with Escape and
// waits for the game with the walking player in it.
Step StartNewGame();
// Walks up to the object of the type (with that extradata text, or else one whose text holds it;
// "" = any; the nearest of several) in the current world,
// looks at it until it is the picked object, and presses the use binding (Fire); Take waits
// until the object has left the world (a card taken), Use for the press only.
Step Take(int32_t objectType, const std::string& text = "");
Step Use(int32_t objectType, const std::string& text = "");
// Walks into the object (a door, to open it with a card carried) until it no longer blocks.
Step Touch(int32_t objectType, const std::string& text = "");
// Walks to the tile of the point.
Step WalkTo(float x, float y);
// Walks to a door side leading to the world and through it, until the world is that one.
Step GoTo(const std::string& worldName);
// Uses the lift button of that text ("WORLDNAME,height") and rides until the world changed.
Step Lift(const std::string& text);
// Clicks the shown GUI component with that caption (menu, terminal choice, ATM, shop).
Step ClickButton(const std::string& caption);
inline Step TerminalChoice(const std::string& caption) { return ClickButton(caption); }
// Clicks the screen point (x, y) of the 800 x 600 client area (the cash machine's card slots).
Step ClickAt(int32_t x, int32_t y);
// Types the text (text input events, as a keyboard does).
Step TypeText(const std::string& text);
// Presses and releases the key of the code (engine/interfaces/ScanCodes.h).
Step PressKey(int32_t code);
// Walks to the ship of this world and, as the way through tells a player, on at a walk straight
// into it, tapping the Land binding a few times a second, until the pilot sits in it; fails when
// the walk passes through the ship's hull and out without boarding.
Step Board();
// In the ship just boarded: the throttle up at once (the Up binding held), the mouse left at
// the screen's centre, for that many game seconds - what the way through tells a new player to
// do. Fails when the ship meets anything (a block or an object that stops it) or loses hull on
// the way, or when it is not flying at full throttle by the end.
Step ThrottleUp(double seconds);
// Flies to above (x, y) at the altitude, firing the lasers now and then.
Step FlyTo(float x, float y, float altitude);
// Flies to (x, y), throttles down below 20 and sinks gently until the ship has landed.
Step LandAt(float x, float y);
// The nose held up at a climb (20 degrees), the mouse's sideways centred, the throttle as it
// stands, for that many game seconds; then the nose level again.
Step Climb(double seconds);
// Level at the height it flies, turns (the shorter way) until it heads for (x, y), as a pilot
// turns until a landmark stands ahead.
Step TurnTowards(float x, float y);
// Keeps flying round the point at the altitude, firing now and then, until the game-play state
// is left (the ship destroyed and the death second over) or the budget runs out.
Step StayAirborneNear(float x, float y, float altitude);
// Lets that many game seconds pass on foot near the parked ship (no input); fails when the ship
// loses hull meanwhile - fighters still in the air go on ramming a parked ship, and its loss
// ends the game - or when the game is left.
Step WaitByTheShip(double seconds);
// In the ship: the mouse left at the screen's centre and the throttle as it stands for that
// many game seconds - a pilot's pause, the ship flying straight on.
Step FlyStraight(double seconds);
// Lets game time pass (no input).
Step Wait(double seconds);
// Waits until the top state has that name ("GSGame", "GSExtro", "GSGameOver", "GSTerminal"...).
Step ExpectState(const std::string& stateName);
// Checks a story variable of the progress record.
Step ExpectVariable(const std::string& name, int32_t value);
// Checks the current world's name ("WORLD", "ALPHA", ...).
Step ExpectWorld(const std::string& worldName);
// Checks the ship's health in the progress record.
Step ExpectShipHealth(int32_t health);
// Skips the splash screen with Escape and waits for the title menu.
Step TitleMenu();
// Clicks the shown control that the hot-tip `tip` explains (an edit, a combo box: the editor's
// fields have no caption of their own).
Step ClickField(const std::string& tip);
// Clicks the row showing `text` of a shown list (a list box, a combo box's dropped list).
Step ClickEntry(const std::string& text);
// Clicks the field the hot-tip `tip` explains, empties it with End and Backspace and types the
// text into it.
Step FillIn(const std::string& tip, const std::string& text);
// The editor's world as a file and in the editor: the tile (0, 0) of sector (0, 0) holds two
// blocks, the second with that top height, and an object of the type stands on the tile's
// centre. ExpectWorldFile reads the bytes of the run folder's data/<NAME>.dat for it (the chunk
// layout of the world file); ExpectEditedWorld looks at the world the editor shows.
Step ExpectWorldFile(const std::string& worldName, int32_t objectType, float secondBlockTop);
Step ExpectEditedWorld(int32_t objectType, float secondBlockTop);

}  // namespace story
