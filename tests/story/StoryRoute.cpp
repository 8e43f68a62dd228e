// The routes of the scripted play-throughs, in the vocabulary of Route.h. Each line is one thing
// the player does; the comment says it in the player's words.
//
// "end": the story's road to the end sequence, as far as today's worlds go. While the worlds of
// the station are being built the route stops at the last step they support and checks the
// state reached there; the rest of the road is appended here as the worlds arrive.
// "gameover": the unrepaired ship (health 25) in the air near the turret until it is shot down.
#include <vector>

#include "game/world/ObjectFactory.h"
#include "tests/story/Route.h"

namespace story {

namespace {

std::vector<Route> MakeRoutes() {
  std::vector<Route> routes;
  routes.push_back(Route{
      "end",
      {
          StartNewGame(),                  // title menu: START NEW GAME, skip the intro
          ExpectWorld("WORLD"),            // the landing field beside the station
          Take(kObjectCard, "1234"),       // pick up the key card lying on the field
          GoTo("STATION"),                 // through the door in the wall into the station
          GoTo("WORLD"),                   // and back out onto the field
          Lift("STATION,0"),               // the lift by the wall up into the station
          GoTo("WORLD"),                   // and out through the door again
          Board(),                         // climb into the parked ship (Land key)
          LandAt(-9.0f, 16.0f),            // a short hop over the field: the ship is not
                                           // repaired yet, and fighters come soon
          ExpectState("GSGame"),           // on foot again: today's worlds end here
          // With the station's worlds the road goes on (the story's route, steps 2 to 8), e.g.
          //   GoTo("ALPHA"), Touch(kObjectDoor, "1234"), Use(kObjectSwitch, "Generator.1"), ...
          //   Take(kObjectCard, "4711"), Use(kObjectATM), ClickButton(...), TypeText("4711"), ...
          //   Use(kObjectTerminal, ...), TerminalChoice(...), ExpectVariable("SwitchBetaLock", 1),
          //   ..., Board(), FlyTo(12.0f, 28.0f, 9.0f), LandAt(12.0f, 28.0f), GoTo("EPSILON"),
          //   ..., ExpectState("GSExtro").
      },
  });
  routes.push_back(Route{
      "gameover",
      {
          StartNewGame(),                               // a new game on the field
          Board(),                                      // into the damaged ship
          FlyTo(-6.0f, 32.0f, 5.0f),                    // take off north, clear of the wall
          FlyTo(20.0f, 32.0f, 5.0f),                    // east towards the turret
          StayAirborneNear(36.5f, 36.5f, 5.0f),         // circle it under fire until shot down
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

std::vector<std::string> RouteNames() { return {"end", "gameover"}; }

}  // namespace story
