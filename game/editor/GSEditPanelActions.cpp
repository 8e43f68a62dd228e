// The operations behind the editor's panels: each reads its controls, runs the matching
// command of WorldEditCommands.h or EditorWorldFile.h on the edited world and shows the result.
// Change handlers return at once while the panels are being filled (`updating`).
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
#include "game/editor/GSEdit.h"
#include "game/editor/WorldEditCommands.h"
#include "game/world/ObjectFactory.h"

namespace {

// Door targets and typed coordinates further out than this are pulled back to it.
constexpr int64_t kMaxTypedTile = 1000000;

// The status line after a world file was read only in part, and after the save over it.
constexpr const char* kDamagedFileStatus = "Damaged file: only part loaded";
constexpr const char* kDamagedFileKeptStatus = "Saved; old file kept as .bad";

// A null control reads as an empty text and ignores a new caption, so handlers can run before
// Build or after Forget.
std::string TextOf(const Component* control) { return control != nullptr ? control->GetCaption() : std::string(); }

void SetText(Component* control, const std::string& text) {
  if (control != nullptr) control->SetCaption(text);
}

// Clamps the parsed number to -limit..limit in 64 bits before narrowing. With limit 1000000, the
// text "5000000" gives 1000000, and TypedInt32's limit keeps the cast within int32.
int32_t TypedInteger(const Component* control, int64_t limit) {
  return static_cast<int32_t>(std::clamp<int64_t>(StringToInt(TextOf(control)), -limit, limit));
}

int32_t TypedInt32(const Component* control) {
  return TypedInteger(control, std::numeric_limits<int32_t>::max());
}

// A typed number; 0 for one that is not finite (a huge exponent).
float TypedFloat(const Component* control) {
  const float value = static_cast<float>(StringToFloat(TextOf(control)));
  // A value that is not finite after the cast becomes 0, so no infinity or NaN reaches a block
  // height, pose or extradata field.
  return std::isfinite(value) ? value : 0.0f;
}

bool IsChecked(const CheckBox* box) { return box != nullptr && box->IsChecked(); }

void SetChecked(CheckBox* box, bool checked) {
  if (box != nullptr) box->SetChecked(checked);
}

// Item data of the selected entry; false when none is selected.
bool SelectedData(const ComboBox* combo, int32_t& data) {
  // On false, `data` keeps its old value. OnExtradataChanged relies on this to keep the record's
  // type when no type entry is selected.
  if (combo == nullptr || combo->GetList() == nullptr) return false;
  const int32_t index = combo->GetList()->GetSelected();
  if (index < 0) return false;
  data = combo->GetList()->GetItemData(index);
  return true;
}

std::string SelectedText(const ComboBox* combo) { return combo != nullptr ? combo->GetSelectedText() : std::string(); }

// Selects the entry showing `text`, else the first (empty) entry.
void SelectComboEntryByText(ComboBox* combo, const std::string& text) {
  if (combo == nullptr || combo->GetList() == nullptr) return;
  const ListBox* list = combo->GetList();
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    if (list->GetItemText(i) == text) {
      combo->Select(i);
      return;
    }
  }
  // Index 0 is the empty entry that the section lists start with. A section name no longer in the
  // list therefore shows as empty.
  combo->Select(0);
}

LightRecord WorldLight(uint32_t diffuse, uint32_t ambient) {
  LightRecord light;
  light.kind = kLightDirectional;
  light.diffuse = diffuse;
  light.ambient = ambient;
  // Only the colours come from the world; the direction is always 1, 1, -3.
  light.direction[0] = 1.0f;
  light.direction[1] = 1.0f;
  light.direction[2] = -3.0f;
  return light;
}

// The world name of the "World Name" edit, filtered; empty (logged) when it is not plain.
std::string PlainNameOrLog(const std::string& typed, const char* operation) {
  // An empty edit stands for kDefaultWorldName, so "" is filtered as "world". An empty result
  // means the name was refused, and every caller stops there.
  const std::string name = typed.empty() ? std::string(editorfile::kDefaultWorldName) : typed;
  const std::string plain = editorfile::PlainWorldName(name);
  if (plain.empty()) Log("GSEdit::%s refused the world name \"%s\"", operation, name.c_str());
  return plain;
}

// Saves and restores the previous flag instead of clearing it, so nested fills keep it set. For
// example, an outer scope saves 0 and sets 1, an inner scope saves 1, and only the outer one's end
// brings back 0.
class UpdatingScope {
 public:
  explicit UpdatingScope(GSEdit& edit) : edit_(edit), before_(edit.updating) { edit_.updating = 1; }
  ~UpdatingScope() { edit_.updating = before_; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  GSEdit& edit_;
  uint8_t before_;
};

// The block fields show the block at `index` of the cursor tile, or empty fields for none.
void ShowBlockFields(GSEdit& edit, int32_t index) {
  // Filling under the scope makes the change events raised by SetText and Select return at once
  // instead of writing the shown values back into the block.
  UpdatingScope updating(edit);
  const Block* block = editcmd::SelectedBlock(edit.world, edit.cursor, index);
  if (block == nullptr) {
    SetText(edit.topHeightEdit, "");
    SetText(edit.bottomHeightEdit, "");
    SelectComboEntryByText(edit.ceilingSectionCombo, "");
    SelectComboEntryByText(edit.floorSectionCombo, "");
    for (DefaultComboBox* combo : edit.wallSectionCombos) SelectComboEntryByText(combo, "");
    SetText(edit.doorTargetEdit, "");
    SetText(edit.doorTargetXEdit, "");
    SetText(edit.doorTargetYEdit, "");
    for (DefaultCheckBox* box : edit.doorSideChecks) SetChecked(box, false);
    return;
  }
  SelectComboEntryByText(edit.ceilingSectionCombo, block->ceilingSection);
  SelectComboEntryByText(edit.floorSectionCombo, block->floorSection);
  for (int wall = 0; wall < 4; ++wall) SelectComboEntryByText(edit.wallSectionCombos[wall], block->wallSections[wall]);
  // When no shape entry has the block's shape as its data, the shape combo keeps its previous
  // entry.
  edit.SelectComboEntryByData(edit.shapeCombo, block->shape);
  SetText(edit.topHeightEdit, FormatPositional("%1::2%", block->top));
  SetText(edit.bottomHeightEdit, FormatPositional("%1::2%", block->bottom));
  SetText(edit.doorTargetEdit, block->doorTarget);
  SetText(edit.doorTargetXEdit, FormatPositional("%1%", block->doorX));
  SetText(edit.doorTargetYEdit, FormatPositional("%1%", block->doorY));
  // Same order as doorSideChecks: N, E, S, W.
  const uint32_t sides[4] = {kBlockDoorN, kBlockDoorE, kBlockDoorS, kBlockDoorW};
  for (int side = 0; side < 4; ++side) SetChecked(edit.doorSideChecks[side], (block->flags & sides[side]) != 0);
  SetChecked(edit.notWalkableCheck, (block->flags & kBlockNotWalkable) != 0);
}

// The colour, indoor and description fields show the world's, and light 0 follows its colours.
void ShowWorldSettings(GSEdit& edit) {
  UpdatingScope updating(edit);
  SetText(edit.diffuseColourEdit, FormatPositional("%0x1:8%", edit.world.DiffuseColour()));
  SetText(edit.ambientColourEdit, FormatPositional("%0x1:8%", edit.world.AmbientColour()));
  SetChecked(edit.indoorCheck, (edit.world.Flags() & kWorldIndoor) != 0);
  SetText(edit.descriptionEdit, edit.world.Description());
  // Also stores the light in viewLight, so a renderer switched in later gets the world's colours.
  edit.SetViewLight(WorldLight(edit.world.DiffuseColour(), edit.world.AmbientColour()));
}

std::string WorldFolder(const GSEdit& edit) {
  // The folder ends with its separator, so WorldFilePath can append "data\" directly.
  return edit.worldFolder.empty() ? ProgramFolder() : edit.worldFolder;
}

}  // namespace

// ---------------------------------------------------------------- world files

void GSEdit::SaveWorld() {
  // Save flow: the name is filtered, the path is built, and the old file is kept as .bad only when
  // this path was read in part.
  const std::string plain = PlainNameOrLog(TextOf(worldNameEdit), "SaveWorld");
  if (plain.empty()) return;
  const std::string path = editorfile::WorldFilePath(WorldFolder(*this), plain);
  // What of a damaged file the editor could not read must not be lost with it.
  const bool damaged = damagedWorldFiles.count(path) != 0;
  // Returns after a failed save, which leaves the path marked so the next save again keeps the old
  // file, and after an ordinary save. Only a successful save over a damaged file clears its mark
  // and reports it in the status line.
  if (!editorfile::SaveWorldFile(world, path, damaged) || !damaged) return;
  damagedWorldFiles.erase(path);
  if (statusLabel != nullptr) statusLabel->SetCaption(kDamagedFileKeptStatus);
}

// A whole read clears any earlier damage mark for the path, so a repaired file is no longer copied
// to .bad on save.
void GSEdit::NoteWorldFileRead(const std::string& path, bool whole) {
  if (whole) {
    damagedWorldFiles.erase(path);
    return;
  }
  damagedWorldFiles.insert(path);
  if (statusLabel != nullptr) statusLabel->SetCaption(kDamagedFileStatus);
}

void GSEdit::LoadWorld() {
  const std::string plain = PlainNameOrLog(TextOf(worldNameEdit), "LoadWorld");
  if (plain.empty()) return;
  // The world being edited stays as it is when the file cannot be read.
  const std::string path = editorfile::WorldFilePath(WorldFolder(*this), plain);
  bool whole = false;
  // A failed load returns before touching the selection, because the world is then unchanged.
  // After a successful load, the picked object and the drag are dropped along with the old
  // content.
  if (!editorfile::LoadWorldFile(world, path, &whole)) return;
  selectedObject = nullptr;
  dragging = 0;
  selectedBlock = -1;
  // With selectedBlock at -1, the list is refilled and the block fields cleared. Geometry is built
  // here because LoadWorldFile builds none.
  FillBlockList();
  ShowBlockFields(*this, selectedBlock);
  world.BuildGeometry(&CurrentRenderer());
  ShowWorldSettings(*this);
  // Runs last, so a damaged-file status is not replaced by anything shown before it.
  NoteWorldFileRead(path, whole);
}

void GSEdit::EnterDoor() {
  const std::string name = editorfile::DoorTargetWorldName(TextOf(doorTargetEdit));
  // The door coordinates are read and clamped to ±1000000 tiles before the load, from the same
  // panel that shows the block that holds the door.
  const int32_t x = TypedInteger(doorTargetXEdit, kMaxTypedTile);
  const int32_t y = TypedInteger(doorTargetYEdit, kMaxTypedTile);
  const std::string plain = PlainNameOrLog(name, "EnterDoor");
  if (plain.empty()) return;
  const std::string path = editorfile::WorldFilePath(WorldFolder(*this), plain);
  bool whole = false;
  if (!editorfile::LoadWorldFile(world, path, &whole)) return;
  {
    UpdatingScope updating(*this);
    // The edit shows the unfiltered name, and the scope keeps its change handler from firing. A
    // later Save or Load uses this name.
    SetText(worldNameEdit, name);
  }
  selectedObject = nullptr;
  dragging = 0;
  world.BuildGeometry(&CurrentRenderer());
  flyCamera = 0;
  // Adding 0.5 centres the view on the tile: door X 3 looks at 3.5. The camera keeps its height
  // and returns to the overview.
  const float cx = static_cast<float>(x) + 0.5f;
  const float cy = static_cast<float>(y) + 0.5f;
  camera.SetLookAt(Vec3(cx, cy, camera.GetPosition().z), Vec3(cx, cy, 0.0f), Vec3(0.0f, -5.0f, 0.0f));
  // The cursor becomes the tile under the camera, and the second corner equals it, so the
  // rectangle covers one tile.
  cursor = WorldToTilePos(camera.GetPosition());
  secondCorner = cursor;
  selectedBlock = -1;
  FillBlockList();
  ShowBlockFields(*this, selectedBlock);
  ShowWorldSettings(*this);
  // Shown before NoteWorldFileRead so a damaged-file status stays visible.
  ShowCursorStatus();
  NoteWorldFileRead(path, whole);
}

// ---------------------------------------------------------------- repair and check

void GSEdit::AutoFix() { editcmd::AutoFix(world, &CurrentRenderer()); }

void GSEdit::Validate() { editcmd::Validate(world); }

// ---------------------------------------------------------------- blocks

void GSEdit::FillBlockList() {
  if (blockList == nullptr) return;
  UpdatingScope updating(*this);
  blockList->Clear();
  // GetOrCreateSector creates the cursor's sector if it is missing. Rows are 0..count-1, each with
  // its own index as item data.
  const int32_t count = world.GetOrCreateSector(cursor).tiles.GetCell(cursor.tileX, cursor.tileY).BlockCount();
  for (int32_t i = 0; i < count; ++i) blockList->AddItem(FormatPositional("%1%", i), i);
}

void GSEdit::OnBlockSelected() {
  if (updating) return;
  // The list gives -1 when no row is selected, which clears the block fields.
  selectedBlock = blockList != nullptr ? blockList->GetSelected() : -1;
  ShowBlockFields(*this, selectedBlock);
}

namespace {

// Runs `change` on the selected block and rebuilds the cursor sector; nothing without one.
template <class Change>
void ChangeSelectedBlock(GSEdit& edit, IRenderer* renderer, bool rebuild, Change change) {
  // Returns while the panels are being filled, and when the index names no block of the cursor
  // tile.
  if (edit.updating) return;
  Block* block = editcmd::SelectedBlock(edit.world, edit.cursor, edit.selectedBlock);
  if (block == nullptr) return;
  change(*block);
  // Only changes that alter geometry rebuild, and then only the cursor's sector. Door targets and
  // flags pass false.
  if (rebuild) edit.world.BuildSectorGeometry(edit.cursor, renderer);
}

}  // namespace

void GSEdit::OnTopHeightChanged() {
  const float value = TypedFloat(topHeightEdit);
  ChangeSelectedBlock(*this, &CurrentRenderer(), true, [&](Block& block) { block.top = value; });
}

void GSEdit::OnBottomHeightChanged() {
  const float value = TypedFloat(bottomHeightEdit);
  ChangeSelectedBlock(*this, &CurrentRenderer(), true, [&](Block& block) { block.bottom = value; });
}

void GSEdit::OnShapeChanged() {
  int32_t shape = kBlockNoShape;
  // Without a selected shape entry, the block keeps its shape.
  if (!SelectedData(shapeCombo, shape)) return;
  ChangeSelectedBlock(*this, &CurrentRenderer(), true, [&](Block& block) { block.shape = shape; });
}

void GSEdit::OnCeilingSectionChanged() {
  // The empty first entry gives "", which clears the block's ceiling section.
  const std::string name = SelectedText(ceilingSectionCombo);
  ChangeSelectedBlock(*this, &CurrentRenderer(), true, [&](Block& block) { block.ceilingSection = name; });
}

void GSEdit::OnFloorSectionChanged() {
  const std::string name = SelectedText(floorSectionCombo);
  ChangeSelectedBlock(*this, &CurrentRenderer(), true, [&](Block& block) { block.floorSection = name; });
}

namespace {

void ChangeWallSection(GSEdit& edit, IRenderer* renderer, int wall) {
  const std::string name = SelectedText(edit.wallSectionCombos[wall]);
  // `wall` indexes both the combo array and the block's wall sections in the same N, E, S, W
  // order.
  ChangeSelectedBlock(edit, renderer, true, [&](Block& block) { block.wallSections[wall] = name; });
}

}  // namespace

void GSEdit::OnNorthWallSectionChanged() { ChangeWallSection(*this, &CurrentRenderer(), kWallNorth); }
void GSEdit::OnEastWallSectionChanged() { ChangeWallSection(*this, &CurrentRenderer(), kWallEast); }
void GSEdit::OnSouthWallSectionChanged() { ChangeWallSection(*this, &CurrentRenderer(), kWallSouth); }
void GSEdit::OnWestWallSectionChanged() { ChangeWallSection(*this, &CurrentRenderer(), kWallWest); }

void GSEdit::OnDoorTargetChanged() {
  const std::string target = TextOf(doorTargetEdit);
  // The door coordinates are stored as typed, clamped only to the int32 range. All three door
  // values are written together on any one change.
  const int32_t x = TypedInt32(doorTargetXEdit);
  const int32_t y = TypedInt32(doorTargetYEdit);
  ChangeSelectedBlock(*this, &CurrentRenderer(), false, [&](Block& block) {
    block.doorTarget = target;
    block.doorX = x;
    block.doorY = y;
  });
}

void GSEdit::OnBlockFlagsChanged() {
  const bool north = IsChecked(doorSideChecks[0]);
  const bool east = IsChecked(doorSideChecks[1]);
  const bool south = IsChecked(doorSideChecks[2]);
  const bool west = IsChecked(doorSideChecks[3]);
  const bool notWalkable = IsChecked(notWalkableCheck);
  ChangeSelectedBlock(*this, &CurrentRenderer(), false, [&](Block& block) {
    // The five check states are read before the change runs. BlockFlagsWith merges them into the
    // block's existing flags.
    block.flags = editcmd::BlockFlagsWith(block.flags, north, east, south, west, notWalkable);
  });
}

void GSEdit::OnAddBlock() {
  // The new block is added to the cursor tile, and the list is refilled afterwards so it includes
  // the new row.
  editcmd::AddBlock(world, cursor);
  ShowBlockFields(*this, selectedBlock);
  FillBlockList();
}

void GSEdit::OnRemoveBlock() {
  const int32_t row = blockList != nullptr ? blockList->GetSelected() : -1;
  // A false answer means nothing was removed, so the selection and geometry are left alone.
  if (!editcmd::RemoveBlock(world, cursor, row)) return;
  // The blocks after the removed one move up a place; the selection follows its block.
  if (row == selectedBlock)
    selectedBlock = -1;
  else if (row < selectedBlock)
    --selectedBlock;
  // After the index shift, with 3 selected and row 1 removed, the fields show block 2, the same
  // block as before.
  ShowBlockFields(*this, selectedBlock);
  FillBlockList();
  world.BuildSectorGeometry(cursor, &CurrentRenderer());
}

void GSEdit::OnLowerArea() {
  // Shifts every tile of the cursor rectangle down by kAreaStep. The fields are shown again
  // because the selected block's heights may have moved.
  editcmd::ShiftArea(world, editcmd::CursorArea(cursor, secondCorner), -editcmd::kAreaStep, &CurrentRenderer());
  ShowBlockFields(*this, selectedBlock);
}

void GSEdit::OnRaiseArea() {
  editcmd::ShiftArea(world, editcmd::CursorArea(cursor, secondCorner), editcmd::kAreaStep, &CurrentRenderer());
  ShowBlockFields(*this, selectedBlock);
}

void GSEdit::OnRotateLeft() {
  // The fields are shown again because the selected block's wall sections moved to other walls.
  editcmd::RotateWallsLeft(world, cursor, &CurrentRenderer());
  ShowBlockFields(*this, selectedBlock);
}

void GSEdit::OnRotateRight() {
  editcmd::RotateWallsRight(world, cursor, &CurrentRenderer());
  ShowBlockFields(*this, selectedBlock);
}

// ---------------------------------------------------------------- objects

void GSEdit::OnCreateObject() {
  int32_t type = 0;
  if (!SelectedData(objectTypeCombo, type)) return;
  // The object is made at the cursor with the world's engine. It is not selected, and the object
  // panel is not refilled.
  editcmd::CreateEditorObject(world, type, cursor, world.Engine());
}

void GSEdit::OnDeleteObject() {
  editcmd::DeleteObject(world, selectedObject);
  // Any drag stops, so the view does not keep moving the deleted object.
  dragging = 0;
}

void GSEdit::ShowObject(GameObject* object) {
  if (object == nullptr) return;
  // Filled under the scope, so the Select and SetText calls below do not write back into the
  // object or its record.
  UpdatingScope updating(*this);
  SelectComboEntryByData(objectTypeCombo, object->type);
  SetText(objectPositionEdits[0], FormatPositional("%1::2%", object->GetX()));
  SetText(objectPositionEdits[1], FormatPositional("%1::2%", object->GetY()));
  SetText(objectPositionEdits[2], FormatPositional("%1::2%", object->GetZ()));
  SetText(yAngleEdit, FormatPositional("%1::2%", object->yAngle));
  SetText(zAngleEdit, FormatPositional("%1::2%", object->zAngle));
  // Extradata id 0 means the object has no record, but record 0 is still read to fill the fields.
  SetChecked(extradataCheck, object->extradataId != 0);
  SetText(extradataIndexLabel, FormatPositional("Index: %1%", object->extradataId));
  const Extradata& record = world.GetExtradata(object->extradataId);
  SetText(param1Edit, FormatPositional("%1%", record.param1));
  SetText(param2Edit, FormatPositional("%1%", record.param2));
  SetText(param3Edit, FormatPositional("%1::2%", record.param3));
  SetText(extradataTextEdit, record.text);
  SelectComboEntryByData(extradataTypeCombo, record.type);
  // Runs after the check and the type combo are set, because it reads both.
  ShowExtraDataLabels();
}

void GSEdit::OnObjectPoseChanged() {
  // All five values are read together, and any that is not finite becomes 0.
  if (updating || selectedObject == nullptr) return;
  editcmd::ObjectPose pose;
  pose.x = TypedFloat(objectPositionEdits[0]);
  pose.y = TypedFloat(objectPositionEdits[1]);
  pose.z = TypedFloat(objectPositionEdits[2]);
  pose.yAngle = TypedFloat(yAngleEdit);
  pose.zAngle = TypedFloat(zAngleEdit);
  editcmd::SetObjectPose(world, *selectedObject, pose);
}

void GSEdit::OnExtradataToggled() {
  if (updating || selectedObject == nullptr) return;
  // The label shows the id that ToggleExtradata returns, whether that means a record was attached
  // or removed.
  const int32_t id = editcmd::ToggleExtradata(world, *selectedObject);
  SetText(extradataIndexLabel, FormatPositional("Index: %1%", id));
}

void GSEdit::OnExtradataChanged() {
  if (updating || selectedObject == nullptr) return;
  // Starts from the stored record, so the type stays as it was when no type entry is selected.
  Extradata record = world.GetExtradata(selectedObject->extradataId);
  record.param1 = TypedInt32(param1Edit);
  record.param2 = TypedInt32(param2Edit);
  record.param3 = TypedFloat(param3Edit);
  record.text = TextOf(extradataTextEdit);
  SelectedData(extradataTypeCombo, record.type);
  editcmd::StoreExtradata(world, *selectedObject, record);
  // The tips are refreshed because the type may have changed.
  ShowExtraDataLabels();
}

void GSEdit::ShowExtraDataLabels() {
  ExtradataCaptions captions{"", "", "", ""};
  int32_t type = 0;
  // Without the check set or a type selected, all four tips stay empty. A null caption is shown as
  // "".
  if (IsChecked(extradataCheck) && SelectedData(extradataTypeCombo, type)) captions = CaptionsForExtradataType(type);
  const char* texts[4] = {captions.param1, captions.param2, captions.param3, captions.text};
  for (int i = 0; i < 4; ++i) SetText(extradataTips[i], texts[i] != nullptr ? texts[i] : "");
}

// When no entry has the value, the combo keeps its entry, unlike the by-text lookup, which falls
// back to entry 0. Select raises the selection event, so fills wrap this in UpdatingScope.
void GSEdit::SelectComboEntryByData(ComboBox* combo, int32_t value) {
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

void GSEdit::OnColorChanged() {
  if (updating) return;
  // Both edits are parsed in base 16. The view light is then set again from the colours the world
  // keeps.
  world.SetAmbientColour(static_cast<uint32_t>(StringToIntChecked(TextOf(ambientColourEdit), 16)));
  world.SetDiffuseColour(static_cast<uint32_t>(StringToIntChecked(TextOf(diffuseColourEdit), 16)));
  SetViewLight(WorldLight(world.DiffuseColour(), world.AmbientColour()));
}

void GSEdit::OnIndoorChanged() {
  if (updating) return;
  // The world's flags become exactly kWorldIndoor or 0.
  world.SetFlags(IsChecked(indoorCheck) ? kWorldIndoor : 0);
}

void GSEdit::OnDescriptionChanged() {
  if (updating) return;
  world.SetDescription(TextOf(descriptionEdit));
}

void GSEdit::OnModeClicked() {
  // Flips the mode so that exactly one of the two panels is shown.
  objectMode = objectMode ? 0 : 1;
  if (objectPanel != nullptr) objectPanel->Show(objectMode != 0);
  if (blockPanel != nullptr) blockPanel->Show(objectMode == 0);
}
