// GSGame: the game-play state - walking through a world of sectors, flying the ship over it,
// using objects, fighting, changing worlds, quick-saving and quick-loading.
//
// It owns the loaded World, the camera, the progress record PlayerData, the walking player and
// the ship, the front messages, the action queue and the looping ambient sounds, and pushes the
// ATM, terminal, log-book, shop and options screens over itself.
//
// The parts with a job of their own are classes it owns, each working on the shared PlayScene
// and asking the state (their PlayHost) for the rest:
//   WorldChange            ChangeWorld, the re-application of the per-world state, the parked ship
//   PlayView               drawing: the world view, cockpit, radar and HUD
//   Walking                on foot: walking, door sides, turning, the camera at the eyes
//   ShipFlight             in the ship: throttle, yaw and pitch, landing, the lasers, boarding
//   PlayInteractions       the use key, the hand gun, the lift, contacts, hits, actions, the tick
//   PlaySounds             positional and ambient sounds
//
// The rest of the class is split over files by topic, each with its banner section below:
//   GSGame.cpp             life (Init, Exit, OnUncovered), contacts and removals, light, the host's
//                          part; music, cursor and settings through the game's context
//   GSGameSave.cpp         SaveGame, LoadGame (the file itself: SaveGame.h)
//   GSGameUpdate.cpp       the order of the frame's work, timers, Escape, sub-screens
//
// Ownership: while the walking player or the ship is in the current world the world holds it
// (and deletes it with the world); the ship parked in another world is held by WorldChange.
// playerData.ship and playerData.player always name them (not owned). The world's ship and
// player slots name them only while they are in the current world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/ParamMap.h"
#include "engine/graphics/Vec3.h"
#include "game/play/PlayHost.h"
#include "game/play/PlayInteractions.h"
#include "game/play/PlayScene.h"
#include "game/play/PlaySounds.h"
#include "game/play/PlayView.h"
#include "game/play/ShipFlight.h"
#include "game/play/Walking.h"
#include "game/play/WorldChange.h"
#include "game/shell/GameSettings.h"
#include "game/world/GameObject.h"

class FileStream;
class IInput;
class IRenderer;
class Shot;
class Stream;
struct SaveGameSnapshot;
struct GUIEvent;

class GSGame : public GameState, public PlayHost {
 public:
  // Seconds of the front messages of quick save and quick load.
  static constexpr float kQuickSaveMessageSeconds = 2.5f;
  // The program-relative path of the quick-save file.
  static constexpr const char* kQuickSavePath = "savegames\\QuickSave.sav";

  GSGame();
  // Copies the scene (the world's settings and the record's values) and the parts' own state;
  // the copy holds no objects (a world's objects have one owner), so its object pointers are
  // null and it has no parked ship.
  GSGame(const GSGame& other);
  GSGame& operator=(const GSGame&) = delete;
  ~GSGame() override;

  // ---------------- life (GSGame.cpp)
  Prototype* Clone() const override;
  void Init() override;
  void Exit() override;
  void OnCovered() override {}
  void OnUncovered() override;
  bool OnGUIEvent(const GUIEvent&) override { return false; }

  // Light 0 of an indoor world from the nearest lit Light.
  void UpdateLight();
  // Appends a front message.
  void AddMessage(const std::string& text, float seconds);
  // SaveGame / LoadGame of the quick-save file with the front message of the result.
  bool QuickSave();
  bool QuickLoad();

  // The running game's settings (GameContext); the defaults on a stack that is not the game's.
  const GameSettings& Settings() const;

  // ---------------- PlayHost
  EngineContext* PlayEngine() const override { return Engine(); }
  // WorldChange::ChangeWorld.
  bool ChangeWorld(const std::string& name, bool shipFollows) override;
  // Posts "App.PushState" for the screen by name with its parameters and the objects it is
  // lent; the game waits for it only when the screen exists (else the engine logs it and play
  // goes on).
  void PushSubScreen(const std::string& stateName, const ParamMap& params, const HandedObjects& objects,
                     bool coversView) override;
  // Stops the ambient loops and forgets the lift button in use.
  void OnLeavingWorld() override;
  // GameHooks: contacts go to PlayInteractions::OnContact; the ship's or the walker's removal
  // starts the death second; hits go to PlayInteractions::ApplyHit, sounds to
  // PlaySounds::PlaySoundAt.
  void OnContact(GameObject* a, GameObject* b) override;
  void OnObjectRemoved(GameObject* object) override;
  void OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3& normal) override;
  void PlaySoundAt(const std::string& soundName, const Vec3& position) override;

  // ---------------- the parts
  WorldChange& Worlds() { return worlds_; }
  const WorldChange& Worlds() const { return worlds_; }
  PlayView& View() { return view_; }
  Walking& Walk() { return walk_; }
  ShipFlight& Flight() { return flight_; }
  PlayInteractions& Interactions() { return interactions_; }
  PlaySounds& Sounds() { return sounds_; }

  // ---------------- savegame (GSGameSave.cpp)
  // False (and one log line) when the file could not be written; the earlier file then stays.
  // Refused while the death timer runs.
  bool SaveGame(const std::string& path);
  // Reads the whole file first; the running game changes only when it is complete and its
  // world exists. False otherwise, the game unchanged.
  bool LoadGame(const std::string& path);
  // The savegame's content as the running game would write it now (name = the file title).
  SaveGameSnapshot TakeSnapshot(const std::string& saveName) const;

  // ---------------- update on foot and in the ship (GSGameUpdate.cpp)
  void Update(float elapsedSeconds) override;
  // ---------------- the fixed step (PlayInteractions)
  void Tick() override;

  // ---------------- drawing (PlayView), unless a screen covers the game
  void Render(IRenderer& renderer) override;
  // A renderer switch: the world's vertex buffers go back to the renderer that goes; the one
  // that comes gets them made again, with play's render states and the world's atmosphere.
  void OnRendererGoing(IRenderer& renderer) override;
  void OnRendererCame(IRenderer& renderer) override;

  // ---------------- the shared part of play and the screens over it
  PlayScene& Scene() { return scene_; }
  const PlayScene& Scene() const { return scene_; }

  // ---------------- the state machine's own
  // The Escape options screen is open: Update does nothing.
  bool paused = false;
  // An ATM, terminal, log-book or shop screen is open over the game.
  bool subScreenOpen = false;
  // A pushed screen covers the view: Render draws nothing.
  bool screenCovered = false;

 private:
  // ---------------- life: private part (GSGame.cpp)
  void StartNewGame();
  void StartSavedGame(const std::string& path);
  void ConfineCursor(bool confine);
  // The render states play draws with whatever the world (lighting by the world's own light,
  // no specular, black linear fog).
  static void UsePlayRendering(IRenderer& renderer);
  void ShowCursor(bool visible);
  // The engine's renderer (the stand-in without an engine or a renderer).
  IRenderer& CurrentRenderer() const;
  // A new ship that keeps its health in the record, at the placeholder pose.
  std::unique_ptr<GameObject> MakeShip();

  // ---------------- update: private part (GSGameUpdate.cpp)
  // The countdowns; false when the frame ends (the death timer ran out).
  bool UpdateTimers(float elapsedSeconds);
  void UpdateMessages(float elapsedSeconds);
  // Escape: the options screen, or game over during the death second. True: the frame ends.
  bool HandleEscape();
  // "App.PushState" for the screen by name with its parameters and the objects it is lent.
  void PostPush(const std::string& stateName, const ParamMap& params, const HandedObjects& objects);

  // ---------------- savegame: private part (GSGameSave.cpp)
  // Replaces the running game by the snapshot; the world file is open already.
  void ApplySnapshot(const SaveGameSnapshot& snapshot, FileStream& worldFile);

  // The game's way out (to the end, game over, or the menu when a savegame cannot be read), once.
  LeaveOnce leave_;
  PlayScene scene_;
  WorldChange worlds_{scene_, *this};
  PlayView view_{scene_, *this};
  Walking walk_{scene_, *this};
  ShipFlight flight_{scene_, *this, walk_};
  PlayInteractions interactions_{scene_, *this, walk_};
  PlaySounds sounds_{scene_, *this};
};
