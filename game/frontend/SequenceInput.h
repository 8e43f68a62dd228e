// What the intro, end and game-over sequences share: the inputs that skip them and the one
// way they ask to be replaced.
// Depends on: GameState, EngineContext, GameContext (the player's fire binding).
#pragma once

#include <string>

#include "engine/app/GameState.h"

class IFont;

// Escape, Space or the player's fire/action binding went down this frame. False without an
// engine or an input plug-in.
bool SequenceSkipPressed(const GameState& state);

// Posts "App.ChangeState" with the state text; nothing without an engine.
void PostChangeState(const GameState& state, const std::string& text);

// The font asset of that name, or null (no engine, or the project lacks it).
IFont* SequenceFont(const GameState& state, const std::string& name);
