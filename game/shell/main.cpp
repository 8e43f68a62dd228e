// The entry point of `orbitane`: the one global application object, its window and its run.
#include "engine/platform/Platform.h"
#include "game/frontend/SaveGameAccess.h"
#include "game/play/GSGame.h"
#include "game/play/SaveGame.h"
#include "game/shell/GameApp.h"

namespace {
// The load and save screens reach the game's savegame code through this: the two folders
// stand side by side and know nothing of each other.
class ProgramSaveGames final : public SaveGameAccess {
 public:
  SaveHeader ReadHeader(const std::string& path) override {
    const SaveGameInfo info = ReadSaveGameInfo(path);
    SaveHeader header;
    header.name = info.name;
    header.location = info.location;
    header.day = info.day;
    header.month = info.month;
    header.year = info.year;
    header.hour = info.hour;
    header.minute = info.minute;
    header.second = info.second;
    return header;
  }
  bool Save(GameState& game, const std::string& path) override {
    auto* play = dynamic_cast<GSGame*>(&game);
    return play != nullptr && play->SaveGame(path);
  }
  void ShowMessage(GameState& game, const std::string& text, float seconds) override {
    if (auto* play = dynamic_cast<GSGame*>(&game)) play->AddMessage(text, seconds);
  }
};
ProgramSaveGames g_saveGames;

// Constructed before main runs: registers the core services; the state classes register
// their creators from their own files.
GameApp g_application;
}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLineArguments(argc, argv);
  UseSaveGameAccess(&g_saveGames);
  // The log viewer's "[set]" texts arrive on this socket, and only on it.
  platform::BindProgramSocket();
  // Without a window the start-up goes on and Run ends after Init.
  g_application.CreateAppWindow(0x10480000, 800, 600, "Orbitane", 0, 106, 0);
  g_application.Run();
  g_application.DiscardWindow();
  platform::CloseProgramSocket();
  return 0;
}
