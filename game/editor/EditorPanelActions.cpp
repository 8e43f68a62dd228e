// The operations behind the editor's panels: each reads its controls, runs the matching
// command of WorldEditCommands.h or EditorWorldFile.h on the edited world and shows the result.
// Change handlers return at once while the panels are being filled (`updating`).
#include "game/editor/EditorPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PositionalFormat.h"
#include "engine/core/StringUtil.h"
#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IRenderer.h"
#include "game/editor/EditorWorldFile.h"
#include "game/editor/WorldEditCommands.h"
#include "game/world/ObjectFactory.h"
#include "game/world/WorldName.h"

namespace {

// Door targets and typed coordinates further out than this are pulled back to it.
constexpr int64_t kMaxTypedTile = 1000000;

// The status line after the save over a world file that was read only in part.
constexpr const char* kDamagedFileKeptStatus = "Saved; old file kept as .bad";

// A missing control reads as empty text, so every typed reader below parses an empty string rather
// than dereferencing null.
std::string TextOf(const Component* control) { return control != nullptr ? control->GetCaption() : std::string(); }

void SetText(Component* control, const std::string& text) {
  if (control != nullptr) control->SetCaption(text);
}

// Clamps in 64 bits before narrowing, so the cast cannot overflow. With kMaxTypedTile, "2000000"
// becomes 1000000, "-3000000" becomes -1000000, and "42" stays 42.
int32_t TypedInteger(const Component* control, int64_t limit) {
  return static_cast<int32_t>(std::clamp<int64_t>(StringToInt(TextOf(control)), -limit, limit));
}

// The range is symmetric, -2147483647 to 2147483647, so the lowest int32 value is pulled up by
// one.
int32_t TypedInt32(const Component* control) {
  return TypedInteger(control, std::numeric_limits<int32_t>::max());
}

// A typed number; 0 for one that is not finite (a huge exponent).
float TypedFloat(const Component* control) {
  // Finiteness is tested after narrowing to float, so a result the float cannot hold is rejected
  // here as well.
  const float value = static_cast<float>(StringToFloat(TextOf(control)));
  return std::isfinite(value) ? value : 0.0f;
}

// A missing box counts as unchecked, so a flag read from it is false.
bool IsChecked(const CheckBox* box) { return box != nullptr && box->IsChecked(); }

void SetChecked(CheckBox* box, bool checked) {
  if (box != nullptr) box->SetChecked(checked);
}

// Item data of the selected entry; false when none is selected.
bool SelectedData(const ComboBox* combo, int32_t& data) {
  // On false, `data` is left untouched. Callers rely on this: OnShapeChanged returns early, and
  // OnExtradataChanged keeps the record's old type.
  if (combo == nullptr || combo->GetList() == nullptr) return false;
  const int32_t index = combo->GetList()->GetSelected();
  if (index < 0) return false;
  data = combo->GetList()->GetItemData(index);
  return true;
}

// A missing combo gives an empty name, which is the same text as the empty entry.
std::string SelectedText(const ComboBox* combo) { return combo != nullptr ? combo->GetSelectedText() : std::string(); }

// Selects the entry showing `text`, else the first (empty) entry.
void SelectComboEntryByText(ComboBox* combo, const std::string& text) {
  // Matching is exact, and the first entry with the text wins when several show it.
  if (combo == nullptr || combo->GetList() == nullptr) return;
  const ListBox* list = combo->GetList();
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    if (list->GetItemText(i) == text) {
      combo->Select(i);
      return;
    }
  }
  combo->Select(0);
}

// The direction is fixed, so only the two colours vary. ShowWorldSettings and OnColorChanged both
// build the view light through here, so they always produce the same light.
LightRecord WorldLight(uint32_t diffuse, uint32_t ambient) {
  LightRecord light;
  light.kind = kLightDirectional;
  light.diffuse = diffuse;
  light.ambient = ambient;
  light.direction[0] = 1.0f;
  light.direction[1] = 1.0f;
  light.direction[2] = -3.0f;
  return light;
}

// The world name of the "World Name" edit, filtered; empty (logged) when it is no world name.
std::string PlainNameOrLog(const std::string& typed, const char* operation) {
  // An empty edit falls back to the default world name before filtering. Callers treat the empty
  // result as "stop", so nothing is read or written under a refused name.
  const std::string name = typed.empty() ? std::string(editorfile::kDefaultWorldName) : typed;
  const std::string plain = WorldNameOf(name);
  if (plain.empty()) Log("GSEdit::%s refused the world name \"%s\"", operation, name.c_str());
  return plain;
}

// Sets `updating` for its lifetime and restores the earlier value, not zero. Nested scopes, such
// as ShowBlockFields inside another filling step, therefore keep handlers muted until the
// outermost scope ends. Copying is deleted so the restore happens once.
class UpdatingScope {
 public:
  explicit UpdatingScope(EditorWorkspace& workspace) : workspace_(workspace), before_(workspace.updating) {
    workspace_.updating = 1;
  }
  ~UpdatingScope() { workspace_.updating = before_; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  EditorWorkspace& workspace_;
  uint8_t before_;
};

// An empty world folder means the program folder, so world paths are never relative to an empty
// string.
std::string WorldFolder(const EditorWorkspace& workspace) {
  return workspace.worldFolder.empty() ? ProgramFolder() : workspace.worldFolder;
}

}  // namespace

// ---------------------------------------------------------------- showing

void EditorPanels::ShowBlockFields(int32_t index) {
  // Every control change made here could raise its change handler. The scope makes those handlers
  // return at once, so showing a block never writes the shown values back into it.
  UpdatingScope updating(workspace_);
  const Block* block = editcmd::SelectedBlock(workspace_.world, workspace_.cursor, index);
  if (block == nullptr) {
    SetText(topHeightEdit, "");
    SetText(bottomHeightEdit, "");
    SelectComboEntryByText(ceilingSectionCombo, "");
    SelectComboEntryByText(floorSectionCombo, "");
    for (DefaultComboBox* combo : wallSectionCombos) SelectComboEntryByText(combo, "");
    SetText(doorTargetEdit, "");
    SetText(doorTargetXEdit, "");
    SetText(doorTargetYEdit, "");
    for (DefaultCheckBox* box : doorSideChecks) SetChecked(box, false);
    return;
  }
  SelectComboEntryByText(ceilingSectionCombo, block->ceilingSection);
  SelectComboEntryByText(floorSectionCombo, block->floorSection);
  for (int wall = 0; wall < 4; ++wall) SelectComboEntryByText(wallSectionCombos[wall], block->wallSections[wall]);
  // If no entry carries the block's shape, the combo keeps whatever it showed before.
  SelectComboEntryByData(shapeCombo, block->shape);
  SetText(topHeightEdit, FormatPositional("%1::2%", block->top));
  SetText(bottomHeightEdit, FormatPositional("%1::2%", block->bottom));
  SetText(doorTargetEdit, block->doorTarget);
  SetText(doorTargetXEdit, FormatPositional("%1%", block->doorX));
  SetText(doorTargetYEdit, FormatPositional("%1%", block->doorY));
  // The order north, east, south, west matches doorSideChecks, which OnBlockFlagsChanged reads in
  // the same order.
  const uint32_t sides[4] = {kBlockDoorN, kBlockDoorE, kBlockDoorS, kBlockDoorW};
  for (int side = 0; side < 4; ++side) SetChecked(doorSideChecks[side], (block->flags & sides[side]) != 0);
  SetChecked(notWalkableCheck, (block->flags & kBlockNotWalkable) != 0);
}

void EditorPanels::ShowWorldSettings() {
  UpdatingScope updating(workspace_);
  // OnColorChanged parses these two edits back in base 16.
  SetText(diffuseColourEdit, FormatPositional("%0x1:8%", workspace_.world.DiffuseColour()));
  SetText(ambientColourEdit, FormatPositional("%0x1:8%", workspace_.world.AmbientColour()));
  SetChecked(indoorCheck, (workspace_.world.Flags() & kWorldIndoor) != 0);
  SetText(descriptionEdit, workspace_.world.Description());
  workspace_.SetViewLight(Renderer(), WorldLight(workspace_.world.DiffuseColour(), workspace_.world.AmbientColour()));
}

// ---------------------------------------------------------------- world files

void EditorPanels::SaveWorld() {
  // SaveWorld needs a usable name first, and the path is built from the filtered name, not the
  // typed one.
  const std::string plain = PlainNameOrLog(TextOf(worldNameEdit), "SaveWorld");
  if (plain.empty()) return;
  const std::string path = editorfile::WorldFilePath(WorldFolder(workspace_), plain);
  // What of a damaged file the editor could not read must not be lost with it.
  const bool damaged = workspace_.damagedWorldFiles.count(path) != 0;
  // Returns when the save fails or the file was whole. Only a successful save over a damaged file
  // drops the path from damagedWorldFiles and shows the kept-file status. A later save to the same
  // path is then treated as an ordinary one.
  if (!editorfile::SaveWorldFile(workspace_.world, path, damaged) || !damaged) return;
  workspace_.damagedWorldFiles.erase(path);
  if (statusLabel != nullptr) statusLabel->SetCaption(kDamagedFileKeptStatus);
}

// On a successful load, LoadWorld resets the panels to the new world in order.
void EditorPanels::LoadWorld() {
  const std::string plain = PlainNameOrLog(TextOf(worldNameEdit), "LoadWorld");
  if (plain.empty()) return;
  // The world being edited stays as it is when the file cannot be read.
  const std::string path = editorfile::WorldFilePath(WorldFolder(workspace_), plain);
  bool whole = false;
  // A failed load returns before anything else changes, so selection, panels and geometry stay
  // those of the current world.
  if (!editorfile::LoadWorldFile(workspace_.world, path, &whole)) return;
  // The object and block selections are cleared first, so the refilled list and the shown fields
  // match the new world and no pointer into the old one survives.
  selection_.selectedObject = nullptr;
  selection_.dragging = 0;
  workspace_.selectedBlock = -1;
  FillBlockList();
  ShowBlockFields(workspace_.selectedBlock);
  workspace_.world.BuildGeometry(&Renderer());
  ShowWorldSettings();
  // Called last, once the world and panels are consistent, with whether the whole file was read.
  NoteWorldFileRead(path, whole);
}

// EnterDoor reads the door target from the edits, not from the block, so it follows what is typed
// even before OnDoorTargetChanged stores it.
void EditorPanels::EnterDoor() {
  const std::string name = editorfile::DoorTargetWorldName(TextOf(doorTargetEdit));
  // Coordinates are clamped to ±1000000 here, while OnDoorTargetChanged stores the full int32
  // range. A stored 5000000 is therefore entered at 1000000.
  const int32_t x = TypedInteger(doorTargetXEdit, kMaxTypedTile);
  const int32_t y = TypedInteger(doorTargetYEdit, kMaxTypedTile);
  const std::string plain = PlainNameOrLog(name, "EnterDoor");
  if (plain.empty()) return;
  const std::string path = editorfile::WorldFilePath(WorldFolder(workspace_), plain);
  bool whole = false;
  if (!editorfile::LoadWorldFile(workspace_.world, path, &whole)) return;
  {
    UpdatingScope updating(workspace_);
    // The scope keeps any change handler of the name edit from firing. The name shown is the door
    // target's world name, not the filtered one.
    SetText(worldNameEdit, name);
  }
  selection_.selectedObject = nullptr;
  selection_.dragging = 0;
  workspace_.world.BuildGeometry(&Renderer());
  workspace_.flyCamera = 0;
  // The camera is centred on the target tile: x=3, y=7 gives (3.5, 7.5). It keeps its height and
  // looks straight down at z 0.
  const float cx = static_cast<float>(x) + 0.5f;
  const float cy = static_cast<float>(y) + 0.5f;
  Camera& camera = workspace_.camera;
  camera.SetLookAt(Vec3(cx, cy, camera.GetPosition().z), Vec3(cx, cy, 0.0f), Vec3(0.0f, -5.0f, 0.0f));
  // The cursor is derived from where the camera now stands. The second corner equals it, so any
  // area command covers just that one tile.
  workspace_.cursor = WorldToTilePos(camera.GetPosition());
  workspace_.secondCorner = workspace_.cursor;
  workspace_.selectedBlock = -1;
  FillBlockList();
  ShowBlockFields(workspace_.selectedBlock);
  ShowWorldSettings();
  ShowCursorStatus();
  NoteWorldFileRead(path, whole);
}

// ---------------------------------------------------------------- repair and check

void EditorPanels::AutoFix() { editcmd::AutoFix(workspace_.world, &Renderer()); }

void EditorPanels::Validate() { editcmd::Validate(workspace_.world); }

// ---------------------------------------------------------------- blocks

void EditorPanels::FillBlockList() {
  // GetOrCreateSector makes the cursor's sector if it has none, so an empty spot shows zero blocks
  // rather than failing.
  if (blockList == nullptr) return;
  UpdatingScope updating(workspace_);
  blockList->Clear();
  const TilePos& cursor = workspace_.cursor;
  const int32_t count = workspace_.world.GetOrCreateSector(cursor).tiles.GetCell(cursor.tileX, cursor.tileY).BlockCount();
  // Each row's item data is its block index, so a list selection maps straight to a block index.
  for (int32_t i = 0; i < count; ++i) blockList->AddItem(FormatPositional("%1%", i), i);
}

// This is not under UpdatingScope, so any selection notice the list raises reaches OnBlockSelected
// as usual.
void EditorPanels::SelectBlockRow(int32_t row) {
  if (blockList != nullptr) blockList->Select(row);
}

// With no list the selection becomes -1, and ShowBlockFields then clears the fields.
void EditorPanels::OnBlockSelected() {
  if (workspace_.updating) return;
  workspace_.selectedBlock = blockList != nullptr ? blockList->GetSelected() : -1;
  ShowBlockFields(workspace_.selectedBlock);
}

// This is the shared path of the block edit handlers. It ignores changes while panels are filled
// and does nothing without a selected block at the cursor. It rebuilds only the cursor's sector,
// and only when `rebuild` is set; door and flag edits pass false.
template <class Change>
void EditorPanels::ChangeSelectedBlock(bool rebuild, Change change) {
  if (workspace_.updating) return;
  Block* block = editcmd::SelectedBlock(workspace_.world, workspace_.cursor, workspace_.selectedBlock);
  if (block == nullptr) return;
  change(*block);
  if (rebuild) workspace_.world.BuildSectorGeometry(workspace_.cursor, &Renderer());
}

void EditorPanels::OnTopHeightChanged() {
  // The value is read before the call, so the lambda sees the typed number even when the change is
  // then ignored.
  const float value = TypedFloat(topHeightEdit);
  ChangeSelectedBlock(true, [&](Block& block) { block.top = value; });
}

void EditorPanels::OnBottomHeightChanged() {
  const float value = TypedFloat(bottomHeightEdit);
  ChangeSelectedBlock(true, [&](Block& block) { block.bottom = value; });
}

void EditorPanels::OnShapeChanged() {
  int32_t shape = kBlockNoShape;
  // With no shape entry selected the block keeps its shape.
  if (!SelectedData(shapeCombo, shape)) return;
  ChangeSelectedBlock(true, [&](Block& block) { block.shape = shape; });
}

void EditorPanels::OnCeilingSectionChanged() {
  const std::string name = SelectedText(ceilingSectionCombo);
  ChangeSelectedBlock(true, [&](Block& block) { block.ceilingSection = name; });
}

void EditorPanels::OnFloorSectionChanged() {
  const std::string name = SelectedText(floorSectionCombo);
  ChangeSelectedBlock(true, [&](Block& block) { block.floorSection = name; });
}

// `wall` indexes both wallSectionCombos and wallSections, so the kWall constants must be valid
// indexes of both arrays.
void EditorPanels::ChangeWallSection(int wall) {
  const std::string name = SelectedText(wallSectionCombos[wall]);
  ChangeSelectedBlock(true, [&](Block& block) { block.wallSections[wall] = name; });
}

void EditorPanels::OnNorthWallSectionChanged() { ChangeWallSection(kWallNorth); }
void EditorPanels::OnEastWallSectionChanged() { ChangeWallSection(kWallEast); }
void EditorPanels::OnSouthWallSectionChanged() { ChangeWallSection(kWallSouth); }
void EditorPanels::OnWestWallSectionChanged() { ChangeWallSection(kWallWest); }

// Any one of the three door edits rewrites all three fields together from the edits' current text.
void EditorPanels::OnDoorTargetChanged() {
  const std::string target = TextOf(doorTargetEdit);
  const int32_t x = TypedInt32(doorTargetXEdit);
  const int32_t y = TypedInt32(doorTargetYEdit);
  ChangeSelectedBlock(false, [&](Block& block) {
    block.doorTarget = target;
    block.doorX = x;
    block.doorY = y;
  });
}

// All five boxes are read on any change. BlockFlagsWith combines them with the block's current
// flags, so one toggle sends every box's state.
void EditorPanels::OnBlockFlagsChanged() {
  const bool north = IsChecked(doorSideChecks[0]);
  const bool east = IsChecked(doorSideChecks[1]);
  const bool south = IsChecked(doorSideChecks[2]);
  const bool west = IsChecked(doorSideChecks[3]);
  const bool notWalkable = IsChecked(notWalkableCheck);
  ChangeSelectedBlock(false, [&](Block& block) {
    block.flags = editcmd::BlockFlagsWith(block.flags, north, east, south, west, notWalkable);
  });
}

// Fields are shown before the list is refilled. selectedBlock is not changed here, and no geometry
// is rebuilt.
void EditorPanels::OnAddBlock() {
  editcmd::AddBlock(workspace_.world, workspace_.cursor);
  ShowBlockFields(workspace_.selectedBlock);
  FillBlockList();
}

void EditorPanels::OnRemoveBlock() {
  const int32_t row = blockList != nullptr ? blockList->GetSelected() : -1;
  // A failed removal, including no selected row (-1), changes nothing. With block 3 selected:
  // removing row 1 selects 2, removing row 3 selects -1, and removing row 5 keeps 3.
  if (!editcmd::RemoveBlock(workspace_.world, workspace_.cursor, row)) return;
  // The blocks after the removed one move up a place; the selection follows its block.
  if (row == workspace_.selectedBlock)
    workspace_.selectedBlock = -1;
  else if (row < workspace_.selectedBlock)
    --workspace_.selectedBlock;
  ShowBlockFields(workspace_.selectedBlock);
  FillBlockList();
  workspace_.world.BuildSectorGeometry(workspace_.cursor, &Renderer());
}

void EditorPanels::OnLowerArea() {
  // The area spans the cursor and the second corner. Fields are shown again afterwards because the
  // selected block's heights may have moved.
  const editcmd::TileArea area = editcmd::CursorArea(workspace_.cursor, workspace_.secondCorner);
  editcmd::ShiftArea(workspace_.world, area, -editcmd::kAreaStep, &Renderer());
  ShowBlockFields(workspace_.selectedBlock);
}

void EditorPanels::OnRaiseArea() {
  const editcmd::TileArea area = editcmd::CursorArea(workspace_.cursor, workspace_.secondCorner);
  editcmd::ShiftArea(workspace_.world, area, editcmd::kAreaStep, &Renderer());
  ShowBlockFields(workspace_.selectedBlock);
}

void EditorPanels::OnRotateLeft() {
  // Fields are reshown because the selected block's wall sections may have changed.
  editcmd::RotateWallsLeft(workspace_.world, workspace_.cursor, &Renderer());
  ShowBlockFields(workspace_.selectedBlock);
}

void EditorPanels::OnRotateRight() {
  editcmd::RotateWallsRight(workspace_.world, workspace_.cursor, &Renderer());
  ShowBlockFields(workspace_.selectedBlock);
}

// ---------------------------------------------------------------- objects

void EditorPanels::OnCreateObject() {
  int32_t type = 0;
  // Nothing is created when no object type is selected. The object is placed at the cursor.
  if (!SelectedData(objectTypeCombo, type)) return;
  editcmd::CreateEditorObject(workspace_.world, type, workspace_.cursor, workspace_.world.Engine());
}

void EditorPanels::OnDeleteObject() {
  editcmd::DeleteObject(workspace_.world, selection_.selectedObject);
  // Any drag in progress ends with the deletion.
  selection_.dragging = 0;
}

void EditorPanels::ShowObject(GameObject* object) {
  // A null object leaves the fields as they were.
  if (object == nullptr) return;
  // The combo selections below raise their events (see SelectComboEntryByData), and the scope
  // keeps those from storing the values being shown.
  UpdatingScope updating(workspace_);
  SelectComboEntryByData(objectTypeCombo, object->type);
  SetText(objectPositionEdits[0], FormatPositional("%1::2%", object->GetX()));
  SetText(objectPositionEdits[1], FormatPositional("%1::2%", object->GetY()));
  SetText(objectPositionEdits[2], FormatPositional("%1::2%", object->GetZ()));
  SetText(yAngleEdit, FormatPositional("%1::2%", object->yAngle));
  SetText(zAngleEdit, FormatPositional("%1::2%", object->zAngle));
  SetChecked(extradataCheck, object->extradataId != 0);
  SetText(extradataIndexLabel, FormatPositional("Index: %1%", object->extradataId));
  // The record is looked up even when the id is 0, so the fields always show something.
  const Extradata& record = workspace_.world.GetExtradata(object->extradataId);
  SetText(param1Edit, FormatPositional("%1%", record.param1));
  SetText(param2Edit, FormatPositional("%1%", record.param2));
  SetText(param3Edit, FormatPositional("%1::2%", record.param3));
  SetText(extradataTextEdit, record.text);
  SelectComboEntryByData(extradataTypeCombo, record.type);
  // Runs last because the labels depend on the extradata box and the type combo set just above.
  ShowExtraDataLabels();
}

void EditorPanels::OnObjectPoseChanged() {
  // The pose is stored as a whole from all five edits, whichever one changed.
  if (workspace_.updating || selection_.selectedObject == nullptr) return;
  editcmd::ObjectPose pose;
  pose.x = TypedFloat(objectPositionEdits[0]);
  pose.y = TypedFloat(objectPositionEdits[1]);
  pose.z = TypedFloat(objectPositionEdits[2]);
  pose.yAngle = TypedFloat(yAngleEdit);
  pose.zAngle = TypedFloat(zAngleEdit);
  editcmd::SetObjectPose(workspace_.world, *selection_.selectedObject, pose);
}

void EditorPanels::OnExtradataToggled() {
  if (workspace_.updating || selection_.selectedObject == nullptr) return;
  // The index label shows the id returned by the toggle.
  const int32_t id = editcmd::ToggleExtradata(workspace_.world, *selection_.selectedObject);
  SetText(extradataIndexLabel, FormatPositional("Index: %1%", id));
}

void EditorPanels::OnExtradataChanged() {
  if (workspace_.updating || selection_.selectedObject == nullptr) return;
  // Works on a copy of the current record and stores it back through StoreExtradata. If no type is
  // selected, the record keeps its old type.
  Extradata record = workspace_.world.GetExtradata(selection_.selectedObject->extradataId);
  record.param1 = TypedInt32(param1Edit);
  record.param2 = TypedInt32(param2Edit);
  record.param3 = TypedFloat(param3Edit);
  record.text = TextOf(extradataTextEdit);
  SelectedData(extradataTypeCombo, record.type);
  editcmd::StoreExtradata(workspace_.world, *selection_.selectedObject, record);
  // The labels are refreshed because the type may have changed.
  ShowExtraDataLabels();
}

void EditorPanels::ShowExtraDataLabels() {
  // The labels stay empty unless extradata is on and a type is selected. A null caption is shown
  // as empty.
  ExtradataCaptions captions{"", "", "", ""};
  int32_t type = 0;
  if (IsChecked(extradataCheck) && SelectedData(extradataTypeCombo, type)) captions = CaptionsForExtradataType(type);
  const char* texts[4] = {captions.param1, captions.param2, captions.param3, captions.text};
  for (int i = 0; i < 4; ++i) SetText(extradataTips[i], texts[i] != nullptr ? texts[i] : "");
}

// When no entry carries the value, the combo keeps its current selection.
void EditorPanels::SelectComboEntryByData(ComboBox* combo, int32_t value) {
  if (combo == nullptr || combo->GetList() == nullptr) return;
  const ListBox* list = combo->GetList();
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    if (list->GetItemData(i) == value) {
      combo->Select(i);  // shows the entry's text and raises the selection event
      return;
    }
  }
}

// ---------------------------------------------------------------- world settings and panels

void EditorPanels::OnColorChanged() {
  if (workspace_.updating) return;
  // Both colours are parsed in base 16 and stored, then the view light is rebuilt from the stored
  // values, not from the text.
  workspace_.world.SetAmbientColour(static_cast<uint32_t>(StringToIntChecked(TextOf(ambientColourEdit), 16)));
  workspace_.world.SetDiffuseColour(static_cast<uint32_t>(StringToIntChecked(TextOf(diffuseColourEdit), 16)));
  workspace_.SetViewLight(Renderer(), WorldLight(workspace_.world.DiffuseColour(), workspace_.world.AmbientColour()));
}

void EditorPanels::OnIndoorChanged() {
  if (workspace_.updating) return;
  // The flags are set to kWorldIndoor alone or to 0, from the box.
  workspace_.world.SetFlags(IsChecked(indoorCheck) ? kWorldIndoor : 0);
}

void EditorPanels::OnDescriptionChanged() {
  if (workspace_.updating) return;
  workspace_.world.SetDescription(TextOf(descriptionEdit));
}

void EditorPanels::OnModeClicked() {
  // objectMode toggles between 0 and 1. Exactly one of the two panels is shown for each mode.
  workspace_.objectMode = workspace_.objectMode ? 0 : 1;
  if (objectPanel != nullptr) objectPanel->Show(workspace_.objectMode != 0);
  if (blockPanel != nullptr) blockPanel->Show(workspace_.objectMode == 0);
}
