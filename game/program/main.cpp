// The entry point of `orbitane`: the one global application object, its window and its run.
#include "engine/gui/GUIManager.h"
#include "engine/interfaces/ScreenSize.h"
#include "engine/platform/Platform.h"
#include "game/shell/GameApp.h"
#include "game/program/ProgramSaveGames.h"

namespace {
ProgramSaveGames g_saveGames;

// Constructed before main runs: registers the core services; the state classes register
// their creators from their own files. The entry point is where the program's one GUI and
// its savegame code are put into the application; nothing below reaches for them.
GameApp g_application(GUIManager::Instance(), &g_saveGames);
}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLineArguments(argc, argv);
  // The log viewer's "[set]" texts arrive on this socket, and only on it.
  platform::BindProgramSocket();
  // Without a window the start-up goes on and Run ends after Init.
  g_application.CreateAppWindow(0x10480000, kScreenWidth, kScreenHeight, "Orbitane", 0, 106, 0);
  g_application.Run();
  g_application.DiscardWindow();
  platform::CloseProgramSocket();
  return 0;
}
