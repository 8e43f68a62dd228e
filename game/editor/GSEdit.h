// GSEdit: the built-in world editor, a game state made by name ("GSEdit").
//
// The screen is a 600 x 600 3D view on the left and a 200 pixel panel on the right that shows
// either the block panel or the object panel. The editor works on a world of its own (no
// game pointer) and never runs the world's update: objects stand still.
//
// GSEdit.cpp: construction, Init and Exit, the panels and their lists.
// GSEditView.cpp: cameras, the cursor rectangle, picking, dragging, the clipboard, drawing.
// GSEditPanelActions.cpp: the operations behind the panels' controls, each running a command of
// WorldEditCommands.h (the edits of a world alone, without the panels) or EditorWorldFile.h.
//
// Depends on: engine/app (GameState), engine/gui (the controls), engine/graphics (camera,
// positioned object), game/world (World, TileGrid, GameObject, the object factory).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/PositionedObject.h"
#include "engine/gui/GUITypes.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/TileGrid.h"
#include "game/world/TilePos.h"
#include "game/world/World.h"

class ComboBox;
class Component;
class DefaultButton;
class DefaultCheckBox;
class DefaultComboBox;
class DefaultEdit;
class DefaultHottip;
class DefaultLabel;
class DefaultListBox;
class GameObject;
class IInput;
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

// What a copy of the editor carries over: the world being edited, where it is looked at from,
// the cursor rectangle, the clipboard and the modes. The controls, the selected object and a
// drag belong to the state that made them; a copy builds its own in Init.
struct EditorWorkspace {
  World world;  // no game pointer
  Camera camera;
  TilePos cursor;
  TilePos secondCorner;
  int32_t selectedBlock = -1;
  TileGrid clipboard;
  uint8_t updating = 0;    // the panels are being filled: change handlers return at once
  uint8_t flyCamera = 0;   // 0 overview, 1 fly camera
  uint8_t objectMode = 0;  // 0 block panel, 1 object panel
  PositionedObject flyViewpoint;
  // The folder whose "data\" holds the world files (with its final separator); empty: the
  // program's folder. Tests point it at a folder of their own.
  std::string worldFolder;
  // World files that loaded only in part: a save over one keeps it as "<file>.bad" first.
  std::set<std::string> damagedWorldFiles;
};

class GSEdit : public GameState, public EditorWorkspace, public EventListener<GUIEvent> {
 public:
  // Picks further out than this many tiles from the origin are pulled back to it.
  static constexpr float kMaxPickCoordinate = 1.0e6f;

  GSEdit();
  GSEdit(const GSEdit& other);
  GSEdit& operator=(const GSEdit&) = delete;
  ~GSEdit() override;

  Prototype* Clone() const override;
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float dt) override;
  bool OnEvent(const GUIEvent&) override { return false; }
  // A renderer switch: the world's vertex buffers go back to the renderer that goes; the one
  // that comes gets them made again, with the view's render states and light.
  void OnRendererGoing(IRenderer& renderer) override;
  void OnRendererCame(IRenderer& renderer) override;
  // Light 0 of the view; kept for a renderer switched in later.
  void SetViewLight(const LightRecord& light);

  // ---------------- the fixed lists and captions (GSEdit.cpp)
  static const std::vector<EditorListEntry>& BlockShapeEntries();
  static const std::vector<EditorListEntry>& ObjectTypeEntries();
  static const std::vector<EditorListEntry>& ExtradataTypeEntries();
  static ExtradataCaptions CaptionsForExtradataType(int32_t type);
  // The names of every image section of the asset project, in name order (from the engine).
  std::vector<std::string> SectionNames() const;

  // ---------------- panels (GSEdit.cpp)
  // An empty entry, then every section name.
  void FillSectionList(ComboBox* combo);
  // "Sector %1%,%2% - Tile %3%,%4%" for the cursor.
  void ShowCursorStatus();
  // The status line's word that the world file at `path` was read only in part (its path is
  // remembered for the next save over it), or nothing when it was read whole.
  void NoteWorldFileRead(const std::string& path, bool whole);

  // ---------------- view (GSEditView.cpp)
  // The pick ray under the mouse: false without a renderer or input device.
  bool BuildPickRay(Vec3& start, Vec3& end);
  void SwitchCamera(bool fly);
  // "Cam": toggles the fly camera.
  void OnCamClicked();
  // True when a text field (an edit that takes typing) holds the keyboard focus.
  bool TextFieldHasFocus() const;

  // ---------------- the controls (read by the tests and the commands)
  Screen* view = nullptr;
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

  GameObject* selectedObject = nullptr;  // not owned
  uint8_t dragging = 0;

 private:
  // ---------------- panel building (GSEdit.cpp)
  void BuildBlockPanel();
  void BuildObjectPanel();
  // Adds a hot-tip with `text` to `target`'s panel, explaining `target`.
  DefaultHottip* AttachHottip(Screen* panel, Component* target, const std::string& text);
  // A member operation of this state that a control's event runs (attached with AddHandler;
  // a null one is not attached).
  using Command = void (GSEdit::*)();
  // Escape leads back to the title menu, once.
  LeaveOnce leave_;

  // ---------------- view steps (GSEditView.cpp)
  void UpdateDrag();
  void PickObject();
  void PickBlock();
  void MoveFlyCamera(IInput& input, float dt);
  void MoveOverviewCamera(IInput& input, float dt);
  // C copies the cursor rectangle; V pastes it over the tiles at the cursor, B on top of their blocks.
  void HandleClipboardKeys(IInput& input);
  void DrawTileBox(IRenderer& renderer, const TilePos& tile, uint32_t argb);
  // The renderer and input device of the engine (their stand-ins without one).
  IRenderer& CurrentRenderer() const;
  IInput& CurrentInput() const;
  // Lighting off but for light 0, no specular: what the view draws with.
  static void UseViewRendering(IRenderer& renderer);
  LightRecord viewLight_;

 public:
  // ---------------- panel actions (GSEditPanelActions.cpp)
  // The operations behind the panels' controls. Init binds each control to its operation;
  // every change handler returns at once while `updating` is set.
  void SaveWorld();
  void LoadWorld();
  void EnterDoor();
  void AutoFix();
  void Validate();
  void FillBlockList();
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
  // ---------------- end of commands
};
