// The world editor: construction, Init and Exit.
#include "game/editor/GSEdit.h"

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "engine/interfaces/IRenderer.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"

namespace {
// Registers GSEdit with the class factory under the editor's state name, which is also the name
// the constructor and Clone use.
ClassRegistrar<GSEdit> g_registrar(state_name::kEdit);

constexpr uint32_t kStartDiffuse = 0xFFFDE000;
constexpr uint32_t kStartAmbient = 0xFFC0C0C0;

// Builds the directional light record that light 0 uses. The reserved field is zeroed so that
// every field of the record is set.
LightRecord EditorLight(uint32_t diffuse, uint32_t ambient, float dirX, float dirY, float dirZ) {
  LightRecord light;
  light.kind = kLightDirectional;
  light.diffuse = diffuse;
  light.reserved = 0;
  light.ambient = ambient;
  light.direction[0] = dirX;
  light.direction[1] = dirY;
  light.direction[2] = dirZ;
  return light;
}
}  // namespace

// ---------------------------------------------------------------- construction

GSEdit::GSEdit() { SetName(state_name::kEdit); }

// A copy takes the engine state and the whole workspace: world, camera, cursor rectangle,
// clipboard and modes. The selection and the listener start fresh, and panels_ is built from its
// member initializer, so the copy has no controls until its own Init builds them.
GSEdit::GSEdit(const GSEdit& other) : GameState(other), EditorWorkspace(other), EventListener<GUIEvent>() {}

GSEdit::~GSEdit() = default;

Prototype* GSEdit::Clone() const { return CloneState(this, state_name::kEdit); }

IRenderer& GSEdit::CurrentRenderer() const { return RendererOf(Engine()); }

IInput& GSEdit::CurrentInput() const { return InputOf(Engine()); }

void GSEdit::Init() {
  // The game's music fades out: the editor plays none.
  if (GameContext* game = GameContext::Of(*this)) game->PlayMusic("", false);
  // Clears what a copy carries over from its original, such as the modes, the selection and the
  // drag, before any control exists.
  leave_.Rearm();
  updating = 0;
  flyCamera = 0;
  objectMode = 0;
  selectedObject = nullptr;
  dragging = 0;
  // The edited world runs without game hooks and needs this state's engine before BuildGeometry.
  world.SetGameHooks(nullptr);
  world.SetEngine(Engine());

  GUIManager* gui = GameContext::GUIOf(*this);
  // Without a GUI, Init stops here, with no view, panels, starting block or light.
  if (gui == nullptr) return;
  view = new Screen(0, 0, 600, 600, 0);
  // Build must run before JoinGUI, which adds the panels it made. The view is added first, so the
  // panels follow it among the GUI's children.
  panels_.Build(GUIHandler(this, &GSEdit::OnCamClicked));
  gui->AddChild(view);
  panels_.JoinGUI(*gui);
  view->TakeFocus();

  camera.SetLookAt(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, -5.0f, 0.0f));

  IRenderer& renderer = CurrentRenderer();
  Sector& sector = world.GetOrCreateSector(0, 0);
  if (Tile* start = sector.tiles.EditCell(0, 0)) start->AddBlock(Block(0.0f, 0.0f, kBlockNoShape));
  world.BuildGeometry(&renderer);
  UseViewRendering(renderer);

  panels_.ShowCursorStatus();
  selectedBlock = -1;
  panels_.FillBlockList();

  // Goes through SetViewLight so the light is also kept in viewLight, which OnRendererCame sets on
  // a renderer switched in later.
  SetViewLight(renderer, EditorLight(kStartDiffuse, kStartAmbient, 1.0f, 1.2f, -3.0f));
}

void GSEdit::UseViewRendering(IRenderer& renderer) {
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetRenderState(kRenderStateSpecular, 0);
}

void GSEdit::OnRendererGoing(IRenderer& renderer) { world.ReleaseDrawnGeometry(&renderer); }

void GSEdit::OnRendererCame(IRenderer& renderer) {
  world.BuildGeometry(&renderer);
  UseViewRendering(renderer);
  renderer.SetLight(0, viewLight);
}

void GSEdit::Exit() {
  // DestroyChildren removes the view and both panels, so their pointers are dropped here, and
  // Forget drops the controls' pointers.
  if (GameContext* game = GameContext::Of(*this)) game->GUI().DestroyChildren(false);
  view = nullptr;
  panels_.Forget();
  selectedObject = nullptr;
  dragging = 0;
}
