// Shared fixture of the front-end screens: a state on a stack whose engine is the fake game
// context, the one GUI manager following it, and a clean-up that lets the manager delete what
// the screen asked it to destroy. Beside it, the game's code as these screens reach it (a fake
// SaveGameAccess) and a stand-in for the game-play state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/StateStack.h"
#include "engine/core/NativePath.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "game/frontend/SaveGameAccess.h"
#include "tests/support/FakeGameContext.h"

namespace frontendtest {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { stack.SetEngine(&game); }
  void TearDown() override {
    while (stack.TopState() != nullptr) stack.PopState();
    GUIManager::Instance().SetInputEnabled(true);
    GUIManager::Instance().Update(0.0f);
  }

  // The child of `parent` (depth first) whose caption is `caption`, or null.
  static Component* FindByCaption(const ComponentContainer* parent, const std::string& caption) {
    for (Component* child : parent->Children()) {
      if (child->CaptionText() == caption) return child;
      if (Component* found = FindByCaption(child, caption)) return found;
    }
    return nullptr;
  }

  FakeGameContext game;
  StateStack stack;
};

// Headers by file name; any other file reads as unreadable (an empty record).
class FakeSaveAccess : public SaveGameAccess {
 public:
  SaveHeader ReadHeader(const std::string& path) override {
    auto it = headers.find(std::filesystem::path(ToNativePath(path)).filename().string());
    return it == headers.end() ? SaveHeader() : it->second;
  }
  bool Save(GameState& game, const std::string& path) override {
    saves.push_back({&game, path});
    return saveWorks;
  }
  void ShowMessage(GameState&, const std::string& text, float seconds) override {
    messages.push_back(text + "/" + std::to_string(static_cast<int>(seconds)));
  }
  PlayerData* Progress(GameState& game) override {
    auto it = records.find(&game);
    return it == records.end() ? nullptr : it->second;
  }
  std::map<const GameState*, PlayerData*> records;
  std::map<std::string, SaveHeader> headers;
  std::vector<std::pair<GameState*, std::string>> saves;
  std::vector<std::string> messages;
  bool saveWorks = true;
};

// Stands in for the game-play state, which this folder reaches only by name.
class StandInGame : public GameState {
 public:
  Prototype* Clone() const override { return CloneState(this, "GSGame"); }
  void Render(IRenderer*) override {}
};

}  // namespace frontendtest
