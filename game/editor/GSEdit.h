// GSEdit: the built-in world editor, a game state made by name ("GSEdit").
//
// The screen is a 600 x 600 3D view on the left and a 200 pixel column on the right that shows
// either the block panel or the object panel (EditorPanels.h, reached through Panels()). The
// editor works on a world of its own (no game pointer) and never runs the world's update:
// objects stand still.
//
// GSEdit.cpp: construction, Init and Exit.
// GSEditView.cpp: cameras, the cursor rectangle, picking, dragging, the clipboard, drawing.
//
// Depends on: engine/app (GameState), engine/gui (the view's screen), game/world (World,
// GameObject), EditorWorkspace.h, EditorPanels.h.
#pragma once

#include <cstdint>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/editor/EditorPanels.h"
#include "game/editor/EditorWorkspace.h"

class IInput;
class IRenderer;
class Screen;

class GSEdit : public GameState, public EditorWorkspace, public EditorSelection, public EventListener<GUIEvent> {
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

  // The block and object panels: their controls and the operations behind them.
  EditorPanels& Panels() { return panels_; }
  const EditorPanels& Panels() const { return panels_; }

  // ---------------- view (GSEditView.cpp)
  // The pick ray under the mouse: false without a renderer or input device.
  bool BuildPickRay(Vec3& start, Vec3& end);
  void SwitchCamera(bool fly);
  // "Cam": toggles the fly camera.
  void OnCamClicked();
  // True when a text field (an edit that takes typing) holds the keyboard focus.
  bool TextFieldHasFocus() const;

  // The 3D view's screen (read by the tests).
  Screen* view = nullptr;

 private:
  // Escape leads back to the title menu, once.
  LeaveOnce leave_;
  EditorPanels panels_{*this, *this, *this};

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
};
