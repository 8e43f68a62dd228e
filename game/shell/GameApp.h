// GameApp: the game's application object on top of TarnixApp.
//
// Start-up (plug-ins, display, GUI defaults, key bindings, settings, item list, the splash
// screen), the player's settings (GameSettings, read and written by the options.dat layout
// of GameSettings.h), the item list
// data\items.xml, background music with a two-second cross-fade, and the per-frame hooks
// that drive the GUI. One global object exists (game/program/main.cpp), made with the GUI it
// drives and the savegame code its screens use. Its states reach the engine, the settings,
// the GUI and the savegames through GameContext::Of(state) (GameContext.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/app/TarnixApp.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/shell/GameContext.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SaveGameAccess.h"

class EngineContext;
class GUIManager;
class IRenderer;
class XMLElement;

class GameApp : public TarnixApp, public EventListener<GUIEvent> {
 public:
  // `saveGames` (not owned): without the program's, the stand-in lists none and cannot save.
  explicit GameApp(GUIManager& gui, SaveGameAccess& saveGames = NullSaveGameAccess::Instance());
  ~GameApp() override;

  bool Init() override;
  // Saves options.dat and pops every state (on WM_DESTROY).
  void Shutdown() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsedSeconds) override;
  // The top state ticks once more per fixed step.
  void Tick() override;

  // GUI events reach the top state.
  bool OnEvent(const GUIEvent& event) override { return StateStack::OnGUIEvent(event); }
  bool OnEvent(const AppEvent& event) override;

  void PlayMusic(const std::string& name, bool immediately);

  // The program folder's files.
  void LoadOptions();
  bool SaveOptions();
  // The same for any path (tests). A file that exists but cannot be read whole (cut short, not
  // XML, no "Options") is moved to path + ".bad" by the next save over it.
  void LoadOptionsFrom(const std::string& path);
  bool SaveOptionsTo(const std::string& path) const;
  void LoadItems(const std::string& path);
  // The item list of the file at `path` into `items` (emptied first; a file that does not
  // parse leaves it empty with one log line).
  static void ReadItems(const std::string& path, ItemList& items);
  // The default bindings: the input plug-in's binding of each default code, or the code.
  void SetDefaultBindings();

  // The renderer's filters and light defaults as the game draws with them.
  static void UseGameRendering(IRenderer& renderer);
  // Puts `renderer` in the settings' display mode (full screen, vertical sync) at start-up.
  void ShowDisplaySettings(IRenderer& renderer);
  // The GUI as the game shows it: on `engine`, its default font "GUI.Default" and the game's
  // button colours (start-up; tests that draw the game's screens).
  static void UseGameLooks(GUIManager& gui, EngineContext& engine);

  static const char* BindingName(int32_t action);

  // ------------------------------------------------------------ settings
  // The settings live in the game context, which the application base keeps until the last
  // state has exited.
  GameSettings& Settings() { return context_->settings; }
  const GameSettings& Settings() const { return context_->settings; }
  // What the states see (GameContext::Of(state) answers this).
  GameContext& Game() { return *context_; }

  ItemList items;

  // ------------------------------------------------------------ music state (read by tests)
  const std::string& CurrentMusic() const { return currentMusic_; }
  bool IsFading() const { return fading_; }

 protected:
  // Where start-up loads the plug-in library `fileName` from: the program folder (tests
  // point it elsewhere).
  virtual std::string PluginFile(const char* fileName) const;
  // The game's filters, light defaults and vertical sync on a renderer switched in at run time.
  void RendererRestarted(IRenderer& renderer) override;
  // Alt+Enter's window mode is the player's choice as much as the options' box: both are kept
  // in the settings, which the box shows and options.dat keeps.
  void FullscreenSwitched(IRenderer& renderer) override;

 private:
  // The engine context with the settings on top, as the states see it. The application
  // base owns it, so that it outlives the states' last Exit; the settings live in it.
  class Context final : public TarnixAppContext<GameContext> {
   public:
    Context(GameApp* game, SaveGameAccess& saveGames)
        : TarnixAppContext<GameContext>(game), game_(game), saveGames_(saveGames) {}
    GameSettings& Settings() override { return settings; }
    GUIManager& GUI() override { return game_->gui_; }
    SaveGameAccess& SaveGames() override { return saveGames_; }
    DisplayMode Display() override;
    const ItemList& Items() const override { return game_->items; }
    void PlayMusic(const std::string& name, bool immediately) override { game_->PlayMusic(name, immediately); }
    void SetCursorVisible(bool visible) override { game_->SetCursorVisible(visible); }
    void SetCursorClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    GameSettings settings;

   private:
    GameApp* game_;
    SaveGameAccess& saveGames_;
  };

  void SetMusicVolume(float volume);
  // Moves the damaged options file at `path` to path + ".bad" (one log line either way).
  bool KeepDamagedOptions(const std::string& path) const;

  GUIManager& gui_;
  Context* context_ = nullptr;  // owned by TarnixApp (UseContext)

  std::string currentMusic_;
  bool fading_ = false;
  float fadeTime_ = 100.0f;
  // The options file that was found but could not be read whole; kept aside by the first
  // save over it. Saving is a const operation, keeping the file aside is part of it.
  mutable std::string damagedOptionsPath_;
};
