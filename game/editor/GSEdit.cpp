// The world editor: construction, Init and Exit, the two panels and their fixed lists.
#include "game/editor/GSEdit.h"

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/PositionalFormat.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IRenderer.h"
#include "game/screenkit/ScreenLook.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Stations.h"

namespace {
ClassRegistrar<GSEdit> g_registrar(state_name::kEdit);

constexpr uint32_t kStartDiffuse = 0xFFFDE000;
constexpr uint32_t kStartAmbient = 0xFFC0C0C0;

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

// ---------------------------------------------------------------- fixed lists

const std::vector<EditorListEntry>& GSEdit::BlockShapeEntries() {
  static const std::vector<EditorListEntry> kEntries = {
      {"", -1},
      {"Square", 0},
      {"Walls", 18},
      {"Fence", 20},
      {"Ramp NS", 6},
      {"Ramp EW", 7},
      {"Ramp SN", 8},
      {"Ramp WE", 9},
      {"Ramp NS Upside", 14},
      {"Ramp EW Upside", 15},
      {"Ramp SN Upside", 16},
      {"Ramp WE Upside", 17},
      {"Diagonal LO", 1},
      {"Diagonal RO", 2},
      {"Diagonal LU", 3},
      {"Diagonal RU", 4},
      {"Pyramid", 5},
      {"Pyramid LO", 10},
      {"Pyramid RO", 11},
      {"Pyramid LU", 12},
      {"Pyramid RU", 13},
      {"Pyramid Tiny", 19},
      {"Sector Wall", 21},
  };
  return kEntries;
}

const std::vector<EditorListEntry>& GSEdit::ObjectTypeEntries() {
  // The panel's order, which is neither the kinds' numbers nor the alphabet's.
  static const std::vector<EditorListEntry> kEntries = {
      {"Card", kObjectCard},
      {"Door", kObjectDoor},
      {"Gate", kObjectGate},
      {"Guardian", kObjectGuardian},
      {"EnemyBase", kObjectEnemyBase},
      {"Jake", kObjectJake},
      {"ATM", kObjectATM},
      {"LiftButton", kObjectLiftButton},
      {"Terminal", kObjectTerminal},
      {"Turret", kObjectTurret},
      {"Ceiling Turret", kObjectCeilingTurret},
      {"Disc", kObjectDisc},
      {"Diary", kObjectDiary},
      {"Deco", kObjectDeco},
      {"Shop", kObjectShop},
      {"Trigger", kObjectTrigger},
      {"Blinking Light", kObjectBlinkingLight},
      {"Sound", kObjectSound},
      {"Light", kObjectLight},
      {"LaserBot", kObjectLaserBot},
      {"Shield", kObjectShield},
      {"Switch", kObjectSwitch},
      {"Health Station", kObjectHealthStation},
      {"Player", kObjectPlayer},
  };
  return kEntries;
}

const std::vector<EditorListEntry>& GSEdit::ExtradataTypeEntries() {
  static const std::vector<EditorListEntry> kEntries = {
      {"-unbekannt-", 0}, {"Card", 1},           {"Door", 2},     {"Gate", 10},   {"Lift-Button", 3},
      {"Log Book", 4},    {"Disc", 5},           {"News", 6},     {"Terminal", 7}, {"Shop", 8},
      {"Trigger", 9},     {"Blinking Light", 11}, {"Sound", 12},  {"Light", 13},  {"Turret", 14},
      {"Shield", 15},     {"Deco", 16},          {"Switch", 17},
  };
  return kEntries;
}

// The terminal's tip writes its kinds as the numbers stored in the record.
static_assert(Terminal::kOutOfOrder == 0 && Terminal::kScript == 1 && Terminal::kScrollingText == 2 &&
                  Terminal::kTankOverview == 3,
              "the terminal tip's numbers are Terminal::Kind's");

// The texts are ISO-8859-1: "\xDC" is the capital U with diaeresis.
ExtradataCaptions GSEdit::CaptionsForExtradataType(int32_t type) {
  switch (type) {
    case 1:
      return {"Card Type:\n0 = Key-Card\n1 = Cash-Card\n2 = Code Card\n3 = System Code Card",
              "Cash-Card: Balance", "", "Card Number/Code"};
    case 2:
      return {"", "", "", "Door Number (Card Number)"};
    case 3:
      return {"Target X", "Target Y", "", ""};
    case 7:
      return {"Terminal Type:\n0 = Out of order\n1 = Script in Param\n"
              "2 = Lese-Terminal (grosser scrollender Text)\n3 = Energon-Tank-\xDC" "bersicht",
              "Terminal Mesh:\n0 = Standalone Terminal\n1 = Table Terminal", "", "Terminal Script"};
    case 8:
      return {"Shop Type:\n0 = Script in Param\n1 = Out of order", "", "", "Shop Script"};
    case 9:
      return {"Trigger Width X", "Trigger Height Y", "Trigger Depth Z", "Trigger Script"};
    case 10:
      return {"", "", "", "Gate Global Var"};
    case 11:
      return {"Light Type\n0 = always on\n1 = variate on/off", "Light Var Offset", "Light Size",
              "Light Color (Hex)"};
    case 12:
      return {"", "", "", "Sound oder Sound,GlobalVar"};
    case 13:
      return {"Light Type\n0 = always on\n1 = flickering", "", "", "Light Color (Hex)"};
    case 14:
      return {"=0 Standard\n=1 Low Range", "", "", ""};
    case 15:
      return {"Width", "Height", "Depth", "VarName"};
    case 16:
      return {"", "", "", "Mesh"};
    case 17:
      return {"Initial State\n0 = an\n1 = aus", "", "", "Global Var"};
    default:
      return {"", "", "", ""};
  }
}

std::vector<std::string> GSEdit::SectionNames() const {
  EngineContext* engine = Engine();
  return engine != nullptr ? engine->SectionNames() : std::vector<std::string>();
}

// ---------------------------------------------------------------- construction

GSEdit::GSEdit() { SetName(state_name::kEdit); }

GSEdit::GSEdit(const GSEdit& other) : GameState(other), EditorWorkspace(other), EventListener<GUIEvent>() {}

GSEdit::~GSEdit() = default;

Prototype* GSEdit::Clone() const { return CloneState(this, state_name::kEdit); }

IRenderer& GSEdit::CurrentRenderer() const { return RendererOf(Engine()); }

IInput& GSEdit::CurrentInput() const { return InputOf(Engine()); }

void GSEdit::Init() {
  // The game's music fades out: the editor plays none.
  if (GameContext* game = GameContext::Of(*this)) game->PlayMusic("", false);
  leave_.Rearm();
  updating = 0;
  flyCamera = 0;
  objectMode = 0;
  selectedObject = nullptr;
  dragging = 0;
  world.SetGameHooks(nullptr);
  world.SetEngine(Engine());

  GUIManager* gui = GameContext::GUIOf(*this);
  if (gui == nullptr) return;
  view = new Screen(0, 0, 600, 600, 0);
  blockPanel = new Screen(600, 0, 200, 600, 0);
  objectPanel = new Screen(600, 0, 200, 600, 0);
  // The panels draw their face: a screen is bare until told otherwise.
  blockPanel->SetEdge(0, screen_kit::kBareEdge);
  objectPanel->SetEdge(0, screen_kit::kBareEdge);
  objectPanel->Show(false);
  BuildBlockPanel();
  BuildObjectPanel();
  gui->AddChild(view);
  gui->AddChild(blockPanel);
  gui->AddChild(objectPanel);
  view->TakeFocus();

  camera.SetLookAt(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, -5.0f, 0.0f));

  IRenderer& renderer = CurrentRenderer();
  Sector& sector = world.GetOrCreateSector(0, 0);
  if (Tile* start = sector.tiles.EditCell(0, 0)) start->AddBlock(Block(0.0f, 0.0f, kBlockNoShape));
  world.BuildGeometry(&renderer);
  UseViewRendering(renderer);

  ShowCursorStatus();
  selectedBlock = -1;
  FillBlockList();

  SetViewLight(EditorLight(kStartDiffuse, kStartAmbient, 1.0f, 1.2f, -3.0f));
}

void GSEdit::UseViewRendering(IRenderer& renderer) {
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetRenderState(kRenderStateSpecular, 0);
}

void GSEdit::SetViewLight(const LightRecord& light) {
  viewLight_ = light;
  CurrentRenderer().SetLight(0, light);
}

void GSEdit::OnRendererGoing(IRenderer& renderer) { world.ReleaseDrawnGeometry(&renderer); }

void GSEdit::OnRendererCame(IRenderer& renderer) {
  world.BuildGeometry(&renderer);
  UseViewRendering(renderer);
  renderer.SetLight(0, viewLight_);
}

void GSEdit::Exit() {
  if (GameContext* game = GameContext::Of(*this)) game->GUI().DestroyChildren(false);
  view = blockPanel = objectPanel = nullptr;
  selectedObject = nullptr;
  dragging = 0;
}

void GSEdit::ShowCursorStatus() {
  if (statusLabel == nullptr) return;
  statusLabel->SetCaption(FormatPositional("Sector %1%,%2% - Tile %3%,%4%", cursor.sectorX, cursor.sectorY,
                                           cursor.tileX, cursor.tileY));
}

void GSEdit::FillSectionList(ComboBox* combo) {
  if (combo == nullptr) return;
  combo->AddItem("", 0);
  for (const std::string& name : SectionNames()) combo->AddItem(name, 0);
}

// ---------------------------------------------------------------- bindings

DefaultHottip* GSEdit::AttachHottip(Screen* panel, Component* target, const std::string& text) {
  auto* tip = new DefaultHottip(text, 0);
  panel->AddChild(tip);
  tip->SetTarget(target);
  return tip;
}

// ---------------------------------------------------------------- block panel

void GSEdit::BuildBlockPanel() {
  Screen* p = blockPanel;
  auto button = [&](int32_t x, int32_t y, int32_t w, const char* caption, Command command) {
    auto* b = new DefaultButton(x, y, w, 20, caption, 0, 0);
    p->AddChild(b);
    b->AddHandler(gui_evt::kClicked, this, command);
    return b;
  };
  auto edit = [&](int32_t x, int32_t y, int32_t w, uint32_t style, const char* tip, Command command) {
    auto* e = new DefaultEdit(x, y, w, 20, style, 0);
    p->AddChild(e);
    if (tip != nullptr) AttachHottip(p, e, tip);
    e->AddHandler(gui_evt::kTextChanged, this, command);
    return e;
  };
  auto sectionCombo = [&](int32_t y, const char* tip, Command command) {
    auto* c = new DefaultComboBox(60, y, 140, 20, p, 0);
    p->AddChild(c);
    FillSectionList(c);
    AttachHottip(p, c, tip);
    c->AddHandler(gui_evt::kComboSelection, this, command);
    return c;
  };

  statusLabel = new DefaultLabel(0, 0, 200, 20, "", 0);
  p->AddChild(statusLabel);
  saveButton = button(0, 20, 100, "Save", &GSEdit::SaveWorld);
  loadButton = button(100, 20, 100, "Load", &GSEdit::LoadWorld);
  worldNameEdit = edit(0, 40, 200, 0, "World Name", nullptr);
  worldNameEdit->SetCaption("CENTRAL");
  diffuseColourEdit = edit(0, 60, 100, 0, "Diffuse Color", nullptr);
  ambientColourEdit = edit(100, 60, 100, 0, "Ambient Color", nullptr);
  diffuseColourEdit->SetCaption(FormatPositional("%0x1:8%", world.DiffuseColour()));
  ambientColourEdit->SetCaption(FormatPositional("%0x1:8%", world.AmbientColour()));
  // Bound after the start texts are in, so that filling them changes no colour.
  diffuseColourEdit->AddHandler(gui_evt::kTextChanged, this, &GSEdit::OnColorChanged);
  ambientColourEdit->AddHandler(gui_evt::kTextChanged, this, &GSEdit::OnColorChanged);
  autoFixButton = button(0, 80, 80, "Auto-Fix", &GSEdit::AutoFix);
  rotateLeftButton = button(120, 80, 40, "ROL", &GSEdit::OnRotateLeft);
  rotateRightButton = button(160, 80, 40, "ROR", &GSEdit::OnRotateRight);

  blockList = new DefaultListBox(0, 100, 60, 100, 0, listbox_style::kMouseSelects | listbox_style::kHideBar);
  p->AddChild(blockList);
  blockList->AddHandler(gui_evt::kListSelection, this, &GSEdit::OnBlockSelected);
  topHeightEdit = edit(60, 100, 60, 0, "Block Top Height", &GSEdit::OnTopHeightChanged);
  addBlockButton = button(120, 100, 40, "+", &GSEdit::OnAddBlock);
  removeBlockButton = button(160, 100, 40, "-", &GSEdit::OnRemoveBlock);
  bottomHeightEdit = edit(60, 120, 60, 0, "Block Bottom Height", &GSEdit::OnBottomHeightChanged);
  lowerAreaButton = button(120, 120, 40, "Low", &GSEdit::OnLowerArea);
  raiseAreaButton = button(160, 120, 40, "Rai", &GSEdit::OnRaiseArea);

  shapeCombo = new DefaultComboBox(60, 140, 140, 20, p, 0);
  p->AddChild(shapeCombo);
  for (const EditorListEntry& entry : BlockShapeEntries()) shapeCombo->AddItem(entry.text, entry.data);
  shapeCombo->AddHandler(gui_evt::kComboSelection, this, &GSEdit::OnShapeChanged);
  ceilingSectionCombo = sectionCombo(160, "Ceiling Section", &GSEdit::OnCeilingSectionChanged);
  floorSectionCombo = sectionCombo(180, "Floor Section", &GSEdit::OnFloorSectionChanged);
  wallSectionCombos[kWallNorth] = sectionCombo(200, "N Wall Section", &GSEdit::OnNorthWallSectionChanged);
  wallSectionCombos[kWallEast] = sectionCombo(220, "E Wall Section", &GSEdit::OnEastWallSectionChanged);
  wallSectionCombos[kWallSouth] = sectionCombo(240, "S Wall Section", &GSEdit::OnSouthWallSectionChanged);
  wallSectionCombos[kWallWest] = sectionCombo(260, "W Wall Section", &GSEdit::OnWestWallSectionChanged);

  descriptionEdit = edit(0, 280, 200, 0, "World Description", &GSEdit::OnDescriptionChanged);
  camButton = button(0, 320, 50, "Cam", &GSEdit::OnCamClicked);
  blockModeButton = button(50, 320, 50, "Mode", &GSEdit::OnModeClicked);
  validateButton = button(100, 320, 50, "Val.", &GSEdit::Validate);
  doorTargetEdit = edit(100, 340, 100, edit_style::kFollowCaret, "Door Target", &GSEdit::OnDoorTargetChanged);
  enterDoorButton = button(0, 360, 100, "Enter Door", &GSEdit::EnterDoor);
  AttachHottip(p, enterDoorButton, "Enter current door");
  doorTargetXEdit = edit(100, 360, 50, 0, "Door Target X", &GSEdit::OnDoorTargetChanged);
  doorTargetYEdit = edit(150, 360, 100, 0, "Door Target Y", &GSEdit::OnDoorTargetChanged);

  static const char* kSides[4] = {"N", "E", "S", "W"};
  for (int side = 0; side < 4; ++side) {
    doorSideChecks[side] = new DefaultCheckBox(side * 50, 380, 50, 20, kSides[side], 0, 0);
    p->AddChild(doorSideChecks[side]);
    doorSideChecks[side]->AddHandler(gui_evt::kClicked, this, &GSEdit::OnBlockFlagsChanged);
  }
  notWalkableCheck = new DefaultCheckBox(0, 400, 50, 20, "!Wlk", 0, 0);
  p->AddChild(notWalkableCheck);
  AttachHottip(p, notWalkableCheck, "Non Walkable");
  notWalkableCheck->AddHandler(gui_evt::kClicked, this, &GSEdit::OnBlockFlagsChanged);
  indoorCheck = new DefaultCheckBox(0, 440, 100, 20, "Indoor", 0, 0);
  p->AddChild(indoorCheck);
  indoorCheck->AddHandler(gui_evt::kClicked, this, &GSEdit::OnIndoorChanged);
}

// ---------------------------------------------------------------- object panel

void GSEdit::BuildObjectPanel() {
  Screen* p = objectPanel;
  auto edit = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style, const char* tip, Command command) {
    auto* e = new DefaultEdit(x, y, w, h, style, 0);
    p->AddChild(e);
    if (tip != nullptr) AttachHottip(p, e, tip);
    e->AddHandler(gui_evt::kTextChanged, this, command);
    return e;
  };

  objectPanelLabel = new DefaultLabel(0, 0, 200, 20, "", 0);
  p->AddChild(objectPanelLabel);
  objectModeButton = new DefaultButton(50, 20, 50, 20, "Mode", 0, 0);
  p->AddChild(objectModeButton);
  objectModeButton->AddHandler(gui_evt::kClicked, this, &GSEdit::OnModeClicked);
  objectTypeCombo = new DefaultComboBox(0, 40, 180, 20, p, 0);
  p->AddChild(objectTypeCombo);
  for (const EditorListEntry& entry : ObjectTypeEntries()) objectTypeCombo->AddItem(entry.text, entry.data);
  AttachHottip(p, objectTypeCombo, "Object Type");
  createObjectButton = new DefaultButton(180, 40, 20, 20, "+", 0, 0);
  p->AddChild(createObjectButton);
  AttachHottip(p, createObjectButton, "Create Object");
  createObjectButton->AddHandler(gui_evt::kClicked, this, &GSEdit::OnCreateObject);

  p->AddChild(new DefaultLabel(0, 60, 50, 20, "Obj.Pos", 0));
  for (int axis = 0; axis < 3; ++axis)
    objectPositionEdits[axis] = edit(50 + axis * 50, 60, 50, 20, 0, nullptr, &GSEdit::OnObjectPoseChanged);
  p->AddChild(new DefaultLabel(0, 80, 50, 20, "Obj.Dir", 0));
  yAngleEdit = edit(50, 80, 50, 20, 0, "Y Angle", &GSEdit::OnObjectPoseChanged);
  zAngleEdit = edit(100, 80, 50, 20, 0, "Z Angle", &GSEdit::OnObjectPoseChanged);
  deleteObjectButton = new DefaultButton(180, 100, 20, 20, "-", 0, 0);
  p->AddChild(deleteObjectButton);
  AttachHottip(p, deleteObjectButton, "Create Object");
  deleteObjectButton->AddHandler(gui_evt::kClicked, this, &GSEdit::OnDeleteObject);

  extradataCheck = new DefaultCheckBox(0, 120, 100, 20, "Extradata", 0, 0);
  p->AddChild(extradataCheck);
  extradataCheck->AddHandler(gui_evt::kClicked, this, &GSEdit::OnExtradataToggled);
  extradataIndexLabel = new DefaultLabel(100, 120, 100, 20, FormatPositional("Index: %1%", 0).c_str(), 0);
  p->AddChild(extradataIndexLabel);
  extradataTypeCombo = new DefaultComboBox(0, 140, 200, 20, p, 0);
  p->AddChild(extradataTypeCombo);
  for (const EditorListEntry& entry : ExtradataTypeEntries()) extradataTypeCombo->AddItem(entry.text, entry.data);
  extradataTypeCombo->Select(0);
  extradataTypeCombo->AddHandler(gui_evt::kComboSelection, this, &GSEdit::OnExtradataChanged);
  param1Edit = edit(0, 160, 200, 20, edit_style::kInteger, nullptr, &GSEdit::OnExtradataChanged);
  param2Edit = edit(0, 180, 200, 20, edit_style::kInteger, nullptr, &GSEdit::OnExtradataChanged);
  param3Edit = edit(0, 200, 200, 20, edit_style::kDecimal, nullptr, &GSEdit::OnExtradataChanged);
  extradataTextEdit = edit(0, 220, 200, 200, edit_style::kMultiLine | edit_style::kFollowCaret, nullptr,
                           &GSEdit::OnExtradataChanged);
  DefaultEdit* tipped[4] = {param1Edit, param2Edit, param3Edit, extradataTextEdit};
  for (int i = 0; i < 4; ++i) {
    extradataTips[i] = AttachHottip(p, tipped[i], "");
    extradataTips[i]->SetTextAlignment(16);
  }
}
