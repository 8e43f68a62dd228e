// The routes of the scripted play-throughs, in the vocabulary of Route.h. Each line is one thing
// the player does; the comment says it in the player's words.
//
// "end": the story's road from a new game to the end sequence: the key card, Alpha's generators,
// cash card and ATM, the control terminal, Beta's shop, generators and security login, Delta's
// seventeen tank valves, the lift up, the ship's repair, the flight to the roof hangar and the
// core's finale terminal.
// "pace": the field's flight of the way through as a person flies it (FlightToTheHangar).
// "gameover": the unrepaired ship (health 25) in the air over the field until fighters bring
// it down.
// "window": the first steps of "end" - the title menu, the intro, the field, a card taken, a log
// read and a door into the station - for a run in a real X window, where what is proven is
// the window's way of taking the player's input, not the rest of the story again.
// "editor": the title menu's E into the world editor, a block added on the cursor tile and
// raised, a card added through the object panel, the world saved under a new name, its file's
// bytes read, and the world loaded again into a fresh editor.
#include <vector>

#include "engine/interfaces/ScanCodes.h"
#include "game/world/ObjectFactory.h"
#include "tests/story/Route.h"

namespace story {

namespace {

// A log book opens over the game; the use key or Escape closes it again.
void ReadLog(std::vector<Step>& steps, const std::string& word) {
  steps.push_back(Use(kObjectDiary, word));
  steps.push_back(ExpectState("GSLog"));
  steps.push_back(PressKey(kKeyEscape));
  steps.push_back(ExpectState("GSGame"));
}

void SwitchOn(std::vector<Step>& steps, const std::string& variable) {
  steps.push_back(Use(kObjectSwitch, variable));
  steps.push_back(ExpectVariable(variable, 1));
}

// The way through's flight from the field to the roof hangar, as a person flies it: the throttle
// up at once, east over the open field, a pause, a straight climb, then a slow left turn at two
// thirds of the throttle until the beacon over the hangar stands ahead, at it at full throttle,
// and over it the throttle right down and the nose down into the well. No turn is faster than a
// person's hand turns the ship (20 degrees a second); the fighters that ram it on the way take
// what they take, and the route fails if they bring the ship down.
std::vector<Step> FlightToTheHangar() {
  constexpr float kPersonsTurn = 20.0f;
  constexpr float kBeaconX = -4.0f, kBeaconY = -1.0f;  // the column of red lights over the hangar's well
  constexpr float kTwoThirds = 60.0f, kFull = 90.0f;    // of the throttle's 10 to 90
  return {
      ThrottleUp(1.5),                 // W until the bar is full: east over the open field
      FlyStraight(1.0),                // a pause
      Climb(5.0),                      // the nose up, straight on east, then level: above the roof
      // The throttle eased back to two thirds (S), left round slowly until the beacon stands ahead.
      TurnTowards(kBeaconX, kBeaconY).Turning(kPersonsTurn).AtThrottle(kTwoThirds),
      // Full throttle again (W) straight at it; over it the throttle right down, the nose down.
      LandAt(kBeaconX, kBeaconY).Turning(kPersonsTurn).AtThrottle(kFull),
  };
}

std::vector<Step> EndRoute() {
  std::vector<Step> steps = {
      StartNewGame(),                  // title menu: START NEW GAME, skip the intro
      ExpectWorld("WORLD"),            // on the landing field beside the station
      Take(kObjectCard, "1234"),       // the key card on the table by the start
  };
  ReadLog(steps, "SHIP LOG");          // the ship's log by the repair terminal
  steps.insert(steps.end(), {
      GoTo("ALPHA"),                   // through the door in the wall into Alpha Sector
      Touch(kObjectDoor, "1234"),      // the generator room opens to the key card
  });
  for (const char* generator : {"Generator.1", "Generator.2", "Generator.3"}) SwitchOn(steps, generator);
  steps.push_back(Take(kObjectCard, "4711"));  // the cash card on the table
  ReadLog(steps, "4711");                      // its owner's note with the PIN
  steps.insert(steps.end(), {
      Use(kObjectATM),                 // the cash machine
      ExpectState("GSATM"),
      ClickAt(150, 530),               // the one cash card in its slot
      TypeText("4711"),                // its PIN
      ClickButton("Withdraw"),         // 1000 credits
      ClickButton("Logout"),
      ClickButton("Leave"),
      ExpectState("GSGame"),
      Use(kObjectTerminal, "Alpha control"),  // powered now: the sector's control terminal
      ExpectState("GSTerminal"),
      TerminalChoice("Unlock Beta Sector"),
      TerminalChoice("Log off"),
      ExpectState("GSGame"),
      ExpectVariable("SwitchBetaLock", 1),
      GoTo("BETA"),                    // Beta's inner door has opened on the way in
      Use(kObjectShop),                // the shop: both boosters
      ExpectState("GSShop"),
      ClickButton("Buy"),              // the hand gun booster (300)
      ClickButton(">>"),
      ClickButton("Buy"),              // the ship's shield booster (500)
      ClickButton("Leave Shop"),
      ExpectState("GSGame"),
      ExpectVariable("Player.Handgun.Power", 2),
  });
  for (const char* generator : {"BetaGenerator.1", "BetaGenerator.2", "BetaGenerator.3"}) SwitchOn(steps, generator);
  ReadLog(steps, "VIRGO");             // the security officer's log with the login word
  steps.insert(steps.end(), {
      Use(kObjectTerminal, "VIRGO"),   // Beta security asks for it
      ExpectState("GSTerminal"),
      TypeText("VIRGO"),
      TerminalChoice("Open the Delta gate"),
      TerminalChoice("Log off"),
      ExpectState("GSGame"),
      ExpectVariable("SwitchDeltaLock", 1),
      GoTo("DELTA"),                   // the gate and the door behind it stand open
  });
  for (int tank = 15; tank <= 31; ++tank) SwitchOn(steps, "Tank" + std::to_string(tank));  // every valve
  ReadLog(steps, "OMEGA");             // the log with the core's login word
  steps.insert(steps.end(), {
      Lift("WORLD,0"),                 // the lift up to the field
      Use(kObjectTerminal, "Repair ship"),  // the ship stands on the red pad
      ExpectState("GSTerminal"),
      TerminalChoice("Repair ship"),
      TerminalChoice("Leave"),
      ExpectState("GSGame"),
      ExpectShipHealth(120),           // repaired to the boosted maximum
      Board(),                         // into the ship (X tapped while walking into it)
  });
  const std::vector<Step> flight = FlightToTheHangar();
  steps.insert(steps.end(), flight.begin(), flight.end());
  steps.insert(steps.end(), {
      GoTo("EPSILON"),                 // through the hangar's door into the core
      Use(kObjectTerminal, "OMEGA"),   // the shield is gone: the core terminal
      ExpectState("GSTerminal"),
      TypeText("OMEGA"),
      TerminalChoice("Release all door locks"),
      ExpectState("GSExtro"),          // the end sequence
  });
  return steps;
}

std::vector<Step> WindowRoute() {
  std::vector<Step> steps = {
      StartNewGame(),                  // title menu: START NEW GAME, skip the intro
      ExpectWorld("WORLD"),
      Take(kObjectCard, "1234"),       // the key card on the table by the start
  };
  ReadLog(steps, "SHIP LOG");          // a screen over the game, and back
  steps.insert(steps.end(), {
      GoTo("ALPHA"),                   // through the door in the wall into Alpha Sector
      ExpectWorld("ALPHA"),
  });
  return steps;
}

std::vector<Step> EditorRoute() {
  const char* name = "EDITORROAD";
  const float top = 3.0f;
  return {
      TitleMenu(),                     // past the splash screen
      PressKey(kKeyE),                 // the title menu's key for the editor
      ExpectState("GSEdit"),
      ClickButton("+"),                // a block on the cursor tile, above its start block
      ClickEntry("1"),                 // the new block in the tile's block list
      FillIn("Block Top Height", "3"), // its top up to 3
      ClickButton("Mode"),             // the object panel
      ClickField("Object Type"),       // the object type list
      ClickEntry("Card"),
      ClickButton("+"),                // a card on the cursor tile
      ClickButton("Mode"),             // back to the block panel
      FillIn("World Name", name),      // a new name
      ClickButton("Save"),
      ExpectWorldFile(name, kObjectCard, top),
      PressKey(kKeyEscape),            // out to the title menu
      ExpectState("GSMenu"),
      PressKey(kKeyE),                 // a fresh editor
      ExpectState("GSEdit"),
      FillIn("World Name", name),
      ClickButton("Load"),
      ExpectEditedWorld(kObjectCard, top),
  };
}

// A new game, the ship repaired on its red pad at the terminal beside it, and boarded.
std::vector<Step> RepairedAndBoarded() {
  return {
      StartNewGame(),                  // on the landing field beside the parked ship
      Use(kObjectTerminal, "Repair ship"),  // the terminal beside the red pad
      ExpectState("GSTerminal"),
      TerminalChoice("Repair ship"),
      TerminalChoice("Leave"),
      ExpectState("GSGame"),
      ExpectShipHealth(100),
      Board(),                         // into the ship (X)
  };
}

// "roof": the field's part of the way through on its own, as the way through words it - the
// ship repaired on its pad, boarded, the throttle put up at once, the flight up over the station,
// the landing in the roof hangar, a look round there while the fighters that chased the ship are
// still about, and the walk through the hangar's door into the core.
std::vector<Step> RoofRoute() {
  std::vector<Step> steps = RepairedAndBoarded();
  steps.insert(steps.end(), {
      ThrottleUp(5.0),                 // and the throttle up (W) at once, the mouse left alone
      FlyTo(-4.5f, 16.0f, 11.0f),      // back and up over the field in front of the station
      LandAt(-4.5f, -1.5f),            // over the roof and down into the hangar's well
      WaitByTheShip(30.0),             // a look round in the hangar: the fighters cannot come in
      GoTo("EPSILON"),                 // through the hangar's door into the core
  });
  return steps;
}

// "pace": the field's part of the way through at a person's pace - the ship repaired and
// boarded, the flight above, then on into the core.
std::vector<Step> PaceRoute() {
  std::vector<Step> steps = RepairedAndBoarded();
  const std::vector<Step> flight = FlightToTheHangar();
  steps.insert(steps.end(), flight.begin(), flight.end());
  steps.push_back(GoTo("EPSILON"));  // through the hangar's door into the core
  return steps;
}

std::vector<Route> MakeRoutes() {
  std::vector<Route> routes;
  routes.push_back(Route{"end", EndRoute()});
  routes.push_back(Route{"window", WindowRoute()});
  routes.push_back(Route{"roof", RoofRoute()});
  routes.push_back(Route{"pace", PaceRoute()});
  routes.push_back(Route{"editor", EditorRoute()});
  routes.push_back(Route{
      "gameover",
      {
          StartNewGame(),                               // a new game on the field
          Board(),                                      // into the damaged ship
          StayAirborneNear(-10.0f, 20.0f, 8.0f),        // up over the field, where fighters find it
          ExpectState("GSGameOver"),                    // the game-over sequence
      },
  });
  return routes;
}

}  // namespace

const Route* FindRoute(const std::string& name) {
  static const std::vector<Route> routes = MakeRoutes();
  for (const Route& route : routes)
    if (route.name == name) return &route;
  return nullptr;
}

std::vector<std::string> RouteNames() { return {"end", "roof", "pace", "gameover", "window", "editor"}; }

}  // namespace story
