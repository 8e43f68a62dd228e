// A small fixture for the in-game screens: a state stack on the fake game context, the one GUI
// manager (emptied after each test), fonts and the player's record.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/StateStack.h"
#include "engine/gui/GUIManager.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"
#include "tests/support/FakeGameContext.h"

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    stack.SetEngine(&game);
    game.fonts["Big"] = &font;
    game.fonts["GUI.Default"] = &font;
  }
  ~ScreenTest() override {
    GUIManager& gui = GUIManager::Instance();
    gui.SetFocus(nullptr);
    gui.DestroyChildren(false);
    gui.FlushDeletions();
  }
  // Hands the state the player's record (and, when given, a record) and initialises it.
  template <class State>
  void Open(State& state, Extradata* record = nullptr) {
    state.SetOwner(&stack);
    state.Objects().Set("PlayerData", &player);
    if (record != nullptr) state.Objects().template Set<const Extradata>("ExtraData", record);
    state.Init();
  }
  size_t Pops() { return game.PostsOf(event_name::kPopState).size(); }

  FakeGameContext game;
  StateStack stack;
  fakes::FixedFont font{8, 14};
  PlayerData player;
};
