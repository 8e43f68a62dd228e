// Small pieces the load and save screens share: the menu-button look, the save list's look,
// the select sound, the background and handing a state made by name to the application.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/GameState.h"
#include "engine/gui/Component.h"

class DefaultListCtrl;
class IRenderer;
class MenuButton;

namespace screen_parts {
MenuButton* MakeMenuButton(const GameState& state, int32_t x, int32_t y, const std::string& caption, void* owner,
                           GUIEventCallback onClick);
void PlaySelectSound(const GameState& state);
// "Screen.Back" over the whole frame.
void DrawBackground(const GameState& state, IRenderer& renderer);
// Posts "App.ChangeState" handing over the state registered under `name`, with `params`;
// false (one log line) when nothing is registered under it.
bool ChangeToStateNamed(const GameState& from, const std::string& name, const ParamMap& params);
}  // namespace screen_parts
