// What the intro, end and game-over sequences share: the inputs that skip them and the font
// they write with.
// Depends on: GameState, EngineContext, GameContext (the player's fire binding).
#pragma once

#include <string>

#include "engine/app/GameState.h"

class IFont;

// Escape, Space or the player's fire/action binding went down this frame. False without an
// engine or an input plug-in.
bool SequenceSkipPressed(const GameState& state);

// The font asset of that name, or null (no engine, or the project lacks it).
IFont* SequenceFont(const GameState& state, const std::string& name);
