/*
 * Runs the play state's life: Init starts music, wires the world's hooks to the state, then builds
 * either a saved game (StartSavedGame) or a new one (StartNewGame) before the first frame's
 * camera, light and fog are set. Exit undoes the cursor, sound and parked-ship state. The
 * delegating members pass world hooks and host calls on to the owned parts (WorldChange,
 * PlayInteractions, PlaySounds), which all share scene_. OnObjectRemoved turns the loss of the
 * ship or the walker into the death second. UpdateLight dims an indoor world by the distance to
 * the nearest lit Light, and the quick save and quick load report their result as a front message.
 */
#include "game/play/GSGame.h"

#include <cmath>

#include "engine/app/EngineContext.h"
#include "engine/core/EventQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/graphics/Palette.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "game/play/SaveGame.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TilePos.h"
#include "game/world/objects/ObjectSupport.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Shots.h"

namespace {

// Registers GSGame with ClassRegistrar under state_name::kGame at static initialisation, so the
// state can be made by that name.
ClassRegistrar<GSGame> registrar(state_name::kGame);

// The pose MakeShip gives every new ship; StartNewGame and a savegame with a ship pose move it,
// and a savegame without one leaves it here.
const Vec3 kShipPlaceholderPosition(-2.0f, 0.0f, 2.0f);
const Vec3 kShipPlaceholderTarget(3.0f, 0.0f, 2.0f);
const Vec3 kShipPlaceholderUp(0.0f, 0.0f, 5.0f);

// Starting poses used only by StartNewGame, for the walker and the ship beside him.
const Vec3 kNewGamePlayerPosition(-7.388038f, 21.50144f, 0.0f);
const Vec3 kNewGamePlayerTarget(0.9964917f, -0.08369234f, 0.0f);
const Vec3 kNewGameShipPosition(-5.407318f, 21.87467f, 0.4000036f);
const Vec3 kNewGameShipTarget(-4.410826f, 21.79098f, 0.4000036f);
const Vec3 kUpZ(0.0f, 0.0f, 1.0f);

// Lights at this distance or farther leave the blend factor in UpdateLight at 255.
constexpr float kDarkestLightDistance = 5.0f;
constexpr uint32_t kDarkGrey = 0xFF404040;

}  // namespace

GSGame::GSGame() { SetName(state_name::kGame); }

// Members are built in declaration order, so scene_ exists before view_, flight_ and interactions_
// bind to it, and walk_ is built before flight_ and interactions_ take it. worlds_ and leave_ are
// not copied, so the copy has no parked ship.
GSGame::GSGame(const GSGame& other)
    : GameState(other),
      PlayHost(other),
      paused(other.paused),
      subScreenOpen(other.subScreenOpen),
      screenCovered(other.screenCovered),
      scene_(other.scene_),
      view_(other.view_, scene_, *this),
      flight_(other.flight_, scene_, *this, walk_),
      interactions_(other.interactions_, scene_, *this, walk_) {
  // The copy's world holds no objects, so nothing may point at the original's.
  scene_.ForgetObjects();
}

GSGame::~GSGame() {
  // The world deletes the objects it holds; its hooks must not reach a state that is going.
  scene_.world.SetGameHooks(nullptr);
  scene_.world.Clear();
}

Prototype* GSGame::Clone() const { return CloneState(this, state_name::kGame); }

// ---------------------------------------------------------------- the game's context

const GameSettings& GSGame::Settings() const {
  // A function-local static lives for the whole program, so the reference returned here stays
  // valid after the call.
  static const GameSettings kDefaults;
  GameContext* game = GameContext::Of(*this);
  return game != nullptr ? game->Settings() : kDefaults;
}

bool GSGame::ChangeWorld(const std::string& name, bool shipFollows) { return worlds_.ChangeWorld(name, shipFollows); }

void GSGame::OnLeavingWorld() {
  sounds_.StopAmbientLoops();
  interactions_.ForgetWorldObjects();
}

void GSGame::OnShotHit(Shot& shot, GameObject& target, const Vec3& hit, const Vec3& normal) {
  interactions_.ApplyHit(shot, target, hit, normal);
}

void GSGame::PlaySoundAt(const std::string& soundName, const Vec3& position) { sounds_.PlaySoundAt(soundName, position); }

void GSGame::Tick() { interactions_.Tick(); }

IRenderer& GSGame::CurrentRenderer() const { return RendererOf(Engine()); }

// Confining clips the cursor to the screen_kit screen size; otherwise an empty rectangle is
// passed. Without a GameContext, nothing happens.
void GSGame::ConfineCursor(bool confine) {
  GameContext* game = GameContext::Of(*this);
  if (game == nullptr) return;
  if (confine)
    game->SetCursorClip(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight);
  else
    game->SetCursorClip(0, 0, 0, 0);
}

void GSGame::ShowCursor(bool visible) {
  if (GameContext* game = GameContext::Of(*this)) game->SetCursorVisible(visible);
}

void GSGame::OnContact(GameObject* a, GameObject* b) { interactions_.OnContact(a, b); }

// progressRecord points into scene_.playerData, which lives as long as this state, so the ship's
// record outlives any world that holds the ship.
std::unique_ptr<GameObject> GSGame::MakeShip() {
  auto ship = std::make_unique<PlayerShip>(Engine());
  ship->progressRecord = &scene_.playerData;
  ship->SetLookAt(kShipPlaceholderPosition, kShipPlaceholderTarget, kShipPlaceholderUp);
  return ship;
}


// ---------------------------------------------------------------- life

void GSGame::Init() {
  if (GameContext* game = GameContext::Of(*this)) game->PlayMusic("Outside.ogg", false);
  // Rearmed on every Init so that a way out taken in an earlier run does not block this one.
  leave_.Rearm();

  view_.PlaceRadar();

  // The engine and the hooks are set before either start path, because both add objects to the
  // world.
  scene_.world.SetEngine(Engine());
  // The hooks come before any object can meet another or be removed.
  scene_.world.SetGameHooks(this);
  scene_.shipExploding = false;
  scene_.explosionTicks = 0;

  ConfineCursor(true);
  ShowCursor(false);
  Walking::CentreMouse(InputOf(Engine()));

  paused = false;
  scene_.skipFrame = true;
  scene_.deathTimer = 0.0f;
  // shipMode is true while interactions_ and flight_ start. StartNewGame then sets it to false,
  // and a savegame sets it from the file.
  interactions_.Start();
  scene_.shipMode = true;
  flight_.Start();
  scene_.hitFlash = 0.0f;

  // These are defaults only: StartNewGame takes the location from the world's description, and a
  // savegame takes it from its header.
  scene_.worldName = "WORLD";
  scene_.playerData.shipWorld = "WORLD";
  scene_.playerData.location = "Sector Alpha";

  subScreenOpen = false;
  screenCovered = false;
  // Pointers from an earlier run are cleared so that nothing refers to deleted objects until the
  // start path sets them again.
  scene_.picked = nullptr;
  scene_.playerData.player = nullptr;
  scene_.playerData.ship = nullptr;

  // A non-empty "LoadSavedGame" parameter chooses the saved game; an empty or missing one starts a
  // new game.
  const std::string savedGame = Params().GetString("LoadSavedGame");
  if (!savedGame.empty())
    StartSavedGame(savedGame);
  else
    StartNewGame();

  IRenderer& renderer = CurrentRenderer();
  UsePlayRendering(renderer);

  // The first frame is seen from where every later one is: the cockpit in the ship, the eyes on
  // foot (not the walker's feet).
  if (scene_.controlled != nullptr && scene_.shipMode)
    scene_.camera.SetLookAt(scene_.controlled->GetPosition(), scene_.controlled->GetTarget(), scene_.controlled->GetUp());
  else
    walk_.PlaceCameraAtEyes();

  // These calls run after either start path, so the fog start of 20 and end of 50 are the values
  // in effect once Init returns.
  WorldChange::SetWorldLight(renderer, scene_.world.DiffuseColour(), scene_.world.AmbientColour());
  renderer.SetRenderState(kRenderStateFogStart, RenderStateFloat(20.0f));
  renderer.SetRenderState(kRenderStateFogEnd, RenderStateFloat(50.0f));
}

// Shared by Init and OnRendererCame, so a renderer that arrives later draws with the same states.
void GSGame::UsePlayRendering(IRenderer& renderer) {
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetRenderState(kRenderStateSpecular, 0);
  renderer.SetRenderState(kRenderStateFogColour, 0xFF000000);
  renderer.SetRenderState(kRenderStateFogMode, kFogLinear);
}

void GSGame::OnRendererGoing(IRenderer& renderer) { scene_.world.ReleaseDrawnGeometry(&renderer); }

// The new renderer gets the world's geometry rebuilt before the render states are applied.
void GSGame::OnRendererCame(IRenderer& renderer) {
  scene_.world.BuildGeometry(&renderer);
  UsePlayRendering(renderer);
  // The fog's reach and light 0 of the world in play, as entering it set them.
  worlds_.ApplyWorldAtmosphere();
}

// If the load fails, the state leaves for the menu and the placeholder ship stays both the parked
// ship and the controlled object.
void GSGame::StartSavedGame(const std::string& path) {
  // A placeholder ship to steer until the file is read; the load replaces it.
  worlds_.ParkShip(MakeShip());
  scene_.playerData.ship = worlds_.ParkedShip();
  scene_.controlled = worlds_.ParkedShip();
  if (!LoadGame(path)) {
    leave_.Change(*this, state_name::kMenu);
    return;
  }
  // After a successful load, control goes to whichever object the loaded shipMode selects.
  scene_.controlled = scene_.shipMode ? scene_.playerData.ship : scene_.playerData.player;
}

// If the world file cannot be opened, the error is logged, and geometry, the player and the ship
// are still made in the empty world.
void GSGame::StartNewGame() {
  FileStream file;
  if (file.Open(AppPath("%s", WorldChange::WorldFilePath(scene_.worldName).c_str()), kStreamRead))
    scene_.world.Load(file);
  else
    LogError("GSGame::Init cannot open the world file of %s; the game starts in an empty world", scene_.worldName.c_str());
  file.Close();
  scene_.playerData.location = scene_.world.Description();
  scene_.world.BuildGeometry(&CurrentRenderer());

  auto player = std::make_unique<Player>(Engine());
  player->SetLookAt(kNewGamePlayerPosition, kNewGamePlayerTarget, kUpZ);
  scene_.playerData.player = player.get();

  auto ship = MakeShip();
  ship->SetLookAt(kNewGameShipPosition, kNewGameShipTarget, kUpZ);
  // The cockpit view is off for the new game, which starts on foot.
  static_cast<PlayerShip*>(ship.get())->cockpitView = 0;
  scene_.playerData.ship = ship.get();

  // AddObject takes ownership, so the raw pointers kept above now point at objects the world owns.
  scene_.world.SetPlayer(scene_.world.AddObject(std::move(player)));
  scene_.world.SetShip(scene_.world.AddObject(std::move(ship)));
  scene_.shipMode = false;
  scene_.controlled = scene_.playerData.player;
  // Applied after the world is loaded, so the atmosphere is that of the world just read.
  worlds_.ApplyWorldAtmosphere();
}

void GSGame::Exit() {
  ShowCursor(true);
  // All sound channels stop first; the ambient loop table is then forgotten without stopping each
  // loop on its own.
  SoundOf(Engine()).StopAll();
  sounds_.ForgetAmbientLoops();
  // The ship parked in another world is in no world's lists; it goes with the state.
  worlds_.DropParkedShip();
  ConfineCursor(false);
  // The clear colour goes back to black for the state that follows.
  CurrentRenderer().SetRenderState(kRenderStateClearColour, 0xFF000000);
}

void GSGame::Render(IRenderer& renderer) {
  // Nothing is drawn under a covering screen, so the gauge readings are only gathered when the
  // view is visible.
  if (screenCovered) return;
  ViewReadings readings;
  readings.throttle = flight_.Throttle();
  readings.yawInput = flight_.YawInput();
  readings.liftRideActive = interactions_.GetState().liftRideActive;
  readings.liftRideTime = interactions_.GetState().liftRideTime;
  view_.Render(renderer, readings);
}

// resumed is taken before the flags are cleared, so the mouse is centred only when this call
// closed the options screen or a sub-screen. Both flags may be set at once, and each branch clears
// screenCovered.
void GSGame::OnUncovered() {
  ShowCursor(false);
  const bool resumed = paused || subScreenOpen;
  if (paused) {
    paused = false;
    screenCovered = false;
    ConfineCursor(true);
  }
  if (subScreenOpen) {
    subScreenOpen = false;
    screenCovered = false;
    ConfineCursor(true);
  }
  // The screen's buttons left the pointer somewhere low on the screen.
  if (resumed) Walking::CentreMouse(InputOf(Engine()));
}

// ---------------------------------------------------------------- contacts, removal, light

void GSGame::OnObjectRemoved(GameObject* object) {
  // Only the ship or the walker matter. For example, when the ship is destroyed while flown, it is
  // also the controlled object, so both branches below run: control ends, the death timer starts
  // at one second, and the explosion begins at the ship's last position.
  if (object == nullptr || (object != scene_.playerData.ship && object != scene_.playerData.player)) return;
  if (object == scene_.picked) scene_.picked = nullptr;
  if (object == scene_.controlled) {
    scene_.controlled = nullptr;
    scene_.world.SetPlayer(nullptr);
    scene_.deathTimer = 1.0f;
  }
  if (object == scene_.playerData.player) {
    scene_.playerData.player = nullptr;
    scene_.world.SetPlayer(nullptr);
  }
  if (object == scene_.playerData.ship) {
    scene_.playerData.ship = nullptr;
    scene_.world.SetShip(nullptr);
    scene_.explosionTicks = 0;
    scene_.hitFlash = 0.5f;
    scene_.deathTimer = 1.0f;
    scene_.shipExploding = true;
    // The object is still readable here, so its position can be taken for the explosion sounds.
    scene_.explosionPos = object->GetPosition();
  }
}

void GSGame::UpdateLight() {
  // Outdoor worlds keep their light unchanged.
  if ((scene_.world.Flags() & kWorldIndoor) == 0) return;
  const Vec3 eye = scene_.camera.GetPosition();
  const TilePos centre = WorldToTilePos(eye);
  // If no lit Light is found among the 5x5 sectors around the camera, nearest stays at this value
  // and c becomes 255.
  float nearest = 50000.0f;
  for (int32_t dx = -2; dx <= 2; ++dx) {
    for (int32_t dy = -2; dy <= 2; ++dy) {
      const Sector* sector = scene_.world.FindSector(centre.sectorX + dx, centre.sectorY + dy);
      if (sector == nullptr) continue;
      for (const GameObject* object : sector->objects) {
        if (object == nullptr || object->type != kObjectLight) continue;
        if (static_cast<const Light*>(object)->dark) continue;
        const float d = (object->GetPosition() - eye).Length();
        if (d < nearest) nearest = d;
      }
    }
  }
  // The factor grows with distance: a light 2 units away gives c = 102, and one 5 or more units
  // away gives 255.
  const int c = nearest < kDarkestLightDistance ? static_cast<int>(nearest * 51.0f) : 255;
  WorldChange::SetWorldLight(CurrentRenderer(), BlendColor(kDarkGrey, scene_.world.DiffuseColour(), c), BlendColor(kDarkGrey, scene_.world.AmbientColour(), c));
}

// ---------------------------------------------------------------- messages, quick save

void GSGame::AddMessage(const std::string& text, float seconds) { scene_.messages.push_back(TimedMessage{text, seconds}); }

// The result message is shown whether or not the save succeeds.
bool GSGame::QuickSave() {
  const bool saved = SaveGame(AppPath("%s", kQuickSavePath));
  AddMessage(saved ? "Game quicksaved" : "Quicksave failed", kQuickSaveMessageSeconds);
  return saved;
}

// Only a failed load adds a message; a successful one shows none.
bool GSGame::QuickLoad() {
  const bool loaded = LoadGame(AppPath("%s", kQuickSavePath));
  if (!loaded) AddMessage("Quickload failed", kQuickSaveMessageSeconds);
  return loaded;
}
