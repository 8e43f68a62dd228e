// The world editor's 3D view: the two cameras, the cursor rectangle, picking blocks and
// objects, dragging and duplicating objects, the tile clipboard, leaving and drawing.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/app/EngineContext.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Viewport.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/editor/GSEdit.h"
#include "game/editor/WorldEditCommands.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/GameObject.h"

namespace {
constexpr float kCameraSpeed = 20.0f;
constexpr float kTurnRate = 0.2f;
constexpr float kNoHitDistance = 500000.0f;
constexpr uint32_t kSecondCornerColour = 0xFFFFFF00;
constexpr uint32_t kCursorColour = 0xFFFF00FF;
constexpr uint32_t kSelectionColour = 0xFF00FF00;

// The horizontal plane at height z.
Plane HorizontalPlane(float z) {
  Plane plane;
  plane.FromPoints(Vec3(0.0f, 1.0f, z), Vec3(1.0f, 0.0f, z), Vec3(0.0f, 0.0f, z));
  return plane;
}

}  // namespace

// ---------------------------------------------------------------- helpers

bool GSEdit::TextFieldHasFocus() const {
  // Focus on any other widget, or on a read-only field, counts as no text field, so Escape still
  // leaves the editor.
  GameContext* game = GameContext::Of(*this);
  auto* edit = game != nullptr ? dynamic_cast<Edit*>(game->GUI().GetFocus()) : nullptr;
  return edit != nullptr && (edit->Style & edit_style::kReadOnly) == 0;
}

bool GSEdit::BuildPickRay(Vec3& start, Vec3& end) {
  IRenderer& renderer = CurrentRenderer();
  IInput& input = CurrentInput();
  // A renderer with no screen (the stand-in while none runs) has no view to pick through.
  const int32_t height = renderer.GetHeight();
  if (height <= 0) return false;
  Viewport viewport;
  renderer.GetViewport(viewport);
  const float aspect = static_cast<float>(renderer.GetWidth()) / static_cast<float>(height);
  // Depth 0 and depth 1 unproject to the near and far planes of this projection, so the segment
  // through the mouse pixel runs from 1 to 100 units in front of the camera, and picking reaches
  // nothing beyond that.
  const matrix4 projection = matrix4::Perspective(45.0f, aspect, 1.0f, 100.0f);
  const matrix4 viewMatrix = camera.GetViewMatrix();
  const matrix4 identity;
  const float mx = static_cast<float>(input.GetMouseX());
  const float my = static_cast<float>(input.GetMouseY());
  start = Vec3(mx, my, 0.0f);
  end = Vec3(mx, my, 1.0f);
  renderer.Unproject(start, viewport, projection, viewMatrix, identity);
  renderer.Unproject(end, viewport, projection, viewMatrix, identity);
  return true;
}

// ---------------------------------------------------------------- cameras

void GSEdit::SwitchCamera(bool fly) {
  // Each switch keeps only the x,y position. Fly mode starts 2 units up, looking 5 units toward -y
  // with +z up. The overview sits 5 units above the fly point, looking straight down with -y as
  // screen up, so heights reset on every switch.
  flyCamera = fly ? 1 : 0;
  if (fly) {
    const Vec3 p = camera.GetPosition();
    flyViewpoint.SetLookAt(Vec3(p.x, p.y, 2.0f), Vec3(p.x, p.y - 5.0f, 2.0f), Vec3(0.0f, 0.0f, 5.0f));
    camera.SetLookAt(flyViewpoint.GetPosition(), flyViewpoint.GetTarget(), flyViewpoint.GetUp());
  } else {
    const Vec3 p = flyViewpoint.GetPosition();
    camera.SetLookAt(Vec3(p.x, p.y, 5.0f), Vec3(p.x, p.y, 0.0f), Vec3(0.0f, -5.0f, 0.0f));
  }
}

void GSEdit::OnCamClicked() { SwitchCamera(flyCamera == 0); }

void GSEdit::MoveFlyCamera(IInput& input, float dt) {
  if (input.IsKeyDown(kKeyMouseButton2)) {
    const float mx = static_cast<float>(input.GetMouseX());
    const float my = static_cast<float>(input.GetMouseY());
    // While the right button is held, the view yaws about world z and pitches about its own right
    // axis by the mouse's offset from 300 on each axis. For example, mouse x 400 and dt 0.1 give
    // (400-300)*0.2*0.1 = 2 for the yaw call.
    flyViewpoint.RotateAboutAxis(Vec3(0.0f, 0.0f, 1.0f), (mx - 300.0f) * kTurnRate * dt);
    flyViewpoint.RotateAboutAxis(flyViewpoint.GetRight(), (my - 300.0f) * kTurnRate * dt);
  }
  if (input.IsKeyDown(kKeyLeftArrow)) flyViewpoint.Strafe(-kCameraSpeed * dt);
  if (input.IsKeyDown(kKeyRightArrow)) flyViewpoint.Strafe(kCameraSpeed * dt);
  if (input.IsKeyDown(kKeyUpArrow)) flyViewpoint.MoveForward(kCameraSpeed * dt);
  if (input.IsKeyDown(kKeyDownArrow)) flyViewpoint.MoveForward(-kCameraSpeed * dt);
  // flyViewpoint holds the fly state, and camera is copied from it every frame, so moves made
  // directly on camera in fly mode would be overwritten here.
  camera.SetLookAt(flyViewpoint.GetPosition(), flyViewpoint.GetTarget(), flyViewpoint.GetUp());
}

// Moves are along world axes, not the camera's. Up moves toward -y, which is screen up for the
// overview's (0,-5,0) up vector.
void GSEdit::MoveOverviewCamera(IInput& input, float dt) {
  const float step = kCameraSpeed * dt;
  if (input.IsKeyDown(kKeyLeftArrow)) camera.Move(Vec3(-step, 0.0f, 0.0f));
  if (input.IsKeyDown(kKeyRightArrow)) camera.Move(Vec3(step, 0.0f, 0.0f));
  if (input.IsKeyDown(kKeyUpArrow)) camera.Move(Vec3(0.0f, -step, 0.0f));
  if (input.IsKeyDown(kKeyDownArrow)) camera.Move(Vec3(0.0f, step, 0.0f));
  if (input.IsKeyDown(kKeyPageUp)) camera.Move(Vec3(0.0f, 0.0f, step));
  if (input.IsKeyDown(kKeyPageDown)) camera.Move(Vec3(0.0f, 0.0f, -step));
}

// ---------------------------------------------------------------- update

void GSEdit::Update(float dt) {
  // Without an engine there is no input to read, so the whole frame is skipped.
  if (Engine() == nullptr) return;
  IInput& input = CurrentInput();

  // Escape typed into a text field belongs to the field, not to the editor.
  if (input.WasKeyPressed(kKeyEscape) && !TextFieldHasFocus()) leave_.Change(*this, state_name::kMenu);

  // While a drag is running, it takes every click and camera key until the left button is
  // released. Escape is still handled before this.
  if (dragging != 0) {
    UpdateDrag();
    return;
  }

  // Picking and camera moves need the view both focused and under the mouse. The clipboard keys
  // below need only focus, and only in block mode.
  const bool viewActive = view != nullptr && view->HasFocus() && view->IsHovered();
  if (viewActive) {
    if (input.WasKeyPressed(kKeyMouseButton1)) {
      if (objectMode != 0)
        PickObject();
      else
        PickBlock();
    }
    if (flyCamera != 0)
      MoveFlyCamera(input, dt);
    else
      MoveOverviewCamera(input, dt);
  }
  if (view != nullptr && view->HasFocus() && input.IsControlDown() && objectMode == 0) HandleClipboardKeys(input);
}

void GSEdit::UpdateDrag() {
  // The drag ends when the button is released or the selection is gone.
  if (selectedObject == nullptr || CurrentInput().WasKeyReleased(kKeyMouseButton1)) {
    dragging = 0;
    return;
  }
  Vec3 start, end;
  if (!BuildPickRay(start, end)) return;
  // The ray meets a horizontal plane at the object's current height, so dragging moves it only in
  // x and y. If the ray misses the plane, the object stays put and the drag keeps going.
  const Plane plane = HorizontalPlane(selectedObject->GetPosition().z);
  Vec3 hit;
  if (!plane.IntersectLine(start, end, hit)) return;
  hit.x = std::clamp(hit.x, -kMaxPickCoordinate, kMaxPickCoordinate);
  hit.y = std::clamp(hit.y, -kMaxPickCoordinate, kMaxPickCoordinate);
  world.SetObjectPosition(selectedObject, hit);
}

void GSEdit::PickObject() {
  Vec3 start, end;
  if (!BuildPickRay(start, end)) return;
  GameObject* winner = nullptr;
  // The hit whose entry point lies nearest the ray's start wins. An object entered no nearer than
  // kNoHitDistance can never be chosen.
  float nearest = kNoHitDistance;
  world.ForEachSectorObject([&](Sector&, GameObject& object) {
    Vec3 entry, exit;
    if (!object.GetBounds().IntersectSegment(start, end, entry, exit)) return;
    const float distance = (entry - start).Length();
    if (distance < nearest) {
      nearest = distance;
      winner = &object;
    }
  });
  // A click on the object already selected starts a drag, while a click on another one only
  // selects it. With Ctrl held, a duplicate is made at the same pose and the copy is dragged,
  // leaving the original in place. A click on empty space clears the selection.
  if (winner != nullptr && winner == selectedObject && dragging == 0) {
    if (CurrentInput().IsControlDown()) {
      if (GameObject* copy = editcmd::DuplicateObject(world, *winner, Engine())) {
        winner = copy;
        panels_.ShowObject(winner);
      }
    }
    dragging = winner != nullptr ? 1 : 0;
  }
  selectedObject = winner;
  panels_.ShowObject(winner);
}

void GSEdit::PickBlock() {
  Vec3 start, end;
  if (!BuildPickRay(start, end)) return;
  Vec3 ground;
  // The ground plane at z 0 is the fallback when no block is hit. The tile under that ground point
  // is then picked, with block row 0.
  const bool onGround = HorizontalPlane(0.0f).IntersectLine(start, end, ground);
  TilePos tile;
  int32_t blockIndex = 0;
  if (!world.PickBlock(start, end, tile, blockIndex)) {
    // A ray parallel to the ground (or pointing away from it) has no tile under it.
    if (!onGround || !std::isfinite(ground.x) || !std::isfinite(ground.y)) return;
    ground.x = std::clamp(ground.x, -kMaxPickCoordinate, kMaxPickCoordinate);
    ground.y = std::clamp(ground.y, -kMaxPickCoordinate, kMaxPickCoordinate);
    tile = WorldToTilePos(ground);
    blockIndex = 0;
  }
  // Shift moves only the second corner. A click left of or above the cursor keeps that corner
  // there, and CursorArea then yields no area, so C copies nothing.
  if (CurrentInput().IsShiftDown()) {
    // The rectangle stays within kMaxAreaSide of the cursor on each side it grows to.
    const int64_t x = std::min<int64_t>(tile.AbsoluteX(), cursor.AbsoluteX() + editcmd::kMaxAreaSide - 1);
    const int64_t y = std::min<int64_t>(tile.AbsoluteY(), cursor.AbsoluteY() + editcmd::kMaxAreaSide - 1);
    secondCorner = editcmd::TileAtAbsolute(x, y);
  } else {
    // A plain click puts both corners on the tile, making a 1 by 1 area.
    cursor = tile;
    panels_.ShowPickedCursorStatus();
    secondCorner = cursor;
  }
  panels_.FillBlockList();
  panels_.SelectBlockRow(blockIndex);
}

// ---------------------------------------------------------------- clipboard

void GSEdit::HandleClipboardKeys(IInput& input) {
  // C copies the area from cursor to secondCorner. When that corner lies left of or above the
  // cursor, CopyTiles returns false and the clipboard is left as it was.
  if (input.WasKeyPressed(kKeyC)) editcmd::CopyTiles(world, cursor, secondCorner, clipboard);
  // V replaces the target tiles' blocks with the clipboard's, B puts them on top.
  const bool replace = input.WasKeyPressed(kKeyV);
  if (!replace && !input.WasKeyPressed(kKeyB)) return;
  // The clipboard's cell (i,j) lands on the tile i right and j down from the cursor.
  editcmd::PasteTiles(world, cursor, clipboard, !replace, &CurrentRenderer());
  // The block indices at the cursor may have changed, so the block selection is dropped and the
  // list is refilled.
  selectedBlock = -1;
  panels_.OnBlockSelected();
  panels_.FillBlockList();
}

// ---------------------------------------------------------------- drawing

void GSEdit::DrawTileBox(IRenderer& renderer, const TilePos& tile, uint32_t argb) {
  // Drawing a box here creates the sector if it does not exist yet.
  Sector& sector = world.GetOrCreateSector(tile);
  BoundingBox box = sector.tiles.GetCell(tile.tileX, tile.tileY).geometry.GetBounds();
  // Widening the tile's geometry bounds by the unit square at height 0 means an empty tile still
  // draws as a flat 1 by 1 box. The bounds are placed at the tile's absolute position by the
  // translation below.
  box.AddPoint(Vec3(0.0f, 0.0f, 0.0f));
  box.AddPoint(Vec3(1.0f, 1.0f, 0.0f));
  renderer.SetTransform(kTransformWorld, matrix4::Translation(static_cast<float>(tile.AbsoluteX()),
                                                              static_cast<float>(tile.AbsoluteY()), 0.0f));
  renderer.DrawBoundingBox(box, argb);
}

void GSEdit::Render(IRenderer& renderer) {
  renderer.SetBlendMode(kBlendOpaque);
  renderer.SetTransform(kTransformView, camera.GetViewMatrix());
  screen_kit::UsePerspective(renderer);
  renderer.SetTransform(kTransformWorld, matrix4());
  renderer.SetRenderState(kRenderStateNoDepth, 0);
  world.Render(camera, renderer);

  renderer.SetTransform(kTransformWorld, matrix4());
  renderer.SetBlendMode(kBlendOpaque);
  renderer.SetTexture(0, nullptr);
  // The second corner is drawn first, so when both corners are the same tile the cursor's colour
  // ends up on top.
  DrawTileBox(renderer, secondCorner, kSecondCornerColour);
  DrawTileBox(renderer, cursor, kCursorColour);
  if (selectedObject != nullptr) {
    // The renderer draws a box from its min and max, and those of the world box are the
    // object's local ones (only its corners are carried into the world): drawn under the
    // object's own transform, the box stands around the object where it stands, turned with it.
    renderer.SetTransform(kTransformWorld, selectedObject->GetTransform());
    renderer.DrawBoundingBox(selectedObject->GetWorldBox(), kSelectionColour);
  }
}
