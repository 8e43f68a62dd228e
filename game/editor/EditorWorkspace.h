// EditorWorkspace and EditorSelection: what the world editor works on, shared by its view and
// its panels.
//
// Depends on: engine/graphics (camera, positioned object), engine/interfaces (the renderer's
// light), game/world (World, TileGrid, TilePos).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/PositionedObject.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/TileGrid.h"
#include "game/world/TilePos.h"
#include "game/world/World.h"

class GameObject;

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
  // Light 0 of the view: set on the renderer and kept, for a renderer switched in later.
  LightRecord viewLight;
  void SetViewLight(IRenderer& renderer, const LightRecord& light) {
    viewLight = light;
    renderer.SetLight(0, light);
  }
};

// The object the view picked, which the object panel shows, and whether the view drags it.
// A copy of the editor starts without either.
struct EditorSelection {
  GameObject* selectedObject = nullptr;  // not owned
  uint8_t dragging = 0;
};
