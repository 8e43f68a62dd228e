// The scripted play-through: the real program (GameApp with its plug-ins and the generated data
// set), headless, on a fixed clock, fed with a player's input, following a route of
// StoryRoute.cpp. Exits 0 when the route reached its end.
//
//   story <route>     runs the route ("end" or "gameover") in a private copy of the program
//                     folder (RunFolder.h) and answers its result.
//
// The program is put together as game/program/main.cpp does it: the save-game adapter, the one
// application object, its window and its start-up; the driver's pump then runs the frames.
// The log viewer's socket is left out: nothing reads it in a run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gui/GUIManager.h"
#include "engine/platform/Platform.h"
#include "game/shell/GameApp.h"
#include "game/program/ProgramSaveGames.h"
#include "tests/story/FramePump.h"
#include "tests/story/InputFeeder.h"
#include "tests/story/Route.h"
#include "tests/story/RouteRunner.h"
#include "tests/story/RunFolder.h"

namespace {

ProgramSaveGames g_saveGames;

// Constructed before main as the program's is: its constructor registers the core services.
GameApp g_application(GUIManager::Instance(), &g_saveGames);

int Usage() {
  std::fprintf(stderr, "usage: story <route>; routes:");
  for (const std::string& name : story::RouteNames()) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

int RunInside(const story::Route& route) {
  story::FramePump pump(g_application);
  if (!pump.Start()) {
    std::fprintf(stderr, "story: the program did not start\n");
    return 1;
  }
  story::InputFeeder input;
  story::RouteRunner runner(pump, input);
  const bool passed = runner.Run(route);
  pump.Stop();
  return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Usage();
  const story::Route* route = story::FindRoute(argv[1]);
  if (route == nullptr) return Usage();
  if (std::getenv(story::RunFolder::kInsideVariable) != nullptr) {
    platform::SetCommandLineArguments(1, argv);
    return RunInside(*route);
  }
  story::RunFolder folder(ORBITANE_BIN_DIR);
  if (!folder.Prepare()) return 1;
  return folder.RunCopy({argv[1]});
}
