// EditorPanels: the world editor's 200 pixel column right of its view, which shows either the
// block panel or the object panel, and the operations behind their controls.
//
// Each operation reads its controls, runs the matching command of WorldEditCommands.h (the
// edits of a world alone) or EditorWorldFile.h on the edited world and shows the result; every
// change handler returns at once while the workspace's `updating` is set (the panels are being
// filled). The editor state owns the panels; its view and the tests reach them through
// GSEdit::Panels(). Log lines keep the state's name ("GSEdit::SaveWorld ...").
//
// EditorPanels.cpp: the fixed lists and captions, building the two panels.
// EditorPanelActions.cpp: the operations.
//
// Depends on: engine/app (GameState, for the engine's renderer and image sections),
// engine/gui (the controls), game/world (World, GameObject, the extradata kinds),
// EditorWorkspace.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/GUIHandler.h"
#include "game/editor/EditorWorkspace.h"

class ComboBox;
class Component;
class DefaultButton;
class DefaultCheckBox;
class DefaultComboBox;
class DefaultEdit;
class DefaultHottip;
class DefaultLabel;
class DefaultListBox;
class GameState;
class GUIManager;
class IRenderer;
class Screen;

// One entry of the editor's fixed combo lists: the text shown and its item data.
struct EditorListEntry {
  const char* text;
  int32_t data;
};

// The hot-tip texts of the four extradata edits for one record type ("" = empty tip).
struct ExtradataCaptions {
  const char* param1;
  const char* param2;
  const char* param3;
  const char* text;
};

class EditorPanels {
 public:
  // The panels edit `workspace` and show `selection`; `state` is the editor they sit in, whose
  // engine gives the renderer and the image sections.
  EditorPanels(EditorWorkspace& workspace, EditorSelection& selection, const GameState& state);
  EditorPanels(const EditorPanels&) = delete;
  EditorPanels& operator=(const EditorPanels&) = delete;

  // ---------------- the fixed lists and captions (EditorPanels.cpp)
  static const std::vector<EditorListEntry>& BlockShapeEntries();
  static const std::vector<EditorListEntry>& ObjectTypeEntries();
  static const std::vector<EditorListEntry>& ExtradataTypeEntries();
  static ExtradataCaptions CaptionsForExtradataType(int32_t type);
  // The names of every image section of the asset project, in name order (from the engine).
  std::vector<std::string> SectionNames() const;

  // ---------------- building (EditorPanels.cpp)
  // Makes both panels and their controls, the block panel shown; "Cam" runs `camera`.
  void Build(const GUIHandler& camera);
  // Adds the two panels to `gui`, block panel first.
  void JoinGUI(GUIManager& gui);
  // The panels went with the GUI's children.
  void Forget();
  // An empty entry, then every section name.
  void FillSectionList(ComboBox* combo);

  // ---------------- the status line (EditorPanels.cpp)
  // "Sector %1%,%2% - Tile %3%,%4%" for the cursor.
  void ShowCursorStatus();
  // The same with the cursor's absolute tile after it ("... (%5%,%6%)"), for a tile picked in
  // the view.
  void ShowPickedCursorStatus();
  // The status line's word that the world file at `path` was read only in part (its path is
  // remembered for the next save over it), or nothing when it was read whole.
  void NoteWorldFileRead(const std::string& path, bool whole);

  // ---------------- the operations (EditorPanelActions.cpp)
  // Build binds each control to its operation.
  void SaveWorld();
  void LoadWorld();
  void EnterDoor();
  void AutoFix();
  void Validate();
  void FillBlockList();
  // Selects `row` of the block list (which raises its selection).
  void SelectBlockRow(int32_t row);
  void OnBlockSelected();
  void OnTopHeightChanged();
  void OnBottomHeightChanged();
  void OnShapeChanged();
  void OnCeilingSectionChanged();
  void OnFloorSectionChanged();
  void OnNorthWallSectionChanged();
  void OnEastWallSectionChanged();
  void OnSouthWallSectionChanged();
  void OnWestWallSectionChanged();
  void OnDoorTargetChanged();
  void OnBlockFlagsChanged();
  void OnAddBlock();
  void OnRemoveBlock();
  void OnLowerArea();
  void OnRaiseArea();
  void OnRotateLeft();
  void OnRotateRight();
  void OnCreateObject();
  void OnDeleteObject();
  void ShowObject(GameObject* object);
  void OnObjectPoseChanged();
  void OnExtradataToggled();
  void OnExtradataChanged();
  void ShowExtraDataLabels();
  void SelectComboEntryByData(ComboBox* combo, int32_t value);
  void OnColorChanged();
  void OnIndoorChanged();
  void OnDescriptionChanged();
  void OnModeClicked();

  // ---------------- the controls (read by the tests)
  Screen* blockPanel = nullptr;
  Screen* objectPanel = nullptr;

  // block panel
  DefaultLabel* statusLabel = nullptr;
  DefaultButton* saveButton = nullptr;
  DefaultButton* loadButton = nullptr;
  DefaultEdit* worldNameEdit = nullptr;
  DefaultEdit* diffuseColourEdit = nullptr;
  DefaultEdit* ambientColourEdit = nullptr;
  DefaultButton* autoFixButton = nullptr;
  DefaultButton* rotateLeftButton = nullptr;
  DefaultButton* rotateRightButton = nullptr;
  DefaultListBox* blockList = nullptr;
  DefaultEdit* topHeightEdit = nullptr;
  DefaultButton* addBlockButton = nullptr;
  DefaultButton* removeBlockButton = nullptr;
  DefaultEdit* bottomHeightEdit = nullptr;
  DefaultButton* lowerAreaButton = nullptr;
  DefaultButton* raiseAreaButton = nullptr;
  DefaultComboBox* shapeCombo = nullptr;
  DefaultComboBox* ceilingSectionCombo = nullptr;
  DefaultComboBox* floorSectionCombo = nullptr;
  DefaultComboBox* wallSectionCombos[4] = {};  // N, E, S, W
  DefaultEdit* descriptionEdit = nullptr;
  DefaultButton* camButton = nullptr;
  DefaultButton* blockModeButton = nullptr;
  DefaultButton* validateButton = nullptr;
  DefaultEdit* doorTargetEdit = nullptr;
  DefaultButton* enterDoorButton = nullptr;
  DefaultEdit* doorTargetXEdit = nullptr;
  DefaultEdit* doorTargetYEdit = nullptr;
  DefaultCheckBox* doorSideChecks[4] = {};  // N, E, S, W: block flags 0x01, 0x02, 0x04, 0x08
  DefaultCheckBox* notWalkableCheck = nullptr;
  DefaultCheckBox* indoorCheck = nullptr;

  // object panel
  DefaultLabel* objectPanelLabel = nullptr;
  DefaultButton* objectModeButton = nullptr;
  DefaultComboBox* objectTypeCombo = nullptr;
  DefaultButton* createObjectButton = nullptr;
  DefaultEdit* objectPositionEdits[3] = {};  // x, y, z
  DefaultEdit* yAngleEdit = nullptr;
  DefaultEdit* zAngleEdit = nullptr;
  DefaultButton* deleteObjectButton = nullptr;
  DefaultCheckBox* extradataCheck = nullptr;
  DefaultLabel* extradataIndexLabel = nullptr;
  DefaultComboBox* extradataTypeCombo = nullptr;
  DefaultEdit* param1Edit = nullptr;
  DefaultEdit* param2Edit = nullptr;
  DefaultEdit* param3Edit = nullptr;
  DefaultEdit* extradataTextEdit = nullptr;
  DefaultHottip* extradataTips[4] = {};  // param 1, param 2, param 3, text

 private:
  // An operation of the panels that a control's event runs (a null one is not attached).
  using Command = void (EditorPanels::*)();

  void BuildBlockPanel(const GUIHandler& camera);
  void BuildObjectPanel();
  // Adds a hot-tip with `text` to `target`'s panel, explaining `target`.
  DefaultHottip* AttachHottip(Screen* panel, Component* target, const std::string& text);

  // The renderer of the editor's engine (its stand-in without one).
  IRenderer& Renderer() const;
  // The block fields show the block at `index` of the cursor tile, or empty fields for none.
  void ShowBlockFields(int32_t index);
  // The colour, indoor and description fields show the world's, and light 0 follows its colours.
  void ShowWorldSettings();
  // Runs `change` on the selected block and, with `rebuild`, rebuilds the cursor sector;
  // nothing without a selected block or while the panels are being filled.
  template <class Change>
  void ChangeSelectedBlock(bool rebuild, Change change);
  void ChangeWallSection(int wall);

  EditorWorkspace& workspace_;
  EditorSelection& selection_;
  const GameState& state_;
};
