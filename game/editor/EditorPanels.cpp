// The world editor's panels: the fixed lists, the status line and building the two panels.
#include "game/editor/EditorPanels.h"

#include "engine/app/EngineContext.h"
#include "engine/app/GameState.h"
#include "engine/core/PositionalFormat.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IRenderer.h"
#include "game/screenkit/ScreenLook.h"
#include "game/world/Extradata.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Stations.h"

namespace {

// The status line after a world file was read only in part.
constexpr const char* kDamagedFileStatus = "Damaged file: only part loaded";

}  // namespace

// Only binds the workspace, selection and game state; no widget exists yet, and every widget
// pointer is set later by Build.
EditorPanels::EditorPanels(EditorWorkspace& workspace, EditorSelection& selection, const GameState& state)
    : workspace_(workspace), selection_(selection), state_(state) {}

// ---------------------------------------------------------------- fixed lists

const std::vector<EditorListEntry>& EditorPanels::BlockShapeEntries() {
  // A function-local static, built once on its first call and kept for the rest of the run, so the
  // returned reference never dangles. Each entry pairs the shown text with the data the combo
  // stores. The list is not in order of that data and starts with a blank item carrying -1, so a
  // combo index is not a shape number: "Walls" sits at index 2 but carries 18, which is why
  // callers must read the item's data and not its position.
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

// Same once-built static as the shape list; BuildObjectPanel adds these 24 items in this order, so
// the type combo's item data, not its index, is the object kind.
const std::vector<EditorListEntry>& EditorPanels::ObjectTypeEntries() {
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

// The unknown kind comes first because BuildObjectPanel selects item 0, so a freshly built panel
// shows it before any record is picked.
const std::vector<EditorListEntry>& EditorPanels::ExtradataTypeEntries() {
  // The panel's order, which is not the kinds' numbers.
  static const std::vector<EditorListEntry> kEntries = {
      {"-unbekannt-", kExtradataUnknown},
      {"Card", kExtradataCard},
      {"Door", kExtradataDoor},
      {"Gate", kExtradataGate},
      {"Lift-Button", kExtradataLiftButton},
      {"Log Book", kExtradataLogBook},
      {"Disc", kExtradataDisc},
      {"News", kExtradataNews},
      {"Terminal", kExtradataTerminal},
      {"Shop", kExtradataShop},
      {"Trigger", kExtradataTrigger},
      {"Blinking Light", kExtradataBlinkingLight},
      {"Sound", kExtradataSound},
      {"Light", kExtradataLight},
      {"Turret", kExtradataTurret},
      {"Shield", kExtradataShield},
      {"Deco", kExtradataDeco},
      {"Switch", kExtradataSwitch},
  };
  return kEntries;
}

// The terminal's tip writes its kinds as the numbers stored in the record.
static_assert(Terminal::kOutOfOrder == 0 && Terminal::kScript == 1 && Terminal::kScrollingText == 2 &&
                  Terminal::kTankOverview == 3,
              "the terminal tip's numbers are Terminal::Kind's");

// The texts are ISO-8859-1: "\xDC" is the capital U with diaeresis.
ExtradataCaptions EditorPanels::CaptionsForExtradataType(int32_t type) {
  // Each case gives four texts, in the order of the three number edits and the text edit that
  // BuildObjectPanel builds; an empty text leaves that slot without a caption.
  switch (type) {
    case kExtradataCard:
      return {"Card Type:\n0 = Key-Card\n1 = Cash-Card\n2 = Code Card\n3 = System Code Card",
              "Cash-Card: Balance", "", "Card Number/Code"};
    case kExtradataDoor:
      return {"", "", "", "Door Number (Card Number)"};
    case kExtradataLiftButton:
      return {"Target X", "Target Y", "", ""};
    case kExtradataTerminal:
      // The literal is split after "\xDC" because a hex escape takes every following hex digit:
      // written as one string, "\xDCbe" would read the b and e as part of the escape.
      return {"Terminal Type:\n0 = Out of order\n1 = Script in Param\n"
              "2 = Lese-Terminal (grosser scrollender Text)\n3 = Energon-Tank-\xDC" "bersicht",
              "Terminal Mesh:\n0 = Standalone Terminal\n1 = Table Terminal", "", "Terminal Script"};
    case kExtradataShop:
      return {"Shop Type:\n0 = Script in Param\n1 = Out of order", "", "", "Shop Script"};
    case kExtradataTrigger:
      return {"Trigger Width X", "Trigger Height Y", "Trigger Depth Z", "Trigger Script"};
    case kExtradataGate:
      return {"", "", "", "Gate Global Var"};
    case kExtradataBlinkingLight:
      return {"Light Type\n0 = always on\n1 = variate on/off", "Light Var Offset", "Light Size",
              "Light Color (Hex)"};
    case kExtradataSound:
      return {"", "", "", "Sound oder Sound,GlobalVar"};
    case kExtradataLight:
      return {"Light Type\n0 = always on\n1 = flickering", "", "", "Light Color (Hex)"};
    case kExtradataTurret:
      return {"=0 Standard\n=1 Low Range", "", "", ""};
    case kExtradataShield:
      return {"Width", "Height", "Depth", "VarName"};
    case kExtradataDeco:
      return {"", "", "", "Mesh"};
    case kExtradataSwitch:
      return {"Initial State\n0 = an\n1 = aus", "", "", "Global Var"};
    // Reached by the unknown kind, by log book, disc and news, and by any number outside the list,
    // all of which get four empty texts.
    default:
      return {"", "", "", ""};
  }
}

// With no engine the list is empty, so a section combo ends up holding only its blank item.
std::vector<std::string> EditorPanels::SectionNames() const {
  EngineContext* engine = state_.Engine();
  return engine != nullptr ? engine->SectionNames() : std::vector<std::string>();
}

IRenderer& EditorPanels::Renderer() const { return RendererOf(state_.Engine()); }

// ---------------------------------------------------------------- building

void EditorPanels::Build(const GUIHandler& camera) {
  // Both panels get the same 200 by 600 rectangle at x 600, so they lie on top of each other; the
  // object panel is hidden at once, which leaves the block panel as the one shown after Build.
  blockPanel = new Screen(600, 0, 200, 600, 0);
  objectPanel = new Screen(600, 0, 200, 600, 0);
  // The panels draw their face: a screen is bare until told otherwise.
  blockPanel->SetEdge(0, screen_kit::kBareEdge);
  objectPanel->SetEdge(0, screen_kit::kBareEdge);
  objectPanel->Show(false);
  // The two builders work through the panel pointers set above, so the panels must exist before
  // either runs.
  BuildBlockPanel(camera);
  BuildObjectPanel();
}

// Adds whatever panel pointers are held, so Build must have run first.
void EditorPanels::JoinGUI(GUIManager& gui) {
  gui.AddChild(blockPanel);
  gui.AddChild(objectPanel);
}

// Drops the two panel pointers without deleting anything; the widget pointers such as statusLabel
// keep their values.
void EditorPanels::Forget() { blockPanel = objectPanel = nullptr; }

// Item 0 is a blank entry with data 0, and every section name after it also carries 0, so a
// section's place in a combo is its place in SectionNames plus one: the third section sits at
// index 3.
void EditorPanels::FillSectionList(ComboBox* combo) {
  if (combo == nullptr) return;
  combo->AddItem("", 0);
  for (const std::string& name : SectionNames()) combo->AddItem(name, 0);
}

// ---------------------------------------------------------------- the status line

void EditorPanels::ShowCursorStatus() {
  // Does nothing while there is no status label.
  if (statusLabel == nullptr) return;
  const TilePos& cursor = workspace_.cursor;
  // The numbered placeholders take the arguments in order: sector 2,3 and tile 5,7 give "Sector
  // 2,3 - Tile 5,7".
  statusLabel->SetCaption(FormatPositional("Sector %1%,%2% - Tile %3%,%4%", cursor.sectorX, cursor.sectorY,
                                           cursor.tileX, cursor.tileY));
}

void EditorPanels::ShowPickedCursorStatus() {
  if (statusLabel == nullptr) return;
  const TilePos& cursor = workspace_.cursor;
  // Same text as ShowCursorStatus with the cursor's absolute coordinates added in parentheses.
  statusLabel->SetCaption(FormatPositional("Sector %1%,%2% - Tile %3%,%4% (%5%,%6%)", cursor.sectorX, cursor.sectorY,
                                           cursor.tileX, cursor.tileY, cursor.AbsoluteX(), cursor.AbsoluteY()));
}

// The set of damaged files is keyed by path: a whole read takes the path out, so a file that reads
// cleanly again stops being marked, and it leaves the status line as it was.
void EditorPanels::NoteWorldFileRead(const std::string& path, bool whole) {
  if (whole) {
    workspace_.damagedWorldFiles.erase(path);
    return;
  }
  // A partial read adds the path and, if the status line exists, overwrites whatever it showed.
  workspace_.damagedWorldFiles.insert(path);
  if (statusLabel != nullptr) statusLabel->SetCaption(kDamagedFileStatus);
}

// ---------------------------------------------------------------- hot-tips

DefaultHottip* EditorPanels::AttachHottip(Screen* panel, Component* target, const std::string& text) {
  // The tip becomes a child of the panel, not of the target, and is only pointed at the target; it
  // is returned so the caller can change its text later, as BuildObjectPanel does with
  // extradataTips.
  auto* tip = new DefaultHottip(text, 0);
  panel->AddChild(tip);
  tip->SetTarget(target);
  return tip;
}

// ---------------------------------------------------------------- block panel

void EditorPanels::BuildBlockPanel(const GUIHandler& camera) {
  // The helper lambdas capture p and this; each one adds its widget to p before binding a handler,
  // and returns it so the caller can keep the pointer in a member.
  Screen* p = blockPanel;
  auto button = [&](int32_t x, int32_t y, int32_t w, const char* caption, const GUIHandler& handler) {
    auto* b = new DefaultButton(x, y, w, 20, caption, 0, 0);
    p->AddChild(b);
    b->AddHandler(gui_evt::kClicked, handler);
    return b;
  };
  // Wraps a member command with this into a GUIHandler, the form the button helper takes; edits
  // and combos bind this and the member directly instead.
  auto command = [this](Command operation) { return GUIHandler(this, operation); };
  auto edit = [&](int32_t x, int32_t y, int32_t w, uint32_t style, const char* tip, Command command) {
    auto* e = new DefaultEdit(x, y, w, 20, style, 0);
    p->AddChild(e);
    if (tip != nullptr) AttachHottip(p, e, tip);
    e->AddHandler(gui_evt::kTextChanged, this, command);
    return e;
  };
  // Every section combo sits at x 60, 140 wide, and is filled through FillSectionList, so each
  // starts with the blank item.
  auto sectionCombo = [&](int32_t y, const char* tip, Command command) {
    auto* c = new DefaultComboBox(60, y, 140, 20, p, 0);
    p->AddChild(c);
    FillSectionList(c);
    AttachHottip(p, c, tip);
    c->AddHandler(gui_evt::kComboSelection, this, command);
    return c;
  };

  // The status line methods write into this label, which takes the panel's top row.
  statusLabel = new DefaultLabel(0, 0, 200, 20, "", 0);
  p->AddChild(statusLabel);
  saveButton = button(0, 20, 100, "Save", command(&EditorPanels::SaveWorld));
  loadButton = button(100, 20, 100, "Load", command(&EditorPanels::LoadWorld));
  worldNameEdit = edit(0, 40, 200, 0, "World Name", nullptr);
  worldNameEdit->SetCaption("CENTRAL");
  diffuseColourEdit = edit(0, 60, 100, 0, "Diffuse Color", nullptr);
  ambientColourEdit = edit(100, 60, 100, 0, "Ambient Color", nullptr);
  diffuseColourEdit->SetCaption(FormatPositional("%0x1:8%", workspace_.world.DiffuseColour()));
  ambientColourEdit->SetCaption(FormatPositional("%0x1:8%", workspace_.world.AmbientColour()));
  // Bound after the start texts are in, so that filling them changes no colour.
  diffuseColourEdit->AddHandler(gui_evt::kTextChanged, this, &EditorPanels::OnColorChanged);
  ambientColourEdit->AddHandler(gui_evt::kTextChanged, this, &EditorPanels::OnColorChanged);
  autoFixButton = button(0, 80, 80, "Auto-Fix", command(&EditorPanels::AutoFix));
  rotateLeftButton = button(120, 80, 40, "ROL", command(&EditorPanels::OnRotateLeft));
  rotateRightButton = button(160, 80, 40, "ROR", command(&EditorPanels::OnRotateRight));

  // A narrow list at the left of the rows that hold the height edits and the block buttons.
  blockList = new DefaultListBox(0, 100, 60, 100, 0, listbox_style::kMouseSelects | listbox_style::kHideBar);
  p->AddChild(blockList);
  blockList->AddHandler(gui_evt::kListSelection, this, &EditorPanels::OnBlockSelected);
  topHeightEdit = edit(60, 100, 60, 0, "Block Top Height", &EditorPanels::OnTopHeightChanged);
  addBlockButton = button(120, 100, 40, "+", command(&EditorPanels::OnAddBlock));
  removeBlockButton = button(160, 100, 40, "-", command(&EditorPanels::OnRemoveBlock));
  bottomHeightEdit = edit(60, 120, 60, 0, "Block Bottom Height", &EditorPanels::OnBottomHeightChanged);
  lowerAreaButton = button(120, 120, 40, "Low", command(&EditorPanels::OnLowerArea));
  raiseAreaButton = button(160, 120, 40, "Rai", command(&EditorPanels::OnRaiseArea));

  shapeCombo = new DefaultComboBox(60, 140, 140, 20, p, 0);
  p->AddChild(shapeCombo);
  // Each item carries the shape data from BlockShapeEntries, the blank first item carrying -1.
  for (const EditorListEntry& entry : BlockShapeEntries()) shapeCombo->AddItem(entry.text, entry.data);
  shapeCombo->AddHandler(gui_evt::kComboSelection, this, &EditorPanels::OnShapeChanged);
  ceilingSectionCombo = sectionCombo(160, "Ceiling Section", &EditorPanels::OnCeilingSectionChanged);
  floorSectionCombo = sectionCombo(180, "Floor Section", &EditorPanels::OnFloorSectionChanged);
  // The four wall combos are stored by side constant and each gets its own handler, so the handler
  // alone tells which side changed.
  wallSectionCombos[kWallNorth] = sectionCombo(200, "N Wall Section", &EditorPanels::OnNorthWallSectionChanged);
  wallSectionCombos[kWallEast] = sectionCombo(220, "E Wall Section", &EditorPanels::OnEastWallSectionChanged);
  wallSectionCombos[kWallSouth] = sectionCombo(240, "S Wall Section", &EditorPanels::OnSouthWallSectionChanged);
  wallSectionCombos[kWallWest] = sectionCombo(260, "W Wall Section", &EditorPanels::OnWestWallSectionChanged);

  descriptionEdit = edit(0, 280, 200, 0, "World Description", &EditorPanels::OnDescriptionChanged);
  // The one button whose handler comes from the caller instead of a member of this class.
  camButton = button(0, 320, 50, "Cam", camera);
  blockModeButton = button(50, 320, 50, "Mode", command(&EditorPanels::OnModeClicked));
  validateButton = button(100, 320, 50, "Val.", command(&EditorPanels::Validate));
  // The door target edit and the X and Y edits below share OnDoorTargetChanged, so that handler
  // sees a change from any of the three.
  doorTargetEdit = edit(100, 340, 100, edit_style::kFollowCaret, "Door Target", &EditorPanels::OnDoorTargetChanged);
  enterDoorButton = button(0, 360, 100, "Enter Door", command(&EditorPanels::EnterDoor));
  AttachHottip(p, enterDoorButton, "Enter current door");
  doorTargetXEdit = edit(100, 360, 50, 0, "Door Target X", &EditorPanels::OnDoorTargetChanged);
  doorTargetYEdit = edit(150, 360, 100, 0, "Door Target Y", &EditorPanels::OnDoorTargetChanged);

  // The names follow side index 0 to 3, and each box is 50 wide: side 2, "S", sits at x 100.
  static const char* kSides[4] = {"N", "E", "S", "W"};
  for (int side = 0; side < 4; ++side) {
    doorSideChecks[side] = new DefaultCheckBox(side * 50, 380, 50, 20, kSides[side], 0, 0);
    p->AddChild(doorSideChecks[side]);
    // All four side boxes and the walkable box share OnBlockFlagsChanged, while the indoor box has
    // a handler of its own.
    doorSideChecks[side]->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnBlockFlagsChanged);
  }
  notWalkableCheck = new DefaultCheckBox(0, 400, 50, 20, "!Wlk", 0, 0);
  p->AddChild(notWalkableCheck);
  AttachHottip(p, notWalkableCheck, "Non Walkable");
  notWalkableCheck->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnBlockFlagsChanged);
  indoorCheck = new DefaultCheckBox(0, 440, 100, 20, "Indoor", 0, 0);
  p->AddChild(indoorCheck);
  indoorCheck->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnIndoorChanged);
}

// ---------------------------------------------------------------- object panel

void EditorPanels::BuildObjectPanel() {
  // Unlike the block panel's helper, this edit lambda also takes a height, because the text edit
  // is 200 high.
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
  // Bound to the same OnModeClicked as the block panel's Mode button.
  objectModeButton->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnModeClicked);
  objectTypeCombo = new DefaultComboBox(0, 40, 180, 20, p, 0);
  p->AddChild(objectTypeCombo);
  for (const EditorListEntry& entry : ObjectTypeEntries()) objectTypeCombo->AddItem(entry.text, entry.data);
  AttachHottip(p, objectTypeCombo, "Object Type");
  createObjectButton = new DefaultButton(180, 40, 20, 20, "+", 0, 0);
  p->AddChild(createObjectButton);
  AttachHottip(p, createObjectButton, "Create Object");
  createObjectButton->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnCreateObject);

  p->AddChild(new DefaultLabel(0, 60, 50, 20, "Obj.Pos", 0));
  // The three position edits sit at x 50, 100 and 150 with no tips, and share OnObjectPoseChanged
  // with the two angle edits.
  for (int axis = 0; axis < 3; ++axis)
    objectPositionEdits[axis] = edit(50 + axis * 50, 60, 50, 20, 0, nullptr, &EditorPanels::OnObjectPoseChanged);
  p->AddChild(new DefaultLabel(0, 80, 50, 20, "Obj.Dir", 0));
  yAngleEdit = edit(50, 80, 50, 20, 0, "Y Angle", &EditorPanels::OnObjectPoseChanged);
  zAngleEdit = edit(100, 80, 50, 20, 0, "Z Angle", &EditorPanels::OnObjectPoseChanged);
  deleteObjectButton = new DefaultButton(180, 100, 20, 20, "-", 0, 0);
  p->AddChild(deleteObjectButton);
  AttachHottip(p, deleteObjectButton, "Create Object");
  deleteObjectButton->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnDeleteObject);

  extradataCheck = new DefaultCheckBox(0, 120, 100, 20, "Extradata", 0, 0);
  p->AddChild(extradataCheck);
  extradataCheck->AddHandler(gui_evt::kClicked, this, &EditorPanels::OnExtradataToggled);
  // Starts as "Index: 0".
  extradataIndexLabel = new DefaultLabel(100, 120, 100, 20, FormatPositional("Index: %1%", 0).c_str(), 0);
  p->AddChild(extradataIndexLabel);
  extradataTypeCombo = new DefaultComboBox(0, 140, 200, 20, p, 0);
  p->AddChild(extradataTypeCombo);
  for (const EditorListEntry& entry : ExtradataTypeEntries()) extradataTypeCombo->AddItem(entry.text, entry.data);
  // Item 0 is the unknown kind; it is picked before the handler below is bound, so this selection
  // reaches no handler.
  extradataTypeCombo->Select(0);
  extradataTypeCombo->AddHandler(gui_evt::kComboSelection, this, &EditorPanels::OnExtradataChanged);
  // The first two parameters take integers and the third a decimal; all four edits, like the type
  // combo, report to OnExtradataChanged.
  param1Edit = edit(0, 160, 200, 20, edit_style::kInteger, nullptr, &EditorPanels::OnExtradataChanged);
  param2Edit = edit(0, 180, 200, 20, edit_style::kInteger, nullptr, &EditorPanels::OnExtradataChanged);
  param3Edit = edit(0, 200, 200, 20, edit_style::kDecimal, nullptr, &EditorPanels::OnExtradataChanged);
  extradataTextEdit = edit(0, 220, 200, 200, edit_style::kMultiLine | edit_style::kFollowCaret, nullptr,
                           &EditorPanels::OnExtradataChanged);
  // Each tip starts with empty text and is kept in extradataTips, in the same order as the four
  // edits, so its text can be set for each kind later.
  DefaultEdit* tipped[4] = {param1Edit, param2Edit, param3Edit, extradataTextEdit};
  for (int i = 0; i < 4; ++i) {
    extradataTips[i] = AttachHottip(p, tipped[i], "");
    extradataTips[i]->SetTextAlignment(16);
  }
}
